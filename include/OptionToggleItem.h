#pragma once
// A two-state command option bound to a settable boolean: the command line shows the label with
// the text of the current state; choosing it flips the state, stores it in the variable and
// runs the callback. The state is read from the variable each time the option is added, so a
// change made elsewhere shows at the next add. The texts and the variable must outlive the item.

#include "deducedVariable/DeducedVariable.h"
#include "pick/OptionItem.h"

namespace tw {

class OptionToggleItem : public pick::OptionItem {
 public:
  OptionToggleItem(Callback p_callback, wchar_t const* p_label, wchar_t const* p_offText,
                   wchar_t const* p_onText, deducedVariable::s<bool>* p_variable);
  // With a callback that does nothing.
  OptionToggleItem(wchar_t const* p_label, wchar_t const* p_offText, wchar_t const* p_onText,
                   deducedVariable::s<bool>* p_variable);
  ~OptionToggleItem();

  // Sets the variable to the state the host wrote, then calls the callback.
  void update() override;
  // A toggle option with both state texts and the variable's current state ("a_owner" when not
  // attached).
  int addOption(pick::PointPicker* p_owner) override;

  bool value() const { return a_value; }

 private:
  wchar_t const* a_offText;
  wchar_t const* a_onText;
  deducedVariable::s<bool>* a_variable;
  bool a_value;
};

}  // namespace tw
