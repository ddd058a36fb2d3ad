/*
 * Keeps a plane as an origin, three orthonormal right-handed axes and an equation whose normal is
 * the z axis. Input is checked and made unit length first, then CreateFromNormal or
 * CreateFromFrame sets the axes; the other creators and Transform end in one of these two. The
 * equation repeats what origin and z axis already say, so each change of them is followed by
 * UpdateEquation. A failed creation leaves a plane that IsValid refuses, while a refused
 * Transform, Translate or Flip leaves the plane as it was.
 */
#include <platform/on/plane.h>
#include <platform/on/xform.h>

#include <algorithm>
#include <cmath>

namespace {
// unit(e - (e.n)n), e the world axis with the smallest |n.e| (lowest index first); n unit.
ON_3dVector ruleAxis(ON_3dVector const& p_n) {
  // The smallest coordinate of a unit vector is at most 1/sqrt(3), so the remaining part is at
  // least sqrt(2/3) long and can be unitized. For n = (0, 0, 1) the tie goes to index 0 and gives
  // (1, 0, 0).
  int const l_i = p_n.MinimumCoordinateIndex();
  ON_3dVector l_x = ON_3dVector::UnitVector(l_i) - p_n[l_i] * p_n;
  l_x.Unitize();
  return l_x;
}

// The part of p_y perpendicular to the unit vector p_x, or false when p_y is null or parallel
// to p_x (that part no longer than ON_ZERO_TOLERANCE |p_y|).
bool perpendicularPart(ON_3dVector const& p_x, ON_3dVector const& p_y, ON_3dVector& p_result) {
  if (!p_y.IsValid() || p_y.IsZero()) return false;
  ON_3dVector l_y = p_y - (p_y * p_x) * p_x;
  // The negated comparison also refuses a NaN length. p_result is written on success only.
  if (!(l_y.Length() > ON_ZERO_TOLERANCE * p_y.Length()) || !l_y.Unitize()) return false;
  p_result = l_y;
  return true;
}

double maxAbs(ON_3dPoint const& p) {
  return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// A plane that IsValid refuses: the origin kept, zero axes and equation.
void invalidate(ON_Plane& p_plane, ON_3dPoint const& p_origin) {
  p_plane.origin = p_origin;
  p_plane.xaxis = p_plane.yaxis = p_plane.zaxis = ON_3dVector::ZeroVector;
  p_plane.plane_equation = ON_PlaneEquation(0.0, 0.0, 0.0, 0.0);
}
}  // namespace

// ON_PlaneEquation

bool ON_PlaneEquation::Create(ON_3dPoint const& p_point, ON_3dVector const& p_normal) {
  ON_3dVector l_n(p_normal);
  if (!p_point.IsValid() || !l_n.Unitize()) {
    *this = ON_PlaneEquation();
    return false;
  }
  x = l_n.x;
  y = l_n.y;
  z = l_n.z;
  // Makes ValueAt zero at p_point: point (0, 0, 5) with normal (0, 0, 2) gives z = 1, d = -5.
  d = -(l_n * ON_3dVector(p_point));
  return true;
}

bool ON_PlaneEquation::IsValid() const {
  return ON_3dVector::IsValid() && ON_IsValid(d) && !IsZero();
}

// A signed distance only while (x, y, z) has unit length, as Create leaves it.
double ON_PlaneEquation::ValueAt(double p_x, double p_y, double p_z) const {
  return x * p_x + y * p_y + z * p_z + d;
}

double ON_PlaneEquation::ValueAt(ON_3dPoint const& p) const { return ValueAt(p.x, p.y, p.z); }
double ON_PlaneEquation::ValueAt(ON_3dVector const& p) const { return ValueAt(p.x, p.y, p.z); }

// ON_Plane

ON_Plane::ON_Plane(ON_3dPoint const& p_origin, ON_3dVector const& p_normal) {
  // The result is dropped here, so callers learn of bad input through IsValid.
  CreateFromNormal(p_origin, p_normal);
}

ON_Plane::ON_Plane(ON_3dPoint const& p_origin, ON_3dVector const& p_x, ON_3dVector const& p_y) {
  CreateFromFrame(p_origin, p_x, p_y);
}

bool ON_Plane::CreateFromNormal(ON_3dPoint const& p_origin, ON_3dVector const& p_normal) {
  ON_3dVector l_z(p_normal);
  if (!p_origin.IsValid() || !l_z.Unitize()) {
    invalidate(*this, p_origin);
    return false;
  }
  origin = p_origin;
  zaxis = l_z;
  xaxis = ruleAxis(l_z);
  // z cross x, in this order, keeps the frame right-handed: (0, 0, 1) and (1, 0, 0) give (0, 1,
  // 0).
  yaxis = ON_CrossProduct(zaxis, xaxis);
  yaxis.Unitize();
  return UpdateEquation();
}

bool ON_Plane::CreateFromFrame(ON_3dPoint const& p_origin, ON_3dVector const& p_x,
                               ON_3dVector const& p_y) {
  ON_3dVector l_x(p_x);
  if (!p_origin.IsValid() || !l_x.Unitize()) {
    invalidate(*this, p_origin);
    return false;
  }
  ON_3dVector l_y;
  // A null or parallel p_y is replaced, not refused: x = (1, 0, 0) then gets y = (0, 1, 0).
  if (!perpendicularPart(l_x, p_y, l_y)) l_y = ruleAxis(l_x);
  origin = p_origin;
  xaxis = l_x;
  yaxis = l_y;
  zaxis = ON_CrossProduct(xaxis, yaxis);
  zaxis.Unitize();
  return UpdateEquation();
}

bool ON_Plane::CreateFromPoints(ON_3dPoint const& p_origin, ON_3dPoint const& p_onX,
                                ON_3dPoint const& p_inPlane) {
  ON_3dVector l_x = p_onX - p_origin;
  ON_3dVector l_y;
  // Unlike CreateFromFrame, this refuses collinear points, since they fix no single plane.
  if (!p_origin.IsValid() || !l_x.Unitize() || !perpendicularPart(l_x, p_inPlane - p_origin, l_y)) {
    invalidate(*this, p_origin);
    return false;
  }
  return CreateFromFrame(p_origin, l_x, l_y);
}

bool ON_Plane::CreateFromEquation(ON_PlaneEquation const& p_equation) {
  if (!p_equation.IsValid()) {
    invalidate(*this, ON_3dPoint::Origin);
    return false;
  }
  ON_3dVector const l_n(p_equation.x, p_equation.y, p_equation.z);
  double const l_nn = l_n * l_n;
  // The origin is the plane's point nearest the world origin. Dividing by the squared length
  // allows a normal of other than unit length: (0, 0, 2) with d = -10 gives 10 / 4 * (0, 0, 2) =
  // (0, 0, 5).
  return CreateFromNormal(ON_3dPoint(-(p_equation.d / l_nn) * l_n), l_n);
}

bool ON_Plane::IsValid() const {
  if (!origin.IsValid() || !xaxis.IsValid() || !yaxis.IsValid() || !zaxis.IsValid() ||
      !plane_equation.IsValid())
    return false;
  if (!xaxis.IsUnitVector() || !yaxis.IsUnitVector() || !zaxis.IsUnitVector()) return false;
  if (std::fabs(xaxis * yaxis) > ON_SQRT_EPSILON || std::fabs(yaxis * zaxis) > ON_SQRT_EPSILON ||
      std::fabs(zaxis * xaxis) > ON_SQRT_EPSILON)
    return false;
  // Refuses a left-handed frame, which passes the length and right-angle tests above.
  if (!(ON_CrossProduct(xaxis, yaxis) - zaxis).IsTiny(ON_SQRT_EPSILON)) return false;
  if (!(ON_3dVector(plane_equation.x, plane_equation.y, plane_equation.z) - zaxis)
           .IsTiny(ON_SQRT_EPSILON))
    return false;
  // The tolerance grows with the origin's coordinates, as the rounding error of the sum does.
  return std::fabs(plane_equation.ValueAt(origin)) <= ON_SQRT_EPSILON * (1.0 + maxAbs(origin));
}

void ON_Plane::SetOrigin(ON_3dPoint const& p_origin) {
  origin = p_origin;
  UpdateEquation();
}

ON_3dPoint ON_Plane::PointAt(double p_s, double p_t) const {
  return origin + p_s * xaxis + p_t * yaxis;
}

ON_3dPoint ON_Plane::PointAt(double p_s, double p_t, double p_c) const {
  return origin + p_s * xaxis + p_t * yaxis + p_c * zaxis;
}

bool ON_Plane::ClosestPointTo(ON_3dPoint const& p_point, double* p_s, double* p_t) const {
  if (xaxis.IsZero() || yaxis.IsZero() || !xaxis.IsValid() || !yaxis.IsValid() ||
      !origin.IsValid() || !p_point.IsValid())
    return false;
  ON_3dVector const l_v = p_point - origin;
  // Dot products are the plane coordinates because the axes are orthonormal. Either pointer may be
  // null.
  if (p_s) *p_s = l_v * xaxis;
  if (p_t) *p_t = l_v * yaxis;
  return true;
}

ON_3dPoint ON_Plane::ClosestPointTo(ON_3dPoint const& p_point) const {
  double l_s = 0.0, l_t = 0.0;
  if (!ClosestPointTo(p_point, &l_s, &l_t)) return origin;
  return PointAt(l_s, l_t);
}

// Signed: positive on the side the z axis points to.
double ON_Plane::DistanceTo(ON_3dPoint const& p_point) const { return (p_point - origin) * zaxis; }

bool ON_Plane::UpdateEquation() { return plane_equation.Create(origin, zaxis); }

bool ON_Plane::Transform(ON_Xform const& p_xform) {
  if (!p_xform.IsValid()) return false;
  ON_3dPoint const l_origin = p_xform * origin;
  // Subtracting the image of the origin leaves the transformed direction without the translation.
  // The x direction is kept and y is squared up against it, so a shear still yields a right-handed
  // orthonormal frame.
  ON_3dVector l_x = p_xform * (origin + xaxis) - l_origin;
  ON_3dVector const l_ySource = p_xform * (origin + yaxis) - l_origin;
  ON_3dVector l_y;
  if (!l_origin.IsValid() || !l_x.Unitize() || !perpendicularPart(l_x, l_ySource, l_y))
    return false;
  return CreateFromFrame(l_origin, l_x, l_y);
}

bool ON_Plane::Translate(ON_3dVector const& p_delta) {
  if (!p_delta.IsValid()) return false;
  origin += p_delta;
  return UpdateEquation();
}

bool ON_Plane::Rotate(double p_angle, ON_3dVector const& p_axis, ON_3dPoint const& p_centre) {
  ON_Xform l_rotation;
  l_rotation.Rotation(p_angle, p_axis, p_centre);
  return Transform(l_rotation);
}

bool ON_Plane::Flip() {
  if (!IsValid()) return false;
  ON_3dVector const l_x = xaxis;
  // Swapping x and y while negating z keeps x cross y equal to z.
  xaxis = yaxis;
  yaxis = l_x;
  zaxis = -zaxis;
  return UpdateEquation();
}

bool ON_Plane::operator==(ON_Plane const& p) const {
  return origin == p.origin && xaxis == p.xaxis && yaxis == p.yaxis && zaxis == p.zaxis &&
         plane_equation == p.plane_equation;
}
