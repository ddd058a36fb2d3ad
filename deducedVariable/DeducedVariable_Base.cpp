#include "deducedVariable/Base.h"

#include "common/core/TW_error.h"

namespace deducedVariable {

Variable_Base::~Variable_Base() {
  while (!a_dependents.empty()) {
    Deduced_Base* const l_dependent = *a_dependents.begin();
    bool const l_was = l_dependent->a_upToDate;
    l_dependent->a_upToDate = false;
    if (l_was) l_dependent->variable().invalidate();
    l_dependent->a_valid = false;
    for (auto l_it = l_dependent->a_inputs.begin(); l_it != l_dependent->a_inputs.end(); ++l_it) {
      if (l_it->get() == this) {
        l_dependent->a_inputs.erase(l_it);
        break;
      }
    }
    a_dependents.erase(a_dependents.begin());
  }
}

void Variable_Base::invalidate() {
  for (Deduced_Base* l_dependent : a_dependents) {
    bool const l_was = l_dependent->a_upToDate;
    l_dependent->a_upToDate = false;
    if (l_was) l_dependent->variable().invalidate();
  }
}

Deduced_Base::~Deduced_Base() {
  while (!a_inputs.empty()) {
    auto l_first = a_inputs.begin();
    (*l_first)->a_dependents.erase(this);
    a_inputs.erase(l_first);
  }
}

void Deduced_Base::addInput(boost::shared_ptr<Variable_Base> const& p_input) {
  a_inputs.insert(p_input);
  p_input->a_dependents.insert(this);
}

void Deduced_Base::removeInput(Variable_Base const* p_input) {
  auto l_it = a_inputs.begin();
  auto const l_last = a_inputs.end();
  while (l_it != l_last && l_it->get() != p_input) ++l_it;
  TW_ASSERT(l_it != l_last);
  (*l_it)->a_dependents.erase(this);
  a_inputs.erase(l_it);
}

}  // namespace deducedVariable
