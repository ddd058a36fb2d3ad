// Alerts and hidable alerts: message boxes, the trace triple, the alert dialog answered from
// the host's queue, the registry of silenced alerts and its profile entry across a restart.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/alert.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hostkit_test {
namespace {

// The silenced keys are static and outlive a test, so they are cleared for each one. This comes
// after the base SetUp, so that keys added while it runs go as well.
class Alerts : public HostkitTest {
 protected:
  void SetUp() override {
    HostkitTest::SetUp();
    hostkit::HidableAlert::Clear_Disabled();
  }
};

TEST_F(Alerts, WideAlertIsTracedAndShown) {
  run("-HKP_Alert wide\n");
  // The second character lies above the basic plane and must reach the trace as one four-byte
  // UTF-8 sequence, F0 9F 98 80, not as two halves.
  std::wstring const l_text = L"Wide message \u00e9\U0001F600";
  EXPECT_EQ(messageBoxes(), (std::vector<std::string>{alertRecord(l_text)}));
  EXPECT_EQ(traceSinceStart(), "\nAlert\nWide message \xC3\xA9\xF0\x9F\x98\x80\n");
}

TEST_F(Alerts, NarrowAlertTracesDecodedTextAndShowsTheBytes) {
  run("-HKP_Alert narrow\n");
  EXPECT_EQ(messageBoxes(),
            (std::vector<std::string>{alertRecord(std::string("Narrow message \xC3\xA9"))}));
  // A byte that is no UTF-8 is read as the Latin-1 character (in the transcript as well).
  EXPECT_EQ(traceSinceStart(), "\nAlert\nNarrow message \xC3\xA9\n");
}

TEST_F(Alerts, AlertOutsideACommandNeedsNoAnswer) {
  // The first alert uses up this answer, which the empty queue shows. The second finds none and
  // still returns, so the count of boxes goes to 2.
  host().pushAnswer("msgbox OK \"Alert\"");
  hostkit::alert(L"Plain");
  EXPECT_EQ(messageBoxes(), (std::vector<std::string>{alertRecord(std::wstring(L"Plain"))}));
  EXPECT_TRUE(host().answers().empty());
  hostkit::alert(L"Again");
  EXPECT_EQ(messageBoxes().size(), 2u);
}

// record is the full transcript line expected for the dialog, and hidden tells whether the alert
// is silenced afterwards.
struct DialogCase {
  char const* name;
  char const* answer;  // null: none
  char const* record;
  bool hidden;
};

TEST_F(Alerts, HidableAlertDialogAnswers) {
  // Only the state of the tick box at the moment of OK counts: cancelling with the tick set, or
  // taking the tick away again, silences nothing.
  DialogCase const l_rows[] = {
      {"NoAnswerIsOk", nullptr, "dialog 2000 \"Alert\" -> ok", false},
      {"OkUnticked", "dialog 2000 ok", "dialog 2000 \"Alert\" -> ok", false},
      {"OkTicked", "dialog 2000 check 2001 ok", "dialog 2000 \"Alert\" check 2001 -> ok", true},
      {"CancelTicked", "dialog check 2001 cancel", "dialog 2000 \"Alert\" check 2001 -> cancel",
       false},
      {"TickedThenUnticked", "dialog check 2001 uncheck 2001 ok",
       "dialog 2000 \"Alert\" check 2001 uncheck 2001 -> ok", false},
  };
  for (DialogCase const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    SetUp();
    if (l_row.answer) host().pushAnswer(l_row.answer);
    run("-HKP_Alert hidable\n");
    EXPECT_EQ(recordsStartingWith("dialog "), (std::vector<std::string>{l_row.record}));
    EXPECT_EQ(prints(),
              (std::vector<std::string>{l_row.hidden ? "\"hidden yes\"" : "\"hidden no\""}));
    // Concat ends each key with a bar, the last one too, so a single key reads "Probe notice|".
    EXPECT_EQ(hostkit::HidableAlert::Concat(), l_row.hidden ? L"Probe notice|" : L"");
    // A silenced alert shows nothing any more.
    host().session().clearTranscript();
    run("-HKP_Alert hidable\n");
    // No answer is queued for this second run, so an alert that is not silenced shows its dialog
    // and closes with the default OK.
    EXPECT_EQ(recordsStartingWith("dialog ").empty(), l_row.hidden);
    hostkit::HidableAlert::Clear_Disabled();
  }
}

TEST(HidableAlert, SplitAddsKeysAndConcatListsThemInOrder) {
  hostkit::HidableAlert::Clear_Disabled();
  hostkit::HidableAlert::Split(L"");
  EXPECT_EQ(hostkit::HidableAlert::Concat(), L"");
  // Empty pieces are skipped and the keys come back sorted, so "b||a|" is listed as "a|b|".
  hostkit::HidableAlert::Split(L"b||a|");
  EXPECT_EQ(hostkit::HidableAlert::Concat(), L"a|b|");
  // Split adds to the keys already there. The repeated "a" is kept once, and the blank in " c" is
  // part of the key and sorts before the letters.
  hostkit::HidableAlert::Split(L" c|a");
  EXPECT_EQ(hostkit::HidableAlert::Concat(), L" c|a|b|");
  // Code point order, also above the basic plane.
  hostkit::HidableAlert::Split(L"\U0001F600|\uFFFD|");
  // Comparing UTF-16 units would put U+1F600 first, because its leading unit D83D is below FFFD.
  // Code points give the order expected here.
  EXPECT_EQ(hostkit::HidableAlert::Concat(), L" c|a|b|\uFFFD|\U0001F600|");
  hostkit::HidableAlert::Clear_Disabled();
  EXPECT_EQ(hostkit::HidableAlert::Concat(), L"");
}

TEST(HidableAlert, KeysRestoredBeforeConstructionSilenceUntilCleared) {
  hostkit::HidableAlert::Clear_Disabled();
  // Built before its key is added, this alert stays visible: Split reaches only alerts constructed
  // later, whereas Clear_Disabled also frees those that exist already.
  hostkit::HidableAlert l_before(L"early");
  hostkit::HidableAlert::Split(L"early|late|");
  hostkit::HidableAlert l_after(L"late");
  EXPECT_FALSE(l_before.hidden());
  EXPECT_TRUE(l_after.hidden());
  hostkit::HidableAlert::Clear_Disabled();
  EXPECT_FALSE(l_after.hidden());
}

// The bar separates keys in the stored list, so a text with two pieces would come back as two
// keys. A bar at either end adds only an empty piece, which is dropped, and an empty text is
// accepted.
TEST(HidableAlert, TextMustBeOnePiece) {
  EXPECT_THROW(hostkit::HidableAlert(L"first|second"), TW_error::TW_Exception);
  EXPECT_NO_THROW(hostkit::HidableAlert(L"first|"));
  EXPECT_NO_THROW(hostkit::HidableAlert(L"|first"));
  EXPECT_NO_THROW(hostkit::HidableAlert(L""));
  try {
    hostkit::HidableAlert(L"a|b");
    ADD_FAILURE() << "no assertion";
  } catch (TW_error::TW_Exception const& l_e) {
    // For "a|b" one step from the first piece leads to the second and not to the end, so this
    // condition fails.
    EXPECT_EQ(l_e.expression(), L"++l_tok.begin() == l_tok.end()");
  }
}

TEST(HidableAlertRestart, SilencedAlertsAreStoredAndHonouredAfterARestart) {
  // The test starts and stops two hosts of its own, which it does only if none is running in the
  // process. For this reason it does not use the fixture.
  if (pf::Host::current()) GTEST_SKIP() << "a host already runs in this process";
  std::string const l_home = newTemporaryFolder("hostkit_home_");
  pf::HostOptions l_options;
  l_options.plugins = {probePath()};
  // Both hosts share this folder, so the second finds the profile left by the first.
  l_options.home = l_home;
  hostkit::HidableAlert::Clear_Disabled();
  {
    pf::Host l_host;
    ASSERT_EQ(l_host.start(l_options), 0);
    l_host.pushAnswer("dialog 2000 check 2001 ok");
    l_host.run("-HKP_Alert hidable\n");
    // The profile is read only after this shutdown, and the block ends the first host before the
    // second is created.
    l_host.shutdown();
  }
  std::string const l_profile = fileText(l_home + "/profile.txt");
  // "Probe notice|" has 13 code units: 12 for the text and one for the bar.
  EXPECT_NE(l_profile.find("DisabledAlerts# : int = 13"), std::string::npos) << l_profile;
  // "Probe notice|" as UTF-16LE code units.
  EXPECT_NE(l_profile.find("DisabledAlerts : bytes = "), std::string::npos) << l_profile;

  // Both hosts live in one process, so the keys of the first would still be in memory. Once they
  // are cleared, a key found after the second start comes from the profile.
  hostkit::HidableAlert::Clear_Disabled();
  {
    pf::Host l_host;
    ASSERT_EQ(l_host.start(l_options), 0);
    EXPECT_EQ(hostkit::HidableAlert::Concat(), L"Probe notice|");
    pf::RunResult const l_run = l_host.run("-HKP_Alert hidable\n");
    bool l_dialog = false;
    for (std::string const& l_record : l_run.records)
      if (l_record.find("dialog ") != std::string::npos) l_dialog = true;
    EXPECT_FALSE(l_dialog);
    l_host.shutdown();
  }
  // With an error code, remove_all reports a failed removal without throwing, so leftover files do
  // not fail the test.
  std::error_code l_error;
  std::filesystem::remove_all(l_home, l_error);
}

}  // namespace
}  // namespace hostkit_test

