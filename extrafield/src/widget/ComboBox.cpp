/*
 * Connects a drop-down list to an attribute value: fillList supplies the entries, selectCurrent
 * marks the one that matches the row's text, and onSelect carries the choice back into the text
 * and the edited value. Each of these catches every exception and shows an alert instead of
 * letting it pass to the caller.
 */
#include "extrafield/src/widget/ComboBox.h"

#include "extrafield/src/Alert.h"

namespace widget {

using extrafields::AttributeValue;

ComboBox::ComboBox(std::wstring const& p_label, std::list<std::wstring> const& p_literals)
    : CRhinoUiOptionsListCtrlComboBox(nullptr, nullptr, 0, 5), a_literals(p_literals) {
  SetLabel(p_label.c_str());
}

ComboBox::~ComboBox() = default;

bool ComboBox::fillList() {
  try {
    // CB_ADDSTRING answers with the new entry's index, or a negative value on failure.
    for (std::wstring const& l_literal : a_literals)
      if (m_combo_box.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l_literal.c_str())) < 0)
        return false;
    return true;
  } catch (...) {
    extrafields::alertUnknownException();
    return false;
  }
}

bool ComboBox::selectCurrent() {
  try {
    std::wstring const l_text = Text();
    if (!l_text.empty()) {
      // The start index -1 searches the list from its top. Without a match the result is CB_ERR,
      // also -1, and passing that to CB_SETCURSEL clears the selection.
      LRESULT const l_found = m_combo_box.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(l_text.c_str()));
      m_combo_box.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(l_found), 0);
    }
  } catch (...) {
    extrafields::alertUnknownException();
  }
  return true;
}

void ComboBox::onSelect() {
  try {
    if (!m_combo_box.GetSafeHwnd()) return;
    int const l_index = static_cast<int>(m_combo_box.SendMessage(CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL is negative while no entry is selected; text and value then stay as they are.
    if (l_index < 0) return;
    ON_wString const l_text = m_combo_box.GetTextFromListIndex(l_index);
    SetText(l_text.Array());
    edit(AttributeValue(AttributeValue::value, l_text.Std()));
  } catch (...) {
    extrafields::alertUnknownException();
  }
}

}  // namespace widget
