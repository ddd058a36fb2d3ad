/*
 * Lifts the boost interval operators to lists by computing every pair of pieces and uniting the
 * results, so the work grows with the product of the two list lengths. A plain number takes part
 * as the one-piece list [x, x]. Only number minus list walks its operand once and appends
 * directly, which works because the reversed pieces already come out sorted.
 */
#include "interval_/Arithmetic.h"

#include <algorithm>

namespace interval_ {

namespace {

// Unites every elementary result of the pairs into one list.
template <class Op>
IntervalList pairwise(IntervalList const& p_a, IntervalList const& p_b, Op p_op) {
  IntervalList l_result;
  for (Interval const& l_a : p_a)
    for (Interval const& l_b : p_b) p_op(l_result, l_a, l_b);
  return l_result;
}

// Pair results do not arrive sorted: {[0, 1], [3, 4]} + {[0, 1], [10, 11]} yields [0, 2], [10, 12]
// and then [3, 5]. Appending would fail the order assertion in push_back, so each piece goes
// through unite.
void uniteOne(IntervalList& p_result, Interval const& p_piece) {
  p_result.unite(IntervalList(p_piece));
}

IntervalList single(double p_x) { return IntervalList(Interval(p_x, p_x)); }

}  // namespace

IntervalList operator+(IntervalList const& p_a, IntervalList const& p_b) {
  return pairwise(
      p_a, p_b, [](IntervalList& r, Interval const& a, Interval const& b) { uniteOne(r, a + b); });
}

IntervalList operator+(double p_x, IntervalList const& p_b) { return single(p_x) + p_b; }
IntervalList operator+(IntervalList const& p_a, double p_x) { return p_a + single(p_x); }

IntervalList operator-(IntervalList const& p_a, IntervalList const& p_b) {
  return pairwise(
      p_a, p_b, [](IntervalList& r, Interval const& a, Interval const& b) { uniteOne(r, a - b); });
}

IntervalList operator-(IntervalList const& p_a, double p_x) { return p_a - single(p_x); }

IntervalList operator-(double p_x, IntervalList const& p_b) {
  // Taking the operand backwards keeps the pieces in increasing order. Outward rounding can make
  // neighbouring pieces overlap when a gap is narrower than the rounding error: they merge.
  IntervalList l_result;
  Interval const l_x(p_x, p_x);
  for (auto l_it = p_b.rbegin(); l_it != p_b.rend(); ++l_it) {
    Interval const l_piece = l_x - *l_it;
    // For 10 - {[1, 2], [4, 5]} the pieces come as [5, 6], then [8, 9]. The comparison is strict
    // because push_back itself merges an exact touch.
    if (!l_result.empty() && l_result.back().upper() > l_piece.lower()) {
      Interval& l_back = l_result.back();
      l_back.set(std::min(l_back.lower(), l_piece.lower()),
                 std::max(l_back.upper(), l_piece.upper()));
      continue;
    }
    l_result.push_back(l_piece);
  }
  return l_result;
}

IntervalList operator*(IntervalList const& p_a, IntervalList const& p_b) {
  return pairwise(
      p_a, p_b, [](IntervalList& r, Interval const& a, Interval const& b) { uniteOne(r, a * b); });
}

IntervalList operator*(double p_x, IntervalList const& p_b) { return single(p_x) * p_b; }
IntervalList operator*(IntervalList const& p_a, double p_x) { return p_a * single(p_x); }

IntervalList operator/(IntervalList const& p_a, IntervalList const& p_b) {
  return pairwise(p_a, p_b, [](IntervalList& r, Interval const& a, Interval const& b) {
    bool l_second = false;
    uniteOne(r, boost::numeric::interval_lib::division_part1(a, b, l_second));
    // A second part exists when zero lies strictly inside b and outside a: [1, 2] / [-1, 1] gives
    // (-inf, -1] and then [1, inf).
    if (l_second) uniteOne(r, boost::numeric::interval_lib::division_part2(a, b, l_second));
  });
}

}  // namespace interval_
