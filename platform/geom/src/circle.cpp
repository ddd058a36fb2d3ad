/*
 * Builds circles from a plane and a radius, and cylinders from a base circle and two heights along
 * its normal. Most constructors hand over to a Create overload and drop its result, so the caller
 * has to ask IsValid afterwards. Evaluation and closest-point queries work in the plane's own
 * coordinates, with the angle in radians from the x axis. Both Transform methods compute their
 * result in locals and store it at the end, and the cylinder's relies on the circle's to turn down
 * maps that are not similarities.
 */
#include <platform/on/circle.h>
#include <platform/on/xform.h>

#include "plane_angle.h"

#include <cmath>

namespace {
// Relative agreement used to recognise a similarity from the images of three unit axes.
bool similar(double p_a, double p_b, double p_scale) {
  // The scale must match the quantity: a length for lengths, a squared length for dot products. A
  // NaN makes the comparison false and so counts as not similar.
  return std::fabs(p_a - p_b) <= ON_SQRT_EPSILON * p_scale;
}
}  // namespace

ON_Circle::ON_Circle(ON_Plane const& p_plane, double p_radius) : plane(p_plane), radius(p_radius) {}

ON_Circle::ON_Circle(ON_3dPoint const& p_centre, double p_radius) { Create(p_centre, p_radius); }

ON_Circle::ON_Circle(ON_Plane const& p_plane, ON_3dPoint const& p_centre, double p_radius) {
  Create(p_plane, p_centre, p_radius);
}

ON_Circle::ON_Circle(ON_3dPoint const& p_P, ON_3dPoint const& p_Q, ON_3dPoint const& p_R) {
  Create(p_P, p_Q, p_R);
}

// The values are stored before they are checked, so a false result leaves the rejected plane and
// radius in place.
bool ON_Circle::Create(ON_Plane const& p_plane, double p_radius) {
  plane = p_plane;
  radius = p_radius;
  return IsValid();
}

bool ON_Circle::Create(ON_3dPoint const& p_centre, double p_radius) {
  return Create(ON_Plane::World_xy, p_centre, p_radius);
}

bool ON_Circle::Create(ON_Plane const& p_plane, ON_3dPoint const& p_centre, double p_radius) {
  plane = p_plane;
  plane.SetOrigin(p_centre);
  radius = p_radius;
  return IsValid();
}

bool ON_Circle::Create(ON_3dPoint const& p_P, ON_3dPoint const& p_Q, ON_3dPoint const& p_R) {
  ON_3dVector const l_a = p_Q - p_P;
  ON_3dVector const l_b = p_R - p_P;
  ON_3dVector const l_n = ON_CrossProduct(l_a, l_b);
  double const l_nn = l_n * l_n;
  // |n| is |a||b| times the sine of the angle at P, so the first test rejects nearly collinear
  // points whatever their size. The negated form also catches coincident points and NaN. The
  // second guards the division below, as the square can underflow to zero when |n| does not.
  if (!(l_n.Length() > ON_ZERO_TOLERANCE * l_a.Length() * l_b.Length()) || !(l_nn > 0.0))
    return false;
  // Circumcentre: P + (|a|^2 (b x n) + |b|^2 (n x a)) / (2 |n|^2).
  ON_3dVector const l_offset =
      ((l_a * l_a) * ON_CrossProduct(l_b, l_n) + (l_b * l_b) * ON_CrossProduct(l_n, l_a)) /
      (2.0 * l_nn);
  // For P (0,0,0), Q (2,0,0), R (0,2,0): n is (0,0,4), the sum is (32,32,0), the divisor 32, and
  // the centre (1,1,0).
  ON_3dPoint const l_centre = p_P + l_offset;
  // The x axis points at P, which puts P at angle 0. With n x X as the y axis, growing angles run
  // from P to Q to R.
  ON_3dVector const l_x = p_P - l_centre;
  ON_Plane l_plane;
  if (!l_plane.CreateFromFrame(l_centre, l_x, ON_CrossProduct(l_n, l_x))) return false;
  return Create(l_plane, l_x.Length());
}

bool ON_Circle::IsValid() const { return plane.IsValid() && ON_IsValid(radius) && radius > 0.0; }

ON_3dPoint ON_Circle::PointAt(double p_t) const {
  return plane.PointAt(radius * std::cos(p_t), radius * std::sin(p_t));
}

ON_3dVector ON_Circle::TangentAt(double p_t) const {
  ON_3dVector l_t = -std::sin(p_t) * plane.xaxis + std::cos(p_t) * plane.yaxis;
  l_t.Unitize();
  return l_t;
}

bool ON_Circle::ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const {
  double l_s = 0.0, l_u = 0.0;
  if (!IsValid() || !plane.ClosestPointTo(p_point, &l_s, &l_u)) return false;
  // A point on the axis is equally far from the whole circle, so there is no angle to report.
  if (l_s == 0.0 && l_u == 0.0) return false;
  if (p_t) *p_t = pf::angleOf(l_s, l_u);
  return true;
}

ON_3dPoint ON_Circle::ClosestPointTo(ON_3dPoint const& p_point) const {
  double l_t = 0.0;
  // The result is ignored on purpose of the default: on failure l_t stays 0 and the point at angle
  // 0 is returned.
  ClosestPointTo(p_point, &l_t);
  return PointAt(l_t);
}

ON_BoundingBox ON_Circle::BoundingBox() const {
  if (!IsValid()) return ON_BoundingBox();
  ON_3dVector l_extent;
  // The peak of x cos t + y sin t is hypot(x, y), which gives the exact half-width per coordinate.
  // A circle of radius 2 in the world xy plane gets (2, 2, 0).
  for (int i = 0; i < 3; ++i) l_extent[i] = radius * std::hypot(plane.xaxis[i], plane.yaxis[i]);
  return ON_BoundingBox(Center() - l_extent, Center() + l_extent);
}

