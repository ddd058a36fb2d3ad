#pragma once
// Circles and cylinders.
//
// Circles: a plane (centre at its origin, normal its z axis) and a radius. Parameter t is the
// angle in radians from the plane's x axis towards its y axis: centre + r (cos t x + sin t y).
#include <platform/on/base.h>
#include <platform/on/bbox.h>
#include <platform/on/plane.h>
#include <platform/on/point.h>

class ON_Xform;

class ON_Circle {
 public:
  ON_Plane plane;
  double radius = 1.0;

  // Unit circle of the world XY plane.
  ON_Circle() = default;
  ON_Circle(ON_Plane const& p_plane, double p_radius);
  // In the plane parallel to world XY through p_centre.
  ON_Circle(ON_3dPoint const& p_centre, double p_radius);
  // In p_plane's orientation, centred at p_centre.
  ON_Circle(ON_Plane const& p_plane, ON_3dPoint const& p_centre, double p_radius);
  // Through three points (see Create).
  ON_Circle(ON_3dPoint const& p_P, ON_3dPoint const& p_Q, ON_3dPoint const& p_R);

  bool Create(ON_Plane const& p_plane, double p_radius);
  bool Create(ON_3dPoint const& p_centre, double p_radius);
  bool Create(ON_Plane const& p_plane, ON_3dPoint const& p_centre, double p_radius);
  // The circle through three points, x axis towards p_P. False for coincident or collinear points.
  bool Create(ON_3dPoint const& p_P, ON_3dPoint const& p_Q, ON_3dPoint const& p_R);

  // Valid plane and a positive valid radius.
  bool IsValid() const;
  ON_3dPoint const& Center() const { return plane.origin; }
  ON_3dVector const& Normal() const { return plane.zaxis; }
  ON_Plane const& Plane() const { return plane; }
  double Radius() const { return radius; }
  double Diameter() const { return 2.0 * radius; }
  double Circumference() const { return 2.0 * ON_PI * radius; }

  ON_3dPoint PointAt(double p_t) const;
  // Unit tangent at t (counter-clockwise about the normal).
  ON_3dVector TangentAt(double p_t) const;
  // Parameter in [0, 2 pi) of the circle point nearest to p_point. False, and *p_t unchanged,
  // when the point projects onto the centre (every circle point is as near) or the circle is
  // invalid.
  bool ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const;
  // The nearest circle point; the point at t = 0 when the point projects onto the centre.
  ON_3dPoint ClosestPointTo(ON_3dPoint const& p_point) const;
  ON_BoundingBox BoundingBox() const;

  // Applies a similarity (the radius is scaled by its factor). False, and the circle unchanged,
  // for a transform that would not give a circle.
  bool Transform(ON_Xform const& p_xform);
  bool Translate(ON_3dVector const& p_delta);
  bool Rotate(double p_angle, ON_3dVector const& p_axis, ON_3dPoint const& p_centre);
  // Reverses the orientation: the y and z axes turn round, x is kept.
  bool Reverse();
};

// A right circular cylinder: a base circle swept along its normal from height[0] to height[1]
// (heights along the normal from the circle's plane). Equal heights make it infinite.
class ON_Cylinder {
 public:
  ON_Circle circle;
  double height[2] = {0.0, 0.0};

  ON_Cylinder() = default;
  // From the circle's plane up to p_height along its normal (a negative height goes down).
  ON_Cylinder(ON_Circle const& p_circle, double p_height);

  bool Create(ON_Circle const& p_circle, double p_height);
  // A valid circle; finite or infinite.
  bool IsValid() const;
  bool IsFinite() const { return height[0] != height[1]; }
  ON_3dVector const& Axis() const { return circle.plane.zaxis; }
  // The base circle's centre.
  ON_3dPoint const& Center() const { return circle.plane.origin; }
  // height[1] - height[0].
  double Height() const { return height[1] - height[0]; }
  // The circle at height p_h along the axis.
  ON_Circle CircleAt(double p_h) const;
  // The point of the side surface nearest to p_point: its height is clamped to the heights of
  // a finite cylinder, its direction from the axis is the point's (the circle's x axis for a
  // point on the axis).
  ON_3dPoint ClosestPointTo(ON_3dPoint const& p_point) const;
  // Applies a similarity, as ON_Circle::Transform; heights scale with the radius.
  bool Transform(ON_Xform const& p_xform);
};
