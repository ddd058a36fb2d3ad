// Dialogs written in code, run headless: the modal runs take their answers from the session.
#include "widgetkit/Dialog.h"
#include "widgetkit/Directories.h"

#include <platform/session/session.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A dialog whose test code runs once its controls are laid out.
class ProbeDialog : public gui::Dialog {
 public:
  // Runs inside OnInitDialog, when the controls have windows. A test that leaves it empty lets the
  // queued answer, or the lack of one, end the dialog.
  std::function<void(ProbeDialog&)> onOpen;
  // Runs before the base class handles OK, the last point at which a test can read state that
  // lives only in the controls.
  std::function<void(ProbeDialog&)> onOk;
  // Neither TRUE nor FALSE, so a test can tell an OnInitDialog that returned from one that never
  // ran or threw.
  BOOL initResult = -1;

  BOOL OnInitDialog() override {
    // The base must go first: it creates and lays out the controls that onOpen inspects. The
    // callback runs whatever the base returned.
    initResult = gui::Dialog::OnInitDialog();
    if (onOpen) onOpen(*this);
    return initResult;
  }
  void OnOK() override {
    // Must precede the base call, which closes the dialog; a check box, for one, reads as unticked
    // after that.
    if (onOk) onOk(*this);
    gui::Dialog::OnOK();
  }
  int before = 0;
  int after = 0;
  int width = 0;
  int height = 0;
  void onBefore() { ++before; }
  void onAfter() { ++after; }
  // Keeps just the latest size, so sizes reported earlier while the dialog opens are overwritten.
  void onSize(UINT, int p_cx, int p_cy) {
    width = p_cx;
    height = p_cy;
  }

  using gui::Dialog::buildMessageMap;
  using gui::Dialog::connectSlot;
  using gui::Dialog::GetMessageMap;
  using gui::Dialog::manageResize;
};

// Reads the window itself, so it works only while the dialog is open; tests call it from onOpen.
// The expected values are relative to the dialog's client area.
CRect rectOf(gui::Widget const& p_widget) {
  return CRect(pf::win32::windowInfo(p_widget.get_wnd()->m_hWnd).rect);
}

// Supplies the queue that stands in for a user. A test pushes answers, runs the dialog, then
// compares the records and the starved count the run left behind.
class WidgetTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so queued answers, records and the starved
  // count do not carry over. It is never handed to a dialog; it only has to be alive during the
  // run.
  pf::Session a_session;

  // Takes the line without the "@answer" word that host scripts put in front. It must be called
  // before DoModal, which takes its answer from the queue.
  void answer(std::string const& p_line) { a_session.pushAnswer(pf::parseAnswer(p_line, "test")); }
  // Compares whole records, so quotes, spaces and the order of the actions must match exactly.
  bool recorded(std::string const& p_line) const {
    for (auto const& l_record : a_session.records())
      if (l_record == p_line) return true;
    return false;
  }
  std::string allRecords() const {
    std::string l_all;
    for (auto const& l_record : a_session.records()) l_all += l_record + "\n";
    return l_all;
  }
};

}  // namespace

TEST_F(WidgetTest, ADialogWithoutWidgetsShowsOkThenCancelInOneRow) {
  ProbeDialog l_dialog;
  CRect l_ok, l_cancel, l_client;
  // The rectangles are copied out here because the windows are gone once DoModal returns.
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    l_ok = rectOf(p_dialog.okButton());
    l_cancel = rectOf(p_dialog.cancelButton());
    p_dialog.GetClientRect(&l_client);
  };
  l_dialog.setDynamicDlg(L"Empty");
  EXPECT_EQ(IDCANCEL, l_dialog.DoModal());
  EXPECT_EQ(TRUE, l_dialog.initResult);
  // The dialog brings its own OK and Cancel, with ids 1 and 2 (IDOK and IDCANCEL), even when the
  // test adds no widget.
  ASSERT_EQ(2u, l_dialog.widgets().size());
  EXPECT_EQ(1u, l_dialog.widgets().front()->get_id());
  EXPECT_EQ(2u, l_dialog.widgets().back()->get_id());
  // Each button is 80 by 28. Cancel starts at 90, where OK ends, and a margin of 10 all round
  // gives the client area: 170 + 10 = 180 wide and 38 + 10 = 48 high.
  EXPECT_EQ(CRect(10, 10, 90, 38), l_ok);
  EXPECT_EQ(CRect(90, 10, 170, 38), l_cancel);
  EXPECT_EQ(CRect(0, 0, 180, 48), l_client);
  // No answer: the dialog is cancelled, which counts as a starved interaction.
  EXPECT_TRUE(recorded("dialog 0 \"Empty\" -> cancel")) << allRecords();
  EXPECT_EQ(1, a_session.starvedCount());
  // Closing the dialog must destroy its controls as well as the dialog window.
  EXPECT_EQ(0, pf::win32::liveWindows());
}

