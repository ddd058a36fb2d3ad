/*
 * Moves any query point to the stored one, after measuring the distance.
 */
#include "on/domain2d/Point.h"

namespace on {
namespace domain2d {

double Point::closestPoint(ON_2dPoint& p_point) const {
  double const l_distance = p_point.DistanceTo(a_point);
  p_point = a_point;
  return l_distance;
}

}  // namespace domain2d
}  // namespace on
