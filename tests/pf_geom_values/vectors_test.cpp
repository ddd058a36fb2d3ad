/*
 * Checks the arithmetic and the tolerance rules of 2D and 3D vectors and points. Tolerance tables
 * place rows just inside and just outside the limit, so a slightly wrong comparison shows up.
 * Parallel and perpendicular checks run with the operands both ways round, since the answer must
 * not depend on their order. Null, NaN, denormal and huge inputs pin what happens where a plain
 * formula would divide by zero, underflow or overflow.
 */
#include "near.h"

#include <cmath>
#include <limits>

namespace {
double const kNaN = std::numeric_limits<double>::quiet_NaN();

// (cos a, sin a, 0)
ON_3dVector turned(double p_angle) { return {std::cos(p_angle), std::sin(p_angle), 0.0}; }
}  // namespace

TEST(Vector3, UnitizeTable) {
  struct Row {
    char const* name;
    ON_3dVector v;
    bool ok;
    ON_3dVector after;
  };
  // Squaring 1e300 overflows to infinity and squaring 1e-300 underflows to zero, so a plain root
  // of the sum of squares would fail on the last three rows. Only a vector that is exactly null is
  // refused; the smallest denormal still has a direction.
  Row const l_rows[] = {
      {"null", {0, 0, 0}, false, {0, 0, 0}},
      {"negative zero", {-0.0, 0, 0}, false, {-0.0, 0, 0}},
      {"3-4-0", {3, 4, 0}, true, {0.6, 0.8, 0}},
      {"axis", {0, 0, -7}, true, {0, 0, -1}},
      {"denormal", {4.9e-324, 0, 0}, true, {1, 0, 0}},
      {"tiny", {1e-300, -1e-300, 0}, true, {std::sqrt(0.5), -std::sqrt(0.5), 0}},
      {"huge", {1e300, 1e300, 0}, true, {std::sqrt(0.5), std::sqrt(0.5), 0}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_3dVector l_v = l_row.v;
    EXPECT_EQ(l_v.Unitize(), l_row.ok);
    EXPECT_TRUE(near3(l_v, l_row.after, 1e-15));
    if (l_row.ok) {
      EXPECT_NEAR(l_v.Length(), 1.0, 1e-15);
    }
  }
  // NaN has no direction either, so it must report false.
  ON_3dVector l_nan(kNaN, 0, 0);
  EXPECT_FALSE(l_nan.Unitize());
  // UnitVector can't report failure and returns the null vector instead.
  EXPECT_EQ(ON_3dVector(0, 0, 0).UnitVector(), ON_3dVector::ZeroVector);
}

TEST(Vector3, IsTinyTable) {
  struct Row {
    char const* name;
    ON_3dVector v;
    double tolerance;
    bool tiny;
  };
  // Each coordinate is compared separately and the limit itself passes: (0.001, -0.001, 0.001) is
  // about 0.0017 long and still tiny at 0.001.
  Row const l_rows[] = {
      {"null, zero tolerance", {0, 0, 0}, 0.0, true},
      {"at the tolerance", {0.001, -0.001, 0.001}, 0.001, true},
      {"just above in x", {0.0010000001, 0, 0}, 0.001, false},
      {"just above in z", {0, 0, -0.0010000001}, 0.001, false},
      {"one coordinate large", {0, 1, 0}, 0.001, false},
      {"default tolerance met", {ON_ZERO_TOLERANCE, 0, 0}, ON_ZERO_TOLERANCE, true},
      {"default tolerance exceeded", {2 * ON_ZERO_TOLERANCE, 0, 0}, ON_ZERO_TOLERANCE, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.v.IsTiny(l_row.tolerance), l_row.tiny);
  }
  // Without an argument the limit is ON_ZERO_TOLERANCE, matching the last two rows.
  EXPECT_TRUE(ON_3dVector(ON_ZERO_TOLERANCE, 0, 0).IsTiny());
  EXPECT_FALSE(ON_3dVector(2 * ON_ZERO_TOLERANCE, 0, 0).IsTiny());
  EXPECT_FALSE(ON_3dVector(kNaN, 0, 0).IsTiny(1.0));
  EXPECT_TRUE(ON_3dVector(0, 0, 0).IsZero());
  // IsZero has no tolerance at all, so even 1e-300 counts as non-zero.
  EXPECT_FALSE(ON_3dVector(0, 1e-300, 0).IsZero());
}

TEST(Vector3, IsParallelToTable) {
  double const l_tol = degrees(1.0);
  struct Row {
    char const* name;
    ON_3dVector a;
    ON_3dVector b;
    int expected;
  };
  // The result is 1 for the same sense, -1 for the opposite sense and 0 for neither. A null vector
  // is parallel to nothing, not even to another null vector, yet 1e-300 still counts as a
  // direction. The rows at 0.99 and 1.01 degrees bracket the limit of 1 degree.
  Row const l_rows[] = {
      {"both null", {0, 0, 0}, {0, 0, 0}, 0},
      {"first null", {0, 0, 0}, {1, 0, 0}, 0},
      {"second null", {0, 2, 0}, {0, 0, 0}, 0},
      {"same", {1, 2, 3}, {1, 2, 3}, 1},
      {"scaled", {1, 2, 3}, {5, 10, 15}, 1},
      {"tiny but not null", {1e-300, 0, 0}, {1, 0, 0}, 1},
      {"opposite", {1, 2, 3}, {-2, -4, -6}, -1},
      {"within the tolerance", {1, 0, 0}, turned(degrees(0.99)), 1},
      {"beyond the tolerance", {1, 0, 0}, turned(degrees(1.01)), 0},
      {"opposite within", {1, 0, 0}, turned(ON_PI + degrees(0.99)), -1},
      {"opposite beyond", {1, 0, 0}, turned(ON_PI + degrees(1.01)), 0},
      {"perpendicular", {1, 0, 0}, {0, 0, 1}, 0},
      {"out of plane within", {0, 0, 5}, {std::sin(degrees(0.99)), 0, std::cos(degrees(0.99))}, 1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.a.IsParallelTo(l_row.b, l_tol), l_row.expected);
    EXPECT_EQ(l_row.b.IsParallelTo(l_row.a, l_tol), l_row.expected);
  }
  // Small tolerances are resolved as finely as large ones.
  double const l_fine = 1e-6;
  // At these angles the cosine is hardly a guide: the cosines of 0.99e-6 and 1.01e-6 differ by
  // about 2e-14, whereas their sines differ by 2e-8.
  EXPECT_EQ(ON_3dVector(1, 0, 0).IsParallelTo(turned(0.99e-6), l_fine), 1);
  EXPECT_EQ(ON_3dVector(1, 0, 0).IsParallelTo(turned(1.01e-6), l_fine), 0);
  EXPECT_EQ(ON_3dVector(1, 0, 0).IsParallelTo(turned(ON_PI - 0.99e-6), l_fine), -1);
  EXPECT_TRUE(ON_3dVector(1, 0, 0).IsPerpendicularTo(turned(ON_PI / 2 + 0.99e-6), l_fine));
  EXPECT_FALSE(ON_3dVector(1, 0, 0).IsPerpendicularTo(turned(ON_PI / 2 + 1.01e-6), l_fine));
  // A zero angle tolerance still accepts exactly parallel axes.
  EXPECT_EQ(ON_3dVector(0, 3, 0).IsParallelTo(ON_3dVector(0, 1, 0), 0.0), 1);
  EXPECT_EQ(ON_3dVector(kNaN, 0, 0).IsParallelTo(ON_3dVector(1, 0, 0), l_tol), 0);
}

TEST(Vector3, IsPerpendicularToTable) {
  double const l_tol = degrees(1.0);
  struct Row {
    char const* name;
    ON_3dVector a;
    ON_3dVector b;
    bool expected;
  };
  // A null vector has a zero dot product with everything, yet must not count as perpendicular. The
  // tolerance applies on both sides of the right angle, so 89.01 and 90.99 degrees pass while
  // 91.01 does not.
  Row const l_rows[] = {
      {"both null", {0, 0, 0}, {0, 0, 0}, false},
      {"first null", {0, 0, 0}, {1, 0, 0}, false},
      {"axes", {1, 0, 0}, {0, 0, -3}, true},
      {"within the tolerance", {1, 0, 0}, turned(degrees(90.99)), true},
      {"within on the other side", {1, 0, 0}, turned(degrees(89.01)), true},
      {"beyond the tolerance", {1, 0, 0}, turned(degrees(91.01)), false},
      {"parallel", {1, 1, 0}, {2, 2, 0}, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.a.IsPerpendicularTo(l_row.b, l_tol), l_row.expected);
    EXPECT_EQ(l_row.b.IsPerpendicularTo(l_row.a, l_tol), l_row.expected);
  }
}

TEST(Vector3, PerpendicularToFollowsTheSmallestCoordinate) {
  struct Row {
    char const* name;
    ON_3dVector v;
    ON_3dVector expected;
  };
  // The world axis with the smallest absolute coordinate is projected across the vector, the
  // lowest index winning ties. The plane tests expect the same rule: (1, 2, 3) gives (13, -2, -3)
  // at unit length.
  Row const l_rows[] = {
      {"z axis", {0, 0, 2}, {1, 0, 0}},
      {"x axis", {1, 0, 0}, {0, 1, 0}},
      {"oblique", {1, 2, 3}, unit({13, -2, -3})},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_3dVector l_p;
    ASSERT_TRUE(l_p.PerpendicularTo(l_row.v));
    EXPECT_TRUE(near3(l_p, l_row.expected));
    EXPECT_NEAR(l_p * l_row.v, 0.0, kNear);
  }
  // On failure the target keeps its former value instead of becoming null.
  ON_3dVector l_kept(1, 2, 3);
  EXPECT_FALSE(l_kept.PerpendicularTo(ON_3dVector::ZeroVector));
  EXPECT_EQ(l_kept, ON_3dVector(1, 2, 3));
}

TEST(Vector3, CoordinateIndexesPreferTheLowestOnTies) {
  struct Row {
    char const* name;
    ON_3dVector v;
    int maxIndex;
    double maxValue;
    int minIndex;
  };
  // Signs are ignored both when choosing the index and in the returned value: (1, 2, -3) gives
  // index 2 and maximum 3, not -3. In (5, 0.5, -5) x and z tie for the largest, so index 0 is
  // returned.
  Row const l_rows[] = {
      {"all equal", {1, -1, 1}, 0, 1, 0},    {"z largest by magnitude", {1, 2, -3}, 2, 3, 0},
      {"y and z tie", {0, -2, 2}, 1, 2, 0},  {"x and y smallest", {0, 0, 1}, 2, 1, 0},
      {"y smallest", {5, 0.5, -5}, 0, 5, 1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.v.MaximumCoordinateIndex(), l_row.maxIndex);
    EXPECT_EQ(l_row.v.MaximumCoordinate(), l_row.maxValue);
    EXPECT_EQ(l_row.v.MinimumCoordinateIndex(), l_row.minIndex);
  }
}

TEST(Vector3, ProductsAndAxes) {
  EXPECT_EQ(ON_CrossProduct(ON_xaxis, ON_yaxis), ON_zaxis);
  EXPECT_EQ(ON_CrossProduct(ON_yaxis, ON_xaxis), -ON_zaxis);
  EXPECT_EQ(ON_CrossProduct(ON_yaxis, ON_zaxis), ON_xaxis);
  EXPECT_EQ(ON_CrossProduct(ON_zaxis, ON_xaxis), ON_yaxis);
  // 4 - 10 + 18 = 12; between two vectors the * operator gives the same dot product.
  EXPECT_EQ(ON_DotProduct(ON_3dVector(1, 2, 3), ON_3dVector(4, -5, 6)), 12.0);
  EXPECT_EQ(ON_3dVector(1, 2, 3) * ON_3dVector(4, -5, 6), 12.0);
  EXPECT_EQ(ON_TripleProduct(ON_xaxis, ON_yaxis, ON_zaxis), 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ON_3dVector::UnitVector(i)[i], 1.0);
    EXPECT_EQ(ON_3dVector::UnitVector(i).Length(), 1.0);
  }
  // An index beyond 2 yields the null vector.
  EXPECT_EQ(ON_3dVector::UnitVector(3), ON_3dVector::ZeroVector);
  EXPECT_EQ(ON_3dVector::XAxis, ON_xaxis);
  EXPECT_EQ(ON_3dVector(3, 4, 12).Length(), 13.0);
  // 3e200 squared is beyond the range of double, so the length must be scaled before squaring to
  // reach 5e200.
  EXPECT_DOUBLE_EQ(ON_3dVector(3e200, 4e200, 0).Length(), 5e200);
}

