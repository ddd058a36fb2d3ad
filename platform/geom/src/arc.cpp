/*
 * Builds, tests and measures circular arcs, each held as a circle plus an interval of angles in
 * radians. The constructors hand over to the Create forms, which end in the one taking a circle
 * and an interval; that one stores both and reports whether they are valid. Queries ask the circle
 * first, then bring the angle found into the arc's own turn, counted from its start angle. An arc
 * made from points or a tangent starts at angle 0, in a plane whose x axis points at the start.
 */
#include <platform/on/arc.h>
#include <platform/on/xform.h>

#include "plane_angle.h"

#include <cmath>
#include <initializer_list>

namespace {
// The representative of angle p_t (any turn) that is >= p_start and < p_start + 2 pi.
double intoTurn(double p_t, double p_start) {
  // fmod keeps the sign of its first argument, so one added turn is enough. With p_start 1 and p_t
  // -2 it gives -3, the sum is -2, and the result about 4.28.
  double l_t = p_start + std::fmod(p_t - p_start, 2.0 * ON_PI);
  if (l_t < p_start) l_t += 2.0 * ON_PI;
  return l_t;
}
}  // namespace

ON_Arc::ON_Arc(ON_Circle const& p_circle, double p_angle) { Create(p_circle, p_angle); }

ON_Arc::ON_Arc(ON_Circle const& p_circle, ON_Interval const& p_angles) {
  Create(p_circle, p_angles);
}

ON_Arc::ON_Arc(ON_Plane const& p_plane, double p_radius, double p_angle) {
  Create(p_plane, p_radius, p_angle);
}

ON_Arc::ON_Arc(ON_3dPoint const& p_centre, double p_radius, double p_angle) {
  Create(p_centre, p_radius, p_angle);
}

ON_Arc::ON_Arc(ON_3dPoint const& p_start, ON_3dPoint const& p_mid, ON_3dPoint const& p_end) {
  Create(p_start, p_mid, p_end);
}

bool ON_Arc::Create(ON_Circle const& p_circle, double p_angle) {
  return Create(p_circle, ON_Interval(0.0, p_angle));
}

bool ON_Arc::Create(ON_Circle const& p_circle, ON_Interval const& p_angles) {
  // Both parts are stored before the check, so after a false the arc holds the invalid values.
  static_cast<ON_Circle&>(*this) = p_circle;
  m_angle = p_angles;
  return IsValid();
}

bool ON_Arc::Create(ON_Plane const& p_plane, double p_radius, double p_angle) {
  return Create(ON_Circle(p_plane, p_radius), p_angle);
}

bool ON_Arc::Create(ON_3dPoint const& p_centre, double p_radius, double p_angle) {
  return Create(ON_Circle(p_centre, p_radius), p_angle);
}

bool ON_Arc::Create(ON_3dPoint const& p_start, ON_3dPoint const& p_mid, ON_3dPoint const& p_end) {
  // The circle through the points has its x axis towards p_start and its normal
  // (mid - start) x (end - start), so start, mid, end run counter-clockwise.
  ON_Circle l_circle;
  if (!l_circle.Create(p_start, p_mid, p_end)) return false;
  double l_s = 0.0, l_t = 0.0;
  l_circle.plane.ClosestPointTo(p_end, &l_s, &l_t);
  double const l_angle = pf::angleOf(l_s, l_t);
  // An angle of 0 would leave an empty interval; the negated test refuses a NaN as well.
  if (!(l_angle > 0.0)) return false;
  return Create(l_circle, l_angle);
}

