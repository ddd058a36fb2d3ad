// The 2-D intersection dispatch: every registered pair in both argument orders, the pairs that
// are registered but not provided, and pairs that no class registers.

#include <cmath>

#include "shapes.h"
#include "tests/support/TraceLines.h"

using namespace geomtest;

namespace {

struct Row {
  char const* name;
  DomainPtr a, b;
  DomainPtr expected;  // null: no intersection
};

ON_2dPoint P(double p_x, double p_y) { return ON_2dPoint(p_x, p_y); }
ON_2dVector V(double p_x, double p_y) { return ON_2dVector(p_x, p_y); }

DomainPtr none() { return DomainPtr(); }

// The corners run counter-clockwise from the origin. This order decides which end of a segment cut
// from the square comes first.
DomainPtr square() { return polygon({P(0., 0.), P(1., 0.), P(1., 1.), P(0., 1.)}); }
// The first vector points away from the first vertex along the start half-line. The walk therefore
// comes down x = 0, follows y = 0 to (2, 0) and goes up x = 2, around the strip above y = 0.
DomainPtr ushape() { return polyline(V(0., 1.), {P(0., 0.), P(2., 0.)}, V(0., 1.)); }
// Bounds the region x >= 0, y >= 0 with two half-lines and a single vertex.
DomainPtr quadrant() { return polyline(V(1., 0.), {P(0., 0.)}, V(0., 1.)); }

}  // namespace

class Dispatch2d : public GeomTest {};

