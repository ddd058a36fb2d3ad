// The UI framework stand-in: message maps, dialogs from registered resources, the defaults of
// modal runs without answers, data exchange, the shell calls and the Win32 pieces below them.
#include <platform/afx.h>
#include <platform/session/session.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The second radio button uses kRadioId + 1, so the ids from 101 on have to stay consecutive, and
// 102 in an answer means R1.
constexpr UINT kCheckId = 100;
constexpr UINT kRadioId = 101;

// A dialog that counts the messages reaching its handlers and copies its controls into plain
// members, so that a test can read both after the modal run has ended.
class MappedDialog : public CDialog {
 public:
  explicit MappedDialog(UINT p_id) : CDialog(p_id) {}
  int clicks = 0;
  int sizes = 0;
  int okCalls = 0;
  int refuseOk = 0;  // number of OK presses to refuse
  int check = 0;
  int radio = 0;
  CButton bound;

 protected:
  void onClick() { ++clicks; }
  void OnSize(UINT, int, int) { ++sizes; }
  // Only the base call closes the dialog, so returning early keeps it open. Refused presses are
  // counted too: with refuseOk at 1, the first press lowers it to 0 and returns, the second closes
  // the dialog, and okCalls ends at 2.
  void OnOK() override {
    ++okCalls;
    if (refuseOk > 0) {
      --refuseOk;
      return;
    }
    CDialog::OnOK();
  }
  // Runs in both directions, filling the controls when the dialog starts and reading them back
  // when OK is accepted. DDX_Radio stores the position in the group and not the id: 0 for control
  // 101, 1 for control 102.
  void DoDataExchange(CDataExchange* p_dx) override {
    DDX_Control(p_dx, kCheckId, bound);
    DDX_Check(p_dx, kCheckId, check);
    DDX_Radio(p_dx, kRadioId, radio);
  }
  DECLARE_MESSAGE_MAP()
};

// Connects the window messages to the handlers. OnOK needs no entry here because it is a virtual
// override that the base class already dispatches to.
BEGIN_MESSAGE_MAP(MappedDialog, CDialog)
ON_BN_CLICKED(kCheckId, &MappedDialog::onClick)
ON_WM_SIZE()
END_MESSAGE_MAP()

pf::ui::DialogResource resource(bool p_withCancel) {
  pf::ui::DialogResource l_res;
  l_res.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  l_res.title = L"Resource";
  l_res.cx = 200;
  l_res.cy = 100;
  // The group style on R0 opens the radio group and the one on the static text ends it, so the
  // group is R0 and R1. DDX_Radio counts positions from the button that opens the group.
  l_res.items = {{L"Button", L"OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 70, 50, 14},
                 {L"Button", L"Tick", static_cast<int>(kCheckId), WS_VISIBLE | BS_AUTOCHECKBOX, 10,
                  10, 80, 14},
                 {L"Button", L"R0", static_cast<int>(kRadioId),
                  WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 10, 30, 40, 14},
                 {L"Button", L"R1", static_cast<int>(kRadioId + 1), WS_VISIBLE | BS_AUTORADIOBUTTON,
                  60, 30, 40, 14},
                 {L"Static", L"text", 110, WS_VISIBLE | WS_GROUP, 10, 50, 80, 14}};
  // The Cancel button is the one difference between the two resources. It decides whether a modal
  // run without an answer may simply be acknowledged, so the tests choose 3000 or 3001 for that
  // reason.
  if (p_withCancel)
    l_res.items.push_back({L"Button", L"Cancel", IDCANCEL, WS_VISIBLE, 70, 70, 50, 14});
  return l_res;
}

// Registers both dialogs around each test and owns the session that supplies the answers and keeps
// the records.
class UiTest : public ::testing::Test {
 protected:
  pf::Session a_session;
  void SetUp() override {
    pf::ui::registerDialogResource(3000, resource(false));
    pf::ui::registerDialogResource(3001, resource(true));
  }
  void TearDown() override {
    pf::ui::unregisterDialogResource(3000);
    pf::ui::unregisterDialogResource(3001);
    // A test's runner may capture its local variables by reference, so it has to be dropped before
    // another test opens a dialog.
    pf::ui::setDirectiveRunner(nullptr);
  }
  // Answers are queued in the order of the calls, so a test writes them in the order in which its
  // dialogs should meet them.
  void answer(std::string const& p_line) { a_session.pushAnswer(pf::parseAnswer(p_line, "test")); }
  // A row of a case table starts with no answers and no counts.
  void startRow() {
    a_session.clearAnswers();
    a_session.clearCounts();
    a_session.resetStarvation();
  }
  std::vector<std::string> const& records() const { return a_session.records(); }
};

}  // namespace

