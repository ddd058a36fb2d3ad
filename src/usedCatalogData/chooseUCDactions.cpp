/*
 * Asks which update action to apply to each kind of catalog data that differs, and turns the
 * differences into text. chooseUpdateActions() runs a dialog with one row of radio buttons per
 * kind with allowed actions, plus a group that sets all rows at once. Rows write their choice
 * straight into the dialog's a_chosen list and report back, so that the group follows them.
 * Actions are bit flags throughout, which lets allowed masks and choices be combined with a
 * bitwise AND.
 */
#include "usedCatalogData/chooseUCDactions.h"

#include <map>
#include <sstream>

#include <platform/afx.h>
#include <platform/ui/options_radio.h>

#include "common/core/TW_error.h"
#include "component/io/Family.h"
#include "gui/TreeDialog.h"
#include "usedCatalogData/Kinds.h"

namespace tw {
namespace usedCatalogData {

namespace {

UINT const g_dialogId = 11011;
int const g_placeholderId = 11040;
// The three radio ids must stay consecutive and in the order of the flags 1, 2, 4, because
// OnInitDialog() counts up from this one.
int const g_updateModelId = 11041;
int const g_updateCatalogId = 11042;
int const g_createCatalogId = 11043;
int const g_detailsId = 11044;
// Dialog item resizer flags: kept at the bottom left, at the bottom right, stretched.
int const g_bottomLeft = 9;
int const g_bottomRight = 10;
int const g_stretched = 3;

// 11011, in dialog units.
pf::ui::DialogResource dialogResource() {
  // WS_GROUP is left out here and added to the first radio button alone, which makes the three one
  // group for DDX_Radio.
  DWORD const l_radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  pf::ui::DialogResource l_res;
  l_res.style = 0x80cc0048;
  l_res.title = L"Choose update actions";
  l_res.cx = 224;
  l_res.cy = 190;
  l_res.face = L"MS Shell Dlg";
  l_res.pointSize = 8;
  // The empty static just reserves the rectangle that OnInitDialog() gives to the list. The group
  // box has the id -1, by which it is looked up later for resizing.
  l_res.items = {
      {L"Static", L"", g_placeholderId, WS_VISIBLE | 0x7, 7, 7, 218, 124},
      {L"Button", L"Apply to all types", -1, WS_VISIBLE | BS_GROUPBOX, 7, 133, 103, 50},
      {L"Button", L"Update model", g_updateModelId, l_radio | WS_GROUP, 15, 145, 65, 10},
      {L"Button", L"Update catalog", g_updateCatalogId, l_radio, 15, 157, 65, 10},
      {L"Button", L"Create catalog", g_createCatalogId, l_radio, 15, 169, 65, 10},
      {L"Button", L"Details...", g_detailsId, WS_VISIBLE | WS_TABSTOP, 114, 136, 50, 14},
      {L"Button", L"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 114, 169, 50, 14},
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 167, 169, 50, 14},
  };
  return l_res;
}

class ChooseUpdateActionDlg;

class UpdateActionList : public CRhinoUiOptionsListCtrl {
 public:
  // One row of the list: the radio buttons of a kind and the place where its choice is stored. It
  // keeps the pointer, so the int must outlive the row's use.
  class ItemAction : public CRhinoUiOptionsListCtrlRadioButtonColumn {
   public:
    ItemAction(UpdateActionList& p_list, wchar_t const* p_label, unsigned char p_allowed,
               int* p_chosen)
        : CRhinoUiOptionsListCtrlRadioButtonColumn(p_label),
          a_list(p_list),
          a_allowed(p_allowed),
          a_chosen(p_chosen) {
      // The list's destructor deletes the rows, so they must not delete themselves as well.
      SetAutoDelete(false);
      // Every action gets an entry first, so that a flag without a button is found as -1.
      for (UpdateAction const& l_action : updateActions()) a_buttons[l_action.a_flag] = -1;
      int l_index = 0;
      // Button indexes run without gaps over the buttons really added. Allowed 5 gives one button,
      // Update model at index 0; Create catalog is global only and gets none.
      for (UpdateAction const& l_action : updateActions())
        if (!l_action.a_globalOnly && (p_allowed & l_action.a_flag)) {
          AddRadioButton(l_action.a_label);
          a_buttons[l_action.a_flag] = l_index++;
        }
      // Prefers the catalog update, then the model update, then Create catalog: 7 and 6 start with
      // 2, 5 starts with 1. With 4 alone the choice is stored though no button can show it.
      select((p_allowed & 2) ? 2 : (p_allowed & 1) ? 1 : (p_allowed & 4) ? 4 : 0);
      SetIndentLevel(0);
    }

