/*
 * Implements set operations on sorted interval lists as single forward sweeps where it can.
 * Intersection, difference and union build their results through push_back, which asserts
 * ascending order and joins touching pieces, so a sweep must emit its pieces from left to right.
 * The member intersect does the work for the free intersection, while the member unite relies on
 * the free unionOf; the static members only forward.
 */
#include "interval_/IntervalList.h"

#include "common/core/TW_error.h"

#include <algorithm>

namespace interval_ {

namespace {

// True when one interval starts inside the other. Bounds count, so [0, 1] and [1, 2] overlap.
bool overlapClosed(Interval const& p_a, Interval const& p_b) {
  return (p_a.lower() <= p_b.lower() && p_b.lower() <= p_a.upper()) ||
         (p_b.lower() <= p_a.lower() && p_a.lower() <= p_b.upper());
}

// Also covers a gap between the two, so unionOf calls it only after overlapClosed has succeeded.
Interval hull(Interval const& p_a, Interval const& p_b) {
  return Interval(std::min(p_a.lower(), p_b.lower()), std::max(p_a.upper(), p_b.upper()));
}

}  // namespace

IntervalList::IntervalList(Interval const& p) { std::list<Interval>::push_back(p); }

IntervalList::~IntervalList() = default;

void IntervalList::check() const {
  for (Interval const& l_i : *this) TW_ASSERT(l_i.lower() <= l_i.upper());
  const_iterator l_it = begin();
  if (l_it == end()) return;
  for (const_iterator l_next = std::next(l_it); l_next != end(); ++l_it, ++l_next) {
    double const l_dbg1 = l_it->upper();
    double const l_dbg2 = l_next->lower();
    // Touching neighbours pass, since callers can create them through the inherited list
    // operations.
    TW_ASSERT(l_dbg1 <= l_dbg2);
  }
}

void IntervalList::snap(double& p) const {
  TW_ASSERT(!empty());
  bool l_passed = false;
  double l_below = 0.;
  const_iterator l_it = begin();
  while (l_it != end() && p > l_it->upper()) {
    l_below = l_it->upper();
    l_passed = true;
    ++l_it;
  }
  if (l_it == end()) {
    p = back().upper();
    return;
  }
  // Here p is at most the upper bound, so p is inside. A p equal to the lower bound falls through
  // and still comes out unchanged.
  if (p > l_it->lower()) return;
  if (!l_passed) {
    p = l_it->lower();
    return;
  }
  double const l_above = l_it->lower();
  // In {[0, 1], [3, 4]}, 2.5 moves to 3, while the tie at 2 moves to 1.
  p = (p - l_below > l_above - p) ? l_above : l_below;
}

bool IntervalList::contains(double p, double p_tolerance) const {
  TW_ASSERT(p_tolerance >= 0.);
  for (Interval const& l_i : *this) {
    double const l_lower = l_i.lower() - p_tolerance;
    double const l_upper = l_i.upper() + p_tolerance;
    if (l_lower <= p && p <= l_upper) return true;
  }
  return false;
}

// For each own interval, the part outside every interval of p_other is the intersection of the
// parts outside each one. [0, 10] without {[2, 3], [5, 6]} intersects {[0, 2], [3, 10]} with {[0,
// 5], [6, 10]}, leaving [0, 2], [3, 5], [6, 10].
IntervalList IntervalList::difference(IntervalList const& p_other) const {
  IntervalList l_result;
  for (Interval const& l_s : *this) {
    bool l_first = true;
    IntervalList l_outside;
    for (Interval const& l_o : p_other) {
      IntervalList l_part;
      if (overlapClosed(l_s, l_o)) {
        if (l_s.lower() < l_o.lower()) l_part.push_back(Interval(l_s.lower(), l_o.lower()));
        // When l_o is a single point inside l_s, both parts touch there and push_back joins them
        // again, so nothing is removed.
        if (l_s.upper() > l_o.upper()) l_part.push_back(Interval(l_o.upper(), l_s.upper()));
      } else {
        l_part.push_back(l_s);
      }
      if (l_first) {
        l_outside = l_part;
        l_first = false;
      } else {
        l_outside.intersect(l_part, 0.);
      }
    }
    // Without this case an empty p_other would look like one that covers l_s completely.
    if (l_first) l_outside = IntervalList(l_s);
    l_result.unite(l_outside);
  }
  return l_result;
}

double IntervalList::representative() const {
  TW_ASSERT(!empty());
  double l_widths = 0.;
  double l_weighted = 0.;
  double l_return = 0.;
  for (Interval const& l_i : *this) {
    double const l_w = boost::numeric::width(l_i);
    double const l_m = boost::numeric::median(l_i);
    if (l_w == 0.) {
      // Ascending order makes the last single point the largest; it counts only if no interval has
      // a width.
      l_return = l_m;
    } else {
      l_widths += l_w;
      l_weighted += l_m * l_w;
    }
  }
  // {[0, 2], [10, 14]} gives (1 * 2 + 12 * 4) / 6, about 8.33: the result lies between the outer
  // bounds but can fall into a gap.
  if (l_widths != 0.) l_return = l_weighted / l_widths;
  TW_ASSERT(l_return >= lower());
  TW_ASSERT(l_return <= upper());
  return l_return;
}

double const& IntervalList::lower() const {
  TW_ASSERT(!empty());
  return front().lower();
}

double const& IntervalList::upper() const {
  TW_ASSERT(!empty());
  return back().upper();
}

// Hides the std::list function rather than overriding it: a call through a std::list reference
// appends without the assertion or the merge.
void IntervalList::push_back(Interval const& p) {
  if (!empty()) {
    Interval& l_back = back();
    TW_ASSERT(l_back.upper() <= p.lower());
    if (l_back.upper() == p.lower()) {
      l_back.set(l_back.lower(), p.upper());
      return;
    }
  }
  std::list<Interval>::push_back(p);
}

void IntervalList::cutBelow(double p) {
  TW_ASSERT(!empty());
  while (!empty() && p > front().upper()) pop_front();
  if (empty()) return;
  // The loop left p at or below the upper bound, so the new interval is valid. A cut exactly at
  // that bound leaves a single point.
  if (p > front().lower()) front().set(p, front().upper());
}

void IntervalList::cutAbove(double p) {
  TW_ASSERT(!empty());
  while (!empty() && back().lower() > p) pop_back();
  TW_ASSERT(!empty());
  if (p < back().upper()) back().set(back().lower(), p);
}

IntervalList& IntervalList::assign(double p) {
  clear();
  std::list<Interval>::push_back(Interval(p, p));
  return *this;
}

IntervalList& IntervalList::intersect(IntervalList const& p_other, double p_tolerance) {
  TW_ASSERT(p_tolerance >= 0.);
  check();
  p_other.check();
  IntervalList l_copy;
  // Moves the old content aside so that this list, now empty, can collect the result.
  l_copy.swap(*this);
  const_iterator l_a = l_copy.begin();
  const_iterator l_b = p_other.begin();
  while (l_a != l_copy.end() && l_b != p_other.end()) {
    double const l_al = l_a->lower() - p_tolerance;
    double const l_au = l_a->upper() + p_tolerance;
    double const l_bl = l_b->lower() - p_tolerance;
    double const l_bu = l_b->upper() + p_tolerance;
    // Pieces keep the widened bounds: [0, 1] with [2, 3] at tolerance 0.5 gives the single point
    // [1.5, 1.5].
    if ((l_al <= l_bl && l_bl <= l_au) || (l_bl <= l_al && l_al <= l_bu))
      push_back(Interval(std::max(l_al, l_bl), std::min(l_au, l_bu)));
    // Drops whichever interval ends first, because the other may still meet the next one.
    if (l_bu > l_au)
      ++l_a;
    else
      ++l_b;
  }
  check();
  return *this;
}

IntervalList& IntervalList::unite(IntervalList const& p_other) {
  // The union is complete before the swap, so p_other may be this list itself.
  IntervalList l_union = interval_::unionOf(*this, p_other);
  swap(l_union);
  return *this;
}

IntervalList IntervalList::intersection(IntervalList const& p_a, IntervalList const& p_b) {
  // The qualifier selects the free function; without it this member would call itself.
  return interval_::intersection(p_a, p_b);
}

IntervalList IntervalList::unionOf(IntervalList const& p_a, IntervalList const& p_b) {
  return interval_::unionOf(p_a, p_b);
}

IntervalList intersection(IntervalList const& p_a, IntervalList const& p_b) {
  IntervalList l_result(p_a);
  l_result.intersect(p_b, 0.);
  return l_result;
}

// Merges both lists in order. Once two intervals overlap, their hull stays pending and absorbs
// further intervals from either list until neither next one reaches it. {[0, 2], [4, 6]} and {[1,
// 5], [8, 9]} build [0, 5], then [0, 6], and finally append [8, 9].
IntervalList unionOf(IntervalList const& p_a, IntervalList const& p_b) {
  p_a.check();
  p_b.check();
  IntervalList l_result;
  bool l_pending = false;
  Interval l_hull(0., 0.);
  IntervalList::const_iterator l_a = p_a.begin();
  IntervalList::const_iterator l_b = p_b.begin();
  while (l_a != p_a.end() && l_b != p_b.end()) {
    if (l_pending) {
      if (overlapClosed(l_hull, *l_a)) {
        l_hull = hull(l_hull, *l_a);
        ++l_a;
      } else if (overlapClosed(l_hull, *l_b)) {
        l_hull = hull(l_hull, *l_b);
        ++l_b;
      } else {
        // Neither iterator moves here; the next round compares the same two intervals afresh.
        l_result.push_back(l_hull);
        l_pending = false;
      }
    } else if (overlapClosed(*l_a, *l_b)) {
      l_hull = hull(*l_a, *l_b);
      l_pending = true;
      ++l_a;
      ++l_b;
    } else if (l_a->lower() < l_b->lower()) {
      l_result.push_back(*l_a);
      ++l_a;
    } else {
      l_result.push_back(*l_b);
      ++l_b;
    }
  }
  auto l_rest = [&](IntervalList::const_iterator p_it, IntervalList::const_iterator p_end) {
    for (; p_it != p_end; ++p_it) {
      if (l_pending && overlapClosed(l_hull, *p_it)) {
        l_hull = hull(l_hull, *p_it);
        continue;
      }
      if (l_pending) {
        l_result.push_back(l_hull);
        l_pending = false;
      }
      l_result.push_back(*p_it);
    }
  };
  // At least one list is used up by now, so at most one of these calls has work to do.
  l_rest(l_a, p_a.end());
  l_rest(l_b, p_b.end());
  // Needed when the last interval was absorbed: [0, 1] with [1, 2] ends the sweep with [0, 2]
  // still pending.
  if (l_pending) l_result.push_back(l_hull);
  l_result.check();
  return l_result;
}

std::wostream& operator<<(std::wostream& p_stream, IntervalList const& p_list) {
  for (Interval const& l_i : p_list)
    p_stream << L'[' << l_i.lower() << L", " << l_i.upper() << L']' << std::endl;
  return p_stream;
}

}  // namespace interval_
