#pragma once
// Planes of space: an origin and a right-handed orthonormal frame, with the plane equation.
//
// Frame rule: a frame built from a normal n takes x = unit(e - (e.n)n), e the world axis with
// the smallest |n.e| (lowest index first), then y = n x x. A frame given x and a y that is
// null or parallel to x (its part perpendicular to unit x has length at most
// ON_ZERO_TOLERANCE times |y|) takes y by the same rule from x.
#include <platform/on/base.h>
#include <platform/on/point.h>

class ON_Xform;

// a x + b y + c z + d = 0, with (x, y, z) of the vector part the coefficients a, b, c.
class ON_PlaneEquation : public ON_3dVector {
 public:
  double d = 0.0;

  constexpr ON_PlaneEquation() = default;
  constexpr ON_PlaneEquation(double p_a, double p_b, double p_c, double p_d)
      : ON_3dVector(p_a, p_b, p_c), d(p_d) {}

  // The equation of the plane through p_point with normal p_normal (unitized). False, and
  // the equation zero, when the normal is null.
  bool Create(ON_3dPoint const& p_point, ON_3dVector const& p_normal);
  // Coefficients valid and not all of a, b, c zero.
  bool IsValid() const;
  // a x + b y + c z + d: the signed distance when (a, b, c) is a unit vector.
  double ValueAt(ON_3dPoint const& p_point) const;
  double ValueAt(ON_3dVector const& p_point) const;
  double ValueAt(double p_x, double p_y, double p_z) const;

  bool operator==(ON_PlaneEquation const& p) const {
    return ON_3dVector::operator==(p) && d == p.d;
  }
  bool operator!=(ON_PlaneEquation const& p) const { return !(*this == p); }
};

class ON_Plane {
 public:
  ON_3dPoint origin{0.0, 0.0, 0.0};
  ON_3dVector xaxis{1.0, 0.0, 0.0};
  ON_3dVector yaxis{0.0, 1.0, 0.0};
  ON_3dVector zaxis{0.0, 0.0, 1.0};
  ON_PlaneEquation plane_equation{0.0, 0.0, 1.0, 0.0};

  // The world XY plane.
  constexpr ON_Plane() = default;
  // CreateFromNormal; an invalid plane (zero axes) when the normal is null.
  ON_Plane(ON_3dPoint const& p_origin, ON_3dVector const& p_normal);
  // CreateFromFrame; an invalid plane when x is null.
  ON_Plane(ON_3dPoint const& p_origin, ON_3dVector const& p_x, ON_3dVector const& p_y);

  static const ON_Plane World_xy;
  static const ON_Plane World_yz;
  static const ON_Plane World_zx;
  static const ON_Plane UnsetPlane;

  // Frame rule from the normal (see above). False for a null normal.
  bool CreateFromNormal(ON_3dPoint const& p_origin, ON_3dVector const& p_normal);
  // x = unit(p_x); y = unit(p_y - (p_y.x)x), or by the frame rule from x when p_y is null or
  // parallel to x; z = x x y. False for a null x.
  bool CreateFromFrame(ON_3dPoint const& p_origin, ON_3dVector const& p_x, ON_3dVector const& p_y);
  // Origin p_origin, x towards p_onX, y towards p_inPlane's side. False (plane invalid) when
  // the points are coincident or collinear: no fallback rule here.
  bool CreateFromPoints(ON_3dPoint const& p_origin, ON_3dPoint const& p_onX,
                        ON_3dPoint const& p_inPlane);
  // The plane a x + b y + c z + d = 0: origin its point nearest to the world origin, frame by
  // the rule from the normal. False for an invalid equation.
  bool CreateFromEquation(ON_PlaneEquation const& p_equation);

  // Valid origin, unit orthogonal axes with z = x x y, and a matching equation.
  bool IsValid() const;