// The kind of the result matters as much as its place: what is left is given as the simplest
// domain that describes it. The square and x + y >= 2 share only (1, 1), so a point is expected
// and not a polygon without area; where nothing is shared the result is null.
TEST_F(Dispatch2d, RegisteredPairsInBothOrders) {
  // T equals the model's absolute tolerance. A point T / 2 below the border y = 0 still belongs to
  // the half-plane and comes back unmoved, while one 2 * T below is out. The rows with rounding
  // have coefficients without an exact double, so their corner may miss the line by a rounding
  // error and must still be hit.
  double const T = 0.001;
  // line(a, b, c) is a * x + b * y = c, and halfPlane(a, b, c) is a * x + b * y >= c, so
  // halfPlane(-1., 0., -0.5) is x <= 0.5 and keeps the left half of the square. A box takes its
  // two x bounds, then its two y bounds; equal bounds in one direction make it a segment, in both
  // a point.
  std::vector<Row> const l_rows = {
      // Line with box
      {"line y=0 across a box", line(0., 1., 0.), box(0., 2., -1., 1.),
       segment(P(0., 0.), P(2., 0.))},
      {"line through one corner only", line(1., 1., 0.), box(0., 1., 0., 1.), point(0., 0.)},
      {"line through the far corner only", line(1., 1., 2.), box(0., 1., 0., 1.), point(1., 1.)},
      {"line along the box diagonal", line(1. / 3., -1. / 3., 0.), box(0., 1., 0., 1.),
       segment(P(0., 0.), P(1., 1.))},
      {"line touching a corner, with rounding", line(0.1, 0.2, 0.1 * 0.3 + 0.2 * 0.7),
       box(0., 0.3, 0., 0.7), point(0.3, 0.7)},
      {"line through opposite corners, with rounding", line(0.7, -0.3, 0.), box(0., 0.3, 0., 0.7),
       segment(P(0., 0.), P(0.3, 0.7))},
      {"line missing a box", line(0., 1., 5.), box(0., 1., 0., 1.), none()},
      {"line on a box side", line(0., 1., 1.), box(0., 1., 0., 1.), segment(P(0., 1.), P(1., 1.))},
      {"line across a flat box", line(1., 0., 1.), box(0., 2., 1., 1.), point(1., 1.)},
      {"line along a flat box", line(0., 1., 1.), box(0., 2., 1., 1.),
       segment(P(0., 1.), P(2., 1.))},
      {"line through a point box", line(1., 1., 7.), box(3., 3., 4., 4.), point(3., 4.)},
      // Line with point, segment, half-line
      {"line holding a point", line(1., -1., 0.), point(2., 2.), point(2., 2.)},
      {"line missing a point", line(1., -1., 0.), point(2., 3.), none()},
      {"segment on the line", line(0., 1., 0.), segment(P(0., 0.0002), P(3., -0.0003)),
       segment(P(0., 0.), P(3., 0.))},
      {"segment across the line", line(0., 1., 0.), segment(P(1., -1.), P(1., 2.)), point(1., 0.)},
      {"segment with one end on the line", line(0., 1., 0.), segment(P(1., 0.), P(1., 2.)),
       point(1., 0.)},
      {"segment above the line", line(0., 1., 0.), segment(P(1., 1.), P(3., 2.)), none()},
      {"half-line along the line", line(0., 1., 0.), semiLine(P(1., 0.), V(1., 0.)),
       semiLine(P(1., 0.), V(1., 0.))},
      {"half-line leaving the line", line(0., 1., 0.), semiLine(P(1., 0.), V(1., 1.)),
       point(1., 0.)},
      {"half-line leaving from just off the line", line(0., 1., 0.),
       semiLine(P(1., T / 2.), V(1., 1.)), point(1., T / 2.)},
      {"half-line crossing the line", line(0., 1., 0.), semiLine(P(1., -2.), V(0., 1.)),
       point(1., 0.)},
      {"half-line running away", line(0., 1., 0.), semiLine(P(1., 2.), V(0., 1.)), none()},
      // Half-plane with point, segment, half-line
      {"point inside", halfPlane(0., 1., 0.), point(5., 0.), point(5., 0.)},
      {"point in the border band", halfPlane(0., 1., 0.), point(3., -T / 2.), point(3., -T / 2.)},
      {"point outside", halfPlane(0., 1., 0.), point(0., -2. * T), none()},
      {"segment across the border", halfPlane(0., 1., 0.), segment(P(-1., -1.), P(1., 1.)),
       segment(P(0., 0.), P(1., 1.))},
      {"segment inside", halfPlane(0., 1., 0.), segment(P(-1., 1.), P(1., 2.)),
       segment(P(-1., 1.), P(1., 2.))},
      {"segment outside", halfPlane(0., 1., 0.), segment(P(-1., -1.), P(1., -2.)), none()},
      {"segment touching the border", halfPlane(0., 1., 0.), segment(P(0., 0.), P(0., -1.)),
       point(0., 0.)},
      {"half-line entering", halfPlane(0., 1., 0.), semiLine(P(0., -1.), V(0., 1.)),
       semiLine(P(0., 0.), V(0., 1.))},
      {"half-line leaving", halfPlane(0., 1., 0.), semiLine(P(0., 1.), V(0., -1.)),
       segment(P(0., 1.), P(0., 0.))},
      {"half-line along inside", halfPlane(0., 1., 0.), semiLine(P(0., 1.), V(1., 0.)),
       semiLine(P(0., 1.), V(1., 0.))},
      {"half-line along outside", halfPlane(0., 1., 0.), semiLine(P(0., -1.), V(1., 0.)), none()},
      {"half-line leaving from the border", halfPlane(0., 1., 0.), semiLine(P(0., 0.), V(0., -1.)),
       point(0., 0.)},
      {"half-line entering from the border", halfPlane(0., 1., 0.), semiLine(P(0., 0.), V(0., 1.)),
       semiLine(P(0., 0.), V(0., 1.))},
      {"half-line entering from the band", halfPlane(0., 1., 0.),
       semiLine(P(0., -T / 2.), V(1., 0.01)), semiLine(P(0., -T / 2.), V(1., 0.01))},
      // Half-plane with box, half-plane
      {"half-plane cutting a box", halfPlane(0., 1., 0.5), box(0., 2., 0., 1.),
       polygon({P(2., 0.5), P(2., 1.), P(0., 1.), P(0., 0.5)})},
      {"half-plane over a flat box", halfPlane(-1., 0., -1.), box(0., 2., 1., 1.),
       segment(P(0., 1.), P(1., 1.))},
      {"half-plane holding a point box", halfPlane(0., 1., 0.), box(3., 3., 4., 4.), point(3., 4.)},
      {"half-plane missing a point box", halfPlane(0., 1., 5.), box(3., 3., 4., 4.), none()},
      {"half-plane touching a box corner", halfPlane(1., 1., 2.), box(0., 1., 0., 1.),
       point(1., 1.)},
      {"two half-planes", halfPlane(0., 1., 0.), halfPlane(1., 0., 0.), quadrant()},
      // Polyline with half-plane
      {"U cut below", ushape(), halfPlane(0., -1., -5.),
       polygon({P(0., 5.), P(0., 0.), P(2., 0.), P(2., 5.)})},
      {"U cut above", ushape(), halfPlane(0., 1., 5.),
       polyline(V(0., 1.), {P(0., 5.), P(2., 5.)}, V(0., 1.))},
      {"U cut at the side", ushape(), halfPlane(-1., 0., -1.),
       polyline(V(0., 1.), {P(0., 0.), P(1., 0.)}, V(0., 1.))},
      {"U inside a half-plane", ushape(), halfPlane(0., 1., -1.), ushape()},
      {"U outside a half-plane", ushape(), halfPlane(0., -1., 1.), none()},
      {"quadrant touched at its vertex", quadrant(), halfPlane(-1., -1., 0.), point(0., 0.)},
      {"quadrant cut down to a side", quadrant(), halfPlane(0., -1., 0.),
       semiLine(P(0., 0.), V(1., 0.))},
      // Polyline with line
      {"U across", ushape(), line(0., 1., 3.), segment(P(0., 3.), P(2., 3.))},
      {"U up the middle", ushape(), line(1., 0., 1.), semiLine(P(1., 0.), V(0., 1.))},
      {"U along its edge", ushape(), line(0., 1., 0.), segment(P(0., 0.), P(2., 0.))},
      {"U along its start half-line", ushape(), line(1., 0., 0.), semiLine(P(0., 0.), V(0., 1.))},
      {"U missed", ushape(), line(0., 1., -1.), none()},
      {"quadrant touched at its vertex by a line", quadrant(), line(1., 1., 0.), point(0., 0.)},
      {"slanted polyline along its first edge",
       polyline(V(-1., 1.), {P(0., 0.), P(2., 0.), P(3., 1.)}, V(0., 1.)), line(0., 1., 0.),
       segment(P(0., 0.), P(2., 0.))},
      // Polygon with half-plane and line
      {"square cut left", square(), halfPlane(-1., 0., -0.5),
       polygon({P(0., 0.), P(0.5, 0.), P(0.5, 1.), P(0., 1.)})},
      {"square cut right", square(), halfPlane(1., 0., 0.5),
       polygon({P(0.5, 0.), P(1., 0.), P(1., 1.), P(0.5, 1.)})},
      {"square cut away", square(), halfPlane(1., 0., 2.), none()},
      {"square kept whole", square(), halfPlane(1., 0., -1.), square()},
      {"square touched at a corner", square(), halfPlane(1., 1., 2.), point(1., 1.)},
      {"square cut down to a side", square(), halfPlane(1., 0., 1.), segment(P(1., 0.), P(1., 1.))},
      {"square across", square(), line(0., 1., 0.5), segment(P(1., 0.5), P(0., 0.5))},
      {"square along an edge", square(), line(0., 1., 0.), segment(P(0., 0.), P(1., 0.))},
      {"square along its diagonal", square(), line(1., -1., 0.), segment(P(0., 0.), P(1., 1.))},
      {"square touched at a corner by a line", square(), line(1., 1., 2.), point(1., 1.)},
      {"square missed by a line", square(), line(0., 1., 2.), none()},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    DomainPtr l_result;
    // Pairs that are not provided or not registered fail by throwing, which ends the test here
    // with the row's name in the trace. The result is declared outside because the macro runs its
    // statement in a block of its own.
    ASSERT_NO_THROW(l_result = intersectBothWays(l_row.a, l_row.b));
    expectSameShape(l_result, l_row.expected);
  }
}

