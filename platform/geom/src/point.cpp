/*
 * Supplies lengths, angle tests, ordering and products for 2D and 3D points and vectors. The
 * lengths come from norm, which Unitize divides by; the angle tests unitize copies of both vectors
 * and hand the size of their cross product and their dot product to shared helpers. Zero and
 * non-finite vectors have no direction: Unitize, PerpendicularTo and the angle tests refuse them,
 * and a refused call leaves the vector unchanged.
 */
#include <platform/on/point.h>
#include <platform/on/xform.h>

#include <algorithm>
#include <cmath>

namespace {
// sqrt of a sum of squares that neither overflows nor underflows for finite input.
double norm(double p_a, double p_b, double p_c) {
  double const l_sum = p_a * p_a + p_b * p_b + p_c * p_c;
  // A unit vector's norm without the square root: sqrt(1) is 1 exactly.
  if (l_sum == 1.0) return 1.0;
  // In this range the plain sum is good enough. Outside it the coordinates are first divided by
  // the largest: (3e200, 4e200, 0) would overflow when squared, but becomes 4e200 * sqrt(0.5625 +
  // 1) = 5e200.
  if (l_sum > 1e-290 && l_sum < 1e290) return std::sqrt(l_sum);
  double const l_scale = std::max({std::fabs(p_a), std::fabs(p_b), std::fabs(p_c)});
  // A zero scale must not be divided by, and infinities or NaN cannot be scaled; the plain root
  // passes 0, infinity or NaN on to the caller.
  if (!std::isfinite(p_a) || !std::isfinite(p_b) || !std::isfinite(p_c) || !(l_scale > 0.0))
    return std::sqrt(l_sum);
  double const l_a = p_a / l_scale, l_b = p_b / l_scale, l_c = p_c / l_scale;
  return l_scale * std::sqrt(l_a * l_a + l_b * l_b + l_c * l_c);
}

bool finite(double p_a, double p_b, double p_c) {
  return std::isfinite(p_a) && std::isfinite(p_b) && std::isfinite(p_c);
}

// Angle in [0, pi] between two vectors of the given cross-product norm and dot product.
double angleOf(double p_crossNorm, double p_dot) { return std::atan2(p_crossNorm, p_dot); }

// Gives 1 for the same direction, -1 for opposite ones and 0 otherwise, within p_angle radians.
// atan2 stays accurate near 0 and pi, where an arc cosine of the dot product loses digits.
int parallelSign(double p_crossNorm, double p_dot, double p_angle) {
  double const l_angle = angleOf(p_crossNorm, p_dot);
  if (l_angle <= p_angle) return 1;
  if (ON_PI - l_angle <= p_angle) return -1;
  return 0;
}

// Swapping the arguments of atan2 measures from the right angle instead: vectors 89 degrees apart
// give 1 degree, and so do vectors 91 degrees apart, because the dot product is taken without its
// sign.
bool perpendicular(double p_crossNorm, double p_dot, double p_angle) {
  // Deviation from a right angle.
  return angleOf(std::fabs(p_dot), p_crossNorm) <= p_angle;
}

// The strict comparison leaves a tie with the lowest index: (-5, 5, 1) gives 0.
int maxIndex(double p_x, double p_y, double p_z) {
  int l_index = 0;
  double l_max = std::fabs(p_x);
  if (std::fabs(p_y) > l_max) {
    l_index = 1;
    l_max = std::fabs(p_y);
  }
  if (std::fabs(p_z) > l_max) l_index = 2;
  return l_index;
}

// Ties go to the lowest index here too, so (2, -1, 1) gives 1. The axis choice in PerpendicularTo
// depends on this order.
int minIndex(double p_x, double p_y, double p_z) {
  int l_index = 0;
  double l_min = std::fabs(p_x);
  if (std::fabs(p_y) < l_min) {
    l_index = 1;
    l_min = std::fabs(p_y);
  }
  if (std::fabs(p_z) < l_min) l_index = 2;
  return l_index;
}
}  // namespace

// ON_2dPoint

double ON_2dPoint::DistanceTo(ON_2dPoint const& p) const { return (p - *this).Length(); }

// ON_2dVector

ON_2dVector ON_2dVector::UnitVector(int i) {
  return i == 0 ? XAxis : (i == 1 ? YAxis : ZeroVector);
}

