/*
 * Checks the region of the plane left to a point whose two coordinates are variables of a
 * continuous graph. The region starts as the box of the two coordinate domains and is cut by
 * half-planes a*x + b*y >= c and lines a*x + b*y = c, where c is a constant or a variable of the
 * same graph. Depending on what remains, domain() returns a box, an unbounded polygon, a segment,
 * a half-line, a point, or null when nothing is left. The tests check the kind of shape and the
 * distances from sample points to it.
 */
#include "constraint/geometry/GeometricConstraint.h"

#include "on/Tolerance.h"
#include "on/domain2d/BoundingBox.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

#include <limits>
#include <vector>

using namespace constraint;
using constraint::continuous::DoubleConstOrVariable;
using constraint::geometry::Point2dVariable;

namespace {

double const inf = std::numeric_limits<double>::infinity();

struct SolverRegion : ::testing::Test {
  // Declared first, so it is destroyed after the variables and the point created in it.
  continuous::Graph g;
  continuous::DoubleVariablePtr x, y;
  boost::shared_ptr<Point2dVariable> p;

  // Calling it again puts a new point over new coordinates into the same graph, so a loop over
  // rows starts each one without the constraints of the row before.
  void make(double xl, double xu, double yl, double yu) {
    x = continuous::SimpleVariable<double>::create(
        g, interval_::IntervalList(interval_::Interval(xl, xu)));
    y = continuous::SimpleVariable<double>::create(
        g, interval_::IntervalList(interval_::Interval(yl, yu)));
    p = boost::make_shared<Point2dVariable>(x, y);
    g.addVariable(p);
  }
  // A border without a value yet; its range is wide enough to leave the boxes of these tests
  // uncut.
  continuous::DoubleVariablePtr border() {
    return continuous::SimpleVariable<double>::create(
        g, interval_::IntervalList(interval_::Interval(-100, 100)));
  }
  // Distances from sample points to the region.
  std::vector<double> distances(std::vector<ON_2dPoint> const& p_points) {
    on::domain2d::DomainPtr const d = p->domain();
    std::vector<double> l;
    // An empty region yields -1, which no distance can equal, so expectNear fails instead of
    // dereferencing null.
    for (ON_2dPoint const& q : p_points) l.push_back(d ? d->distanceTo(q) : -1);
    return l;
  }
};

void expectNear(std::vector<double> const& p_want, std::vector<double> const& p_got) {
  // Stops here on different sizes, before the loop could index past the shorter vector.
  ASSERT_EQ(p_want.size(), p_got.size());
  for (std::size_t i = 0; i < p_want.size(); ++i)
    EXPECT_NEAR(p_want[i], p_got[i], 1e-9) << "sample " << i;
}

}  // namespace

TEST_F(SolverRegion, BoxWithoutConstraint) {
  make(0, 10, 0, 5);
  EXPECT_TRUE(boost::dynamic_pointer_cast<on::domain2d::BoundingBox>(p->domain()));
  expectNear({0, 0, 1, 2}, distances({{0, 0}, {10, 5}, {11, 5}, {5, 7}}));
}

TEST_F(SolverRegion, HalfStripAboveASegment) {
  // Bounded in x and open upwards: (5, 1) lies 1 below the strip and (11, 5) lies 1 to its right.
  make(0, 10, 2, inf);
  EXPECT_TRUE(boost::dynamic_pointer_cast<on::domain2d::ConvexInfinitePolyline>(p->domain()));
  expectNear({0, 0, 1, 1}, distances({{5, 2}, {5, 1000}, {5, 1}, {11, 5}}));
}

TEST_F(SolverRegion, NarrowStripIsAHalfLine) {
  double const T = on::Tolerance::Absolute();
  // The width is half the tolerance, so the strip collapses to a half-line. The samples lie on its
  // middle, x = 4 + T / 4.
  make(4, 4 + T / 2, 0, inf);
  auto const s = boost::dynamic_pointer_cast<on::domain2d::SemiLine>(p->domain());
  ASSERT_TRUE(s);
  expectNear({0, 1}, distances({{4 + T / 4, 7}, {4 + T / 4, -1}}));
}

