/*
 * A plane segment that computes its unit direction, normal and length once, at construction, and
 * answers closest-point and side queries from them.
 */
#include "on/Segment2d.h"

#include "on/Tolerance.h"
#include "on/unitize.h"

namespace on {

// The normal reads a_direction, so that member must stay declared before it.
Segment2d::Segment2d(ON_2dPoint const& p_first, ON_2dPoint const& p_second)
    : std::pair<ON_2dPoint, ON_2dPoint>(p_first, p_second),
      a_direction(unitize(p_second - p_first)),
      a_normal(-a_direction.y, a_direction.x),
      a_length(p_first.DistanceTo(p_second)) {}

double Segment2d::closestPoint(ON_2dPoint& p_point) const {
  // With a unit direction this is a length, so it can be compared with 0 and a_length to pick an
  // end or an inner point.
  double const l_a = (p_point - first) * a_direction;
  ON_2dPoint l_q;
  if (l_a < 0.)
    l_q = first;
  else if (l_a > a_length)
    l_q = second;
  else
    l_q = first + l_a * a_direction;
  double const l_distance = p_point.DistanceTo(l_q);
  p_point = l_q;
  return l_distance;
}

bool Segment2d::onInnerSide(ON_2dPoint const& p_point) const {
  ON_2dVector const l_v = unitize(p_point - first);
  return l_v.IsParallelTo(a_direction, Tolerance::Angle()) != 0 || l_v * a_normal > 0.;
}

}  // namespace on
