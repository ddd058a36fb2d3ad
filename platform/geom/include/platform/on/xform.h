#pragma once
// 4x4 transforms of homogeneous coordinates: m_xform[row][column], applied to column vectors,
// so (A * B) applied to p is A applied to (B applied to p).
//
// The setters (Identity, Translation, Rotation, Mirror, Scale...) replace the whole matrix.
#include <platform/on/base.h>
#include <platform/on/point.h>

class ON_Plane;

class ON_Xform {
 public:
  double m_xform[4][4] = {
      {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

  // The identity.
  constexpr ON_Xform() = default;
  // Diagonal (d, d, d, 1): a uniform scale about the origin (unit changes use it).
  explicit constexpr ON_Xform(double p_d)
      : m_xform{{p_d, 0.0, 0.0, 0.0},
                {0.0, p_d, 0.0, 0.0},
                {0.0, 0.0, p_d, 0.0},
                {0.0, 0.0, 0.0, 1.0}} {}
  explicit ON_Xform(double const p_m[4][4]);

  static const ON_Xform IdentityTransformation;
  static const ON_Xform ZeroTransformation;

  double* operator[](int p_row) { return m_xform[p_row]; }
  double const* operator[](int p_row) const { return m_xform[p_row]; }

  void Identity();
  void Zero();
  // Diagonal (d, d, d, 1).
  void Diagonal(double p_d);
  // Scale about the origin.
  void Scale(double p_x, double p_y, double p_z);
  void Scale(ON_3dVector const& p_factors);
  // Uniform scale about p_centre.
  void Scale(ON_3dPoint const& p_centre, double p_factor);
  void Translation(ON_3dVector const& p_delta);
  void Translation(double p_x, double p_y, double p_z);
  // Right-hand rotation by p_angle (radians) about p_axis through p_centre. A null axis gives
  // the identity.
  void Rotation(double p_angle, ON_3dVector p_axis, ON_3dPoint p_centre);
  void Rotation(double p_sin, double p_cos, ON_3dVector p_axis, ON_3dPoint p_centre);
  // The rigid motion carrying frame (P0; X0, Y0, Z0) onto (P1; X1, Y1, Z1): P0 to P1 and each
  // axis onto its counterpart. The frames are taken as given (orthonormal). False, and the
  // identity, when either frame has a null axis.
  bool Rotation(ON_3dPoint const& p_P0, ON_3dVector const& p_X0, ON_3dVector const& p_Y0,
                ON_3dVector const& p_Z0, ON_3dPoint const& p_P1, ON_3dVector const& p_X1,
                ON_3dVector const& p_Y1, ON_3dVector const& p_Z1);
  // Frame to frame, plane p_from onto plane p_to (origins and axes). False, and the identity,
  // when a plane is invalid.
  bool Rotation(ON_Plane const& p_from, ON_Plane const& p_to);
  // Reflection in the plane through p_point with normal p_normal. A null normal gives the identity.
  void Mirror(ON_3dPoint const& p_point, ON_3dVector const& p_normal);

  // Determinant of the 4x4 matrix; *p_pivot (when given) gets the smallest absolute pivot of
  // the elimination. 0, and a pivot of 0, when singular (a zero or non-finite pivot).
  double Determinant(double* p_pivot = nullptr) const;
  // Inverts in place; false, the matrix unchanged and a pivot of 0, when singular (a zero or
  // non-finite pivot).
  bool Invert(double* p_pivot = nullptr);
  // The inverse; the zero transform when singular.
  ON_Xform Inverse(double* p_pivot = nullptr) const;
  void Transpose();

  // Lexicographic comparison of the 16 entries in row order: -1, 0 or +1.
  int Compare(ON_Xform const& p_other) const;
  // Every entry within p_tolerance of the identity's.
  bool IsIdentity(double p_tolerance = 0.0) const;
  bool IsZero() const;
  // Every entry a valid number.
  bool IsValid() const;

  ON_Xform operator*(ON_Xform const& p_rhs) const;
  ON_Xform& operator*=(ON_Xform const& p_rhs);
  ON_Xform operator+(ON_Xform const& p_rhs) const;
  ON_Xform operator-(ON_Xform const& p_rhs) const;
  // Homogeneous image of a point, divided by w (w == 0: the unscaled coordinates).
  ON_3dPoint operator*(ON_3dPoint const& p_point) const;
  ON_2dPoint operator*(ON_2dPoint const& p_point) const;
  // Linear part only.
  ON_3dVector operator*(ON_3dVector const& p_vector) const;
  ON_2dVector operator*(ON_2dVector const& p_vector) const;

  bool operator==(ON_Xform const& p_other) const { return Compare(p_other) == 0; }
  bool operator!=(ON_Xform const& p_other) const { return Compare(p_other) != 0; }

 private:
  struct ZeroTag {};
  explicit constexpr ON_Xform(ZeroTag) : m_xform{} {}
  friend struct ON_XformConstants;
};

struct ON_XformConstants {
  static constexpr ON_Xform zero() { return ON_Xform(ON_Xform::ZeroTag{}); }
};

inline constexpr ON_Xform ON_Xform::IdentityTransformation{};
inline constexpr ON_Xform ON_Xform::ZeroTransformation = ON_XformConstants::zero();