// A segment cut from a region by a line runs from the end met first along the boundary.
TEST_F(Dispatch2d, SegmentsFollowTheBoundaryWalk) {
  // Called directly in one order, because the direction of the segment is what counts. From (0, 0)
  // the square's walk goes up x = 1 before it comes down x = 0, so y = 0.5 is met first at (1,
  // 0.5).
  DomainPtr const l_across = on::intersection_::intersect(square(), line(0., 1., 0.5));
  // The cast gives null for a null result as well as for another kind of domain, hence the check
  // before the ends are read. The raw pointer is good only while l_across lives.
  auto const* l_segment = dynamic_cast<on::domain2d::Segment const*>(l_across.get());
  ASSERT_TRUE(l_segment);
  EXPECT_LE(l_segment->first.DistanceTo(P(1., 0.5)), 1e-12);
  EXPECT_LE(l_segment->second.DistanceTo(P(0., 0.5)), 1e-12);
  // This is y = 3 with the normal turned round. The order of the ends still follows the U, whose
  // start half-line on x = 0 is walked first: (0, 3), then (2, 3).
  DomainPtr const l_u = on::intersection_::intersect(ushape(), line(0., -1., -3.));
  l_segment = dynamic_cast<on::domain2d::Segment const*>(l_u.get());
  ASSERT_TRUE(l_segment);
  EXPECT_LE(l_segment->first.DistanceTo(P(0., 3.)), 1e-12);
  EXPECT_LE(l_segment->second.DistanceTo(P(2., 3.)), 1e-12);
}

// Equality is that of the pointers, not of the shapes. An operand that lies wholly in the other
// one can come back itself, so a caller must not take a result for a fresh copy that is free to
// change.
TEST_F(Dispatch2d, AResultMayBeAnOperandItself) {
  DomainPtr const l_point = point(2., 2.);
  DomainPtr const l_line = line(1., -1., 0.);
  EXPECT_EQ(on::intersection_::intersect(l_line, l_point), l_point);
  EXPECT_EQ(on::intersection_::intersect(l_point, l_line), l_point);
  DomainPtr const l_u = ushape();
  EXPECT_EQ(on::intersection_::intersect(l_u, halfPlane(0., 1., -1.)), l_u);
}

