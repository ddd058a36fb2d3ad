// Lines of space, 2-D line equations and 2-D half-lines.

#include <cmath>
#include <limits>
#include <list>

#include "on/Line.h"
#include "on/Line2dEquation.h"
#include "on/Segment2d.h"
#include "on/SemiLine.h"
#include "support.h"

using namespace geomtest;

// Checks on::Line, on::Line2dEquation, on::SemiLine<2> and on::Segment2d on their own, without the
// domains built for intersections. Two measures run through the tests: an abscissa is a length
// along the unit direction, while a parameter of a Line or segment is a fraction running from 0 at
// the start to 1 at the end. Several methods return a distance and also move the point passed in,
// or write a position through a pointer. Some tests read derived values before a copy, a swap or a
// change of tolerance, so that a stale cached value would show.
class Lines : public GeomTest {};

TEST_F(Lines, TangentLengthAndAbscissa) {
  on::Line const l_line(ON_3dPoint(1., 0., 0.), ON_3dPoint(1., 3., 4.));
  EXPECT_DOUBLE_EQ(l_line.length(), 5.);
  EXPECT_EQ(l_line.tangent(), ON_3dVector(0., 0.6, 0.8));
  // The offset in x is at right angles to the line and drops out: 3 * 0.6 + 4 * 0.8 = 5.
  EXPECT_DOUBLE_EQ(l_line.abscissa(ON_3dPoint(7., 3., 4.)), 5.);
  EXPECT_EQ(l_line.fromAbscissa(10.), ON_3dPoint(1., 6., 8.));
  EXPECT_EQ(l_line.pointAt(0.5), ON_3dPoint(1., 1.5, 2.));
  // lineAt takes parameters, so 2 means twice the length and ends at (1, 6, 8), the same point as
  // abscissa 10.
  on::Line const l_piece = l_line.lineAt(0., 2.);
  EXPECT_EQ(l_piece.to(), ON_3dPoint(1., 6., 8.));
  // Copied after tangent and length have been read, so the copy must be right whether or not it
  // takes over computed values.
  on::Line const l_copy(l_line);
  EXPECT_TRUE(l_copy == l_line);
  EXPECT_DOUBLE_EQ(l_copy.length(), 5.);
}

TEST_F(Lines, DegenerateLine) {
  on::Line const l_line(ON_3dPoint(1., 2., 3.), ON_3dPoint(1., 2., 3.));
  EXPECT_TRUE(l_line.tangent().IsZero());
  EXPECT_EQ(l_line.length(), 0.);
  // Starts at 7 so that the 0 written for a line without direction can be told from an untouched
  // variable.
  double l_t = 7.;
  EXPECT_EQ(l_line.closestPointOn(ON_3dPoint(5., 5., 5.), &l_t), l_line.from());
  EXPECT_EQ(l_t, 0.);
  EXPECT_FALSE(l_line.contains(ON_3dPoint(5., 5., 5.)));
  // Even its own start is not contained, because contains judges directions from the start and
  // here there is none.
  EXPECT_FALSE(l_line.contains(l_line.from()));
}

TEST_F(Lines, ClosestPointBoundedAndUnbounded) {
  on::Line const l_line(ON_3dPoint(0., 0., 0.), ON_3dPoint(10., 0., 0.));
  double l_t = 0.;
  // The flag decides whether the ends hold the point back: without it x = 15 stops at 10 with
  // parameter 1, with it the foot is at 15 and the parameter 1.5.
  EXPECT_EQ(l_line.closestPointOn(ON_3dPoint(15., 2., 0.), &l_t, false), ON_3dPoint(10., 0., 0.));
  EXPECT_EQ(l_t, 1.);
  EXPECT_EQ(l_line.closestPointOn(ON_3dPoint(15., 2., 0.), &l_t, true), ON_3dPoint(15., 0., 0.));
  EXPECT_DOUBLE_EQ(l_t, 1.5);
  EXPECT_DOUBLE_EQ(l_line.distanceTo(ON_3dPoint(15., 2., 0.), true), 2.);
  EXPECT_DOUBLE_EQ(l_line.distanceTo(ON_3dPoint(13., 4., 0.), false), 5.);
  // project treats the line as unbounded without being told, so the foot may lie before the start.
  EXPECT_EQ(l_line.project(ON_3dPoint(-3., 1., 1.)), ON_3dPoint(-3., 0., 0.));
  double l_parameter = 0.;
  EXPECT_EQ(l_line.project(ON_3dPoint(5., 1., 1.), &l_parameter), ON_3dPoint(5., 0., 0.));
  EXPECT_DOUBLE_EQ(l_parameter, 0.5);
  // An explicit null parameter pointer is refused, whereas leaving the argument out, as above,
  // works.
  EXPECT_TW_ASSERT(l_line.project(ON_3dPoint(5., 1., 1.), nullptr), L"l_status");
}

