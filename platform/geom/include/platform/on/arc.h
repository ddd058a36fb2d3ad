#pragma once
// Circular arcs: a circle and an increasing angle interval (radians, from the plane's x axis),
// at most 2 pi long. Parameters are angles.
#include <platform/on/base.h>
#include <platform/on/circle.h>
#include <platform/on/interval.h>

class ON_Arc : public ON_Circle {
 public:
  ON_Interval m_angle{0.0, 2.0 * ON_PI};

  // The unit circle of world XY as a full arc.
  ON_Arc() = default;
  // From 0 to p_angle.
  ON_Arc(ON_Circle const& p_circle, double p_angle);
  ON_Arc(ON_Circle const& p_circle, ON_Interval const& p_angles);
  ON_Arc(ON_Plane const& p_plane, double p_radius, double p_angle);
  ON_Arc(ON_3dPoint const& p_centre, double p_radius, double p_angle);
  // Through three points: start, a point on the arc, end.
  ON_Arc(ON_3dPoint const& p_start, ON_3dPoint const& p_mid, ON_3dPoint const& p_end);

  // False for an invalid circle or an angle interval that is not increasing or exceeds 2 pi.
  bool Create(ON_Circle const& p_circle, double p_angle);
  bool Create(ON_Circle const& p_circle, ON_Interval const& p_angles);
  bool Create(ON_Plane const& p_plane, double p_radius, double p_angle);
  bool Create(ON_3dPoint const& p_centre, double p_radius, double p_angle);
  // Start point, a point on the arc, end point. False when collinear or coincident.
  bool Create(ON_3dPoint const& p_start, ON_3dPoint const& p_mid, ON_3dPoint const& p_end);
  // The arc from p_start with start direction p_tangent ending at p_end; its plane's x axis
  // points from the centre to p_start. False for a null tangent, coincident ends, or an end on
  // the tangent line.
  bool Create(ON_3dPoint const& p_start, ON_3dVector const& p_tangent, ON_3dPoint const& p_end);

  bool IsValid() const;
  // The angle interval spans 2 pi (within ON_ZERO_TOLERANCE).
  bool IsCircle() const;
  ON_Interval Domain() const { return m_angle; }
  ON_Interval DomainRadians() const { return m_angle; }
  double AngleRadians() const { return m_angle.Length(); }
  double AngleDegrees() const { return ON_RadiansToDegrees(AngleRadians()); }
  bool SetAngleRadians(double p_angle);
  bool SetAngleIntervalRadians(ON_Interval const& p_angles);
  ON_3dPoint StartPoint() const { return PointAt(m_angle[0]); }
  ON_3dPoint MidPoint() const { return PointAt(m_angle.Mid()); }
  ON_3dPoint EndPoint() const { return PointAt(m_angle[1]); }
  double Length() const { return radius * AngleRadians(); }
  // Parameter (within Domain) of the arc point nearest to p_point. False, and *p_t unchanged,
  // when the point projects onto the centre or the arc is invalid.
  bool ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const;
  ON_3dPoint ClosestPointTo(ON_3dPoint const& p_point) const;
  ON_BoundingBox BoundingBox() const;

  bool Transform(ON_Xform const& p_xform);
  // Runs the other way: same points, angles negated about the reversed normal.
  bool Reverse();
};