TEST_F(UiTest, StaticMessageMapsDispatchCommandsAndSizes) {
  MappedDialog l_dialog(3001);
  // The box starts clear. The first click ticks it, the second clears it, and "check" has to click
  // it once more to tick it, which makes 3 clicks and a ticked box at the end.
  answer("dialog 3001 click 100 click \"Tick\" check 100 uncheck \"R0\" click 110 ok");
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_EQ(3, l_dialog.clicks);  // "check" of a ticked box is no click
  EXPECT_EQ(BST_CHECKED, l_dialog.check);
  EXPECT_EQ(0, l_dialog.radio);
  // Unchecking a radio button and clicking a static text do not apply: both are refused.
  EXPECT_EQ(2, a_session.refusedCount());
  ASSERT_FALSE(records().empty());
  // The record lists the actions that were carried out. The two refused ones are missing from it,
  // and they didn't keep the later ok from being reached.
  EXPECT_EQ("dialog 3001 \"Resource\" click 100 click \"Tick\" check 100 -> ok", records().back());
  EXPECT_EQ(nullptr, l_dialog.bound.m_hWnd);  // detached when its window went
}

TEST_F(UiTest, ADialogWithoutCancelIsAcknowledgedWithoutAnAnswer) {
  MappedDialog l_dialog(3000);
  // OK is the only way out of this dialog, so no choice is left open: the run presses it through
  // OnOK, and it doesn't count as starved.
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_EQ(1, l_dialog.okCalls);
  EXPECT_EQ("dialog 3000 \"Resource\" -> ok", records().back());
  EXPECT_EQ(0, a_session.starvedCount());
}

TEST_F(UiTest, ADialogStillOpenAfterOkTakesTheNextAnswerOrIsForcedShut) {
  {
    MappedDialog l_dialog(3001);
    l_dialog.refuseOk = 1;
    // An answer without a number or title fits whichever dialog is open.
    answer("dialog ok");
    answer("dialog click 101 ok");
    EXPECT_EQ(IDOK, l_dialog.DoModal());
    EXPECT_EQ(2, l_dialog.okCalls);
    EXPECT_EQ(0, l_dialog.radio);
    // Each answer leaves its own record, so the last but one belongs to the first answer. It says
    // ok although the dialog refused to close; the second answer then clicked 101 and closed it.
    EXPECT_EQ("dialog 3001 \"Resource\" -> ok", records()[records().size() - 2]);
  }
  {
    // No answer and no way to close: forced shut, starved.
    MappedDialog l_dialog(3000);
    // More refusals than the run makes attempts. Without this limit a dialog that keeps refusing
    // OK would hold the test forever.
    l_dialog.refuseOk = 100;
    EXPECT_EQ(-1, l_dialog.DoModal());
    EXPECT_EQ("dialog 3000 \"Resource\" -> forced", records()[records().size() - 2]);
    EXPECT_EQ("starved \"Resource\"", records().back());
    EXPECT_EQ(1, a_session.starvedCount());
  }
}

TEST_F(UiTest, AnswersAreLookedAtAgainAfterTheDirectivesRun) {
  int l_runs = 0;
  // The runner is asked when no answer is waiting. True means that the queue should be looked at
  // again, false that nothing more will come. Here the first call supplies the answer, so a second
  // one isn't needed.
  pf::ui::setDirectiveRunner([&] {
    ++l_runs;
    if (l_runs > 1) return false;
    // The dialog is named by its title instead of its number. Control 102 is the second button of
    // the group, hence the 1 in radio below.
    answer("dialog \"Resource\" click 102 ok");
    return true;
  });
  MappedDialog l_dialog(3001);
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_EQ(1, l_runs);
  EXPECT_EQ(1, l_dialog.radio);
}

