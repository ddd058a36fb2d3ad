// The host's folder dialog and the radio-button rows of options lists in the stand-in.
#include <platform/afx.h>
#include <platform/session/session.h>
#include <platform/ui/dir_dialog.h>
#include <platform/ui/options_radio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that the folder dialog takes answers scripted in a session and leaves a record of each
// outcome, and that a row of radio buttons has at most one checked. The fixture holds one session
// for the whole test, and answers must be pushed into it before DoModal. The radio test needs no
// session.
class DirDialogTest : public ::testing::Test {
 protected:
  pf::Session a_session;
  void answer(std::string const& p_line) { a_session.pushAnswer(pf::parseAnswer(p_line, "test")); }
  std::vector<std::string> const& records() const { return a_session.records(); }
};

TEST_F(DirDialogTest, FoldersTakeTheirAnswers) {
  std::string const l_head = "folder \"/start/here\" -> ";
  struct Row {
    char const* name;
    std::vector<std::string> answers;
    INT_PTR result;
    std::wstring path;
    std::string record;
    int starved;
  } const l_rows[] = {
      {"answered", {"folder \"/tmp/new\""}, IDOK, L"/tmp/new", l_head + "\"/tmp/new\"", 0},
      {"backslashes read as slashes",
       {"folder \"\\tmp\\new\""},
       IDOK,
       L"/tmp/new",
       l_head + "\"/tmp/new\"",
       0},
      {"cancelled", {"folder cancel", "folder \"/tmp/new\""}, IDCANCEL, L"", l_head + "cancel", 0},
      {"no answer: starved and cancelled", {}, IDCANCEL, L"", l_head + "cancel", 1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The cancelled row leaves its second answer unused; without clearing, it would feed the next
    // row, which expects to starve.
    a_session.clearAnswers();
    a_session.resetStarvation();
    for (std::string const& l_answer : l_row.answers) answer(l_answer);
    // Records pile up over the rows, so this count is the index of the first one the dialog adds.
    std::size_t const l_before = records().size();
    CRhinoUiDirDialog l_dialog(nullptr, nullptr, L"/start/here");
    EXPECT_EQ(l_row.result, l_dialog.DoModal());
    EXPECT_EQ(l_row.path, std::wstring(static_cast<const wchar_t*>(l_dialog.PathName())));
    // Stops the test before the next line could index past the end.
    ASSERT_LT(l_before, records().size());
    EXPECT_EQ(l_row.record, records()[l_before]);
    EXPECT_EQ(l_row.starved, a_session.starvedCount());
  }
}

TEST(RadioButtonRowTest, OneButtonCheckedAtMost) {
  CRhinoUiOptionsListCtrlRadioButtonColumn l_row(L"pipe classes");
  EXPECT_EQ(0, l_row.AddRadioButton(L"Update model"));
  EXPECT_EQ(1, l_row.AddRadioButton(L"Update catalog"));
  EXPECT_EQ(-1, l_row.CheckedRadioButton());
  l_row.OnRadioButtonSelect(1);
  EXPECT_EQ(1, l_row.CheckedRadioButton());
  // With two buttons, 2 is out of range: it is refused and the check stays. The -1 below is
  // accepted and clears it.
  EXPECT_FALSE(l_row.SetCheckedRadioButton(2));
  EXPECT_EQ(1, l_row.CheckedRadioButton());
  EXPECT_TRUE(l_row.SetCheckedRadioButton(-1));
  EXPECT_EQ(-1, l_row.CheckedRadioButton());
  EXPECT_STREQ(L"Update catalog", l_row.RadioButtonLabel(1));
  EXPECT_EQ(nullptr, l_row.RadioButtonLabel(2));
}

}  // namespace
