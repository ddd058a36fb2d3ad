/*
 * Shows a modal list of strings and hands back iterators into the caller's list for the chosen
 * rows. Both public functions end in run(), which registers the dialog resources, runs the dialog
 * and turns the stored row indexes into iterators. The dialog fills the list and stores the
 * selection in the same data exchange, once in each direction. A row index has to equal the item's
 * position for the result to be right. Leaving the dialog other than by OK raises
 * ListDialog::Cancel.
 */
#include "gui/ListDialog.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <platform/ui/controls.h>
#include <platform/ui/rhino_ui.h>

#include "common/core/TW_error.h"
#include "gui/Resources.h"

namespace gui {

namespace {

// Control id of the list box inside dialog 11005. A dialog resource has the number 11009 too, but
// control ids and dialog ids are looked up separately.
int const g_listId = 11009;
// Has to equal the command that accelerator table 11006 sends, which registerDialogs() sets up.
UINT const g_clearCommand = 32789;

class Impl : public CRhinoDialog {
 public:
  Impl(bool p_several, std::wstring const& p_title,
       boost::optional<std::wstring> const& p_positionKey, ListDialog::Items const& p_items,
       boost::optional<int> p_preselection)
      : CRhinoDialog(11005),
        a_several(p_several),
        a_title(p_title),
        a_positionKey(p_positionKey),
        a_items(p_items),
        a_preselection(p_preselection) {}
  ~Impl() override {
    if (a_accelerators) DestroyAcceleratorTable(a_accelerators);
  }

  std::vector<int> const& chosen() const { return a_chosen; }

 protected:
  BOOL OnInitDialog() override {
    CRhinoDialog::OnInitDialog();  // binds and fills the controls
    SetWindowText(a_title.c_str());
    AddResizeControl();
    EnableSaveDialogPositionAndSize(TRUE, a_positionKey ? a_positionKey->c_str() : nullptr);
    // In single mode the handle stays null, and PreTranslateMessage() then passes messages
    // straight on.
    if (a_several) a_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(11006));
    a_ok.EnableWindow(FALSE);
    a_list.SetFocus();
    m_Resize.Add(&a_list, 15);
    m_Resize.Add(&a_ok, 10);
    m_Resize.Add(&a_cancel, 10);
    // FALSE tells the dialog manager that the focus has been set here; with TRUE it would move it
    // to its own default control.
    return FALSE;
  }

  void DoDataExchange(CDataExchange* p_dx) override {
    CRhinoDialog::DoDataExchange(p_dx);
    DDX_Control(p_dx, g_listId, a_list);
    DDX_Control(p_dx, IDOK, a_ok);
    DDX_Control(p_dx, IDCANCEL, a_cancel);
    if (p_dx->m_bSaveAndValidate) {
      store();
      return;
    }
    // Row i holds item i because the template has no LBS_SORT; a sorted list would make run()
    // return the wrong items.
    for (std::wstring const& l_item : a_items) a_list.AddString(l_item.c_str());
    if (a_preselection) {
      // The list box is of the extended-selection kind, so rows are set with SetSel; index -1
      // addresses all rows at once.
      a_list.SetSel(-1, FALSE);
      a_list.SetSel(*a_preselection);
    }
  }

  BOOL PreTranslateMessage(MSG* p_msg) override {
    if (a_accelerators && TranslateAccelerator(m_hWnd, a_accelerators, p_msg)) return TRUE;
    return CRhinoDialog::PreTranslateMessage(p_msg);
  }

  // Confirming needs a selection.
  void OnOK() override {
    if (a_list.GetSelCount() > 0) CRhinoDialog::OnOK();
  }

  // The list box allows several rows in both modes, so single choice is enforced here. If a
  // shift-click selects rows 2 to 5 with the caret on 5, all are cleared and row 5 alone is
  // selected again. At least one row stays selected, so the state just given to OK remains right.
  void onSelectionChange() {
    int const l_count = a_list.GetSelCount();
    a_ok.EnableWindow(l_count > 0);
    if (!a_several && l_count > 1) {
      a_list.SetSel(-1, FALSE);
      a_list.SetSel(a_list.GetCaretIndex());
    }
  }
  void onDoubleClick() { OnOK(); }
  void onClear() { a_list.SetSel(-1, FALSE); }

  DECLARE_MESSAGE_MAP()

 private:
  // Runs when the dialog is confirmed. OnOK() lets nothing through without a selection, which is
  // what the assertion relies on.
  void store() {
    int const l_count = a_list.GetSelCount();
    TW_ASSERT(l_count);
    a_chosen.assign(static_cast<std::size_t>(l_count), 0);
    a_list.GetSelItems(l_count, a_chosen.data());
  }

  bool a_several;
  std::wstring a_title;
  boost::optional<std::wstring> a_positionKey;
  ListDialog::Items a_items;
  CListBox a_list;
  CButton a_ok, a_cancel;
  boost::optional<int> a_preselection;
  HACCEL a_accelerators = nullptr;
  std::vector<int> a_chosen;
};

BEGIN_MESSAGE_MAP(Impl, CRhinoDialog)
ON_LBN_SELCHANGE(g_listId, &Impl::onSelectionChange)
ON_LBN_DBLCLK(g_listId, &Impl::onDoubleClick)
ON_COMMAND(g_clearCommand, &Impl::onClear)
END_MESSAGE_MAP()

ListDialog::Chosen run(bool p_several, std::wstring const& p_title,
                       ListDialog::Items const& p_items, boost::optional<int> p_preselection,
                       boost::optional<std::wstring> const& p_positionKey) {
  registerDialogs();
  Impl l_dialog(p_several, p_title, p_positionKey, p_items, p_preselection);
  if (l_dialog.DoModal() != IDOK) throw ListDialog::Cancel();
  ListDialog::Chosen l_result;
  // The iterators are taken from p_items, not from the dialog's copy, which dies with l_dialog.
  // They stay usable as long as the caller's list does.
  for (int const l_index : l_dialog.chosen())
    l_result.push_back(std::next(p_items.begin(), l_index));
  return l_result;
}

}  // namespace

// Preselects the first recent name that is still among the items. With items A, B, C and recent
// names X, C, A, X is passed over and C gives index 2. If none is found, nothing is preselected.
ListDialog::Chosen ListDialog::choose(std::wstring const& p_title, Items const& p_items,
                                      std::list<std::wstring> const& p_recent, bool p_single,
                                      boost::optional<std::wstring> const& p_positionKey) {
  boost::optional<int> l_preselection;
  for (std::wstring const& l_name : p_recent) {
    auto const l_it = std::find(p_items.begin(), p_items.end(), l_name);
    if (l_it == p_items.end()) continue;
    l_preselection = static_cast<int>(std::distance(p_items.begin(), l_it));
    break;
  }
  return run(!p_single, p_title, p_items, l_preselection, p_positionKey);
}

ListDialog::Chosen ListDialog::chooseSeveral(std::wstring const& p_title, Items const& p_items,
                                             boost::optional<std::wstring> const& p_positionKey) {
  return run(true, p_title, p_items, boost::none, p_positionKey);
}

}  // namespace gui
