#pragma once
// Nominal diameters: a DN (whole millimetres) and an NPS (eighths of an inch), 0 meaning no
// size; and the length type of the library (metres).

#include <boost/units/quantity.hpp>
#include <boost/units/systems/si/length.hpp>

namespace nominalSize {

// A length in metres.
typedef boost::units::quantity<boost::units::si::length> Length;

// The metric nominal diameter, a whole number of millimetres; 0 is the empty size.
class DN {
 public:
  DN(unsigned int p_val = 0) : a_val(p_val) {}

  unsigned int get_val() const { return a_val; }
  explicit operator bool() const { return a_val != 0; }
  bool empty() const { return a_val == 0; }
  void clear() { a_val = 0; }

  bool operator==(DN const& p) const { return a_val == p.a_val; }
  bool operator!=(DN const& p) const { return a_val != p.a_val; }
  bool operator<(DN const& p) const { return a_val < p.a_val; }

  // The number of millimetres as a length, and half of it.
  Length diameter() const;
  Length radius() const;

 private:
  unsigned int a_val;
};

// The nominal pipe size as a count of eighths of an inch (8 is one inch); 0 writes as the
// empty text.
class NPS {
 public:
  NPS(unsigned int p_count = 0) : a_count(p_count) {}

  unsigned int get_val() const { return a_count; }

  bool operator==(NPS const& p) const { return a_count == p.a_count; }
  bool operator!=(NPS const& p) const { return a_count != p.a_count; }
  bool operator<(NPS const& p) const { return a_count < p.a_count; }

 private:
  unsigned int a_count;
};

}  // namespace nominalSize
