// Combo boxes, digits-only edits, tree items with images and children, image lists of icons and
// the minimum size of a window, in dialogs driven by answers.
#include <platform/afx.h>
#include <platform/session/session.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <platform/on/string.h>

#include <filesystem>

namespace {

// Drives a dialog with a combo box, a digits-only edit and a tree, and tests image lists without a
// dialog. The fixture registers the dialog template before each of its tests and removes it
// afterwards. One test pushes scripted answers into a session and compares the events that the
// handlers recorded. The others run their checks through whileShown, because the controls have
// windows only while DoModal runs. The tree tests start from the handles group and leaf, which the
// data exchange stores when it fills the tree.
constexpr UINT kDialogId = 3200;
constexpr int kComboId = 300;
constexpr int kEditId = 301;
constexpr int kTreeId = 302;

// Fills its controls when the data exchange runs towards them, and records each handled
// notification as text in order of arrival. Change items or more before DoModal, since they are
// read only at that moment.
class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(kDialogId) {}
  std::vector<std::wstring> items{L"50", L"65", L"80"};
  std::vector<std::string> events;
  CComboBox combo;
  CEdit edit;
  CTreeCtrl tree;
  HTREEITEM group = nullptr;
  HTREEITEM leaf = nullptr;
  std::vector<std::wstring> more;  // other children of "Pipes"

 protected:
  void DoDataExchange(CDataExchange* p_dx) override {
    DDX_Control(p_dx, kComboId, combo);
    DDX_Control(p_dx, kEditId, edit);
    DDX_Control(p_dx, kTreeId, tree);
    // On the way back from the controls nothing is read. Without this return, OK would fill the
    // combo box and the tree a second time.
    if (p_dx->m_bSaveAndValidate) return;
    for (std::wstring const& l_item : items) combo.AddString(l_item.c_str());
    group = tree.InsertItem(L"Pipes", 0, 0);
    // DIN goes in before the texts of more, so it is the first child of "Pipes" in each test.
    leaf = tree.InsertItem(L"DIN", 0, 0, group);
    for (std::wstring const& l_text : more) tree.InsertItem(l_text.c_str(), 0, 0, group);
  }
  // The index is read inside the handler, so the event also shows that the selection had already
  // changed when the notification came.
  void onChange() { events.push_back("change " + std::to_string(combo.GetCurSel())); }
  void onEndOk() { events.push_back("endok " + std::to_string(combo.GetCurSel())); }
  void onEdit() { events.push_back("edit " + pf::wideToUtf8(edit.windowText())); }
  // Takes the text from the selected item and not from the header, so the event also shows that
  // the double click selected the item. A wrong notification code adds " ?", which makes the
  // comparison fail.
  void onDouble(NMHDR* p_header, LRESULT*) {
    HTREEITEM const l_item = tree.GetSelectedItem();
    events.push_back("dblclick " + pf::wideToUtf8(tree.itemText(l_item)) +
                     (p_header->code == NM_DBLCLK ? "" : " ?"));
  }
  // Sets only the minimum size and leaves the other limits as they came in.
  void OnGetMinMaxInfo(MINMAXINFO* p_info) {
    p_info->ptMinTrackSize.x = 200;
    p_info->ptMinTrackSize.y = 150;
  }
  DECLARE_MESSAGE_MAP()
};

// Handlers are bound by control id; one without its entry here would not be called, and its events
// would be missing from the rows.
BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
ON_CBN_SELCHANGE(kComboId, &ControlsDialog::onChange)
ON_CBN_SELENDOK(kComboId, &ControlsDialog::onEndOk)
ON_EN_CHANGE(kEditId, &ControlsDialog::onEdit)
ON_NOTIFY(NM_DBLCLK, kTreeId, &ControlsDialog::onDouble)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