    // Stores the action without testing it against a_allowed, so callers must pass one the row
    // allows. An action without a button clears the row's selection.
    void select(int p_action) {
      *a_chosen = p_action;
      auto const l_it = a_buttons.find(p_action);
      SetCheckedRadioButton(l_it == a_buttons.end() ? -1 : l_it->second);
    }
    unsigned char allowed() const { return a_allowed; }
    int chosen() const { return *a_chosen; }
    std::map<int, int> const& buttons() const { return a_buttons; }

    void OnRadioButtonSelect(int p_index) override {
      // The base class goes first, so that CheckedRadioButton() below gives the new selection.
      CRhinoUiOptionsListCtrlRadioButtonColumn::OnRadioButtonSelect(p_index);
      // Translates the button index back to its flag. The test for 0 or more keeps actions without
      // a button from matching an unchecked row, whose index is -1.
      for (auto const& l_button : a_buttons)
        if (l_button.second >= 0 && l_button.second == CheckedRadioButton())
          *a_chosen = l_button.first;
      a_list.updateGlobalChoice();
    }

   private:
    UpdateActionList& a_list;
    unsigned char a_allowed;
    int* a_chosen;
    std::map<int, int> a_buttons;  // action flag to button index, -1 without a button
  };

  explicit UpdateActionList(ChooseUpdateActionDlg& p_dialog) : a_dialog(p_dialog) {}
  ~UpdateActionList() override {
    for (ItemAction* l_row : a_rows) delete l_row;
  }

  void addRow(wchar_t const* p_label, unsigned char p_allowed, int* p_chosen) {
    a_rows.push_back(new ItemAction(*this, p_label, p_allowed, p_chosen));
    AddItem(a_rows.back());
  }
  std::list<ItemAction*> const& rows() const { return a_rows; }

  // Defined further down, because it calls into ChooseUpdateActionDlg, which is just declared at
  // this point.
  void updateGlobalChoice();

  unsigned char commonAllowedActions() const {
    // Starts from all three bits and keeps those every row allows: rows with 6 and 5 leave 4, so
    // just Create catalog can apply to all. Without rows it stays 7.
    unsigned char l_common = 7;
    for (ItemAction const* l_row : a_rows) l_common &= l_row->allowed();
    return l_common;
  }

 private:
  ChooseUpdateActionDlg& a_dialog;
  std::list<ItemAction*> a_rows;
};

// The modal dialog. a_allowed has to be filled before DoModal(), one mask per kind in forEachKind
// order; a_chosen is filled while the dialog starts and is the answer after OK.
class ChooseUpdateActionDlg : public CRhinoDialog {
 public:
  ChooseUpdateActionDlg() : CRhinoDialog(g_dialogId), a_list(*this) {}

  UpdateActionList a_list;
  std::list<unsigned char> a_allowed;
  // A list and not a vector, because the rows keep pointers to its elements while more are added.
  std::list<int> a_chosen;
  // Index of the checked button in the group, not an action flag; -1 when none is checked.
  int a_applyToAll = -1;
  CWnd* a_updateModel = nullptr;
  CWnd* a_updateCatalog = nullptr;
  CWnd* a_createCatalog = nullptr;

  // The group shows the action (1, 2, 4; anything else checks none).
  void showGroup(int p_action) {
    a_applyToAll = p_action == 1 ? 0 : p_action == 2 ? 1 : p_action == 4 ? 2 : -1;
    // FALSE copies the member to the buttons; TRUE, as in onApplyToAll(), reads them back.
    UpdateData(FALSE);
  }

 protected:
  void DoDataExchange(CDataExchange* p_dx) override {
    CRhinoDialog::DoDataExchange(p_dx);
    DDX_Radio(p_dx, g_updateModelId, a_applyToAll);
  }