// A number past any id names no dialog and no control: the answer is not taken, the action is
// refused.
TEST_F(UiTest, NumbersPastAnyIdNameNoDialogAndNoControl) {
  MappedDialog l_dialog(3001);
  // This number doesn't fit in 64 bits. Were it cut down to some smaller id, the answer could
  // reach the wrong dialog; instead it stays in the queue and is the one answer left at the end.
  answer("dialog 99999999999999999999 ok");
  // Here the number is too large for the control only. That action is refused and the run goes on
  // with the click and the ok.
  answer("dialog check 99999999999 click 100 ok");
  EXPECT_EQ(IDOK, l_dialog.DoModal());
  EXPECT_EQ(1, l_dialog.clicks);
  EXPECT_EQ(1, a_session.refusedCount());
  EXPECT_EQ(1u, a_session.answers().size());
}

TEST_F(UiTest, WithoutATemplateThereIsNoModalRun) {
  // Nothing is registered under 4242, so the run fails before a window or a record is made.
  CDialog l_dialog(4242);
  EXPECT_EQ(-1, l_dialog.DoModal());
  EXPECT_TRUE(records().empty());
}

TEST_F(UiTest, DialogTemplatesInMemory) {
  // Header, no menu, standard class, title "Hi\U0001F600", font 8 "A", one static item.
  std::vector<unsigned char> l_bytes;
  // Appends raw bytes, so the template is laid out as it would lie in memory, with no padding
  // except what the test adds itself.
  auto l_put = [&](void const* p_data, std::size_t p_size) {
    auto const* l_b = static_cast<unsigned char const*>(p_data);
    l_bytes.insert(l_bytes.end(), l_b, l_b + p_size);
  };
  auto l_word = [&](WORD p_w) { l_put(&p_w, 2); };
  // The font style bit announces that a point size and a face name follow the title; without it
  // the parser would have to expect the items there. The third field is the number of items.
  DLGTEMPLATE l_header{WS_POPUP | DS_SETFONT, 0, 1, 1, 2, 30, 40};
  l_put(&l_header, sizeof l_header);
  // A zero word stands for an absent menu, and the next one for the standard dialog class.
  l_word(0);
  l_word(0);
  // The last character lies outside the 16-bit range and takes two UTF-16 units, so the title
  // fills five words with its terminator. The parser has to join the pair again.
  for (char16_t l_u : pf::win32::toUtf16(L"Hi\U0001F600")) l_word(l_u);
  l_word(0);
  l_word(8);
  l_word(u'A');
  l_word(0);
  while (l_bytes.size() % 4) l_bytes.push_back(0);
  // Items start on a four-byte boundary, hence the padding before this one. The 18-byte header,
  // two words, five title words and three font words make 38 bytes, so two are added.
  DLGITEMTEMPLATE l_item{WS_VISIBLE, 0, 3, 4, 20, 10, 7};
  l_put(&l_item, sizeof l_item);
  // 0xFFFF says that a class number follows instead of a class name, and 0x82 is the number of the
  // static control. The title "x" comes next, and the last word says that there is no creation
  // data.
  l_word(0xFFFF);
  l_word(0x82);
  l_word(u'x');
  l_word(0);
  l_word(0);
  auto l_parsed = pf::win32::parseDialogTemplate(l_bytes.data(), l_bytes.size());
  EXPECT_EQ(L"Hi\U0001F600", l_parsed.title);
  EXPECT_EQ(8, l_parsed.pointSize);
  EXPECT_EQ(L"A", l_parsed.face);
  ASSERT_EQ(1u, l_parsed.items.size());
  EXPECT_EQ(0x82, *l_parsed.items[0].windowClass.ordinal);
  EXPECT_EQ(L"x", l_parsed.items[0].title.text);
  EXPECT_EQ(7, l_parsed.items[0].header.id);
  // Cut anywhere inside, it is refused with the place.
  for (std::size_t l_cut : {std::size_t(10), std::size_t(25), l_bytes.size() - 1}) {
    SCOPED_TRACE(l_cut);
    EXPECT_THROW(pf::win32::parseDialogTemplate(l_bytes.data(), l_cut), std::invalid_argument);
  }
}

