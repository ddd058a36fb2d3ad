/*
 * Runs a modal dialog that edits a set of float angles through a list box, an edit box and Add and
 * Remove buttons. The set is the model: row i of the list shows the i-th key in ascending order,
 * and the handlers turn rows into keys and back by counting from the start of the set. Typing a
 * number or selecting a row decides which button is enabled; Add and Remove then change the set
 * and the list together.
 */
#include "gui/AngleListDialog.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include <platform/ui/controls.h>
#include <platform/ui/rhino_ui.h>

#include "gui/Resources.h"

namespace gui {

namespace {

int const g_listId = 11010;
int const g_editId = 11011;
int const g_removeId = 11012;
int const g_addId = 11013;

// The general form with 9 significant digits: 45, 22.5.
std::wstring textOf(float p_value) {
  wchar_t l_buffer[32];
  // Nine significant digits bring any float back unchanged, so text written here and read by
  // valueOf finds its own key in the set.
  std::swprintf(l_buffer, sizeof l_buffer / sizeof l_buffer[0], L"%.9g",
                static_cast<double>(p_value));
  return l_buffer;
}

// The whole text read as a finite number; false for anything else (empty, blanks, letters).
bool valueOf(std::wstring const& p_text, float& p_value) {
  if (p_text.empty() || std::iswspace(p_text[0])) return false;
  wchar_t* l_end = nullptr;
  float const l_value = std::wcstof(p_text.c_str(), &l_end);
  // wcstof stops at the first character it cannot use, so "45x" ends short of the text and is
  // refused; "inf" and "nan" are read whole and fail isfinite.
  if (l_end != p_text.c_str() + p_text.size() || !std::isfinite(l_value)) return false;
  p_value = l_value;
  return true;
}

class Impl : public CRhinoDialog {
 public:
  Impl(std::wstring const& p_title, std::set<float>& p_keys)
      : CRhinoDialog(11007), a_title(p_title), a_keys(&p_keys) {}

 protected:
  BOOL OnInitDialog() override {
    a_list.SubclassDlgItem(g_listId, this);
    a_edit.SubclassDlgItem(g_editId, this);
    a_remove.SubclassDlgItem(g_removeId, this);
    a_add.SubclassDlgItem(g_addId, this);
    SetWindowText(a_title.c_str());
    a_list.ResetContent();
    for (float const l_key : *a_keys) a_list.AddString(textOf(l_key).c_str());
    a_remove.EnableWindow(FALSE);
    a_add.EnableWindow(FALSE);
    return CRhinoDialog::OnInitDialog();
  }

  void onSelectionChange() {
    int const l_position = a_list.GetCurSel();
    if (l_position == LB_ERR) return;
    a_remove.EnableWindow(TRUE);
    a_edit.SetWindowText(textOf(*std::next(a_keys->begin(), l_position)).c_str());
  }

  void onEditChange() {
    float l_value = 0;
    if (!valueOf(a_edit.windowText(), l_value)) return;
    auto const l_it = a_keys->find(l_value);
    if (l_it != a_keys->end()) {
      a_remove.EnableWindow(TRUE);
      a_add.EnableWindow(FALSE);
      SetDefID(IDOK);
      a_list.SetCurSel(static_cast<int>(std::distance(a_keys->begin(), l_it)));
    } else {
      a_remove.EnableWindow(FALSE);
      a_add.EnableWindow(TRUE);
      // Enter now adds the typed value instead of closing the dialog; onAdd gives the default back
      // to OK.
      SetDefID(g_addId);
      a_list.SetCurSel(-1);
    }
  }

  void onAdd() {
    float l_value = 0;
    // onEditChange leaves the buttons alone on unreadable text, so Add can still be enabled here
    // and the text is checked again.
    if (!valueOf(a_edit.windowText(), l_value)) {
      a_edit.SetSel(0, -1);
      a_edit.SetFocus();
    } else if (l_value <= 0 || l_value >= 180) {
      a_edit.SetFocus();
      a_edit.SetSel(0, -1);
    } else {
      auto const l_inserted = a_keys->insert(l_value);
      if (l_inserted.second) {
        // With keys 45 and 90, adding 60 gives row 1, which keeps rows and set order in step.
        int const l_position = static_cast<int>(std::distance(a_keys->begin(), l_inserted.first));
        a_list.InsertString(l_position, textOf(l_value).c_str());
        a_list.SetCurSel(l_position);
        a_add.EnableWindow(FALSE);
        a_remove.EnableWindow(TRUE);
      }
      a_edit.SetSel(0, -1);
    }
    SetDefID(IDOK);
  }

  void onRemove() {
    // A set that starts with a key never becomes empty here.
    if (a_keys->size() == 1) {
      RhinoMessageBox(L"Cannot remove all values", L"Alert", MB_OK);
    } else {
      int const l_position = a_list.GetCurSel();
      if (l_position != LB_ERR) {
        a_keys->erase(std::next(a_keys->begin(), l_position));
        a_list.DeleteString(static_cast<UINT>(l_position));
        a_remove.EnableWindow(FALSE);
        a_add.EnableWindow(TRUE);
      }
    }
    SetDefID(IDOK);
  }

  DECLARE_MESSAGE_MAP()

 private:
  std::wstring a_title;
  // The caller's set, changed in place; it must outlive the dialog.
  std::set<float>* a_keys;
  CListBox a_list;
  CEdit a_edit;
  CButton a_remove, a_add;
};

BEGIN_MESSAGE_MAP(Impl, CRhinoDialog)
ON_LBN_SELCHANGE(g_listId, &Impl::onSelectionChange)
ON_EN_CHANGE(g_editId, &Impl::onEditChange)
ON_BN_CLICKED(g_addId, &Impl::onAdd)
ON_BN_CLICKED(g_removeId, &Impl::onRemove)
END_MESSAGE_MAP()

}  // namespace

namespace detail {

bool editAngleKeys(std::wstring const& p_title, std::set<float>& p_keys) {
  registerDialogs();
  Impl l_dialog(p_title, p_keys);
  return l_dialog.DoModal() == IDOK;
}

}  // namespace detail

}  // namespace gui