  BOOL OnInitDialog() override {
    AddResizeControl();
    EnableSaveDialogPositionAndSize(TRUE, nullptr);
    a_updateModel = GetDlgItem(g_updateModelId);
    a_updateCatalog = GetDlgItem(g_updateCatalogId);
    a_createCatalog = GetDlgItem(g_createCatalogId);

    CWnd* const l_placeholder = GetDlgItem(g_placeholderId);
    CRect l_rect;
    l_placeholder->GetWindowRect(l_rect);
    ScreenToClient(l_rect);
    // Style and rectangle are read before the placeholder is destroyed, as the list then takes
    // over both, along with its id.
    DWORD const l_style = l_placeholder->GetStyle();
    l_placeholder->DestroyWindow();
    a_list.SetBorders(0, 0, 0, 0);
    // Without the list a_chosen stays empty, which checkUsedCatalogData() takes as nothing to do.
    if (a_list.CreateOptionsList(this, l_style, l_rect, g_placeholderId)) {
      a_list.SetIndentItems(false);
      auto l_allowed = a_allowed.begin();
      forEachKind([&](auto p_kind) {
        typedef typename decltype(p_kind)::type Used;
        // Kinds without allowed actions get no row but still an entry of 0, so that the answer
        // keeps one action per kind.
        a_chosen.push_back(0);
        if (*l_allowed) a_list.addRow(Used::ClassString().c_str(), *l_allowed, &a_chosen.back());
        ++l_allowed;
      });
      hideListWhenNeeded();
      int l_id = g_updateModelId;
      // Disables the group buttons whose action some row does not allow, since select() would not
      // refuse it.
      for (int const l_flag : {1, 2, 4}) {
        if (!(a_list.commonAllowedActions() & l_flag)) GetDlgItem(l_id)->EnableWindow(FALSE);
        ++l_id;
      }
      CRect l_before;
      a_list.GetWindowRect(l_before);
      a_list.SizeToContent(true);
      CRect l_after;
      a_list.GetWindowRect(l_after);
      // The dialog grows or shrinks by as much as the list did: a list going from 124 to 90 pixels
      // makes it 34 lower.
      if (l_after.Height() != l_before.Height()) {
        CRect l_dialog;
        GetWindowRect(l_dialog);
        SetWindowPos(nullptr, 0, 0, l_dialog.Width(),
                     l_dialog.Height() + l_after.Height() - l_before.Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
      }
    }
    m_Resize.Add(GetDlgItem(-1), g_bottomLeft);
    for (int const l_id : {g_updateModelId, g_updateCatalogId, g_createCatalogId})
      m_Resize.Add(GetDlgItem(l_id), g_bottomLeft);
    for (int const l_id : {IDOK, IDCANCEL, g_detailsId})
      m_Resize.Add(GetDlgItem(l_id), g_bottomRight);
    m_Resize.Add(&a_list, g_stretched);
    // The rows chose their defaults while being added; the group is brought in line once all of
    // them exist.
    a_list.updateGlobalChoice();
    CRhinoDialog::OnInitDialog();
    return TRUE;
  }

  void onApplyToAll() {
    UpdateData(TRUE);
    // Create catalog concerns all kinds together, so the rows cannot be changed while it is
    // checked.
    a_list.EnableWindow(a_applyToAll != 2);
    int const l_action = a_applyToAll == 0 ? 1 : a_applyToAll == 1 ? 2 : a_applyToAll == 2 ? 4 : 0;
    // Create catalog has no button in the rows, so choosing it clears their selection while 4 is
    // stored in each.
    for (UpdateActionList::ItemAction* l_row : a_list.rows()) l_row->select(l_action);
  }

  void onDetails() {
    gui::TreeDialog::show(L"Difference details", differenceDetails(),
                          std::wstring(L"UCD-difference-details"));
  }

  DECLARE_MESSAGE_MAP()

 private:
  // Fewer than two rows, or rows that all offer the same single button.
  void hideListWhenNeeded() {
    std::list<UpdateActionList::ItemAction*> const& l_rows = a_list.rows();
    // The list is hidden when the group alone can express the choice. Rows allowing 6 and 6 both
    // show just Update catalog, so it is hidden; 6 and 5 show different buttons, so it stays.
    bool l_hide = l_rows.size() < 2;
    if (!l_hide) {
      l_hide = true;
      auto const singleButton = [](UpdateActionList::ItemAction const* p) {
        std::map<int, int> l_shown;
        // Entries of -1 stand for actions without a button and are left out of the comparison.
        for (auto const& l_button : p->buttons())
          if (l_button.second >= 0) l_shown.insert(l_button);
        return l_shown;
      };
      std::map<int, int> const l_first = singleButton(l_rows.front());
      for (UpdateActionList::ItemAction const* l_row : l_rows) {
        std::map<int, int> const l_shown = singleButton(l_row);
        // A row without buttons also keeps the list visible, as its count is 0.
        if (l_shown.size() != 1 || l_shown != l_first) l_hide = false;
      }
    }
    if (l_hide) a_list.ShowWindow(SW_HIDE);
  }
};

// The three radio buttons share one handler, which finds out through UpdateData(TRUE) which of
// them is checked.
BEGIN_MESSAGE_MAP(ChooseUpdateActionDlg, CRhinoDialog)
ON_BN_CLICKED(g_updateModelId, &ChooseUpdateActionDlg::onApplyToAll)
ON_BN_CLICKED(g_updateCatalogId, &ChooseUpdateActionDlg::onApplyToAll)
ON_BN_CLICKED(g_createCatalogId, &ChooseUpdateActionDlg::onApplyToAll)
ON_BN_CLICKED(g_detailsId, &ChooseUpdateActionDlg::onDetails)
END_MESSAGE_MAP()

void UpdateActionList::updateGlobalChoice() {
  // Each choice is a single bit, so the AND keeps it when all rows agree and gives 0 when they
  // differ: 2 and 2 stay 2, 1 and 2 give 0. Without rows the 7 remains, which checks no button
  // either.
  int l_common = 7;
  for (ItemAction const* l_row : a_rows) l_common &= l_row->chosen();
  a_dialog.showGroup(l_common);
}

// The record's items of one map under a child of the node.
template <class Map>
void addItems(boost::property_tree::wptree& p_node, wchar_t const* p_name, Map const& p_items) {
  // No heading is added for an empty map.
  if (p_items.empty()) return;
  boost::property_tree::wptree& l_child = p_node.push_back({p_name, {}})->second;
  // The key alone goes into the tree; its type picks the itemText() overload.
  for (auto const& l_item : p_items) l_child.push_back({itemText(l_item.first), {}});
}

}  // namespace

std::list<UpdateAction> const& updateActions() {
  // The order here is also the order of the buttons in a row. The last value marks an action that
  // is offered for all kinds together and not per row.
  static std::list<UpdateAction> const s_actions = {
      {1, L"Update model", false}, {2, L"Update catalog", false}, {4, L"Create catalog", true}};
  return s_actions;
}

std::wstring itemText(UsedSizes::key_type const& p) { return std::to_wstring(p); }

std::wstring itemText(UsedPipes::key_type const& p) {
  std::wostringstream l_text;
  l_text << L"(" << p.first->id() << L", " << p.second << L")";
  return l_text.str();
}

std::wstring itemText(UsedCurvatureClasses::key_type const& p) { return p; }

std::wstring itemText(UsedCurvedPipes::key_type const& p) {
  return printClassAndKey(p.first, p.second);
}

std::wstring itemText(UsedComponents::key_type const& p) {
  std::wostringstream l_text;
  l_text << L"(" << p.first << L", ";
  tw::component::io::writeItemKey(l_text, p.second);
  l_text << L")";
  return l_text.str();
}

boost::property_tree::wptree differenceDetails() {
  boost::property_tree::wptree l_root;
  forEachKind([&](auto p_kind) {
    typedef typename decltype(p_kind)::type Used;
    // Kinds without differences get no node, and their record is not read.
    if (!hasDifferences<Used>()) return;
    auto const& l_record = Used::ReadData_();
    boost::property_tree::wptree& l_kind = l_root.push_back({Used::ClassString(), {}})->second;
    addItems(l_kind, L"different", l_record->a_different);
    addItems(l_kind, L"missing", l_record->a_missing);
  });
  return l_root;
}

boost::optional<std::list<int>> chooseUpdateActions(std::wstring p_text,
                                                    std::list<unsigned char> const& p_allowed) {
  // Makes this module's MFC state current until the function returns, as needed when the host
  // calls into a plug-in DLL.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The static initializer registers the template once, on the first call and before the first
  // dialog is created.
  static bool const s_registered = [] {
    pf::ui::registerDialogResource(g_dialogId, dialogResource());
    return true;
  }();
  static_cast<void>(s_registered);
  boost::optional<std::list<int>> l_result;
  {
    ChooseUpdateActionDlg l_dialog;
    l_dialog.a_allowed = p_allowed;
    INT_PTR const l_answer = l_dialog.DoModal();
    // DoModal() returns -1 when the dialog could not be created, which is a failure and not a
    // cancel.
    if (l_answer == -1) TW_FAIL();
    // Copied while the dialog still exists. Any other answer leaves the result unset, which the
    // caller reads as a cancel.
    if (l_answer == IDOK) l_result = l_dialog.a_chosen;
  }
  p_text.clear();
  return l_result;
}

}  // namespace usedCatalogData
}  // namespace tw
