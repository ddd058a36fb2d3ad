/*
 * Keeps both directions of the dependency graph in step: when an input is added, removed or
 * destroyed, its list of dependents and their lists of inputs change together. Staleness travels
 * from an input to its dependents through invalidate(); nothing is recomputed here.
 */
#include "deducedVariable/Base.h"

#include <algorithm>

#include "common/core/TW_error.h"

namespace deducedVariable {

namespace {

template <class V, class T>
void eraseOne(V& p_values, T const& p_value) {
  auto const l_it = std::find(p_values.begin(), p_values.end(), p_value);
  if (l_it != p_values.end()) p_values.erase(l_it);
}

}  // namespace

Variable_Base::~Variable_Base() {
  while (!a_dependents.empty()) {
    Deduced_Base* const l_dependent = *a_dependents.begin();
    bool const l_was = l_dependent->a_upToDate;
    l_dependent->a_upToDate = false;
    if (l_was) l_dependent->variable().invalidate();
    l_dependent->a_valid = false;
    // If this input stayed listed, the dependent's destructor would later reach into a destroyed
    // object.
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
    // Cleared before descending. A value already stale is not entered, as its dependents were
    // marked when it went stale: if A feeds B and C and both feed D, D is entered only once.
    l_dependent->a_upToDate = false;
    if (l_was) l_dependent->variable().invalidate();
  }
}

Deduced_Base::~Deduced_Base() {
  while (!a_inputs.empty()) {
    auto l_last = a_inputs.end() - 1;
    // Unregister while the shared pointer still holds the input; releasing it first could destroy
    // the input with this value still listed.
    eraseOne((*l_last)->a_dependents, this);
    a_inputs.erase(l_last);
  }
}

void Deduced_Base::addInput(boost::shared_ptr<Variable_Base> const& p_input) {
  // An input lists this value among its dependents exactly when this value holds it, so only
  // the few inputs are searched, never the dependents of a widely shared input (the model unit).
  if (std::find(a_inputs.begin(), a_inputs.end(), p_input) != a_inputs.end()) return;
  a_inputs.push_back(p_input);
  p_input->a_dependents.push_back(this);
}

void Deduced_Base::removeInput(Variable_Base const* p_input) {
  auto l_it = a_inputs.begin();
  auto const l_last = a_inputs.end();
  while (l_it != l_last && l_it->get() != p_input) ++l_it;
  TW_ASSERT(l_it != l_last);
  eraseOne((*l_it)->a_dependents, this);
  a_inputs.erase(l_it);
}

}  // namespace deducedVariable
