// Common perpendiculars, planes through a line, circle comparison and plane predicates.

#include <cmath>

#include <platform/on/circle.h>
#include <platform/on/plane.h>

#include "on/Circle.h"
#include "on/CommonPerpendicular.h"
#include "on/PlaneThroughLine.h"
#include "support.h"

using namespace geomtest;

namespace {
// Turns the degree angles of these tests into radians, and a quarter of a turn is c_pi / 2.
double const c_pi = 3.141592653589793;
}

// Each test starts from the tolerances GeomTest sets, 0.001 and one degree; the limits in
// CircleComparison follow from the first.
class Perpendiculars : public GeomTest {};

// The first line runs along x through the origin, the second along z through (0, 1, 1). Their
// nearest points are (0, 0, 0) and (0, 1, 0), one unit apart. From (0, 1, 1) that takes one step
// against z, hence h2 = -1.
TEST_F(Perpendiculars, SkewLines) {
  on::CommonPerpendicular const l_perpendicular(ON_3dPoint(0., 0., 0.), ON_3dVector(1., 0., 0.),
                                                ON_3dPoint(0., 1., 1.), ON_3dVector(0., 0., 1.));
  EXPECT_DOUBLE_EQ(l_perpendicular.p1(), 0.);
  EXPECT_DOUBLE_EQ(l_perpendicular.p2(), -1.);
  EXPECT_DOUBLE_EQ(l_perpendicular.h1(), 0.);
  EXPECT_DOUBLE_EQ(l_perpendicular.h2(), -1.);
  EXPECT_EQ(l_perpendicular.H1(), ON_3dPoint(0., 0., 0.));
  EXPECT_EQ(l_perpendicular.H2(), ON_3dPoint(0., 1., 0.));
  EXPECT_DOUBLE_EQ(l_perpendicular.lengthSquared(), 1.);
  EXPECT_DOUBLE_EQ(l_perpendicular.length(), 1.);
  EXPECT_FALSE(l_perpendicular.isTiny(0.01));
}

TEST_F(Perpendiculars, MeetingLines) {
  // Gives a direction of length 1. The second line passes (4 - 3, 5 - 3, 3) = (1, 2, 3), the first
  // line's own start point, so H1 has x = 1 and the length is zero up to rounding.
  double const l_s = std::sqrt(0.5);
  on::CommonPerpendicular const l_perpendicular(ON_3dPoint(1., 2., 3.), ON_3dVector(1., 0., 0.),
                                                ON_3dPoint(4., 5., 3.), ON_3dVector(l_s, l_s, 0.));
  EXPECT_TRUE(l_perpendicular.isTiny(1e-9));
  EXPECT_NEAR(l_perpendicular.H1().x, 1., 1e-12);
  EXPECT_NEAR(l_perpendicular.length(), 0., 1e-6);
}

TEST_F(Perpendiculars, ParallelLinesAreNotFinite) {
  on::CommonPerpendicular const l_perpendicular(ON_3dPoint(0., 0., 0.), ON_3dVector(1., 0., 0.),
                                                ON_3dPoint(0., 1., 0.), ON_3dVector(-1., 0., 0.));
  // Parallel lines have no single common perpendicular. The constructor still returns, and
  // isfinite is false for infinity and NaN alike, so either result passes.
  EXPECT_FALSE(std::isfinite(l_perpendicular.h1()));
}

TEST_F(Perpendiculars, PlaneThroughLineAndPoint) {
  on::PlaneThroughLine l_plane(on::Line(ON_3dPoint(0., 0., 0.), ON_3dPoint(10., 0., 0.)));
  // A line alone fixes no plane: the pointer stays null, and on2dto3d asserts, until on3dto2d has
  // seen a point.
  EXPECT_FALSE(l_plane.get_plane());
  EXPECT_TW_ASSERT(l_plane.on2dto3d(ON_2dPoint(1., 1.)), L"a_plane");
  ON_3dPoint const l_point(3., 0., -4.);
  ON_2dPoint const l_2d = l_plane.on3dto2d(l_point);
  // The point lies 3 along the line and 4 away from it. The second coordinate is that distance,
  // positive although z is -4.
  EXPECT_DOUBLE_EQ(l_2d.x, 3.);
  EXPECT_DOUBLE_EQ(l_2d.y, 4.);
  ASSERT_TRUE(l_plane.get_plane());
  EXPECT_LT(l_plane.on2dto3d(l_2d).DistanceTo(l_point), 1e-12);

  ON_2dPoint const l_onLine = l_plane.on3dto2d(ON_3dPoint(6., 0., 0.));
  EXPECT_DOUBLE_EQ(l_onLine.x, 6.);
  EXPECT_EQ(l_onLine.y, 0.);

  boost::shared_ptr<ON_Plane const> const l_shared = l_plane.get_plane();
  on::PlaneThroughLine l_assigned(on::Line(ON_3dPoint(), ON_3dPoint(1., 0., 0.)));
  // Assignment shares the plane object with its source, while copy construction makes a separate
  // plane of equal value.
  l_assigned = l_plane;
  EXPECT_EQ(l_assigned.get_plane(), l_shared);
  on::PlaneThroughLine const l_copy(l_plane);
  EXPECT_NE(l_copy.get_plane(), l_shared);
  EXPECT_TRUE(*l_copy.get_plane() == *l_shared);
  // Reversing the line also drops its plane, so a new point is needed before on2dto3d can be used
  // again.
  l_plane.swap();
  EXPECT_FALSE(l_plane.get_plane());
  EXPECT_EQ(l_plane.get_line().from(), ON_3dPoint(10., 0., 0.));
}