TEST(Vector3, RotateIsRightHanded) {
  ON_3dVector l_v(1, 0, 0);
  // The axis has length 3 and must not stretch the result. A positive angle about z takes x to y.
  ASSERT_TRUE(l_v.Rotate(ON_PI / 2, ON_3dVector(0, 0, 3)));
  EXPECT_TRUE(near3(l_v, ON_yaxis));
  // This overload takes the sine and cosine instead of an angle; 0 and -1 make a half turn, which
  // sends y to -y about x.
  ASSERT_TRUE(l_v.Rotate(0.0, -1.0, ON_xaxis));
  EXPECT_TRUE(near3(l_v, -ON_yaxis));
  ON_3dVector l_kept(1, 2, 3);
  // A null axis is refused and the vector stays unchanged.
  EXPECT_FALSE(l_kept.Rotate(1.0, ON_3dVector::ZeroVector));
  EXPECT_EQ(l_kept, ON_3dVector(1, 2, 3));
}

TEST(Point3, ArithmeticDistanceAndOrder) {
  ON_3dPoint const l_p(1, 2, 3);
  ON_3dPoint const l_q(4, 6, 3);
  EXPECT_EQ(l_q - l_p, ON_3dVector(3, 4, 0));
  EXPECT_EQ(l_p + ON_3dVector(3, 4, 0), l_q);
  EXPECT_EQ(l_p.DistanceTo(l_q), 5.0);
  EXPECT_EQ(l_q.DistanceTo(l_p), 5.0);
  EXPECT_EQ((l_p + l_q) / 2.0, ON_3dPoint(2.5, 4, 3));
  EXPECT_EQ(2.0 * l_p, ON_3dPoint(2, 4, 6));

  struct Row {
    char const* name;
    ON_3dPoint a;
    ON_3dPoint b;
    bool less;
  };
  // Later coordinates count only when the earlier ones are equal: (0, 9, 9) comes before (1, 0, 0)
  // although its y and z are larger.
  Row const l_rows[] = {
      {"x decides", {0, 9, 9}, {1, 0, 0}, true},
      {"then y", {1, 0, 9}, {1, 1, 0}, true},
      {"then z", {1, 1, 0}, {1, 1, 1}, true},
      {"equal", {1, 1, 1}, {1, 1, 1}, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.a < l_row.b, l_row.less);
    // When a comes before b, the reverse must be false, or sorting with this order would break.
    EXPECT_FALSE(l_row.b < l_row.a && l_row.less);
  }
  EXPECT_FALSE(ON_3dPoint::UnsetPoint.IsValid());
  EXPECT_FALSE(ON_3dPoint(kNaN, 0, 0).IsValid());
  EXPECT_TRUE(ON_origin.IsValid());
}

