/*
 * Checks parameters, closest points, bounds and transforms of intervals, lines, circles, arcs,
 * boxes and cylinders against expected values written into the tests. Where many cases share one
 * check, a local table feeds a loop and SCOPED_TRACE puts the row's name into the failure message.
 * Simple inputs are compared exactly, while results that pass through roots or trigonometry go
 * through near3 or kNear. Output parameters start from a sentinel, so a refused call can be shown
 * to have left them alone. The tests share no state and can run in any order.
 */
#include "near.h"

#include <cmath>

TEST(Interval, ParametersAndIncludes) {
  ON_Interval const l_i(2.0, 6.0);
  EXPECT_EQ(l_i.Length(), 4.0);
  EXPECT_EQ(l_i.ParameterAt(0.0), 2.0);
  EXPECT_EQ(l_i.ParameterAt(1.0), 6.0);
  // 2 + 0.25 * (6 - 2) = 3; the next check runs the same mapping backwards, (3 - 2) / 4 = 0.25.
  EXPECT_EQ(l_i.ParameterAt(0.25), 3.0);
  EXPECT_EQ(l_i.NormalizedParameterAt(3.0), 0.25);
  EXPECT_TRUE(l_i.Includes(2.0));
  // The second argument asks for the open interval, which drops the end value itself.
  EXPECT_FALSE(l_i.Includes(2.0, true));
  EXPECT_FALSE(l_i.Includes(6.5));
  ON_Interval l_down(6.0, 2.0);
  EXPECT_TRUE(l_down.IsDecreasing());
  // Membership doesn't depend on the direction of the interval. MakeIncreasing then swaps the ends
  // in place, which is why the result equals l_i.
  EXPECT_TRUE(l_down.Includes(3.0));
  EXPECT_TRUE(l_down.MakeIncreasing());
  EXPECT_EQ(l_down, l_i);
  EXPECT_FALSE(ON_Interval().IsValid());
  // With equal ends the usual division would be 0 / 0; the expected answer is 0, not NaN.
  EXPECT_EQ(ON_Interval(1.0, 1.0).NormalizedParameterAt(1.0), 0.0);
}