bool ON_Circle::Transform(ON_Xform const& p_xform) {
  if (!IsValid() || !p_xform.IsValid()) return false;
  ON_3dPoint const l_centre = p_xform * plane.origin;
  ON_3dVector const l_x = p_xform * (plane.origin + plane.xaxis) - l_centre;
  ON_3dVector const l_y = p_xform * (plane.origin + plane.yaxis) - l_centre;
  // The normal's image serves the test alone. A stretch by 2 along the normal would leave the
  // circle round, yet it is refused because the lengths 2 and 1 differ.
  ON_3dVector const l_z = p_xform * (plane.origin + plane.zaxis) - l_centre;
  double const l_scale = l_x.Length();
  if (!(l_scale > 0.0) || !std::isfinite(l_scale)) return false;
  // A similarity keeps the three axes orthogonal and of equal length.
  if (!similar(l_y.Length(), l_scale, l_scale) || !similar(l_z.Length(), l_scale, l_scale) ||
      !similar(l_x * l_y, 0.0, l_scale * l_scale) || !similar(l_y * l_z, 0.0, l_scale * l_scale) ||
      !similar(l_z * l_x, 0.0, l_scale * l_scale))
    return false;
  ON_Plane l_plane;
  if (!l_plane.CreateFromFrame(l_centre, l_x, l_y)) return false;
  plane = l_plane;
  // The plane's axes are unit vectors, so the length of the x axis image is the scale factor
  // itself.
  radius *= l_scale;
  return true;
}

bool ON_Circle::Translate(ON_3dVector const& p_delta) { return plane.Translate(p_delta); }

bool ON_Circle::Rotate(double p_angle, ON_3dVector const& p_axis, ON_3dPoint const& p_centre) {
  ON_Xform l_rotation;
  l_rotation.Rotation(p_angle, p_axis, p_centre);
  return Transform(l_rotation);
}

bool ON_Circle::Reverse() {
  if (!IsValid()) return false;
  // Flipping y and z together keeps the frame right-handed. The start point stays, and angle t now
  // gives what -t gave before. The plane equation depends on the normal and has to be refreshed
  // afterwards.
  plane.yaxis = -plane.yaxis;
  plane.zaxis = -plane.zaxis;
  return plane.UpdateEquation();
}

// ON_Cylinder

ON_Cylinder::ON_Cylinder(ON_Circle const& p_circle, double p_height) { Create(p_circle, p_height); }

bool ON_Cylinder::Create(ON_Circle const& p_circle, double p_height) {
  circle = p_circle;
  // The heights are stored in ascending order: 3 gives 0 and 3, while -3 gives -3 and 0.
  height[0] = p_height < 0.0 ? p_height : 0.0;
  height[1] = p_height < 0.0 ? 0.0 : p_height;
  return IsValid();
}

bool ON_Cylinder::IsValid() const {
  return circle.IsValid() && ON_IsValid(height[0]) && ON_IsValid(height[1]);
}

// The height counts from the plane of the base circle, not from height[0], and is not clamped to
// the cylinder.
ON_Circle ON_Cylinder::CircleAt(double p_h) const {
  ON_Circle l_circle = circle;
  l_circle.plane.Translate(p_h * circle.plane.zaxis);
  return l_circle;
}

ON_3dPoint ON_Cylinder::ClosestPointTo(ON_3dPoint const& p_point) const {
  ON_Plane const& l_plane = circle.plane;
  ON_3dVector const l_v = p_point - l_plane.origin;
  double l_h = l_v * l_plane.zaxis;
  if (IsFinite()) {
    // The two heights are sorted here, so the clamp works whichever of them is larger.
    double const l_low = height[0] < height[1] ? height[0] : height[1];
    double const l_high = height[0] < height[1] ? height[1] : height[0];
    l_h = l_h < l_low ? l_low : (l_h > l_high ? l_high : l_h);
  }
  // The axial part is taken afresh from l_v because l_h may have been clamped. On the axis the
  // radial part is zero and cannot be unitized, so the x axis direction stands in.
  ON_3dVector l_radial = l_v - (l_v * l_plane.zaxis) * l_plane.zaxis;
  if (!l_radial.Unitize()) l_radial = l_plane.xaxis;
  return l_plane.origin + l_h * l_plane.zaxis + circle.radius * l_radial;
}

bool ON_Cylinder::Transform(ON_Xform const& p_xform) {
  double const l_radius = circle.radius;
  ON_Circle l_circle = circle;
  if (!l_circle.Transform(p_xform)) return false;
  double const l_scale = l_circle.radius / l_radius;
  // A mirror may turn the normal round: keep the heights on the same side of the base.
  ON_3dVector const l_axisImage =
      p_xform * (circle.plane.origin + circle.plane.zaxis) - p_xform * circle.plane.origin;
  // Mirroring in the base plane leaves the x and y axes alone, so the rebuilt normal stays put
  // while the old normal's image points the other way. Heights 0 and 3 then become 0 and -3, and
  // the swap below restores ascending order.
  double const l_sign = (l_axisImage * l_circle.plane.zaxis) < 0.0 ? -1.0 : 1.0;
  double l_h0 = l_sign * l_scale * height[0];
  double l_h1 = l_sign * l_scale * height[1];
  if (l_h0 > l_h1) {
    double const l_h = l_h0;
    l_h0 = l_h1;
    l_h1 = l_h;
  }
  circle = l_circle;
  height[0] = l_h0;
  height[1] = l_h1;
  return true;
}