TEST_F(Lines, ContainsWithinTheAngleTolerance) {
  on::Line const l_line(ON_3dPoint(0., 0., 0.), ON_3dPoint(1., 0., 0.));
  // One degree, the angle tolerance that the rows rely on. At x = 100 the row within it is about
  // 1.57 off the line and the row beyond it about 1.92, both far more than the absolute tolerance,
  // so contains measures an angle and not a distance.
  double const l_angle = 3.141592653589793 / 180.;
  struct Row {
    char const* name;
    ON_3dPoint point;
    bool contained;
  } const l_rows[] = {
      {"on the line ahead", ON_3dPoint(5., 0., 0.), true},
      {"on the line behind", ON_3dPoint(-5., 0., 0.), true},
      {"within the angle", ON_3dPoint(100., 100. * std::tan(0.9 * l_angle), 0.), true},
      {"just beyond the angle", ON_3dPoint(100., 100. * std::tan(1.1 * l_angle), 0.), false},
      {"the start itself", ON_3dPoint(0., 0., 0.), false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_line.contains(l_row.point), l_row.contained);
  }
  // A wider angle tolerance applies at once.
  ScopedTolerances l_scope(0.001, 2. * l_angle);
  // The same line object now accepts the 1.1 degree point under a tolerance of 2 degrees, so the
  // tolerance is read at each call and not stored at construction.
  EXPECT_TRUE(l_line.contains(ON_3dPoint(100., 100. * std::tan(1.1 * l_angle), 0.)));
}

TEST_F(Lines, SwapReversesAndEmptiesTheCache) {
  on::Line l_line(ON_3dPoint(0., 0., 0.), ON_3dPoint(2., 0., 0.));
  // Reading the tangent before the swap fills the cache. If swap kept it, the tangent would still
  // point along +x and the abscissa below would be -2.
  EXPECT_EQ(l_line.tangent(), ON_3dVector(1., 0., 0.));
  l_line.swap();
  EXPECT_EQ(l_line.tangent(), ON_3dVector(-1., 0., 0.));
  EXPECT_DOUBLE_EQ(l_line.abscissa(ON_3dPoint(0., 0., 0.)), 2.);
  EXPECT_EQ(l_line.from(), ON_3dPoint(2., 0., 0.));
}

TEST_F(Lines, CreateThroughExtremePoints) {
  std::list<ON_3dPoint> const l_points = {ON_3dPoint(0., 0., 0.), ON_3dPoint(1., 0., 0.),
                                          ON_3dPoint(-2., 0., 0.), ON_3dPoint(5., 0., 0.)};
  // The iterators point into the caller's list, so that list has to outlive them.
  std::list<ON_3dPoint>::const_iterator l_first, l_last;
  on::Line const l_line = on::Line::Create(l_points, &l_first, &l_last);
  // The ends are the extreme points along the line, not the first and last of the list: -2 is
  // third and 5 is fourth, hence the positions 2 and 3.
  EXPECT_EQ(l_line.from(), ON_3dPoint(-2., 0., 0.));
  EXPECT_EQ(l_line.to(), ON_3dPoint(5., 0., 0.));
  EXPECT_EQ(std::distance(l_points.begin(), l_first), 2);
  EXPECT_EQ(std::distance(l_points.begin(), l_last), 3);

  // Equal extreme abscissae: the earliest point wins.
  std::list<ON_3dPoint> const l_ties = {ON_3dPoint(0., 0., 0.), ON_3dPoint(1., 0., 0.),
                                        ON_3dPoint(1., 1., 0.)};
  // Either iterator may be left out with null. Along the x axis the abscissae are 0, 1 and 1, and
  // the second point wins over the third.
  on::Line::Create(l_ties, nullptr, &l_last);
  EXPECT_EQ(std::distance(l_ties.begin(), l_last), 1);

  std::list<ON_3dPoint> const l_coincident = {ON_3dPoint(1., 1., 1.), ON_3dPoint(1., 1., 1.),
                                              ON_3dPoint(4., 1., 1.)};
  // The first two points coincide and both ends stay there although the third is 3 away, which
  // fits a direction taken from the first two points only.
  on::Line const l_degenerate = on::Line::Create(l_coincident);
  EXPECT_EQ(l_degenerate.from(), ON_3dPoint(1., 1., 1.));
  EXPECT_EQ(l_degenerate.to(), ON_3dPoint(1., 1., 1.));

  // A single point gives no second one to draw a line through, so the call is refused.
  EXPECT_TW_ASSERT(on::Line::Create(std::list<ON_3dPoint>(1, ON_3dPoint())), L"l_found");
}

