// Point getter constraints: where a point lands on the active plane, line or curve.
#include <platform/rhino.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The caller owns the returned curve, and the curve takes over the line curves appended to it.
// Pieces need not meet end to end, and a pair of equal points makes a zero-length piece.
ON_PolyCurve* polyCurve(std::vector<std::pair<ON_3dPoint, ON_3dPoint>> const& p_pieces) {
  auto* l_curve = new ON_PolyCurve;
  for (auto const& l_piece : p_pieces)
    EXPECT_TRUE(l_curve->Append(new ON_LineCurve(l_piece.first, l_piece.second)));
  return l_curve;
}

TEST(GetPointConstraints, ProjectionTable) {
  struct Row {
    const char* name;
    // A function per row lets the table reach different Constrain overloads. The expected kinds
    // are 0 for no constraint, 1 for a plane, 2 for a line and 3 for a curve.
    std::function<bool(CRhinoGetPoint&)> constrain;
    int kind;
    ON_3dPoint point;
    ON_3dPoint expected;
  };
  std::vector<Row> const l_rows = {
      {"none", [](CRhinoGetPoint&) { return true; }, 0, {1, 2, 3}, {1, 2, 3}},
      {"plane",
       [](CRhinoGetPoint& g) {
         return g.Constrain(ON_Plane(ON_3dPoint(0, 0, 5), ON_3dVector(0, 0, 1)));
       },
       1,
       {1, 2, 3},
       {1, 2, 5}},
      {"plane, picking off allowed",
       [](CRhinoGetPoint& g) {
         // Allowing picks off the plane keeps the constraint registered, so the kind is still 1,
         // but the point is no longer pulled onto it.
         return g.Constrain(ON_Plane(ON_3dPoint(0, 0, 5), ON_3dVector(0, 0, 1)), true);
       },
       1,
       {1, 2, 3},
       {1, 2, 3}},
      {"line, beyond its end",
       [](CRhinoGetPoint& g) {
         // A line constrains to its infinite extension, so x = 7 survives. The same two points
         // given as a line curve stop at the end, x = 1.
         return g.Constrain(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
       },
       2,
       {7, 3, 0},
       {7, 0, 0}},
      {"line curve, clamped to its end",
       [](CRhinoGetPoint& g) {
         return g.Constrain(ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
       },
       3,
       {7, 3, 0},
       {1, 0, 0}},
      {"zero-length pieces: the nearest point",
       [](CRhinoGetPoint& g) {
         // From (6, 1, 0) the squared distances to the three points are 37, 17 and 117, so the
         // middle piece wins. Taking the first or the last piece would give a wrong point.
         std::unique_ptr<ON_PolyCurve> l_curve(polyCurve(
             {{{0, 0, 0}, {0, 0, 0}}, {{10, 0, 0}, {10, 0, 0}}, {{0, 10, 0}, {0, 10, 0}}}));
         return g.Constrain(*l_curve);
       },
       3,
       {6, 1, 0},
       {10, 0, 0}},
      {"points and a segment: the nearest piece",
       [](CRhinoGetPoint& g) {
         // From (3, 2, 1) the origin is at squared distance 14 and the segment point (5, 2, 0) at
         // 5, so a later, longer piece can beat a point piece.
         std::unique_ptr<ON_PolyCurve> l_curve(
             polyCurve({{{0, 0, 0}, {0, 0, 0}}, {{5, -5, 0}, {5, 5, 0}}}));
         // The curve dies when this lambda returns, before the loop asks for the constrained
         // point, so the row also depends on the getter keeping its own copy.
         return g.Constrain(*l_curve);
       },
       3,
       {3, 2, 1},
       {5, 2, 0}},
      {"a curve with picking off it allowed leaves the point",
       [](CRhinoGetPoint& g) {
         std::unique_ptr<ON_PolyCurve> l_curve(polyCurve({{{5, -5, 0}, {5, 5, 0}}}));
         return g.Constrain(*l_curve, true);
       },
       3,
       {3, 2, 1},
       {3, 2, 1}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    CRhinoGetPoint l_get;
    ASSERT_TRUE(l_row.constrain(l_get));
    EXPECT_EQ(l_get.ConstraintKind(), l_row.kind);
    ON_3dPoint const l_got = l_get.ConstrainedPoint(l_row.point);
    EXPECT_NEAR(l_got.DistanceTo(l_row.expected), 0.0, 1e-12)
        << l_got.x << "," << l_got.y << "," << l_got.z;
    // Clearing must bring back the unconstrained behaviour exactly, hence the distance of 0.0
    // without a tolerance.
    l_get.ClearConstraints();
    EXPECT_EQ(l_get.ConstraintKind(), 0);
    EXPECT_EQ(l_get.ConstrainedPoint(l_row.point).DistanceTo(l_row.point), 0.0);
  }
}

TEST(GetPointConstraints, RefusedConstraintsKeepThePreviousOne) {
  CRhinoGetPoint l_get;
  ASSERT_TRUE(l_get.Constrain(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0))));
  // The zero-length line and, after it, the empty polycurve are both refused. The kind checked
  // afterwards is still 2, from the accepted line, so a refusal does not clear what was there.
  EXPECT_FALSE(l_get.Constrain(ON_Line(ON_3dPoint(2, 2, 2), ON_3dPoint(2, 2, 2))));
  EXPECT_FALSE(l_get.Constrain(ON_PolyCurve()));
  EXPECT_EQ(l_get.ConstraintKind(), 2);
  // A zero-length line curve alone is no curve; inside a polycurve it is a point piece.
  EXPECT_FALSE(l_get.Constrain(ON_LineCurve(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1))));
  ON_PolyCurve l_curve;
  EXPECT_TRUE(l_curve.Append(new ON_LineCurve(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1))));
  EXPECT_TRUE(l_curve.IsValid());
}