TEST(Line, ClosestPointTable) {
  ON_Line const l_line(ON_3dPoint(1, 1, 0), ON_3dPoint(5, 1, 0));
  struct Row {
    char const* name;
    ON_3dPoint point;
    double t;
    double distance;
    double segmentDistance;
  };
  // The line is 4 long and t counts in line lengths from its start, unclamped. For (9, 1, 3), t =
  // (9 - 1) / 4 = 2. The infinite line passes 3 below that point, but the segment stops at (5, 1,
  // 0), so its distance is sqrt(4 * 4 + 3 * 3) = 5.
  Row const l_rows[] = {
      {"from", {1, 1, 0}, 0.0, 0.0, 0.0},
      {"to", {5, 1, 0}, 1.0, 0.0, 0.0},
      {"above the middle", {3, 4, 0}, 0.5, 3.0, 3.0},
      {"beyond to", {9, 1, 3}, 2.0, 3.0, 5.0},
      {"before from", {-3, 1, 0}, -1.0, 0.0, 4.0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // No row expects 99, so a call that returned true without writing t would fail the next check.
    double l_t = 99;
    ASSERT_TRUE(l_line.ClosestPointTo(l_row.point, &l_t));
    EXPECT_DOUBLE_EQ(l_t, l_row.t);
    EXPECT_TRUE(near3(l_line.ClosestPointTo(l_row.point), l_line.PointAt(l_row.t)));
    EXPECT_DOUBLE_EQ(l_line.DistanceTo(l_row.point), l_row.distance);
    EXPECT_DOUBLE_EQ(l_line.MinimumDistanceTo(l_row.point), l_row.segmentDistance);
  }
  EXPECT_EQ(l_line.PointAt(0.0), l_line.from);
  EXPECT_EQ(l_line.PointAt(1.0), l_line.to);
  EXPECT_EQ(l_line.Length(), 4.0);
  EXPECT_EQ(l_line.Direction(), ON_3dVector(4, 0, 0));
  EXPECT_EQ(l_line.Tangent(), ON_xaxis);
  EXPECT_TRUE(l_line.IsValid());
}

TEST(Line, DegenerateClosestPointIsFalse) {
  ON_Line const l_point(ON_3dPoint(2, 2, 2), ON_3dPoint(2, 2, 2));
  double l_t = 42.0;
  // Equal ends give no direction to project on, so the call returns false and t keeps its 42.
  EXPECT_FALSE(l_point.ClosestPointTo(ON_3dPoint(0, 0, 0), &l_t));
  EXPECT_EQ(l_t, 42.0);
  EXPECT_FALSE(l_point.IsValid());
  EXPECT_EQ(l_point.Tangent(), ON_3dVector::ZeroVector);
  // This overload has no way to report failure; for a line of zero length it falls back to the
  // start point.
  EXPECT_EQ(l_point.ClosestPointTo(ON_3dPoint(0, 0, 0)), l_point.from);
}

TEST(Circle, PointAtAndClosestPointAgree) {
  ON_Circle const l_circle(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(1, 1, 1)), 2.5);
  ASSERT_TRUE(l_circle.IsValid());
  EXPECT_EQ(l_circle.Center(), ON_3dPoint(1, 2, 3));
  EXPECT_TRUE(near3(l_circle.Normal(), unit({1, 1, 1})));
  // The parameters stay within one turn, 6.0 being just under 2 * pi, because the angle found is
  // compared directly. 3.5 and 6.0 also show that angles past pi come back positive.
  for (double l_t : {0.0, 0.5, 2.0, 3.5, 6.0}) {
    SCOPED_TRACE(l_t);
    ON_3dPoint const l_on = l_circle.PointAt(l_t);
    EXPECT_NEAR(l_on.DistanceTo(l_circle.Center()), 2.5, kNear);
    // Off the circle, outwards and along the normal: same parameter.
    ON_3dPoint const l_off = l_on + 3.0 * (l_on - l_circle.Center()) + 4.0 * l_circle.Normal();
    double l_found = -1;
    ASSERT_TRUE(l_circle.ClosestPointTo(l_off, &l_found));
    EXPECT_NEAR(l_found, l_t, 1e-12);
    EXPECT_TRUE(near3(l_circle.ClosestPointTo(l_off), l_on));
    // Between two vectors * is the dot product, so zero means the tangent is at right angles to
    // the radius.
    EXPECT_NEAR(l_circle.TangentAt(l_t) * (l_on - l_circle.Center()), 0.0, kNear);
  }
}

TEST(Circle, DegenerateClosestPointIsFalse) {
  ON_Circle const l_circle(ON_3dPoint(1, 1, 1), 2.0);
  struct Row {
    char const* name;
    ON_3dPoint point;
  };
  // Both points are equally far from the whole circle, so no parameter is closer than another. The
  // second one shares x and y with the centre and differs only along the normal.
  Row const l_rows[] = {{"centre", {1, 1, 1}}, {"on the axis", {1, 1, -4}}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    double l_t = 7.0;
    EXPECT_FALSE(l_circle.ClosestPointTo(l_row.point, &l_t));
    EXPECT_EQ(l_t, 7.0);
  }
  ON_Circle l_invalid;
  l_invalid.radius = 0.0;
  double l_t = 7.0;
  EXPECT_FALSE(l_invalid.ClosestPointTo(ON_3dPoint(5, 0, 0), &l_t));
}

