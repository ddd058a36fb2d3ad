/*
 * Answers projection and distance queries on a half-line through one chain: abscissa measures
 * along the direction, project clamps and converts back to a point, and closestPoint and
 * distanceTo measure to that point.
 */
#include "on/SemiLine.h"

namespace on {

SemiLine<2>::SemiLine() {}

SemiLine<2>::SemiLine(ON_2dPoint const& p_origin, ON_2dVector const& p_direction)
    : a_origin(p_origin), a_direction(p_direction) {
  // Unit length is what makes abscissa a true length.
  a_direction.Unitize();
}

bool SemiLine<2>::operator==(SemiLine const& p_other) const {
  return a_origin == p_other.a_origin && a_direction == p_other.a_direction;
}

double SemiLine<2>::abscissa(ON_2dPoint const& p_point) const {
  return (p_point - a_origin) * a_direction;
}

ON_2dPoint SemiLine<2>::pointAt(double p_abscissa) const {
  return a_origin + p_abscissa * a_direction;
}

ON_2dPoint SemiLine<2>::project(ON_2dPoint const& p_point, double* p_abscissa,
                                bool p_unbounded) const {
  double l_a = abscissa(p_point);
  // From origin (0, 0) along (1, 0), the point (-3, 4) has abscissa -3, clamped to 0, so it
  // projects to the origin at distance 5.
  if (!p_unbounded && l_a < 0.) l_a = 0.;
  if (p_abscissa) *p_abscissa = l_a;
  return pointAt(l_a);
}

double SemiLine<2>::closestPoint(ON_2dPoint& p_point, double* p_abscissa, bool p_unbounded) const {
  ON_2dPoint const l_q = project(p_point, p_abscissa, p_unbounded);
  // The distance must be taken before p_point is overwritten.
  double const l_distance = p_point.DistanceTo(l_q);
  p_point = l_q;
  return l_distance;
}

double SemiLine<2>::distanceTo(ON_2dPoint const& p_point, double* p_abscissa) const {
  return p_point.DistanceTo(project(p_point, p_abscissa, false));
}

}  // namespace on
