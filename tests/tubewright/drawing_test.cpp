// Pipe and elbow geometry without a host: bend surfaces of curvature elbows, circle recognition,
// the known radii and the pipelines' draw mode.
#include <cmath>
#include <memory>

#include <platform/on.h>

#include "../support/CurveFixtures.h"
#include "Circle.h"
#include "Pipe.h"
#include "PipelineDrawMode.h"
#include "RadiusManager.h"
#include "common/core/TW_error.h"
#include "elbow/CurvatureElbow.h"
#include "elbow_support.h"
#include "fixture.h"

namespace tubewright_test {
namespace {

using Catch = TW_error::TW_Exception;

// Checks bend surfaces on elbows of one curvature class, "R", built over pipe class "P", where DN
// 50 bends at 0.1, that is 100 mm. A test asks elbow() for a joint at the origin between two
// directions, then compares the surface with the fillet the elbow computed, so arc, angle and
// surface have to agree. "P" gets no section here, so the expected pipe radius comes from the
// nominal size alone.
class BendSurfaceTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    a_pipes = new pipingStandard::pipe::Class(L"P");
    a_class = new TestCurvatureClass(L"R", a_pipes);
    a_class->bend(dn(50), 0.1);
  }
  // The elbow classes go before the base fixture is torn down, in the reverse order of SetUp, so
  // no "R" stays registered for the next test.
  void TearDown() override {
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }
  // The cast is unchecked: it holds because the class is a curvature class, and DN 50 is the one
  // size SetUp gave a bend. The vertex is the origin, so a later setVertex(p) moves the bend by
  // exactly p.
  tw::elbow::CurvatureElbow elbow(ON_3dVector const& p_first, ON_3dVector const& p_second) {
    return tw::elbow::CurvatureElbow(
        boost::static_pointer_cast<pipingStandard::elbow::CurvatureCurvedPipe>(
            a_class->curvedPipe(dn(50))),
        ON_3dPoint(0, 0, 0), p_first, p_second);
  }
  pipingStandard::pipe::Class* a_pipes;
  TestCurvatureClass* a_class;
};