TEST_F(WidgetTest, WidgetsAreNumberedFromTwentyAndCreatedAsTheirKindSays) {
  ProbeDialog l_dialog;
  gui::CheckBox l_check(&l_dialog, L"Tick");
  gui::PushButton l_push(&l_dialog, L"Push");
  // The flag marks the first button of a radio group. It shows in the expected styles as the extra
  // bit 0x00020000, WS_GROUP, which the second button lacks.
  gui::RadioButton l_radio(&l_dialog, L"One", true);
  gui::RadioButton l_radio2(&l_dialog, L"Two", false);
  gui::GroupBox l_group(&l_dialog, L"Group");
  gui::Label l_label(&l_dialog, L"Text");
  gui::Entry l_entry(&l_dialog, L"initial", gui::Entry::Any);
  CImageList l_images;
  l_images.Create(16, 16, 0, 1, 1);
  l_images.SetImageCount(1);
  gui::TreeBox l_tree(&l_dialog, &l_images);
  struct Row {
    gui::Widget* widget;
    std::uint32_t id;
    wchar_t const* className;
    DWORD style;
    int width, height;
    wchar_t const* text;
  };
  // Ids follow the order of construction, so moving a declaration above shifts the ids of the
  // widgets after it, and this table with them.
  std::vector<Row> const l_rows = {
      {&l_check, 20, L"Button", 0x50002003, 80, 20, L"Tick"},
      {&l_push, 21, L"Button", 0x50002000, 80, 28, L"Push"},
      {&l_radio, 22, L"Button", 0x50022009, 80, 20, L"One"},
      {&l_radio2, 23, L"Button", 0x50002009, 80, 20, L"Two"},
      {&l_group, 24, L"Button", 0x50000007, 10, 10, L"Group"},
      {&l_label, 25, L"Static", 0x50000000, 50, 14, L"Text"},
      {&l_entry, 26, L"Edit", 0x50000000, 80, 14, L"initial"},
      {&l_tree, 27, L"SysTreeView32", 0x50801037, 200, 200, L""},
  };
  HFONT l_font = gui::dialogFont()->GetSafeHandle();
  l_dialog.onOpen = [&](ProbeDialog&) {
    for (auto const& l_row : l_rows) {
      SCOPED_TRACE(l_row.id);
      // A fatal assertion inside a lambda leaves only the lambda: the remaining rows are skipped,
      // but the dialog still runs and the test goes on after DoModal.
      ASSERT_EQ(l_row.id, l_row.widget->get_id());
      auto l_info = pf::win32::windowInfo(l_row.widget->get_wnd()->m_hWnd);
      EXPECT_EQ(l_row.className, l_info.className);
      EXPECT_EQ(l_row.style, l_info.style);
      EXPECT_EQ(l_row.text, l_info.text);
      EXPECT_EQ(static_cast<int>(l_row.id), l_info.id);
      EXPECT_EQ(l_font, l_info.font);
      // The text given at construction, such as "initial", must not count as a change when the
      // control is created.
      EXPECT_FALSE(l_row.widget->hasChanged());
    }
  };
  l_dialog.setDynamicDlg(L"Kinds");
  EXPECT_EQ(IDCANCEL, l_dialog.DoModal());
  auto l_fontInfo = pf::win32::fontInfo(l_font);
  EXPECT_EQ(L"MS Shell Dlg", l_fontInfo.face);
  EXPECT_EQ(80, l_fontInfo.pointSize);
}

