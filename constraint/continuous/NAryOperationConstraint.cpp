/*
 * Narrows the result and the operands of a sum or product against each other. The code is written
 * once in terms of apply, applyInverse, applyConstant and neutral, which the concrete constraints
 * supply. The result's domain is folded from all operands; an operand's domain is found by folding
 * the others and undoing them on the result. Variables that shrink go into the caller's queue, so
 * that the graph reruns their other constraints.
 */
#include "constraint/continuous/NAryOperationConstraint.h"

#include <algorithm>

namespace constraint {
namespace continuous {

// Orders by operands first, using the same ownership order as the map, then by inverted flag, and
// by constant only when the operands are equal. So x + 2 comes before x + 3, and x before an
// inverted x.
bool NAryOperationConstraint_Base::Arguments::operator<(Arguments const& p_other) const {
  auto l_entryLess = [](Entry const& p_a, Entry const& p_b) {
    if (p_a.first.owner_before(p_b.first)) return true;
    if (p_b.first.owner_before(p_a.first)) return false;
    return p_a.second < p_b.second;
  };
  if (std::lexicographical_compare(variables.begin(), variables.end(), p_other.variables.begin(),
                                   p_other.variables.end(), l_entryLess))
    return true;
  if (std::lexicographical_compare(p_other.variables.begin(), p_other.variables.end(),
                                   variables.begin(), variables.end(), l_entryLess))
    return false;
  return constant < p_other.constant;
}

std::wostream& operator<<(std::wostream& p_stream,
                          NAryOperationConstraint_Base::Arguments const& p_arguments) {
  p_stream << L"({";
  for (auto const& l_entry : p_arguments.variables)
    p_stream << static_cast<void const*>(l_entry.first.get());
  return p_stream << p_arguments.constant;
}

NAryOperationConstraint_Base::NAryOperationConstraint_Base(Arguments const& p_arguments)
    : a_arguments(p_arguments) {}

NAryOperationConstraint_Base::~NAryOperationConstraint_Base() {
  // The result variable can outlive the constraint, so its back pointer is cleared. It is still
  // null here if makeResult threw before creating it.
  if (a_result) a_result->a_constraint = nullptr;
}

interval_::IntervalList NAryOperationConstraint_Base::resultDomain() const {
  // For 3 + x - y with x in [1, 2] and y in [0, 1]: [0, 0] becomes [1, 2], then [0, 2], and the
  // constant makes it [3, 5].
  interval_::IntervalList l_domain = neutral();
  for (Entry const& l_entry : a_arguments.variables)
    l_domain = l_entry.second ? applyInverse(l_domain, l_entry.first->domain())
                              : apply(l_domain, l_entry.first->domain());
  return applyConstant(l_domain, a_arguments.constant);
}

// Must run from the concrete class's constructor: resultDomain calls virtual functions that are
// pure in this base. The result joins the graph here, because addConstraint later looks up its
// vertex.
void NAryOperationConstraint_Base::makeResult() {
  interval_::IntervalList const l_domain = resultDomain();
  TW_ASSERT(!a_result);
  a_result = boost::make_shared<ResultDoubleVariable>(l_domain);
  a_result->a_constraint = this;
  TW_ASSERT(!a_arguments.variables.empty());
  Graph* const l_graph = a_arguments.variables.begin()->first->graph();
  TW_ASSERT(l_graph);
  l_graph->addVariable(a_result);
}

bool NAryOperationConstraint_Base::leavesOperandFree(interval_::IntervalList&,
                                                     interval_::IntervalList const&) const {
  return false;
}

// With a result of [1, 2] and others of {[0, 0], [2, 4]}, the zero piece is dropped and the
// operand can be [1, 2] / [2, 4] = [0.25, 1]. With a result of [0, 2] the operand stays free.
bool NAryOperationConstraint<multiply_action, divide_action>::leavesOperandFree(
    interval_::IntervalList& p_others, interval_::IntervalList const& p_result) const {
  // Other factors that can be exactly 0: when the result can be 0 as well, the operand is not
  // constrained by them; otherwise only the non-zero pieces can be divided by.
  auto const l_isZero = [](interval_::Interval const& p) {
    return p.lower() == 0. && p.upper() == 0.;
  };
  if (std::none_of(p_others.begin(), p_others.end(), l_isZero)) return false;
  if (p_result.contains(0., 0.)) return true;
  p_others.remove_if(l_isZero);
  return p_others.empty();
}

interval_::IntervalList NAryOperationConstraint_Base::operandDomain(Entry const& p_entry) const {
  Arguments::Variables l_others(a_arguments.variables);
  bool const l_status = l_others.erase(p_entry.first) == 1;
  TW_ASSERT(l_status);
  interval_::IntervalList l_o = neutral();
  for (Entry const& l_entry : l_others)
    l_o = l_entry.second ? applyInverse(l_o, l_entry.first->domain())
                         : apply(l_o, l_entry.first->domain());
  l_o = applyConstant(l_o, a_arguments.constant);
  // Returning the present domain makes propagate see no difference and leave the operand alone.
  if (leavesOperandFree(l_o, a_result->domain())) return p_entry.first->domain();
  interval_::IntervalList l_d = applyInverse(a_result->domain(), l_o);
  // So far l_d is the domain of the inverted operand, so it is inverted back. In r = 3 + x - y
  // with r in [3, 5] and x in [1, 2], l_d is [3, 5] - [4, 5] = [-2, 1], which gives y in [-1, 2].
  if (p_entry.second) l_d = applyInverse(neutral(), l_d);
  return l_d;
}

void NAryOperationConstraint_Base::propagate(VariableSet& p_queue) {
  interval_::IntervalList const l_dR = resultDomain();
  if (!a_result->isAssigned()) {
    // Queued only when part of the domain lies outside the computed one; queueing unchanged
    // variables would keep the propagation going without end.
    if (!a_result->domain().difference(l_dR).empty()) {
      a_result->restrict(l_dR);
      p_queue.insert(a_result);
    }
  } else {
    // clang-format off
    TW_ASSERT(l_dR.contains (a_result->value(), AbsoluteTolerance_));
    // clang-format on
  }
  // Each operand is computed from the domains as they stand now, including what this run has
  // already narrowed.
  for (Entry const& l_entry : a_arguments.variables) {
    interval_::IntervalList const l_d = operandDomain(l_entry);
    DoubleVariablePtr const& l_v = l_entry.first;
    if (!l_v->isAssigned()) {
      if (!l_v->domain().difference(l_d).empty()) {
        l_v->restrict(l_d);
        p_queue.insert(l_v);
      }
    } else {
      // clang-format off
      TW_ASSERT(l_d.contains (l_v->value(), AbsoluteTolerance_));
      // clang-format on
    }
  }
}

}  // namespace continuous
}  // namespace constraint