  ON_3dPoint const& Origin() const { return origin; }
  ON_3dVector const& Xaxis() const { return xaxis; }
  ON_3dVector const& Yaxis() const { return yaxis; }
  ON_3dVector const& Zaxis() const { return zaxis; }
  ON_3dVector const& Normal() const { return zaxis; }
  ON_PlaneEquation const& Equation() const { return plane_equation; }
  void SetOrigin(ON_3dPoint const& p_origin);

  // origin + s x + t y (+ c z).
  ON_3dPoint PointAt(double p_s, double p_t) const;
  ON_3dPoint PointAt(double p_s, double p_t, double p_c) const;

  // Plane coordinates (s, t) of the projection of p_point. False for an invalid frame (null axes).
  bool ClosestPointTo(ON_3dPoint const& p_point, double* p_s, double* p_t) const;
  // The projection of p_point on the plane.
  ON_3dPoint ClosestPointTo(ON_3dPoint const& p_point) const;
  // Signed distance from the plane (positive on the normal's side).
  double DistanceTo(ON_3dPoint const& p_point) const;

  // Recomputes the equation from origin and zaxis. False when zaxis is null.
  bool UpdateEquation();
  // Applies a transform; the frame is re-orthonormalised (x kept in direction, y by
  // CreateFromFrame). False, and the plane unchanged, when the result is degenerate.
  bool Transform(ON_Xform const& p_xform);
  bool Translate(ON_3dVector const& p_delta);
  // Rotation by p_angle (radians) about p_axis through p_centre.
  bool Rotate(double p_angle, ON_3dVector const& p_axis, ON_3dPoint const& p_centre);
  // Exchanges x and y, reverses z, updates the equation. False for an invalid plane.
  bool Flip();

  // Exact equality of every member.
  bool operator==(ON_Plane const& p) const;
  bool operator!=(ON_Plane const& p) const { return !(*this == p); }

 private:
  struct Members {};
  constexpr ON_Plane(Members, ON_3dPoint const& p_o, ON_3dVector const& p_x, ON_3dVector const& p_y,
                     ON_3dVector const& p_z, ON_PlaneEquation const& p_e)
      : origin(p_o), xaxis(p_x), yaxis(p_y), zaxis(p_z), plane_equation(p_e) {}
  friend struct ON_PlaneConstants;
};

struct ON_PlaneConstants {
  static constexpr ON_Plane make(ON_3dVector const& p_x, ON_3dVector const& p_y,
                                 ON_3dVector const& p_z) {
    return ON_Plane(ON_Plane::Members{}, ON_3dPoint(0.0, 0.0, 0.0), p_x, p_y, p_z,
                    ON_PlaneEquation(p_z.x, p_z.y, p_z.z, 0.0));
  }
  static constexpr ON_Plane unset() {
    return ON_Plane(
        ON_Plane::Members{}, ON_3dPoint::UnsetPoint,
        ON_3dVector(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE),
        ON_3dVector(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE),
        ON_3dVector(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE),
        ON_PlaneEquation(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE));
  }
};

inline constexpr ON_Plane ON_Plane::World_xy =
    ON_PlaneConstants::make(ON_xaxis, ON_yaxis, ON_zaxis);
inline constexpr ON_Plane ON_Plane::World_yz =
    ON_PlaneConstants::make(ON_yaxis, ON_zaxis, ON_xaxis);
inline constexpr ON_Plane ON_Plane::World_zx =
    ON_PlaneConstants::make(ON_zaxis, ON_xaxis, ON_yaxis);
inline constexpr ON_Plane ON_Plane::UnsetPlane = ON_PlaneConstants::unset();

inline constexpr const ON_Plane& ON_xy_plane = ON_Plane::World_xy;
inline constexpr const ON_Plane& ON_yz_plane = ON_Plane::World_yz;
inline constexpr const ON_Plane& ON_zx_plane = ON_Plane::World_zx;

// A construction plane: the plane of a view's grid (the grid settings are not kept headless).
class ON_3dmConstructionPlane {
 public:
  ON_3dmConstructionPlane() = default;
  explicit ON_3dmConstructionPlane(const ON_Plane& p_plane) : m_plane(p_plane) {}
  ON_Plane m_plane;
};
