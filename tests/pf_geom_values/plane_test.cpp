/*
 * Checks how planes are built from a normal, a frame or three points, and how they measure, flip
 * and move. After most successful constructions and changes, expectFrame confirms that the axes
 * and the plane equation still describe the same plane. The tables pin which x and y axes are
 * chosen when the input leaves them open, so a different but equally valid frame would fail.
 * Degenerate input must return false and leave a newly built plane invalid.
 */
#include "near.h"

namespace {
// Checks that the axes are right-handed and that the equation matches them: the origin solves it
// and its normal is the z axis. An operation that moved the frame but forgot the equation would
// fail here.
void expectFrame(ON_Plane const& p_plane) {
  EXPECT_TRUE(p_plane.IsValid());
  EXPECT_TRUE(near3(ON_CrossProduct(p_plane.xaxis, p_plane.yaxis), p_plane.zaxis));
  EXPECT_NEAR(p_plane.plane_equation.ValueAt(p_plane.origin), 0.0, kNear);
  EXPECT_TRUE(near3(ON_3dVector(p_plane.plane_equation), p_plane.zaxis));
}
}  // namespace

TEST(Plane, DefaultIsWorldXY) {
  ON_Plane const l_plane;
  EXPECT_EQ(l_plane, ON_xy_plane);
  EXPECT_EQ(l_plane.origin, ON_origin);
  EXPECT_EQ(l_plane.xaxis, ON_xaxis);
  EXPECT_EQ(l_plane.yaxis, ON_yaxis);
  EXPECT_EQ(l_plane.zaxis, ON_zaxis);
  EXPECT_TRUE(l_plane.IsValid());
  expectFrame(ON_yz_plane);
  expectFrame(ON_zx_plane);
  EXPECT_FALSE(ON_Plane::UnsetPlane.IsValid());
}