TEST_F(WidgetTest, AScriptedRunTypesTicksChoosesAndConfirms) {
  ProbeDialog l_dialog;
  // The answer below addresses widgets by id, so declaration order matters: the entry is 20, the
  // check box 21, the radio buttons 22 to 24 and the tree 25.
  gui::Entry l_entry(&l_dialog, L"", gui::Entry::Integer);
  gui::CheckBox l_check(&l_dialog, L"Tick");
  gui::RadioButton l_a(&l_dialog, L"A", true);
  gui::RadioButton l_b(&l_dialog, L"B", false);
  gui::RadioButton l_c(&l_dialog, L"C", false);
  CImageList l_images;
  l_images.Create(16, 16, 0, 1, 1);
  l_images.SetImageCount(2);
  gui::TreeBox l_tree(&l_dialog, &l_images);
  gui::TreeBox::Node l_root{L"root", {{L"a", {}}, {L"b", {{L"c", {}}}}}};
  // Called before the tree has a window; the nodes must be there by the time the answer selects
  // "root/b/c".
  l_tree.fill(l_root);
  bool l_checkedAtOk = false;
  std::wstring l_treeChoice;
  bool l_radioAStartsChecked = false;
  l_dialog.onOpen = [&](ProbeDialog&) {
    l_radioAStartsChecked = l_a.get_wnd()->SendMessage(BM_GETCHECK) == BST_CHECKED;
  };
  // The check box and the tree selection are read here because their windows do not outlive the
  // dialog. The entry's text and the radio value can still be read afterwards.
  l_dialog.onOk = [&](ProbeDialog&) {
    l_checkedAtOk = l_check.get_value();
    l_treeChoice = l_tree.tree().itemText(l_tree.tree().GetSelectedItem());
  };
  // The integer entry drops the "a", leaving "123". Id 24 is the third radio button, so the
  // group's value becomes 2, counted from 0 and read through the first button.
  answer("dialog \"Scripted\" set 20=\"12a3\" check 21 click 24 tree 25 \"root/b/c\" ok");
  l_dialog.setDynamicDlg(L"Scripted");
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_TRUE(l_radioAStartsChecked);  // the group's value starts at 0
  EXPECT_EQ(L"123", l_entry.get_text());
  EXPECT_TRUE(l_entry.hasChanged());
  EXPECT_TRUE(l_checkedAtOk);
  EXPECT_FALSE(l_check.get_value());  // the dialog is closed
  EXPECT_EQ(2, l_a.get_value());
  EXPECT_EQ(L"c", l_treeChoice);
  EXPECT_TRUE(recorded(
      "dialog 0 \"Scripted\" set 20=\"12a3\" check 21 click 24 tree 25 \"root/b/c\" -> ok"))
      << allRecords();
  EXPECT_EQ(0, a_session.starvedCount());
}

TEST_F(WidgetTest, CancelKeepsTheRadioValueAndAnswersForOtherDialogsWait) {
  ProbeDialog l_dialog;
  gui::RadioButton l_a(&l_dialog, L"A", true);
  gui::RadioButton l_b(&l_dialog, L"B", false);
  l_a.set_value(1);
  // The first answer names another caption, so this dialog passes over it and takes the second,
  // which names none. The first must still be queued at the end.
  answer("dialog \"Other\" ok");
  answer("dialog click 21 cancel");
  l_dialog.setDynamicDlg(L"Mine");
  EXPECT_EQ(IDCANCEL, l_dialog.DoModal());
  EXPECT_EQ(1, l_a.get_value());
  ASSERT_EQ(1u, a_session.answers().size());
  EXPECT_EQ("dialog \"Other\" ok", a_session.answers().front().text());
  EXPECT_TRUE(recorded("dialog 0 \"Mine\" click 21 -> cancel")) << allRecords();
}

