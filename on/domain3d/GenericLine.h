#pragma once
// The part of a carrier line covered by an interval [lower, upper] of the carrier's normalised
// parameters (0 at its from, 1 at its to); the base of 3-D segments and half-lines, and the class
// through which both take part in the intersection dispatch. The carrier is shared by copies and
// by the sub-domains cut from it.

#include <boost/shared_ptr.hpp>

#include "on/Interval.h"
#include "on/domain3d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain3d {

class GenericLine : public Intersectable {
 public:
  typedef on::Interval Interval;
  static intersection_::C_ClassId<GenericLine> a_ClassId;

  // The carrier must be longer than the absolute tolerance (an assertion).
  GenericLine(boost::shared_ptr<on::Line const> const& p_carrier, Interval const& p_interval);
  GenericLine(GenericLine const&) = default;
  GenericLine& operator=(GenericLine const&) = default;

  boost::shared_ptr<on::Line const> const& get_carrier() const { return a_impl; }
  Interval const& get_interval() const { return a_interval; }
  double lower() const { return a_interval.lower(); }
  double upper() const { return a_interval.upper(); }

  // The carrier's length when the upper bound is finite, otherwise 1.
  double scale() const;
  // The absolute tolerance divided by the scale.
  double parameterTolerance() const;
  // A new Segment on the same carrier over [p, q] when |q - p| exceeds the parameter
  // tolerance (p <= q required), otherwise a new Point at the carrier's point of p.
  DomainPtr subDomain(double p_p, double p_q) const;
  // Appends [lower, t - 2g] and [t + 2g, upper] (those that are not empty), g the parameter
  // tolerance.
  void split(double p_t, Remainders& p_remainders) const;

  short dim() const override { return 1; }
  on::Line line() const override { return *a_impl; }

  // t = the carrier's unbounded closest-point parameter clamped into the interval.
  double closestPoint(ON_3dPoint& p_point) const override;
  double distanceTo(ON_3dPoint const& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

  // Any GenericLine, Segment or SemiLine compares as a GenericLine.
  bool operator==(Domain<void> const& p_other) const override;
  // The same carrier object or carriers with exactly equal ends, and exactly equal bounds.
  virtual bool operator==(GenericLine const& p_other) const;

  // The clamped parameter of p's closest point.
  double closestParameter(ON_3dPoint const& p_point) const;

 protected:
  boost::shared_ptr<on::Line const> a_impl;
  Interval a_interval;
};

class Segment : public GenericLine {
 public:
  Segment(boost::shared_ptr<on::Line const> const& p_carrier, Interval const& p_interval)
      : GenericLine(p_carrier, p_interval) {}
  // The carrier from P to Q, the interval [0, 1].
  Segment(ON_3dPoint const& p_P, ON_3dPoint const& p_Q);
};

class SemiLine : public GenericLine {
 public:
  // The carrier from the origin to origin + direction (callers pass a unit direction), the
  // interval [0, +inf). The size value (callers pass the pipe diameter) sets the length of line().
  SemiLine(ON_3dPoint const& p_origin, ON_3dVector const& p_direction, double p_size);

  ON_3dPoint const& get_origin() const { return a_impl->from(); }
  ON_3dVector const& get_direction() const { return a_impl->tangent(); }
  double get_size() const { return a_size; }

  // tangent . (P - origin), a length.
  double abscissa(ON_3dPoint const& p_point) const;
  // The distance to origin + a . tangent, a = max(0, abscissa), written where asked.
  double distanceTo(ON_3dPoint const& p_point, double* p_abscissa) const;
  double distanceTo(ON_3dPoint const& p_point) const override {
    return distanceTo(p_point, nullptr);
  }
  // origin + a . tangent, a the abscissa clamped below at 0 unless unbounded.
  ON_3dPoint project(ON_3dPoint const& p_point, double* p_abscissa = nullptr,
                     bool p_unbounded = false) const;
  // A long finite line in place of the half-line: from the origin to
  // origin + (size x 10000) . tangent.
  on::Line line() const override;

 private:
  double a_size;
};

}  // namespace domain3d
}  // namespace on