bool ON_Arc::Create(ON_3dPoint const& p_start, ON_3dVector const& p_tangent,
                    ON_3dPoint const& p_end) {
  ON_3dVector l_tangent(p_tangent);
  ON_3dVector const l_chord = p_end - p_start;
  if (!p_start.IsValid() || !p_end.IsValid() || !l_tangent.Unitize() || l_chord.IsZero())
    return false;
  ON_3dVector l_normal = ON_CrossProduct(l_tangent, l_chord);
  // The cross product's length is the chord's times the sine of the angle between them, so the
  // test does not depend on scale.
  if (!(l_normal.Length() > ON_ZERO_TOLERANCE * l_chord.Length()) || !l_normal.Unitize())
    return false;
  // Towards the centre, in the plane, perpendicular to the tangent, on the end's side.
  ON_3dVector const l_inward = ON_CrossProduct(l_normal, l_tangent);
  // From the condition that start and end are equally far from the centre. Tangent (1, 0) and
  // chord (1, 1) give inward (0, 1) and radius 2 / 2 = 1.
  double const l_radius = (l_chord * l_chord) / (2.0 * (l_chord * l_inward));
  ON_3dPoint const l_centre = p_start + l_radius * l_inward;
  ON_Plane l_plane;
  if (!l_plane.CreateFromFrame(l_centre, -l_inward, l_tangent)) return false;
  double l_s = 0.0, l_t = 0.0;
  l_plane.ClosestPointTo(p_end, &l_s, &l_t);
  double const l_angle = pf::angleOf(l_s, l_t);
  if (!(l_angle > 0.0)) return false;
  return Create(ON_Circle(l_plane, l_radius), l_angle);
}

bool ON_Arc::IsValid() const {
  return ON_Circle::IsValid() && m_angle.IsIncreasing() &&
         m_angle.Length() <= 2.0 * ON_PI + ON_ZERO_TOLERANCE;
}

bool ON_Arc::IsCircle() const {
  return IsValid() && std::fabs(m_angle.Length() - 2.0 * ON_PI) <= ON_ZERO_TOLERANCE;
}

bool ON_Arc::SetAngleRadians(double p_angle) {
  return SetAngleIntervalRadians(ON_Interval(m_angle[0], m_angle[0] + p_angle));
}

bool ON_Arc::SetAngleIntervalRadians(ON_Interval const& p_angles) {
  if (!p_angles.IsIncreasing() || p_angles.Length() > 2.0 * ON_PI + ON_ZERO_TOLERANCE) return false;
  m_angle = p_angles;
  return true;
}

bool ON_Arc::ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const {
  double l_t = 0.0;
  if (!IsValid() || !ON_Circle::ClosestPointTo(p_point, &l_t)) return false;
  l_t = intoTurn(l_t, m_angle[0]);
  if (l_t > m_angle[1]) {
    // Outside the arc: the nearer end.
    l_t = p_point.DistanceTo(StartPoint()) <= p_point.DistanceTo(EndPoint()) ? m_angle[0]
                                                                             : m_angle[1];
  }
  if (p_t) *p_t = l_t;
  return true;
}

ON_3dPoint ON_Arc::ClosestPointTo(ON_3dPoint const& p_point) const {
  double l_t = m_angle[0];
  ClosestPointTo(p_point, &l_t);
  // When the search fails, l_t is still the start angle and the start point is returned.
  return PointAt(l_t);
}

ON_BoundingBox ON_Arc::BoundingBox() const {
  ON_BoundingBox l_box;
  if (!IsValid()) return l_box;
  l_box.Set(StartPoint());
  l_box.Set(EndPoint(), true);
  // Extremes of each coordinate: r (cos t x_i + sin t y_i) peaks at atan2(y_i, x_i) and its
  // opposite.
  for (int i = 0; i < 3; ++i) {
    // Neither axis moves this coordinate, so the end points already cover it.
    if (plane.xaxis[i] == 0.0 && plane.yaxis[i] == 0.0) continue;
    double const l_peak = std::atan2(plane.yaxis[i], plane.xaxis[i]);
    for (double l_candidate : {l_peak, l_peak + ON_PI}) {
      double const l_t = intoTurn(l_candidate, m_angle[0]);
      if (l_t <= m_angle[1]) l_box.Set(PointAt(l_t), true);
    }
  }
  return l_box;
}

bool ON_Arc::Transform(ON_Xform const& p_xform) { return ON_Circle::Transform(p_xform); }

bool ON_Arc::Reverse() {
  if (!IsValid() || !ON_Circle::Reverse()) return false;
  // Turning the other way, the point at angle t is found at -t: the interval (0, 1) becomes (-1,
  // 0).
  m_angle.Set(-m_angle[1], -m_angle[0]);
  return true;
}
