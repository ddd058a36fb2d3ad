#pragma once
// tw::AngleOption: the command option "AngleValues" through which the designer edits the elbow
// angle values of the process-wide angle catalogue in the angle list dialog "Elbow Angle
// Values". Derived options react to a change through the change hook.

#include "pick/OptionItem.h"

namespace tw {

class AngleOption : public pick::OptionItem {
 public:
  AngleOption();
  ~AngleOption();
  AngleOption(AngleOption const&) = delete;
  AngleOption& operator=(AngleOption const&) = delete;

  // Opens the dialog; on OK the catalogue takes the edited values and the hook runs.
  void update() override;
  // "AngleValues", without a value.
  int addOption(pick::PointPicker* p_owner) override;
  // Runs after the angle values were replaced; nothing here.
  virtual void changed();
};

}  // namespace tw