TEST(Vector2, NullAndToleranceTable) {
  double const l_tol = degrees(1.0);
  struct Row {
    char const* name;
    ON_2dVector a;
    ON_2dVector b;
    int parallel;
    bool perpendicular;
  };
  // The 3D rules hold in 2D as well: null is neither parallel nor perpendicular, and the sign
  // tells the sense. (1, 1) and (-1, 1) have the dot product -1 + 1 = 0.
  Row const l_rows[] = {
      {"null", {0, 0}, {1, 0}, 0, false},
      {"same sense", {2, 0}, {1, 0}, 1, false},
      {"opposite", {0, 1}, {0, -3}, -1, false},
      {"within", {1, 0}, {std::cos(degrees(0.99)), std::sin(degrees(0.99))}, 1, false},
      {"beyond", {1, 0}, {std::cos(degrees(1.01)), std::sin(degrees(1.01))}, 0, false},
      {"perpendicular", {1, 1}, {-1, 1}, 0, true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.a.IsParallelTo(l_row.b, l_tol), l_row.parallel);
    EXPECT_EQ(l_row.b.IsParallelTo(l_row.a, l_tol), l_row.parallel);
    EXPECT_EQ(l_row.a.IsPerpendicularTo(l_row.b, l_tol), l_row.perpendicular);
    EXPECT_EQ(l_row.b.IsPerpendicularTo(l_row.a, l_tol), l_row.perpendicular);
  }
  ON_2dVector l_null(0, 0);
  EXPECT_FALSE(l_null.Unitize());
  // A refused Unitize leaves the null vector as it was.
  EXPECT_EQ(l_null, ON_2dVector(0, 0));
  EXPECT_TRUE(ON_2dVector(0.001, -0.001).IsTiny(0.001));
  EXPECT_FALSE(ON_2dVector(0.0010001, 0).IsTiny(0.001));
  ON_2dVector l_v(3, 4);
  EXPECT_TRUE(l_v.Unitize());
  EXPECT_EQ(l_v, ON_2dVector(0.6, 0.8));
  EXPECT_EQ(ON_2dPoint(1, 1) - ON_2dPoint(4, 5), ON_2dVector(-3, -4));
  EXPECT_EQ(ON_2dPoint(1, 1).DistanceTo(ON_2dPoint(4, 5)), 5.0);
  // The cross product of two 2D vectors is a 3D vector along z, here of size 1 * 1 - 0 * 0 = 1.
  EXPECT_EQ(ON_CrossProduct(ON_2dVector(1, 0), ON_2dVector(0, 1)), ON_zaxis);
}