TEST_F(WidgetTest, HandlersConnectedAfterTheMapWasBuiltWaitForTheNextBuild) {
  ProbeDialog l_dialog;
  gui::PushButton l_button(&l_dialog, L"Go");
  // Message maps store handlers as CCmdTarget members. The cast is valid because the handler is
  // only ever called on a ProbeDialog.
  l_dialog.connectSlot(BN_CLICKED, l_button,
                       static_cast<void (CCmdTarget::*)()>(&ProbeDialog::onBefore));
  l_dialog.setDynamicDlg(L"Map");
  // Connected too late for the map already in place, so the click below reaches only the first
  // handler.
  l_dialog.connectSlot(BN_CLICKED, l_button,
                       static_cast<void (CCmdTarget::*)()>(&ProbeDialog::onAfter));
  answer("dialog click 20 ok");
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_EQ(1, l_dialog.before);
  EXPECT_EQ(0, l_dialog.after);
  // The first entry that fits wins: after a rebuild both are in the map, "before" first.
  l_dialog.buildMessageMap();
  // FindEntry returns the first match. Looking at the entry after it is valid because both
  // handlers follow each other in the rebuilt map, in the order they were connected.
  const AFX_MSGMAP_ENTRY* l_entry =
      CCmdTarget::FindEntry(l_dialog.GetMessageMap(), WM_COMMAND, BN_CLICKED, 20);
  ASSERT_NE(nullptr, l_entry);
  EXPECT_EQ(AfxSigCmd_v, l_entry->nSig);
  EXPECT_EQ(AfxSigCmd_v, (l_entry + 1)->nSig);
  // The map chains to the dialog base's map, which handles OK and Cancel.
  EXPECT_NE(nullptr, CCmdTarget::FindEntry(l_dialog.GetMessageMap(), WM_COMMAND, BN_CLICKED, IDOK));
}

TEST_F(WidgetTest, ResizeHandlerAndLayoutFollowTheWindowSize) {
  // Without a handler of its own the panes are laid out again.
  {
    ProbeDialog l_dialog;
    CRect l_before, l_after;
    l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
      l_before = rectOf(p_dialog.cancelButton());
      // The new layout must be finished when MoveWindow returns, since the next line reads it.
      // With margins of 10, the width of 380 leaves 360, or 180 for each button: Cancel runs from
      // 190 to 370. The height of 100 leaves 80, from 10 to 90.
      p_dialog.MoveWindow(0, 0, 380, 100);
      l_after = rectOf(p_dialog.cancelButton());
    };
    l_dialog.setDynamicDlg(L"Grow");
    l_dialog.DoModal();
    EXPECT_EQ(CRect(90, 10, 170, 38), l_before);
    EXPECT_EQ(CRect(190, 10, 370, 90), l_after);
  }
  {
    ProbeDialog l_dialog;
    // Set before the dialog is opened, so that the handler is in place when onOpen changes the
    // size.
    l_dialog.manageResize(static_cast<void (CWnd::*)(UINT, int, int)>(&ProbeDialog::onSize));
    l_dialog.onOpen = [&](ProbeDialog& p_dialog) { p_dialog.MoveWindow(0, 0, 300, 200); };
    l_dialog.setDynamicDlg(L"Sized");
    l_dialog.DoModal();
    EXPECT_EQ(300, l_dialog.width);
    EXPECT_EQ(200, l_dialog.height);
  }
}

struct FilterRow {
  char const* name;
  gui::Entry::TextFilter filter;
  std::wstring typed;
  // The number of typed characters in front of the caret, before filtering.
  std::size_t caret;
  std::wstring kept;
  // Compared only in rows where the filter removes something.
  DWORD caretAfter;
};

class EntryFilterTest : public WidgetTest, public ::testing::WithParamInterface<FilterRow> {};

TEST_P(EntryFilterTest, DisallowedCharactersGoAndTheCaretStays) {
  FilterRow const& l_row = GetParam();
  ProbeDialog l_dialog;
  gui::Entry l_entry(&l_dialog, L"", l_row.filter);
  std::wstring l_shown;
  // No row expects 99, so a selection that was never read cannot pass for a right one.
  DWORD l_start = 99, l_end = 99;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    HWND l_edit = l_entry.get_wnd()->m_hWnd;
    // Acts as a user's edit. The filter has to work within this call, because the shown text and
    // the caret are read straight after it.
    ASSERT_TRUE(pf::win32::userSetText(l_edit, l_row.typed, l_row.caret));
    l_shown = l_entry.get_wnd()->windowText();
    ::SendMessageW(l_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&l_start),
                   reinterpret_cast<LPARAM>(&l_end));
    // Ends the run from within OnInitDialog, so the test needs no queued answer and DoModal
    // returns IDOK.
    p_dialog.EndDialog(IDOK);
  };
  l_dialog.setDynamicDlg(L"Filter");
  l_dialog.DoModal();
  EXPECT_EQ(l_row.kept, l_shown);
  EXPECT_EQ(l_row.kept, l_entry.get_text());
  if (l_row.kept != l_row.typed) {
    EXPECT_EQ(l_row.caretAfter, l_start);
    EXPECT_EQ(l_row.caretAfter, l_end);
  }
}