TEST(GetPointConstraints, TheCurveIsCopied) {
  CRhinoGetPoint l_get;
  {
    // The curve lives in an inner block so that it is destroyed before the getter uses it.
    ON_LineCurve const l_curve(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0));
    ASSERT_TRUE(l_get.Constrain(l_curve));
  }
  EXPECT_EQ(l_get.ConstrainedPoint(ON_3dPoint(0.5, 3, 0)).DistanceTo(ON_3dPoint(0.5, 0, 0)), 0.0);
}

TEST(GetPointConstraints, SnapPointsAreRecordedAndCleared) {
  CRhinoGetPoint l_get;
  l_get.AddSnapPoint(ON_3dPoint(1, 2, 3));
  l_get.AddSnapPoint(ON_3dPoint(4, 5, 6));
  ASSERT_EQ(l_get.SnapPoints().size(), 2u);
  // The point is 0.1 away from a snap point and still comes back unmoved: snap points are stored
  // without pulling the constrained point.
  EXPECT_EQ(l_get.ConstrainedPoint(ON_3dPoint(1.1, 2, 3)).x, 1.1);
  l_get.ClearSnapPoints();
  EXPECT_TRUE(l_get.SnapPoints().empty());
}

}  // namespace

namespace {

// The object colour stack of a viewport's display pipeline: a pop gives the popped colour, over
// the base colour when nothing is pushed.
TEST(DisplayPipelineStandIn, ColourStackAndThickness) {
  CRhinoViewport l_viewport;
  CRhinoDisplayPipeline& l_pipeline = *l_viewport.DisplayPipeline();
  ON_Color const l_red(255, 0, 0), l_blue(0, 0, 255);
  EXPECT_EQ(l_pipeline.ObjectColor(), CRhinoDisplayPipeline::BaseColor());
  l_pipeline.PushObjectColor(l_red);
  l_pipeline.PushObjectColor(l_blue);
  EXPECT_EQ(l_pipeline.ObjectColor(), l_blue);
  EXPECT_EQ(l_pipeline.PopObjectColor(), l_blue);
  EXPECT_EQ(l_pipeline.PopObjectColor(), l_red);
  // Popping with nothing pushed is allowed. It yields the base colour and leaves the depth at 0,
  // so an unmatched pop does not drive the count negative.
  EXPECT_EQ(l_pipeline.PopObjectColor(), CRhinoDisplayPipeline::BaseColor());
  EXPECT_EQ(l_pipeline.ObjectColorDepth(), 0);
  EXPECT_EQ(l_pipeline.CurveThickness(), 1);
  l_pipeline.SetCurveThickness(4);
  EXPECT_EQ(l_pipeline.CurveThickness(), 4);
  // The viewport's draw colour is separate from the pipeline's stack; the pushes above have not
  // changed it.
  EXPECT_EQ(l_viewport.DrawColor(), ON_Color());
  l_viewport.SetDrawColor(l_red);
  EXPECT_EQ(l_viewport.DrawColor(), l_red);
}

}  // namespace