class ControlsTest : public ::testing::Test {
 protected:
  // The dialog finds its template by kDialogId, so this must run before DoModal. The item ids must
  // match those that DoDataExchange attaches, or the control members get no window.
  void SetUp() override {
    pf::ui::DialogResource l_res;
    l_res.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    l_res.title = L"Controls";
    l_res.cx = 186;
    l_res.cy = 154;
    l_res.items = {
        {L"ComboBox", L"", kComboId, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 48, 7, 60, 14},
        {L"Edit", L"", kEditId, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, 131, 7, 40,
         12},
        {L"SysTreeView32", L"", kTreeId, WS_VISIBLE | TVS_HASBUTTONS, 7, 30, 100, 100},
        {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE, 78, 133, 50, 14},
        {L"Button", L"OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 129, 133, 50, 14}};
    pf::ui::registerDialogResource(kDialogId, l_res);
  }
  void TearDown() override { pf::ui::unregisterDialogResource(kDialogId); }
};

// Each row plays one answer against a fresh session and dialog, so events and refusals start from
// zero. A refused step does not stop the answer: the ok after it still closes the dialog with
// IDOK. With three combo items the indexes are 0 to 2, so selecting "90" and then 3 counts two
// refusals and records no event.
TEST_F(ControlsTest, AnswersChooseTypeAndDoubleClick) {
  struct Row {
    char const* name;
    std::string answer;
    std::vector<std::string> events;
    int refused;
    // Last and defaulted, so that only the rows needing extra children of "Pipes" have to give it.
    std::vector<std::wstring> more = {};
  } const l_rows[] = {
      {"a combo item by index", "dialog select 300 2 ok", {"change 2", "endok 2"}, 0},
      {"a combo item by text", "dialog select 300 \"65\" ok", {"change 1", "endok 1"}, 0},
      {"a combo item that is not there", "dialog select 300 \"90\" select 300 3 ok", {}, 2},
      {"no double click on a combo box", "dialog dblclick 300 1 ok", {}, 1},
      {"digits only: the point is dropped", "dialog set 301=\"22.5\" ok", {"edit 225"}, 0},
      {"a tree item double-clicked", "dialog dblclick 302 \"Pipes/DIN\" ok", {"dblclick DIN"}, 0},
      {"a tree path that is not there", "dialog dblclick 302 \"Pipes/ASME\" ok", {}, 1},
      {"a tree item whose text holds a slash",
       "dialog dblclick 302 \"Pipes/ASME/Sch40\" ok",
       {"dblclick ASME/Sch40"},
       0,
       {L"ASME", L"ASME/Sch40"}},
      {"a path longer than such an item",
       "dialog dblclick 302 \"Pipes/ASME/Sch40/x\" ok",
       {},
       1,
       {L"ASME/Sch40"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::Session l_session;
    // The answer has to be waiting before DoModal, which does not return until the dialog is
    // closed.
    l_session.pushAnswer(pf::parseAnswer(l_row.answer, "test"));
    ControlsDialog l_dialog;
    l_dialog.more = l_row.more;
    EXPECT_EQ(l_dialog.DoModal(), IDOK);
    EXPECT_EQ(l_row.events, l_dialog.events);
    EXPECT_EQ(l_row.refused, l_session.refusedCount());
  }
}

// Checks made while the dialog is open, through the directive runner.
// Runs the check once while the dialog is shown, then lets the dialog be cancelled.
void whileShown(ControlsDialog& p_dialog, std::function<void()> const& p_check) {
  // Set before p_check runs, so a check that makes the runner fire again does not start itself a
  // second time.
  bool l_looked = false;
  pf::ui::setDirectiveRunner([&] {
    if (l_looked) return false;
    l_looked = true;
    p_check();
    return false;
  });
  // No answer closes the dialog here, and the expected result is a cancel.
  EXPECT_EQ(p_dialog.DoModal(), IDCANCEL);
  // The runner captures this function's locals by reference, so it must be taken out before they
  // go.
  pf::ui::setDirectiveRunner(nullptr);
  // If the runner never fired, none of the expectations in p_check were tested; this keeps such a
  // run from passing.
  EXPECT_TRUE(l_looked);
}

TEST_F(ControlsTest, ComboSelectionTreeItemsAndMinimumSize) {
  pf::Session l_session;
  ControlsDialog l_dialog;
  whileShown(l_dialog, [&] {
    CComboBox& l_combo = l_dialog.combo;
    // Adding strings selects nothing, so the box opens without a current item.
    EXPECT_EQ(l_combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(l_combo.SetCurSel(1), 1);
    EXPECT_EQ(l_combo.SetCurSel(3), CB_ERR);  // out of range: nothing selected
    EXPECT_EQ(l_combo.GetCurSel(), CB_ERR);
    // Selects an item so that the -1 that follows has something to clear. CB_ERR is the normal
    // return for clearing, so GetCurSel has to confirm it.
    EXPECT_EQ(l_combo.SetCurSel(2), 2);
    EXPECT_EQ(l_combo.SetCurSel(-1), CB_ERR);  // cleared
    EXPECT_EQ(l_combo.GetCurSel(), CB_ERR);
    // A start of -1 searches from the top. The match is on the whole text: "8" is only the
    // beginning of "80" and finds nothing.
    EXPECT_EQ(l_combo.FindStringExact(-1, L"80"), 2);
    EXPECT_EQ(l_combo.FindStringExact(-1, L"8"), CB_ERR);
    std::wstring l_text;
    // The return value is the length of the text, 2 for "65", not an index.
    EXPECT_EQ(l_combo.GetLBText(1, l_text), 2);
    EXPECT_EQ(l_text, L"65");
    EXPECT_EQ(l_combo.GetLBText(5, l_text), CB_ERR);
    l_combo.ResetContent();
    EXPECT_EQ(l_combo.GetCount(), 0);
    EXPECT_TRUE(l_dialog.events.empty());  // changes made by code send nothing

    CTreeCtrl& l_tree = l_dialog.tree;
    EXPECT_TRUE(l_tree.ItemHasChildren(l_dialog.group));
    EXPECT_FALSE(l_tree.ItemHasChildren(l_dialog.leaf));
    EXPECT_EQ(l_tree.GetParentItem(l_dialog.leaf), l_dialog.group);
    EXPECT_EQ(l_tree.GetParentItem(l_dialog.group), nullptr);
    EXPECT_TRUE(l_tree.SetItemImage(l_dialog.leaf, 2, 3));
    EXPECT_FALSE(l_tree.SetItemImage(nullptr, 2, 3));
    // Each item gives one line, indented by two spaces under its parent, with its image and
    // selected image in brackets. Only the leaf was changed, so the group keeps [0,0].
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd), L"Pipes [0,0]\n  DIN [2,3]\n");

    POINT const l_min = pf::win32::minTrackSize(l_dialog.m_hWnd);
    EXPECT_EQ(l_min.x, 200);
    EXPECT_EQ(l_min.y, 150);
  });
}

// Returns the raw result of the message, so a test can tell a real deletion (TRUE) from one on a
// handle that is already gone (FALSE).
LRESULT deleteItem(CTreeCtrl& p_tree, HTREEITEM p_item) {
  return ::SendMessageW(p_tree.m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(p_item));
}

// Deleted items, and items of a cleared tree, find nothing; a handle is never given twice.
TEST_F(ControlsTest, DeletedTreeItemsFindNothing) {
  pf::Session l_session;
  ControlsDialog l_dialog;
  whileShown(l_dialog, [&] {
    CTreeCtrl& l_tree = l_dialog.tree;
    auto const remove = [&](HTREEITEM p_item) { return deleteItem(l_tree, p_item); };
    // Uses GetItemImage only as a probe: it fails for a handle that names no item, and the image
    // numbers are thrown away.
    auto const found = [&](HTREEITEM p_item) {
      int l_image = 0, l_selected = 0;
      return l_tree.GetItemImage(p_item, l_image, l_selected) != FALSE;
    };
    HTREEITEM const l_ansi = l_tree.InsertItem(L"ANSI", 0, 0, l_dialog.group);
    HTREEITEM const l_elbows = l_tree.InsertItem(L"Elbows", 0, 0);
    // Pipes and DIN come from the dialog, ANSI and Elbows from the two lines above.
    EXPECT_EQ(l_tree.GetCount(), 4u);
    EXPECT_EQ(remove(l_dialog.leaf), TRUE);
    EXPECT_EQ(remove(l_dialog.leaf), FALSE);
    EXPECT_FALSE(found(l_dialog.leaf));
    EXPECT_EQ(l_tree.GetCount(), 3u);
    // With DIN gone, its next sibling takes over as first child.
    EXPECT_EQ(l_tree.GetChildItem(l_dialog.group), l_ansi);
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd), L"Pipes [0,0]\n  ANSI [0,0]\nElbows [0,0]\n");
    // A group goes with its children.
    EXPECT_EQ(remove(l_dialog.group), TRUE);
    // ANSI was not named in the deletion; it went because its parent did.
    EXPECT_FALSE(found(l_ansi));
    EXPECT_EQ(l_tree.GetCount(), 1u);
    EXPECT_EQ(l_tree.GetRootItem(), l_elbows);
    EXPECT_EQ(l_tree.GetNextSiblingItem(l_elbows), nullptr);
    // Cleared, then filled again: new handles, the old ones find nothing.
    EXPECT_TRUE(l_tree.DeleteAllItems());
    EXPECT_EQ(l_tree.GetCount(), 0u);
    HTREEITEM const l_tees = l_tree.InsertItem(L"Tees", 0, 0);
    // The old handles ended in three ways: group and leaf were deleted by name, ANSI went with its
    // parent, and Elbows went when the tree was cleared.
    for (HTREEITEM const l_old : {l_dialog.group, l_dialog.leaf, l_ansi, l_elbows}) {
      EXPECT_NE(l_tees, l_old);
      EXPECT_FALSE(found(l_old));
    }
    // A parent that is gone makes the insertion fail; the text below shows that the item did not
    // land at the root instead.
    EXPECT_EQ(l_tree.InsertItem(L"Under a gone item", 0, 0, l_elbows), nullptr);
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd), L"Tees [0,0]\n");
  });
}