TEST_F(Perpendiculars, PlaneThroughLineWithAngularSteps) {
  on::PlaneThroughLine l_plane(on::Line(ON_3dPoint(0., 0., 0.), ON_3dPoint(0., 0., 10.)));
  ON_Plane const l_reference;  // world XY
  // Nearest to a point at 80 degrees among steps of 90 degrees: the plane at 90 degrees.
  ON_3dPoint const l_point(std::cos(80. * c_pi / 180.), std::sin(80. * c_pi / 180.), 2.);
  ON_2dPoint const l_2d = l_plane.on3dto2d(l_point, l_reference, c_pi / 2.);
  // The line is the z axis, so the first coordinate is the height 2. The point is 10 degrees off
  // the chosen plane at radius 1, so the second is cos(10 degrees) = sin(80 degrees), about 0.985.
  EXPECT_DOUBLE_EQ(l_2d.x, 2.);
  EXPECT_GE(l_2d.y, 0.);
  EXPECT_NEAR(l_2d.y, std::sin(80. * c_pi / 180.), 1e-12);
  ON_3dPoint const l_back = l_plane.on2dto3d(l_2d);
  // The stepped plane misses the point, so the round trip gives its projection: x drops from about
  // 0.174 to 0 and y is kept.
  EXPECT_NEAR(l_back.x, 0., 1e-12);
  EXPECT_NEAR(l_back.y, l_point.y, 1e-12);

  // The result never has a negative second coordinate.
  ON_2dPoint const l_below = l_plane.on3dto2d(ON_3dPoint(0., -3., 1.), l_reference, c_pi / 2.);
  EXPECT_NEAR(l_below.y, 3., 1e-12);
  EXPECT_NEAR(l_plane.on2dto3d(l_below).y, -3., 1e-12);

  EXPECT_TW_ASSERT(l_plane.on3dto2d(l_point, l_reference, 0.), L"p_angularStep > 0.");
}

TEST_F(Perpendiculars, CircleComparison) {
  ON_Plane const l_xy;
  ON_Plane l_flipped(ON_3dPoint(0., 0., 0.), ON_3dVector(0., 0., -1.));
  ON_Plane l_tilted(ON_3dPoint(0., 0., 0.), ON_3dVector(0., 1., 1.));
  ON_Plane l_moved(ON_3dPoint(0.02, 0., 0.), ON_3dVector(0., 0., 1.));
  ON_Plane l_nearby(ON_3dPoint(0.009, 0., 0.), ON_3dVector(0., 0., 1.));
  EXPECT_EQ(static_cast<int>(on::Circle::Different), 0);
  EXPECT_EQ(static_cast<int>(on::Circle::Same), 1);
  EXPECT_EQ(static_cast<int>(on::Circle::Opposite), 2);
  // With tolerance 0.001 and radius 10 the limit is 0.01: differences of 0.0005 and 0.009 pass,
  // 0.02 does not. A fixed limit of 0.001 would refuse the centre offset of 0.009.
  struct Row {
    char const* name;
    ON_Circle a, b;
    on::Circle::CompareStatus expected;
  } const l_rows[] = {
      {"same", ON_Circle(l_xy, 10.), ON_Circle(l_xy, 10.), on::Circle::Same},
      {"radius within the relative tolerance", ON_Circle(l_xy, 10.), ON_Circle(l_xy, 10.0005),
       on::Circle::Same},
      {"radius beyond it", ON_Circle(l_xy, 10.), ON_Circle(l_xy, 10.02), on::Circle::Different},
      {"opposite normals", ON_Circle(l_xy, 10.), ON_Circle(l_flipped, 10.), on::Circle::Opposite},
      {"tilted normal", ON_Circle(l_xy, 10.), ON_Circle(l_tilted, 10.), on::Circle::Different},
      {"centre within tolerance times radius", ON_Circle(l_xy, 10.), ON_Circle(l_nearby, 10.),
       on::Circle::Same},
      {"centre beyond it", ON_Circle(l_xy, 10.), ON_Circle(l_moved, 10.), on::Circle::Different},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(on::Circle::Compare(l_row.a, l_row.b), l_row.expected);
  }
  // A wider model tolerance applies at once.
  ScopedTolerances l_scope(0.01, c_pi / 180.);
  // The limit is now 0.01 * 10 = 0.1, so 0.02 passes and 0.2 does not. l_scope has to outlive both
  // checks, because its destructor restores the defaults.
  EXPECT_EQ(on::Circle::Compare(ON_Circle(l_xy, 10.), ON_Circle(l_xy, 10.02)), on::Circle::Same);
  EXPECT_EQ(on::Circle::Compare(ON_Circle(l_xy, 10.), ON_Circle(l_xy, 10.2)),
            on::Circle::Different);
}

TEST_F(Perpendiculars, OppositePlanes) {
  ON_Plane const l_a(ON_3dPoint(0., 0., 0.), ON_3dVector(0., 0., 1.));
  ON_Plane const l_facing(ON_3dPoint(0., 0., 5.), ON_3dVector(0., 0., -1.));
  ON_Plane const l_sameOrigin(ON_3dPoint(0., 0., 0.), ON_3dVector(0., 0., -1.));
  ON_Plane const l_offAxis(ON_3dPoint(1., 0., 5.), ON_3dVector(0., 0., -1.));
  ON_Plane const l_parallel(ON_3dPoint(0., 0., 5.), ON_3dVector(0., 0., 1.));
  // True needs opposed normals and distinct origins whose offset runs along the normal. Each false
  // case breaks one condition: no offset, a shift of 1 in x, equal normals.
  EXPECT_TRUE(on::areOpposite(l_a, l_facing));
  EXPECT_FALSE(on::areOpposite(l_a, l_sameOrigin));
  EXPECT_FALSE(on::areOpposite(l_a, l_offAxis));
  EXPECT_FALSE(on::areOpposite(l_a, l_parallel));
}