double ON_2dVector::Length() const { return norm(x, y, 0.0); }

bool ON_2dVector::Unitize() {
  if (!finite(x, y, 0.0)) return false;
  double const l_length = Length();
  // Written as a negation so that a NaN length would fail as well.
  if (!(l_length > 0.0)) return false;
  x /= l_length;
  y /= l_length;
  return true;
}

ON_2dVector ON_2dVector::UnitVector() const {
  ON_2dVector l_v(*this);
  return l_v.Unitize() ? l_v : ZeroVector;
}

// Tests each coordinate, not the length: (1, 1) is tiny for a tolerance of 1 although it is about
// 1.41 long.
bool ON_2dVector::IsTiny(double p_tolerance) const {
  return std::fabs(x) <= p_tolerance && std::fabs(y) <= p_tolerance;
}

bool ON_2dVector::IsUnitVector() const {
  return IsValid() && std::fabs(Length() - 1.0) <= ON_SQRT_EPSILON;
}

int ON_2dVector::IsParallelTo(ON_2dVector const& v, double p_angle) const {
  if (IsZero() || v.IsZero() || !finite(x, y, 0.0) || !finite(v.x, v.y, 0.0)) return 0;
  // Unit copies keep the products below from overflowing or underflowing and make the result
  // independent of the lengths.
  ON_2dVector const l_a = UnitVector(), l_b = v.UnitVector();
  return parallelSign(std::fabs(l_a.x * l_b.y - l_a.y * l_b.x), l_a * l_b, p_angle);
}

bool ON_2dVector::IsPerpendicularTo(ON_2dVector const& v, double p_angle) const {
  if (IsZero() || v.IsZero() || !finite(x, y, 0.0) || !finite(v.x, v.y, 0.0)) return false;
  ON_2dVector const l_a = UnitVector(), l_b = v.UnitVector();
  return perpendicular(std::fabs(l_a.x * l_b.y - l_a.y * l_b.x), l_a * l_b, p_angle);
}

bool ON_2dVector::PerpendicularTo(ON_2dVector const& v) {
  if (v.IsZero() || !v.IsValid()) return false;
  // A quarter turn counterclockwise that keeps the length of v: (3, 4) gives (-4, 3). The 3D
  // version returns a unit vector instead.
  x = -v.y;
  y = v.x;
  return true;
}

// ON_3dPoint

double ON_3dPoint::DistanceTo(ON_3dPoint const& p) const { return (p - *this).Length(); }
int ON_3dPoint::MaximumCoordinateIndex() const { return maxIndex(x, y, z); }
// The size without the sign: (-7, 2, 3) gives 7.
double ON_3dPoint::MaximumCoordinate() const {
  return std::fabs((*this)[MaximumCoordinateIndex()]);
}
int ON_3dPoint::MinimumCoordinateIndex() const { return minIndex(x, y, z); }
double ON_3dPoint::MinimumCoordinate() const {
  return std::fabs((*this)[MinimumCoordinateIndex()]);
}

void ON_3dPoint::Transform(ON_Xform const& p_xform) { *this = p_xform * *this; }

// Orders by x, then y, then z, so (1, 5, 9) comes before (1, 6, 0). NaN coordinates would break
// the ordering that sorted containers need.
bool ON_3dPoint::operator<(ON_3dPoint const& p) const {
  if (x != p.x) return x < p.x;
  if (y != p.y) return y < p.y;
  return z < p.z;
}

// ON_3dVector

ON_3dVector ON_3dVector::UnitVector(int i) {
  return i == 0 ? XAxis : (i == 1 ? YAxis : (i == 2 ? ZAxis : ZeroVector));
}

double ON_3dVector::Length() const { return norm(x, y, z); }

bool ON_3dVector::Unitize() {
  if (!finite(x, y, z)) return false;
  double const l_length = Length();
  if (!(l_length > 0.0)) return false;
  // Divided by 1, the coordinates stay as they are.
  if (l_length == 1.0) return true;
  x /= l_length;
  y /= l_length;
  z /= l_length;
  return true;
}

ON_3dVector ON_3dVector::UnitVector() const {
  ON_3dVector l_v(*this);
  return l_v.Unitize() ? l_v : ZeroVector;
}