TEST_F(UiTest, GlobalMemoryBlocks) {
  // The count covers the whole process, so the test compares it with its value at the start
  // instead of with zero.
  int l_before = pf::win32::liveGlobalBlocks();
  HGLOBAL l_block = ::GlobalAlloc(GMEM_ZEROINIT, 16);
  ASSERT_NE(nullptr, l_block);
  EXPECT_EQ(16u, ::GlobalSize(l_block));
  auto* l_bytes = static_cast<unsigned char*>(::GlobalLock(l_block));
  EXPECT_EQ(0, l_bytes[15]);
  // False is the good result here: it means that the lock count has dropped to zero.
  EXPECT_FALSE(::GlobalUnlock(l_block));
  EXPECT_EQ(nullptr, ::GlobalAlloc(GMEM_ZEROINIT, 0));
  // GlobalFree returns null on success and the handle itself on failure, so the second call, on a
  // block already gone, gives the handle back.
  EXPECT_EQ(nullptr, ::GlobalFree(l_block));
  EXPECT_EQ(l_block, ::GlobalFree(l_block));
  EXPECT_EQ(l_before, pf::win32::liveGlobalBlocks());
}

TEST_F(UiTest, HelpPagesAreRecordedNeverOpened) {
  HINSTANCE l_result = ::ShellExecuteW(nullptr, L"open", L"hh", L"https://help/x", nullptr, 1);
  // By the rules of ShellExecute a result above 32 means success, so callers go on as if the page
  // had been opened.
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(l_result), 32u);
  EXPECT_EQ("shell open hh \"https://help/x\"", records().back());
  ASSERT_EQ(1u, a_session.logLines(pf::Session::Log::Shell).size());
}

TEST_F(UiTest, FolderItemsWithLongPaths) {
  // The slash and 300 letters make 301 characters, more than MAX_PATH allows. The short form of
  // the call must therefore fail, and the one that takes a buffer size must deliver the full path.
  answer("folder \"/" + std::string(300, 'a') + "\"");
  wchar_t l_name[MAX_PATH] = {};
  BROWSEINFOW l_info;
  l_info.pszDisplayName = l_name;
  PIDLIST_ABSOLUTE l_item = ::SHBrowseForFolderW(&l_info);
  ASSERT_NE(nullptr, l_item);
  std::vector<wchar_t> l_small(MAX_PATH), l_large(1024);
  EXPECT_FALSE(::SHGetPathFromIDListW(l_item, l_small.data()));
  EXPECT_TRUE(::SHGetPathFromIDListEx(l_item, l_large.data(), 1024, 0));
  EXPECT_EQ(301u, std::wcslen(l_large.data()));
  // The display name is cut to fit its buffer, with the last place kept for the terminator.
  EXPECT_EQ(MAX_PATH - 1, static_cast<int>(std::wcslen(l_name)));
  ::CoTaskMemFree(l_item);
}

TEST_F(UiTest, WindowsGoWithTheirObjects) {
  int l_before = pf::win32::liveWindows();
  {
    CWnd l_top;
    ASSERT_TRUE(l_top.CreateEx(0, L"#32770", L"top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    // Declared after its parent and so destroyed before it; the count at the end shows that both
    // windows went with their objects.
    CEdit l_edit;
    ASSERT_TRUE(l_edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 6, 25, 16), &l_top, 9));
    EXPECT_EQ(&l_edit, CWnd::FromHandlePermanent(l_edit.m_hWnd));
    EXPECT_EQ(&l_edit, l_top.GetDlgItem(9));
    // The rectangle is in screen coordinates. It equals the one given at creation because the
    // parent's corner is at 0, 0.
    CRect l_rect;
    l_edit.GetWindowRect(&l_rect);
    EXPECT_EQ(CRect(5, 6, 25, 16), l_rect);
    // A window class that isn't supported is reported by an exception and not by a null handle, so
    // a control that is missing shows up at once.
    EXPECT_THROW(::CreateWindowExW(0, L"msctls_progress32", L"", WS_CHILD, 0, 0, 1, 1, l_top.m_hWnd,
                                   nullptr, nullptr, nullptr),
                 std::invalid_argument);
  }
  EXPECT_EQ(l_before, pf::win32::liveWindows());
}