// Items inserted first, after a sibling, or after an item of another parent (then last), and
// their order once siblings at either end or inside are gone; many items and long texts.
TEST_F(ControlsTest, TreeItemsKeepTheirPlaceAmongSiblings) {
  pf::Session l_session;
  ControlsDialog l_dialog;
  whileShown(l_dialog, [&] {
    CTreeCtrl& l_tree = l_dialog.tree;
    auto const remove = [&](HTREEITEM p_item) { return deleteItem(l_tree, p_item); };
    // The text is taken by value because pszText needs a writable buffer, and the copy lives until
    // SendMessageW has returned.
    auto const rename = [&](HTREEITEM p_item, std::wstring p_text) {
      TVITEMW l_item{};
      l_item.mask = TVIF_HANDLE | TVIF_TEXT;
      l_item.hItem = p_item;
      l_item.pszText = p_text.data();
      return ::SendMessageW(l_tree.m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&l_item));
    };
    HTREEITEM const l_group = l_dialog.group;
    HTREEITEM const l_elbows = l_tree.InsertItem(L"Elbows", 0, 0, TVI_ROOT, TVI_FIRST);
    HTREEITEM const l_ansi = l_tree.InsertItem(L"ANSI", 0, 0, l_group, TVI_FIRST);
    HTREEITEM const l_jis = l_tree.InsertItem(L"JIS", 0, 0, l_group, l_ansi);
    // Elbows is a root item, not a child of Pipes, so it cannot give the place and BS goes last:
    // ANSI, JIS, DIN, BS.
    HTREEITEM const l_bs = l_tree.InsertItem(L"BS", 0, 0, l_group, l_elbows);
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd),
              L"Elbows [0,0]\nPipes [0,0]\n  ANSI [0,0]\n  JIS [0,0]\n  DIN [0,0]\n  BS [0,0]\n");
    EXPECT_EQ(l_tree.GetRootItem(), l_elbows);
    EXPECT_EQ(l_tree.GetNextSiblingItem(l_elbows), l_group);
    EXPECT_EQ(l_tree.GetNextSiblingItem(l_jis), l_dialog.leaf);
    // Takes out an inner sibling, then the first, then the last, so each kind of relinking happens
    // once. DIN must remain as an only child.
    EXPECT_EQ(remove(l_jis), TRUE);
    EXPECT_EQ(remove(l_ansi), TRUE);
    EXPECT_EQ(remove(l_bs), TRUE);
    EXPECT_EQ(l_tree.GetChildItem(l_group), l_dialog.leaf);
    EXPECT_EQ(l_tree.GetNextSiblingItem(l_dialog.leaf), nullptr);
    // One append and one insertion at the front check that both ends of the sibling list still
    // hold after the deletions: EN, DIN, ISO.
    HTREEITEM const l_iso = l_tree.InsertItem(L"ISO", 0, 0, l_group);
    HTREEITEM const l_first = l_tree.InsertItem(L"EN", 0, 0, l_group, TVI_FIRST);
    // The new text is longer than the old one; handle and place must stay as they were.
    EXPECT_EQ(rename(l_iso, L"ISO 4200"), TRUE);
    EXPECT_EQ(l_tree.itemText(l_iso), L"ISO 4200");
    EXPECT_EQ(l_tree.GetChildItem(l_group), l_first);
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd),
              L"Elbows [0,0]\nPipes [0,0]\n  EN [0,0]\n  DIN [0,0]\n  ISO 4200 [0,0]\n");
    EXPECT_EQ(remove(l_elbows), TRUE);
    EXPECT_EQ(l_tree.GetRootItem(), l_group);

    // A long text, then more items and texts than one block of each holds.
    EXPECT_TRUE(l_tree.DeleteAllItems());
    std::wstring const l_long(5000, L'x');
    std::wstring l_expected = l_long + L" [0,0]\n";
    HTREEITEM const l_top = l_tree.InsertItem(l_long.c_str(), 0, 0);
    // The counter is in both the text and the images, so a lost or swapped item shows: number 7
    // gives "Entry number 7 [7,7]".
    for (int l_i = 0; l_i < 1000; ++l_i) {
      std::wstring const l_text = L"Entry number " + std::to_wstring(l_i);
      // A failed ASSERT leaves only this lambda; whileShown then still closes the dialog and
      // removes the runner.
      ASSERT_NE(l_tree.InsertItem(l_text.c_str(), l_i, l_i, l_top), nullptr);
      l_expected +=
          L"  " + l_text + L" [" + std::to_wstring(l_i) + L"," + std::to_wstring(l_i) + L"]\n";
    }
    // The 1000 entries plus the long one above them.
    EXPECT_EQ(l_tree.GetCount(), 1001u);
    EXPECT_EQ(pf::win32::treeText(l_tree.m_hWnd), l_expected);
  });
}

