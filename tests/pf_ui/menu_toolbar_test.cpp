// Menus over registered menu resources, the toolbar manager over toolbar files, and the
// splitting of file paths.
#include <platform/afx.h>
#include <platform/on/string.h>
#include <platform/session/session.h>
#include <platform/win32.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>

namespace {

using Item = pf::ui::MenuItemResource;

// The fixture registers a resource before a test and removes it afterwards. Registration goes
// through free functions and not through an object of the fixture, so TearDown has to undo it or
// number 7001 would stay taken for the next test.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected counts below follow from this tree. The top level holds the one popup Main, and
    // Main holds command 1, a separator and the popup Sub, which in turn holds command 2.
    pf::ui::registerMenuResource(
        7001, {Item{Item::popup,
                    0,
                    L"Main",
                    {Item{Item::command, 1, L"One", {}}, Item{Item::separator, 0, L"", {}},
                     Item{Item::popup, 0, L"Sub", {Item{Item::command, 2, L"Two", {}}}}}}});
  }
  void TearDown() override { pf::ui::unregisterMenuResource(7001); }
};

TEST_F(MenuTest, AMenuIsBuiltFromItsResourceWithItsPopups) {
  CMenu l_menu;
  ASSERT_TRUE(l_menu.LoadMenu(7001));
  // An object that already holds a menu refuses to load another, and the checks after this one
  // show that the first menu stays in place.
  EXPECT_FALSE(l_menu.LoadMenu(7001));
  EXPECT_EQ(l_menu.GetMenuItemCount(), 1u);
  CMenu* const l_main = l_menu.GetSubMenu(0);
  ASSERT_TRUE(l_main);
  // Asking twice gives the same wrapper object, so callers may compare popup pointers.
  EXPECT_EQ(l_main, l_menu.GetSubMenu(0));
  EXPECT_EQ(l_main->GetMenuItemCount(), 3u);
  EXPECT_EQ(l_main->GetMenuItemID(0), 1u);
  EXPECT_EQ(l_main->GetMenuItemID(1), 0u);
  // A popup has no command id and answers -1 converted to UINT, while the separator above answers
  // 0. Code that walks a menu has to tell the two apart from real commands.
  EXPECT_EQ(l_main->GetMenuItemID(2), static_cast<UINT>(-1));
  EXPECT_EQ(l_main->GetSubMenu(1), nullptr);
  wchar_t l_text[8];
  // Searching by command goes down into popups: id 2 sits in Sub, two levels below l_menu, and is
  // found from the top.
  EXPECT_EQ(l_menu.GetMenuString(2, l_text, 8, MF_BYCOMMAND), 3);
  EXPECT_EQ(std::wstring(l_text), L"Two");
  // The buffer size counts the terminator, so room for 3 characters keeps "On" of "One". The
  // result is still 3, the full length of the text, so it can't be used as the number of
  // characters copied.
  EXPECT_EQ(GetMenuStringW(l_main->GetSafeHmenu(), 0, l_text, 3, MF_BYPOSITION), 3);
  EXPECT_EQ(std::wstring(l_text), L"On");
  // The ids come in menu order, nested popups included, and the separator and the popups
  // themselves add nothing.
  EXPECT_EQ(pf::ui::menuCommandIds(l_menu), (std::vector<UINT>{1, 2}));
}

TEST_F(MenuTest, DestroyingAMenuMakesItsHandlesStale) {
  // No resource is registered under 7002, so loading it gives a null handle.
  EXPECT_EQ(LoadMenuW(nullptr, 7002), nullptr);
  HMENU l_sub = nullptr;
  HMENU l_handle = nullptr;
  {
    CMenu l_menu;
    // Attaching hands the menu over to l_menu, whose destructor at the end of this block destroys
    // it together with its popup. The raw handles are kept outside the block to be tried
    // afterwards.
    ASSERT_TRUE(l_menu.Attach(LoadMenuW(nullptr, 7001)));
    l_handle = l_menu.GetSafeHmenu();
    l_sub = GetSubMenu(l_handle, 0);
    EXPECT_TRUE(IsMenu(l_sub));
  }
  EXPECT_FALSE(IsMenu(l_handle));
  EXPECT_FALSE(IsMenu(l_sub));
  // A stale handle gives -1, which differs from the 0 of an empty menu.
  EXPECT_EQ(GetMenuItemCount(l_sub), -1);
  EXPECT_EQ(CMenu::FromHandle(l_sub), nullptr);
  EXPECT_FALSE(DestroyMenu(l_handle));
  CMenu l_empty;
  // Attaching checks the handle, so a destroyed menu can't be taken over by a new object.
  EXPECT_FALSE(l_empty.Attach(l_handle));
}