// The object of a window follows attaching and detaching, and a destroyed object is found no more.
TEST_F(UiTest, AWindowsObjectFollowsAttachAndDetach) {
  CWnd l_top;
  ASSERT_TRUE(l_top.CreateEx(0, L"#32770", L"top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  HWND const l_wnd = l_top.m_hWnd;
  EXPECT_EQ(&l_top, CWnd::FromHandlePermanent(l_wnd));
  // The window lives on without an object. From here l_top no longer owns it, and l_other can take
  // it over.
  EXPECT_EQ(l_wnd, l_top.UnsubclassWindow());
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(l_wnd));
  {
    CWnd l_other;
    ASSERT_TRUE(l_other.Attach(l_wnd));
    EXPECT_EQ(&l_other, CWnd::FromHandlePermanent(l_wnd));
    EXPECT_EQ(l_wnd, l_other.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(l_wnd));
    // Attached once more so that the destructor of l_other has a window to destroy; after the
    // Detach above it would have left it alone.
    ASSERT_TRUE(l_other.Attach(l_wnd));
    EXPECT_EQ(&l_other, CWnd::FromHandlePermanent(l_wnd));
  }  // destroys the window
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(l_wnd));
  EXPECT_FALSE(::IsWindow(l_wnd));
}

TEST_F(UiTest, MessageBoxesTakeTheirAnswers) {
  struct Row {
    char const* name;
    std::vector<std::string> answers;
    UINT flags;
    int result;
    char const* record;
    int starved;
  };
  // Without an answer the box takes Cancel where it is offered and No otherwise, and counts as
  // starved. An answer for another caption is passed over, while one naming a button that isn't
  // there is refused and the next is tried.
  std::vector<Row> const l_rows = {
      {"OkOnlyNeedsNoAnswer", {}, MB_OK, IDOK, "msgbox \"Alert\" \"Hi\" OK -> OK", 0},
      {"YesNoAnswered", {"msgbox Yes"}, MB_YESNO, IDYES, "msgbox \"Alert\" \"Hi\" YesNo -> Yes", 0},
      {"YesNoStarvedIsNo", {}, MB_YESNO, IDNO, "msgbox \"Alert\" \"Hi\" YesNo -> No", 1},
      {"CancelWhenOffered",
       {},
       MB_YESNOCANCEL,
       IDCANCEL,
       "msgbox \"Alert\" \"Hi\" YesNoCancel -> Cancel",
       1},
      {"OtherCaptionWaits",
       {"msgbox No \"Other\"", "msgbox OK"},
       MB_OKCANCEL,
       IDOK,
       "msgbox \"Alert\" \"Hi\" OKCancel -> OK",
       0},
      {"ButtonNotOfferedIsRefused",
       {"msgbox Yes", "msgbox Cancel"},
       MB_OKCANCEL,
       IDCANCEL,
       "msgbox \"Alert\" \"Hi\" OKCancel -> Cancel",
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Needed because a row may leave something behind: the answer meant for "Other" is still
    // queued when the next row starts.
    startRow();
    for (auto const& l_answer : l_row.answers) answer(l_answer);
    EXPECT_EQ(l_row.result, RhinoMessageBox(L"Hi", L"Alert", l_row.flags));
    // The record is looked for among all of them because it needn't be the last.
    bool l_found = false;
    for (auto const& l_record : records()) l_found = l_found || l_record == l_row.record;
    EXPECT_TRUE(l_found);
    EXPECT_EQ(l_row.starved, a_session.starvedCount());
  }
  // The narrow overload reads its text as UTF-8, and the two bytes of the accented letter come
  // back unchanged in the record.
  EXPECT_EQ(IDOK, RhinoMessageBox("caf\xC3\xA9", "Alert", MB_OK));
  EXPECT_EQ("msgbox \"Alert\" \"caf\xC3\xA9\" OK -> OK", records().back());
}

TEST_F(UiTest, YesNoBoxesTakeTheirAnswers) {
  struct Row {
    char const* name;
    std::vector<std::string> answers;
    int buttons;
    int result;
    char const* record;
    int starved;
  };
  // The button number picks the set on offer: 5 gives Yes and No, 21 adds Cancel, 31 offers the
  // two "to all" buttons. Results are 1 Yes, 2 YesToAll, 3 No, 4 NoToAll and 5 Cancel, which
  // aren't the IDYES family used by the other box.
  std::vector<Row> const l_rows = {
      {"YesOfFive", {"msgbox Yes"}, 5, 1, "msgbox \"Question\" \"Hi\" YesNo -> Yes", 0},
      {"FiveStarvedIsNo", {}, 5, 3, "msgbox \"Question\" \"Hi\" YesNo -> No", 1},
      {"CancelOfTwentyOne",
       {"msgbox Cancel"},
       21,
       5,
       "msgbox \"Question\" \"Hi\" YesNoCancel -> Cancel",
       0},
      {"TwentyOneStarvedIsCancel",
       {},
       21,
       5,
       "msgbox \"Question\" \"Hi\" YesNoCancel -> Cancel",
       1},
      {"YesToAllOfThirtyOne",
       {"msgbox YesToAll"},
       31,
       2,
       "msgbox \"Question\" \"Hi\" YesNoAll -> YesToAll",
       0},
      {"NoToAllOfThirtyOne",
       {"msgbox NoToAll"},
       31,
       4,
       "msgbox \"Question\" \"Hi\" YesNoAll -> NoToAll",
       0},
      {"YesToAllIsRefusedByFive",
       {"msgbox YesToAll", "msgbox Yes"},
       5,
       1,
       "msgbox \"Question\" \"Hi\" YesNo -> Yes",
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    startRow();
    for (auto const& l_answer : l_row.answers) answer(l_answer);
    EXPECT_EQ(l_row.result,
              RhinoYesNoMessageBox(L"Hi", L"Question", l_row.buttons, MB_ICONQUESTION));
    bool l_found = false;
    for (auto const& l_record : records()) l_found = l_found || l_record == l_row.record;
    EXPECT_TRUE(l_found);
    EXPECT_EQ(l_row.starved, a_session.starvedCount());
  }
}

TEST(ModuleState, IsSwitchedForAScope) {
  AFX_MODULE_STATE* l_app = AfxGetModuleState();
  EXPECT_EQ(AfxGetAppModuleState(), l_app);
  {
    // The macro places a guard object in this block, and its destructor brings the former state
    // back, as the check after the block shows.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetModuleState());
  }
  EXPECT_EQ(l_app, AfxGetModuleState());
}

TEST_F(UiTest, FileDialogsTakeTheirAnswers) {
  char l_template[] = "/tmp/pf_ui_fileXXXXXX";
  // Creates the file, so the rows that need an existing one have it. The descriptor is closed at
  // once because only the name matters.
  int const l_fd = mkstemp(l_template);
  ASSERT_GE(l_fd, 0);
  close(l_fd);
  std::string const l_file = l_template;
  std::string const l_missing = l_file + ".missing";
  std::string const l_open = "file open \"(*.xml)|*.xml\" -> ";
  struct Row {
    char const* name;
    DWORD flags;
    std::vector<std::string> answers;
    INT_PTR result;
    std::string path;
    std::vector<std::string> records;
    int starved;
  };
  // With the must-exist flag a missing file is recorded, followed by a note, and the next answer
  // is taken; without the flag the same name is accepted. An empty queue counts as cancel and adds
  // a starved record.
  std::vector<Row> const l_rows = {
      {"Answered",
       OFN_FILEMUSTEXIST,
       {"file \"" + l_file + "\""},
       IDOK,
       l_file,
       {l_open + "\"" + l_file + "\""},
       0},
      {"Cancelled",
       OFN_FILEMUSTEXIST,
       {"file cancel", "file \"" + l_file + "\""},
       IDCANCEL,
       "",
       {l_open + "cancel"},
       0},
      {"MustExistTakesTheNextAnswer",
       OFN_FILEMUSTEXIST,
       {"file \"" + l_missing + "\"", "file \"" + l_file + "\""},
       IDOK,
       l_file,
       {l_open + "\"" + l_missing + "\"", "note \"the file " + l_missing + " does not exist\"",
        l_open + "\"" + l_file + "\""},
       0},
      {"MissingFileAcceptedWithoutTheFlag",
       0,
       {"file \"" + l_missing + "\""},
       IDOK,
       l_missing,
       {l_open + "\"" + l_missing + "\""},
       0},
      {"NoAnswerIsStarvedCancel",
       OFN_FILEMUSTEXIST,
       {},
       IDCANCEL,
       "",
       {l_open + "cancel", "starved \"(*.xml)|*.xml\""},
       1},
      {"BackslashesReadAsSlashes",
       0,
       {"file \"\\tmp\\x.xml\""},
       IDOK,
       "/tmp/x.xml",
       {l_open + "\"/tmp/x.xml\""},
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    startRow();
    // Remembers where this row begins, so that the comparison below covers exactly the records it
    // adds.
    std::size_t const l_before = records().size();
    for (auto const& l_answer : l_row.answers) answer(l_answer);
    CRhinoUiFileDialog l_dialog(TRUE, L"xml", L"a.xml", l_row.flags, L"(*.xml)|*.xml");
    EXPECT_EQ(l_row.result, l_dialog.DoModal());
    EXPECT_EQ(pf::utf8ToWide(l_row.path), l_dialog.GetPathName().Std());
    EXPECT_EQ(l_row.records,
              std::vector<std::string>(records().begin() + l_before, records().end()));
    EXPECT_EQ(l_row.starved, a_session.starvedCount());
  }
  std::remove(l_file.c_str());
}

TEST_F(UiTest, SaveDialogsTakeTheirAnswers) {
  std::string const l_save = "file save \"(*.txt)|*.txt\" -> ";
  struct Row {
    char const* name;
    std::string answer;
    INT_PTR result;
    std::string path;
  };
  // The default extension is added when the file name has none: "/tmp/out.d/r" becomes "r.txt"
  // despite the dot in its folder, while "r.csv" is kept. Answering "file ok" accepts the proposed
  // name.
  Row const l_rows[] = {
      {"Answered", "file \"/tmp/out/r.csv\"", IDOK, "/tmp/out/r.csv"},
      {"DefaultExtensionAdded", "file \"/tmp/out.d/r\"", IDOK, "/tmp/out.d/r.txt"},
      {"ProposedName", "file ok", IDOK, "report.txt"},
      {"Cancelled", "file cancel", IDCANCEL, ""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    startRow();
    std::size_t const l_before = records().size();
    answer(l_row.answer);
    // Save dialogs ask nothing of the file: a missing one is the usual answer.
    CRhinoUiFileDialog l_dialog(FALSE, L"txt", L"report.txt",
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"(*.txt)|*.txt");
    EXPECT_EQ(l_row.result, l_dialog.DoModal());
    EXPECT_EQ(pf::utf8ToWide(l_row.path), l_dialog.GetPathName().Std());
    // An empty path in the table stands for a cancelled dialog, which is recorded as the bare word
    // without quotes.
    std::string const l_outcome = l_row.path.empty() ? "cancel" : "\"" + l_row.path + "\"";
    EXPECT_EQ(std::vector<std::string>{l_save + l_outcome},
              std::vector<std::string>(records().begin() + l_before, records().end()));
  }
}

namespace {
// Counts the starts and then lets the base class decide the result, so the test sees both the
// override and the default.
class CountingApp : public CWinApp {
 public:
  int starts = 0;
  BOOL InitInstance() override {
    ++starts;
    return CWinApp::InitInstance();
  }
};
}  // namespace

TEST(Application, BelongsToItsModuleState) {
  EXPECT_EQ(nullptr, AfxGetApp());
  {
    // Constructing the object is enough to register it with the static module state, and leaving
    // the block removes it again.
    CountingApp l_app;
    EXPECT_EQ(AfxGetStaticModuleState(), l_app.ModuleState());
    EXPECT_EQ(nullptr, l_app.m_pszAppName);
    EXPECT_EQ(std::vector<CWinApp*>{&l_app}, pf::ui::applications());
    EXPECT_EQ(nullptr, AfxGetApp());  // the application state is current
    {
      // AfxGetApp answers for the current state, so the application becomes visible only after
      // switching to the state it belongs to.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      EXPECT_EQ(&l_app, AfxGetApp());
    }
    EXPECT_EQ(TRUE, l_app.InitInstance());
    EXPECT_EQ(1, l_app.starts);
  }
  EXPECT_TRUE(pf::ui::applications().empty());
  // Switches again for the rest of the test: a null result in the application state would not show
  // that the static state has let go of the destroyed object.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  EXPECT_EQ(nullptr, AfxGetApp());
}
