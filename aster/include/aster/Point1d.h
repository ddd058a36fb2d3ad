#pragma once
// aster::Point1d: a point of a one-dimensional coordinate system (a line), the counterpart of
// the host's 2-D and 3-D points; its vector is on::Vector1d.

#include "on/Vector1d.h"

namespace aster {

struct Point1d {
  Point1d() : x(0.) {}
  Point1d(double const& p_x) : x(p_x) {}

  // The coordinate; the index must be 0.
  double& operator[](int p_i);
  double const& operator[](int p_i) const;

  on::Vector1d operator-(Point1d const& p) const { return on::Vector1d(x - p.x); }
  Point1d operator*(double p_factor) const { return Point1d(x * p_factor); }

  double x;
};

}  // namespace aster