TEST_F(SolverRegion, Quadrant) {
  make(1, inf, 1, inf);
  expectNear({0, 0, 1, 1}, distances({{1, 1}, {100, 200}, {0, 50}, {50, 0}}));
}

TEST_F(SolverRegion, UnboundedBelowAsserts) {
  make(-inf, 0, 0, 1);
  // An infinite lower bound is accepted when the variables are created; the assertion comes when
  // the region is asked for.
  EXPECT_THROW(p->domain(), TW_error::TW_Exception);
}

TEST_F(SolverRegion, AssignedPointCutByConstraints) {
  make(0, 10, 0, 10);
  geometry::addHalfPlaneConstraint(1., 1., DoubleConstOrVariable(4.), p);
  // The point (3, 3) satisfies x + y >= 4, so fixing both coordinates leaves that single point.
  x->assign(3);
  y->assign(3);
  EXPECT_TRUE(boost::dynamic_pointer_cast<on::domain2d::Point>(p->domain()));
  // This border has no value yet, so it must not remove the point.
  geometry::addHalfPlaneConstraint(1., 0., DoubleConstOrVariable(border()), p);
  EXPECT_TRUE(p->domain());
}

TEST_F(SolverRegion, HalfPlaneCutsAndNarrows) {
  make(0, 10, 0, 10);
  // x + y >= 15
  geometry::addHalfPlaneConstraint(1., 1., DoubleConstOrVariable(15.), p);
  // Adding the constraint narrows the coordinates at once: y is at most 10, so x must be at least
  // 15 - 10 = 5, and the same holds for y.
  EXPECT_EQ(5, x->domain().lower());
  EXPECT_EQ(5, y->domain().lower());
  // From (5, 5) the nearest point of the line x + y = 15 is (7.5, 7.5), which is 2.5 * sqrt(2)
  // away.
  expectNear({0, 0, std::sqrt(2.) * 2.5}, distances({{10, 10}, {7.5, 7.5}, {5, 5}}));
}

TEST_F(SolverRegion, VariableBorderCutsOnceKnown) {
  make(0, 10, 0, 10);
  continuous::DoubleVariablePtr const c = border();
  geometry::addHalfPlaneConstraint(1., 0., DoubleConstOrVariable(c), p);
  expectNear({0}, distances({{1, 1}}));
  // Before this the region is still the whole box and contains (1, 1); with x >= 4 that sample
  // lies 3 outside.
  c->assign(4);
  expectNear({3, 0}, distances({{1, 1}, {4, 1}}));
}

TEST_F(SolverRegion, AxisParallelLines) {
  struct Row {
    char const* name;
    double a, b, c;
    std::vector<ON_2dPoint> at;
    std::vector<double> want;
  };
  // Each line is clipped to the box, so samples beyond its end measure to the end point: (3, 7) is
  // 2 from (3, 5), and (12, 2) is 2 from (10, 2). On the diagonal, (0, 2) is nearest to (1, 1).
  for (Row const& r :
       std::vector<Row>{{"vertical", 1, 0, 3, {{3, 2}, {4, 2}, {3, 7}}, {0, 1, 2}},
                        {"horizontal", 0, 1, 2, {{3, 2}, {3, 4}, {12, 2}}, {0, 2, 2}},
                        {"diagonal", 1, -1, 0, {{2, 2}, {0, 2}}, {0, std::sqrt(2.)}}}) {
    SCOPED_TRACE(r.name);
    make(0, 10, 0, 5);
    geometry::addLineConstraint(r.a, r.b, DoubleConstOrVariable(r.c), p);
    expectNear(r.want, distances(r.at));
  }
}

