// List boxes in dialogs driven by answers: clicks with and without Shift and Ctrl, the caret,
// double clicks, and the messages a dialog uses to fill and read them.
#include <platform/afx.h>
#include <platform/session/session.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listbox_test {

namespace {

// Plays scripted clicks on an extended-selection list box in a modal dialog, then calls the
// methods of a sorted single-selection box directly. In the first part the data exchange fills the
// box, clicks reach onChange or onDouble, and OK copies the selected indexes into chosen. Each row
// compares those indexes with the number of change notifications and of refused steps.
constexpr UINT kDialogId = 3100;
constexpr int kListId = 200;

// Fills the box in order; in single mode keeps only the caret item when several are selected;
// a double click confirms.
class ListDialog : public CDialog {
 public:
  explicit ListDialog(bool p_several) : CDialog(kDialogId), several(p_several) {}
  bool several;
  std::vector<std::wstring> items{L"DN 50", L"DN 65", L"DN 80", L"DN 65"};
  int changes = 0;
  // Written only when the data exchange reads the controls back, so it stays empty after Cancel.
  std::vector<int> chosen;
  CListBox list;

 protected:
  void DoDataExchange(CDataExchange* p_dx) override {
    DDX_Control(p_dx, kListId, list);
    if (!p_dx->m_bSaveAndValidate) {
      for (std::wstring const& l_item : items) list.AddString(l_item.c_str());
      return;
    }
    // Filled with -1, which is no valid index, so a slot that GetSelItems did not write would show
    // in the comparison.
    chosen.assign(static_cast<std::size_t>(list.GetSelCount()), -1);
    list.GetSelItems(static_cast<int>(chosen.size()), chosen.data());
  }
  void onChange() {
    ++changes;
    // The box itself allows several items, so single mode is enforced here after each click. For
    // 0,1,3 the selection goes 0, then 0 and 1 cut to 1, then 1 and 3 cut to 3. The row expects
    // three changes, so the SetSel calls must not notify again.
    if (!several && list.GetSelCount() > 1) {
      list.SetSel(-1, FALSE);
      list.SetSel(list.GetCaretIndex());
    }
  }
  // Goes through OnOK so that the selection is read back; the row's later "cancel" then comes too
  // late and the result is IDOK.
  void onDouble() { OnOK(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
ON_LBN_SELCHANGE(kListId, &ListDialog::onChange)
ON_LBN_DBLCLK(kListId, &ListDialog::onDouble)
END_MESSAGE_MAP()

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::ui::DialogResource l_res;
    l_res.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    l_res.title = L"Choose item";
    l_res.cx = 186;
    l_res.cy = 175;
    l_res.items = {{L"ListBox", L"", kListId,
                    WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL,
                    7, 7, 172, 146},
                   {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE, 78, 154, 50, 14},
                   {L"Button", L"OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 129, 154, 50, 14}};
    pf::ui::registerDialogResource(kDialogId, l_res);
  }
  void TearDown() override { pf::ui::unregisterDialogResource(kDialogId); }
};

// In an answer a comma means a further Ctrl-click and a dash a Shift-click, so 0-2 is two clicks
// and two changes. Indexes come back in ascending order whatever the order of clicks: 3,0 gives
// {0, 3}. Clicking 1,2,1 selects item 1 and then drops it, leaving {2} after three changes.
TEST_F(ListBoxTest, ClicksSelectAndNotify) {
  struct Row {
    char const* name;
    bool several;
    std::string answer;
    INT_PTR result;
    std::vector<int> chosen;
    int changes;
    int refused;
  } const l_rows[] = {
      {"one item", false, "dialog select 200 2 ok", IDOK, {2}, 1, 0},
      {"by text, the first equal", false, "dialog select 200 \"DN 65\" ok", IDOK, {1}, 1, 0},
      {"Ctrl-clicks in single mode keep the caret",
       false,
       "dialog select 200 0,1,3 ok",
       IDOK,
       {3},
       3,
       0},
      {"Shift-click in single mode keeps the caret",
       false,
       "dialog select 200 0-2 ok",
       IDOK,
       {2},
       2,
       0},
      {"several with Ctrl", true, "dialog select 200 3,0 ok", IDOK, {0, 3}, 2, 0},
      {"a range with Shift", true, "dialog select 200 3-1 ok", IDOK, {1, 2, 3}, 2, 0},
      {"Ctrl toggles off", true, "dialog select 200 1,2,1 ok", IDOK, {2}, 3, 0},
      {"double click confirms", true, "dialog dblclick 200 1 cancel", IDOK, {1}, 1, 0},
      {"no such item",
       false,
       "dialog select 200 4 select 200 \"DN 90\" select 200 x ok",
       IDOK,
       {},
       0,
       3},
      {"cancel", true, "dialog select 200 1 cancel", IDCANCEL, {}, 1, 0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::Session l_session;
    l_session.pushAnswer(pf::parseAnswer(l_row.answer, "test"));
    ListDialog l_dialog(l_row.several);
    EXPECT_EQ(l_row.result, l_dialog.DoModal());
    EXPECT_EQ(l_row.chosen, l_dialog.chosen);
    EXPECT_EQ(l_row.changes, l_dialog.changes);
    EXPECT_EQ(l_row.refused, l_session.refusedCount());
  }
}

TEST_F(ListBoxTest, MessagesOfBothKinds) {
  pf::Session l_session;
  // Serves only as the parent window that the child list box needs.
  CDialog l_dialog;
  RECT const l_rect{0, 0, 100, 100};
  ASSERT_TRUE(l_dialog.CreateEx(0, L"#32770", L"host", WS_POPUP, l_rect, nullptr, 0));
  HWND const l_one = ::CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0,
                                       10, 10, l_dialog.m_hWnd, nullptr, nullptr, nullptr);
  CListBox l_list;
  ASSERT_TRUE(l_list.SubclassWindow(l_one));
  EXPECT_EQ(0, l_list.AddString(L"b"));
  // The returned index is the place after sorting: "a" goes in at 0 and moves "b" to 1.
  EXPECT_EQ(0, l_list.AddString(L"a"));  // sorted
  EXPECT_EQ(LB_ERR, l_list.GetCurSel());
  EXPECT_EQ(1, l_list.SetCurSel(1));
  EXPECT_EQ(1, l_list.GetCurSel());
  std::wstring l_text;
  // Returns the text's length, which here happens to equal the index.
  EXPECT_EQ(1, l_list.GetText(1, l_text));
  EXPECT_EQ(L"b", l_text);
  EXPECT_EQ(LB_ERR, l_list.GetText(2, l_text));
  EXPECT_EQ(LB_ERR, l_list.SetSel(0));  // a box of one selection
  EXPECT_EQ(LB_ERR, l_list.GetSelCount());
  // LB_ERR is also the return for a successful clearing, so the next line checks the effect.
  EXPECT_EQ(LB_ERR, l_list.SetCurSel(-1));  // clears
  EXPECT_EQ(LB_ERR, l_list.GetCurSel());
  // Returns how many items are left, not the deleted index.
  EXPECT_EQ(1, l_list.DeleteString(0));
  l_list.ResetContent();
  EXPECT_EQ(0, l_list.GetCount());
  // Detaches the object while its window still exists, because destroying the parent destroys the
  // child too.
  l_list.UnsubclassWindow();
  l_dialog.DestroyWindow();
}

}  // namespace

}  // namespace listbox_test