TEST(ImageLists, IconsLoadFromFilesThatExistAndAppend) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path const l_folder =
      std::filesystem::temp_directory_path() / ("pf-ico-" + std::to_string(::getpid()));
  std::filesystem::create_directories(l_folder);
  // The content is not real icon data, so the load below depends on the file being there and not
  // on what it holds. The temporary stream closes at the end of this statement, which puts the
  // text on disk before the load.
  std::ofstream((l_folder / "a.ico").string()) << "icon";
  std::wstring const l_file = (l_folder / "a.ico").wstring();
  std::wstring const l_missing = (l_folder / "b.ico").wstring();
  {
    // The inner block destroys the list before the count of live lists is checked.
    CImageList l_list;
    ASSERT_TRUE(l_list.Create(18, 12, ILC_COLOR, 0, 1));
    auto const l_icon = static_cast<HICON>(
        ::LoadImageW(nullptr, l_file.c_str(), IMAGE_ICON, 64, 45, LR_LOADFROMFILE));
    ASSERT_NE(l_icon, nullptr);
    EXPECT_EQ(::LoadImageW(nullptr, l_missing.c_str(), IMAGE_ICON, 64, 45, LR_LOADFROMFILE),
              nullptr);
    // Without LR_LOADFROMFILE the name means a resource, so even the path of an existing file
    // gives null.
    EXPECT_EQ(::LoadImageW(nullptr, l_file.c_str(), IMAGE_ICON, 64, 45, 0), nullptr);
    EXPECT_EQ(
        ::LoadImageW(nullptr, l_folder.wstring().c_str(), IMAGE_ICON, 64, 45, LR_LOADFROMFILE),
        nullptr);  // a folder is no icon
    // Index -1 appends and returns the new index. With two images in the list, 1 is replaced in
    // place, while 2 lies past the end and is refused, not appended.
    EXPECT_EQ(l_list.Replace(-1, l_icon), 0);
    EXPECT_EQ(l_list.Add(l_icon), 1);
    EXPECT_EQ(l_list.Replace(1, l_icon), 1);
    EXPECT_EQ(l_list.Replace(2, l_icon), -1);
    EXPECT_EQ(l_list.Replace(-1, nullptr), -1);
    EXPECT_EQ(l_list.GetImageCount(), 2);
    pf::win32::ImageListInfo const l_info = pf::win32::imageListInfo(l_list);
    EXPECT_EQ(l_info.width, 18);
    EXPECT_EQ(l_info.height, 12);
    EXPECT_EQ(l_info.icons, (std::vector<std::wstring>{l_file, l_file}));
    EXPECT_TRUE(::DestroyIcon(l_icon));
    // The first call ended the handle, so destroying it again must fail.
    EXPECT_FALSE(::DestroyIcon(l_icon));
  }
  EXPECT_EQ(pf::win32::liveImageLists(), 0);
  std::filesystem::remove_all(l_folder);
}