// The caret ends up after the kept characters that stood before it. For "1xyz2" with the caret at
// 2, "1" and "x" precede it and only "1" stays, so it moves to 1. Integer accepts a minus at any
// position; Real accepts "e" but not "E".
INSTANTIATE_TEST_SUITE_P(
    Filters, EntryFilterTest,
    ::testing::Values(
        FilterRow{"IntegerLetterBeforeCaret", gui::Entry::Integer, L"12a3", 3, L"123", 2},
        FilterRow{"IntegerRunAroundCaret", gui::Entry::Integer, L"1xyz2", 2, L"12", 1},
        FilterRow{"IntegerCaretBeforeRun", gui::Entry::Integer, L"1ab2", 1, L"12", 1},
        FilterRow{"IntegerMinusAnywhere", gui::Entry::Integer, L"1-2-", 4, L"1-2-", 4},
        FilterRow{"IntegerAllRefused", gui::Entry::Integer, L"ab", 2, L"", 0},
        FilterRow{"RealUpperE", gui::Entry::Real, L"1E5", 3, L"15", 2},
        FilterRow{"RealKeepsLowerE", gui::Entry::Real, L"-1.5e3", 6, L"-1.5e3", 6},
        FilterRow{"AnyKeepsAll", gui::Entry::Any, L"a b!\u00e9", 5, L"a b!\u00e9", 5}),
    [](::testing::TestParamInfo<FilterRow> const& p_info) {
      // Googletest takes this as part of the test's name, so row names must be unique and made of
      // letters and digits.
      return std::string(p_info.param.name);
    });

TEST_F(WidgetTest, AnOrdinaryEditIsNotFiltered) {
  ProbeDialog l_dialog;
  gui::Entry l_entry(&l_dialog, L"", gui::Entry::Integer);
  std::wstring l_plainText;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    // Created directly as a child and never added as a widget. The integer entry beside it makes
    // sure a filter is at work in the same dialog.
    CEdit l_plain;
    ASSERT_TRUE(l_plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &p_dialog, 99));
    pf::win32::userSetText(l_plain.m_hWnd, L"x1y");
    l_plainText = l_plain.windowText();
    p_dialog.EndDialog(IDCANCEL);
  };
  l_dialog.setDynamicDlg(L"Plain");
  l_dialog.DoModal();
  EXPECT_EQ(L"x1y", l_plainText);
}

TEST_F(WidgetTest, SetTextAfterOpeningChangesOnlyTheKnownText) {
  ProbeDialog l_dialog;
  gui::Entry l_entry(&l_dialog, L"first", gui::Entry::Any);
  std::wstring l_visible;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    // With the window open, this replaces the text the entry reports but not the text on screen,
    // which stays "first". It does not count as a change.
    l_entry.set_text(L"second");
    l_visible = l_entry.get_wnd()->windowText();
    EXPECT_EQ(L"second", l_entry.get_text());
    EXPECT_FALSE(l_entry.hasChanged());
    // The change notification arrives during this call and brings the entry's text in line with
    // the window again.
    pf::win32::userSetText(l_entry.get_wnd()->m_hWnd, L"typed");
    bool l_changed = false;
    EXPECT_EQ(L"typed", l_entry.get_text(&l_changed));
    EXPECT_FALSE(l_changed);  // the change notification already took the new text
    p_dialog.EndDialog(IDOK);
  };
  l_dialog.setDynamicDlg(L"Texts");
  l_dialog.DoModal();
  EXPECT_EQ(L"first", l_visible);
  EXPECT_TRUE(l_entry.hasChanged());
}

