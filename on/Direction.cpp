/*
 * Angles become unit vectors here in two stages: the planar form snaps near right angles to exact
 * axes, and the spatial form reuses its two components as weights on the given axes.
 */
#include "on/Direction.h"

#include <cmath>

#include "on/Tolerance.h"

namespace on {

ON_2dVector directionAt(double p_angle) {
  double const l_quarter = ON_PI / 2;
  double const l_quarters = std::round(p_angle / l_quarter);
  if (std::fabs(p_angle - l_quarters * l_quarter) < Tolerance::Angle()) {
    // The double fmod brings negative counts into 0 to 3: an angle of -pi/2 gives -1, then -1 + 4
    // = 3, the downward axis.
    switch (static_cast<int>(std::fmod(std::fmod(l_quarters, 4.) + 4., 4.))) {
      case 0:
        return ON_2dVector(1, 0);
      case 1:
        return ON_2dVector(0, 1);
      case 2:
        return ON_2dVector(-1, 0);
      default:
        return ON_2dVector(0, -1);
    }
  }
  return ON_2dVector(std::cos(p_angle), std::sin(p_angle));
}

ON_3dVector directionAt(double p_angle, ON_3dVector const& p_x, ON_3dVector const& p_y) {
  ON_2dVector const l_d = directionAt(p_angle);
  if (l_d.y == 0) return l_d.x * p_x;
  if (l_d.x == 0) return l_d.y * p_y;
  return l_d.x * p_x + l_d.y * p_y;
}

}  // namespace on
