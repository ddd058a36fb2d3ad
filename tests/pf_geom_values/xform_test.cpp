/*
 * Exercises the arithmetic of ON_Xform against results worked out by hand: construction, products,
 * inverses, determinants, reflections and ordering. The small builders in the unnamed namespace
 * return transforms by value, so they can sit inside the initialisers of the row tables. A test
 * then walks its table, naming the current row through SCOPED_TRACE so that a failure inside the
 * loop can be placed. Results that are exact in binary are compared with EXPECT_EQ, while those
 * that pass through sines, square roots or divisions get a tolerance.
 */
#include "near.h"

#include <cmath>
#include <cstring>

namespace {
ON_Xform translation(double x, double y, double z) {
  ON_Xform l_xform;
  l_xform.Translation(x, y, z);
  return l_xform;
}

ON_Xform rotation(double p_angle, ON_3dVector const& p_axis, ON_3dPoint const& p_centre) {
  ON_Xform l_xform;
  l_xform.Rotation(p_angle, p_axis, p_centre);
  return l_xform;
}

ON_Xform mirror(ON_3dPoint const& p_point, ON_3dVector const& p_normal) {
  ON_Xform l_xform;
  l_xform.Mirror(p_point, p_normal);
  return l_xform;
}

ON_Xform scale(ON_3dPoint const& p_centre, double p_factor) {
  ON_Xform l_xform;
  l_xform.Scale(p_centre, p_factor);
  return l_xform;
}

// The expectation is non-fatal, so a refused pair of frames is reported and the transform is still
// returned. When the call sits in a table initialiser, that report comes before any SCOPED_TRACE
// and carries no row name.
ON_Xform frames(ON_Plane const& p_from, ON_Plane const& p_to) {
  ON_Xform l_xform;
  EXPECT_TRUE(l_xform.Rotation(p_from, p_to));
  return l_xform;
}

// An affine matrix with shear and unequal scaling, so no shortcut for rigid motions fits it. Its
// determinant is 2*(1*3 - (-1)*0) - 1*(0*3 - (-1)*1) = 6 - 1 = 5, the value the determinant table
// expects.
ON_Xform general() {
  double const l_m[4][4] = {{2, 1, 0, 3}, {0, 1, -1, 4}, {1, 0, 3, -2}, {0, 0, 0, 1}};
  return ON_Xform(l_m);
}

// The comparison is written as "not within tolerance" because a NaN difference makes `<=` false. A
// NaN entry therefore counts as a mismatch; testing for "greater than" would let it pass.
bool nearXform(ON_Xform const& a, ON_Xform const& b, double p_tolerance = kNear) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(a[i][j] - b[i][j]) <= p_tolerance)) return false;
  return true;
}

// The two directions are neither unit length nor perpendicular (their dot product is 16), so the
// plane has to derive orthonormal axes from them before a rigid frame-to-frame motion can exist.
ON_Plane const kTilted(ON_3dPoint(1, 2, 3), ON_3dVector(1, 2, 3), ON_3dVector(-1, 1, 5));
}  // namespace

TEST(Xform, DefaultAndDiagonal) {
  EXPECT_TRUE(ON_Xform().IsIdentity());
  EXPECT_EQ(ON_Xform(), ON_Xform::IdentityTransformation);
  EXPECT_TRUE(ON_Xform::ZeroTransformation.IsZero());

  // A single number scales x, y and z but leaves the last diagonal entry at 1. Scaling that entry
  // too would cancel out when a point is divided by its weight.
  ON_Xform const l_unit(0.001);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(l_unit[i][j], i != j ? 0.0 : (i == 3 ? 1.0 : 0.001));
  EXPECT_EQ(l_unit * ON_3dPoint(1000, -2000, 500), ON_3dPoint(1, -2, 0.5));
  EXPECT_EQ(l_unit * ON_3dVector(1000, 0, 0), ON_3dVector(1, 0, 0));
}

TEST(Xform, PointsMoveVectorsIgnoreTranslation) {
  ON_Xform const l_t = translation(1, 2, 3);
  EXPECT_EQ(l_t * ON_3dPoint(1, 1, 1), ON_3dPoint(2, 3, 4));
  EXPECT_EQ(l_t * ON_3dVector(1, 1, 1), ON_3dVector(1, 1, 1));
  ON_3dPoint l_p(0, 0, 0);
  l_p.Transform(l_t);
  EXPECT_EQ(l_p, ON_3dPoint(1, 2, 3));
  // A 2d point takes the x and y offsets; the z offset of 3 has no place in the result.
  EXPECT_EQ(l_t * ON_2dPoint(1, 1), ON_2dPoint(2, 3));
}

