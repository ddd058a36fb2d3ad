/*
 * Slides a point along a direction until one coordinate is zero, giving one representative point
 * for the line. The last coordinate whose direction component is not negligible is chosen, which
 * keeps the division away from tiny divisors.
 */
#include <cmath>

#include "aster/Aster.h"
#include "aster/Axis.h"
#include "common/core/TW_error.h"

namespace aster {

namespace {
double const AbsoluteTolerance_ = ExactTolerance;
}

void projectOnHyperPlane(ON_2dPoint& p_point, ON_2dVector const& p_direction) {
  if (fabs(p_direction.y) < AbsoluteTolerance_) {
    p_point.x = 0.;
    return;
  }
  // Point (3, 4) with direction (1, 2) has the factor 2 and lands on (1, 0).
  p_point = p_point - (p_point.y / p_direction.y) * p_direction;
  // clang-format off
  TW_ASSERT(fabs (p_point.y) < AbsoluteTolerance_);
  // clang-format on
}

void projectOnHyperPlane(ON_3dPoint& p_point, ON_3dVector const& p_direction) {
  if (fabs(p_direction.z) < AbsoluteTolerance_) {
    // With z and y both negligible the line runs along x, so clearing x is the whole projection.
    if (fabs(p_direction.y) < AbsoluteTolerance_) {
      p_point.x = 0.;
      return;
    }
    p_point = p_point - (p_point.y / p_direction.y) * p_direction;
    // clang-format off
    TW_ASSERT(fabs (p_point.y) < AbsoluteTolerance_);
    // clang-format on
    return;
  }
  p_point = p_point - (p_point.z / p_direction.z) * p_direction;
  // clang-format off
  TW_ASSERT(fabs (p_point.z) < AbsoluteTolerance_);
  // clang-format on
}

}  // namespace aster
