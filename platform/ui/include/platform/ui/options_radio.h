#pragma once
// A row of an options list: a label and a column of radio buttons, at most one checked. The
// dialog answer action "radio C ROW BUTTON" clicks button BUTTON of row ROW (both from 0, hidden
// rows counted) of the options list of control id C: refused when the list is hidden or
// disabled, the row is hidden or has no such button.
#include <platform/ui/pages.h>

#include <string>
#include <vector>

class CRhinoUiOptionsListCtrlRadioButtonColumn : public CRhinoUiOptionsListCtrlItem {
 public:
  explicit CRhinoUiOptionsListCtrlRadioButtonColumn(const wchar_t* p_label = nullptr);

  // The new button's index.
  int AddRadioButton(const wchar_t* p_label);
  int RadioButtonCount() const { return static_cast<int>(a_buttons.size()); }
  // Null for an index outside the buttons.
  const wchar_t* RadioButtonLabel(int p_index) const;
  // -1 checks none; false for an index outside the buttons (nothing changes).
  bool SetCheckedRadioButton(int p_index);
  int CheckedRadioButton() const { return a_checked; }
  // Whether the list deletes the row with itself (the stand-in's list never deletes rows).
  void SetAutoDelete(bool p_autoDelete) { a_autoDelete = p_autoDelete; }
  bool AutoDelete() const { return a_autoDelete; }

  // The designer clicked a button: checks it.
  virtual void OnRadioButtonSelect(int p_index);

 private:
  std::vector<std::wstring> a_buttons;
  int a_checked = -1;
  bool a_autoDelete = true;
};

namespace pf {
namespace ui {
// The designer's click on a radio button of a row of an options list (see above).
bool userSelectRadioButton(HWND p_list, int p_row, int p_button);
}  // namespace ui
}  // namespace pf
