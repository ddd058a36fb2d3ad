/*
 * Turns typed text into an edited attribute value, with the attribute's type deciding what is
 * acceptable. Both overrides stop exceptions with an alert.
 */
#include "extrafield/src/widget/EditBox.h"

#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/Alert.h"

namespace widget {

using extrafields::AttributeValue;

EditBox::EditBox(std::wstring const& p_label)
    : CRhinoUiOptionsListCtrlEditBox(nullptr, nullptr, 0) {
  SetLabel(p_label.c_str());
}

EditBox::~EditBox() = default;

bool EditBox::acceptText(const wchar_t* p_text) {
  try {
    std::wstring const l_text = p_text ? p_text : L"";
    // Handled ahead of the type check, so a value can be cleared whatever its type accepts; a null
    // pointer counts as empty.
    if (l_text.empty()) {
      edit(AttributeValue(AttributeValue::noValue));
      return true;
    }
    // The inner try keeps a refused text apart from an unexpected failure: it returns false
    // without an alert.
    try {
      a_view->a_type->check(l_text);
    } catch (attribute::sdk::Error const&) {
      return false;
    }
    edit(AttributeValue(AttributeValue::value, l_text));
    return true;
  } catch (...) {
    extrafields::alertUnknownException();
    return false;
  }
}

void EditBox::beginEdit(bool p_byKeyboard) {
  try {
    // A row with no attribute value set is treated like the two placeholder kinds. The text is
    // cleared before the base class begins the edit.
    if (!a_attributeValue || a_attributeValue->kind() == AttributeValue::noValue ||
        a_attributeValue->kind() == AttributeValue::varies)
      SetText(L"");
    CRhinoUiOptionsListCtrlEditBox::beginEdit(p_byKeyboard);
  } catch (...) {
    extrafields::alertUnknownException();
  }
}

}  // namespace widget
