/*
 * Checks interval lists and their arithmetic by building lists from literal pairs with L, running
 * one operation, and turning the result back into pairs with V so that it can be compared with
 * exact equality. Failing preconditions are recognised by the text of the asserted expression,
 * which assertionOf returns, so rewording an assertion in the library changes what these tests
 * see. The arithmetic tests also depend on the floating-point rounding mode, which is process
 * state that the last test changes and sets back.
 */
#include "interval_/Arithmetic.h"
#include "interval_/IntervalList.h"

#include "common/core/TW_error.h"

#include "tests/solver/pieces.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

using interval_::Interval;
using interval_::IntervalList;
using solvertest::assertionOf;
using solvertest::Pieces;
using solvertest::V;

namespace {

double const inf = std::numeric_limits<double>::infinity();

IntervalList L(Pieces const& p) {
  IntervalList l;
  // Appending through the std::list base bypasses IntervalList::push_back, so pieces are neither
  // merged nor checked for order. That lets a test build a broken list such as {0, 2}, {1, 3};
  // only the Interval constructor can still refuse a pair.
  for (auto const& i : p) l.std::list<Interval>::push_back(Interval(i.first, i.second));
  return l;
}

}  // namespace

TEST(SolverIntervalList, SnapMovesToNearestPoint) {
  struct Row {
    char const* name;
    double in, out;
  };
  IntervalList const l = L({{0, 1}, {3, 5}});
  // The gap runs from 1 to 3: 2 is equally far from both ends and goes down to 1, while 2.6 is 0.4
  // from 3 and 1.6 from 1, so it goes up.
  for (Row const& r : std::vector<Row>{{"inside", 4, 4},
                                       {"tieGoesBelow", 2, 1},
                                       {"nearerAbove", 2.6, 3},
                                       {"beforeFirst", -7, 0},
                                       {"afterLast", 9, 5},
                                       {"onLower", 3, 3}}) {
    SCOPED_TRACE(r.name);
    double v = r.in;
    l.snap(v);
    EXPECT_EQ(r.out, v);
  }
  double v = 0;
  // An empty list has no nearest point, so snapping asserts instead of leaving v alone.
  EXPECT_EQ(L"!empty()", assertionOf([&] { IntervalList().snap(v); }));
}

TEST(SolverIntervalList, ContainsWithTolerance) {
  IntervalList const l = L({{0, 1}});
  // 1.05 lies 0.05 beyond the upper end: inside a tolerance of 0.1, outside a tolerance of 0.
  EXPECT_TRUE(l.contains(1.05, 0.1));
  EXPECT_FALSE(l.contains(1.05, 0));
  EXPECT_FALSE(IntervalList().contains(0, 1));
  EXPECT_EQ(L"p_tolerance >= 0.", assertionOf([&] { l.contains(0, -1); }));
  // NaN fails every ordered comparison, so the condition must be written as >= 0; a test for < 0
  // would let NaN through.
  EXPECT_EQ(L"p_tolerance >= 0.", assertionOf([&] { l.contains(0, std::nan("")); }));
}

TEST(SolverIntervalList, PushBackMergesTouching) {
  IntervalList l = L({{0, 1}});
  // The new piece starts exactly where the last one ends, so the last piece grows to {0, 2}
  // instead of a second one being added.
  l.push_back(Interval(1, 2));
  EXPECT_EQ((Pieces{{0, 2}}), V(l));
  l.push_back(Interval(2.5, 3));
  EXPECT_EQ((Pieces{{0, 2}, {2.5, 3}}), V(l));
  // 2.7 lies before the last upper end 3. Appending accepts touching pieces but not overlapping
  // ones.
  EXPECT_EQ(L"l_back.upper() <= p.lower()", assertionOf([&] { l.push_back(Interval(2.7, 4)); }));
}

TEST(SolverIntervalList, EmptyIntervalCannotBeBuilt) {
  // Reversed or NaN bounds throw a std::runtime_error, not an assertion. Equal bounds are allowed,
  // and other tests use such single points.
  EXPECT_THROW(Interval(2, 1), std::runtime_error);
  EXPECT_THROW(Interval(std::nan(""), 1), std::runtime_error);
}

TEST(SolverIntervalList, Cuts) {
  IntervalList l = L({{0, 1}, {3, 5}});
  // Pieces are closed, so a cut at the end of {0, 1} keeps the single point 1.
  l.cutBelow(1);
  EXPECT_EQ((Pieces{{1, 1}, {3, 5}}), V(l));
  l = L({{0, 1}, {3, 5}});
  // Cutting below a value past the last piece may empty the list, whereas the cutAbove(-1) further
  // down, which would also leave nothing, asserts.
  l.cutBelow(6);
  EXPECT_TRUE(l.empty());
  l = L({{0, 1}, {3, 5}});
  l.cutAbove(3);
  EXPECT_EQ((Pieces{{0, 1}, {3, 3}}), V(l));
  l = L({{0, 1}, {3, 5}});
  EXPECT_EQ(L"!empty()", assertionOf([&] { l.cutAbove(-1); }));
  EXPECT_EQ(L"!empty()", assertionOf([&] { IntervalList().cutBelow(0); }));
}

