#pragma once
// The part of an attribute row of the Attributes page that both kinds of rows share: the view
// it edits, the value computed for the shown objects, the value last shown or written and the
// value being edited.
#include <list>

#include <boost/optional.hpp>

#include "attribute/sdk/WidgetCreator.h"
#include "extrafield/src/AttributeValue.h"
#include "extrafield/src/AttributeView.h"

class CRhinoObject;
class CRhinoUiOptionsListCtrlItem;

namespace attribute {

class ValueWidget : public Widget {
 public:
  struct EditState {
    extrafields::AttributeValue a_saved{extrafields::AttributeValue::noValue};
    extrafields::AttributeValue a_current{extrafields::AttributeValue::noValue};
    bool a_changed = false;
  };

  ~ValueWidget() override;

  // The view the row edits, bound right after the row is made.
  void bind(extrafields::AttributeView const* p_view) { a_view = p_view; }
  // The row of the options list (a widget that is no row is the assertion "l_return").
  CRhinoUiOptionsListCtrlItem& item();
  // The value over the objects becomes the shown and the edited one; nothing is pending.
  void refresh(extrafields::AttributeView::Objects const& p_objects);
  // Shows the edited value, read-only when the attribute is (no computed value is the
  // assertion "a_attributeValue").
  void display();
  bool isChanged() const { return a_state.a_changed; }
  // Writes a pending value on every object (a refused write is the assertion "l_status"); then
  // nothing is pending. An emptied value writes nothing and stays pending.
  void apply(std::list<CRhinoObject*> const& p_objects);

  extrafields::AttributeView const* a_view = nullptr;
  boost::optional<extrafields::AttributeValue> a_attributeValue;
  EditState a_state;
  bool a_readOnly = false;

 protected:
  ValueWidget() = default;
  // The edited value; pending when it differs from the saved one.
  void edit(extrafields::AttributeValue const& p_value);
};

}  // namespace attribute
