/*
 * Distance, projection and exact equality for one stored point; a domain of another class compares
 * unequal.
 */
#include "on/domain3d/Point.h"

namespace on {
namespace domain3d {

double Point::closestPoint(ON_3dPoint& p_point) const {
  // Measured first, since the next line overwrites the argument with the stored point.
  double const l_distance = p_point.DistanceTo(a_point);
  p_point = a_point;
  return l_distance;
}

double Point::distanceTo(ON_3dPoint const& p_point) const { return p_point.DistanceTo(a_point); }

bool Point::operator==(Domain<void> const& p_other) const {
  Point const* const l_other = dynamic_cast<Point const*>(&p_other);
  return l_other != nullptr && *this == *l_other;
}

bool Point::operator==(Point const& p_other) const { return a_point == p_other.a_point; }

}  // namespace domain3d
}  // namespace on