// Icons put in several image lists, in turn, and in a list made after another one went.
TEST(ImageLists, IconsSharedByLists) {
  std::filesystem::path const l_folder =
      std::filesystem::temp_directory_path() / ("pf-icos-" + std::to_string(::getpid()));
  std::filesystem::create_directories(l_folder);
  std::vector<std::wstring> l_files;
  std::vector<HICON> l_icons;
  for (char const* l_name : {"a.ico", "b.ico"}) {
    std::ofstream((l_folder / l_name).string()) << "icon";
    l_files.push_back((l_folder / l_name).wstring());
    l_icons.push_back(static_cast<HICON>(
        ::LoadImageW(nullptr, l_files.back().c_str(), IMAGE_ICON, 64, 45, LR_LOADFROMFILE)));
    ASSERT_NE(l_icons.back(), nullptr);
  }
  auto const icons = [](CImageList& p_list) { return pf::win32::imageListInfo(p_list).icons; };
  {
    CImageList l_first, l_second;
    ASSERT_TRUE(l_first.Create(18, 12, ILC_COLOR, 0, 1));
    ASSERT_TRUE(l_second.Create(18, 12, ILC_COLOR, 0, 1));
    EXPECT_EQ(l_first.Replace(-1, l_icons[0]), 0);
    EXPECT_EQ(l_second.Replace(-1, l_icons[1]), 0);
    EXPECT_EQ(l_second.Replace(-1, l_icons[0]), 1);
    EXPECT_EQ(l_first.Replace(-1, l_icons[0]), 1);
    EXPECT_EQ(l_first.Replace(-1, l_icons[1]), 2);
    // Overwrites slot 0, turning the second list from b, a into a, a; the first list must not
    // change with it.
    EXPECT_EQ(l_second.Replace(0, l_icons[0]), 0);
    // The first list holds three images, so index 3 is one past the end.
    EXPECT_EQ(l_first.Replace(3, l_icons[1]), -1);
    EXPECT_EQ(icons(l_first), (std::vector<std::wstring>{l_files[0], l_files[0], l_files[1]}));
    EXPECT_EQ(icons(l_second), (std::vector<std::wstring>{l_files[0], l_files[0]}));
    // Keeps the raw handle beyond the list's life. The third list is created after the deletion,
    // so if its handle were the same, the old one would write into it; the expected -1 and the
    // contents checked below rule that out.
    HIMAGELIST const l_gone = l_first;
    EXPECT_TRUE(l_first.DeleteImageList());
    CImageList l_third;
    ASSERT_TRUE(l_third.Create(18, 12, ILC_COLOR, 0, 1));
    EXPECT_EQ(::ImageList_ReplaceIcon(l_gone, -1, l_icons[0]), -1);
    EXPECT_EQ(l_third.Replace(-1, l_icons[1]), 0);
    EXPECT_EQ(l_third.Replace(-1, l_icons[0]), 1);
    EXPECT_EQ(icons(l_third), (std::vector<std::wstring>{l_files[1], l_files[0]}));
  }
  // The icons still have to be destroyed by the test, and TRUE shows that neither the lists nor
  // their deletion used them up.
  for (HICON const l_icon : l_icons) EXPECT_TRUE(::DestroyIcon(l_icon));
  std::filesystem::remove_all(l_folder);
}

}  // namespace
