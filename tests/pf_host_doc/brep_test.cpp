// Analytic breps: boxes, naked edges and transforms of the solids the host makes.
#include <platform/on.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks analytic breps and arc recognition against boxes, face counts and radii worked out by
// hand. Most tests put their cases in a table and loop over it, with SCOPED_TRACE naming the row
// in a failure message. expectBox compares boxes within g_tolerance, and quarterBend gives two
// tests the same bend, so its numbers are tied to the boxes expected in both. Each test builds its
// own geometry, so the tests share no changing state and can run in any order.
constexpr double g_tolerance = 1e-9;

// Uses EXPECT rather than ASSERT, so one call reports every coordinate that is off; the streamed
// index tells the axis, 0 for x to 2 for z.
void expectBox(const ON_BoundingBox& p_box, ON_3dPoint p_min, ON_3dPoint p_max) {
  for (int l_k = 0; l_k < 3; ++l_k) {
    EXPECT_NEAR(p_box.m_min[l_k], p_min[l_k], g_tolerance) << "min " << l_k;
    EXPECT_NEAR(p_box.m_max[l_k], p_max[l_k], g_tolerance) << "max " << l_k;
  }
}

// The expected boxes follow from the radii 100 and 10: x and y reach 100 + 10 = 110, and z runs
// from -10 to 10. Changing either number means changing the boxes in both tests that use this
// bend.
ON_Brep quarterBend() {
  // Centre at the origin, bending in the XY plane from +x towards +y, major radius 100.
  return ON_Brep::Bend(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0), ON_HALFPI,
                       100, 8, 10);
}

// One solid with its expected face count, box corners and number of naked edges. The brep is held
// by value, so the table owns its solids.
struct SolidRow {
  const char* name;
  ON_Brep brep;
  int faces;
  ON_3dPoint min, max;
  int naked;
};

TEST(AnalyticBrep, BoxesAndNakedEdgesOfTheSolids) {
  ON_Plane l_plane;  // world XY
  // The flat ends add nothing along the axis: the tube from x = 0 to 50 with outer radius 5 has a
  // box of 0 to 50 in x but -5 to 5 in y and z. An inner radius of 0 leaves no inner wall, so that
  // tube has 3 faces instead of 4.
  const SolidRow l_rows[] = {
      {"tube", ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(50, 0, 0), 4, 5), 4,
       ON_3dPoint(0, -5, -5), ON_3dPoint(50, 5, 5), 0},
      {"full cylinder tube", ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 20), 0, 5), 3,
       ON_3dPoint(-5, -5, 0), ON_3dPoint(5, 5, 20), 0},
      {"bend", quarterBend(), 4, ON_3dPoint(0, 0, -10), ON_3dPoint(110, 110, 10), 0},
      {"box", ON_Brep::Box(ON_BoundingBox(ON_3dPoint(1, 2, 3), ON_3dPoint(4, 6, 8))), 6,
       ON_3dPoint(1, 2, 3), ON_3dPoint(4, 6, 8), 0},
      {"plane surface", ON_Brep::PlaneSurface(l_plane, 3, 2), 1, ON_3dPoint(0, 0, 0),
       ON_3dPoint(3, 2, 0), 4},
      {"legacy pipe", ON_Brep::OpenCylinder(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 30, 0)), 2),
       1, ON_3dPoint(-2, 0, -2), ON_3dPoint(2, 30, 2), 2},
  };
  for (const SolidRow& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // ASSERT leaves the whole test, so the rows after an invalid solid are not checked.
    ASSERT_TRUE(l_row.brep.IsValid());
    EXPECT_EQ(l_row.brep.FaceCount(), l_row.faces);
    expectBox(l_row.brep.BoundingBox(), l_row.min, l_row.max);
    // Closed solids have no naked edges. The 3 by 2 plane surface has its four sides, and the open
    // cylinder one circle at each end. The cast avoids comparing an unsigned size with an int.
    EXPECT_EQ(static_cast<int>(l_row.brep.NakedEdges(g_tolerance).size()), l_row.naked);
  }
}

TEST(AnalyticBrep, LegacyPipeHasTwoEqualNakedCircles) {
  ON_Brep l_pipe = ON_Brep::OpenCylinder(ON_Line(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 21)), 3);
  auto l_naked = l_pipe.NakedEdges(g_tolerance);
  // Must stop the test on a wrong count, because both elements are indexed below.
  ASSERT_EQ(l_naked.size(), 2u);
  for (const auto& l_edge : l_naked) {
    ASSERT_EQ(l_edge.kind, ON_Brep::EdgeKind::circle);
    EXPECT_EQ(l_edge.circle.Radius(), 3);
  }
  // The order is part of the check: the circle at the start of the line comes first, the one at
  // its end second.
  EXPECT_EQ(l_naked[0].circle.Center(), ON_3dPoint(1, 1, 1));
  EXPECT_EQ(l_naked[1].circle.Center(), ON_3dPoint(1, 1, 21));
  // The caller owns the curve that EdgeCurve returns. l_arc only points into it, so l_curve has to
  // stay alive while l_arc is used.
  std::unique_ptr<ON_Curve> l_curve(ON_Brep::EdgeCurve(l_naked[1]));
  const ON_ArcCurve* l_arc = ON_ArcCurve::Cast(l_curve.get());
  ASSERT_NE(l_arc, nullptr);
  EXPECT_TRUE(l_arc->IsCircle());
  EXPECT_EQ(l_arc->Radius(), 3);
}