// Gives a test its own folder, session and manager. The session is declared before the manager, so
// it is built first and is still there while the manager is destroyed.
class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every percent sign becomes a random hexadecimal digit, which keeps test runs at the same
    // time out of each other's folders.
    a_folder = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("pf-toolbar-%%%%-%%%%");
    boost::filesystem::create_directories(a_folder);
  }
  void TearDown() override {
    // With an error code the removal reports failure without throwing, so a leftover file doesn't
    // fail the test during its cleanup.
    boost::system::error_code l_error;
    boost::filesystem::remove_all(a_folder, l_error);
  }
  // The stream is a temporary, so the file is flushed and closed before the path is returned and
  // can be read at once. An existing file of the same name is overwritten, which the replacement
  // test relies on.
  std::wstring write(std::string const& p_name, std::string const& p_text) {
    boost::filesystem::path const l_path = a_folder / p_name;
    std::ofstream(l_path.string()) << p_text;
    return l_path.wstring();
  }

  boost::filesystem::path a_folder;
  pf::Session a_session;
  CRhinoUiToolBarManager a_manager;
};

TEST_F(ToolBarTest, ReadsToolbarsWithTheirButtonsAndRecordsWhatIsShown) {
  // The text mixes a comment, an empty line, indented buttons and a line ending in CR LF, and the
  // reader has to accept them all.
  std::wstring const l_path = write("a.tb",
                                    "# comment\n\ntoolbar \"Main\"\n  button \"Tip\" \"!_Go\"\n"
                                    "toolbar \"Other\"\r\n");
  ASSERT_TRUE(a_manager.ReadFile(l_path.c_str(), true, true, true));
  int const l_index = a_manager.CollectionIndex(l_path.c_str(), false);
  ASSERT_EQ(l_index, 0);
  // With true the file is found by its name even though the folder differs; with false the whole
  // path has to agree.
  EXPECT_EQ(a_manager.CollectionIndex(L"elsewhere/a.tb", true), 0);
  EXPECT_EQ(a_manager.CollectionIndex(L"elsewhere/a.tb", false), -1);
  CRhinoUiToolBarCollection* const l_collection = a_manager.Collection(l_index);
  ASSERT_EQ(l_collection->ToolBarCount(), 2);
  CRhinoUiToolBar* const l_main = l_collection->FindToolBar(L"Main", false);
  ASSERT_TRUE(l_main);
  ASSERT_EQ(l_main->buttons().size(), 1u);
  EXPECT_EQ(l_main->buttons()[0].tip, L"Tip");
  EXPECT_EQ(l_main->buttons()[0].macro, L"!_Go");
  EXPECT_EQ(l_collection->FindToolBar(L"None", false), nullptr);
  EXPECT_TRUE(a_manager.ShowToolBar(l_collection->FindToolBar(L"Other", false), true, false));
  EXPECT_TRUE(a_manager.ShowToolBar(l_main, true, false));
  // Showing a toolbar that is already shown succeeds but changes nothing: the list below holds
  // Main once and the session has a single show record for it.
  EXPECT_TRUE(a_manager.ShowToolBar(l_main, true, false));
  EXPECT_EQ(a_manager.shownToolBars(), (std::vector<std::wstring>{L"Other", L"Main"}));
  EXPECT_TRUE(a_manager.ShowToolBar(l_main, false, false));
  // A null toolbar is answered with false and leaves no record.
  EXPECT_FALSE(a_manager.ShowToolBar(nullptr, true, false));
  EXPECT_EQ(a_session.records(),
            (std::vector<std::string>{"toolbar show \"Other\"", "toolbar show \"Main\"",
                                      "toolbar hide \"Main\""}));
}

