/*
 * Implements a 4x4 matrix for points and vectors in 3D, with the translation in the last column
 * and the transformed point on the right. The builders overwrite the whole matrix, starting from
 * the identity or from zero; those that check their input leave the identity when they refuse it.
 * Determinant and inverse share one elimination, which also reports the smallest pivot as a
 * measure of how near to singular the matrix is.
 */
#include <platform/on/plane.h>
#include <platform/on/xform.h>

#include <cmath>
#include <utility>

namespace {
bool isNullAxis(ON_3dVector const& p) { return !p.IsValid() || p.IsZero(); }

// Gauss-Jordan elimination with partial pivoting of p_m, applied to p_inverse too (when given,
// it starts as the identity and ends as the inverse). The determinant is the product of the
// pivots with the row-swap sign. A zero or non-finite pivot stops it: not regular, determinant
// and smallest pivot 0, p_inverse left part-way.
struct Elimination {
  bool regular = false;
  double determinant = 0.0;
  double minPivot = 0.0;  // the smallest absolute pivot
};

Elimination eliminate(double const p_m[4][4], double (*p_inverse)[4]) {
  // Works on a copy, so the caller's matrix stays intact. When no inverse is wanted, a scratch
  // array takes its place and the loops need no extra branches.
  double l_a[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l_a[i][j] = p_m[i][j];
  double l_unused[4][4];
  double(*l_inv)[4] = p_inverse ? p_inverse : l_unused;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l_inv[i][j] = i == j ? 1.0 : 0.0;
  Elimination l_result;
  double l_det = 1.0;
  double l_minPivot = ON_DBL_MAX;
  for (int k = 0; k < 4; ++k) {
    // Takes the row with the largest entry in column k, which avoids a zero on the diagonal where
    // another row can serve and keeps rounding errors small.
    int l_row = k;
    for (int i = k + 1; i < 4; ++i)
      if (std::fabs(l_a[i][k]) > std::fabs(l_a[l_row][k])) l_row = i;
    double const l_pivot = l_a[l_row][k];
    if (l_pivot == 0.0 || !std::isfinite(l_pivot)) return l_result;
    if (std::fabs(l_pivot) < l_minPivot) l_minPivot = std::fabs(l_pivot);
    // The inverse must undergo the same row swaps as the matrix. Each swap changes the sign of the
    // determinant.
    if (l_row != k) {
      for (int j = 0; j < 4; ++j) {
        std::swap(l_a[k][j], l_a[l_row][j]);
        std::swap(l_inv[k][j], l_inv[l_row][j]);
      }
      l_det = -l_det;
    }
    // For the diagonal 2, 3, 4, 1 the pivots multiply to 24 and the smallest is 1.
    l_det *= l_pivot;
    for (int j = 0; j < 4; ++j) {
      l_a[k][j] /= l_pivot;
      l_inv[k][j] /= l_pivot;
    }
    for (int i = 0; i < 4; ++i) {
      if (i == k || l_a[i][k] == 0.0) continue;
      // Saved before the inner loop, which sets l_a[i][k] itself to zero on the way and would
      // otherwise lose the factor for later columns. Clearing rows above as well as below the
      // pivot makes back substitution unnecessary.
      double const l_f = l_a[i][k];
      for (int j = 0; j < 4; ++j) {
        l_a[i][j] -= l_f * l_a[k][j];
        l_inv[i][j] -= l_f * l_inv[k][j];
      }
    }
  }
  l_result.regular = true;
  l_result.determinant = l_det;
  l_result.minPivot = l_minPivot;
  return l_result;
}
}  // namespace

ON_Xform::ON_Xform(double const p_m[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m_xform[i][j] = p_m[i][j];
}

void ON_Xform::Identity() { Diagonal(1.0); }

void ON_Xform::Zero() {
  for (auto& l_row : m_xform)
    for (double& l_entry : l_row) l_entry = 0.0;
}

// The corner entry stays 1, so Diagonal(0) sends points to the origin and is not the zero matrix.
void ON_Xform::Diagonal(double p_d) {
  Zero();
  m_xform[0][0] = m_xform[1][1] = m_xform[2][2] = p_d;
  m_xform[3][3] = 1.0;
}

void ON_Xform::Scale(double p_x, double p_y, double p_z) {
  Zero();
  m_xform[0][0] = p_x;
  m_xform[1][1] = p_y;
  m_xform[2][2] = p_z;
  m_xform[3][3] = 1.0;
}

void ON_Xform::Scale(ON_3dVector const& p_factors) { Scale(p_factors.x, p_factors.y, p_factors.z); }

void ON_Xform::Scale(ON_3dPoint const& p_centre, double p_factor) {
  Diagonal(p_factor);
  // Keeps the centre fixed: with factor 3 and centre 2, the shift is 2 - 6 = -4, and 2 maps to 6 -
  // 4 = 2.
  for (int i = 0; i < 3; ++i) m_xform[i][3] = p_centre[i] - p_factor * p_centre[i];
}

void ON_Xform::Translation(ON_3dVector const& p_delta) {
  Translation(p_delta.x, p_delta.y, p_delta.z);
}

void ON_Xform::Translation(double p_x, double p_y, double p_z) {
  Identity();
  m_xform[0][3] = p_x;
  m_xform[1][3] = p_y;
  m_xform[2][3] = p_z;
}

void ON_Xform::Rotation(double p_angle, ON_3dVector p_axis, ON_3dPoint p_centre) {
  // The angle is in radians, as std::sin and std::cos take it.
  Rotation(std::sin(p_angle), std::cos(p_angle), p_axis, p_centre);
}

void ON_Xform::Rotation(double p_sin, double p_cos, ON_3dVector p_axis, ON_3dPoint p_centre) {
  Identity();
  if (!p_axis.Unitize() || !p_centre.IsValid() || !ON_IsValid(p_sin) || !ON_IsValid(p_cos)) return;
  // Sine and cosine are brought to unit length, since the matrix would otherwise distort lengths:
  // 3 and 4 act as 0.6 and 0.8. Both zero give no angle, and the identity remains.
  double const l_r = std::hypot(p_sin, p_cos);
  if (!(l_r > 0.0)) return;
  if (l_r != 1.0) {
    p_sin /= l_r;
    p_cos /= l_r;
  }
  // With axis z, sine 1 and cosine 0, the x axis maps to the y axis, a counterclockwise quarter
  // turn.
  double const l_c1 = 1.0 - p_cos;
  double const x = p_axis.x, y = p_axis.y, z = p_axis.z;
  // R = cos I + sin [a]x + (1 - cos) a a^T
  m_xform[0][0] = p_cos + l_c1 * x * x;
  m_xform[0][1] = l_c1 * x * y - p_sin * z;
  m_xform[0][2] = l_c1 * x * z + p_sin * y;
  m_xform[1][0] = l_c1 * y * x + p_sin * z;
  m_xform[1][1] = p_cos + l_c1 * y * y;
  m_xform[1][2] = l_c1 * y * z - p_sin * x;
  m_xform[2][0] = l_c1 * z * x - p_sin * y;
  m_xform[2][1] = l_c1 * z * y + p_sin * x;
  m_xform[2][2] = p_cos + l_c1 * z * z;
  // Fixes the centre: t = c - R c.
  for (int i = 0; i < 3; ++i)
    m_xform[i][3] = p_centre[i] - (m_xform[i][0] * p_centre.x + m_xform[i][1] * p_centre.y +
                                   m_xform[i][2] * p_centre.z);
}

bool ON_Xform::Rotation(ON_3dPoint const& p_P0, ON_3dVector const& p_X0, ON_3dVector const& p_Y0,
                        ON_3dVector const& p_Z0, ON_3dPoint const& p_P1, ON_3dVector const& p_X1,
                        ON_3dVector const& p_Y1, ON_3dVector const& p_Z1) {
  Identity();
  // Axes are tested for being valid and nonzero, not for length or angle. The mapping below needs
  // frame 0 to be orthonormal, so that X0^T X0 is 1 and the products with its other axes are 0.
  if (!p_P0.IsValid() || !p_P1.IsValid() || isNullAxis(p_X0) || isNullAxis(p_Y0) ||
      isNullAxis(p_Z0) || isNullAxis(p_X1) || isNullAxis(p_Y1) || isNullAxis(p_Z1))
    return false;
  // L = X1 X0^T + Y1 Y0^T + Z1 Z0^T maps each axis of frame 0 onto frame 1's.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      m_xform[i][j] = p_X1[i] * p_X0[j] + p_Y1[i] * p_Y0[j] + p_Z1[i] * p_Z0[j];
  // The shift P1 - L P0 carries the first origin to the second.
  for (int i = 0; i < 3; ++i)
    m_xform[i][3] =
        p_P1[i] - (m_xform[i][0] * p_P0.x + m_xform[i][1] * p_P0.y + m_xform[i][2] * p_P0.z);
  return true;
}

bool ON_Xform::Rotation(ON_Plane const& p_from, ON_Plane const& p_to) {
  return Rotation(p_from.origin, p_from.xaxis, p_from.yaxis, p_from.zaxis, p_to.origin, p_to.xaxis,
                  p_to.yaxis, p_to.zaxis);
}

void ON_Xform::Mirror(ON_3dPoint const& p_point, ON_3dVector const& p_normal) {
  Identity();
  ON_3dVector l_n(p_normal);
  if (!p_point.IsValid() || !l_n.Unitize()) return;
  // The linear part is I - 2 n n^T, and the shift is twice the plane's distance from the origin
  // along n. For the plane z = 5, a point at z = 1 goes to -1 + 10 = 9.
  double const l_d = 2.0 * (l_n * ON_3dVector(p_point));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m_xform[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * l_n[i] * l_n[j];
    m_xform[i][3] = l_d * l_n[i];
  }
}

double ON_Xform::Determinant(double* p_pivot) const {
  Elimination const l_elimination = eliminate(m_xform, nullptr);
  // Set to 0 when the matrix is singular.
  if (p_pivot) *p_pivot = l_elimination.minPivot;
  return l_elimination.determinant;
}

bool ON_Xform::Invert(double* p_pivot) {
  double l_inverse[4][4];
  Elimination const l_elimination = eliminate(m_xform, l_inverse);
  if (p_pivot) *p_pivot = l_elimination.minPivot;
  // The inverse is built in a separate array because a stopped elimination leaves it half done;
  // the matrix itself then stays unchanged.
  if (!l_elimination.regular) return false;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m_xform[i][j] = l_inverse[i][j];
  return true;
}

ON_Xform ON_Xform::Inverse(double* p_pivot) const {
  ON_Xform l_inverse(*this);
  // A singular matrix gives the zero matrix, so callers can detect failure with IsZero or a pivot
  // of 0.
  if (!l_inverse.Invert(p_pivot)) l_inverse.Zero();
  return l_inverse;
}

void ON_Xform::Transpose() {
  // Starting j after i swaps each pair once; a full loop would swap it back.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(m_xform[i][j], m_xform[j][i]);
}

// Orders matrices by the first differing entry, row by row, without a tolerance.
int ON_Xform::Compare(ON_Xform const& p_other) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (m_xform[i][j] < p_other.m_xform[i][j]) return -1;
      if (m_xform[i][j] > p_other.m_xform[i][j]) return 1;
    }
  return 0;
}