// The surface starts with the pipe's circle at the arc's start, normal to the incoming
// direction, and ends with it at the arc's end, normal to the outgoing one, turning about the
// arc's axis.
TEST_F(BendSurfaceTest, TurnsThePipeCircleFromTheArcStartToItsEnd) {
  struct Row {
    char const* name;
    ON_3dVector first, second;
  };
  // The directions differ in length on purpose, as only the angle between them may count: (5,0,0)
  // and (3,3,0) give 45 degrees, (0,0,2) and (-1,0,-1) give 135.
  Row const l_rows[] = {
      {"right angle", {1, 0, 0}, {0, 1, 0}},
      {"45 degrees, long directions", {5, 0, 0}, {3, 3, 0}},
      {"obtuse, out of the plane", {0, 0, 2}, {-1, 0, -1}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    tw::elbow::CurvatureElbow l_elbow = elbow(l_row.first, l_row.second);
    ON_RevSurface const* const l_surface = ON_RevSurface::Cast(&l_elbow.surface());
    ASSERT_NE(l_surface, nullptr);
    fillet::Fillet::Results const& l_fillet = l_elbow.fillet().a_results;
    ON_Arc const& l_arc = l_fillet.a_arc.value();
    double const l_angle = l_fillet.a_angle.value();
    EXPECT_DOUBLE_EQ(l_surface->m_angle[0], 0.0);
    EXPECT_DOUBLE_EQ(l_surface->m_angle[1], l_angle);
    EXPECT_LT(l_surface->m_axis.from.DistanceTo(l_arc.Center()), 1e-9);
    ON_3dVector const l_axis = l_surface->m_axis.to - l_surface->m_axis.from;
    // IsParallelTo answers 1 for parallel, -1 for opposite and 0 for neither. Comparing with 1
    // also fixes the sense of the axis; an opposite axis would sweep the same angle the other way.
    EXPECT_TRUE(l_axis.IsParallelTo(l_arc.Normal(), 1e-9) == 1);
    ON_Interval const l_v = l_surface->Domain(1);
    // The second surface parameter runs along the pipe circle and the first is the angle turned.
    // Three unevenly spaced points are taken on each of the two end rims, at angle 0 and at the
    // full angle.
    for (double const l_s : {0.0, 0.3, 0.75}) {
      for (double const l_u : {0.0, l_angle}) {
        ON_3dPoint const l_point = l_surface->PointAt(l_u, l_v.ParameterAt(l_s));
        ON_3dPoint const l_centre = l_u == 0.0 ? l_elbow.firstEnd() : l_elbow.secondEnd();
        ON_3dVector const l_normal =
            l_u == 0.0 ? l_elbow.firstDirection() : l_elbow.secondDirection();
        // 25 is half of DN 50. Together with the zero dot product below, it puts the point on the
        // circle: right distance from the end's centre, and in the plane normal to the end's
        // direction.
        EXPECT_NEAR(l_point.DistanceTo(l_centre), 25.0, 1e-9);
        EXPECT_NEAR((l_point - l_centre) * l_normal, 0.0, 1e-9);
      }
    }
  }
}

TEST_F(BendSurfaceTest, FollowsTheVertexAndTheDirections) {
  tw::elbow::CurvatureElbow l_elbow = elbow({1, 0, 0}, {0, 1, 0});
  // A copy, not a pointer: the setters below change the elbow's surface, and the old axis must
  // survive for the comparison.
  ON_RevSurface const l_before = *ON_RevSurface::Cast(&l_elbow.surface());
  l_elbow.setVertex(ON_3dPoint(10, 20, 30));
  ON_RevSurface const* const l_moved = ON_RevSurface::Cast(&l_elbow.surface());
  EXPECT_LT(l_moved->m_axis.from.DistanceTo(l_before.m_axis.from + ON_3dVector(10, 20, 30)), 1e-9);
  // (1,0,0) to (-1,1,0) is a turn of 135 degrees, hence 3π/4. The surface is fetched again after
  // the change rather than read through l_moved.
  l_elbow.setSecondDirection(ON_3dVector(-1, 1, 0));
  EXPECT_DOUBLE_EQ(ON_RevSurface::Cast(&l_elbow.surface())->m_angle[1], 3 * M_PI / 4);
}

// A revolve the host refuses (a null axis) fails the assertion.
TEST_F(BendSurfaceTest, RefusedRevolveFails) {
  // The same circle and axis point serve both calls, so the direction of the axis is the only
  // difference between the accepted revolve and the refused one. The caller owns the returned
  // surface.
  nominalSize::Circle const l_circle(ON_Plane::World_xy, dn(50));
  std::unique_ptr<ON_Surface> const l_surface(
      tw::Pipe::revolveCircle(l_circle, ON_3dPoint(100, 0, 0), ON_3dVector(0, 1, 0), M_PI / 2));
  EXPECT_NE(l_surface, nullptr);
  try {
    tw::Pipe::revolveCircle(l_circle, ON_3dPoint(100, 0, 0), ON_3dVector(0, 0, 0), M_PI / 2);
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_return");
  }
}

using twtest::arcCurve;
using twtest::ellipse;
using twtest::nurbsArc;
using twtest::square;

// Circles among host geometry; poly-curves only when every segment lies on the first one's.
TEST(CircleRecognitionTest, Table) {
  ON_3dPoint const O(0, 0, 0), C(5, 0, 0);
  ON_3dVector const Z(0, 0, 1), X(1, 0, 0);
  struct Row {
    char const* name;
    std::vector<ON_Curve*> segments;  // one curve, or the segments of a poly-curve (two or more)
    bool circle;
    double radius = 0;
    ON_3dPoint centre = ON_3dPoint(0, 0, 0);
  };
  // An open arc counts as its whole circle, so the arc of 1 radian still gives radius 3. The false
  // poly-curves each break one condition: centre, radius, plane or kind of segment. The stray
  // NURBS arc sits in the middle, so checking just the first and last segments would miss it.
  std::vector<Row> const l_rows = {
      {"whole arc curve", {arcCurve(C, Z, 3, 0, 2 * M_PI)}, true, 3, C},
      {"open arc curve", {arcCurve(C, Z, 3, 0, 1)}, true, 3, C},
      {"NURBS circle", {nurbsArc(C, 4, 0, 2 * M_PI)}, true, 4, C},
      {"line", {new ON_LineCurve(O, C)}, false},
      {"two arcs of one circle",
       {arcCurve(C, Z, 3, 0, M_PI), arcCurve(C, Z, 3, M_PI, 2 * M_PI)},
       true,
       3,
       C},
      {"arc then NURBS arc of one circle",
       {arcCurve(C, Z, 3, 0, M_PI), nurbsArc(C, 3, M_PI, 2 * M_PI)},
       true,
       3,
       C},
      {"two arcs of one radius, other centres",
       {arcCurve(C, Z, 3, 0, M_PI), arcCurve(O, Z, 3, M_PI, 2 * M_PI)},
       false},
      {"arcs of other radii",
       {arcCurve(C, Z, 3, 0, M_PI), arcCurve(C, Z, 3.5, M_PI, 2 * M_PI)},
       false},
      {"a NURBS arc off the circle before one on it",
       {arcCurve(C, Z, 3, 0, M_PI / 2), nurbsArc(O, 3, M_PI / 2, M_PI),
        nurbsArc(C, 3, M_PI, 2 * M_PI)},
       false},
      {"arcs of one circle in perpendicular planes",
       {arcCurve(C, Z, 3, 0, M_PI), arcCurve(C, X, 3, 0, M_PI)},
       false},
      {"an arc and a line", {arcCurve(C, Z, 3, 0, M_PI), new ON_LineCurve(O, C)}, false},
      {"a line and an arc", {new ON_LineCurve(O, C), arcCurve(C, Z, 3, 0, M_PI)}, false},
      {"ellipse", {ellipse(C, 3, 4)}, false},
      {"closed polyline", {square(C, 3)}, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::unique_ptr<ON_Geometry> l_geometry;
    if (l_row.segments.size() == 1) {
      l_geometry.reset(l_row.segments.front());
    } else {
      // The poly-curve is owned before anything is appended, since a failed ASSERT leaves the test
      // at once. Append hands each segment over to it, so the row's raw pointers must not be
      // deleted separately.
      auto* const l_polyCurve = new ON_PolyCurve;
      l_geometry.reset(l_polyCurve);
      for (ON_Curve* const l_segment : l_row.segments) ASSERT_TRUE(l_polyCurve->Append(l_segment));
    }
    ON_Circle l_circle;
    EXPECT_EQ(on::Circle::IsCircle(l_geometry.get(), l_circle), l_row.circle);
    if (!l_row.circle) continue;
    EXPECT_NEAR(l_circle.Radius(), l_row.radius, 1e-9);
    EXPECT_LT(l_circle.Center().DistanceTo(l_row.centre), 1e-9);
  }
  // Geometry that is no curve is a plain "no", whereas a poly-curve without segments breaks a
  // precondition and raises the assertion.
  ON_Circle l_circle;
  ON_Point const l_point(1, 2, 3);
  EXPECT_FALSE(on::Circle::IsCircle(&l_point, l_circle));
  ON_PolyCurve const l_empty;
  try {
    on::Circle::IsCircle(&l_empty, l_circle);
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_nbSeg > 0");
  }
}

TEST(RadiusManagerTest, ScaleMultipliesEveryKnownRadius) {
  // This is a reference to the manager's own static set, so the assignments set its state
  // directly, and the final clear() keeps these radii from reaching other tests.
  std::set<double>& l_radii = tw::RadiusManager::Get_Radii();
  l_radii = {0.05, 0.1};
  tw::RadiusManager::scale(1000);
  EXPECT_EQ(l_radii, (std::set<double>{50, 100}));
  l_radii = {2, 3};
  // Scaling by 0 sends both 2 and 3 to 0, and a set keeps one of them.
  tw::RadiusManager::scale(0);
  EXPECT_EQ(l_radii, std::set<double>{0});
  l_radii.clear();
}

TEST(DrawModeTest, AxesAtLoadWithItsTexts) {
  // This reads the mode as it stands at load, so it holds only while no earlier test in the same
  // process has changed it.
  EXPECT_EQ(tw::pipeline::drawMode(), static_cast<int>(tw::Axes));
  EXPECT_EQ(tw::toText(tw::Axes), L"Axes");
  EXPECT_EQ(tw::toText(tw::PipesAndBents), L"PipesAndBents");
  EXPECT_EQ(tw::toText(static_cast<tw::PipelineDrawMode>(2)), L"");
}

}  // namespace
}  // namespace tubewright_test
