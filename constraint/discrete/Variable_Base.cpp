#include "constraint/discrete/Variable_Base.h"

#include "constraint/discrete/BinaryConstraint.h"
#include "constraint/discrete/Graph.h"

#include "common/core/TraceHook.h"

#include <algorithm>

namespace constraint {
namespace discrete {

ValueChooserHelper_Base::~ValueChooserHelper_Base() = default;

Variable_Base::Variable_Base(bool p_driving) : a_driving(p_driving) {}

Variable_Base::~Variable_Base() {
  // Constraints still referring to this variable forget it instead of keeping a dangling pointer;
  // the broken rule goes to the trace (a destructor may not throw).
  // clang-format off
  TW_TRACE_UNLESS(a_constraints.empty());
  // clang-format on
  for (BinaryConstraint_Base* l_constraint : a_constraints) l_constraint->forget(this);
  a_constraints.clear();
}

void Variable_Base::touched() {
  if (a_graph) a_graph->touch(this);
}

void Variable_Base::restoreDomain() {}

void Variable_Base::commitDomain() {}

void Variable_Base::addConstraint(BinaryConstraint_Base* p_constraint) {
  a_constraints.push_back(p_constraint);
}

void Variable_Base::removeConstraint(BinaryConstraint_Base* p_constraint) {
  a_constraints.remove(p_constraint);
}

BinaryConstraint_Base::BinaryConstraint_Base(Variable_Base* p_first, Variable_Base* p_second)
    : a_first(p_first), a_second(p_second) {
  a_first->addConstraint(this);
  a_second->addConstraint(this);
}

BinaryConstraint_Base::~BinaryConstraint_Base() {
  if (a_first) a_first->removeConstraint(this);
  if (a_second) a_second->removeConstraint(this);
}

void BinaryConstraint_Base::forget(Variable_Base const* p_variable) {
  if (a_first == p_variable) a_first = nullptr;
  if (a_second == p_variable) a_second = nullptr;
}

}  // namespace discrete
}  // namespace constraint
