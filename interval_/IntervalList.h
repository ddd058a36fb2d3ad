#pragma once
// A set of reals as an ordered list of disjoint closed intervals of doubles.
// Invariants (see check): lower <= upper in every interval; each interval ends at or before the
// next one starts. Lists built by this class's own operations never hold touching neighbours
// either: touching intervals are merged. The empty list is the empty set.
// A value type; the list operations of std::list stay available to callers.

#include "interval_/Interval.h"

#include <list>
#include <ostream>

namespace interval_ {

class IntervalList : public std::list<Interval> {
 public:
  IntervalList() = default;
  IntervalList(IntervalList const&) = default;
  IntervalList(IntervalList&&) = default;
  explicit IntervalList(Interval const& p);
  IntervalList& operator=(IntervalList const&) = default;
  IntervalList& operator=(IntervalList&&) = default;
  virtual ~IntervalList();

  // Queries
  // Asserts the invariants; the empty list passes.
  void check() const;
  // Moves p to the nearest point of the set (a tie goes to the bound below). Asserts non-empty.
  void snap(double& p) const;
  // True when some interval widened by p_tolerance (>= 0) on both sides holds p.
  bool contains(double p, double p_tolerance) const;
  // The points of this list not interior to p_other (the other's boundary points stay).
  IntervalList difference(IntervalList const& p_other) const;
  // Width-weighted mean of the interval midpoints; for a set of single points, the largest one.
  double representative() const;
  // Lower bound of the first interval, upper bound of the last. Assert non-empty.
  double const& lower() const;
  double const& upper() const;

  // Edits
  // Appends after the last interval (asserts it does not start before the last one ends);
  // merges when the two touch exactly.
  void push_back(Interval const& p);
  // Removes every point below p; cutting below every point leaves the empty set.
  void cutBelow(double p);
  // Removes every point above p; cutting above every point is an assertion failure.
  void cutAbove(double p);
  // Replaces the content by [p, p].
  IntervalList& assign(double p);
  // Intersection with p_other, both widened by p_tolerance (>= 0).
  IntervalList& intersect(IntervalList const& p_other, double p_tolerance);
  // Union with p_other.
  IntervalList& unite(IntervalList const& p_other);

  // The same as the free functions below.
  static IntervalList intersection(IntervalList const& p_a, IntervalList const& p_b);
  static IntervalList unionOf(IntervalList const& p_a, IntervalList const& p_b);
};

// p_a intersected with p_b at tolerance 0.
IntervalList intersection(IntervalList const& p_a, IntervalList const& p_b);
IntervalList unionOf(IntervalList const& p_a, IntervalList const& p_b);

// One interval a line: "[lower, upper]", numbers in the stream's current format.
std::wostream& operator<<(std::wostream& p_stream, IntervalList const& p_list);

}  // namespace interval_
