/*
 * Offers its label as a plain command option, under the same text for the English and the local
 * name; a_owner must be set before addOption() runs.
 */
#include "OptionCommandItem.h"

#include "common/core/TW_error.h"
#include "pick/PointPicker.h"

namespace tw {

OptionCommandItem::OptionCommandItem(Callback p_callback, wchar_t const* p_label)
    : pick::OptionItem(std::move(p_callback), p_label) {}

OptionCommandItem::~OptionCommandItem() = default;

int OptionCommandItem::addOption(pick::PointPicker*) {
  TW_ASSERT(a_owner);
  return a_owner->addCommandOption(CRhinoCommandOptionName(a_label.c_str(), a_label.c_str()),
                                   CRhinoCommandOptionValue());
}

}  // namespace tw
