/*
 * Checks where polynomials are negative and positive, and their arithmetic, evaluation, printing
 * and copying. P builds a polynomial from its coefficients, and V turns the resulting interval
 * lists into plain pairs. Range ends are mostly compared through expectNear because roots are
 * computed numerically, while coefficients and simple values are compared exactly. Some tests go
 * through impl() to reach the sign table, the interiors and the coefficients.
 */
#include "polyneq/Polynom.h"

#include "tests/solver/pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace polyneq_test {

using polyneq::Polynom;
using polyneq::detail::ConcretePolynom;
using solvertest::Pieces;
using solvertest::V;

namespace {

double const inf = std::numeric_limits<double>::infinity();

// Coefficients run from the constant term upward: P({-1, 0, 1}) is X^2 - 1.
Polynom P(std::vector<double> const& p) { return Polynom(new ConcretePolynom(p)); }

void expectNear(Pieces const& p_want, Pieces const& p_got) {
  // The loop indexes both lists by p_want's size, so a mismatch must stop here. ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(p_want.size(), p_got.size());
  for (std::size_t i = 0; i < p_want.size(); ++i) {
    for (double const* w : {&p_want[i].first, &p_want[i].second}) {
      double const g = w == &p_want[i].first ? p_got[i].first : p_got[i].second;
      // Infinite ends need exact equality: the difference of two equal infinities is NaN, which no
      // tolerance accepts.
      if (std::isinf(*w))
        EXPECT_EQ(*w, g);
      else
        EXPECT_NEAR(*w, g, 1e-12);
    }
  }
}

std::string text(Polynom const& p) {
  std::ostringstream s;
  s << p;
  return s.str();
}

}  // namespace

TEST(SolverSignTable, RangesOfPolynomials) {
  struct Row {
    char const* name;
    Polynom p;
    Pieces negative, positive;
  };
  // Isolated zeros do not split a range: (X - 1)^2 counts as positive on the whole line. The zero
  // polynomial counts as negative everywhere. X^2 - 2^-40 has roots near 1e-6 on either side of
  // zero, yet is expected to be positive throughout, as if it had a double root.
  std::vector<Row> rows{
      {"zero", P({0}), {{-inf, inf}}, {}},
      {"positiveConstant", polyneq::constant(2), {}, {{-inf, inf}}},
      {"linear", P({-1, 1}), {{-inf, 1}}, {{1, inf}}},
      {"decreasingLinear", P({1, -1}), {{1, inf}}, {{-inf, 1}}},
      {"squareMinusOne", P({-1, 0, 1}), {{-1, 1}}, {{-inf, -1}, {1, inf}}},
      {"negativeSquarePlusOne", P({1, 0, -1}), {{-inf, -1}, {1, inf}}, {{-1, 1}}},
      {"squarePlusOne", P({1, 0, 1}), {}, {{-inf, inf}}},
      {"doubleRoot", P({1, -2, 1}), {}, {{-inf, inf}}},
      {"tinyDiscriminant", P({-std::ldexp(1., -40), 0, 1}), {}, {{-inf, inf}}},
      {"cubicThreeRoots", P({0, -1, 0, 1}), {{-inf, -1}, {0, 1}}, {{-1, 0}, {1, inf}}},
      {"cubicDoubleRootAtZero", P({0, 0, 1, 1}), {{-inf, -1}}, {{-1, inf}}},
      {"quarticEvenRootAtZero", P({0, 0, 0, 0, 1}), {}, {{-inf, inf}}},
      {"quarticPlusOne", P({1, 0, 0, 0, 1}), {}, {{-inf, inf}}},
      {"negativeQuartic", P({0, 0, 0, 0, -1}), {{-inf, inf}}, {}},
      {"quarticTwoRoots", P({-16, 0, 0, 0, 1}), {{-2, 2}}, {{-inf, -2}, {2, inf}}},
      {"productUnexpanded", P({-1, 1}) * P({1, 1}), {{-1, 1}}, {{-inf, -1}, {1, inf}}},
      {"cubicFarRoot", P({-1000, 0, 0, 1}), {{-inf, 10}}, {{10, inf}}},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(r.name);
    expectNear(r.negative, V(r.p.negative()));
    expectNear(r.positive, V(r.p.positive()));
  }
}

TEST(SolverSignTable, TablesAreContiguousAndAlternate) {
  Polynom const p = P({0, -1, 0, 1});
  // The cast is unchecked and holds because P wraps a ConcretePolynom; a product would not be a
  // fit subject here.
  auto const& table = static_cast<ConcretePolynom const&>(p.impl()).signTable();
  // X^3 - X changes sign at -1, 0 and 1, which makes four intervals.
  ASSERT_EQ(4u, table.size());
  auto it = table.begin();
  // The iterator it trails next by one, so each pair of neighbours is compared: no gap between
  // them, and opposite signs.
  for (auto next = std::next(it); next != table.end(); ++it, ++next) {
    EXPECT_EQ(it->upper(), next->lower());
    EXPECT_NE(it->sign(), next->sign());
  }
  // The root at zero must be exact, not merely a small number.
  EXPECT_EQ(0., std::next(table.begin())->upper());
  polyneq::SignTable t;
  t.push_back(polyneq::SignInterval(interval_::Interval(-inf, 0), true));
  // This interval continues from 0 but repeats the sign; the next one changes the sign but starts
  // at 1, leaving a gap. Each breaks one rule of the table.
  EXPECT_THROW(t.push_back(polyneq::SignInterval(interval_::Interval(0, 1), true)),
               TW_error::TW_Exception);
  EXPECT_THROW(t.push_back(polyneq::SignInterval(interval_::Interval(1, 2), false)),
               TW_error::TW_Exception);
}

