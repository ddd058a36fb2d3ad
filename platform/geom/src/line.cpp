/*
 * Treats a pair of points both as an infinite line and as a segment, with parameter 0 at from and
 * 1 at to. The distance methods take their parameter from ClosestPointTo and turn it into a point
 * with PointAt.
 */
#include <platform/on/line.h>
#include <platform/on/xform.h>

bool ON_Line::Create(ON_3dPoint const& p_from, ON_3dPoint const& p_to) {
  from = p_from;
  to = p_to;
  return IsValid();
}

bool ON_Line::IsValid() const { return from.IsValid() && to.IsValid() && from != to; }

ON_3dVector ON_Line::Tangent() const { return Direction().UnitVector(); }

ON_3dPoint ON_Line::PointAt(double p_t) const {
  // Exact at both ends.
  double const l_s = 1.0 - p_t;
  return {l_s * from.x + p_t * to.x, l_s * from.y + p_t * to.y, l_s * from.z + p_t * to.z};
}

bool ON_Line::ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const {
  ON_3dVector const l_d = Direction();
  double const l_dd = l_d * l_d;
  // A degenerate line or invalid point fails without writing *p_t, so callers that preset 0 fall
  // back to from.
  if (!(l_dd > 0.0) || !l_d.IsValid() || !p_point.IsValid()) return false;
  double l_t;
  if (p_point == from)
    l_t = 0.0;
  else if (p_point == to)
    l_t = 1.0;
  else
    l_t = ((p_point - from) * l_d) / l_dd;
  if (p_t) *p_t = l_t;
  return true;
}

ON_3dPoint ON_Line::ClosestPointTo(ON_3dPoint const& p_point) const {
  double l_t = 0.0;
  ClosestPointTo(p_point, &l_t);
  return PointAt(l_t);
}

double ON_Line::DistanceTo(ON_3dPoint const& p_point) const {
  return p_point.DistanceTo(ClosestPointTo(p_point));
}

// Clamps to the segment. From (0,0,0) to (10,0,0), the point (13,4,0) has parameter 1.3:
// DistanceTo gives 4, while this gives 5, measured from the end.
double ON_Line::MinimumDistanceTo(ON_3dPoint const& p_point) const {
  double l_t = 0.0;
  ClosestPointTo(p_point, &l_t);
  if (l_t < 0.0)
    l_t = 0.0;
  else if (l_t > 1.0)
    l_t = 1.0;
  return p_point.DistanceTo(PointAt(l_t));
}

bool ON_Line::Transform(ON_Xform const& p_xform) {
  if (!p_xform.IsValid()) return false;
  from.Transform(p_xform);
  to.Transform(p_xform);
  return true;
}

bool ON_Line::Translate(ON_3dVector const& p_delta) {
  if (!p_delta.IsValid()) return false;
  from += p_delta;
  to += p_delta;
  return true;
}

void ON_Line::Reverse() {
  ON_3dPoint const l_from = from;
  from = to;
  to = l_from;
}
