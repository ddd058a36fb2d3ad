// The tree chooser answered as the designer would: leaves only, initial paths, recent choices,
// the "/"-joined result, icons that load or keep image 0, view only, and the dialog's frame.

#include <fstream>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/afx.h>
#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include "../support/TempFolder.h"
#include "gui/TreeDialog.h"

namespace {

using gui::TreeDialog;

// The string becomes the entry's own value, which names its icon: "pipe" stands for pipe.ico.
// Children are pushed onto the result afterwards.
TreeDialog::Tree node(std::wstring const& p_icon) { return TreeDialog::Tree(p_icon); }

// Pipes (pipe) / ASME / Sch40 (sch40), Sch80 (missing); Pipes / DIN; Elbows / LR (pipe),
// 22.5 (pipe: its dotted key finds no icon).
TreeDialog::Tree choices() {
  // Built without an icon name, so ASME shows image 0. Each subtree is copied when pushed into its
  // parent, so it has to be filled first.
  TreeDialog::Tree l_asme;
  l_asme.push_back({L"Sch40", node(L"sch40")});
  l_asme.push_back({L"Sch80", node(L"missing")});
  TreeDialog::Tree l_pipes = node(L"pipe");
  l_pipes.push_back({L"ASME", l_asme});
  l_pipes.push_back({L"DIN", node(L"")});
  TreeDialog::Tree l_elbows;
  l_elbows.push_back({L"LR", node(L"pipe")});
  l_elbows.push_back({L"22.5", node(L"pipe")});
  TreeDialog::Tree l_tree;
  l_tree.push_back({L"Pipes", l_pipes});
  l_tree.push_back({L"Elbows", l_elbows});
  return l_tree;
}

// What the open dialog shows, seen when the answers given ran out.
struct Seen {
  std::wstring caption;
  std::wstring tree;
  // In image list order, so an image number in the tree text is an index into this vector.
  std::vector<std::wstring> icons;  // file names
  bool okEnabled = false;
  bool cancelVisible = false;
  POINT minSize;
};

// A test calls answer() first, then opens the dialog, and reads a_seen once the dialog has closed.
class TreeChooser : public ::testing::Test {
 protected:
  // There is no missing.ico on purpose: the Sch80 entry names it to exercise the fallback to image
  // 0.
  void SetUp() override {
    for (char const* l_name : {"default.ico", "pipe.ico", "sch40.ico"})
      std::ofstream((a_icons.path() / l_name).string()) << "icon";
  }
  // The runner captures the fixture and a session local to the test, so it must be removed before
  // the next test runs.
  void TearDown() override { pf::ui::setDirectiveRunner(nullptr); }