TEST(Circle, TransformTable) {
  ON_Circle const l_start(ON_Plane(ON_3dPoint(10, 0, 0), ON_yaxis), 4.0);
  ON_Xform l_rotation;
  // The axis has length 3, so the rotation must not depend on a unit axis.
  l_rotation.Rotation(0.8, ON_3dVector(1, 2, 2), ON_3dPoint(0, 1, 0));
  ON_Xform l_mirror;
  l_mirror.Mirror(ON_3dPoint(0, 3, 0), ON_3dVector(1, 1, 0));
  ON_Xform l_translation;
  l_translation.Translation(1, 2, 3);
  ON_Xform l_stretch;
  // The circle lies in the plane y = 0, so this stretch along y would not even move its points.
  // Transform still has to refuse it: the matrix decides, not its effect on this circle.
  l_stretch.Scale(1.0, 2.0, 1.0);
  struct Row {
    char const* name;
    ON_Xform xform;
    bool ok;
    double radius;
  };
  Row const l_rows[] = {
      {"rotation", l_rotation, true, 4.0},          {"mirror", l_mirror, true, 4.0},
      {"translation", l_translation, true, 4.0},    {"mm to m", ON_Xform(0.001), true, 0.004},
      {"non-uniform scale", l_stretch, false, 4.0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Circle l_circle = l_start;
    EXPECT_EQ(l_circle.Transform(l_row.xform), l_row.ok);
    EXPECT_NEAR(l_circle.radius, l_row.radius, kNear);
    if (!l_row.ok) {
      // A refused transform must leave the circle as it was, radius included.
      EXPECT_EQ(l_circle.plane, l_start.plane);
      continue;
    }
    EXPECT_TRUE(l_circle.IsValid());
    // Parameters survive the transform: the point at t lands where the moved circle has its own
    // point at t, for the mirror too. The tolerance is wider than kNear because coordinates reach
    // 14 here and rounding errors grow with size.
    for (double l_t : {0.0, 1.0, 4.0})
      EXPECT_TRUE(near3(l_circle.PointAt(l_t), l_row.xform * l_start.PointAt(l_t), 1e-11));
  }
}

TEST(Circle, ThroughThreePointsAndBox) {
  ON_Circle l_circle;
  // The order of the points sets the frame: going from (3, 0) over (0, 3) to (-3, 0) is
  // counter-clockwise seen from +z, hence the normal +z, and parameter 0 falls on the first point.
  ASSERT_TRUE(l_circle.Create(ON_3dPoint(3, 0, 1), ON_3dPoint(0, 3, 1), ON_3dPoint(-3, 0, 1)));
  EXPECT_TRUE(near3(l_circle.Center(), ON_3dPoint(0, 0, 1)));
  EXPECT_NEAR(l_circle.radius, 3.0, kNear);
  EXPECT_TRUE(near3(l_circle.Normal(), ON_zaxis));
  EXPECT_TRUE(near3(l_circle.PointAt(0.0), ON_3dPoint(3, 0, 1)));
  EXPECT_FALSE(l_circle.Create(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 1, 1), ON_3dPoint(2, 2, 2)));

  // A circle whose normal is x has no extent in x, so its box is flat there and reaches one radius
  // either way in y and z.
  ON_BoundingBox const l_box = ON_Circle(ON_Plane(ON_origin, ON_xaxis), 2.0).BoundingBox();
  EXPECT_TRUE(near3(l_box.m_min, ON_3dPoint(0, -2, -2)));
  EXPECT_TRUE(near3(l_box.m_max, ON_3dPoint(0, 2, 2)));
}