TEST(Plane, FromNormalRuleTable) {
  struct Row {
    char const* name;
    ON_3dVector normal;
    ON_3dVector x;
    ON_3dVector y;
  };
  // The x axis is the world axis with the smallest absolute coordinate in the normal, projected
  // into the plane; ties go to the lowest index. For (1, 2, 3) that is x: 14 * (1, 0, 0) - 1 * (1,
  // 2, 3) = (13, -2, -3), then made unit length. The y axis is normal cross x, so it turns round
  // with the normal's sign.
  Row const l_rows[] = {
      {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"-z", {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {"+x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"-x", {-3, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"+y", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {"-y, not unit", {0, -5, 0}, {1, 0, 0}, {0, 0, 1}},
      {"oblique, x smallest",
       {1, 2, 3},
       unit({13, -2, -3}),
       ON_CrossProduct(unit({1, 2, 3}), unit({13, -2, -3}))},
      {"oblique, y smallest",
       {3, 1, 2},
       unit({-3, 13, -2}),
       ON_CrossProduct(unit({3, 1, 2}), unit({-3, 13, -2}))},
      {"oblique, z smallest",
       {-2, 3, 1},
       unit({2, -3, 13}),
       ON_CrossProduct(unit({-2, 3, 1}), unit({2, -3, 13}))},
      {"x and y tie, z smallest", {1, 1, 0}, {0, 0, 1}, unit({1, -1, 0})},
      {"all tie, lowest index",
       {1, 1, 1},
       unit({2, -1, -1}),
       ON_CrossProduct(unit({1, 1, 1}), unit({2, -1, -1}))},
  };
  ON_3dPoint const l_origin(1, -2, 3);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Plane const l_plane(l_origin, l_row.normal);
    EXPECT_EQ(l_plane.origin, l_origin);
    EXPECT_TRUE(near3(l_plane.zaxis, unit(l_row.normal)));
    EXPECT_TRUE(near3(l_plane.xaxis, l_row.x));
    EXPECT_TRUE(near3(l_plane.yaxis, l_row.y));
    expectFrame(l_plane);

    ON_Plane l_created;
    // Constructor and create function must agree on the frame, not just on the plane.
    EXPECT_TRUE(l_created.CreateFromNormal(l_origin, l_row.normal));
    EXPECT_EQ(l_created, l_plane);
  }

  ON_Plane l_null;
  EXPECT_FALSE(l_null.CreateFromNormal(l_origin, ON_3dVector::ZeroVector));
  EXPECT_FALSE(l_null.IsValid());
  EXPECT_FALSE(ON_Plane(l_origin, ON_3dVector::ZeroVector).IsValid());
}

TEST(Plane, FromFrameTable) {
  struct Row {
    char const* name;
    ON_3dVector xIn;
    ON_3dVector yIn;
    ON_3dVector x;
    ON_3dVector y;
  };
  // The given y loses its part along x: (1, 3, 0) becomes (0, 3, 0), then unit length. If nothing
  // usable remains, y comes from the smallest-coordinate rule applied to x, which is why (1, 2, 3)
  // gives (13, -2, -3) again.
  Row const l_rows[] = {
      {"world", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {"y straightened", {2, 0, 0}, {1, 3, 0}, {1, 0, 0}, {0, 1, 0}},
      {"y null", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"y parallel", {1, 0, 0}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"y antiparallel", {1, 0, 0}, {-2, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"x along z, y null", {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {"oblique x, y parallel", {1, 2, 3}, {2, 4, 6}, unit({1, 2, 3}), unit({13, -2, -3})},
      // Nearly but not numerically parallel: straightened, not the rule.
      {"y almost parallel", {1, 0, 0}, {1, 0, -1e-6}, {1, 0, 0}, {0, 0, -1}},
  };
  ON_3dPoint const l_origin(-4, 0.5, 2);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Plane l_plane;
    EXPECT_TRUE(l_plane.CreateFromFrame(l_origin, l_row.xIn, l_row.yIn));
    EXPECT_TRUE(near3(l_plane.xaxis, l_row.x));
    EXPECT_TRUE(near3(l_plane.yaxis, l_row.y));
    expectFrame(l_plane);
    EXPECT_EQ(ON_Plane(l_origin, l_row.xIn, l_row.yIn), l_plane);
  }
  ON_Plane l_plane;
  // A missing y can be made up, but a null x is refused.
  EXPECT_FALSE(l_plane.CreateFromFrame(l_origin, ON_3dVector::ZeroVector, ON_yaxis));
  EXPECT_FALSE(l_plane.IsValid());
}

TEST(Plane, FromPointsRefusesCollinearPoints) {
  ON_Plane l_plane;
  // x runs from the first point to the second. The third gives (6, 1, 0), of which only the part
  // across x, (0, 1, 0), is kept.
  EXPECT_TRUE(
      l_plane.CreateFromPoints(ON_3dPoint(1, 1, 0), ON_3dPoint(3, 1, 0), ON_3dPoint(7, 2, 0)));
  EXPECT_TRUE(near3(l_plane.xaxis, ON_xaxis));
  EXPECT_TRUE(near3(l_plane.yaxis, ON_yaxis));
  expectFrame(l_plane);

  struct Row {
    char const* name;
    ON_3dPoint a, b, c;
  };
  // Unlike CreateFromFrame, this function doesn't invent a y axis when the third point adds no
  // direction of its own.
  Row const l_rows[] = {
      {"collinear", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}},
      {"x point on origin", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      {"third on origin", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Plane l_degenerate;
    EXPECT_FALSE(l_degenerate.CreateFromPoints(l_row.a, l_row.b, l_row.c));
    EXPECT_FALSE(l_degenerate.IsValid());
  }
}

TEST(Plane, ClosestPointAndDistance) {
  ON_Plane const l_plane(ON_3dPoint(0, 0, 5), ON_3dVector(0, 0, -1));
  double l_s = 99, l_t = 99;
  ASSERT_TRUE(l_plane.ClosestPointTo(ON_3dPoint(2, 3, 1), &l_s, &l_t));
  // x = (1, 0, 0), y = (0, -1, 0).
  EXPECT_EQ(l_s, 2.0);
  EXPECT_EQ(l_t, -3.0);
  EXPECT_EQ(l_plane.ClosestPointTo(ON_3dPoint(2, 3, 1)), ON_3dPoint(2, 3, 5));
  // Distance is signed along the normal, which points down here: z = 1 is 4 in front of the plane
  // at z = 5, and z = 6 is 1 behind it.
  EXPECT_EQ(l_plane.DistanceTo(ON_3dPoint(2, 3, 1)), 4.0);
  EXPECT_EQ(l_plane.DistanceTo(ON_3dPoint(2, 3, 6)), -1.0);
  EXPECT_EQ(l_plane.plane_equation.ValueAt(ON_3dPoint(2, 3, 1)), 4.0);

  ON_Plane l_invalid;
  EXPECT_FALSE(l_invalid.CreateFromNormal(ON_origin, ON_3dVector::ZeroVector));
  // l_s still holds 2 from the earlier call; a fresh sentinel shows whether the failing call
  // writes to it.
  l_s = 7;
  EXPECT_FALSE(l_invalid.ClosestPointTo(ON_3dPoint(1, 1, 1), &l_s, &l_t));
  EXPECT_EQ(l_s, 7.0);
}

TEST(Plane, FlipTransformTranslate) {
  ON_Plane const l_start(ON_3dPoint(1, 2, 3), ON_3dVector(1, 2, 3));
  ON_Plane l_plane = l_start;
  // Swapping x and y while negating z keeps the frame right-handed. It involves no rounding, so a
  // second flip restores the start exactly.
  ASSERT_TRUE(l_plane.Flip());
  EXPECT_EQ(l_plane.xaxis, l_start.yaxis);
  EXPECT_EQ(l_plane.yaxis, l_start.xaxis);
  EXPECT_EQ(l_plane.zaxis, -l_start.zaxis);
  expectFrame(l_plane);
  ASSERT_TRUE(l_plane.Flip());
  EXPECT_EQ(l_plane, l_start);

  ON_Xform l_rotation;
  // The turn is about (1, 0, 0): the origin's offset (-1, 0, 0) becomes (0, -1, 0), which puts it
  // at (1, -1, 0).
  l_rotation.Rotation(ON_PI / 2, ON_zaxis, ON_3dPoint(1, 0, 0));
  ON_Plane l_turned = ON_xy_plane;
  ASSERT_TRUE(l_turned.Transform(l_rotation));
  EXPECT_TRUE(near3(l_turned.origin, ON_3dPoint(1, -1, 0)));
  EXPECT_TRUE(near3(l_turned.xaxis, ON_yaxis));
  EXPECT_TRUE(near3(l_turned.yaxis, -ON_xaxis));
  expectFrame(l_turned);

  ON_Plane l_scaled = l_start;
  // Scaling moves the origin, but the axes must come out at unit length again.
  ASSERT_TRUE(l_scaled.Transform(ON_Xform(0.001)));
  EXPECT_TRUE(near3(l_scaled.origin, ON_3dPoint(0.001, 0.002, 0.003)));
  EXPECT_TRUE(near3(l_scaled.xaxis, l_start.xaxis));
  expectFrame(l_scaled);

  ON_Plane l_flat = l_start;
  // A zero scale collapses the axes, so the call is refused and the plane keeps its former value.
  EXPECT_FALSE(l_flat.Transform(ON_Xform(0.0)));
  EXPECT_EQ(l_flat, l_start);

  ON_Plane l_moved = l_start;
  ASSERT_TRUE(l_moved.Translate(ON_3dVector(1, 1, 1)));
  EXPECT_EQ(l_moved.origin, ON_3dPoint(2, 3, 4));
  expectFrame(l_moved);
}
