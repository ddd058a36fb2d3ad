#pragma once
// A command option without a value: choosing it runs the picker's action (the callback).

#include "pick/OptionItem.h"

namespace tw {

class OptionCommandItem : public pick::OptionItem {
 public:
  OptionCommandItem(Callback p_callback, wchar_t const* p_label);
  ~OptionCommandItem();

  // A plain option named by the label, without a value ("a_owner" when not attached).
  int addOption(pick::PointPicker* p_owner) override;
};

}  // namespace tw