bool ON_3dVector::IsTiny(double p_tolerance) const {
  return std::fabs(x) <= p_tolerance && std::fabs(y) <= p_tolerance && std::fabs(z) <= p_tolerance;
}

bool ON_3dVector::IsUnitVector() const {
  return IsValid() && std::fabs(Length() - 1.0) <= ON_SQRT_EPSILON;
}

int ON_3dVector::IsParallelTo(ON_3dVector const& v, double p_angle) const {
  // Without this test the zero vector would reach atan2(0, 0), which is 0, and count as parallel
  // to everything.
  if (IsZero() || v.IsZero() || !finite(x, y, z) || !finite(v.x, v.y, v.z)) return 0;
  ON_3dVector const l_a = UnitVector(), l_b = v.UnitVector();
  return parallelSign(ON_CrossProduct(l_a, l_b).Length(), l_a * l_b, p_angle);
}

bool ON_3dVector::IsPerpendicularTo(ON_3dVector const& v, double p_angle) const {
  if (IsZero() || v.IsZero() || !finite(x, y, z) || !finite(v.x, v.y, v.z)) return false;
  ON_3dVector const l_a = UnitVector(), l_b = v.UnitVector();
  return perpendicular(ON_CrossProduct(l_a, l_b).Length(), l_a * l_b, p_angle);
}

bool ON_3dVector::PerpendicularTo(ON_3dVector const& v) {
  // The copy lets v be this very vector.
  ON_3dVector l_u(v);
  if (!l_u.Unitize()) return false;
  int const l_i = l_u.MinimumCoordinateIndex();
  // The axis least aligned with v leaves the longest remainder: v = (0, 0, 5) picks index 0 and
  // gives (1, 0, 0).
  ON_3dVector l_p = UnitVector(l_i) - l_u[l_i] * l_u;
  if (!l_p.Unitize()) return false;
  *this = l_p;
  return true;
}

int ON_3dVector::MaximumCoordinateIndex() const { return maxIndex(x, y, z); }
double ON_3dVector::MaximumCoordinate() const {
  return std::fabs((*this)[MaximumCoordinateIndex()]);
}
int ON_3dVector::MinimumCoordinateIndex() const { return minIndex(x, y, z); }
double ON_3dVector::MinimumCoordinate() const {
  return std::fabs((*this)[MinimumCoordinateIndex()]);
}

void ON_3dVector::Transform(ON_Xform const& p_xform) { *this = p_xform * *this; }

bool ON_3dVector::Rotate(double p_angle, ON_3dVector const& p_axis) {
  return Rotate(std::sin(p_angle), std::cos(p_angle), p_axis);
}

// Takes the sine and cosine ready made, so one pair can serve many vectors. The two must belong to
// the same angle.
bool ON_3dVector::Rotate(double p_sin, double p_cos, ON_3dVector const& p_axis) {
  if (!p_axis.IsValid() || p_axis.IsZero()) return false;
  ON_Xform l_rotation;
  l_rotation.Rotation(p_sin, p_cos, p_axis, ON_3dPoint::Origin);
  Transform(l_rotation);
  return true;
}

bool ON_3dVector::operator<(ON_3dVector const& v) const {
  if (x != v.x) return x < v.x;
  if (y != v.y) return y < v.y;
  return z < v.z;
}

// Free functions

double ON_DotProduct(ON_2dVector const& a, ON_2dVector const& b) { return a * b; }
double ON_DotProduct(ON_3dVector const& a, ON_3dVector const& b) { return a * b; }

// Only z can differ from zero; it is the signed area of the parallelogram, positive when b lies
// counterclockwise of a.
ON_3dVector ON_CrossProduct(ON_2dVector const& a, ON_2dVector const& b) {
  return {0.0, 0.0, a.x * b.y - a.y * b.x};
}

ON_3dVector ON_CrossProduct(ON_3dVector const& a, ON_3dVector const& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The signed volume spanned by the three vectors: 1 for the x, y and z axes in order, -1 when two
// of them are swapped.
double ON_TripleProduct(ON_3dVector const& a, ON_3dVector const& b, ON_3dVector const& c) {
  return a * ON_CrossProduct(b, c);
}
