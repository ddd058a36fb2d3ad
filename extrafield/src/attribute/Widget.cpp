/*
 * Keeps one attribute row in step with the objects it stands for. refresh loads the value through
 * the view, display shows it, edit records a change and apply writes it back. A view must be bound
 * before refresh, and refresh must have found a value before display.
 */
#include "extrafield/src/attribute/Widget.h"

#include <platform/ui/pages.h>

#include "common/core/TW_error.h"

namespace attribute {

using extrafields::AttributeValue;

ValueWidget::~ValueWidget() = default;

CRhinoUiOptionsListCtrlItem& ValueWidget::item() {
  // The concrete row class derives from both this class and the list item, so the cast goes across
  // from one base to the other.
  auto* const l_return = dynamic_cast<CRhinoUiOptionsListCtrlItem*>(this);
  TW_ASSERT(l_return);
  return *l_return;
}

void ValueWidget::refresh(extrafields::AttributeView::Objects const& p_objects) {
  extrafields::AttributeView::Result const l_result = a_view->value(p_objects);
  a_attributeValue = l_result.a_value;
  a_readOnly = l_result.a_readOnly;
  a_state.a_current =
      a_attributeValue ? *a_attributeValue : AttributeValue(AttributeValue::noValue);
  a_state.a_saved = a_state.a_current;
  a_state.a_changed = false;
}

void ValueWidget::display() {
  TW_ASSERT(a_attributeValue);
  item().SetIsReadOnly(a_readOnly);
  item().SetText(a_state.a_current.text().c_str());
}

void ValueWidget::apply(std::list<CRhinoObject*> const& p_objects) {
  if (!a_state.a_changed || a_state.a_current.kind() != AttributeValue::value) return;
  std::wstring const l_text = a_state.a_current.text();
  for (CRhinoObject* l_object : p_objects) {
    bool const l_status = a_view->setValue(l_object, l_text);
    TW_ASSERT(l_status);
  }
  // Reached only after every object took the text; a refused write leaves the value pending.
  a_state.a_saved = a_state.a_current;
  a_state.a_changed = false;
}

void ValueWidget::edit(AttributeValue const& p_value) {
  a_state.a_current = p_value;
  // Compared rather than simply set: changing 4 to 5 makes the value pending, and going back to 4
  // clears it.
  a_state.a_changed = a_state.a_current != a_state.a_saved;
}

}  // namespace attribute