TEST_F(WidgetTest, StatesRecordedBeforeOpeningApplyToEveryKind) {
  ProbeDialog l_dialog;
  gui::CheckBox l_check(&l_dialog, L"c");
  gui::PushButton l_push(&l_dialog, L"p");
  gui::Entry l_entry(&l_dialog, L"", gui::Entry::Any);
  gui::Label l_label(&l_dialog, L"l");
  // There are no windows yet, so the state has to be remembered and applied when each control is
  // created.
  for (gui::Widget* l_widget : std::vector<gui::Widget*>{&l_check, &l_push, &l_entry, &l_label})
    l_widget->enable(false);
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    for (gui::Widget* l_widget : std::vector<gui::Widget*>{&l_check, &l_push, &l_entry, &l_label})
      EXPECT_FALSE(pf::win32::windowInfo(l_widget->get_wnd()->m_hWnd).enabled)
          << l_widget->get_id();
    // A disabled control takes no click.
    EXPECT_FALSE(pf::win32::userClick(l_push.get_wnd()->m_hWnd));
    l_push.enable(true);
    EXPECT_TRUE(pf::win32::windowInfo(l_push.get_wnd()->m_hWnd).enabled);
    // The argument says whether to hide: true takes the button off the screen and false brings it
    // back.
    l_push.show(true);
    EXPECT_FALSE(pf::win32::windowInfo(l_push.get_wnd()->m_hWnd).visible);
    l_push.show(false);
    EXPECT_TRUE(pf::win32::windowInfo(l_push.get_wnd()->m_hWnd).visible);
    // The check box is still disabled here, and the focus goes to it all the same.
    l_check.setFocus();
    EXPECT_EQ(l_check.get_wnd()->m_hWnd, ::GetFocus());
    p_dialog.EndDialog(IDOK);
  };
  l_dialog.setDynamicDlg(L"States");
  l_dialog.DoModal();
}

TEST_F(WidgetTest, TreeBoxesShareOneImageCounter) {
  ProbeDialog l_dialog;
  CImageList l_images;
  l_images.Create(16, 16, 0, 4, 1);
  l_images.SetImageCount(4);
  gui::TreeBox l_first(&l_dialog, &l_images);
  gui::TreeBox l_second(&l_dialog, &l_images);
  l_first.fill({L"one", {}});
  l_second.fill({L"two", {}});
  int l_i1 = -1, l_s1 = -1, l_i2 = -1, l_s2 = -1;
  std::wstring l_text;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    l_first.tree().GetItemImage(l_first.tree().GetRootItem(), l_i1, l_s1);
    l_second.tree().GetItemImage(l_second.tree().GetRootItem(), l_i2, l_s2);
    l_text = pf::win32::treeText(l_first.get_wnd()->m_hWnd);
    p_dialog.EndDialog(IDOK);
  };
  l_dialog.setDynamicDlg(L"Trees");
  l_dialog.DoModal();
  // Each node takes two images, one normal and one selected, and the numbers wrap at the list's 4.
  // The starting point is not assumed, only the distances: if the first tree gets 2 and 3, the
  // second gets 0 and 1.
  EXPECT_EQ(0, l_i1 % 2);
  EXPECT_EQ((l_i1 + 1) % 4, l_s1);
  EXPECT_EQ((l_i1 + 2) % 4, l_i2);
  EXPECT_EQ((l_i1 + 3) % 4, l_s2);
  EXPECT_EQ(L"one [" + std::to_wstring(l_i1) + L"," + std::to_wstring(l_s1) + L"]\n", l_text);
}

TEST_F(WidgetTest, AnEntryWithAnUnknownFilterJoinsNothing) {
  ProbeDialog l_dialog;
  // A constructor that throws must not leave its widget in the dialog's list, which would then
  // point at an object that never existed. The count stays at OK and Cancel, and the next widget
  // still gets id 20.
  EXPECT_THROW(gui::Entry(&l_dialog, L"", static_cast<gui::Entry::TextFilter>(3)), std::exception);
  EXPECT_THROW(gui::Entry(nullptr, L"", gui::Entry::Any), std::exception);
  EXPECT_EQ(2u, l_dialog.widgets().size());
  gui::CheckBox l_next(&l_dialog, L"next");
  EXPECT_EQ(20u, l_next.get_id());
}

