/*
 * Clamps a point to a rectangle one coordinate at a time, which gives the nearest point because
 * the sides are parallel to the axes.
 */
#include "on/domain2d/BoundingBox.h"

#include "common/core/TW_error.h"
#include "on/numbers.h"

namespace on {
namespace domain2d {

BoundingBox::BoundingBox(Interval const& p_x, Interval const& p_y) : a_x(p_x), a_y(p_y) {
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_x.lower()));
  // clang-format on
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_x.upper()));
  // clang-format on
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_y.lower()));
  // clang-format on
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_y.upper()));
  // clang-format on
}

double BoundingBox::closestPoint(ON_2dPoint& p_point) const {
  ON_2dPoint l_candidate = p_point;
  bool l_xChanged = true;
  if (p_point.x < a_x.lower())
    l_candidate.x = a_x.lower();
  else if (p_point.x > a_x.upper())
    l_candidate.x = a_x.upper();
  else
    l_xChanged = false;
  if (a_y.lower() <= p_point.y && p_point.y <= a_y.upper()) {
    // Returns before the point is written, so a point inside both ranges keeps its exact value.
    if (!l_xChanged) return 0.;
  } else {
    // With x in [0, 4] and y in [0, 2], (6, 3) becomes (4, 2), at distance sqrt(5).
    l_candidate.y = p_point.y < a_y.lower() ? a_y.lower() : a_y.upper();
  }
  double const l_distance = p_point.DistanceTo(l_candidate);
  p_point = l_candidate;
  return l_distance;
}

}  // namespace domain2d
}  // namespace on
