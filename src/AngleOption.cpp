/*
 * Adds a command option that opens a dialog on the stored angle values and writes the edited set
 * back, then calls changed.
 */
#include "AngleOption.h"

#include <map>
#include <set>

#include <platform/rhino.h>

#include "AngleValues.h"
#include "common/core/TW_error.h"
#include "gui/AngleListDialog.h"
#include "pick/PointPicker.h"

namespace tw {

AngleOption::AngleOption() : pick::OptionItem(L"AngleValues") {}

AngleOption::~AngleOption() = default;

int AngleOption::addOption(pick::PointPicker*) {
  TW_ASSERT(a_owner);
  return a_owner->addCommandOption(CRhinoCommandOptionName(L"AngleValues", L"AngleValues"),
                                   CRhinoCommandOptionValue());
}

void AngleOption::update() {
  std::map<float, bool> l_values;
  for (float const l_angle : getAngleValues()) l_values.emplace(l_angle, true);
  std::map<float, bool> l_working = l_values;
  // The dialog edits local maps, so returning here on false leaves the stored angles as they were
  // and skips changed.
  if (!gui::editAngleValues(L"Elbow Angle Values", l_values, l_working)) return;
  std::set<float> l_angles;
  for (auto const& l_entry : l_values) l_angles.insert(l_entry.first);
  setAngleValues(l_angles);
  changed();
}

void AngleOption::changed() {}

}  // namespace tw
