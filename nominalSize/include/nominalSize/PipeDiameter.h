#pragma once
// Pipe sections: outside diameter, inside diameter and wall thickness.
//   GenericPipeDiameter<T>: the three values of any type (lengths, or plain numbers in a unit
//   of the caller's choice).
//   PipeDiameter: the three as lengths (metres); equality is relative (1e-10).

#include "nominalSize/NominalDiameter.h"

namespace nominalSize {

template <class T>
class GenericPipeDiameter {
 public:
  GenericPipeDiameter(T const& p_outsideD, T const& p_insideD, T const& p_thickness)
      : a_outsideD(p_outsideD), a_insideD(p_insideD), a_thickness(p_thickness) {}
  GenericPipeDiameter(GenericPipeDiameter const&) = default;
  GenericPipeDiameter& operator=(GenericPipeDiameter const&) = default;
  virtual ~GenericPipeDiameter() = default;

  T const& outsideD() const { return a_outsideD; }
  T const& insideD() const { return a_insideD; }
  T const& thickness() const { return a_thickness; }

 protected:
  T a_outsideD;
  T a_insideD;
  T a_thickness;
};

class PipeDiameter : public GenericPipeDiameter<Length> {
 public:
  // All three 0 m.
  PipeDiameter();
  // Stored as given.
  PipeDiameter(Length const& p_outsideD, Length const& p_insideD, Length const& p_thickness)
      : GenericPipeDiameter<Length>(p_outsideD, p_insideD, p_thickness) {}
  PipeDiameter(PipeDiameter const&) = default;
  PipeDiameter& operator=(PipeDiameter const&) = default;

  // Each value in turn (outside, inside, thickness) equal or within 2|a - b| / (a + b) < 1e-10.
  virtual bool operator==(PipeDiameter const& p) const;
  bool operator!=(PipeDiameter const& p) const { return !(*this == p); }
  // The three values as numbers of the given unit.
  GenericPipeDiameter<double> operator/(Length const& p_unit) const;
};

}  // namespace nominalSize
