/*
 * Holds a variable's domain and narrows it by assignment, by cutting at a bound or by
 * intersection. After each cut or intersection deduce checks whether the remaining domain is
 * narrow enough to fix the value, which makes isAssigned true without a call to assign.
 * Contradictions found by assign and the bound cuts come out as ConstraintViolation, whereas an
 * empty domain fails the assertion in checkDomain.
 */
#include "constraint/continuous/Variable.h"

#include "constraint/continuous/Graph.h"

#include "common/core/TW_error.h"

#include <cmath>

namespace constraint {
namespace continuous {

Variable::~Variable() = default;

boost::shared_ptr<SimpleVariable<double>> SimpleVariable<double>::create(
    Graph& p_graph, interval_::IntervalList const& p_domain) {
  boost::shared_ptr<SimpleVariable<double>> l_var(new SimpleVariable<double>(p_domain));
  p_graph.addVariable(l_var);
  return l_var;
}

SimpleVariable<double>::SimpleVariable(interval_::IntervalList const& p_domain)
    : a_initialDomain(p_domain), a_domain(p_domain) {
  a_initialDomain.check();
  deduce();
}

SimpleVariable<double>::~SimpleVariable() = default;

void SimpleVariable<double>::checkDomain() const { TW_ASSERT(!a_domain.empty()); }

void SimpleVariable<double>::deduce() {
  double l_width = 0.;
  for (interval_::Interval const& l_i : a_domain) l_width += boost::numeric::width(l_i);
  if (l_width == 0. && !a_domain.empty()) {
    a_value = a_domain.lower();
    a_state = Deduced;
  } else if (std::isfinite(l_width)) {
    // The width is relative to the value: 1e-7 is narrow enough near 1000 (1e-10 is below 2^-32,
    // about 2.3e-10) but not near 1. A representative of 0 gives an infinite quotient, so the
    // variable stays free. The domain keeps its width even when the value is fixed.
    double const l_r = a_domain.representative();
    if (l_width / std::fabs(l_r) < AbsoluteTolerance_) {
      a_value = l_r;
      a_state = Deduced;
    }
  }
  checkDomain();
}

double const& SimpleVariable<double>::value() const {
  TW_ASSERT(isAssigned());
  return a_value;
}

interval_::IntervalList const& SimpleVariable<double>::domain() const { return a_domain; }

void SimpleVariable<double>::assign(double const& p) {
  double l_x = p;
  if (!a_domain.contains(p, AbsoluteTolerance_)) {
    if (p < a_domain.lower()) {
      if (a_domain.lower() - p > AbsoluteTolerance_) throw ConstraintViolation();
      l_x = a_domain.lower();
    } else if (p < a_domain.upper()) {
      // Between the two ends but not in the domain means a gap, such as 2 in {[0, 1], [3, 4]}.
      throw ConstraintViolation();
    } else {
      if (p - a_domain.upper() > AbsoluteTolerance_) throw ConstraintViolation();
      l_x = a_domain.upper();
    }
  }
  a_value = l_x;
  a_state = Assigned;
  // The domain shrinks to the value, so constraints that read only domains see the assignment.
  a_domain.assign(l_x);
  checkDomain();
}

bool SimpleVariable<double>::raiseLower(double const& p) {
  double const l_upper = a_domain.upper();
  if (p - AbsoluteTolerance_ > l_upper) throw ConstraintViolation();
  // A bound slightly above the upper end is pulled back to it: for [0, 1] and p = 1 + 1e-10 the
  // domain becomes the point 1, not empty.
  double const l_x = p < l_upper ? p : l_upper;
  if (!(l_x > a_domain.lower())) return false;
  a_domain.cutBelow(l_x);
  deduce();
  return true;
}

void SimpleVariable<double>::lowerUpper(double const& p) {
  if (a_domain.lower() > p) throw ConstraintViolation();
  a_domain.cutAbove(p);
  deduce();
}

void SimpleVariable<double>::restrict(interval_::IntervalList const& p_domain) {
  checkDomain();
  // The exact intersection is preferred, so the tolerance does not widen a result. It serves only
  // domains that just miss each other, such as [0, 1] and [1 + 1e-10, 2].
  interval_::IntervalList l_exact = interval_::intersection(a_domain, p_domain);
  if (l_exact.empty())
    a_domain.intersect(p_domain, AbsoluteTolerance_);
  else
    a_domain.swap(l_exact);
  checkDomain();
  deduce();
  checkDomain();
}

void SimpleVariable<double>::reset(interval_::IntervalList const& p_domain) {
  // Only the edges and constraints go; nothing is propagated, and the other variables keep the
  // domains already narrowed.
  if (a_graph) a_graph->removeConstraints(this);
  a_initialDomain = p_domain;
  a_domain = p_domain;
  // A value deduced from the former domain says nothing of the new one: deduced again, as at
  // construction.
  if (a_state != Assigned) {
    a_state = Free;
    deduce();
  }
}

}  // namespace continuous
}  // namespace constraint
