/*
 * Binds an on/off command option to a deduced variable. addOption() gives the getter the address
 * of a_value to toggle, and update() carries the toggled value into the variable and then runs the
 * callback.
 */
#include "OptionToggleItem.h"

#include "common/core/TW_error.h"
#include "pick/PointPicker.h"

namespace tw {

OptionToggleItem::OptionToggleItem(Callback p_callback, wchar_t const* p_label,
                                   wchar_t const* p_offText, wchar_t const* p_onText,
                                   deducedVariable::s<bool>* p_variable)
    : pick::OptionItem(std::move(p_callback), p_label),
      a_offText(p_offText),
      a_onText(p_onText),
      a_variable(p_variable),
      a_value(p_variable->value()) {}

OptionToggleItem::OptionToggleItem(wchar_t const* p_label, wchar_t const* p_offText,
                                   wchar_t const* p_onText, deducedVariable::s<bool>* p_variable)
    : pick::OptionItem(p_label),
      a_offText(p_offText),
      a_onText(p_onText),
      a_variable(p_variable),
      a_value(p_variable->value()) {}

OptionToggleItem::~OptionToggleItem() = default;

void OptionToggleItem::update() {
  // Set before the callback runs, so that the callback already finds the new value in the
  // variable.
  a_variable->set(a_value);
  callback()();
}

int OptionToggleItem::addOption(pick::PointPicker*) {
  TW_ASSERT(a_owner);
  // Read afresh, since the variable may have changed after construction; the getter writes through
  // &a_value, so the item must outlive its use.
  a_value = a_variable->value();
  return a_owner->getter().AddCommandOptionToggle(
      CRhinoCommandOptionName(a_label.c_str(), a_label.c_str()),
      CRhinoCommandOptionValue(a_offText, a_offText), CRhinoCommandOptionValue(a_onText, a_onText),
      a_value, &a_value);
}

}  // namespace tw