TEST_F(ToolBarTest, ABadFileIsRefusedWholeNamingItsLine) {
  struct Row {
    char const* name;
    char const* text;
    // The part of the record to look for, beginning with the line number. In the last row the
    // quotes carry backslashes because the record quotes the whole message and escapes the quotes
    // inside it.
    char const* reason;
  } const l_rows[] = {
      {"button first", "button \"a\" \"b\"\n", ":1: a button outside any toolbar"},
      {"unknown statement", "toolbar \"T\"\nicon \"x\"\n", ":2: expected toolbar"},
      {"unbalanced quote", "toolbar \"T\n", ":1: expected toolbar"},
      {"missing macro", "toolbar \"T\"\nbutton \"a\"\n", ":2: expected toolbar"},
      {"same name twice", "toolbar \"T\"\ntoolbar \"T\"\n", ":2: a second toolbar \\\"T\\\""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    a_session.clearTranscript();
    std::wstring const l_path = write("bad.tb", l_row.text);
    EXPECT_FALSE(a_manager.ReadFile(l_path.c_str(), true, true, true));
    EXPECT_EQ(a_manager.CollectionIndex(l_path.c_str(), false), -1);
    ASSERT_EQ(a_session.records().size(), 1u);
    EXPECT_NE(a_session.records()[0].find(l_row.reason), std::string::npos)
        << a_session.records()[0];
  }
  a_session.clearTranscript();
  // A file that isn't there also gives false, but without a record, unlike one that can't be
  // parsed.
  EXPECT_FALSE(a_manager.ReadFile((a_folder / "none.tb").wstring().c_str(), true, true, true));
  EXPECT_TRUE(a_session.records().empty());
}

TEST_F(ToolBarTest, ReadingAFileAgainReplacesItsCollection) {
  std::wstring const l_path = write("a.tb", "toolbar \"One\"\n");
  ASSERT_TRUE(a_manager.ReadFile(l_path.c_str(), true, true, true));
  // One is shown first so that the last check can tell that replacing the file also takes its old
  // toolbars off the shown list.
  a_manager.ShowToolBar(a_manager.Collection(0)->FindToolBar(L"One", false), true, false);
  write("a.tb", "toolbar \"Two\"\n");
  ASSERT_TRUE(a_manager.ReadFile(l_path.c_str(), true, true, true));
  EXPECT_EQ(a_manager.CollectionCount(), 1);
  EXPECT_EQ(a_manager.Collection(0)->FindToolBar(L"One", false), nullptr);
  EXPECT_TRUE(a_manager.shownToolBars().empty());
}

TEST(SplitPath, DriveFolderNameAndExtension) {
  struct Row {
    wchar_t const* path;
    wchar_t const* drive;
    wchar_t const* dir;
    wchar_t const* name;
    wchar_t const* ext;
  } const l_rows[] = {
      {L"C:\\p\\plugin.rhp", L"C:", L"\\p\\", L"plugin", L".rhp"},
      {L"/usr/lib/Tubewright.so", L"", L"/usr/lib/", L"Tubewright", L".so"},
      {L"lib/my.plug.in.so", L"", L"lib/", L"my.plug.in", L".so"},
      {L"noext", L"", L"", L"noext", L""},
      {L"dir.d/file", L"", L"dir.d/", L"file", L""},
      {L"", L"", L"", L"", L""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(pf::wideToUtf8(l_row.path));
    wchar_t l_drive[_MAX_DRIVE], l_dir[_MAX_DIR], l_name[_MAX_FNAME], l_ext[_MAX_EXT];
    // The folder keeps its trailing separator and the extension its dot, so joining the four parts
    // gives the path back.
    _wsplitpath(l_row.path, l_drive, l_dir, l_name, l_ext);
    EXPECT_EQ(std::wstring(l_drive), l_row.drive);
    EXPECT_EQ(std::wstring(l_dir), l_row.dir);
    EXPECT_EQ(std::wstring(l_name), l_row.name);
    EXPECT_EQ(std::wstring(l_ext), l_row.ext);
  }
  wchar_t l_name[_MAX_FNAME];
  // Parts that aren't wanted may be passed as null.
  _wsplitpath(L"a/b.c", nullptr, nullptr, l_name, nullptr);
  EXPECT_EQ(std::wstring(l_name), L"b");
}

}  // namespace