TEST(SolverIntervalList, Representative) {
  // The mean of the midpoints 1 and 4.5, weighted by the lengths 2 and 1, is 6.5 / 3, about 2.17.
  // It falls in the gap between the pieces, so a representative need not belong to the list.
  EXPECT_DOUBLE_EQ((1. * 2 + 4.5 * 1) / 3, L({{0, 2}, {4, 5}}).representative());
  // Both pieces have length 0, so weighting by length gives nothing to divide by; the expected
  // answer is the point 3, not the average 2.
  EXPECT_EQ(3., L({{1, 1}, {3, 3}}).representative());
  EXPECT_EQ(L"l_return >= lower()", assertionOf([] { L({{0, inf}}).representative(); }));
  EXPECT_EQ(L"!empty()", assertionOf([] { IntervalList().lower(); }));
}

TEST(SolverIntervalList, SetOperations) {
  struct Row {
    char const* name;
    Pieces got, want;
  };
  // The results are computed while the vector is built, so an exception in one row ends the test
  // before any row name is traced. With tolerance 0.1, {0, 1} and {1, 2} meet in {0.9, 1.1}
  // instead of the point 1. Differences keep the closed ends: taking {3, 5} from {0, 10} leaves 3
  // and 5 in the result, and taking {10, 12} removes nothing.
  for (Row const& r : std::vector<Row>{
           {"touchingMeetAtPoint", V(interval_::intersection(L({{0, 1}}), L({{1, 2}}))), {{1, 1}}},
           {"widened", V(L({{0, 1}}).intersect(L({{1, 2}}), 0.1)), {{0.9, 1.1}}},
           {"disjoint", V(interval_::intersection(L({{0, 1}}), L({{2, 3}}))), {}},
           {"severalPieces",
            V(interval_::intersection(L({{0, 2}, {4, 6}}), L({{1, 5}}))),
            {{1, 2}, {4, 5}}},
           {"union",
            V(interval_::unionOf(L({{0, 1}, {4, 5}}), L({{1, 2}, {3, 4}}))),
            {{0, 2}, {3, 5}}},
           {"unionOneSpansAll",
            V(interval_::unionOf(L({{0, 10}}), L({{1, 2}, {3, 4}, {11, 12}}))),
            {{0, 10}, {11, 12}}},
           {"unionWithEmpty", V(interval_::unionOf(IntervalList(), L({{1, 2}}))), {{1, 2}}},
           {"differenceAll", V(L({{0, 10}}).difference(L({{0, 10}}))), {}},
           {"differenceInside", V(L({{0, 10}}).difference(L({{3, 5}}))), {{0, 3}, {5, 10}}},
           {"differenceBoundaryStays", V(L({{0, 10}}).difference(L({{10, 12}}))), {{0, 10}}},
           {"differenceByEmpty",
            V(L({{0, 1}, {2, 3}}).difference(IntervalList())),
            {{0, 1}, {2, 3}}},
           {"differenceTwoHoles",
            V(L({{0, 10}}).difference(L({{1, 2}, {4, 5}}))),
            {{0, 1}, {2, 4}, {5, 10}}},
       }) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.want, r.got);
  }
}

TEST(SolverIntervalList, UnionIsSymmetric) {
  // The pieces touch at 1, overlap from 4 to 4.5 and otherwise lie apart, so swapping the
  // arguments exercises each kind of meeting from both sides.
  IntervalList const a = L({{0, 1}, {4, 5}, {8, 9}}), b = L({{1, 2}, {3, 4.5}, {6, 7}});
  EXPECT_EQ(V(interval_::unionOf(a, b)), V(interval_::unionOf(b, a)));
  EXPECT_EQ(V(interval_::intersection(a, b)), V(interval_::intersection(b, a)));
}

TEST(SolverIntervalList, CheckFindsBrokenInvariants) {
  // The second piece starts at 1, before the first ends at 2; L lets this through, so check() is
  // what has to find it.
  EXPECT_EQ(L"l_dbg1 <= l_dbg2", assertionOf([] { L({{0, 2}, {1, 3}}).check(); }));
  EXPECT_NO_THROW(IntervalList().check());
}

TEST(SolverIntervalList, Prints) {
  std::wostringstream s;
  s << L({{0, 1}, {2, 3}});
  EXPECT_EQ(L"[0, 1]\n[2, 3]\n", s.str());
}