TEST_F(Lines, EquationIsNormalised) {
  // The coefficients stand for 0x + 2y = 4. Dividing by the normal's length 2 gives y = 2, which
  // makes equationAt a true distance.
  on::Line2dEquation const l_equation(0., 2., 4.);
  EXPECT_EQ(l_equation.normal(), ON_2dVector(0., 1.));
  EXPECT_DOUBLE_EQ(l_equation.border(), 2.);
  EXPECT_EQ(l_equation.direction(), ON_2dVector(1., 0.));
  EXPECT_DOUBLE_EQ(l_equation.equationAt(ON_2dPoint(3., 5.)), 3.);
  // equationAt is signed, negative on the side the normal points away from, while projectOn below
  // returns the plain distance 3 for the same height.
  EXPECT_DOUBLE_EQ(l_equation.equationAt(3., -1.), -3.);
  ON_2dPoint l_point(7., -1.);
  EXPECT_DOUBLE_EQ(l_equation.projectOn(l_point), 3.);
  EXPECT_EQ(l_point, ON_2dPoint(7., 2.));
  on::Line2dEquation const l_copy(l_equation);
  EXPECT_EQ(l_copy.direction(), ON_2dVector(1., 0.));
}

TEST_F(Lines, EquationRefusesBadCoefficients) {
  double const l_nan = std::nan("");
  double const l_inf = std::numeric_limits<double>::infinity();
  EXPECT_TW_ASSERT(on::Line2dEquation(l_nan, 0., 1.), L"isFiniteNumber (a_initial_xCoeff)");
  EXPECT_TW_ASSERT(on::Line2dEquation(1., l_inf, 1.), L"isFiniteNumber (a_initial_yCoeff)");
  EXPECT_TW_ASSERT(on::Line2dEquation(1., 0., l_nan), L"isFiniteNumber (a_initial_border)");
  // Finite coefficients are not enough: a zero normal cannot be normalised and fails at that later
  // step.
  EXPECT_TW_ASSERT(on::Line2dEquation(0., 0., 1.), L"l_status");
}

TEST_F(Lines, EquationCrossings) {
  on::Line2dEquation const l_xAxis(0., 1., 0.);
  on::Line2dEquation const l_diagonal(1., -1., 0.);
  ON_2dPoint const l_corner = l_xAxis.cross(on::Line2dEquation(1., 0., 3.));
  EXPECT_NEAR(l_corner.x, 3., 1e-12);
  EXPECT_NEAR(l_corner.y, 0., 1e-12);
  // The moving point keeps y = 2 and meets the diagonal y = x at (2, 2).
  ON_2dPoint const l_moving = l_diagonal.cross(ON_2dPoint(0., 2.), ON_2dVector(1., 0.));
  EXPECT_NEAR(l_moving.x, 2., 1e-12);
  EXPECT_NEAR(l_moving.y, 2., 1e-12);

  // An end within 0.001 of the line counts as a crossing, and the end itself is the result: 0.0005
  // stays 0.0005 and is not moved to 0. At 0.0011 with the other end on the same side there is no
  // crossing.
  struct Row {
    char const* name;
    ON_2dPoint first, second;
    bool crosses;
    ON_2dPoint expected;
  } const l_rows[] = {
      {"across", ON_2dPoint(1., -1.), ON_2dPoint(1., 3.), true, ON_2dPoint(1., 0.)},
      {"touching at its first end", ON_2dPoint(2., 0.0005), ON_2dPoint(2., 3.), true,
       ON_2dPoint(2., 0.0005)},
      {"touching at its second end", ON_2dPoint(2., 3.), ON_2dPoint(2., -0.0005), true,
       ON_2dPoint(2., -0.0005)},
      {"both ends above", ON_2dPoint(0., 1.), ON_2dPoint(5., 2.), false, ON_2dPoint()},
      {"ends just beyond the tolerance", ON_2dPoint(0., 0.0011), ON_2dPoint(5., 2.), false,
       ON_2dPoint()},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A null pointer means no crossing, so it has to be tested before use.
    std::unique_ptr<ON_2dPoint> const l_cross =
        l_xAxis.cross(on::Segment2d(l_row.first, l_row.second));
    ASSERT_EQ(static_cast<bool>(l_cross), l_row.crosses);
    if (l_cross) {
      EXPECT_NEAR(l_cross->x, l_row.expected.x, 1e-12);
      EXPECT_NEAR(l_cross->y, l_row.expected.y, 1e-12);
    }
  }
  // With both ends within tolerance the segment lies along the line and no single crossing exists.
  // This is an assertion failure, not a null result.
  EXPECT_TW_ASSERT(l_xAxis.cross(on::Segment2d(ON_2dPoint(0., 0.), ON_2dPoint(5., 0.0001))),
                   L"fabs (l_eq2) > on::Tolerance::Absolute()");
}