TEST(SolverSignTable, InteriorsShrinkAwayFromEnds) {
  Polynom const p = P({-1, 0, 1});
  // About 2.3e-10, well above the 1e-12 that expectNear allows, so a missing shrink would show.
  // Infinite ends stay where they are.
  double const t = std::ldexp(1., -32);
  expectNear({{-1 + t, 1 - t}}, V(p.impl().a_negativeInterior.value()));
  expectNear({{-inf, -1 - t}, {1 + t, inf}}, V(p.impl().a_positiveInterior.value()));
}

TEST(SolverPolynom, ArithmeticAndCancellation) {
  Polynom const x1 = P({1, 1});
  struct Row {
    char const* name;
    Polynom p;
    std::vector<double> coeffs;
  };
  // 1 - 1.0000000000001 leaves about -1e-13, which is dropped as rounding noise, and the degree
  // falls with it. A polynomial that cancels fully keeps the single coefficient 0. Products go
  // through + 0 or * 1 before their coefficients are read as one list.
  std::vector<Row> rows{
      {"exactCancel", x1 + P({0, -1}), {1}},
      {"relativeCancel", x1 + P({0, -1.0000000000001}), {1}},
      {"sum", x1 + P({0, 0, 2}), {1, 1, 2}},
      {"difference", x1 - P({1, 1}), {0}},
      {"scale", x1 * 3., {3, 3}},
      {"scaleLeft", 2. * x1, {2, 2}},
      {"scaleByZero", x1 * 0., {0}},
      {"composeSquare", polyneq::compose(P({0, 0, 1}), x1), {1, 2, 1}},
      {"productExpanded", (x1 * x1) + polyneq::constant(0), {1, 2, 1}},
      {"square", polyneq::square(x1) * 1., {1, 2, 1}},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.coeffs, r.p.impl().concrete().coefficients());
  }
  // Here the remainder is about -1e-11 and must survive, so the cut-off for coefficients near 1
  // lies between these two cases.
  Polynom const kept = x1 + P({0, -1.00000000001});
  // Fatal, since the next line reads the second coefficient.
  ASSERT_EQ(2u, kept.impl().concrete().coefficients().size());
  EXPECT_NEAR(-1e-11, kept.impl().concrete().coefficients()[1], 1e-15);
}

TEST(SolverPolynom, EvaluatesAtInfinities) {
  EXPECT_EQ(inf, P({0, 0, 0, -1}).evaluate(-inf));
  EXPECT_EQ(-inf, P({0, 0, 0, 1}).evaluate(-inf));
  // The zero coefficients must not be multiplied by infinity, which would give NaN; the sign comes
  // from the leading term and the parity of its power.
  EXPECT_EQ(inf, P({0, 0, 1}).evaluate(-inf));
  // At infinity even a constant gives an infinity of its own sign, not its value.
  EXPECT_EQ(-inf, polyneq::constant(-1).evaluate(inf));
  EXPECT_EQ(17., P({1, 0, 1}).evaluate(4));
  // The factors give 3 and -2 at 4.
  EXPECT_EQ(-6., (P({-1, 1}) * P({2, -1})).evaluate(4));
}

TEST(SolverPolynom, Prints) {
  EXPECT_EQ("1-2.X+3.X^2", text(P({1, -2, 3})));
  // A product prints as its factors, not multiplied out, and zero constants are still written.
  EXPECT_EQ("( 1+1.X) . ( 0+1.X^2)", text(P({1, 1}) * P({0, 0, 1})));
}

TEST(SolverPolynom, CopiesAreIndependent) {
  Polynom a = P({-1, 0, 1});
  Polynom b = a;
  // Copying duplicates the implementation object, so the two polynomials do not share one.
  EXPECT_NE(&a.impl(), &b.impl());
  EXPECT_EQ(V(a.negative()), V(b.negative()));
}

// A polynomial of large coefficients with two real roots (about 138 and 862): the sign sets are
// ordered and agree with the values.
TEST(SolverPolynom, CloseRootsKeepTheirOrder) {
  Polynom const l_p = P(
      {-32900000000000000., 401600000000000., -1571600000000., 3340000000., -4170000., 3000., -1.});
  interval_::IntervalList const& l_positive = l_p.positive();
  interval_::IntervalList const& l_negative = l_p.negative();
  // Order is checked first, since the membership tests below say nothing about whether the pieces
  // are sorted or overlap.
  l_positive.check();
  l_negative.check();
  for (double l_x = 0; l_x < 2000; l_x += 0.37) {
    double const l_value = l_p.evaluate(l_x);
    // Values between -1e3 and 1e3 are skipped. The constant term alone is about 3.3e16, where
    // neighbouring doubles are 4 apart, so close to a root rounding could decide the sign of the
    // computed value.
    if (l_value > 1e3) {
      EXPECT_TRUE(l_positive.contains(l_x, 0)) << l_x;
    }
    if (l_value < -1e3) {
      EXPECT_TRUE(l_negative.contains(l_x, 0)) << l_x;
    }
  }
}

}  // namespace polyneq_test
