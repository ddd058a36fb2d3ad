#pragma once
// Angles of points in the plane of a circle or an arc.
#include <platform/on/base.h>

#include <cmath>

namespace pf {

// Parameter in [0, 2 pi) of plane coordinates (s, t) != (0, 0).
inline double angleOf(double p_s, double p_t) {
  double l_t = std::atan2(p_t, p_s);
  if (l_t < 0.0) l_t += 2.0 * ON_PI;
  if (l_t >= 2.0 * ON_PI) l_t = 0.0;
  return l_t;
}

}  // namespace pf