TEST_F(WidgetTest, AWidgetBuiltWithoutADialogIsAdopted) {
  // Unlike an entry, a check box may be built without a dialog. It has no id until add_widget
  // takes it in, which must happen before the dialog is opened.
  gui::CheckBox l_orphan(nullptr, L"orphan");
  EXPECT_EQ(gui::Widget::NoId, l_orphan.get_id());
  ProbeDialog l_dialog;
  l_dialog.add_widget(&l_orphan);
  // Stays null if onOpen never runs, which the check after DoModal would catch.
  HWND l_parent = nullptr;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    l_parent = ::GetParent(l_orphan.get_wnd()->m_hWnd);
    EXPECT_EQ(p_dialog.m_hWnd, l_parent);
    p_dialog.EndDialog(IDOK);
  };
  l_dialog.setDynamicDlg(L"Adopt");
  l_dialog.DoModal();
  EXPECT_NE(nullptr, l_parent);
}

TEST_F(WidgetTest, AFailureWhileOpeningIsReportedAsFalse) {
  struct Failing : gui::Widget {
    explicit Failing(gui::Dialog* p_dialog) : gui::Widget(new CWnd, p_dialog) {}
    // Called while the dialog opens. The exception must be caught inside the base OnInitDialog and
    // turned into FALSE; if it escaped, initResult would still be -1.
    void init() override { throw std::runtime_error("no control"); }
  };
  ProbeDialog l_dialog;
  Failing l_failing(&l_dialog);
  l_dialog.setDynamicDlg(L"Fails");
  EXPECT_EQ(IDCANCEL, l_dialog.DoModal());
  EXPECT_EQ(FALSE, l_dialog.initResult);
}

TEST_F(WidgetTest, TitlesOfAnyLengthAndAboveTheBasicPlane) {
  for (std::size_t l_length : {std::size_t(0), std::size_t(498), std::size_t(2000)}) {
    SCOPED_TRACE(l_length);
    std::wstring l_title(l_length, L'x');
    // The guard is needed because back() on an empty string is undefined. The value fits one
    // character only where wchar_t has 32 bits; with 16 bits the cast would cut it to 0xF600.
    if (l_length) l_title.back() = static_cast<wchar_t>(0x1F600);
    ProbeDialog l_dialog;
    std::wstring l_shown;
    l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
      l_shown = p_dialog.windowText();
      EXPECT_EQ(DWORD(0x80CC00C8 | WS_VISIBLE), pf::win32::windowInfo(p_dialog.m_hWnd).style);
      p_dialog.EndDialog(IDOK);
    };
    l_dialog.setDynamicDlg(l_title.c_str());
    EXPECT_EQ(IDOK, l_dialog.DoModal());
    EXPECT_EQ(l_title, l_shown);
  }
}

