// The 2-D domains on their own: closest points and distances, construction checks, and convex
// regions kept convex by repeated cuts.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "shapes.h"

namespace domains2d_test {

using namespace geomtest;
using namespace on::domain2d;

namespace {

ON_2dPoint P(double p_x, double p_y) { return ON_2dPoint(p_x, p_y); }
ON_2dVector V(double p_x, double p_y) { return ON_2dVector(p_x, p_y); }

struct ClosestRow {
  char const* name;
  ON_2dPoint point;
  ON_2dPoint expected;
  double distance;
};

// closestPoint moves the point to the expected one and returns the distance; distanceTo agrees
// and leaves the caller's point alone.
void checkClosest(Intersectable const& p_domain, std::vector<ClosestRow> const& p_rows) {
  for (ClosestRow const& l_row : p_rows) {
    SCOPED_TRACE(l_row.name);
    ON_2dPoint const l_original = l_row.point;
    EXPECT_NEAR(p_domain.distanceTo(l_original), l_row.distance, 1e-12);
    EXPECT_EQ(l_original, l_row.point);
    ON_2dPoint l_moved = l_row.point;
    EXPECT_NEAR(p_domain.closestPoint(l_moved), l_row.distance, 1e-12);
    EXPECT_NEAR(l_moved.x, l_row.expected.x, 1e-12);
    EXPECT_NEAR(l_moved.y, l_row.expected.y, 1e-12);
    if (l_row.distance == 0.) {
      EXPECT_EQ(l_moved, l_row.point);
    }
    // The moved point is in the domain.
    EXPECT_NEAR(p_domain.distanceTo(l_moved), 0., 1e-9);
  }
}

}  // namespace

class Domains2d : public GeomTest {};

TEST_F(Domains2d, PointLineSemiLineSegment) {
  checkClosest(Point(1., 2.),
               {{"anywhere", P(4., 6.), P(1., 2.), 5.}, {"itself", P(1., 2.), P(1., 2.), 0.}});
  checkClosest(Line(0., 2., 4.),
               {{"above", P(7., -1.), P(7., 2.), 3.}, {"on it", P(1., 2.), P(1., 2.), 0.}});
  checkClosest(SemiLine(P(0., 0.), V(2., 0.)),
               {{"beside", P(3., 4.), P(3., 0.), 4.}, {"behind", P(-3., 4.), P(0., 0.), 5.}});
  checkClosest(Segment(P(0., 0.), P(3., 4.)), {{"before", P(-1., 0.), P(0., 0.), 1.},
                                               {"beyond", P(6., 8.), P(3., 4.), 5.},
                                               {"beside", P(4., -3.), P(0., 0.), 5.}});
  Line const l_line(0., 1., 0.);
  EXPECT_TRUE(l_line.contains(P(5., 0.0009)));
  EXPECT_FALSE(l_line.contains(P(5., 0.0011)));
  EXPECT_TRUE(l_line.contains(Segment(P(0., 0.0005), P(3., -0.0005))));
  EXPECT_NULL_VECTOR(Segment(P(1., 1.), P(1., 1.)));
}

TEST_F(Domains2d, HalfPlane) {
  double const T = 0.001;
  HalfPlane const l_above(0., 1., 0.);
  EXPECT_TRUE(l_above.contains(P(5., 0.)));
  EXPECT_TRUE(l_above.contains(P(3., -T / 2.)));
  EXPECT_FALSE(l_above.contains(P(0., -2. * T)));
  checkClosest(l_above, {{"below", P(0., -2. * T), P(0., 0.), 2. * T},
                         {"in the band", P(4., -T / 2.), P(4., -T / 2.), 0.},
                         {"above", P(4., 9.), P(4., 9.), 0.}});
  HalfPlane const l_high(0., 2., 4.);
  EXPECT_EQ(l_high.normal(), V(0., 1.));
  EXPECT_EQ(l_high.direction(), V(1., 0.));
  EXPECT_DOUBLE_EQ(l_high.distanceTo(P(7., -1.)), 3.);
  EXPECT_TW_ASSERT(HalfPlane(0., 0., 1.), L"l_status");
  EXPECT_TW_ASSERT(HalfPlane(std::nan(""), 1., 1.), L"a_initial_xCoeff");
  // A wider tolerance widens the band at once.
  ScopedTolerances l_scope(0.01, 3.141592653589793 / 180.);
  EXPECT_TRUE(l_above.contains(P(0., -2. * T)));
}

TEST_F(Domains2d, BoundingBox) {
  BoundingBox const l_box(on::Interval(0., 2.), on::Interval(0., 1.));
  checkClosest(l_box, {{"inside", P(1., 0.5), P(1., 0.5), 0.},
                       {"right", P(3., 0.5), P(2., 0.5), 1.},
                       {"below left", P(-3., -4.), P(0., 0.), 5.},
                       {"just above, no tolerance", P(1., 1. + 1e-12), P(1., 1.), 1e-12},
                       {"on a corner", P(2., 1.), P(2., 1.), 0.}});
  checkClosest(BoundingBox(on::Interval(0., 2.), on::Interval(1., 1.)),
               {{"flat box", P(1., 3.), P(1., 1.), 2.}});
  double const l_inf = std::numeric_limits<double>::infinity();
  EXPECT_TW_ASSERT(BoundingBox(on::Interval(-l_inf, 1.), on::Interval(0., l_inf)), L"a_x.lower()");
  EXPECT_TW_ASSERT(BoundingBox(on::Interval(0., l_inf), on::Interval(0., l_inf)), L"a_x.upper()");
  EXPECT_TW_ASSERT(BoundingBox(on::Interval(0., 1.), on::Interval(-l_inf, 1.)), L"a_y.lower()");
  EXPECT_TW_ASSERT(BoundingBox(on::Interval(0., 1.), on::Interval(0., l_inf)), L"a_y.upper()");
}

TEST_F(Domains2d, PolylineConstruction) {
  ConvexInfinitePolyline const l_u(V(0., 1.), {P(0., 0.), P(2., 0.)}, V(0., 1.));
  EXPECT_EQ(l_u.get_points().size(), 2u);
  checkClosest(l_u, {{"inside", P(1., 5.), P(1., 5.), 0.},
                     {"below", P(1., -3.), P(1., 0.), 3.},
                     {"left", P(-1., 5.), P(0., 5.), 1.},
                     {"below left", P(-3., -4.), P(0., 0.), 5.},
                     {"far, nearly along a side", P(3., 500.), P(2., 500.), 1.}});

  ConvexInfinitePolyline const l_quadrant(V(1., 0.), {P(0., 0.)}, V(0., 1.));
  EXPECT_EQ(l_quadrant.get_start().get_direction(), V(0., 1.));
  EXPECT_EQ(l_quadrant.get_end().get_direction(), V(1., 0.));
  EXPECT_EQ(l_quadrant.distanceTo(P(3., 3.)), 0.);
  EXPECT_DOUBLE_EQ(l_quadrant.distanceTo(P(-1., 3.)), 1.);

  ConvexInfinitePolyline const l_straightOn(V(0., 1.), {P(0., 0.), P(1., 0.), P(2., 0.)},
                                            V(0., 1.));
  EXPECT_EQ(l_straightOn.get_points(), (std::list<ON_2dPoint>{P(0., 0.), P(2., 0.)}));

  ConvexInfinitePolyline const l_strip(V(1., 0.), {P(0., 0.), P(0., 1.)}, V(1., 0.));
  EXPECT_EQ(l_strip.get_points(), (std::list<ON_2dPoint>{P(0., 1.), P(0., 0.)}));
  EXPECT_EQ(l_strip.distanceTo(P(5., 0.5)), 0.);
  EXPECT_DOUBLE_EQ(l_strip.distanceTo(P(5., 3.)), 2.);

  // A first point where the boundary runs straight on is dropped; the start half-line then
  // starts at the first kept vertex, so no piece of the boundary is lost.
  ConvexInfinitePolyline const l_dropped(V(0., 1.), {P(0., 1.), P(0., 0.), P(2., 0.)}, V(0., 1.));
  EXPECT_EQ(l_dropped.get_points(), (std::list<ON_2dPoint>{P(0., 0.), P(2., 0.)}));
  EXPECT_EQ(l_dropped.get_start().get_origin(), P(0., 0.));
  EXPECT_DOUBLE_EQ(l_dropped.distanceTo(P(-1., 0.5)), 1.);

  EXPECT_TW_ASSERT(ConvexInfinitePolyline(V(-1., 0.), {P(0., 0.)}, V(1., 0.)),
                   L"!a_points.empty()");
  EXPECT_TW_ASSERT(ConvexInfinitePolyline(V(0., 1.), {}, V(0., 1.)), L"empty()");
  EXPECT_TW_ASSERT(ConvexInfinitePolyline(V(-1., 0.), {P(0., 0.), P(2., 1.), P(3., 0.)}, V(0., 1.)),
                   L"l_ortho * l_current > 0.");
}

TEST_F(Domains2d, PolygonConstruction) {
  double const T = 0.001;
  ConvexPolygon const l_square({P(0., 0.), P(1., 0.), P(1., 1.), P(0., 1.)});
  checkClosest(l_square, {{"inside", P(0.5, 0.5), P(0.5, 0.5), 0.},
                          {"right", P(2., 0.5), P(1., 0.5), 1.},
                          {"beyond a corner", P(2., 2.), P(1., 1.), std::sqrt(2.)},
                          {"a corner", P(1., 1.), P(1., 1.), 0.},
                          {"on an edge", P(0.5, 0.), P(0.5, 0.), 0.}});
  EXPECT_TW_ASSERT(ConvexPolygon({P(0., 0.), P(0., 1.), P(1., 1.), P(1., 0.)}),
                   L"direction()) > 0.");
  EXPECT_TW_ASSERT(ConvexPolygon({P(0., 0.), P(1., 0.), P(2., 0.), P(1., 1.)}),
                   L"direction()) > 0.");
  EXPECT_TW_ASSERT(ConvexPolygon({P(0., 0.), P(1., 0.)}), L"a_vertices.size() > 2");
  EXPECT_NULL_VECTOR(ConvexPolygon({P(0., 0.), P(T / 4., 0.), P(0., T / 4.)}));

  ConvexPolygon const l_merged({P(0., 0.), P(T / 2., 0.), P(1., 0.), P(0., 1.)});
  ASSERT_EQ(l_merged.get_vertices().size(), 3u);
  EXPECT_EQ(l_merged.get_vertices().front(), P(T / 4., 0.));
  ConvexPolygon const l_closing({P(0., 0.), P(1., 0.), P(1., 1.), P(0., 1.), P(0., T / 2.)});
  ASSERT_EQ(l_closing.get_vertices().size(), 4u);
  EXPECT_EQ(l_closing.get_vertices().front(), P(0., T / 4.));
}

namespace {

// Cuts of a start region, again and again, by random half-planes.
struct Cutting {
  unsigned seed;
  double lowOffset, highOffset;
  int steps;  // cuts of a run at the most
  double tolerance;
  std::vector<std::string> kinds;     // the kinds a cut may give (empty: any)
  std::vector<std::string> cutAgain;  // the kinds that are cut again
};

bool among(std::vector<std::string> const& p_kinds, std::string const& p_kind) {
  return std::find(p_kinds.begin(), p_kinds.end(), p_kind) != p_kinds.end();
}

// Forty runs from a fresh start region: each sample of a cut lies in the region cut and in every
// half-plane used.
void cutRepeatedly(std::function<DomainPtr()> const& p_start, Cutting const& p_cutting) {
  std::mt19937 l_random(p_cutting.seed);
  std::uniform_real_distribution<double> l_angle(0., 2. * 3.141592653589793);
  std::uniform_real_distribution<double> l_offset(p_cutting.lowOffset, p_cutting.highOffset);
  for (int l_run = 0; l_run < 40; ++l_run) {
    SCOPED_TRACE(l_run);
    DomainPtr l_region = p_start();
    std::vector<DomainPtr> l_cuts;
    for (int l_step = 0; l_step < p_cutting.steps && l_region; ++l_step) {
      double const l_theta = l_angle(l_random);
      DomainPtr const l_cut = halfPlane(std::cos(l_theta), std::sin(l_theta), l_offset(l_random));
      l_cuts.push_back(l_cut);
      DomainPtr l_next;
      ASSERT_NO_THROW(l_next = on::intersection_::intersect(l_region, l_cut));
      if (!l_next) break;
      std::string const l_kind = kind(l_next);
      if (!p_cutting.kinds.empty()) {
        EXPECT_TRUE(among(p_cutting.kinds, l_kind)) << l_kind;
      }
      for (ON_2dPoint const& l_sample : samples(l_next)) {
        EXPECT_LE(l_region->distanceTo(l_sample), p_cutting.tolerance);
        for (DomainPtr const& l_used : l_cuts)
          EXPECT_LE(l_used->distanceTo(l_sample), p_cutting.tolerance);
      }
      if (!among(p_cutting.cutAgain, l_kind)) break;
      l_region = l_next;
    }
  }
}

}  // namespace

// Cutting a square again and again by random half-planes keeps a convex region, each sample of
// which lies in every half-plane used; the regions only shrink.
TEST_F(Domains2d, CutsByHalfPlanesStayConvex) {
  cutRepeatedly(
      [] {
        return polygon({P(-1., -1.), P(1., -1.), P(1., 1.), P(-1., 1.)});
      },
      {7, -0.8, 0.4, 6, 1e-9, {"ConvexPolygon", "Segment", "Point"}, {"ConvexPolygon"}});
}

// The same for a quadrant: the cuts are polylines, polygons, half-lines, segments or points.
TEST_F(Domains2d, CutsOfPolylinesStayConvex) {
  cutRepeatedly([] { return polyline(V(1., 0.), {P(0., 0.)}, V(0., 1.)); },
                {11, -3., 1., 4, 1e-6, {}, {"ConvexPolygon", "ConvexInfinitePolyline"}});
}

// Random lines through random polygons: the result lies on the line and in the polygon, and a
// point of the polygon on the line is within the result.
TEST_F(Domains2d, LinesThroughPolygons) {
  std::mt19937 l_random(3);
  std::uniform_real_distribution<double> l_angle(0., 2. * 3.141592653589793);
  std::uniform_real_distribution<double> l_offset(-1.5, 1.5);
  DomainPtr const l_hexagon = polygon(
      {P(1., 0.), P(0.5, 0.866), P(-0.5, 0.866), P(-1., 0.), P(-0.5, -0.866), P(0.5, -0.866)});
  for (int l_run = 0; l_run < 100; ++l_run) {
    SCOPED_TRACE(l_run);
    double const l_theta = l_angle(l_random);
    DomainPtr const l_line = line(std::cos(l_theta), std::sin(l_theta), l_offset(l_random));
    DomainPtr l_result;
    ASSERT_NO_THROW(l_result = intersectBothWays(l_hexagon, l_line));
    // The point of the line nearest to the hexagon's centre: in the result when it is inside
    // the inscribed circle.
    ON_2dPoint l_foot(0., 0.);
    l_line->closestPoint(l_foot);
    if (l_foot.DistanceTo(P(0., 0.)) < 0.86) {
      ASSERT_TRUE(l_result);
      EXPECT_LE(l_result->distanceTo(l_foot), 1e-9);
    }
  }
}

}  // namespace domains2d_test
