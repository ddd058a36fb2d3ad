/*
 * Holds a row of labelled radio buttons with at most one checked, and lets a user's click be
 * simulated: userSelectRadioButton finds the list and row, then calls OnRadioButtonSelect to check
 * the button.
 */
#include <platform/ui/options_radio.h>

CRhinoUiOptionsListCtrlRadioButtonColumn::CRhinoUiOptionsListCtrlRadioButtonColumn(
    const wchar_t* p_label)
    : CRhinoUiOptionsListCtrlItem(p_label) {}

int CRhinoUiOptionsListCtrlRadioButtonColumn::AddRadioButton(const wchar_t* p_label) {
  a_buttons.emplace_back(p_label ? p_label : L"");
  return RadioButtonCount() - 1;
}

const wchar_t* CRhinoUiOptionsListCtrlRadioButtonColumn::RadioButtonLabel(int p_index) const {
  if (p_index < 0 || p_index >= RadioButtonCount()) return nullptr;
  return a_buttons[static_cast<std::size_t>(p_index)].c_str();
}

bool CRhinoUiOptionsListCtrlRadioButtonColumn::SetCheckedRadioButton(int p_index) {
  // Minus one is accepted and means that no button is checked; with three buttons the range is -1
  // to 2.
  if (p_index < -1 || p_index >= RadioButtonCount()) return false;
  a_checked = p_index;
  return true;
}

void CRhinoUiOptionsListCtrlRadioButtonColumn::OnRadioButtonSelect(int p_index) {
  SetCheckedRadioButton(p_index);
}

bool pf::ui::userSelectRadioButton(HWND p_list, int p_row, int p_button) {
  auto* const l_list = dynamic_cast<CRhinoUiOptionsListCtrl*>(CWnd::FromHandlePermanent(p_list));
  if (!l_list || !l_list->IsWindowVisible() || !l_list->IsWindowEnabled()) return false;
  auto* const l_row =
      dynamic_cast<CRhinoUiOptionsListCtrlRadioButtonColumn*>(l_list->GetItem(p_row));
  // A click must name a real button, so -1, which SetCheckedRadioButton takes, is refused here.
  if (!l_row || l_row->IsHidden() || p_button < 0 || p_button >= l_row->RadioButtonCount())
    return false;
  l_row->OnRadioButtonSelect(p_button);
  return true;
}