// The entry test is a negated comparison, so a NaN entry makes the answer false.
bool ON_Xform::IsIdentity(double p_tolerance) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(m_xform[i][j] - (i == j ? 1.0 : 0.0)) <= p_tolerance)) return false;
  return true;
}

bool ON_Xform::IsZero() const {
  for (auto const& l_row : m_xform)
    for (double l_entry : l_row)
      if (l_entry != 0.0) return false;
  return true;
}

bool ON_Xform::IsValid() const {
  for (auto const& l_row : m_xform)
    for (double l_entry : l_row)
      if (!ON_IsValid(l_entry)) return false;
  return true;
}

// Applied to a point, the product performs p_rhs first and this matrix second.
ON_Xform ON_Xform::operator*(ON_Xform const& p_rhs) const {
  ON_Xform l_product;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      l_product.m_xform[i][j] =
          m_xform[i][0] * p_rhs.m_xform[0][j] + m_xform[i][1] * p_rhs.m_xform[1][j] +
          m_xform[i][2] * p_rhs.m_xform[2][j] + m_xform[i][3] * p_rhs.m_xform[3][j];
  return l_product;
}

// The product is complete before it is assigned, so multiplying a matrix by itself works.
ON_Xform& ON_Xform::operator*=(ON_Xform const& p_rhs) { return *this = *this * p_rhs; }