TEST_F(WidgetTest, TheDialogClassIsCreatedByName) {
  // The lookup uses the bare class name, without its namespace.
  CRuntimeClass* l_class = CRuntimeClass::FromName("Dialog");
  ASSERT_NE(nullptr, l_class);
  EXPECT_TRUE(l_class->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
  // CreateObject hands over a new object that the caller must delete, hence the owning pointer.
  std::unique_ptr<CObject> l_object(l_class->CreateObject());
  EXPECT_NE(nullptr, dynamic_cast<gui::Dialog*>(l_object.get()));
  EXPECT_TRUE(l_object->IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST_F(WidgetTest, TheFolderChooserIsAnsweredFromTheQueue) {
  answer("folder \"/data/icons dir\"");
  answer("folder cancel");
  // Answers are used up in order: the first call gets the path, the second the cancel and the
  // third finds the queue empty. The last two both return nothing, but only the third counts as
  // starved.
  auto l_chosen = gui::chooseFolder(L"Choose the icon folder");
  ASSERT_TRUE(l_chosen);
  EXPECT_EQ("/data/icons dir", l_chosen->string());
  EXPECT_FALSE(gui::chooseFolder(L"Again"));
  EXPECT_EQ(0, a_session.starvedCount());
  EXPECT_FALSE(gui::chooseFolder(L"Nothing left"));
  EXPECT_EQ(1, a_session.starvedCount());
  EXPECT_TRUE(recorded("folder \"\" -> \"/data/icons dir\"")) << allRecords();
  EXPECT_TRUE(recorded("folder \"\" -> cancel")) << allRecords();
}

TEST(IconFolder, FileNameAndMessage) {
  struct Row {
    char const* folder;
    char const* file;
    char const* message;
  };
  // An empty folder gives the bare file name, with no slash in front. In the message the name
  // stands in quotes, and each quote or ampersand inside it gets an ampersand before it: a"b&c
  // becomes a&"b&&c.
  for (Row const& l_row :
       {Row{"", "TW.ico", "Missing icon file '\"TW.ico\"'."},
        Row{"/icons", "/icons/TW.ico", "Missing icon file '\"/icons/TW.ico\"'."},
        Row{"/a\"b&c", "/a\"b&c/TW.ico", "Missing icon file '\"/a&\"b&&c/TW.ico\"'."}}) {
    SCOPED_TRACE(l_row.folder);
    // Static and so shared by the whole test program, which is why it is cleared after the loop.
    gui::Directories::a_IconsDir = l_row.folder;
    EXPECT_EQ(l_row.file, gui::Directories::IconFilename().string());
    EXPECT_EQ(l_row.message, gui::Directories::IconError().what());
  }
  gui::Directories::a_IconsDir.clear();
}

namespace {
class GroupedDialog : public ProbeDialog {
 public:
  // The members are built in this order after the dialog base, so they can register with it and
  // get the ids 20, 21 and 22.
  gui::GroupBox group{this, L"Group"};
  gui::CheckBox first{this, L"First"};
  gui::CheckBox second{this, L"Second"};

 protected:
  // Fills the root pane before the button row is added, which puts the group above OK and Cancel.
  void defineLayout(boost::shared_ptr<gui::layout::Mgr::Pane> p_root) override {
    auto l_group = paneCtrl(group, gui::layout::VERTICAL, gui::layout::RESIZE_HOR, 5, 2, 10, 0);
    l_group << item(first, gui::layout::NORESIZE, gui::layout::Size(0, 0),
                    gui::layout::Size(-1, -1))
            << item(second, gui::layout::NORESIZE, gui::layout::Size(0, 0),
                    gui::layout::Size(-1, -1));
    p_root << l_group;
  }
};
}  // namespace

TEST_F(WidgetTest, TheDerivedLayoutComesBeforeTheButtonRow) {
  GroupedDialog l_dialog;
  std::vector<CRect> l_rects;
  CRect l_client;
  l_dialog.onOpen = [&](ProbeDialog& p_dialog) {
    // The order must match the expected rectangles below, as the two lists are compared by index.
    for (gui::Widget* l_widget :
         std::vector<gui::Widget*>{&l_dialog.group, &l_dialog.first, &l_dialog.second,
                                   &p_dialog.okButton(), &p_dialog.cancelButton()})
      l_rects.push_back(rectOf(*l_widget));
    p_dialog.GetClientRect(&l_client);
  };
  l_dialog.setDynamicDlg(L"Grouped");
  l_dialog.DoModal();
  // The group starts at 5. Its first box starts 5 further right, and 5 + 10 further down, at 20.
  // The second follows 2 below the first, at 42, and the group ends 5 below that, at 67. The
  // buttons start at 72, and their end at 100 plus 10 gives the client height of 110.
  std::vector<CRect> const l_expected = {CRect(5, 5, 175, 67), CRect(10, 20, 90, 40),
                                         CRect(10, 42, 90, 62), CRect(10, 72, 90, 100),
                                         CRect(90, 72, 170, 100)};
  // Fatal, because the loop below indexes both lists and the rectangles stay empty if the dialog
  // never opened.
  ASSERT_EQ(l_expected.size(), l_rects.size());
  for (std::size_t l_i = 0; l_i < l_expected.size(); ++l_i) {
    SCOPED_TRACE(l_i);
    EXPECT_EQ(l_expected[l_i], l_rects[l_i]);
  }
  EXPECT_EQ(CRect(0, 0, 180, 110), l_client);
}
