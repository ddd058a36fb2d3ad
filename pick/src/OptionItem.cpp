/*
 * Ties a command option to a callback and registers it with a picker under the index addOption
 * returns.
 */
#include "pick/OptionItem.h"

#include "common/core/TW_error.h"
#include "pick/PointPicker.h"

namespace pick {

OptionItem::OptionItem(Callback p_callback, std::wstring const& p_label)
    : a_owner(nullptr), a_label(p_label), a_index(0), a_callback(std::move(p_callback)) {}

OptionItem::OptionItem(std::wstring const& p_label) : OptionItem([] {}, p_label) {}

OptionItem::~OptionItem() = default;

void OptionItem::update() { a_callback(); }

void OptionItem::attachTo(PointPicker* p_owner) {
  a_owner = p_owner;
  TW_ASSERT(a_owner);
  a_index = addOption(p_owner);
  TW_ASSERT(a_index);
  // PointPicker::updateOption later finds the item by this index and calls it, so it must still be
  // alive then.
  p_owner->a_options.emplace(a_index, this);
}

}  // namespace pick
