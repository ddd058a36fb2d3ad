/*
 * Computes with real polynomials in one variable and finds the intervals on which they are
 * positive or negative. A ConcretePolynom holds coefficients, lowest power first; a ProductPolynom
 * keeps its two factors and multiplies them out when an operation needs the coefficients. Signs
 * come from a table built on first use: direct formulas up to degree 2, and above that a search
 * for roots between the sign changes of the derivative, which needs the derivative's own table
 * first. A product combines the sign lists of its factors instead. Polynom wraps either kind as a
 * value that owns its implementation.
 */
#include "polyneq/Polynom.h"

#include "common/core/TW_error.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

namespace polyneq {

namespace {

double const g_tolerance = 1e-12;                   // relative size of a cancelled leading term
// Serves both as the margin that interior cuts off and as the discriminant a quadratic must exceed
// to count as having two roots.
double const g_solverTolerance = 1. / 4294967296.;  // 2^-32
double const g_infinity = std::numeric_limits<double>::infinity();

// Moves both bounds inwards by the tolerance, so [0, 1] becomes [2^-32, 1 - 2^-32]. Intervals no
// wider than two margins are dropped, as their bounds would meet or cross. Infinite bounds stay
// infinite.
interval_::IntervalList interior(interval_::IntervalList const& p_list) {
  interval_::IntervalList l_result;
  for (interval_::Interval const& l_i : p_list)
    if (boost::numeric::width(l_i) > 2. * g_solverTolerance)
      l_result.push_back(
          interval_::Interval(l_i.lower() + g_solverTolerance, l_i.upper() - g_solverTolerance));
  return l_result;
}

}  // namespace

SignInterval::~SignInterval() = default;

SignTable::~SignTable() = default;

// Pieces must be added from left to right, each starting exactly where the last one ended and with
// the opposite sign: after a negative piece ending at 2 comes a positive one starting at 2.
void SignTable::push_back(SignInterval const& p) {
  if (!empty()) {
    SignInterval const& l_last = back();
    TW_ASSERT(l_last.upper() == p.lower());
    // clang-format off
    TW_ASSERT(l_last.sign() == ! p.sign());
    // clang-format on
  }
  // The base class is named because a plain push_back would call this method again.
  std::list<SignInterval>::push_back(p);
}

namespace detail {

// Hands over functions rather than results, since computeNegative and computePositive belong to
// the derived classes, which are not built yet at this point.
Polynom_Impl::Polynom_Impl()
    : a_negative([this] { return computeNegative(); }),
      a_positive([this] { return computePositive(); }),
      a_negativeInterior(&interior, a_negative),
      a_positiveInterior(&interior, a_positive) {}

// Takes nothing from the source: its functions captured the source's this, so copies of them would
// compute the signs of the wrong object.
Polynom_Impl::Polynom_Impl(Polynom_Impl const&) : Polynom_Impl() {}

Polynom_Impl::~Polynom_Impl() = default;

// ---- ConcretePolynom

ConcretePolynom::ConcretePolynom(double p_value) : a_coeffs(1, p_value) {}

// The index is the power: {1, 0, 2} stands for 1 + 2X^2.
ConcretePolynom::ConcretePolynom(std::vector<double> const& p_coeffs) : a_coeffs(p_coeffs) {
  normalise();
}

// Copies the coefficients alone; derivative and sign table are made again when the copy is asked
// for them.
ConcretePolynom::ConcretePolynom(ConcretePolynom const& p_other)
    : Polynom_Impl(p_other), a_coeffs(p_other.a_coeffs) {}

ConcretePolynom::~ConcretePolynom() = default;

// Drops zeros at the high end, so {3, 1, 0, 0} becomes {3, 1}, and turns an empty list into {0},
// so back() can be read. The test is for exact zero; combine deals with terms that nearly cancel.
void ConcretePolynom::normalise() {
  while (!a_coeffs.empty() && a_coeffs.back() == 0.) a_coeffs.pop_back();
  if (a_coeffs.empty()) a_coeffs.push_back(0.);
}

unsigned short ConcretePolynom::degree() const {
  std::size_t const l_tmp = a_coeffs.size() - 1;
  // Guards the narrowing to unsigned short below.
  TW_ASSERT(l_tmp < USHRT_MAX);
  return static_cast<unsigned short>(l_tmp);
}

// Made once and kept, and the reference lives as long as this polynomial. {5, 3, 2} gives {3, 4};
// a constant gives an empty list, which the constructor turns into {0}.
ConcretePolynom const& ConcretePolynom::derivative() const {
  if (!a_derivative) {
    std::vector<double> l_coeffs;
    for (std::size_t i = 1; i < a_coeffs.size(); ++i)
      l_coeffs.push_back(a_coeffs[i] * static_cast<unsigned short>(i));
    a_derivative.reset(new ConcretePolynom(l_coeffs));
  }
  return *a_derivative;
}

double ConcretePolynom::evaluate(double p_x) const {
  double const l_an = a_coeffs.back();
  if (p_x == g_infinity) return l_an > 0 ? g_infinity : -g_infinity;
  // Towards minus infinity an even degree has the sign of the leading coefficient and an odd
  // degree the opposite one: 2X^3 gives minus infinity.
  if (p_x == -g_infinity) return ((degree() % 2 == 0) == (l_an > 0)) ? g_infinity : -g_infinity;
  auto l_it = a_coeffs.rbegin();
  auto const l_last = a_coeffs.rend();
  TW_ASSERT(l_it != l_last);
  double l_value = *l_it;
  // Horner's scheme from the highest power down: {1, 0, 2} at 3 runs 2, then 2 * 3 + 0 = 6, then 6
  // * 3 + 1 = 19.
  for (++l_it; l_it != l_last; ++l_it) l_value = l_value * p_x + *l_it;
  return l_value;
}

// Each pair of powers i and j adds to power i + j, so {1, 1} times itself gives {1, 2, 1}. The
// stored derivative and sign table are not reset, so call this, like addToConstant, on a
// polynomial that has not been asked for them yet.
void ConcretePolynom::multiplyInPlace(ConcretePolynom const& p_other) {
  // A separate vector, because the old coefficients are still read while the new ones are summed.
  std::vector<double> l_result(a_coeffs.size() + p_other.a_coeffs.size() - 1, 0.);
  for (std::size_t i = 0; i < a_coeffs.size(); ++i)
    for (std::size_t j = 0; j < p_other.a_coeffs.size(); ++j)
      l_result[i + j] += p_other.a_coeffs[j] * a_coeffs[i];
  a_coeffs.swap(l_result);
}

void ConcretePolynom::addToConstant(double p_x) {
  TW_ASSERT(!a_coeffs.empty());
  a_coeffs.front() += p_x;
}

// Horner's scheme with a polynomial in place of the number: for 1 + 2X and q = 3 + X it starts
// with 2, multiplies by q to get 6 + 2X and adds 1, giving 7 + 2X.
std::unique_ptr<ConcretePolynom> ConcretePolynom::compose(Polynom_Impl const& p_q) const {
  ConcretePolynom const& l_q = p_q.concrete();
  std::unique_ptr<ConcretePolynom> l_result(new ConcretePolynom(a_coeffs.back()));
  // Tests before it decrements, so the unsigned index ends cleanly after 0, and a constant skips
  // the loop.
  for (std::size_t k = a_coeffs.size() - 1; k-- > 0;) {
    l_result->multiplyInPlace(l_q);
    l_result->addToConstant(a_coeffs[k]);
  }
  return l_result;
}

std::unique_ptr<Polynom_Impl> ConcretePolynom::clone() const {
  return std::unique_ptr<Polynom_Impl>(new ConcretePolynom(*this));
}

// Goes through the constructor that normalises, so a factor of 0 leaves the constant 0 and not a
// row of zeros.
std::unique_ptr<ConcretePolynom> ConcretePolynom::scale(double p_x) const {
  std::vector<double> l_coeffs(a_coeffs);
  for (double& l_c : l_coeffs) l_c *= p_x;
  return std::unique_ptr<ConcretePolynom>(new ConcretePolynom(l_coeffs));
}

// Adds or subtracts power by power, treating powers missing from the shorter operand as 0, and
// then removes leading terms that are mere rounding residue.
std::unique_ptr<ConcretePolynom> ConcretePolynom::combine(Polynom_Impl const& p_q,
                                                          bool p_subtract) const {
  std::vector<double> const& l_other = p_q.concrete().a_coeffs;
  std::size_t const l_size = std::max(a_coeffs.size(), l_other.size());
  std::vector<double> l_result(l_size, 0.);
  for (std::size_t i = 0; i < l_size; ++i) {
    double const l_a = i < a_coeffs.size() ? a_coeffs[i] : 0.;
    double const l_b = i < l_other.size() ? l_other[i] : 0.;
    l_result[i] = p_subtract ? l_a - l_b : l_a + l_b;
  }
  // With different sizes the highest term comes from one operand alone, so nothing can cancel
  // there.
  if (a_coeffs.size() == l_other.size()) {
    // Leading terms that cancel relatively to the first operand are dropped.
    auto l_mIt = a_coeffs.rbegin();
    auto l_sIt = l_other.rbegin();
    // Both iterators step down together with the end of l_result, so the three always refer to the
    // same power. The constant term is kept in any case.
    for (; l_result.size() > 1; ++l_mIt, ++l_sIt) {
      double const l_current = l_result.back();
      // With leading terms 1 and 1 - 1e-13, the difference of about 1e-13 is under the tolerance
      // and is dropped; left in, it would raise the degree and add a false, far-off root. The
      // first term that does not cancel ends the loop.
      if (*l_mIt == 0. || !(std::fabs(l_current / *l_mIt) < g_tolerance)) break;
      TW_ASSERT(*l_sIt != 0.);
      // clang-format off
      TW_ASSERT(fabs (l_current / *l_sIt) < g_tolerance);
      // clang-format on
      l_result.pop_back();
    }
  }
  return std::unique_ptr<ConcretePolynom>(new ConcretePolynom(l_result));
}

std::unique_ptr<ConcretePolynom> ConcretePolynom::add(Polynom_Impl const& p_q) const {
  return combine(p_q, false);
}

std::unique_ptr<ConcretePolynom> ConcretePolynom::subtract(Polynom_Impl const& p_q) const {
  return combine(p_q, true);
}

// {1, 0, 2} prints as 1+2.X^2. The constant is printed even when it is 0, other zero terms are
// left out, and a minus sign comes with the number itself.
std::ostream& ConcretePolynom::print(std::ostream& p_stream) const {
  TW_ASSERT(!a_coeffs.empty());
  p_stream << a_coeffs.front();
  for (std::size_t i = 1; i < a_coeffs.size(); ++i) {
    double const l_c = a_coeffs[i];
    if (l_c == 0.) continue;
    if (l_c > 0) p_stream << '+';
    p_stream << l_c << ".X";
    if (i > 1) p_stream << '^' << i;
  }
  return p_stream;
}

// Filled by the first call; later calls return the same table.
SignTable const& ConcretePolynom::signTable() const {
  if (!a_signTable) {
    // Attached before it is filled: a failure leaves the intervals made so far.
    a_signTable.reset(new SignTable);
    fillSignTable(*a_signTable);
  }
  return *a_signTable;
}

// Expects an interval without a sign change inside, so that one point speaks for all of it. With
// an infinite upper bound the midpoint is infinite too, and evaluate then goes by the leading
// coefficient.
bool ConcretePolynom::intervalSign(interval_::Interval const& p_interval) const {
  if (p_interval.lower() == -g_infinity) return (degree() % 2 == 0) == (a_coeffs.back() > 0);
  return evaluate(boost::numeric::median(p_interval)) > 0;
}

// Covers the whole line from minus to plus infinity with pieces of alternating sign. Above degree
// 2 it asks the derivative for its table, so degree 5 works down through 4 and 3 to the formula
// for 2.
void ConcretePolynom::fillSignTable(SignTable& p_table) const {
  typedef interval_::Interval I;
  double const l_an = a_coeffs.back();
  unsigned short const l_degree = degree();
  // A constant 0 is not greater than 0, so it is filed under the negative sign.
  if (l_degree == 0) {
    p_table.push_back(SignInterval(I(-g_infinity, g_infinity), a_coeffs[0] > 0));
    return;
  }
  if (l_degree == 1) {
    TW_ASSERT(degree() == 1);
    // For 2X - 6 the root is 3, with a negative piece before it and a positive one after.
    double const l_root = -(a_coeffs[0] / a_coeffs[1]);
    p_table.push_back(SignInterval(I(-g_infinity, l_root), !(a_coeffs[1] > 0)));
    p_table.push_back(SignInterval(I(l_root, g_infinity), a_coeffs[1] > 0));
    return;
  }
  if (l_degree == 2) {
    TW_ASSERT(degree() == 2);
    double const a0 = a_coeffs[0], a1 = a_coeffs[1], a2 = a_coeffs[2];
    double const l_disc = a1 * a1 - (a2 * 4) * a0;
    // Otherwise the quadratic counts as keeping one sign: X^2 - 2X + 1 has discriminant 0 and
    // gives a single positive piece that does not show the double root.
    if (l_disc > g_solverTolerance) {
      double const l_s = std::sqrt(l_disc);
      double l_n1 = (-a1 - l_s) * 0.5, l_n2 = (l_s - a1) * 0.5;
      // Dividing by a negative a2 reverses the order, and the table needs the smaller root first:
      // for 1 - X^2 the numerators -1 and 1 are swapped, which gives the roots -1 and 1.
      if (!(a2 > 0)) std::swap(l_n1, l_n2);
      double const l_r1 = l_n1 / a2, l_r2 = l_n2 / a2;
      p_table.push_back(SignInterval(I(-g_infinity, l_r1), a2 > 0));
      p_table.push_back(SignInterval(I(l_r1, l_r2), !(a2 > 0)));
      p_table.push_back(SignInterval(I(l_r2, g_infinity), a2 > 0));
    } else {
      p_table.push_back(SignInterval(I(-g_infinity, g_infinity), a2 > 0));
    }
    return;
  }
  TW_ASSERT(degree() > 2);

  // Roots: the polynomial is monotone on each interval of its derivative's sign table.
  ConcretePolynom const& l_d1 = derivative();
  bool const l_odd = l_degree % 2 == 1;
  // Signs compared, not multiplied: a product of large or small values overflows or vanishes.
  auto const l_opposite = [](double p_a, double p_b) {
    return (p_a < 0 && p_b > 0) || (p_a > 0 && p_b < 0);
  };
  std::vector<double> l_roots;
  for (SignInterval const& l_piece : l_d1.signTable()) {
    double l_lo = l_piece.lower(), l_hi = l_piece.upper();
    // At an infinite end the sign is all that matters, so the leading coefficient stands in for
    // the value, negated at minus infinity when the degree is odd.
    double const l_pl = l_lo == -g_infinity ? (l_odd ? -1. : 1.) * l_an : evaluate(l_lo);
    double const l_ph = l_hi == g_infinity ? l_an : evaluate(l_hi);
    // Without opposite signs a monotone piece has no crossing. A zero at an end is skipped too:
    // the derivative changes sign there, so the curve touches the axis and turns back.
    if (!l_opposite(l_pl, l_ph)) continue;
    bool const l_loFinite = l_lo != -g_infinity, l_hiFinite = l_hi != g_infinity;
    // Where the search for a finite bound starts when an end is infinite.
    double l_guess = 0.;
    if (l_loFinite && l_hiFinite)
      l_guess = (l_lo + l_hi) / 2;
    else if (l_loFinite)
      l_guess = l_lo + 10;
    else if (l_hiFinite)
      l_guess = l_hi - 10;
    if (!l_loFinite) {
      double l_step = 10, l_try = l_guess;
      // Steps grow tenfold until the sign differs from the other end: from 0 it tries -10, -110,
      // -1110 and so on. The finiteness test ends the search if the numbers overflow.
      do {
        l_try -= l_step;
        l_step *= 10;
      } while (!l_opposite(evaluate(l_try), l_ph) && std::isfinite(l_try));
      l_lo = l_try;
    }
    if (!l_hiFinite) {
      double l_step = 10, l_try = l_guess;
      do {
        l_try += l_step;
        l_step *= 10;
      } while (!l_opposite(evaluate(l_try), l_pl) && std::isfinite(l_try));
      l_hi = l_try;
    }
    // Evaluated afresh, because an end may have moved and the earlier value at an infinite end
    // gave just a sign.
    double const l_vlo = evaluate(l_lo), l_vhi = evaluate(l_hi);
    double l_root = 0.;
    if (l_vlo == 0.) {
      l_root = l_lo;
    } else if (l_vhi == 0.) {
      l_root = l_hi;
    } else if (!l_opposite(l_vlo, l_vhi) || !std::isfinite(l_lo) || !std::isfinite(l_hi)) {
      // Rounding hides the change of sign inside the piece: no root to place.
      continue;
    } else {
      // The piece is monotone and changes sign: the bracketing solver finds its one root.
      boost::math::tools::eps_tolerance<double> const l_tolerance(
          std::numeric_limits<double>::digits - 2);
      // A limit going in and the number of steps used coming out, which is why it is a variable.
      // If the limit is reached, the bracket found so far is used.
      std::uintmax_t l_iterations = 200;
      std::pair<double, double> const l_bracket =
          boost::math::tools::toms748_solve([this](double p_x) { return evaluate(p_x); }, l_lo,
                                            l_hi, l_vlo, l_vhi, l_tolerance, l_iterations);
      l_root = (l_bracket.first + l_bracket.second) / 2;
    }
    // The pieces follow each other: a root at or before the previous one adds nothing.
    if (l_roots.empty() || l_roots.back() < l_root) l_roots.push_back(l_root);
  }

  if (l_roots.empty()) {
    // No sign change: the sign of the leading coefficient holds everywhere.
    p_table.push_back(SignInterval(I(-g_infinity, g_infinity), l_an > 0));
    return;
  }
  // The sign of each piece between neighbouring roots; neighbours of the same sign (a root
  // that rounding made, or an even one) make one interval.
  double l_begin = -g_infinity;
  // Signs are read from the polynomial itself and not assumed to alternate, since a listed root
  // need not be a real crossing.
  bool l_sign = intervalSign(I(-g_infinity, l_roots.front()));
  // For X^3 - X the roots -1, 0 and 1 give four pieces: negative, positive, negative, positive.
  for (std::size_t i = 0; i < l_roots.size(); ++i) {
    double const l_end = i + 1 < l_roots.size() ? l_roots[i + 1] : g_infinity;
    bool const l_next = intervalSign(I(l_roots[i], l_end));
    // l_begin stays put, so the current piece simply runs on across this root and the table keeps
    // its alternation.
    if (l_next == l_sign) continue;
    p_table.push_back(SignInterval(I(l_begin, l_roots[i]), l_sign));
    l_begin = l_roots[i];
    l_sign = l_next;
  }
  // The last piece is still open after the loop and closes the table at infinity.
  p_table.push_back(SignInterval(I(l_begin, g_infinity), l_sign));
}

// Keeps the bounds of the negative pieces, in table order and without their sign.
interval_::IntervalList ConcretePolynom::computeNegative() const {
  interval_::IntervalList l_result;
  for (SignInterval const& l_i : signTable())
    if (!l_i.sign()) l_result.push_back(l_i);
  return l_result;
}

interval_::IntervalList ConcretePolynom::computePositive() const {
  interval_::IntervalList l_result;
  for (SignInterval const& l_i : signTable())
    if (l_i.sign()) l_result.push_back(l_i);
  return l_result;
}

// ---- ProductPolynom

ProductPolynom::ProductPolynom(std::unique_ptr<Polynom_Impl> p_first,
                               std::unique_ptr<Polynom_Impl> p_second)
    : a_first(std::move(p_first)), a_second(std::move(p_second)) {}

ProductPolynom::~ProductPolynom() {
  a_expansion.reset();
  a_first.reset();
  a_second.reset();
}

// Uses the factors directly, so no expansion is needed for a value.
double ProductPolynom::evaluate(double p_x) const {
  return a_first->evaluate(p_x) * a_second->evaluate(p_x);
}

// Multiplies the factors out once and keeps the result; a factor that is itself a product expands
// first. The work is done on a copy, so the first factor stays unchanged and a failure leaves
// a_expansion empty.
ConcretePolynom const& ProductPolynom::concrete() const {
  if (!a_expansion) {
    std::unique_ptr<ConcretePolynom> l_expansion(new ConcretePolynom(a_first->concrete()));
    l_expansion->multiplyInPlace(a_second->concrete());
    a_expansion = std::move(l_expansion);
  }
  return *a_expansion;
}

// Composing, like scaling, adding and subtracting, works on the expansion, so the result is a
// plain coefficient polynomial and the factors are lost.
std::unique_ptr<ConcretePolynom> ProductPolynom::compose(Polynom_Impl const& p_q) const {
  return concrete().compose(p_q);
}

// Copies the factors but not the expansion, which the copy makes for itself when needed.
std::unique_ptr<Polynom_Impl> ProductPolynom::clone() const {
  return std::unique_ptr<Polynom_Impl>(new ProductPolynom(a_first->clone(), a_second->clone()));
}

std::unique_ptr<ConcretePolynom> ProductPolynom::scale(double p_x) const {
  return concrete().scale(p_x);
}
std::unique_ptr<ConcretePolynom> ProductPolynom::add(Polynom_Impl const& p_q) const {
  return concrete().add(p_q);
}
std::unique_ptr<ConcretePolynom> ProductPolynom::subtract(Polynom_Impl const& p_q) const {
  return concrete().subtract(p_q);
}

std::ostream& ProductPolynom::print(std::ostream& p_stream) const {
  p_stream << "( ";
  a_first->print(p_stream);
  p_stream << ") . ( ";
  a_second->print(p_stream);
  return p_stream << ")";
}

// A product is negative where exactly one factor is. For X times X - 1 that is where X is
// positive, above 0, and X - 1 negative, below 1: the interval from 0 to 1. Roots are thus sought
// in the factors, whose degrees are lower than that of the expansion.
interval_::IntervalList ProductPolynom::computeNegative() const {
  return interval_::unionOf(
      interval_::intersection(a_first->a_negative.value(), a_second->a_positive.value()),
      interval_::intersection(a_first->a_positive.value(), a_second->a_negative.value()));
}

// Positive where the factors agree in sign, both negative or both positive.
interval_::IntervalList ProductPolynom::computePositive() const {
  return interval_::unionOf(
      interval_::intersection(a_first->a_negative.value(), a_second->a_negative.value()),
      interval_::intersection(a_first->a_positive.value(), a_second->a_positive.value()));
}

}  // namespace detail

// ---- Polynom values

Polynom::Polynom(detail::Polynom_Impl* p_impl) : a_impl(p_impl) {}
Polynom::Polynom(std::unique_ptr<detail::Polynom_Impl> p_impl) : a_impl(std::move(p_impl)) {}
Polynom::Polynom(std::unique_ptr<detail::ConcretePolynom> p_impl) : a_impl(std::move(p_impl)) {}
// A deep copy: two Polynom values never share an implementation or its stored results.
Polynom::Polynom(Polynom const& p_other) : a_impl(p_other.a_impl->clone()) {}
Polynom& Polynom::operator=(Polynom const& p_other) {
  // The clone is complete before the old implementation is released, so a failed copy leaves this
  // value as it was.
  if (this != &p_other) a_impl = p_other.a_impl->clone();
  return *this;
}
Polynom::~Polynom() = default;

Polynom constant(double p_x) { return Polynom(new detail::ConcretePolynom(p_x)); }

Polynom compose(Polynom const& p_p, Polynom const& p_q) {
  return Polynom(p_p.impl().compose(p_q.impl()));
}

// Clones both arguments, so the product owns its factors and does not depend on the originals.
// Nothing is multiplied out yet.
Polynom multiply(Polynom const& p_p, Polynom const& p_q) {
  return Polynom(new detail::ProductPolynom(p_p.impl().clone(), p_q.impl().clone()));
}

// The sum is stored as plain coefficients, even when both operands are products.
Polynom operator+(Polynom const& p_p, Polynom const& p_q) {
  return Polynom(p_p.impl().clone()->add(p_q.impl()));
}
Polynom operator-(Polynom const& p_p, Polynom const& p_q) {
  return Polynom(p_p.impl().clone()->subtract(p_q.impl()));
}
Polynom operator*(Polynom const& p_p, Polynom const& p_q) { return multiply(p_p, p_q); }
Polynom operator*(Polynom const& p_p, double p_x) {
  return Polynom(p_p.impl().clone()->scale(p_x));
}
Polynom operator*(double p_x, Polynom const& p_p) {
  return Polynom(p_p.impl().clone()->scale(p_x));
}
// Stays a product of two separate copies, so its signs come from the base polynomial and not from
// the doubled degree.
Polynom square(Polynom const& p_p) { return p_p * p_p; }

std::ostream& operator<<(std::ostream& p_stream, Polynom const& p_p) {
  return p_p.impl().print(p_stream);
}

}  // namespace polyneq