// The corner entries add up too: identity plus identity has corner 2, and the division in the
// point product then returns the point unchanged.
ON_Xform ON_Xform::operator+(ON_Xform const& p_rhs) const {
  ON_Xform l_sum;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l_sum.m_xform[i][j] = m_xform[i][j] + p_rhs.m_xform[i][j];
  return l_sum;
}

ON_Xform ON_Xform::operator-(ON_Xform const& p_rhs) const {
  ON_Xform l_difference;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l_difference.m_xform[i][j] = m_xform[i][j] - p_rhs.m_xform[i][j];
  return l_difference;
}

ON_3dPoint ON_Xform::operator*(ON_3dPoint const& p) const {
  double l_r[4];
  for (int i = 0; i < 4; ++i)
    l_r[i] = m_xform[i][0] * p.x + m_xform[i][1] * p.y + m_xform[i][2] * p.z + m_xform[i][3];
  // Divides by the fourth coordinate, so (4, 6, 8) with 2 becomes (2, 3, 4). A zero there would
  // put the point at infinity; the coordinates are then returned undivided.
  if (l_r[3] != 0.0 && l_r[3] != 1.0) return {l_r[0] / l_r[3], l_r[1] / l_r[3], l_r[2] / l_r[3]};
  return {l_r[0], l_r[1], l_r[2]};
}

ON_2dPoint ON_Xform::operator*(ON_2dPoint const& p) const {
  // Goes through the 3D product so that translation and division apply, then drops z.
  ON_3dPoint const l_image = *this * ON_3dPoint(p);
  return {l_image.x, l_image.y};
}

// Vectors are directions: the translation column and the bottom row are ignored, and nothing is
// divided.
ON_3dVector ON_Xform::operator*(ON_3dVector const& v) const {
  return {m_xform[0][0] * v.x + m_xform[0][1] * v.y + m_xform[0][2] * v.z,
          m_xform[1][0] * v.x + m_xform[1][1] * v.y + m_xform[1][2] * v.z,
          m_xform[2][0] * v.x + m_xform[2][1] * v.y + m_xform[2][2] * v.z};
}

ON_2dVector ON_Xform::operator*(ON_2dVector const& v) const {
  return {m_xform[0][0] * v.x + m_xform[0][1] * v.y, m_xform[1][0] * v.x + m_xform[1][1] * v.y};
}
