#pragma once
// The hooks through which a type hands out the editing control of its values. The library
// declares them and keeps their single instances; the plug-in that shows attributes
// implements and creates them.

#include <list>
#include <string>

#include "common/instance/singleton.h"

namespace attribute {

// An editing control of one attribute; implemented by the plug-in that shows attributes.
class Widget {
 public:
  virtual ~Widget() = 0;

 protected:
  Widget() = default;
  Widget(Widget const&) = default;
  Widget& operator=(Widget const&) = default;
};
inline Widget::~Widget() = default;

namespace sdk {

class WidgetCreator {
 public:
  virtual ~WidgetCreator() = default;
  // A new control shown with the label, owned by the caller.
  virtual attribute::Widget* create(std::wstring const& p_label) const = 0;

 protected:
  WidgetCreator() = default;
  WidgetCreator(WidgetCreator const&) = default;
  WidgetCreator& operator=(WidgetCreator const&) = default;
};

// The creator of a plain text-edit control, used by every type bound to a native value.
// EditWidgetCreator::a_SingletonGuard is empty until the plug-in builds one.
class EditWidgetCreator : public WidgetCreator, public instance::singleton<EditWidgetCreator, 0> {
 protected:
  EditWidgetCreator() = default;
};

// Makes the combo-box creator of an enumeration's literals. The created creator may keep a
// reference to the list, which outlives it.
class ComboCreatorCreator : public instance::singleton<ComboCreatorCreator, 0> {
 public:
  ~ComboCreatorCreator() override = default;
  // A new creator owned by the caller.
  virtual WidgetCreator* create(std::list<std::wstring> const& p_literals) = 0;

 protected:
  ComboCreatorCreator() = default;
};

}  // namespace sdk
}  // namespace attribute
