// The constraint and snap manager: the host constraints it sets, and the zone and tool it
// chooses for a point.
#include <gtest/gtest.h>

#include <platform/rhino.h>

#include "../../support/Assertion.h"
#include "pick/ConstraintSnapManager.h"
#include "support.h"

namespace {

using namespace picktest;

// These numbers are compared directly with ConstraintKind(), so they have to follow the getter's
// numbering. No row expects Line: even a line constraint ends as Curve once zones are joined to
// it.
enum Kind { None = 0, Plane = 1, Line = 2, Curve = 3 };

// What the getter holds after applyTo, reduced to values that a table row can spell out and
// compare one by one.
struct Constraints {
  int kind;
  bool allowOff;
  std::vector<std::string> snapPoints;
  // Stays 0 when the getter has no constraint curve, and also when its curve is not an
  // ON_PolyCurve.
  int curvePieces;
};

Constraints constraintsOf(CRhinoGetPoint const& p_getter) {
  Constraints l_result{p_getter.ConstraintKind(), p_getter.AllowsPickingOffConstraint(), {}, 0};
  for (ON_3dPoint const& l_point : p_getter.SnapPoints())
    l_result.snapPoints.push_back(text(l_point));
  // The cast gives null both for a missing curve and for another curve type, so neither case needs
  // its own branch.
  if (auto const* l_curve = dynamic_cast<ON_PolyCurve const*>(p_getter.ConstraintCurve()))
    l_result.curvePieces = l_curve->Count();
  return l_result;
}

// Each row configures a manager, applies it to a fresh getter, then checks both the constraints
// that were set and the place to which the getter moves the probe. The second check shows that the
// constraints have the wanted effect and not just the wanted form.
TEST(ConstraintSnapManager, ConstraintsTable) {
  struct Case {
    const char* name;
    std::function<void(pick::ConstraintSnapManager&)> setUp;
    Constraints expected;
    // A point and where the getter puts it.
    ON_3dPoint probe;
    std::string projected;
  };
  // The row lambdas capture these tools by reference, so they must outlive the loop that calls
  // setUp.
  ToolPtr const l_a = tool("A");
  ToolPtr const l_b = tool("B");
  std::vector<Case> const l_cases = {
      {"no zone, free points forbidden: the getter stays free",
       [](pick::ConstraintSnapManager& m) { m.setFreePointsAllowed(false); },
       {None, false, {}, 0},
       {3, 4, 5},
       "3.00,4.00,5.00"},
      {"point zones, free points allowed: snap points, the getter free",
       [&](pick::ConstraintSnapManager& m) {
         m.addSnapZone(point({1, 0, 0}, l_a));
         m.addSnapZone(point({9, 0, 0}, l_b));
       },
       {None, false, {"1.00,0.00,0.00", "9.00,0.00,0.00"}, 0},
       {3, 4, 0},
       "3.00,4.00,0.00"},
      {"point zones, free points forbidden: the getter jumps to the nearest point",
       [&](pick::ConstraintSnapManager& m) {
         m.addSnapZone(point({1, 0, 0}, l_a));
         m.addSnapZone(point({9, 0, 0}, l_b));
         // Forbidding free points turns the two points into a two-piece curve. The probe (7,3,0)
         // is about 6.7 from (1,0,0) and 3.6 from (9,0,0), so it lands on the second.
         m.setFreePointsAllowed(false);
       },
       {Curve, false, {"1.00,0.00,0.00", "9.00,0.00,0.00"}, 2},
       {7, 3, 0},
       "9.00,0.00,0.00"},
      {"a line zone, free points allowed: the curve, picking off it allowed",
       [&](pick::ConstraintSnapManager& m) {
         // One line zone is enough to switch from snap points to a curve: the point zone beside it
         // becomes a curve piece, and the snap point list is expected to be empty. Picking off the
         // curve is allowed, so the probe stays where it is.
         m.addSnapZone(segment({0, 0, 0}, {10, 0, 0}, l_a));
         m.addSnapZone(point({5, 5, 0}, l_b));
       },
       {Curve, true, {}, 2},
       {3, 4, 0},
       "3.00,4.00,0.00"},
      {"touching line zones, free points forbidden: a point of the later one stays on it",
       [&](pick::ConstraintSnapManager& m) {
         // The segments are added against their order along x, so the curve is not continuous from
         // one piece to the next. The probe (3,1,0) must still project onto the segment from 0 to
         // 10. The four pieces fit the partition's way of listing a shared point once for each
         // zone, next to the two segments.
         m.addSnapZone(segment({10, 0, 0}, {20, 0, 0}, l_a));
         m.addSnapZone(segment({0, 0, 0}, {10, 0, 0}, l_b));
         m.setFreePointsAllowed(false);
       },
       {Curve, false, {}, 4},
       {3, 1, 0},
       "3.00,0.00,0.00"},
      {"a line constraint with zones: confined to the zones and the line",
       [&](pick::ConstraintSnapManager& m) {
         // Free points are not forbidden here, yet picking off the curve is: the line constraint
         // alone confines the pick. The two pieces are the point zone and the line. The probe
         // (1,0,7) is 1 from the line and about 9.5 from the zone, so it goes to (0,0,7).
         m.addSnapZone(point({5, 5, 0}, l_b));
         m.constrainToLine(on::Line({0, 0, 0}, {0, 0, 10}));
       },
       {Curve, false, {}, 2},
       {1, 0, 7},
       "0.00,0.00,7.00"},
      {"a plane constraint: zones give no curve",
       [&](pick::ConstraintSnapManager& m) {
         // With a plane, the zone yields neither a snap point nor a curve piece. The probe keeps x
         // and y and drops from z = 7 to the plane's z = 2.
         m.addSnapZone(point({5, 5, 0}, l_b));
         m.constrainToPlane(ON_Plane(ON_3dPoint(0, 0, 2), ON_3dVector(0, 0, 1)));
       },
       {Plane, false, {}, 0},
       {1, 1, 7},
       "1.00,1.00,2.00"},
      {"a plane constraint removed: the zones again",
       [&](pick::ConstraintSnapManager& m) {
         // Setting and removing the plane both happen before applyTo, so this checks what the
         // manager remembers: the zone must have outlasted the constraint and come back as a snap
         // point.
         m.addSnapZone(point({5, 5, 0}, l_b));
         m.constrainToPlane(ON_Plane(ON_3dPoint(0, 0, 2), ON_3dVector(0, 0, 1)));
         m.removeConstraint();
       },
       {None, false, {"5.00,5.00,0.00"}, 0},
       {1, 1, 7},
       "1.00,1.00,7.00"},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    // A new manager and getter for each row keep constraints and the change flag from leaking into
    // the next one.
    pick::ConstraintSnapManager l_manager;
    CRhinoGetPoint l_getter;
    l_case.setUp(l_manager);
    l_manager.applyTo(l_getter);
    Constraints const l_got = constraintsOf(l_getter);
    EXPECT_EQ(l_got.kind, l_case.expected.kind);
    EXPECT_EQ(l_got.allowOff, l_case.expected.allowOff);
    EXPECT_EQ(l_got.snapPoints, l_case.expected.snapPoints);
    EXPECT_EQ(l_got.curvePieces, l_case.expected.curvePieces);
    EXPECT_EQ(text(l_getter.ConstrainedPoint(l_case.probe)), l_case.projected);
    // Applying uses up the pending change. This flag is what lets a later applyTo leave the getter
    // alone, as ConstraintsAreRebuiltOnlyAfterAChange relies on.
    EXPECT_FALSE(l_manager.changed());
  }
}

// Applying without zones makes free points allowed again, although they were just forbidden;
// otherwise no point could be picked at all. The search then returns a null tool and leaves the
// point as given. The last block of Failures shows the same setup without applyTo, which ends in
// an assertion.
TEST(ConstraintSnapManager, NoZoneAllowsFreePointsAndFindsNothing) {
  pick::ConstraintSnapManager l_manager;
  CRhinoGetPoint l_getter;
  l_manager.setFreePointsAllowed(false);
  l_manager.applyTo(l_getter);
  EXPECT_TRUE(l_manager.freePointsAllowed());
  ON_3dPoint l_point(1, 2, 3);
  EXPECT_FALSE(l_manager.findSnapTool(l_point));
  EXPECT_EQ(text(l_point), "1.00,2.00,3.00");
}

TEST(ConstraintSnapManager, ConstraintsAreRebuiltOnlyAfterAChange) {
  pick::ConstraintSnapManager l_manager;
  CRhinoGetPoint l_getter;
  l_manager.addSnapZone(point({1, 0, 0}, tool("A")));
  l_manager.applyTo(l_getter);
  // Emptying the getter behind the manager's back makes a rebuild visible: if the second applyTo
  // wrote anything, the snap point would return.
  l_getter.ClearSnapPoints();
  l_manager.applyTo(l_getter);
  EXPECT_TRUE(l_getter.SnapPoints().empty());
  // Free points are allowed from the start, so this sets the value already held. It still counts
  // as a change, and the next applyTo restores the snap point.
  l_manager.setFreePointsAllowed(true);
  l_manager.applyTo(l_getter);
  EXPECT_EQ(l_getter.SnapPoints().size(), 1u);
}

// The zone and tool found for points, one case per row: the zones, the points given in turn and
// the tools expected for them ("-" for none), with where the last point ends.
TEST(ConstraintSnapManager, SnapTable) {
  ToolPtr const l_a = tool("A");
  ToolPtr const l_b = tool("B");
  ToolPtr const l_c = tool("C");
  struct Case {
    const char* name;
    std::vector<pick::SnapZonePtr> zones;
    bool freePoints;
    std::vector<ON_3dPoint> points;
    // One entry for each entry of points, as the loop reads both with the same index.
    std::vector<std::string> tools;
    std::string lastPoint;
  };
  // {A, B} at the origin; C, A and B alone at 10, 20 and 30 on x.
  std::vector<pick::SnapZonePtr> const l_ranked = {point({0, 0, 0}, l_a), point({0, 0, 0}, l_b),
                                                   point({10, 0, 0}, l_c), point({20, 0, 0}, l_a),
                                                   point({30, 0, 0}, l_b)};
  // The ranked rows end at the origin, where A and B compete, and the earlier points build the
  // history. The previous tool wins first, then a tool not chosen yet, then the one whose first
  // choice came later. In the tolerance row the point 0.0002 is 0.0008 from A's zone and 0.0003
  // from B's. Both places print as 0.00, so there the tool name is what tells them apart.
  std::vector<Case> const l_cases = {
      {"free point outside every zone",
       {point({0, 0, 0}, l_a)},
       true,
       {{5, 5, 0}},
       {"-"},
       "5.00,5.00,0.00"},
      {"free points forbidden: a far point moves onto the nearest zone",
       {point({0, 0, 0}, l_a), segment({10, -5, 0}, {10, 5, 0}, l_b)},
       false,
       {{8, 3, 0}},
       {"B"},
       "10.00,3.00,0.00"},
      {"the first zone within the tolerance wins, even when the second is nearer",
       {point({-0.0006, 0, 0}, l_a), point({0.0005, 0, 0}, l_b)},
       true,
       {{0.0002, 0, 0}},
       {"A"},
       "0.00,0.00,0.00"},
      {"previous A: A again",
       l_ranked,
       true,
       {{20, 0, 0}, {0, 0, 0}},
       {"A", "A"},
       "0.00,0.00,0.00"},
      {"previous B: B again",
       l_ranked,
       true,
       {{30, 0, 0}, {0, 0, 0}},
       {"B", "B"},
       "0.00,0.00,0.00"},
      {"previous C, A chosen before and B never: B",
       l_ranked,
       true,
       {{20, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {"A", "C", "B"},
       "0.00,0.00,0.00"},
      {"previous C, B chosen before and A never: A",
       l_ranked,
       true,
       {{30, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {"B", "C", "A"},
       "0.00,0.00,0.00"},
      {"both chosen before, A first: B, whose first choice came later",
       l_ranked,
       true,
       {{20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {"A", "B", "C", "B"},
       "0.00,0.00,0.00"},
      {"both chosen before, B first: A",
       l_ranked,
       true,
       {{30, 0, 0}, {20, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {"B", "A", "C", "A"},
       "0.00,0.00,0.00"},
      {"repeats do not count: A, A, B, C then A",
       l_ranked,
       true,
       {{20, 0, 0}, {20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {"A", "A", "B", "C", "B"},
       "0.00,0.00,0.00"},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    pick::ConstraintSnapManager l_manager;
    CRhinoGetPoint l_getter;
    // Zones are copied for each row because rows share those of l_ranked through pointers, and
    // partitioning adds tools to the first of several equal zones in place. Without copies, one
    // row's merged tools would show up in the next.
    for (auto const& l_zone : l_case.zones)
      l_manager.addSnapZone(boost::make_shared<pick::SingleSnapZone>(
          static_cast<pick::SingleSnapZone const&>(*l_zone).domain(),
          static_cast<pick::SingleSnapZone const&>(*l_zone).tools()));
    l_manager.setFreePointsAllowed(l_case.freePoints);
    l_manager.applyTo(l_getter);
    ON_3dPoint l_point;
    for (std::size_t l_i = 0; l_i < l_case.points.size(); ++l_i) {
      // findSnapTool moves the point it is given, so each turn starts again from the row's own
      // point. The variable lives outside the loop to keep the last result for the final check.
      l_point = l_case.points[l_i];
      pick::SnapToolPtr const l_tool = l_manager.findSnapTool(l_point);
      // A null tool stands for a free point and is written "-". The cast is valid because the
      // zones in this table hold nothing but picktest tools.
      EXPECT_EQ(l_tool ? static_cast<Tool const&>(*l_tool).a_name : "-", l_case.tools[l_i])
          << "point " << l_i;
    }
    EXPECT_EQ(text(l_point), l_case.lastPoint);
  }
}

// With no previous tool, the tool made first is taken, wherever the tools lie in memory: here
// the one made first lies after the other, and is registered last.
TEST(ConstraintSnapManager, FirstToolOfTheZoneWithoutHistory) {
  // Room for two tools at addresses chosen by the test. It is declared before the pointers and the
  // manager, so it is destroyed after them and their destructor calls still find valid storage.
  alignas(Tool) unsigned char l_room[2 * sizeof(Tool)];
  // The tools live in the local array, so releasing one must run its destructor without freeing
  // memory.
  auto const l_destroy = [](Tool* p_tool) { p_tool->~Tool(); };
  ToolPtr const l_first(new (l_room + sizeof(Tool)) Tool("made first"), l_destroy);
  ToolPtr const l_second(new (l_room) Tool("made second"), l_destroy);
  // Guards the premise: if the tool made first also had the lower address, choosing by address
  // would pass unnoticed.
  ASSERT_LT(static_cast<void*>(l_second.get()), static_cast<void*>(l_first.get()));
  pick::ConstraintSnapManager l_manager;
  CRhinoGetPoint l_getter;
  // Both zones lie on one point, so their tools compete there. Registering the second tool first
  // rules out registration order as the reason for the result.
  l_manager.addSnapZone(point({0, 0, 0}, l_second));
  l_manager.addSnapZone(point({0, 0, 0}, l_first));
  l_manager.applyTo(l_getter);
  ON_3dPoint l_point(0, 0, 0);
  EXPECT_EQ(l_manager.findSnapTool(l_point), l_first);
}

TEST(ConstraintSnapManager, ARebuiltToolThatIsTheSameIsKept) {
  pick::ConstraintSnapManager l_manager;
  CRhinoGetPoint l_getter;
  // Both tools have target 7, so Tool::isSame takes them for one although they are different
  // objects with different names.
  ToolPtr const l_before = tool("rebuilt", 7);
  ToolPtr const l_after = tool("rebuilt again", 7);
  l_manager.addSnapZone(point({10, 0, 0}, l_before));
  l_manager.addSnapZone(point({0, 0, 0}, l_after));
  l_manager.addSnapZone(point({0, 0, 0}, tool("never chosen")));
  l_manager.applyTo(l_getter);
  ON_3dPoint l_point(10, 0, 0);
  EXPECT_EQ(l_manager.findSnapTool(l_point), l_before);
  l_point = ON_3dPoint(0, 0, 0);
  // The tool returned must be the object registered at this point, not the equal one remembered
  // from the previous search.
  EXPECT_EQ(l_manager.findSnapTool(l_point), l_after);
  // Finding a tool also notifies it: onSnap has run exactly once on l_after, with the snapped
  // place.
  ASSERT_EQ(l_after->a_snapped.size(), 1u);
  EXPECT_EQ(text(l_after->a_snapped.front()), "0.00,0.00,0.00");
}

TEST(ConstraintSnapManager, HistorySurvivesClearingUntilZonesAreCleared) {
  pick::ConstraintSnapManager l_manager;
  CRhinoGetPoint l_getter;
  ToolPtr const l_a = tool("A");
  ToolPtr const l_b = tool("B");
  ToolPtr const l_c = tool("C");
  l_manager.addSnapZone(point({20, 0, 0}, l_a));
  l_manager.addSnapZone(point({10, 0, 0}, l_c));
  l_manager.applyTo(l_getter);
  // The points are taken by value because findSnapTool changes its argument. The two searches
  // leave C as the previous tool and A as chosen before.
  for (ON_3dPoint l_point : {ON_3dPoint(20, 0, 0), ON_3dPoint(10, 0, 0)})
    l_manager.findSnapTool(l_point);
  // The history is gone: A and B both unranked, A, made first, wins.
  l_manager.clearSnapTools();
  // With the old history, B would win here as the tool not chosen yet. Expecting A shows that
  // clearSnapTools dropped the ranking. B is registered first, so the order of the zones cannot
  // explain the result either.
  l_manager.addSnapZone(point({0, 0, 0}, l_b));
  l_manager.addSnapZone(point({0, 0, 0}, l_a));
  l_manager.applyTo(l_getter);
  ON_3dPoint l_point(0, 0, 0);
  EXPECT_EQ(l_manager.findSnapTool(l_point), l_a);
}

// Assertions are compared by the text of the failed condition, so renaming a variable inside one
// of them breaks these checks.
TEST(ConstraintSnapManager, Failures) {
  {
    pick::ConstraintSnapManager l_manager;
    CRhinoGetPoint l_getter;
    // A zone without tools can be added and applied; the assertion comes when a search reaches it
    // and has nothing to choose from.
    l_manager.addSnapZone(boost::make_shared<pick::SingleSnapZone>(
        on::domain3d::DomainPtr(new on::domain3d::Point(ON_3dPoint(0, 0, 0))), pick::SnapTools()));
    l_manager.applyTo(l_getter);
    ON_3dPoint l_point(0, 0, 0);
    EXPECT_EQ(twtest::assertionOf([&] { l_manager.findSnapTool(l_point); }), L"!l_tools->empty()");
  }
  {
    // Free points forbidden and no zone, before any get.
    pick::ConstraintSnapManager l_manager;
    l_manager.setFreePointsAllowed(false);
    ON_3dPoint l_point(0, 0, 0);
    EXPECT_EQ(twtest::assertionOf([&] { l_manager.findSnapTool(l_point); }),
              L"!a_snaptools.empty()");
  }
}

}  // namespace