  // Plays the answers; when they run out with the dialog open, looks at it and answers p_then
  // (nothing: the default, cancel).
  void answer(pf::Session& p_session, std::vector<std::string> const& p_answers,
              std::string const& p_then) {
    for (std::string const& l_answer : p_answers)
      p_session.pushAnswer(pf::parseAnswer(l_answer, "test"));
    // Clears what an earlier dialog left, since one test may call this method several times.
    a_seen = Seen();
    pf::ui::setDirectiveRunner([this, &p_session, p_then] {
      // Relies on the tree having the focus while the dialog waits; the dialog is then found as
      // its parent, so no window handle has to be passed in.
      HWND const l_tree = ::GetFocus();
      HWND const l_dialog = ::GetParent(l_tree);
      a_seen.caption = pf::win32::windowInfo(l_dialog).text;
      a_seen.tree = pf::win32::treeText(l_tree);
      auto const l_list =
          reinterpret_cast<HIMAGELIST>(::SendMessageW(l_tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
      // Only file names are kept, because the icon folder is a temporary one whose path changes.
      for (std::wstring const& l_file : pf::win32::imageListInfo(l_list).icons)
        a_seen.icons.push_back(boost::filesystem::path(l_file).filename().wstring());
      a_seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(l_dialog, IDOK)) != FALSE;
      a_seen.cancelVisible = ::IsWindowVisible(::GetDlgItem(l_dialog, IDCANCEL)) != FALSE;
      a_seen.minSize = pf::win32::minTrackSize(l_dialog);
      // p_then is given once. The first look finds a_looked at 0 and pushes the answer; if the
      // dialog is still open after it, the second look finds 1 and returns false, so the default
      // cancel ends the dialog instead of looping.
      if (p_then.empty() || a_looked++) return false;
      p_session.pushAnswer(pf::parseAnswer(p_then, "test"));
      return true;
    });
    a_looked = 0;
  }

  twtest::TempFolder a_icons;
  TreeDialog::Tree a_choices = choices();
  Seen a_seen;
  int a_looked = 0;
};

TEST_F(TreeChooser, ChoicesDrivenByAnswers) {
  // cancelled is kept apart from chosen because OK with nothing selected also gives an empty path
  // when groups are allowed.
  struct Row {
    char const* name;
    int flags;
    // A backslash separates elements as "/" does, while a dot does not: Elbows\22.5 comes back as
    // Elbows/22.5. In Pipes/Nope/Elbows, Nope is skipped and Elbows is then found at the top
    // level, replacing Pipes.
    std::wstring selection;
    // Answers after the one that closes the dialog are not reached: the double click on Pipes/DIN
    // chooses the leaf although a cancel follows it.
    std::vector<std::string> answers;
    std::string then;
    bool cancelled;
    std::wstring chosen;
    // Compared only in rows that have a then, as the dialog is sure to be looked at there.
    bool okAtEnd;
  } const l_rows[] = {
      {"a leaf one level down",
       0,
       L"",
       {"dialog tree 11014 \"Elbows/LR\" ok"},
       "",
       false,
       L"Elbows/LR",
       true},
      {"a leaf three levels down",
       0,
       L"",
       {"dialog tree 11014 \"Pipes/ASME/Sch80\" ok"},
       "",
       false,
       L"Pipes/ASME/Sch80",
       true},
      {"nothing selected: an empty path", 0, L"", {"dialog ok"}, "", false, L"", true},
      {"leaves only: a group leaves OK disabled",
       TreeDialog::k_LeavesOnly,
       L"",
       {"dialog tree 11014 \"Pipes/ASME\" ok"},
       "",
       true,
       L"",
       false},
      {"leaves only: a double click on a group does not close",
       TreeDialog::k_LeavesOnly,
       L"",
       {"dialog dblclick 11014 \"Pipes\""},
       "dialog ok",
       true,
       L"",
       false},
      {"leaves only: a double click on a leaf closes",
       TreeDialog::k_LeavesOnly,
       L"",
       {"dialog dblclick 11014 \"Pipes/DIN\" cancel"},
       "",
       false,
       L"Pipes/DIN",
       true},
      {"leaves only: an initial leaf enables OK",
       TreeDialog::k_LeavesOnly,
       L"Elbows\\22.5",
       {},
       "dialog ok",
       false,
       L"Elbows/22.5",
       true},
      {"a missing second element keeps the first",
       0,
       L"Pipes/Nope",
       {},
       "dialog ok",
       false,
       L"Pipes",
       true},
      {"a later element found at the top level",
       0,
       L"Pipes/Nope/Elbows",
       {},
       "dialog ok",
       false,
       L"Elbows",
       true},
      {"cancel", 0, L"Pipes", {"dialog cancel"}, "", true, L"", true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new session for each row keeps unused answers and the refusal count from reaching the next
    // row.
    pf::Session l_session;
    answer(l_session, l_row.answers, l_row.then);
    std::wstring l_chosen;
    bool l_cancelled = false;
    try {
      l_chosen = TreeDialog::choose(L"Choose value", a_choices, l_row.selection, a_icons.path(),
                                    l_row.flags, boost::none);
    } catch (TreeDialog::Cancel const&) {
      // Cancel arrives as an exception, so l_chosen stays empty, as the cancelled rows expect.
      l_cancelled = true;
    }
    EXPECT_EQ(l_row.cancelled, l_cancelled);
    EXPECT_EQ(l_row.chosen, l_chosen);
    if (!l_row.then.empty()) {
      EXPECT_EQ(l_row.okAtEnd, a_seen.okEnabled);
    }
    // Pressing OK while it is disabled is not counted as a refused answer either.
    EXPECT_EQ(l_session.refusedCount(), 0);
  }
}

TEST_F(TreeChooser, IconsLoadOrKeepImageZero) {
  pf::Session l_session;
  answer(l_session, {}, "dialog ok");
  TreeDialog::choose(L"Choose value", a_choices, L"", a_icons.path(), 0, std::wstring(L"key"));
  EXPECT_EQ(a_seen.caption, L"Choose value");
  // Identical names load again; a missing file and a dotted key keep image 0.
  EXPECT_EQ(a_seen.tree,
            L"Pipes [1,1]\n  ASME [0,0]\n    Sch40 [2,2]\n    Sch80 [0,0]\n  DIN [0,0]\n"
            L"Elbows [0,0]\n  LR [3,3]\n  22.5 [0,0]\n");
  // Images are added in the order the tree is walked, after default.ico at 0: Pipes gets 1, Sch40
  // gets 2, and LR loads pipe.ico a second time as 3.
  EXPECT_EQ(a_seen.icons,
            (std::vector<std::wstring>{L"default.ico", L"pipe.ico", L"sch40.ico", L"pipe.ico"}));
  // Every icon and image list must be released by the time choose() has returned.
  EXPECT_EQ(pf::win32::liveIcons(), 0);
  EXPECT_EQ(pf::win32::liveImageLists(), 0);

  answer(l_session, {}, "dialog ok");
  TreeDialog::choose(L"Choose value", a_choices, L"", boost::none, 0, boost::none);
  // Without an icon folder not even default.ico is loaded: the entries still carry image 0, but
  // the list is empty.
  EXPECT_EQ(a_seen.tree,
            L"Pipes [0,0]\n  ASME [0,0]\n    Sch40 [0,0]\n    Sch80 [0,0]\n  DIN [0,0]\n"
            L"Elbows [0,0]\n  LR [0,0]\n  22.5 [0,0]\n");
  EXPECT_TRUE(a_seen.icons.empty());
}

// An entry's icon is what its key names as a dotted path among its siblings: the first of
// equal keys, the node itself for an empty key, a deeper entry for a key holding a dot.
TEST_F(TreeChooser, IconsFollowTheDottedLookupOfTheKey) {
  // Has no icon itself, so 22 shows image 0, while its child 5 is what the key "22.5" leads to.
  TreeDialog::Tree l_22;
  l_22.push_back({L"5", node(L"sch40")});
  // The root gets an icon because the entry with the empty key takes its icon from here.
  TreeDialog::Tree l_tree(L"pipe");
  l_tree.push_back({L"Same", node(L"sch40")});
  l_tree.push_back({L"Same", node(L"missing")});
  l_tree.push_back({L"", node(L"sch40")});
  l_tree.push_back({L"22", l_22});
  l_tree.push_back({L"22.5", node(L"")});
  pf::Session l_session;
  answer(l_session, {}, "dialog ok");
  TreeDialog::choose(L"Choose value", l_tree, L"", a_icons.path(), 0, boost::none);
  // The second Same shows sch40 from the first one, not its own missing icon, and 22.5 shows sch40
  // from 22 / 5 although it names no icon. Each use still loads its own image, hence 1 to 5.
  EXPECT_EQ(a_seen.tree, L"Same [1,1]\nSame [2,2]\n [3,3]\n22 [0,0]\n  5 [4,4]\n22.5 [5,5]\n");
  EXPECT_EQ(a_seen.icons, (std::vector<std::wstring>{L"default.ico", L"sch40.ico", L"sch40.ico",
                                                     L"pipe.ico", L"sch40.ico", L"sch40.ico"}));
}

TEST_F(TreeChooser, FrameAndViewOnly) {
  pf::Session l_session;
  answer(l_session, {}, "");
  // The runner has no answer to give, so the default cancel closes the dialog; show() must return
  // from that without throwing.
  TreeDialog::show(L"Difference details", a_choices, std::wstring(L"details"));
  EXPECT_EQ(a_seen.caption, L"Difference details");
  EXPECT_FALSE(a_seen.cancelVisible);
  EXPECT_TRUE(a_seen.okEnabled);
  EXPECT_EQ(a_seen.minSize.x, 200);
  EXPECT_EQ(a_seen.minSize.y, 150);

  answer(l_session, {}, "dialog ok");
  // Nothing is selected, so OK is disabled and the single "dialog ok" has no effect. The second
  // look then leaves the dialog to the default cancel, which throws.
  EXPECT_THROW(
      TreeDialog::choose(L"T", a_choices, L"", boost::none, TreeDialog::k_LeavesOnly, boost::none),
      TreeDialog::Cancel);
  EXPECT_TRUE(a_seen.cancelVisible);
  EXPECT_FALSE(a_seen.okEnabled);
}

TEST_F(TreeChooser, RecentChoicesMostRecentFirst) {
  // recent is the list passed in and after is what it must hold once the dialog has closed.
  struct Row {
    char const* name;
    std::list<std::wstring> recent;
    std::string then;
    bool cancelled;
    std::wstring chosen;
    std::list<std::wstring> after;
  } const l_rows[] = {
      {"the first recent entry still in the tree is preselected",
       {L"Gone", L"Elbows/LR", L"Pipes/DIN"},
       "dialog ok",
       false,
       L"Elbows/LR",
       {L"Elbows/LR", L"Gone", L"Pipes/DIN"}},
      {"the choice is held once, at the front",
       {L"Pipes/DIN", L"Elbows/LR", L"Pipes/DIN"},
       "dialog ok",
       false,
       L"Pipes/DIN",
       {L"Pipes/DIN", L"Elbows/LR"}},
      {"a new choice goes in front",
       {L"Pipes/DIN"},
       "dialog tree 11014 \"Pipes/ASME/Sch40\" ok",
       false,
       L"Pipes/ASME/Sch40",
       {L"Pipes/ASME/Sch40", L"Pipes/DIN"}},
      {"no recent entry in the tree: nothing preselected",
       {L"Gone"},
       "dialog ok",
       true,
       L"",
       {L"Gone"}},
      {"cancel leaves the list",
       {L"Elbows/LR", L"Pipes/DIN"},
       "dialog cancel",
       true,
       L"",
       {L"Elbows/LR", L"Pipes/DIN"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::Session l_session;
    answer(l_session, {}, l_row.then);
    // A copy, because chooseWithRecent() changes the list it is given and the rows are const.
    std::list<std::wstring> l_recent = l_row.recent;
    std::wstring l_chosen;
    bool l_cancelled = false;
    try {
      // With leaves only, OK works at once only if a recent entry was preselected. From Gone,
      // Elbows/LR, Pipes/DIN the second is taken and moved to the front, while Gone stays in the
      // list though the tree lacks it.
      l_chosen = TreeDialog::chooseWithRecent(L"Choose value", a_choices, boost::none,
                                              TreeDialog::k_LeavesOnly, boost::none, l_recent);
    } catch (TreeDialog::Cancel const&) {
      l_cancelled = true;
    }
    EXPECT_EQ(l_row.cancelled, l_cancelled);
    EXPECT_EQ(l_row.chosen, l_chosen);
    EXPECT_EQ(l_row.after, l_recent);
  }
}

}  // namespace
