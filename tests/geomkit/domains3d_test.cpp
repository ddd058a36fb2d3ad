// The 3-D domains and their intersections with remainders, in both argument orders.

#include <cmath>
#include <limits>

#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Point.h"
#include "on/domain3d/Varieties.h"
#include "on/intersection/Intersection.h"
#include "support.h"

namespace domains3d_test {

using namespace geomtest;
using namespace on::domain3d;
using on::domain3d::DomainPtr;
using on::intersection_::Intersection;

namespace {

// Checks points, line pieces and their intersections in space against fixed expected values. Small
// builders wrap the operands in DomainPtr, and bothWays intersects a pair in both orders, compares
// the two results and returns the one for the order given. Expected interval bounds are therefore
// parameters on the first argument's carrier, read through piece from an Intersection that must
// still be alive. The bounds and the hit-or-miss cases rest on an absolute tolerance of 0.001.
ON_3dPoint P(double p_x, double p_y, double p_z) { return ON_3dPoint(p_x, p_y, p_z); }

DomainPtr segment(ON_3dPoint const& p_a, ON_3dPoint const& p_b) {
  return DomainPtr(new Segment(p_a, p_b));
}
DomainPtr point(ON_3dPoint const& p_p) { return DomainPtr(new Point(p_p)); }

// The interval of a remainder piece, or [p, p] for a point piece at carrier parameter p.
GenericLine const& piece(DomainPtr const& p_domain) {
  // The cast of an empty DomainPtr's null pointer gives null again, so a missing piece throws just
  // as a point does, instead of being dereferenced by the caller.
  GenericLine const* const l_line = dynamic_cast<GenericLine const*>(p_domain.get());
  if (!l_line) throw std::logic_error("not a line piece");
  return *l_line;
}

// Both orders give the same intersection, and each operand's remainders follow it.
Intersection bothWays(DomainPtr const& p_a, DomainPtr const& p_b) {
  Intersection const l_ab(p_a, p_b);
  Intersection const l_ba(p_b, p_a);
  // Only presence is compared here. When both orders find nothing, the geometric checks are
  // skipped, but the remainder counts below are still compared.
  EXPECT_EQ(static_cast<bool>(l_ab.get_intersection()), static_cast<bool>(l_ba.get_intersection()));
  if (l_ab.get_intersection() && l_ba.get_intersection()) {
    EXPECT_EQ(l_ab.get_intersection()->dim(), l_ba.get_intersection()->dim());
    // point() is called before the dimension is looked at, so it has to be callable on a line
    // piece too, even though its value is then replaced.
    ON_3dPoint l_probe = l_ab.get_intersection()->point();
    // The two orders may describe one common piece by different carriers and intervals, so a point
    // of space is compared rather than parameters.
    if (l_ab.get_intersection()->dim() == 1) l_probe = l_ab.get_intersection()->line().pointAt(0.5);
    EXPECT_LE(l_ba.get_intersection()->distanceTo(l_probe), 1e-9);
    // A point of the intersection lies in both operands.
    EXPECT_LE(p_a->distanceTo(l_probe), 0.002);
    // The limit is twice the absolute tolerance, because operands may meet without touching
    // exactly: in SegmentAndPoint the common point lies 0.0001 off the segment.
    EXPECT_LE(p_b->distanceTo(l_probe), 0.002);
  }
  // Remainders belong to an operand, not to a position, so the first list of one order has to
  // match the second list of the other.
  EXPECT_EQ(l_ab.get_firstRemainders().size(), l_ba.get_secondRemainders().size());
  EXPECT_EQ(l_ab.get_secondRemainders().size(), l_ba.get_firstRemainders().size());
  return l_ab;
}

}  // namespace

class Domains3d : public GeomTest {};

TEST_F(Domains3d, PointsAndVarieties) {
  Point const l_point(P(1., 2., 3.));
  EXPECT_EQ(l_point.dim(), 0);
  EXPECT_EQ(l_point.point(), P(1., 2., 3.));
  ON_3dPoint l_moving(1., 2., 5.);
  // closestPoint overwrites its argument: z goes from 5 to 3, which gives the distance 2 and
  // leaves l_moving on the point.
  EXPECT_DOUBLE_EQ(l_point.closestPoint(l_moving), 2.);
  EXPECT_EQ(l_moving, P(1., 2., 3.));
  EXPECT_TRUE(l_point == Point(P(1., 2., 3.)));
  // Equality is stricter than the tolerance: a difference of 0.0001 in z makes the points unequal,
  // although intersections treat points 0.0005 apart as one.
  EXPECT_TRUE(l_point != Point(P(1., 2., 3.0001)));

  Line const l_line(on::Line(P(0., 0., 0.), P(1., 0., 0.)));
  // The braces matter: with parentheses this line would declare a function that returns a Plane.
  Plane const l_plane{ON_Plane()};
  EXPECT_EQ(l_line.dim(), 1);
  EXPECT_EQ(l_plane.dim(), 2);
  EXPECT_TRUE(l_line == Line(on::Line(P(0., 0., 0.), P(1., 0., 0.))));
  // The casts select the comparison through the common base, where domains of different kinds must
  // come out unequal instead of failing.
  EXPECT_FALSE(static_cast<Domain<void> const&>(l_line) ==
               static_cast<Domain<void> const&>(l_plane));
  EXPECT_FALSE(static_cast<Domain<void> const&>(l_point) ==
               static_cast<Domain<void> const&>(l_line));
  EXPECT_TRUE(l_plane == Plane(ON_Plane()));
}

TEST_F(Domains3d, LinePieces) {
  Segment const l_segment(P(0., 0., 0.), P(10., 0., 0.));
  EXPECT_DOUBLE_EQ(l_segment.scale(), 10.);
  // The absolute tolerance divided by the scale: 0.001 / 10 = 0.0001 in carrier parameters.
  EXPECT_DOUBLE_EQ(l_segment.parameterTolerance(), 0.0001);
  EXPECT_DOUBLE_EQ(l_segment.distanceTo(P(13., 4., 0.)), 5.);
  SemiLine const l_semiLine(P(1., 2., 3.), ON_3dVector(1., 0., 0.), 0.05);
  EXPECT_DOUBLE_EQ(l_semiLine.scale(), 1.);
  // The line of a half-line ends at a finite point, here 500 along from x = 1, so to() must not be
  // taken for the end of the domain.
  EXPECT_EQ(l_semiLine.line().to(), P(501., 2., 3.));
  EXPECT_DOUBLE_EQ(l_semiLine.distanceTo(P(-2., 6., 3.)), 5.);
  double l_abscissa = 7.;
  // The abscissa starts at 7 so that the 0 written for a point behind the origin shows. The offset
  // (-3, 4, 0) gives the distance 5.
  EXPECT_DOUBLE_EQ(l_semiLine.distanceTo(P(-2., 6., 3.), &l_abscissa), 5.);
  EXPECT_EQ(l_abscissa, 0.);
  // With the last argument true the foot is no longer held at the origin and may lie behind it.
  EXPECT_EQ(l_semiLine.project(P(-2., 6., 3.), nullptr, true), P(-2., 2., 3.));
  EXPECT_DOUBLE_EQ(l_semiLine.abscissa(P(4., 0., 0.)), 3.);
  // A segment and a half-line on the same carrier with the same interval compare equal.
  SemiLine const l_other(P(1., 2., 3.), ON_3dVector(1., 0., 0.), 7.);
  // l_other was built with 7 where l_semiLine has 0.05, so equality looks at carrier and interval
  // and not at that argument.
  Segment const l_same(l_semiLine.get_carrier(), l_semiLine.get_interval());
  EXPECT_TRUE(static_cast<Domain<void> const&>(l_same) ==
              static_cast<Domain<void> const&>(l_other));
  // A length of 0.0005 is below the absolute tolerance, so construction is refused.
  EXPECT_TW_ASSERT(Segment(P(0., 0., 0.), P(0.0005, 0., 0.)),
                   L"a_impl->length() > on::Tolerance::Absolute()");
  EXPECT_THROW(l_segment.subDomain(0.5, 0.2), std::runtime_error);
}

TEST_F(Domains3d, ClosestPointsAndDistancesAgree) {
  SemiLine const l_semiLine(P(1., 0., 0.), ON_3dVector(0., 1., 0.), 0.1);
  Segment const l_segment(P(0., 0., 0.), P(0., 0., 4.));
  Point const l_point(P(3., 3., 3.));
  ON_3dPoint const l_probes[] = {P(5., 5., 5.), P(-2., -3., 1.), P(0., 0., 9.), P(1., 2., 0.)};
  // The casts give the braced list one element type, without which it could not be deduced, and
  // send every check through the shared interface.
  for (Intersectable const* l_domain : {static_cast<Intersectable const*>(&l_semiLine),
                                        static_cast<Intersectable const*>(&l_segment),
                                        static_cast<Intersectable const*>(&l_point)}) {
    for (ON_3dPoint const& l_probe : l_probes) {
      // A copy is moved so that the probe stays usable for the distances. For the segment, (0, 0,
      // 9) moves to the end (0, 0, 4), a distance of 5.
      ON_3dPoint l_moved = l_probe;
      double const l_moveDistance = l_domain->closestPoint(l_moved);
      EXPECT_NEAR(l_domain->distanceTo(l_probe), l_moveDistance, 1e-12);
      EXPECT_NEAR(l_moved.DistanceTo(l_probe), l_moveDistance, 1e-12);
      EXPECT_NEAR(l_domain->distanceTo(l_moved), 0., 1e-12);
    }
  }
}

TEST_F(Domains3d, SegmentAndPoint) {
  DomainPtr const l_segment = segment(P(0., 0., 0.), P(10., 0., 0.));
  DomainPtr const l_point = point(P(4., 0., 0.0001));
  Intersection const l_result = bothWays(l_segment, l_point);
  // The point operand itself comes back, not its foot (4, 0, 0) on the segment.
  EXPECT_EQ(l_result.get_intersection(), l_point);
  ASSERT_EQ(l_result.get_firstRemainders().size(), 2u);
  EXPECT_TRUE(l_result.get_secondRemainders().empty());
  // The remainders keep two parameter tolerances away from the hit at 0.4: 0.4 - 0.0002 = 0.3998
  // and 0.4 + 0.0002 = 0.4002.
  EXPECT_DOUBLE_EQ(piece(l_result.get_firstRemainders().front()).upper(), 0.3998);
  EXPECT_DOUBLE_EQ(piece(l_result.get_firstRemainders().back()).lower(), 0.4002);

  Intersection const l_exchanged(l_point, l_segment);
  EXPECT_TRUE(l_exchanged.get_firstRemainders().empty());
  EXPECT_EQ(l_exchanged.get_secondRemainders().size(), 2u);

  EXPECT_FALSE(bothWays(l_segment, point(P(4., 0., 0.01))).get_intersection());
}

TEST_F(Domains3d, PointAndPoint) {
  DomainPtr const l_a = point(P(1., 1., 1.));
  // Of two points within tolerance the first operand is the result. bothWays does not suit this,
  // since it allows only 1e-9 between the results of the two orders.
  EXPECT_EQ(Intersection(l_a, point(P(1., 1., 1.0005))).get_intersection(), l_a);
  EXPECT_FALSE(Intersection(l_a, point(P(1., 1., 1.002))).get_intersection());
}

TEST_F(Domains3d, CollinearSegments) {
  // Parameter tolerance of a segment of length 10. The bounds below hold only while the first
  // segment keeps that length.
  double const g = 0.0001;
  Intersection const l_overlap =
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(5., 0., 0.), P(20., 0., 0.)));
  GenericLine const& l_common = piece(l_overlap.get_intersection());
  EXPECT_DOUBLE_EQ(l_common.lower(), 0.5);
  EXPECT_DOUBLE_EQ(l_common.upper(), 1.);
  ASSERT_EQ(l_overlap.get_firstRemainders().size(), 1u);
  EXPECT_DOUBLE_EQ(piece(l_overlap.get_firstRemainders().front()).upper(), 0.5 - 2. * g);
  ASSERT_EQ(l_overlap.get_secondRemainders().size(), 1u);
  // The remainder of the second segment is given on the first one's carrier: x = 20 is parameter
  // 2, and the gap after the overlap starts at 1.
  EXPECT_DOUBLE_EQ(piece(l_overlap.get_secondRemainders().front()).lower(), 1. + 2. * g);
  EXPECT_DOUBLE_EQ(piece(l_overlap.get_secondRemainders().front()).upper(), 2.);

  Intersection const l_reversed =
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(20., 0., 0.), P(5., 0., 0.)));
  // The second segment runs backwards, yet the bounds still follow the first one's sense, so lower
  // stays the smaller parameter.
  EXPECT_DOUBLE_EQ(piece(l_reversed.get_intersection()).lower(), 0.5);

  Intersection const l_touching =
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(10., 0., 0.), P(20., 0., 0.)));
  ASSERT_TRUE(l_touching.get_intersection());
  // An overlap of no length becomes a point, since a segment shorter than the tolerance cannot be
  // built.
  EXPECT_EQ(l_touching.get_intersection()->dim(), 0);
  EXPECT_LE(l_touching.get_intersection()->point().DistanceTo(P(10., 0., 0.)), 1e-12);

  EXPECT_FALSE(
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(12., 0., 0.), P(20., 0., 0.)))
          .get_intersection());
  EXPECT_FALSE(
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(0., 1., 0.), P(10., 1., 0.)))
          .get_intersection());
}

