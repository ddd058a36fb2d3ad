// The command adapter: every way a run ends, as the host, the designer, the trace and the
// plug-in shell see it; help pages; result names in the trace.
#include "support.h"

#include "common/core/TraceHook.h"
#include "hostkit/Command.h"
#include "tracekit/File.h"

#include <platform/host/view.h>

#include <gtest/gtest.h>

namespace hostkit_test {
namespace {

using Adapter = HostkitTest;

// One run of the probe command. mode and change are the words put on its command line, and result
// is the code the host reports. A null status or alert means that none may appear, not that it
// goes unchecked.
struct Ending {
  char const* name;
  char const* mode;
  char const* change;
  int result;
  char const* status;  // the "Status: " line, or null
  char const* alert;   // the start of the alert text, or null
  // True for the rows that change the document and then end in cancel or failure. Code 2, nothing,
  // does not count as failed, so the change made by NothingChanged stays.
  bool changedThenFailed;
};

TEST_F(Adapter, EveryEndingOfARun) {
  // Each kind of ending is paired with an unchanged and a changed document where the difference
  // matters. Code 7 has no name, so its status line ends right after the colon and the blank.
  Ending const l_rows[] = {
      {"NormalUnchanged", "normal", "keep", 0, nullptr, nullptr, false},
      {"NormalChanged", "normal", "change", 0, nullptr, nullptr, false},
      {"ModificationFailureUnchanged", "modfail", "keep", 3, nullptr,
       "A failure has been encountered when trying to replace an object "
       "(00000000-0000-0000-0000-000000000000).",
       false},
      {"ModificationFailureChanged", "modfail", "change", 3, nullptr,
       "A failure has been encountered when trying to replace an object (", true},
      {"CancelChanged", "status1", "change", 1, "Status: cancel\n", nullptr, true},
      {"CancelUnchanged", "status1", "keep", 1, "Status: cancel\n", nullptr, false},
      {"NothingChanged", "status2", "change", 2, "Status: nothing\n", nullptr, false},
      {"FailureChanged", "status3", "change", 3, "Status: failure\n", nullptr, true},
      {"FailureUnchanged", "status3", "keep", 3, "Status: failure\n", nullptr, false},
      {"StatusWithoutName", "status7", "keep", 7, "Status: \n", nullptr, false},
      {"ScriptErrorChanged", "script", "change", 3, nullptr,
       "The following command has failed:\n\t-_HKP_NoSuchCommand", true},
      {"ScriptErrorUnchanged", "script", "keep", 3, nullptr,
       "The following command has failed:\n\t-_HKP_NoSuchCommand", false},
      {"AssertionChanged", "assert", "change", 3, nullptr,
       "Assertion failed in file 'tests/hostkit/probe/probe.cpp', line ", true},
      {"AssertionUnchanged", "assert", "keep", 3, nullptr,
       "Assertion failed in file 'tests/hostkit/probe/probe.cpp', line ", false},
      {"StandardExceptionChanged", "std", "change", 3, nullptr, "probe failure", true},
      {"StandardExceptionUnchanged", "std", "keep", 3, nullptr, "probe failure", false},
      {"AnythingElseUnchanged", "other", "keep", 3, nullptr,
       "Unknown exception caught in 'hostkit/CommandImpl.h':", false},
      {"AnythingElseChanged", "other", "change", 3, nullptr,
       "Unknown exception caught in 'hostkit/CommandImpl.h':", true},
  };
  // Looked up once for all rows, so the SetUp calls inside the loop have to leave this command
  // object in place.
  CRhinoCommand const* l_command = pf::findCommand(L"HKP_End");
  ASSERT_NE(l_command, nullptr);
  for (Ending const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The checks below count the boxes, status lines and objects of a single run, so each row
    // starts again from the fixture's fresh state.
    SetUp();
    pf::RunResult const l_run =
        run(std::string("-HKP_End ") + l_row.mode + " " + l_row.change + "\n");
    EXPECT_EQ(resultOf(l_run, L"HKP_End"), l_row.result);

    std::string const l_trace = traceSinceStart();
    if (l_row.status) {
      EXPECT_NE(l_trace.find(l_row.status), std::string::npos) << l_trace;
      // The first and the last match are at the same position only if there is exactly one.
      EXPECT_EQ(l_trace.find("Status: "), l_trace.rfind("Status: ")) << "one status line";
    } else {
      EXPECT_EQ(l_trace.find("Status: "), std::string::npos) << l_trace;
    }

    std::vector<std::string> const l_boxes = messageBoxes();
    if (l_row.alert) {
      ASSERT_EQ(l_boxes.size(), 1u);
      // The row holds just the start of the alert text, so the closing quote that quoted() adds
      // has to go before comparing. For "probe failure" the record must begin with msgbox "Alert"
      // "probe failure. Calling rfind with position 0 tests the beginning only.
      std::string const l_prefix = "msgbox \"Alert\" " + pf::quoted(std::string(l_row.alert));
      // The quoted text without its closing quote is a prefix of the record.
      EXPECT_EQ(l_boxes[0].rfind(l_prefix.substr(0, l_prefix.size() - 1), 0), 0u) << l_boxes[0];
      // The same text went to the trace, between "\nAlert\n" and "\n".
      EXPECT_NE(l_trace.find(std::string("\nAlert\n") + l_row.alert), std::string::npos);
    } else {
      EXPECT_TRUE(l_boxes.empty());
    }

    // The flag is asked after the run is over and must agree with what the watcher did, which the
    // next check reads from its printed record.
    EXPECT_EQ(hostkit::Command::HasChangedThenFailed(l_command), l_row.changedThenFailed);
    // The probe's watcher rolls back exactly those runs: their points are gone.
    bool const l_rolledBack = !recordsStartingWith("print \"rolled back HKP_End\"").empty();
    EXPECT_EQ(l_rolledBack, l_row.changedThenFailed);
    if (l_row.changedThenFailed) {
      EXPECT_TRUE(doc().LiveObjects().empty());
    }
    // Guards against rolling back too much: the rows NormalChanged and NothingChanged get here,
    // and their points must still be in the document.
    if (std::string(l_row.change) == "change" && !l_row.changedThenFailed && l_row.result != 3) {
      EXPECT_FALSE(doc().LiveObjects().empty());
    }
    if (std::string(l_row.mode) == "script") {
      // The failed script must not leave drawing switched off for the commands that follow.
      EXPECT_TRUE(CRhinoView::DrawingEnabled());
    }
  }
}

// The query has to answer false, not fail, for a command without a recorded run, for null, and for
// a command that does not come from the adapter.
TEST_F(Adapter, NeverRunAndForeignCommandsHaveNotChangedThenFailed) {
  EXPECT_FALSE(hostkit::Command::HasChangedThenFailed(pf::findCommand(L"HKP_Layer")));
  EXPECT_FALSE(hostkit::Command::HasChangedThenFailed(nullptr));

  // Derives straight from the host's class. Its RunCommand reports failure without passing through
  // the adapter, so nothing is noted for it.
  class Foreign : public CRhinoCommand {
   public:
    ON_UUID CommandUUID() override { return ON_nil_uuid; }
    wchar_t const* EnglishCommandName() override { return L"ForeignCommand"; }
    result RunCommand(CRhinoCommandContext const&) override { return failure; }
  } l_foreign;
  run("-ForeignCommand\n");
  EXPECT_FALSE(hostkit::Command::HasChangedThenFailed(&l_foreign));
}

TEST_F(Adapter, HelpPageIsRecordedNotLaunched) {
  CRhinoCommand* l_command = pf::findCommand(L"HKP_End");
  ASSERT_NE(l_command, nullptr);
  // The starting text shows up in the comparison if ContextHelpURL returns true without writing
  // the address.
  ON_wString l_url = L"untouched";
  ASSERT_TRUE(l_command->ContextHelpURL(l_url));
  std::wstring const l_expected =
      L"https://tubewright.org/trac/Tubewright-UserDoc-en/wiki/Commands/HKP_End";
  EXPECT_EQ(std::wstring(l_url.Array()), l_expected);

  // The address is quoted in the record, and the session's shell log must hold the same single
  // line as the transcript.
  l_command->DoHelp();
  std::vector<std::string> const l_shell = recordsStartingWith("shell ");
  ASSERT_EQ(l_shell.size(), 1u);
  EXPECT_EQ(l_shell[0], "shell open hh " + pf::quoted(l_expected));
  EXPECT_EQ(host().session().logLines(pf::Session::Log::Shell), l_shell);
}

// The libraries below the trace file write their lines through the hook this library sets.
TEST_F(Adapter, LibraryTraceLinesGoToTheTraceFile) {
  // A null hook would leave the next call without a way to the trace file, so the test stops here.
  ASSERT_NE(TW_error::Get_TraceHook(), nullptr);
  // The character U+00E9 arrives as the two UTF-8 bytes C3 A9, and the line break is added on the
  // way.
  TW_error::traceLine(L"library line \u00e9");
  EXPECT_EQ(traceSinceStart(), "library line \xC3\xA9\n");
}

TEST_F(Adapter, ResultCodesInTheTrace) {
  // The bars make blanks visible: exit_rhino is written with a trailing blank, and 77, which has
  // no name, writes nothing between its bars.
  traceFile() << CRhinoCommand::success << L"|" << CRhinoCommand::cancel << L"|"
              << CRhinoCommand::cancel_modeless_dialog << L"|" << CRhinoCommand::exit_rhino << L"|"
              << static_cast<CRhinoCommand::result>(77) << L"|";
  EXPECT_EQ(traceSinceStart(), "success|cancel|cancel_modeless_dialog|exit_rhino ||");
}

}  // namespace
}  // namespace hostkit_test