TEST(SolverIntervalArithmetic, Table) {
  // Far less than half the spacing of doubles near 1, so rounding to nearest would lose it.
  // Outward rounding must move the bound by one double: up to 1 + 2^-52, or down to 1 - 2^-53,
  // where the spacing is half as wide.
  double const tiny = std::ldexp(1., -60);
  struct Row {
    char const* name;
    Pieces got, want;
  };
  // Subtracting a list reverses its order, so 10 minus {0, 1}, {3, 4} must come out ascending as
  // {6, 7}, {9, 10}. Dividing {1, 2} by {-1, 1} gives two half-lines, since no quotient lies
  // between -1 and 1; a dividend that has zero inside gives the whole line. Zero times an infinite
  // bound would be NaN in plain arithmetic, yet the product has to be {0, 0}.
  for (Row const& r : std::vector<Row>{
           {"sum", V(L({{1, 2}}) + L({{10, 20}})), {{11, 22}}},
           {"sumKeepsPieces", V(L({{0, 1}, {5, 6}}) + L({{0, 1}})), {{0, 2}, {5, 7}}},
           {"sumMerges", V(L({{0, 1}, {2, 3}}) + L({{0, 1}})), {{0, 4}}},
           {"numberMinusList", V(10. - L({{0, 1}, {3, 4}})), {{6, 7}, {9, 10}}},
           {"outwardSum", V(1. + L({{tiny, tiny}})), {{1, 1 + std::ldexp(1., -52)}}},
           {"outwardSumRight", V(L({{tiny, tiny}}) + 1.), {{1, 1 + std::ldexp(1., -52)}}},
           {"outwardDifference", V(L({{1, 1}}) - tiny), {{1 - std::ldexp(1., -53), 1}}},
           {"product", V(L({{-1, 2}}) * L({{-3, 4}})), {{-6, 8}}},
           {"zeroTimesWhole", V(0. * L({{-inf, inf}})), {{0, 0}}},
           {"divideStraddling", V(L({{1, 2}}) / L({{-1, 1}})), {{-inf, -1}, {1, inf}}},
           {"divideNegativeStraddling", V(L({{-2, -1}}) / L({{-1, 1}})), {{-inf, -1}, {1, inf}}},
           {"divideWhole", V(L({{-2, 3}}) / L({{-1, 1}})), {{-inf, inf}}},
           {"divideZero", V(L({{0, 0}}) / L({{-1, 1}})), {{0, 0}}},
           {"divideByNonNegative", V(L({{1, 2}}) / L({{0, 4}})), {{0.25, inf}}},
           {"divideByNonPositive", V(L({{1, 2}}) / L({{-4, 0}})), {{-inf, -0.25}}},
           {"divideOrdinary", V(L({{1, 2}}) / L({{4, 8}})), {{0.125, 0.5}}},
           {"emptyLeft", V(IntervalList() + L({{1, 2}})), {}},
           {"emptyRight", V(L({{1, 2}}) * IntervalList()), {}},
           {"emptyNumberMinus", V(1. - IntervalList()), {}},
       }) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.want, r.got);
  }
}

TEST(SolverIntervalArithmetic, DivisionByZeroIntervalThrows) {
  EXPECT_THROW(L({{1, 2}}) / L({{0, 0}}), std::runtime_error);
  // One divisor piece that is just zero is enough to throw, even beside a usable piece.
  EXPECT_THROW(L({{1, 2}}) / L({{0, 0}, {1, 2}}), std::runtime_error);
}

TEST(SolverIntervalArithmetic, NumberMinusListMergesOverlappingPieces) {
  // A gap narrower than the rounding error of the subtraction: the outward-rounded pieces overlap.
  double const a = std::ldexp(1., -60), b = std::nextafter(a, 1.);
  IntervalList l;
  l.push_back(Interval(0, a));
  l.push_back(Interval(b, 1));
  // 1 - {b, 1} rounds outward to {0, 1} and 1 - {0, a} to {1 - 2^-53, 1}. They overlap although
  // the source pieces do not, so the subtraction must merge them and not assert.
  EXPECT_EQ((Pieces{{0, 1}}), V(1. - l));
}

TEST(SolverIntervalArithmetic, RoundingModeRestoredOnEveryExit) {
  double const tiny = std::ldexp(1., -60);
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    // Fatal, because the later comparisons mean nothing if the mode was not set.
    ASSERT_EQ(0, std::fesetround(mode));
    IntervalList const r = 1. + L({{tiny, tiny}});
    IntervalList const q = L({{1, 2}}) / L({{3, 7}}) * L({{-1, 1}}) - 0.3;
    EXPECT_EQ(mode, std::fegetround());
    // The throwing path must put the caller's mode back too, hence the second look at the mode
    // below.
    EXPECT_THROW(L({{1, 2}}) / L({{0, 0}}), std::runtime_error);
    EXPECT_EQ(mode, std::fegetround());
    // Back to nearest before the expected values are computed, so they do not vary with the mode
    // under test and later tests start from the default.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ((Pieces{{1, 1 + std::ldexp(1., -52)}}), V(r));
    // {1, 2} / {3, 7} is {1/7, 2/3}, times {-1, 1} is {-2/3, 2/3}, less 0.3. The bounds are only
    // required to enclose the nearest-rounded values, as several outward steps may widen them.
    EXPECT_LE(q.front().lower(), -2. / 3 - 0.3);
    EXPECT_GE(q.back().upper(), 2. / 3 - 0.3);
  }
}