namespace hostkit_test {
namespace {

// The dialog as the designer sees it once it is initialised.
class SeenAlertDialog : public hostkit::detail::AlertDialog {
 public:
  using AlertDialog::AlertDialog;
  std::wstring title, message;

 protected:
  // The base call comes first because the caption and the message are read as it leaves them. They
  // are copied now, while the window exists, for checking after DoModal.
  BOOL OnInitDialog() override {
    BOOL const l_result = AlertDialog::OnInitDialog();
    title = text(this);
    message = text(GetDlgItem(IDC_TEXT));
    return l_result;
  }

 private:
  static std::wstring text(CWnd const* p_window) {
    if (!p_window) return L"<none>";
    // The reported length leaves out the terminating null, so one more is reserved and the resize
    // then cuts to the characters copied: "Alert" needs 6 and keeps 5.
    std::wstring l_text(static_cast<std::size_t>(p_window->GetWindowTextLength()) + 1, L'\0');
    l_text.resize(static_cast<std::size_t>(
        p_window->GetWindowText(l_text.data(), static_cast<int>(l_text.size()))));
    return l_text;
  }
};

TEST_F(Alerts, AlertDialogShowsTheMessageUnderTheCaptionAlert) {
  bool l_hidden = false;
  SeenAlertDialog l_dialog(nullptr, L"Two\nlines", &l_hidden);
  // Has to be queued before DoModal, which returns only once the dialog is closed. The tick is
  // passed on through the pointer to l_hidden.
  host().pushAnswer("dialog 2000 check 2001 ok");
  EXPECT_EQ(l_dialog.DoModal(), IDOK);
  EXPECT_EQ(l_dialog.title, L"Alert");
  EXPECT_EQ(l_dialog.message, L"Two\nlines");
  EXPECT_TRUE(l_hidden);
}

}  // namespace
}  // namespace hostkit_test