TEST(Arc, FromStartTangentEndTable) {
  struct Row {
    char const* name;
    ON_3dPoint start;
    ON_3dVector tangent;
    ON_3dPoint end;
    bool ok;
    ON_3dPoint centre;
    double radius;
    double angle;
  };
  // The tangent fixes which way round the arc goes, so a sweep may exceed pi, as in the second
  // row. For "upright" the centre is (0, 0, r) and equally far from both ends: 25 + (5 - r)^2 =
  // r^2 gives r = 5. The refused rows define no single circle of finite radius; their last three
  // columns are placeholders, as the loop moves on before reading them.
  Row const l_rows[] = {
      {"quarter", {1, 0, 0}, {0, 2, 0}, {0, 1, 0}, true, {0, 0, 0}, 1.0, ON_PI / 2},
      {"three quarters", {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, true, {0, 0, 0}, 1.0, 1.5 * ON_PI},
      {"half, clockwise about z", {0, 0, 0}, {0, -1, 0}, {4, 0, 0}, true, {2, 0, 0}, 2.0, ON_PI},
      {"upright", {0, 0, 0}, {1, 0, 0}, {5, 0, 5}, true, {0, 0, 5}, 5.0, ON_PI / 2},
      {"end on the tangent line", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {}, 0, 0},
      {"null tangent", {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, false, {}, 0, 0},
      {"coincident ends", {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, false, {}, 0, 0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Arc l_arc;
    ASSERT_EQ(l_arc.Create(l_row.start, l_row.tangent, l_row.end), l_row.ok);
    if (!l_row.ok) continue;
    EXPECT_TRUE(l_arc.IsValid());
    EXPECT_TRUE(near3(l_arc.Center(), l_row.centre));
    EXPECT_NEAR(l_arc.radius, l_row.radius, kNear);
    EXPECT_NEAR(l_arc.AngleRadians(), l_row.angle, kNear);
    EXPECT_TRUE(near3(l_arc.StartPoint(), l_row.start));
    EXPECT_TRUE(near3(l_arc.EndPoint(), l_row.end));
    // The arc must leave its start in the requested direction; only the length of the tangent is
    // dropped.
    EXPECT_TRUE(near3(l_arc.TangentAt(l_arc.m_angle[0]), unit(l_row.tangent)));
  }
}

TEST(Arc, ClosestPointClampsToTheEnds) {
  ON_Arc const l_arc(ON_Circle(ON_origin, 2.0), ON_Interval(0.0, ON_PI / 2));
  struct Row {
    char const* name;
    ON_3dPoint point;
    double t;
  };
  // Height above the plane doesn't matter: (1, 1, 3) lies at pi / 4. Outside the sweep the nearer
  // end wins. (-1, -3) is about 1.89 radians from the start going backwards and 2.82 past the end,
  // so t is 0.
  Row const l_rows[] = {
      {"inside the sweep", {1, 1, 3}, ON_PI / 4},
      {"near the start side", {5, -1, 0}, 0.0},
      {"near the end side", {-1, 5, 0}, ON_PI / 2},
      {"opposite, nearer the start", {-1, -3, 0}, 0.0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    double l_t = -1;
    ASSERT_TRUE(l_arc.ClosestPointTo(l_row.point, &l_t));
    EXPECT_NEAR(l_t, l_row.t, kNear);
  }
  double l_t = -1;
  // A point on the axis is equally far from the whole arc, so the call fails and t keeps its -1.
  EXPECT_FALSE(l_arc.ClosestPointTo(ON_3dPoint(0, 0, 1), &l_t));
  EXPECT_EQ(l_t, -1.0);
}

TEST(Arc, ThreePointsReverseAndBox) {
  ON_Arc l_arc;
  // The middle point chooses between the two half circles that join the ends. Radius 2 and sweep
  // pi give the length 2 * pi.
  ASSERT_TRUE(l_arc.Create(ON_3dPoint(2, 0, 0), ON_3dPoint(0, 2, 0), ON_3dPoint(-2, 0, 0)));
  EXPECT_NEAR(l_arc.AngleRadians(), ON_PI, kNear);
  EXPECT_NEAR(l_arc.Length(), 2 * ON_PI, 1e-11);
  EXPECT_TRUE(near3(l_arc.MidPoint(), ON_3dPoint(0, 2, 0)));

  ON_BoundingBox const l_box = l_arc.BoundingBox();
  // Both ends have y = 0, so the upper bound of 2 comes from inside the arc, while the lower bound
  // stays 0 because the other half of the circle isn't part of it.
  EXPECT_TRUE(near3(l_box.m_min, ON_3dPoint(-2, 0, 0)));
  EXPECT_TRUE(near3(l_box.m_max, ON_3dPoint(2, 2, 0)));

  ON_Arc l_reversed = l_arc;
  // Reversing swaps the ends but must trace the same points, so the middle stays put; going round
  // the other half would move it to (0, -2, 0).
  ASSERT_TRUE(l_reversed.Reverse());
  EXPECT_TRUE(near3(l_reversed.StartPoint(), l_arc.EndPoint()));
  EXPECT_TRUE(near3(l_reversed.EndPoint(), l_arc.StartPoint()));
  EXPECT_TRUE(near3(l_reversed.MidPoint(), l_arc.MidPoint()));

  // A valid sweep is above zero and at most one full turn: 7.0 is past 2 * pi, about 6.283, while
  // exactly 2 * pi counts as a circle.
  EXPECT_FALSE(ON_Arc(ON_Circle(ON_origin, 1.0), 0.0).IsValid());
  EXPECT_FALSE(ON_Arc(ON_Circle(ON_origin, 1.0), 7.0).IsValid());
  EXPECT_TRUE(ON_Arc(ON_Circle(ON_origin, 1.0), 2 * ON_PI).IsCircle());
}

TEST(BoundingBox, SetUnionIncludes) {
  ON_BoundingBox l_box;
  EXPECT_FALSE(l_box.IsValid());
  ASSERT_TRUE(l_box.Set(ON_3dPoint(1, 2, 3)));
  EXPECT_TRUE(l_box.IsValid());
  EXPECT_EQ(l_box.Min(), l_box.Max());
  // Passing true grows the box instead of replacing it. Each coordinate is handled separately, so
  // the new minimum mixes both points: x from the second, y from the first.
  ASSERT_TRUE(l_box.Set(ON_3dPoint(-1, 5, 3), true));
  EXPECT_EQ(l_box.Min(), ON_3dPoint(-1, 2, 3));
  EXPECT_EQ(l_box.Max(), ON_3dPoint(1, 5, 3));
  EXPECT_EQ(l_box.Center(), ON_3dPoint(0, 3.5, 3));
  EXPECT_EQ(l_box.Diagonal(), ON_3dVector(2, 3, 0));

  struct Row {
    char const* name;
    ON_3dPoint point;
    bool included;
    bool strictly;
  };
  ON_BoundingBox const l_cube(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 1, 1));
  // The plain test counts the boundary as inside; the strict one refuses a point as soon as one
  // coordinate lies on it.
  Row const l_rows[] = {
      {"inside", {0.5, 0.5, 0.5}, true, true},
      {"on a face", {0, 0.5, 0.5}, true, false},
      {"corner", {1, 1, 1}, true, false},
      {"outside", {0.5, 1.5, 0.5}, false, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_cube.Includes(l_row.point), l_row.included);
    EXPECT_EQ(l_cube.Includes(l_row.point, true), l_row.strictly);
  }

  // Union with an empty box, both ways.
  ON_BoundingBox l_empty;
  // An empty box is neutral in a union: it neither pulls the result towards the origin nor makes
  // it invalid.
  ON_BoundingBox l_grown = l_cube;
  EXPECT_TRUE(l_grown.Union(l_empty));
  EXPECT_EQ(l_grown.m_min, l_cube.m_min);
  EXPECT_TRUE(l_empty.Union(l_cube));
  EXPECT_EQ(l_empty.m_max, l_cube.m_max);
  ON_BoundingBox l_two = l_cube;
  EXPECT_TRUE(l_two.Union(ON_BoundingBox(ON_3dPoint(-1, 0.5, 0), ON_3dPoint(0, 3, 0.5))));
  EXPECT_EQ(l_two.m_min, ON_3dPoint(-1, 0, 0));
  EXPECT_EQ(l_two.m_max, ON_3dPoint(1, 3, 1));
  EXPECT_TRUE(l_two.Includes(l_cube));
  EXPECT_FALSE(l_cube.Includes(l_two));

  ON_BoundingBox l_apart = l_cube;
  // Boxes that don't meet leave the target invalid rather than at its former extent.
  EXPECT_FALSE(l_apart.Intersection(ON_BoundingBox(ON_3dPoint(2, 2, 2), ON_3dPoint(3, 3, 3))));
  EXPECT_FALSE(l_apart.IsValid());

  ON_3dPoint l_corners[8];
  ASSERT_TRUE(l_cube.GetCorners(l_corners));
  // In the entries checked here, the bits of the index choose the maximum: bit 0 for x, bit 1 for
  // y, bit 2 for z.
  EXPECT_EQ(l_corners[0], ON_3dPoint(0, 0, 0));
  EXPECT_EQ(l_corners[7], ON_3dPoint(1, 1, 1));
  EXPECT_EQ(l_corners[1], ON_3dPoint(1, 0, 0));
  EXPECT_FALSE(ON_BoundingBox().GetCorners(l_corners));

  ON_BoundingBox l_turned = l_cube;
  ON_Xform l_rotation;
  // A quarter turn takes (x, y) to (-y, x), so the cube's y range of 0 to 1 becomes an x range of
  // -1 to 0.
  l_rotation.Rotation(ON_PI / 2, ON_zaxis, ON_origin);
  ASSERT_TRUE(l_turned.Transform(l_rotation));
  EXPECT_TRUE(near3(l_turned.m_min, ON_3dPoint(-1, 0, 0)));
  EXPECT_TRUE(near3(l_turned.m_max, ON_3dPoint(0, 1, 1)));
}

TEST(BoundingBox, CornersIntoAList) {
  ON_3dPointArray l_corners;
  // The leftover entry shows that GetCorners replaces the list's contents; appending would give
  // nine.
  l_corners.Append(ON_3dPoint(9, 9, 9));
  ASSERT_TRUE(ON_BoundingBox(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 2, 3)).GetCorners(l_corners));
  ASSERT_EQ(l_corners.Count(), 8);
  EXPECT_EQ(l_corners[6], ON_3dPoint(0, 2, 3));
  // On failure the list ends up empty instead of keeping the earlier corners.
  EXPECT_FALSE(ON_BoundingBox().GetCorners(l_corners));
  EXPECT_EQ(l_corners.Count(), 0);
}

TEST(Cylinder, ClosestPointOnTheSideTable) {
  // The base circle sits at z = 1, so the body runs from z = 1 to z = 11.
  ON_Cylinder const l_cylinder(ON_Circle(ON_Plane(ON_3dPoint(0, 0, 1), ON_zaxis), 2.0), 10.0);
  ASSERT_TRUE(l_cylinder.IsValid());
  EXPECT_EQ(l_cylinder.Height(), 10.0);
  struct Row {
    char const* name;
    ON_3dPoint point;
    ON_3dPoint closest;
  };
  // Only the side surface counts, so a point inside is pushed outwards and z is clamped to 1 to
  // 11. (3, 4, 20) is 5 from the axis: scaling by 2 / 5 gives (1.2, 1.6), and z becomes 11. On the
  // axis every direction ties and the frame's x axis is taken.
  Row const l_rows[] = {
      {"outside, level with the middle", {5, 0, 6}, {2, 0, 6}},
      {"inside", {0, 1, 3}, {0, 2, 3}},
      {"below the base", {0, -3, -4}, {0, -2, 1}},
      {"above the top", {3, 4, 20}, {1.2, 1.6, 11}},
      {"on the axis", {0, 0, 5}, {2, 0, 5}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_TRUE(near3(l_cylinder.ClosestPointTo(l_row.point), l_row.closest));
  }

  // A negative height extends the body against the normal, with the two heights still stored in
  // increasing order.
  ON_Cylinder l_down(ON_Circle(ON_origin, 1.0), -4.0);
  EXPECT_EQ(l_down.height[0], -4.0);
  EXPECT_EQ(l_down.height[1], 0.0);

  ON_Cylinder l_mirrored = l_cylinder;
  ON_Xform l_mirror;
  l_mirror.Mirror(ON_origin, ON_xaxis);
  ASSERT_TRUE(l_mirrored.Transform(l_mirror));
  // The mirror turns the normal round; the body stays where it was (symmetric here).
  EXPECT_TRUE(near3(l_mirrored.Axis(), -ON_zaxis));
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // For a point on the axis the answer follows the frame's x axis, which this mirror reverses,
    // so the expected value no longer applies.
    if (l_row.point.x != 0.0 || l_row.point.y != 0.0) {
      EXPECT_TRUE(near3(l_mirrored.ClosestPointTo(l_row.point), l_row.closest));
    }
  }
  ON_Cylinder l_scaled = l_cylinder;
  // Uniform scaling must reach the heights as well as the radius: 10 becomes 0.01 and 2 becomes
  // 0.002.
  ASSERT_TRUE(l_scaled.Transform(ON_Xform(0.001)));
  EXPECT_NEAR(l_scaled.Height(), 0.01, kNear);
  EXPECT_NEAR(l_scaled.circle.radius, 0.002, kNear);
}