TEST(AnalyticBrep, BendBoxCoversSweepsPastAnAxis) {
  // Half turn from +x through +y to -x: the box reaches y = R + r.
  ON_Brep l_half = ON_Brep::Bend(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0),
                                 ON_PI * 0.999999, 50, 0, 5);
  ON_BoundingBox l_box = l_half.BoundingBox();
  EXPECT_NEAR(l_box.m_max.y, 55, 1e-6);
  // The start section lies in the plane y = 0. The far end stops short of the half turn by about
  // 3.1e-6 radians, which leaves it at a slightly positive y, so the minimum comes from the start
  // alone.
  EXPECT_NEAR(l_box.m_min.y, 0, 1e-9);
  EXPECT_NEAR(l_box.m_max.x, 55, 1e-6);
  // At the far end x is -55 times the cosine of that tiny angle, within 1e-9 of -55, so the
  // tolerance of 1e-6 is ample.
  EXPECT_NEAR(l_box.m_min.x, -55, 1e-6);
}

TEST(AnalyticBrep, SimilaritiesTransformOthersAreRefused) {
  ON_Brep l_bend = quarterBend();
  ON_Xform l_rotate;
  l_rotate.Rotation(ON_HALFPI, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
  ON_Xform l_mirror;
  l_mirror.Mirror(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0));
  struct Row {
    const char* name;
    ON_Xform xform;
    ON_3dPoint min, max;
  };
  // The quarter turn maps (x, y) to (-y, x) and the mirror maps x to -x. The bend's box is
  // symmetric in x and y, so both give x from -110 to 0 and y from 0 to 110.
  const Row l_rows[] = {
      {"rotation", l_rotate, ON_3dPoint(-110, 0, -10), ON_3dPoint(0, 110, 10)},
      {"mirror", l_mirror, ON_3dPoint(-110, 0, -10), ON_3dPoint(0, 110, 10)},
      {"uniform scale", ON_Xform(2.0), ON_3dPoint(0, 0, -20), ON_3dPoint(220, 220, 20)},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row starts from a fresh copy, so the transforms do not add up.
    ON_Brep l_copy = l_bend;
    ASSERT_TRUE(l_copy.Transform(l_row.xform));
    expectBox(l_copy.BoundingBox(), l_row.min, l_row.max);
    EXPECT_TRUE(l_copy.NakedEdges(g_tolerance).empty());
  }
  ON_Xform l_stretch;
  l_stretch.Scale(1, 2, 1);
  ON_Brep l_copy = l_bend;
  // Doubling y alone is no similarity: it would turn the bend's circles into ellipses. The refusal
  // must also leave the brep as it was, which the box check below confirms.
  EXPECT_FALSE(l_copy.Transform(l_stretch));
  expectBox(l_copy.BoundingBox(), ON_3dPoint(0, 0, -10), ON_3dPoint(110, 110, 10));
}

// The builders report bad input by returning an invalid brep. The cases are a tube of zero length,
// a tube with equal radii and so no wall, a bend whose section radius 6 exceeds its major radius
// 5, and a plane surface of zero width.
TEST(AnalyticBrep, BuildersRefuseDegenerateInput) {
  EXPECT_FALSE(ON_Brep::Tube(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1), 1, 2).IsValid());
  EXPECT_FALSE(ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), 2, 2).IsValid());
  EXPECT_FALSE(
      ON_Brep::Bend(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0), 1, 5, 1, 6)
          .IsValid());
  EXPECT_FALSE(ON_Brep::PlaneSurface(ON_Plane(), 0, 1).IsValid());
}