TEST_F(Lines, EquationWithHalfLines) {
  on::Line2dEquation const l_xAxis(0., 1., 0.);
  // A parallel half-line in either sense gives an empty result rather than a failure, and an
  // origin on the line counts as a crossing at abscissa 0.
  struct Row {
    char const* name;
    ON_2dPoint origin;
    ON_2dVector direction;
    bool crosses;
  } const l_rows[] = {
      {"towards the line", ON_2dPoint(1., 2.), ON_2dVector(0., -1.), true},
      {"away from the line", ON_2dPoint(1., 2.), ON_2dVector(0., 1.), false},
      {"parallel", ON_2dPoint(1., 2.), ON_2dVector(1., 0.), false},
      {"antiparallel", ON_2dPoint(1., 2.), ON_2dVector(-1., 0.), false},
      {"from the line itself", ON_2dPoint(1., 0.), ON_2dVector(1., 1.), true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(static_cast<bool>(l_xAxis.cross(on::SemiLine<2>(l_row.origin, l_row.direction))),
              l_row.crosses);
  }
}

TEST_F(Lines, SemiLine2d) {
  // The direction of length 5 is normalised, so abscissae are lengths: pointAt(3.) goes 3 up from
  // (1, 1), not 15.
  on::SemiLine<2> const l_semiLine(ON_2dPoint(1., 1.), ON_2dVector(0., 5.));
  EXPECT_EQ(l_semiLine.get_direction(), ON_2dVector(0., 1.));
  EXPECT_DOUBLE_EQ(l_semiLine.abscissa(ON_2dPoint(4., 3.)), 2.);
  EXPECT_EQ(l_semiLine.pointAt(3.), ON_2dPoint(1., 4.));
  double l_abscissa = 0.;
  // The point is behind the origin, so the foot stops there with abscissa 0. The flag in the next
  // call lifts that limit and gives 1 - 3 = -2 in y.
  EXPECT_EQ(l_semiLine.project(ON_2dPoint(3., -2.), &l_abscissa), ON_2dPoint(1., 1.));
  EXPECT_EQ(l_abscissa, 0.);
  EXPECT_EQ(l_semiLine.project(ON_2dPoint(3., -2.), &l_abscissa, true), ON_2dPoint(1., -2.));
  EXPECT_DOUBLE_EQ(l_abscissa, -3.);
  EXPECT_DOUBLE_EQ(l_semiLine.distanceTo(ON_2dPoint(4., -3.), &l_abscissa), 5.);
  ON_2dPoint l_point(3., 5.);
  EXPECT_DOUBLE_EQ(l_semiLine.closestPoint(l_point), 2.);
  EXPECT_EQ(l_point, ON_2dPoint(1., 5.));
  EXPECT_TRUE(l_semiLine == on::SemiLine<2>(ON_2dPoint(1., 1.), ON_2dVector(0., 1.)));
  // A zero direction is accepted and stays zero, unlike the zero normal that Line2dEquation
  // refuses, so callers have to check for it.
  EXPECT_TRUE(on::SemiLine<2>(ON_2dPoint(1., 1.), ON_2dVector(0., 0.)).get_direction().IsZero());
}

TEST_F(Lines, Segment2d) {
  on::Segment2d const l_segment(ON_2dPoint(0., 0.), ON_2dPoint(3., 4.));
  EXPECT_EQ(l_segment.direction(), ON_2dVector(0.6, 0.8));
  // The normal is the direction turned a quarter counterclockwise, which puts the inner side on
  // the left when going from the first point to the second.
  EXPECT_EQ(l_segment.normal(), ON_2dVector(-0.8, 0.6));
  EXPECT_DOUBLE_EQ(l_segment.length(), 5.);
  ON_2dPoint l_point(-1., 0.);
  EXPECT_DOUBLE_EQ(l_segment.closestPoint(l_point), 1.);
  EXPECT_EQ(l_point, ON_2dPoint(0., 0.));
  EXPECT_TRUE(l_segment.onInnerSide(ON_2dPoint(-4., 3.)));
  EXPECT_FALSE(l_segment.onInnerSide(ON_2dPoint(4., -3.)));
  // (6, 8) is on the segment's extension, where the product with the normal is -4.8 + 4.8 = 0, and
  // the border counts as inner.
  EXPECT_TRUE(l_segment.onInnerSide(ON_2dPoint(6., 8.)));
  // The start point gives no direction to judge a side by, so it is reported as a null vector
  // instead of getting an answer.
  EXPECT_NULL_VECTOR(l_segment.onInnerSide(ON_2dPoint(0., 0.)));
  EXPECT_NULL_VECTOR(on::Segment2d(ON_2dPoint(1., 1.), ON_2dPoint(1., 1.)));
}
