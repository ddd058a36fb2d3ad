/*
 * Applies the two comparisons with zero and posts them in the operand's graph. Both queue the
 * operand only when they change it, so the rerun that follows finds nothing left to do.
 */
#include "constraint/continuous/RelationalDoubleConstraint.h"

#include "common/core/TW_error.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace constraint {
namespace continuous {

Double_RelationalConstraint::Double_RelationalConstraint(DoubleVariablePtr const& p_operand)
    : a_operand(p_operand) {
  TW_ASSERT(a_operand);
}

Double_RelationalConstraint::~Double_RelationalConstraint() = default;

void DoubleEquation::propagate(VariableSet& p_queue) {
  if (a_operand->isAssigned()) {
    if (std::fabs(a_operand->value()) > AbsoluteTolerance_) throw ConstraintViolation();
    return;
  }
  // Throws ConstraintViolation when the domain cannot take 0, for example [1, 2].
  a_operand->assign(0.);
  p_queue.insert(a_operand);
}

void DoubleInequation::propagate(VariableSet& p_queue) {
  // [-3, 2] becomes [0, 2], while [-3, -1] throws. An operand fixed at -1e-10 is within the
  // tolerance: raiseLower returns false and nothing is queued.
  if (!(a_operand->domain().lower() < 0.)) return;
  if (a_operand->raiseLower(0.)) p_queue.insert(a_operand);
}

namespace {

template <class C>
void post(DoubleVariablePtr const& p_operand) {
  boost::shared_ptr<Constraint> const l_constraint = boost::make_shared<C>(p_operand);
  // Null until the operand has been added to a graph.
  Graph* const l_graph = p_operand->graph();
  TW_ASSERT(l_graph);
  VariableSet l_variables;
  l_variables.insert(p_operand);
  l_graph->addConstraint(l_constraint, l_variables);
}

}  // namespace

void postEquation(DoubleVariablePtr const& p_operand) { post<DoubleEquation>(p_operand); }

void postInequation(DoubleVariablePtr const& p_operand) { post<DoubleInequation>(p_operand); }

}  // namespace continuous
}  // namespace constraint