TEST_F(Domains3d, CrossingAndSkewSegments) {
  Intersection const l_crossing =
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(5., -5., 0.), P(5., 5., 0.)));
  ASSERT_TRUE(l_crossing.get_intersection());
  EXPECT_LE(l_crossing.get_intersection()->point().DistanceTo(P(5., 0., 0.)), 1e-12);
  EXPECT_EQ(l_crossing.get_firstRemainders().size(), 2u);
  EXPECT_EQ(l_crossing.get_secondRemainders().size(), 2u);

  Intersection const l_skew =
      bothWays(segment(P(0., 0., 0.), P(10., 0., 0.)), segment(P(5., -5., 1.), P(5., 5., 1.)));
  EXPECT_FALSE(l_skew.get_intersection());
  // When nothing is shared, both remainder lists are empty too. Empty remainders alone therefore
  // do not mean that an operand is wholly covered; get_intersection() has to be looked at first.
  EXPECT_TRUE(l_skew.get_firstRemainders().empty());
  EXPECT_TRUE(l_skew.get_secondRemainders().empty());

  // An L corner: the ends meet, whatever the rounding of the crossing parameters.
  Intersection const l_corner =
      bothWays(segment(P(0., 0., 0.), P(0.3, 0.1, 0.)), segment(P(0.3, 0.1, 0.), P(0.3, 0.7, 0.2)));
  // The corner is at the last parameter of one segment and the first of the other, where a range
  // check without slack could lose it.
  ASSERT_TRUE(l_corner.get_intersection());
  EXPECT_LE(l_corner.get_intersection()->point().DistanceTo(P(0.3, 0.1, 0.)), 1e-9);
}