TEST(Xform, ProductsApplyRightOperandFirst) {
  ON_Xform const l_t = translation(10, 0, 0);
  ON_Xform const l_r = rotation(ON_PI / 2, ON_zaxis, ON_origin);
  ON_3dPoint const l_p(1, 0, 0);
  struct Row {
    char const* name;
    ON_Xform product;
    ON_3dPoint image;
  };
  // Traced for (1, 0, 0): turning first gives (0, 1, 0) and shifting then gives (10, 1, 0), while
  // shifting first gives (11, 0, 0) and turning then gives (0, 11, 0). The two orders must stay
  // distinguishable, or a swapped product would pass.
  Row const l_rows[] = {
      {"rotate then translate", l_t * l_r, {10, 1, 0}},
      {"translate then rotate", l_r * l_t, {0, 11, 0}},
      {"translations add", translation(1, 2, 3) * translation(-4, 5, 0.5), {-2, 7, 3.5}},
      {"rotations add",
       rotation(0.3, ON_zaxis, ON_origin) * rotation(ON_PI / 2 - 0.3, ON_zaxis, ON_origin),
       {0, 1, 0}},
      {"identity is neutral", ON_Xform() * l_r * ON_Xform(), {0, 1, 0}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_TRUE(near3(l_row.product * l_p, l_row.image));
  }
  ON_Xform l_accumulated = l_t;
  // Compound multiplication puts the new factor on the right, so the rotation added last is the
  // one applied to a point first.
  l_accumulated *= l_r;
  EXPECT_EQ(l_accumulated, l_t * l_r);
}

TEST(Xform, RotationIsRightHandedAboutItsCentre) {
  ON_3dPoint const l_centre(1, 1, 0);
  // The axis has length 2 to show that its length does not matter. The point (2, 1, 0) lies one
  // unit along x from the centre, and a quarter turn puts it one unit along y, at (1, 2, 0).
  ON_Xform const l_r = rotation(ON_PI / 2, ON_3dVector(0, 0, 2), l_centre);
  EXPECT_TRUE(near3(l_r * l_centre, l_centre));
  EXPECT_TRUE(near3(l_r * ON_3dPoint(2, 1, 0), ON_3dPoint(1, 2, 0)));
  EXPECT_TRUE(near3(l_r * ON_xaxis, ON_yaxis));
  EXPECT_NEAR(l_r.Determinant(), 1.0, kNear);

  ON_Xform l_halfTurn;
  // This overload takes the sine and cosine directly. With 0 and -1 no rounding enters, which is
  // why the next check can be exact: about the line y = 1, z = 0, the point (5, 2, 1) goes to (5,
  // 0, -1).
  l_halfTurn.Rotation(0.0, -1.0, ON_xaxis, ON_3dPoint(0, 1, 0));
  EXPECT_EQ(l_halfTurn * ON_3dPoint(5, 2, 1), ON_3dPoint(5, 0, -1));

  ON_Xform l_null;
  l_null.Rotation(1.0, ON_3dVector::ZeroVector, l_centre);
  EXPECT_TRUE(l_null.IsIdentity());
}

TEST(Xform, FrameToFrameRotation) {
  struct Row {
    char const* name;
    ON_Plane from;
    ON_Plane to;
  };
  Row const l_rows[] = {
      {"world to tilted", ON_xy_plane, kTilted},
      {"tilted to world", kTilted, ON_xy_plane},
      {"tilted to its flip", kTilted,
       [] {
         ON_Plane l_p = kTilted;
         // Flipping swaps the x and y axes and reverses z, which keeps the frame right-handed. A
         // pure rotation can therefore still reach it, and the determinant stays 1.
         l_p.Flip();
         return l_p;
       }()},
      {"yz to zx", ON_yz_plane, ON_Plane(ON_3dPoint(0, 0, -7), ON_zaxis, ON_xaxis)},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Xform const l_x = frames(l_row.from, l_row.to);
    EXPECT_TRUE(near3(l_x * l_row.from.origin, l_row.to.origin));
    EXPECT_TRUE(near3(l_x * l_row.from.xaxis, l_row.to.xaxis));
    EXPECT_TRUE(near3(l_x * l_row.from.yaxis, l_row.to.yaxis));
    EXPECT_TRUE(near3(l_x * l_row.from.zaxis, l_row.to.zaxis));
    // The same plane coordinates must name corresponding points in both frames, which checks the
    // origin and the three axes in one combined step.
    EXPECT_TRUE(near3(l_x * l_row.from.PointAt(2, -3, 4), l_row.to.PointAt(2, -3, 4)));
    EXPECT_NEAR(l_x.Determinant(), 1.0, kNear);
    ON_Plane l_moved = l_row.from;
    ASSERT_TRUE(l_moved.Transform(l_x));
    EXPECT_TRUE(near3(l_moved.xaxis, l_row.to.xaxis));
    EXPECT_TRUE(near3(l_moved.zaxis, l_row.to.zaxis));
  }

  ON_Plane l_invalid;
  l_invalid.CreateFromNormal(ON_origin, ON_3dVector::ZeroVector);
  // Starts from a translation so that the identity found afterwards proves the refused call
  // overwrote the old value.
  ON_Xform l_x = translation(1, 1, 1);
  EXPECT_FALSE(l_x.Rotation(l_invalid, ON_xy_plane));
  EXPECT_TRUE(l_x.IsIdentity());
}

TEST(Xform, InverseTimesXformIsIdentity) {
  struct Row {
    char const* name;
    ON_Xform xform;
  };
  Row const l_rows[] = {
      {"identity", ON_Xform()},
      {"translation", translation(1, -2, 3)},
      {"rotation off the origin", rotation(0.7, ON_3dVector(1, 2, 3), ON_3dPoint(4, 5, 6))},
      {"mirror", mirror(ON_3dPoint(1, 1, 1), ON_3dVector(0, 1, 1))},
      {"scale about a point", scale(ON_3dPoint(2, 0, 0), 0.001)},
      {"unit change", ON_Xform(25.4)},
      {"frame to frame", frames(kTilted, ON_yz_plane)},
      {"general affine", general()},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    double l_pivot = 0.0;
    ON_Xform const l_inverse = l_row.xform.Inverse(&l_pivot);
    EXPECT_GT(l_pivot, 0.0);
    // Both orders are multiplied out because rounding affects them differently; an inverse that is
    // good on one side may be less so on the other.
    EXPECT_TRUE((l_inverse * l_row.xform).IsIdentity(1e-12));
    EXPECT_TRUE((l_row.xform * l_inverse).IsIdentity(1e-12));
    ON_Xform l_inverted = l_row.xform;
    EXPECT_TRUE(l_inverted.Invert());
    // Exact equality: the in-place form and the returning form must agree entry for entry, not
    // just within rounding.
    EXPECT_EQ(l_inverted, l_inverse);
    EXPECT_NEAR(l_row.xform.Determinant() * l_inverse.Determinant(), 1.0, 1e-9);
  }

  // Scaling by 0 leaves a lone 1 in the last diagonal entry, so this matrix is singular without
  // being the zero matrix. That separates the two failure results: Invert leaves its object alone,
  // while Inverse returns all zeros.
  ON_Xform l_singular(0.0);
  ON_Xform const l_before = l_singular;
  EXPECT_FALSE(l_singular.Invert());
  EXPECT_EQ(l_singular, l_before);
  EXPECT_TRUE(l_before.Inverse().IsZero());
  EXPECT_EQ(l_before.Determinant(), 0.0);
}

TEST(Xform, DeterminantTable) {
  struct Row {
    char const* name;
    ON_Xform xform;
    double determinant;
  };
  Row const l_rows[] = {
      {"mirror", mirror(ON_3dPoint(3, 0, 0), ON_3dVector(1, 1, 0)), -1.0},
      {"mirror in xy", mirror(ON_origin, ON_zaxis), -1.0},
      {"rotation", rotation(2.0, ON_3dVector(0, 1, 1), ON_3dPoint(1, 0, 0)), 1.0},
      {"translation", translation(5, 6, 7), 1.0},
      {"uniform scale 2", ON_Xform(2.0), 8.0},
      {"unit change mm to m", ON_Xform(0.001), 1e-9},
      {"general affine", general(), 5.0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The tolerance is relative. The millimetre-to-metre row has determinant 0.001 cubed, 1e-9,
    // and a fixed tolerance of 1e-12 would accept an error of a tenth of a percent there.
    EXPECT_NEAR(l_row.xform.Determinant(), l_row.determinant, 1e-12 * std::fabs(l_row.determinant));
  }
}

TEST(Xform, ANonFinitePivotIsRefusedByDeterminantAndInverse) {
  struct Row {
    char const* name;
    int row;
    int column;
    double value;
  };
  double const l_nan = std::nan("");
  double const l_inf = HUGE_VAL;
  // The first pivot, a pivot found by a row swap, and the last pivot after three good ones.
  Row const l_rows[] = {
      {"NaN as the first pivot", 0, 0, l_nan},
      {"infinity below the diagonal", 2, 0, l_inf},
      {"NaN as the last pivot", 3, 3, l_nan},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Xform l_xform = general();
    l_xform.m_xform[l_row.row][l_row.column] = l_row.value;
    // Starts at -1 so that the 0 seen afterwards must have been written by the call.
    double l_pivot = -1.0;
    EXPECT_EQ(l_xform.Determinant(&l_pivot), 0.0);
    EXPECT_EQ(l_pivot, 0.0);

    ON_Xform l_inverted = l_xform;
    l_pivot = -1.0;
    EXPECT_FALSE(l_inverted.Invert(&l_pivot));
    EXPECT_EQ(l_pivot, 0.0);
    // Compares bytes because a NaN is unequal to itself, so an entry-by-entry comparison would
    // report a change where there is none.
    EXPECT_EQ(std::memcmp(l_inverted.m_xform, l_xform.m_xform, sizeof l_xform.m_xform), 0);
    EXPECT_TRUE(l_xform.Inverse().IsZero());
  }
}

TEST(Xform, MirrorReflectsAcrossThePlane) {
  // The mirror plane is y = 5, given by a normal of length 2. The point at y = -5 lies 10 below it
  // and lands 10 above, at y = 15.
  ON_Xform const l_m = mirror(ON_3dPoint(0, 5, 0), ON_3dVector(0, 2, 0));
  EXPECT_TRUE(near3(l_m * ON_3dPoint(10, 5, 3), ON_3dPoint(10, 5, 3)));
  EXPECT_TRUE(near3(l_m * ON_3dPoint(0, -5, 0), ON_3dPoint(0, 15, 0)));
  EXPECT_TRUE(near3(l_m * ON_yaxis, -ON_yaxis));
  EXPECT_TRUE((l_m * l_m).IsIdentity(kNear));
  ON_Xform l_null;
  l_null.Mirror(ON_origin, ON_3dVector::ZeroVector);
  EXPECT_TRUE(l_null.IsIdentity());
}

TEST(Xform, CompareOrdersEntriesInRowOrder) {
  ON_Xform const l_a = translation(1, 0, 0);
  ON_Xform const l_b = translation(2, 0, 0);
  ON_Xform l_c = l_a;
  l_c[3][3] = 2.0;
  struct Row {
    char const* name;
    ON_Xform a, b;
    int expected;
  };
  // The translations differ at [0][3] and l_c differs from l_a at [3][3]. In the last row 2
  // against 1 at [0][3] decides, although [3][3] says the opposite. The loop also swaps the
  // operands and expects the sign to turn.
  Row const l_rows[] = {
      {"equal", l_a, translation(1, 0, 0), 0},
      {"first differing entry decides", l_a, l_b, -1},
      {"last entry", l_a, l_c, -1},
      {"earlier entry outweighs later", l_b, l_c, 1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.a.Compare(l_row.b), l_row.expected);
    EXPECT_EQ(l_row.b.Compare(l_row.a), -l_row.expected);
  }
  EXPECT_TRUE(nearXform(rotation(1e-13, ON_zaxis, ON_origin), ON_Xform()));
  // The sine leaves entries of about 1e-13 off the diagonal. Without an argument IsIdentity allows
  // no such deviation; with 1e-12 it does.
  EXPECT_FALSE(rotation(1e-13, ON_zaxis, ON_origin).IsIdentity());
  EXPECT_TRUE(rotation(1e-13, ON_zaxis, ON_origin).IsIdentity(1e-12));
}