TEST_F(SolverRegion, PinnedAbscissaGivesAVerticalPiece) {
  struct Row {
    char const* name;
    double yl, yu;
    std::vector<ON_2dPoint> at;
    std::vector<double> want;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // They also accept null and answer false.
    bool (*kind)(on::domain2d::Domain const*);
  };
  auto const segment = [](on::domain2d::Domain const* d) {
    return dynamic_cast<on::domain2d::Segment const*>(d) != nullptr;
  };
  auto const semiLine = [](on::domain2d::Domain const* d) {
    return dynamic_cast<on::domain2d::SemiLine const*>(d) != nullptr;
  };
  auto const point = [](on::domain2d::Domain const* d) {
    return dynamic_cast<on::domain2d::Point const*>(d) != nullptr;
  };
  double const T = on::Tolerance::Absolute();
  // With x fixed at 2 the y range alone decides the shape: a finite one gives a segment, an open
  // one a half-line, and one narrower than the tolerance the point in its middle, y = 1 + T / 4.
  for (Row const& r : std::vector<Row>{
           {"finite", 1, 4, {{2, 3}, {2, 5}, {3, 1}, {2, 0}}, {0, 1, 1, 1}, segment},
           {"unbounded above", 1, inf, {{2, 1}, {2, 1e6}, {2, 0}}, {0, 0, 1}, semiLine},
           {"narrower than the tolerance",
            1,
            1 + T / 2,
            {{2, 1 + T / 4}, {2, 3 + T / 4}},
            {0, 2},
            point}}) {
    SCOPED_TRACE(r.name);
    make(0, 10, r.yl, r.yu);
    x->assign(2);
    EXPECT_TRUE(r.kind(p->domain().get()));
    expectNear(r.want, distances(r.at));
  }
}

// A checker that pins x on a finite y range and cuts it with a half-plane and a line: the
// vertical segment meets both.
TEST_F(SolverRegion, PinnedAbscissaIsCutByConstraints) {
  make(0, 10, 0, 8);
  geometry::addHalfPlaneConstraint(0., 1., DoubleConstOrVariable(2.), p);  // y >= 2
  // Leaves the segment from (3, 2) to (3, 8), the lower end coming from the half-plane and the
  // upper one from the box.
  x->assign(3);
  on::domain2d::DomainPtr const l_cut = p->domain();
  ASSERT_TRUE(dynamic_cast<on::domain2d::Segment const*>(l_cut.get()));
  expectNear({0, 0, 1}, distances({{3, 2}, {3, 8}, {3, 1}}));
  geometry::addLineConstraint(1., 1., DoubleConstOrVariable(7.), p);  // x + y = 7
  // At x = 3 the line x + y = 7 meets the segment in y = 4 alone.
  ASSERT_TRUE(dynamic_cast<on::domain2d::Point const*>(p->domain().get()));
  expectNear({0, 1}, distances({{3, 4}, {3, 5}}));
}

TEST_F(SolverRegion, EmptyRegionStaysEmpty) {
  make(0, 10, 0, 10);
  continuous::DoubleVariablePtr const c1 = border(), c2 = border();
  geometry::addHalfPlaneConstraint(1., 0., DoubleConstOrVariable(c1), p);   // x >= c1
  geometry::addHalfPlaneConstraint(-1., 0., DoubleConstOrVariable(c2), p);  // -x >= c2
  geometry::addLineConstraint(0., 1., DoubleConstOrVariable(5.), p);        // y = 5
  c1->assign(5);
  c2->assign(-3);
  // The borders ask for x >= 5 and x <= 3 together, which leaves nothing. The line y = 5 must not
  // bring a region back, so the result stays null.
  EXPECT_FALSE(p->domain());
}

TEST_F(SolverRegion, BorderInAnotherGraphAsserts) {
  make(0, 10, 0, 10);
  continuous::Graph other;
  continuous::DoubleVariablePtr const c = continuous::SimpleVariable<double>::create(
      other, interval_::IntervalList(interval_::Interval(0, 1)));
  try {
    geometry::addHalfPlaneConstraint(1., 0., DoubleConstOrVariable(c), p);
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    // The text of the asserted expression is compared, so renaming p_border or p_var in that check
    // means changing this line too.
    EXPECT_EQ(L"p_border.variable()->graph() == p_var->graph()", e.expression());
  }
}