TEST_F(Domains3d, HalfLinesMeetFarFromTheirOrigin) {
  DomainPtr const l_semiLine(new SemiLine(P(0., 0., 0.), ON_3dVector(1., 0., 0.), 0.1));
  Intersection const l_result = bothWays(l_semiLine, segment(P(100., -1., 0.), P(100., 1., 0.)));
  ASSERT_TRUE(l_result.get_intersection());
  EXPECT_LE(l_result.get_intersection()->point().DistanceTo(P(100., 0., 0.)), 1e-9);
  ASSERT_EQ(l_result.get_firstRemainders().size(), 2u);
  // Cutting a half-line at 100 leaves a bounded piece in front and an unbounded one at the back,
  // whose upper bound must stay infinite rather than become a large number.
  EXPECT_EQ(piece(l_result.get_firstRemainders().back()).upper(),
            std::numeric_limits<double>::infinity());

  // Collinear half-lines in opposite senses overlap between their origins.
  DomainPtr const l_back(new SemiLine(P(10., 0., 0.), ON_3dVector(-1., 0., 0.), 0.1));
  Intersection const l_between = bothWays(l_semiLine, l_back);
  ASSERT_TRUE(l_between.get_intersection());
  EXPECT_EQ(l_between.get_intersection()->dim(), 1);
  // A half-line has scale 1, so its parameters are lengths, and the origins at x = 0 and x = 10
  // become the bounds 0 and 10.
  EXPECT_NEAR(piece(l_between.get_intersection()).lower(), 0., 1e-12);
  EXPECT_NEAR(piece(l_between.get_intersection()).upper(), 10., 1e-12);
}

}  // namespace domains3d_test