TEST(Curves, IsArcOnArcsNurbsAndLines) {
  ON_Circle l_circle(ON_3dPoint(1, 2, 3), 4);
  ON_Arc l_arc(l_circle, ON_Interval(0.25, 2.0));
  ON_NurbsCurve l_nurbsArc = ON_NurbsCurve::FromArc(l_arc);
  ON_NurbsCurve l_nurbsCircle = ON_NurbsCurve::FromArc(ON_Arc(l_circle, ON_2PI));
  ON_NurbsCurve l_bent(3, 3, false);
  l_bent.SetCV(0, ON_3dPoint(0, 0, 0));
  l_bent.SetCV(1, ON_3dPoint(1, 1, 0));
  l_bent.SetCV(2, ON_3dPoint(2, 0, 0));
  // Gives the knots 0, 0, 1, 1. With three control points and no weights this is a single
  // parabola, which must not pass for an arc.
  for (int l_k = 0; l_k < l_bent.KnotCount(); ++l_k) l_bent.SetKnot(l_k, l_k < 2 ? 0.0 : 1.0);
  ON_ArcCurve l_arcCurve(l_arc);
  ON_LineCurve l_line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0));
  // This plane contains the circle, whose centre has z = 3, while l_xz is perpendicular to it. An
  // arc therefore has to be accepted with the first plane and refused with the second.
  ON_Plane l_xy(ON_3dPoint(0, 0, 3), ON_3dVector(0, 0, 1));
  ON_Plane l_xz(ON_3dPoint(0, 0, 0), ON_3dVector(0, 1, 0));
  struct Row {
    const char* name;
    const ON_Curve* curve;
    bool arc;
    bool inXY;
    bool inXZ;
  };
  const Row l_rows[] = {
      {"arc curve", &l_arcCurve, true, true, false},
      {"rational arc", &l_nurbsArc, true, true, false},
      {"rational circle", &l_nurbsCircle, true, true, false},
      {"parabola", &l_bent, false, false, false},
      {"line", &l_line, false, false, false},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Arc l_found;
    EXPECT_EQ(l_row.curve->IsArc(nullptr, &l_found), l_row.arc);
    EXPECT_EQ(l_row.curve->IsArc(&l_xy), l_row.inXY);
    EXPECT_EQ(l_row.curve->IsArc(&l_xz), l_row.inXZ);
    // The found arc is compared only for rows that are arcs; for the others l_found has no
    // expected value.
    if (l_row.arc) {
      EXPECT_LT(l_found.Center().DistanceTo(l_circle.Center()), 1e-9);
      EXPECT_NEAR(l_found.Radius(), 4, 1e-9);
    }
  }
  // The NURBS form evaluates on the circle.
  for (double l_t = 0.25; l_t <= 2.0; l_t += 0.125)
    EXPECT_NEAR(l_nurbsArc.PointAt(l_t).DistanceTo(l_circle.Center()), 4, 1e-12) << l_t;
  // Checks that the conversion keeps the direction of the arc: start meets start and end meets
  // end.
  EXPECT_LT(l_nurbsArc.PointAtStart().DistanceTo(l_arc.StartPoint()), 1e-12);
  EXPECT_LT(l_nurbsArc.PointAtEnd().DistanceTo(l_arc.EndPoint()), 1e-12);
}

}  // namespace

// The arc test of circle recognition: no plane, tolerance 0.01.
TEST(Curves, IsArcWithinATolerance) {
  ON_Circle const l_circle(ON_Plane(ON_3dPoint(5, 0, 0), ON_3dVector(0, 0, 1)), 4);
  // Scales a full circle in y only. The centre (5, 0, 0) has y = 0, so it stays in place and only
  // the radius along y changes.
  auto const stretched = [&](double p_factor) {
    ON_NurbsCurve l_curve = ON_NurbsCurve::FromArc(ON_Arc(l_circle, ON_2PI));
    ON_Xform l_scale = ON_Xform::IdentityTransformation;
    l_scale.m_xform[1][1] = p_factor;
    l_curve.Transform(l_scale);
    return l_curve;
  };
  // The y radius becomes 4 * 1.001 = 4.004, off by 0.004 and inside the tolerance of 0.01. With
  // 1.2 it becomes 4.8, far outside.
  ON_NurbsCurve const l_nearCircle = stretched(1.001);
  ON_NurbsCurve const l_ellipse = stretched(1.2);
  ON_NurbsCurve const l_nurbsArc = ON_NurbsCurve::FromArc(ON_Arc(l_circle, ON_Interval(1, 2.5)));
  // All four corners lie on one circle of radius about 0.707 around (0.5, 0.5), but the middle of
  // each side is only 0.5 from that centre. A test that looked at the corners alone would wrongly
  // find an arc.
  ON_Polyline l_square;
  for (ON_3dPoint const& l_corner : {ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(1, 1, 0),
                                     ON_3dPoint(0, 1, 0), ON_3dPoint(0, 0, 0)})
    l_square.Append(l_corner);
  ON_PolylineCurve const l_closedPolyline(l_square);
  struct Row {
    char const* name;
    ON_Curve const* curve;
    bool arc;
  } const l_rows[] = {
      {"rational circle", &l_nurbsArc, true},
      {"circle stretched by a thousandth", &l_nearCircle, true},
      {"ellipse", &l_ellipse, false},
      {"closed polyline", &l_closedPolyline, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Arc l_arc;
    EXPECT_EQ(l_row.curve->IsArc(nullptr, &l_arc, 0.01), l_row.arc);
    if (!l_row.arc) continue;
    EXPECT_LT(l_arc.Center().DistanceTo(l_circle.Center()), 0.01);
    EXPECT_NEAR(l_arc.Radius(), 4, 0.01);
  }
}