TEST_F(Dispatch2d, RegisteredButNotProvided) {
  // Each pair joins two domains of one kind. Two half-planes are provided when their borders
  // cross, as the quadrant result above shows, but not when they are parallel: y >= 0 with y >= 1,
  // or with y <= -1, ends in the assertion.
  std::vector<std::pair<DomainPtr, DomainPtr>> const l_pairs = {
      {box(0., 1., 0., 1.), box(0., 2., 0., 2.)},
      {ushape(), quadrant()},
      {square(), square()},
      {line(0., 1., 0.), line(1., 0., 0.)},
      {point(0., 0.), point(0., 0.)},
      {semiLine(P(0., 0.), V(1., 0.)), semiLine(P(0., 0.), V(0., 1.))},
      {segment(P(0., 0.), P(1., 0.)), segment(P(0., 0.), P(0., 1.))},
      {halfPlane(0., 1., 0.), halfPlane(0., 1., 1.)},   // parallel half-planes
      {halfPlane(0., 1., 0.), halfPlane(0., -1., 1.)},  // opposite half-planes
  };
  for (auto const& l_pair : l_pairs) {
    SCOPED_TRACE(kind(l_pair.first) + " with " + kind(l_pair.second));
    // The expression 0 tells this failure from that of an unregistered pair, whose assertion is
    // about knows.
    EXPECT_TW_ASSERT(on::intersection_::intersect(l_pair.first, l_pair.second), L"0");
    EXPECT_TW_ASSERT(on::intersection_::intersect(l_pair.second, l_pair.first), L"0");
  }
}

// The assertion has the dispatch's own expression; a trace line names both classes.
TEST_F(Dispatch2d, UnknownPairsFailAndTraceBothClasses) {
  std::vector<std::pair<DomainPtr, DomainPtr>> const l_pairs = {
      {line(0., 1., 0.), halfPlane(0., 1., 0.)}, {point(0., 0.), semiLine(P(0., 0.), V(1., 0.))},
      {square(), box(0., 1., 0., 1.)},           {square(), point(0.5, 0.5)},
      {ushape(), segment(P(0., 0.), P(1., 0.))}, {box(0., 1., 0., 1.), point(0.5, 0.5)},
  };
  for (auto const& l_pair : l_pairs) {
    std::string const l_first = kind(l_pair.first);
    std::string const l_second = kind(l_pair.second);
    SCOPED_TRACE(l_first + " with " + l_second);
    for (bool l_swapped : {false, true}) {
      // Made anew for each order, so that the line left by the first call is not counted with the
      // second.
      twtest::TraceLines const l_trace;
      try {
        if (l_swapped)
          on::intersection_::intersect(l_pair.second, l_pair.first);
        else
          on::intersection_::intersect(l_pair.first, l_pair.second);
        // Reached only when nothing was thrown. It does not end the test, so the trace is still
        // checked.
        ADD_FAILURE() << "no failure";
      } catch (TW_error::TW_Exception const& l_exception) {
        // The text is compared with its spacing. It names the dispatch's variables and not the
        // classes, so it is the same in both orders, and only the trace line tells which pair
        // failed.
        EXPECT_EQ(l_exception.expression(), L"l_classId2->knows (l_classId1)");
        EXPECT_EQ(l_exception.file(), L"on/intersection/Intersection.h");
      }
      std::wstring const& l_name1 = l_pair.first->get_ClassId()->name();
      std::wstring const& l_name2 = l_pair.second->get_ClassId()->name();
      ASSERT_EQ(l_trace.get().size(), 1u);
      // The names follow the order of the call: for the line and the half-plane, the swapped call
      // names the half-plane first.
      EXPECT_EQ(l_trace.get()[0], L"No intersection is registered for " +
                                      (l_swapped ? l_name2 : l_name1) + L" with " +
                                      (l_swapped ? l_name1 : l_name2) + L".");
    }
  }
}

TEST_F(Dispatch2d, TheToleranceIsReadAtEachIntersection) {
  // The same two objects serve both calls, so a tolerance stored in them when they were made would
  // show as a wrong second result.
  DomainPtr const l_halfPlane = halfPlane(0., 1., 0.);
  // The point lies 0.005 outside the border: beyond the model's 0.001, but within the 0.01 set
  // below, where the point itself is the result.
  DomainPtr const l_point = point(0., -0.005);
  EXPECT_FALSE(on::intersection_::intersect(l_halfPlane, l_point));
  // The second value is one degree in radians. Both tolerances go back when the test ends.
  ScopedTolerances l_scope(0.01, 3.141592653589793 / 180.);
  EXPECT_EQ(on::intersection_::intersect(l_halfPlane, l_point), l_point);
}
