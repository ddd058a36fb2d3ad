// Commands, scripts, getters, undo and errors driven through the real host and the probe.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

using pf::testing::HostTest;

// The records without indentation, from the first one that starts with p_from.
std::vector<std::string> trimmed(std::vector<std::string> const& p_records) {
  // A record needs at least one character that is not a space: for a blank one find_first_not_of
  // gives npos, and substr then throws out_of_range.
  std::vector<std::string> l_out;
  for (auto const& l_record : p_records)
    l_out.push_back(l_record.substr(l_record.find_first_not_of(' ')));
  return l_out;
}

// p_expected appear in p_records in this order.
::testing::AssertionResult containsInOrder(std::vector<std::string> const& p_records,
                                           std::vector<std::string> const& p_expected) {
  // The search resumes just after the previous match, so a line expected twice needs two records.
  // Other records may lie between the matches, which means this helper cannot show that something
  // is absent; tests that need absence count or search for themselves.
  auto l_at = p_records.begin();
  for (auto const& l_line : p_expected) {
    l_at = std::find(l_at, p_records.end(), l_line);
    if (l_at == p_records.end()) {
      std::string l_all;
      for (auto const& l_record : p_records) l_all += "  " + l_record + "\n";
      return ::testing::AssertionFailure() << "missing (in order) '" << l_line << "' in\n" << l_all;
    }
    ++l_at;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(HostTest, DashSelectsScriptedForm) {
  struct Row {
    const char* token;
    bool interactive;
  };
  // A dash anywhere in the prefix selects the scripted form, before or after the underscore and
  // also behind a bang. The underscore and the bang do not affect the form. The lower-case row
  // still logs PF_Mode, so names match without regard to case.
  const Row l_rows[] = {{"PF_Mode", true},    {"_PF_Mode", true},   {"-PF_Mode", false},
                        {"-_PF_Mode", false}, {"_-PF_Mode", false}, {"!-_PF_Mode", false},
                        {"!_PF_Mode", true},  {"pf_mode", true}};
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.token);
    pf::RunResult l_result = run(std::string(l_row.token) + "\n");
    EXPECT_EQ(l_result.exitCode, 0);
    EXPECT_TRUE(containsInOrder(
        trimmed(l_result.records),
        {std::string("begin PF_Mode ") + (l_row.interactive ? "interactive" : "scripted"),
         std::string("print \"interactive ") + (l_row.interactive ? "true" : "false") + "\"",
         "end PF_Mode success"}));
  }
}

TEST_F(HostTest, UnknownCommandStopsWithCode2AtFileAndLine) {
  pf::RunResult l_result = run("-PF_Mode\n\n  Bogus 1,2\n-PF_Mode\n");
  EXPECT_EQ(l_result.exitCode, 2);
  ASSERT_EQ(l_result.errors.size(), 1u);
  EXPECT_EQ(l_result.errors[0], "test.tws:3: unknown command 'Bogus'");
  EXPECT_EQ(l_result.commands.size(), 1u);
}

TEST_F(HostTest, ATopLevelCommandThatFailsGivesCode6AndTheRunGoesOn) {
  struct Row {
    const char* script;
    int exitCode;
    std::vector<std::string> errors;
  };
  // Code 6 covers a failed command and one cancelled because input ran out, whereas a cancel asked
  // for with `!` leaves 0. A failure inside a nested script also leaves 0, since the top-level
  // command itself succeeded. A script error outranks a command failure: the row with both ends
  // with code 2 and lists both messages.
  const Row l_rows[] = {
      {"-PF_Result 3\n-PF_Mode\n", 6, {"test.tws:1: command 'PF_Result' failed"}},
      {"-PF_Mode\n-PF_Number\n",
       6,
       {"test.tws:2: command 'PF_Number' cancelled: the script ran out of input"}},
      {"-PF_Result 1\n-PF_Points 1,2 !\n", 0, {}},
      {"-PF_Result 2\n", 0, {}},
      {"-PF_Nested \"-PF_Result 3\"\n", 0, {}},
      {"-PF_Result 3\n-PF_Result 3\n",
       6,
       {"test.tws:1: command 'PF_Result' failed", "test.tws:2: command 'PF_Result' failed"}},
      {"-PF_Result 3\n@nosuch\n",
       2,
       {"test.tws:1: command 'PF_Result' failed", "test.tws:2: unknown directive '@nosuch'"}},
      // The line ends with the first line of the last message the command gave.
      {"-_Save _Enter\n",
       6,
       {"test.tws:1: command 'Save' failed: the document is untitled: Save needs a file name"}},
      // What a failed or cancelled command left on its line is never read as commands.
      {"-PF_Result 3 -PF_Mode 4\n-PF_Mode\n", 6, {"test.tws:1: command 'PF_Result' failed"}},
      {"-PF_Points 1,2 ! Bogus\n-PF_Mode\n", 0, {}},
      {"-PF_Result\n3 Bogus\n-PF_Mode\n", 6, {"test.tws:1: command 'PF_Result' failed"}},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    pf::RunResult l_result = run(l_row.script);
    // The rows run one after another on the same host, so a row expecting 0 after one that gave 6
    // also shows that codes and errors start afresh for a run.
    EXPECT_EQ(l_result.exitCode, l_row.exitCode);
    EXPECT_EQ(l_result.errors, l_row.errors);
  }
  // The script goes on after the failed command.
  EXPECT_EQ(run("-PF_Result 3\n-PF_Mode\n").commands.size(), 2u);
}

// The tokens a failed command left on its line: one `skipped` record, the next line's command
// runs; a message given before the command is not its reason.
TEST_F(HostTest, TheRestOfAFailedCommandsLineIsSkipped) {
  pf::RunResult const l_run = run("-PF_String \"x\"\n-PF_Result 3 -PF_Mode \"a b\"\n-PF_Mode\n");
  EXPECT_EQ(l_run.exitCode, 6);
  EXPECT_EQ(l_run.errors, std::vector<std::string>{"test.tws:2: command 'PF_Result' failed"});
  EXPECT_TRUE(
      containsInOrder(trimmed(l_run.records), {"end PF_Result failure", "skipped -PF_Mode \"a b\"",
                                               "item test.tws:3 -PF_Mode", "end PF_Mode success"}));
  ASSERT_EQ(l_run.commands.size(), 3u);
  EXPECT_EQ(l_run.commands[2].command, L"PF_Mode");
}

// Control bytes of the script reach the transcript and stderr escaped as in quoted text.
TEST_F(HostTest, ControlBytesAreEscaped) {
  // The script holds zero bytes, so it is kept as an array and passed on with its length, less the
  // terminator. Building the string from the bare pointer would end it at the first zero, inside
  // the echo text.
  char const l_script[] = "@echo \"a\0b\"\n-PF_String a\x01\nX\0Y\n";
  pf::RunResult const l_run = run(std::string(l_script, sizeof l_script - 1));
  EXPECT_TRUE(containsInOrder(trimmed(l_run.records), {"item test.tws:1 @echo \"a\\x00b\"",
                                                       "prompt \"Text <dflt> ( Opt )\" a\\x01"}));
  EXPECT_EQ(l_run.errors, std::vector<std::string>{"test.tws:3: unknown command 'X\\x00Y'"});
}

TEST_F(HostTest, BadDirectiveIsAScriptError) {
  // The directive fails on the first line, so the command below it does not run and the outcome
  // list stays empty.
  pf::RunResult l_result = run("@nosuch thing\n-PF_Mode\n");
  EXPECT_EQ(l_result.exitCode, 2);
  ASSERT_EQ(l_result.errors.size(), 1u);
  EXPECT_EQ(l_result.errors[0], "test.tws:1: unknown directive '@nosuch'");
  EXPECT_TRUE(l_result.commands.empty());
}

TEST_F(HostTest, DirectiveErrorsStopTheScriptAtFileAndLine) {
  // Creates #1 and #2 and deletes #2. The rows can then tell a live object (#1), a number that was
  // used but is no longer live (#2) and a number never given out (#77) apart.
  ASSERT_EQ(run("-PF_AddPoints 2\n@select #2\n-_Delete\n").exitCode, 0);
  // Longer than the 80 characters a message quotes. The expected texts keep the first 80 and add
  // three dots.
  const std::string l_long(100, 'y');
  struct Row {
    std::string script;
    std::string error;
  };
  // The @fault rows cover the ways a count can be malformed: an exponent, 18446744073709551616
  // (one more than 64 unsigned bits hold), a fraction, zero, nothing at all and an extra word. The
  // overflowing number must be refused, not wrapped round to 0.
  const std::vector<Row> l_rows = {
      {"@select #1\n@select #77\n", "test.tws:2: no live object '#77'"},
      {"@select #2\n", "test.tws:1: no live object '#2'"},
      {"@unselect {5F0B3E11-7A2C-4D8E-9B01-2C3344556601}\n",
       "test.tws:1: no live object '{5F0B3E11-7A2C-4D8E-9B01-2C3344556601}'"},
      {"@answer msgbox Maybe\n", "test.tws:1: unknown msgbox button 'Maybe'"},
      {"@answer dialog 7 ok check 3\n", "test.tws:1: words after the dialog's 'ok'"},
      {"@select " + l_long + "\n",
       "test.tws:1: bad object reference '" + l_long.substr(0, 80) + "...'"},
      {"\n" + l_long + "\n", "test.tws:2: unknown command '" + l_long.substr(0, 80) + "...'"},
      {"-PF_Number " + l_long + " 7\n", "test.tws:1: refused '" + l_long.substr(0, 80) +
                                            "...': no option '" + l_long.substr(0, 80) +
                                            "...'; the prompt offers none"},
      {"@fault save-write 3e60\n", "test.tws:1: @fault save-write needs a call number from 1"},
      {"@fault save-write 18446744073709551616\n",
       "test.tws:1: @fault save-write needs a call number from 1"},
      {"@fault save-write 2.5\n", "test.tws:1: @fault save-write needs a call number from 1"},
      {"@fault file-step 0\n", "test.tws:1: @fault file-step needs a step number from 1"},
      {"@fault file-kill\n", "test.tws:1: @fault file-kill needs a step number from 1"},
      {"@fault file-kill 1 2\n", "test.tws:1: @fault file-kill needs a step number from 1"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    // Adds a command after the faulty text as a marker; if the script went on past the error,
    // PF_Mode would show up among the outcomes.
    pf::RunResult l_result = run(l_row.script + "-PF_Mode\n");
    EXPECT_EQ(l_result.exitCode, 2);
    ASSERT_EQ(l_result.errors.size(), 1u);
    EXPECT_EQ(l_result.errors[0], l_row.error);
    // Counts by name instead of requiring an empty list, because the PF_Number row starts a
    // command of its own before the error.
    EXPECT_EQ(std::count_if(l_result.commands.begin(), l_result.commands.end(),
                            [](auto const& p_outcome) { return p_outcome.command == L"PF_Mode"; }),
              0);
  }
  // "near" and "last" name no object in particular: finding none selects nothing.
  EXPECT_EQ(run("@select near 500,500,0 last\n-PF_Mode\n").exitCode, 0);
}

TEST_F(HostTest, RunScriptResults) {
  struct Row {
    const char* script;
    bool ok;
  };
  // Results 0 and 2 count as success and 1, 3 and the unlisted 99 do not. An unknown name makes
  // the whole call false even after a command that worked, and so does an event whose angle
  // bracket is not closed. A stray Enter or bang between commands does no harm.
  const Row l_rows[] = {
      {"-PF_Result 0", true},
      {"-PF_Result 2", true},
      {"-PF_Result 1", false},
      {"-PF_Result 3", false},
      {"-PF_Result 99", false},
      {"Bogus", false},
      {"-PF_Mode Bogus -PF_Mode", false},
      {"_Enter ! -PF_Mode", true},
      {"-PF_Points <move 1,2", false},
      {"!-PF_Mode", true},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    pf::RunResult l_result = run(std::string("-PF_Nested \"") + l_row.script + "\"\n");
    EXPECT_TRUE(containsInOrder(trimmed(l_result.records), {std::string("print \"RunScript ") +
                                                            (l_row.ok ? "true" : "false") + "\""}));
  }
  // An unknown name drops the rest of the text.
  pf::RunResult l_result = run("-PF_Nested \"-PF_Mode Bogus -PF_Mode\"\n");
  // One PF_Mode outcome, from before the unknown name; the second was dropped with the rest of the
  // text.
  EXPECT_EQ(std::count_if(l_result.commands.begin(), l_result.commands.end(),
                          [](auto const& p_outcome) { return p_outcome.command == L"PF_Mode"; }),
            1);
}

TEST_F(HostTest, RunScriptFromAPlainCommandIsRefused) {
  pf::RunResult l_result = run("-PF_PlainScript\n");
  // The refusal shows up as a note and a false return value. The calling command still ends in
  // success, so a caller has to look at the return value.
  EXPECT_TRUE(containsInOrder(trimmed(l_result.records),
                              {"note \"RunScript refused: PF_PlainScript is not a script command\"",
                               "print \"RunScript false\"", "end PF_PlainScript success"}));
  EXPECT_EQ(std::count_if(l_result.commands.begin(), l_result.commands.end(),
                          [](auto const& p_outcome) { return p_outcome.command == L"PF_Mode"; }),
            0);
}

TEST_F(HostTest, EventLogFollowsTheCommandLoop) {
  ASSERT_EQ(run("-PF_AddPoints 1\n").exitCode, 0);
  std::vector<std::string> const& l_log = host().eventLog();
  // The undo record encloses the command's own events: it opens before OnBeginCommand and closes
  // after OnEndCommand, with the object event in between.
  EXPECT_TRUE(
      containsInOrder(l_log, {"UndoEvent 1 1", "OnBeginCommand PF_AddPoints", "OnAddObject #1",
                              "OnEndCommand PF_AddPoints success", "UndoEvent 2 1"}));
}

// Lines read, then more events: the first lines stay as they were and the new ones follow them;
// cleared logs hold no line, read or not.
TEST_F(HostTest, EventLogReadBetweenEventsKeepsEveryLineInOrder) {
  ASSERT_EQ(run("-PF_AddPoints 1\n").exitCode, 0);
  // Copies the log on purpose. The later `l_log` is a reference, and comparing that with another
  // reference would compare the log with itself.
  const std::vector<std::string> l_first = host().eventLog();
  ASSERT_FALSE(l_first.empty());
  ASSERT_EQ(run("-PF_AddPoints 2\n").exitCode, 0);
  const std::vector<std::string>& l_log = host().eventLog();
  ASSERT_GT(l_log.size(), l_first.size());
  EXPECT_TRUE(std::equal(l_first.begin(), l_first.end(), l_log.begin()));
  // Searches just the part after the lines already read, so the events of the first command cannot
  // satisfy the expectations for the second.
  EXPECT_TRUE(
      containsInOrder({l_log.begin() + static_cast<std::ptrdiff_t>(l_first.size()), l_log.end()},
                      {"OnBeginCommand PF_AddPoints", "OnAddObject #2", "OnAddObject #3",
                       "OnEndCommand PF_AddPoints success"}));
  // Adds lines that have not been read yet, so the clearing that follows has both read and unread
  // lines to remove.
  ASSERT_EQ(run("-PF_AddPoints 1\n").exitCode, 0);
  host().session().clearLogs();
  EXPECT_TRUE(host().eventLog().empty());
}

TEST_F(HostTest, EchoZeroRecordsOnlyMessages) {
  // With echo off the begin and end records of the nested command vanish while its printed
  // messages stay. The absence is checked by counting, as the in-order search cannot show it.
  pf::RunResult l_result = run("-PF_Nested Echo=No \"-PF_Points 1,2 _Enter\"\n");
  auto l_records = trimmed(l_result.records);
  EXPECT_TRUE(containsInOrder(l_records, {"print \"point 1,2,0\"", "print \"RunScript true\""}));
  EXPECT_EQ(std::count(l_records.begin(), l_records.end(), "begin PF_Points scripted"), 0);
  // Nested records are indented one level further.
  pf::RunResult l_echo = run("-PF_Nested \"-PF_Mode\"\n");
  // Uses the untrimmed records, because the two extra spaces in front of the nested lines are what
  // is being checked.
  EXPECT_TRUE(containsInOrder(l_echo.records, {"script \"-PF_Mode\"", "  begin PF_Mode scripted",
                                               "  end PF_Mode success", "end PF_Nested success"}));
}

TEST_F(HostTest, ClosedScriptEndsInCancelAndKeepsTheFile) {
  // The nested text ends while the getter still wants points. It gets a cancel instead of reading
  // on into the file, so the file's next command is left intact and runs afterwards.
  pf::RunResult l_result = run("-PF_Nested \"-PF_Points 1,2\"\n-PF_Mode\n");
  auto l_records = trimmed(l_result.records);
  EXPECT_TRUE(containsInOrder(
      l_records, {"print \"point 1,2,0\"", "end PF_Points cancel", "print \"RunScript false\"",
                  "end PF_Nested success", "begin PF_Mode scripted"}));
}

TEST_F(HostTest, TypedScriptContinuesFromTheFileBelow) {
  pf::Session& l_session = host().session();
  // The session takes over the stream, which lies below the script text passed to RunScript. When
  // `1,2` is used up, the getter goes on with `3,4 _Enter` from here, in contrast to a nested
  // script that is closed.
  l_session.push(std::make_unique<pf::TokenStream>("below.tws", "3,4 _Enter -PF_Mode",
                                                   pf::TokenStream::Kind::File));
  EXPECT_TRUE(RhinoApp().RunScript(L"-PF_Points 1,2", 1));
  EXPECT_TRUE(
      containsInOrder(trimmed(records()), {"script \"-PF_Points 1,2\"", "print \"point 1,2,0\"",
                                           "print \"point 3,4,0\"", "end PF_Points success"}));
  // Only the getter read from below: the next command is still there.
  const pf::ScriptItem& l_next = l_session.top()->peek();
  EXPECT_EQ(l_next.text, L"-PF_Mode");
  // Removes the stream pushed above, along with the command still waiting in it, so it does not
  // stay on the session's stack.
  l_session.pop();
}

TEST_F(HostTest, GetterTable) {
  struct Row {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
    // Running out of input gives 6, while `!` and Escape give 0. A refused answer gives 2 even if
    // the command recovers: 500 is over the limit, 7 is then accepted and printed, and the run
    // still counts as failed.
    int exitCode;
  };
  // A toggle named without a value flips, so `Print=No` gives 0 and a later bare `Print` gives 1.
  // A list option named alone asks for its value in a prompt of its own, while `Mode=B` sets it at
  // once. Option numbers start at 1 but list values at 0, so C is mode 2. Later rows see Print=Yes
  // and Mode=A again, so settings do not carry over between runs.
  const std::vector<Row> l_rows = {
      {"ToggleWritesItsBool",
       "-PF_Points Print=No 1,2 Print 3,4 _Enter",
       {"print \"option 1 Print print=0 add=0 mode=0\"",
        "print \"option 1 Print print=1 add=0 mode=0\"", "print \"point 3,4,0\"",
        "end PF_Points success"},
       0},
      {"ListOptionTakesItsValue",
       "-PF_Points Mode C Mode=B _Enter",
       {"prompt \"Mode ( A  B  C )\" C", "print \"option 2 Mode print=1 add=0 mode=2\"",
        "prompt \"Point ( Print=Yes  Mode=C  Add=No  Reset )\" Mode=B",
        "print \"option 2 Mode print=1 add=0 mode=1\""},
       0},
      {"OptionIndexCountsFromOne",
       "-PF_Points Reset _Enter",
       {"print \"option 4 Reset print=1 add=0 mode=0\""},
       0},
      {"PromptListsOptions",
       "-PF_Points _Enter",
       {"prompt \"Point ( Print=Yes  Mode=A  Add=No  Reset )\" _Enter", "end PF_Points success"},
       0},
      {"EndOfInputCancels",
       "-PF_Points 1,2",
       {"print \"point 1,2,0\"", "starved \"Point ( Print=Yes  Mode=A  Add=No  Reset )\"",
        "end PF_Points cancel"},
       6},
      {"BangCancels", "-PF_Points !", {"end PF_Points cancel"}, 0},
      {"EscapeCancels", "-PF_Points <escape>", {"end PF_Points cancel"}, 0},
      {"OtherIsMiss", "-PF_Points <other> _Enter", {"print \"miss\"", "end PF_Points success"}, 0},
      {"RefusalReasksThenEndsStrictRun",
       "-PF_Number 500 7",
       {"refused 500 \"the number must be at most 100\"", "prompt \"Number <5>\" 7",
        "print \"number 7\""},
       2},
      {"NumberDefaultOnEnter", "-PF_Number _Enter", {"print \"number 5\""}, 0},
      {"NumberLimitsInclusive", "-PF_Number 100", {"print \"number 100\""}, 0},
      {"StringQuoted", "-PF_String \"a b\"", {"print \"string \\\"a b\\\"\""}, 0},
      {"StringOptionFirst", "-PF_String opt", {"print \"option Opt\""}, 0},
      {"StringWord", "-PF_String word", {"print \"string \\\"word\\\"\""}, 0},
      {"StringDefault", "-PF_String _Enter", {"print \"string \\\"dflt\\\"\""}, 0},
      {"RhinoGetStringEnterGivesEmpty",
       "-PF_RhinoString _Enter",
       {"prompt \"Name\" _Enter", "print \"string \\\"\\\"\"", "end PF_RhinoString success"},
       0},
      {"CommandIsNoStringAnswer",
       "-PF_String\n-PF_Mode",
       {"note \"no answer to \\\"Text <dflt> ( Opt )\\\": '-PF_Mode' starts a command\"",
        "end PF_String failure", "begin PF_Mode scripted"},
       6},
      {"OptionGetter",
       "-PF_Option Flag=On Size NPS_1/2 _Enter",
       {"print \"flag 1 size 1\"", "print \"flag 1 size 2\"", "end PF_Option success"},
       0},
      {"BadToggleValueEndsTheCommand",
       "-PF_Option Flag=Maybe _Enter",
       {"refused Flag=Maybe \"option 'Flag' takes no 'Maybe'; values offered: Off, On\"",
        "end PF_Option failure"},
       2},
      {"UnknownOptionEndsTheCommand",
       "-PF_Option Colour=Red _Enter",
       {"refused Colour=Red \"no option 'Colour'; options offered: Flag, Size\"",
        "end PF_Option failure"},
       2},
      {"UnknownListValueEndsTheCommand",
       "-PF_Option Size DN_80 _Enter",
       {"refused DN_80 \"option 'Size' takes no 'DN_80'; values offered: DN_25, DN_50, NPS_1/2\"",
        "end PF_Option failure"},
       2},
      {"NumberRefusedWithoutAcceptNumber",
       "-PF_Points 5 _Enter",
       {"refused 5 \"Point ( Print=Yes  Mode=A  Add=No  Reset )\""},
       2},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The newline ends the last command line. The script in the CommandIsNoStringAnswer row spans
    // two lines, and its second line must run as a command instead of being swallowed as the
    // string.
    pf::RunResult l_result = run(std::string(l_row.script) + "\n");
    EXPECT_EQ(l_result.exitCode, l_row.exitCode);
    EXPECT_TRUE(containsInOrder(trimmed(l_result.records), l_row.expected));
  }
}

TEST_F(HostTest, RefusalIsOnlyRecordedWhenLenient) {
  // Lenient mode records the refusal without stopping the script, so PF_Mode runs and the code is
  // 0. Strict mode is restored before the checks, as the other runs in a session expect it.
  host().session().setStrict(false);
  pf::RunResult l_result = run("-PF_Number 500 7\n-PF_Mode\n");
  host().session().setStrict(true);
  EXPECT_EQ(l_result.exitCode, 0);
  EXPECT_TRUE(containsInOrder(
      trimmed(l_result.records),
      {"refused 500 \"the number must be at most 100\"", "begin PF_Mode scripted"}));
}

TEST_F(HostTest, ObjectGetterPicksAndPreselects) {
  ASSERT_EQ(run("-PF_AddPoints 3\n").exitCode, 0);
  // The second pick of #3 is refused because it has already been picked, and the getter keeps
  // asking. The last pick names no object but a place, and takes the one found there, #2.
  pf::RunResult l_result = run("-PF_Pick <pick #3> <pick #3> <pick near 1.5,0.2,0> _Enter\n");
  EXPECT_TRUE(containsInOrder(
      trimmed(l_result.records),
      {"refused <pick #3> \"Objects\"", "print \"picked #3\"", "print \"picked #2\""}));
  // Clears the selection first, so that what the next getter finds preselected is exactly #1 and
  // the last object, #3.
  run("@unselect all\n@select #1 last\n");
  // No answer follows the command, yet it ends with code 0: the preselection was enough, and the
  // getter did not run out of input.
  pf::RunResult l_pre = run("-PF_Pick\n");
  EXPECT_EQ(l_pre.exitCode, 0);
  EXPECT_TRUE(
      containsInOrder(trimmed(l_pre.records), {"print \"picked #1\"", "print \"picked #3\""}));
}

// A preselection that the getter takes answers it: the next token is the next command.
TEST_F(HostTest, PreselectionReadsNoToken) {
  ASSERT_EQ(run("-PF_AddPoints 2\n").exitCode, 0);
  pf::RunResult const l_result = run("@select #2\n-PF_Pick -PF_Mode\n");
  EXPECT_EQ(l_result.exitCode, 0);
  std::vector<std::string> const l_records = trimmed(l_result.records);
  EXPECT_TRUE(containsInOrder(l_records, {"begin PF_Pick scripted", "print \"picked #2\"",
                                          "end PF_Pick success", "begin PF_Mode scripted"}));
  // Goes through the records one by one to show that no prompt for objects was written, which
  // containsInOrder cannot establish.
  for (std::string const& l_record : l_records)
    EXPECT_EQ(l_record.find("prompt \"Objects"), std::string::npos) << l_record;
}

TEST_F(HostTest, EveryPointIsMovedThenDrawnThenReturned) {
  // A typed point takes the same path as a click: mouse move, then draw, then result. Window
  // positions follow as 500 + x and 400 - y, so 10,20 gives 510,380; z has no influence. A bare
  // `<click>` uses the last moved point, which is moved and drawn a second time before it is
  // returned.
  pf::RunResult l_result = run(
      "-PF_Mouse <move 10,20,0> 3,4\n-PF_Mouse <click -5,5,1>\n-PF_Mouse <move 7,8,9> <click>\n");
  EXPECT_EQ(l_result.exitCode, 0);
  EXPECT_TRUE(containsInOrder(
      trimmed(l_result.records),
      {"print \"move 10,20,0 window 510,380\"", "print \"draw 10,20,0\"",
       "print \"move 3,4,0 window 503,396\"", "print \"draw 3,4,0\"", "print \"got 3,4,0\"",
       "print \"move -5,5,1 window 495,395\"", "print \"draw -5,5,1\"", "print \"got -5,5,1\"",
       "print \"move 7,8,9 window 507,392\"", "print \"draw 7,8,9\"",
       "print \"move 7,8,9 window 507,392\"", "print \"draw 7,8,9\"", "print \"got 7,8,9\""}));
}

// A transform getter calculates the transform at every point before the dynamic draw, which
// shows the rubber line and then the listed objects under that transform; a point without a
// transform shows no object. An object enters the list once.
TEST_F(HostTest, TransformGetterDrawsItsObjectsUnderEachPointsTransform) {
  run("-PF_AddPoints 2\n@select last\n");
  // The draw log names objects by runtime serial number, not by the number used in `@select`, so
  // the expected text is built from the live object. One object is selected, so the loop ends with
  // its serial.
  std::string l_serial;
  CRhinoObjectIterator l_it(doc());
  l_it.EnableSelectedFilter(true);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_serial = std::to_string(l_object->RuntimeSerialNumber());
  ASSERT_FALSE(l_serial.empty());
  // The draw log keeps growing across runs. Remembering its length here lets the comparison below
  // start with the first line these two commands write.
  std::size_t const l_start = host().session().logLines(pf::Session::Log::Draw).size();
  pf::RunResult l_result =
      run("-PF_Xform <move 0,0,0> <move 10,0,0> 20,5,0\n-PF_Xform <click 0,0,0>\n");
  EXPECT_EQ(l_result.exitCode, 0);
  // `added 1 0` shows the second attempt to list the same object being turned down. The list
  // starts empty for a new command, which is why the pair appears twice. At 0,0,0 no transform
  // results, so the second command returns its point with transform 0.
  EXPECT_TRUE(containsInOrder(
      trimmed(l_result.records),
      {"print \"added 1 0\"", "print \"calculate 0,0,0\"", "print \"draw 0,0,0\"",
       "print \"calculate 10,0,0\"", "print \"draw 10,0,0\"", "print \"calculate 20,5,0\"",
       "print \"draw 20,5,0\"", "print \"got 20,5,0 transform 1\"", "print \"added 1 0\"",
       "print \"calculate 0,0,0\"", "print \"draw 0,0,0\"", "print \"got 0,0,0 transform 0\""}));
  std::vector<std::string> const& l_log = host().session().logLines(pf::Session::Log::Draw);
  std::vector<std::string> l_draws;
  // Keeps the dynamic frames, the rubber lines and the objects, and cuts the text at the colour,
  // so the comparison depends on order and geometry alone.
  for (std::size_t l_i = l_start; l_i < l_log.size(); ++l_i)
    if (l_log[l_i].rfind("frame dynamic", 0) == 0 || l_log[l_i].rfind("line ", 0) == 0 ||
        l_log[l_i].rfind("object ", 0) == 0)
      l_draws.push_back(l_log[l_i].substr(0, l_log[l_i].find(" color")));
  EXPECT_EQ(
      l_draws,
      (std::vector<std::string>{
          "frame dynamic 0,0,0", "line 0,0,0 0,0,0", "frame dynamic 10,0,0", "line 0,0,0 10,0,0",
          "object #" + l_serial + " xform 1,0,0,10,0,1,0,0,0,0,1,0,0,0,0,1", "frame dynamic 20,5,0",
          "line 0,0,0 20,5,0", "object #" + l_serial + " xform 1,0,0,20,0,1,0,5,0,0,1,0,0,0,0,1",
          "frame dynamic 0,0,0", "line 0,0,0 0,0,0"}));
}

// A mouse move that replaces the point: dynamic drawing and the result get the new one, for
// moves, clicks and typed points alike.
TEST_F(HostTest, MouseMoveMayReplaceThePoint) {
  // The probe rounds the coordinates to whole numbers: 3.2,0.4,-0.6 becomes 3,0,-1 and 2.6,1.2
  // becomes 3,1,0. Drawing with the original point would print the fractions.
  pf::RunResult l_result =
      run("-PF_Grid <move 1.4,2.6,0> <click 3.2,0.4,-0.6>\n-PF_Grid 2.6,1.2\n");
  EXPECT_EQ(l_result.exitCode, 0);
  EXPECT_TRUE(
      containsInOrder(trimmed(l_result.records),
                      {"print \"draw 1,3,0\"", "print \"draw 3,0,-1\"", "print \"got 3,0,-1\"",
                       "print \"draw 3,1,0\"", "print \"got 3,1,0\""}));
  std::vector<std::string> const& l_draws = host().session().logLines(pf::Session::Log::Draw);
  // The frame in the draw log must carry the replaced point too, not just the text the command
  // prints.
  EXPECT_NE(std::find(l_draws.begin(), l_draws.end(), "frame dynamic 1,3,0"), l_draws.end());
}

// Typed points are construction-plane coordinates; event points stay world points.
TEST_F(HostTest, ConstructionPlaneDirective) {
  // The axes are made unit and perpendicular first: x becomes 0,1,0 and y becomes -1,0,0, so z
  // stays 0,0,1. The typed 1,2,3 is then 10,0,0 plus 0,1,0 plus -2,0,0 plus 0,0,3, which is 8,1,3.
  // The click with the same numbers is left as it is.
  pf::RunResult l_result = run(
      "@cplane origin=10,0,0 xaxis=0,2,0 yaxis=-1,0.5,0\n-PF_Mouse 1,2,3\n-PF_Mouse <click 1,2,3>\n"
      "@cplane world\n-PF_Mouse 1,2,3\n");
  EXPECT_EQ(l_result.exitCode, 0);
  EXPECT_TRUE(
      containsInOrder(trimmed(l_result.records),
                      {"print \"got 8,1,3\"", "print \"got 1,2,3\"", "print \"got 1,2,3\""}));
  // A new document has the world plane again.
  run("@cplane origin=0,0,5 xaxis=1,0,0 yaxis=0,1,0\n-_New\n");
  EXPECT_TRUE(containsInOrder(trimmed(run("-PF_Mouse 1,2,3\n").records), {"print \"got 1,2,3\""}));

  struct Row {
    const char* directive;
    const char* error;
  };
  // The three parts have a fixed order, and the axes must span a plane. A parallel pair and a zero
  // vector are both refused, since no frame can be built from either.
  const Row l_rows[] = {
      {"@cplane", "test.tws:1: @cplane takes world, or origin=P xaxis=V yaxis=V"},
      {"@cplane tilted", "test.tws:1: @cplane takes world, or origin=P xaxis=V yaxis=V"},
      {"@cplane origin=0,0,0 xaxis=1,0,0 yaxis=2,0,0",
       "test.tws:1: @cplane: the axes must be non-zero and not parallel"},
      {"@cplane origin=0,0,0 xaxis=0,0,0 yaxis=0,1,0",
       "test.tws:1: @cplane: the axes must be non-zero and not parallel"},
      {"@cplane xaxis=1,0,0 origin=0,0,0 yaxis=0,1,0",
       "test.tws:1: @cplane expects origin=x,y,z, not 'xaxis=1,0,0'"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.directive);
    pf::RunResult l_bad = run(std::string(l_row.directive) + "\n-PF_Mouse 1,2,3\n");
    EXPECT_EQ(l_bad.exitCode, 2);
    ASSERT_EQ(l_bad.errors.size(), 1u);
    EXPECT_EQ(l_bad.errors[0], l_row.error);
  }
}

TEST_F(HostTest, SettingDirectives) {
  // Reads the settings before they are touched, so the defaults are known and the later values can
  // be put down to the directives.
  EXPECT_TRUE(containsInOrder(trimmed(run("-PF_AppSettings\n").records),
                              {"print \"tracking 0xffffff ortho off angle 90\""}));
  // Switching ortho off leaves the angle at 22.5; the two are stored separately. The colour is
  // given with blue in the high byte, so 0x00FF80 has no blue, full green and red 0x80.
  pf::RunResult l_result =
      run("@setting tracking-color 0x00FF80\n@setting ortho on\n@setting ortho-angle 22.5\n"
          "-PF_AppSettings\n@setting ortho off\n-PF_AppSettings\n");
  EXPECT_EQ(l_result.exitCode, 0);
  EXPECT_TRUE(containsInOrder(trimmed(l_result.records),
                              {"print \"tracking 0x00ff80 ortho on angle 22.5\"",
                               "print \"tracking 0x00ff80 ortho off angle 22.5\""}));
  struct Row {
    const char* directive;
    const char* error;
  };
  // The colour 0x1000000 is one above the largest value of six hex digits and is refused instead
  // of being cut down to black. A negative angle and an unknown name are refused as well.
  const Row l_rows[] = {
      {"@setting ortho", "test.tws:1: @setting takes a name and a value"},
      {"@setting ortho maybe", "test.tws:1: @setting ortho expects on or off, not 'maybe'"},
      {"@setting tracking-color red",
       "test.tws:1: @setting tracking-color expects 0xBBGGRR, not 'red'"},
      {"@setting tracking-color 0x1000000",
       "test.tws:1: @setting tracking-color expects 0xBBGGRR, not '0x1000000'"},
      {"@setting selected-color yellow",
       "test.tws:1: @setting selected-color expects 0xBBGGRR, not 'yellow'"},
      {"@setting ortho-angle -5",
       "test.tws:1: @setting ortho-angle expects a positive number, not '-5'"},
      {"@setting speed 3", "test.tws:1: unknown setting 'speed'"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.directive);
    pf::RunResult l_bad = run(std::string(l_row.directive) + "\n-PF_AppSettings\n");
    EXPECT_EQ(l_bad.exitCode, 2);
    ASSERT_EQ(l_bad.errors.size(), 1u);
    EXPECT_EQ(l_bad.errors[0], l_row.error);
  }
}

TEST_F(HostTest, StarvationLimitStopsALoopingCommand) {
  // The command keeps asking after a cancel and would not end by itself. After its one point it is
  // starved 17 times; then the limit is recorded and the host ends it with code 4.
  pf::RunResult l_result = run("-PF_Loop 1,2\n");
  EXPECT_EQ(l_result.exitCode, 4);
  auto l_records = trimmed(l_result.records);
  EXPECT_EQ(std::count(l_records.begin(), l_records.end(), "starved \"Again\""), 17);
  EXPECT_TRUE(containsInOrder(l_records, {"starved-limit", "end PF_Loop cancel"}));

  host().session().setStrict(false);
  // The same loop in lenient mode. Strict mode is set back right after the run, before the checks.
  pf::RunResult l_lenient = run("-PF_Loop\n");
  host().session().setStrict(true);
  // Lenient: the run goes on, the command counts as cancelled for want of input.
  EXPECT_EQ(l_lenient.exitCode, 6);
  EXPECT_TRUE(containsInOrder(trimmed(l_lenient.records), {"starved-limit", "end PF_Loop cancel"}));
}

TEST_F(HostTest, EscapedExceptionIsRecordedAndGivesCode5) {
  pf::RunResult l_result = run("-PF_Throw\n-PF_Mode\n");
  // Code 5 sets an escaped exception apart from a plain failure, which gives 6. The host catches
  // it, ends the command as a failure and goes on, so PF_Mode still succeeds.
  EXPECT_EQ(l_result.exitCode, 5);
  EXPECT_TRUE(containsInOrder(trimmed(l_result.records),
                              {"host-error \"RunCommand PF_Throw\" \"probe failure\"",
                               "end PF_Throw failure", "end PF_Mode success"}));
}

TEST_F(HostTest, UndoInEndCommandRollsBackNestedScripts) {
  // One point exists beforehand, so the rollback has something it must not remove.
  ASSERT_EQ(run("-PF_AddPoints 1\n").exitCode, 0);
  const pf::testing::DocumentSnapshot l_before(doc());
  // PF_UndoNext arms the next command to undo at its end. The nested commands add three points,
  // and a single undo takes them all back, so their changes belong to the record of the outer
  // command.
  pf::RunResult l_clean = run("-PF_UndoNext\n-PF_Nested \"-PF_AddPoints 2 -PF_AddPoints 1\"\n");
  EXPECT_TRUE(containsInOrder(
      trimmed(l_clean.records),
      {"print \"RunScript true\"", "print \"undo at end: EndUndoRecord true, Undo true\"",
       "end PF_Nested success"}));
  // Compares whole snapshots, because a matching object count alone could hide changed contents.
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

TEST_F(HostTest, CommandWithUndoOffOpensNoRecord) {
  const int l_records = doc().UndoRecordCount();
  ASSERT_EQ(run("-PF_NoUndo\n").exitCode, 0);
  EXPECT_EQ(doc().UndoRecordCount(), l_records);
  // The counterpart: an ordinary command raises the same counter by exactly one, so the unchanged
  // count above is not due to a counter that never moves.
  ASSERT_EQ(run("-PF_AddPoints 1\n").exitCode, 0);
  EXPECT_EQ(doc().UndoRecordCount(), l_records + 1);
}

TEST_F(HostTest, PrintFormats) {
  // The percent sign comes from the argument and must be printed as it is, not read as the start
  // of another format.
  RhinoApp().Print("%s\n", "50%");
  // In the wide form `%s` takes a wide string and `%S` a narrow one, the Microsoft convention,
  // where standard C would read them differently. `%5.2f` pads 3.14 to five characters, which
  // explains the space in the expected text.
  RhinoApp().Print(L"%d|%5.2f|%ls|%s|%S|%%|%g\n", 7, 3.14159, L"wide", L"w2", "narrow", 0.5);
  // One call with two lines makes two records, and the newlines themselves do not appear in them.
  RhinoApp().Print(L"two\nlines\n");
  RhinoApp().Print("%-4s|%3d|%x\n", "ab", 5, 255);
  EXPECT_TRUE(containsInOrder(trimmed(records()),
                              {"print \"50%\"", "print \"7| 3.14|wide|w2|narrow|%|0.5\"",
                               "print \"two\"", "print \"lines\"", "print \"ab  |  5|ff\""}));
}

TEST_F(HostTest, DirectivesAnswerEchoListFault) {
  pf::RunResult l_result =
      run("@answer msgbox Yes \"Caption\"\n@echo \"hello there\"\n-PF_AddPoints 2\n@select "
          "#2\n@list\n");
  EXPECT_EQ(l_result.exitCode, 0);
  // Nothing in this script opens a message box, so the queued answer is still waiting and can be
  // inspected with its quoted caption.
  ASSERT_EQ(host().answers().size(), 1u);
  EXPECT_EQ(host().answers().front().text(), "msgbox Yes \"Caption\"");
  auto l_records = trimmed(l_result.records);
  EXPECT_TRUE(containsInOrder(l_records, {"note \"hello there\"", "list 2 objects"}));
  auto l_selected = std::find_if(l_records.begin(), l_records.end(), [](auto const& p_line) {
    return p_line.rfind("1 #2 point ", 0) == 0;
  });
  ASSERT_NE(l_selected, l_records.end());
  EXPECT_NE(l_selected->find(" selected"), std::string::npos);

  run("@fault uuid\n");
  ON_UUID l_id;
  // The fault strikes once: the first request for an id fails and the next one works.
  EXPECT_FALSE(ON_CreateUuid(l_id));
  EXPECT_TRUE(ON_CreateUuid(l_id));
  run("@fault profile-readonly\n");
  EXPECT_FALSE(host().profile().SaveProfileInt(L"S", L"e", 1));
}

TEST_F(HostTest, ProfileStoreRefusals) {
  CRhinoProfileContext& l_profile = host().profile();
  EXPECT_FALSE(l_profile.SaveProfileInt(L"S", L"", 1));
  // One byte above 1 MiB. This size is refused, and exactly 1048576 bytes are accepted below, so
  // the limit itself is still allowed.
  std::vector<unsigned char> l_big(1024 * 1024 + 1, 1);
  EXPECT_FALSE(l_profile.SaveProfileBuffer(L"S", L"big", l_big.data(),
                                           static_cast<unsigned long>(l_big.size())));
  EXPECT_TRUE(l_profile.SaveProfileBuffer(L"S", L"ok", l_big.data(), 1024 * 1024));
  int l_value = 3;
  // The entry holds a buffer, so reading it as an integer fails, and the caller's value of 3 is
  // left alone.
  EXPECT_FALSE(l_profile.LoadProfileInt(L"S", L"ok", l_value));
  EXPECT_EQ(l_value, 3);
}

TEST(ProfileText, RoundTripsEveryType) {
  CRhinoProfileContext l_profile;
  l_profile.SaveProfileBool(L"Plug", L"flag", true);
  l_profile.SaveProfileInt(L"Plug", L"count#", -12);
  l_profile.SaveProfileDouble(L"Plug\\Cmd", L"ratio", 0.1);
  // The value contains what the text format itself uses: quotes, a colon with a type name, an
  // equals sign and a line break, plus a character outside ASCII. Without proper escaping it would
  // be read back as several entries or cut short.
  l_profile.SaveProfileString(L"Plug\\Cmd", L"last added component 1",
                              L"a \"q\" : int = 3\n\u00e9");
  const unsigned char l_bytes[] = {0, 1, 0xfe};
  l_profile.SaveProfileBuffer(L"Plug", L"blob", l_bytes, 3);
  // A null pointer is acceptable together with a length of zero, and the empty entry has to
  // survive the round trip.
  l_profile.SaveProfileBuffer(L"Plug", L"empty", nullptr, 0);
  CRhinoProfileContext l_read;
  l_read.fromText(l_profile.toText(), "profile.txt");
  EXPECT_EQ(l_read.toText(), l_profile.toText());
  ON_wString l_text;
  ASSERT_TRUE(l_read.LoadProfileString(L"Plug\\Cmd", L"last added component 1", l_text));
  EXPECT_EQ(l_text, ON_wString(L"a \"q\" : int = 3\n\u00e9"));
  double l_ratio = 0;
  ASSERT_TRUE(l_read.LoadProfileDouble(L"Plug\\Cmd", L"ratio", l_ratio));
  // Exact equality: the text must carry enough digits for 0.1 to come back as the same double.
  EXPECT_EQ(l_ratio, 0.1);
  unsigned char l_buffer[2];
  unsigned long l_size = 2;
  // The buffer is one byte too small. The call fails, but it reports the needed size of 3, so a
  // caller can allocate and try again.
  EXPECT_FALSE(l_read.LoadProfileBuffer(L"Plug", L"blob", l_buffer, l_size));
  EXPECT_EQ(l_size, 3u);
  // Four ways to be malformed: an entry before any section, a value that does not fit its type, a
  // line without an entry's form and a section header that is not closed.
  for (const char* l_bad :
       {"x : int = 1\n", "[S]\nx : int = one\n", "[S]\nnothing here\n", "[S\n"}) {
    SCOPED_TRACE(l_bad);
    EXPECT_THROW(l_read.fromText(l_bad, "p.txt"), std::runtime_error);
  }
}

// A profile that cannot be written is named with the system's reason, and no temporary file
// is left beside it.
TEST(ProfileText, AFailedWriteNamesTheProfileAndTheReason) {
  // The process id in the name keeps test runs that happen at the same time out of each other's
  // directory.
  const std::filesystem::path l_dir =
      std::filesystem::temp_directory_path() / ("pf_host_profile_" + std::to_string(::getpid()));
  // Creates a directory where the profile file should go, so writing to that path fails with "Is a
  // directory". The other row fails because /dev/null is a file and can have no children.
  std::filesystem::create_directories(l_dir / "profile.txt");
  CRhinoProfileContext l_profile;
  l_profile.SaveProfileInt(L"Plug", L"count", 1);
  struct Row {
    std::string path;
    std::string message;
  } const l_rows[] = {
      {"/dev/null/profile.txt", "/dev/null/profile.txt: cannot write the profile: Not a directory"},
      {(l_dir / "profile.txt").string(),
       (l_dir / "profile.txt").string() + ": cannot write the profile: Is a directory"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.path);
    try {
      l_profile.writeFile(l_row.path);
      // Reached if nothing was thrown. Without it a write that wrongly succeeds would leave the
      // row without a check and pass.
      ADD_FAILURE() << "written";
    } catch (std::runtime_error const& l_error) {
      EXPECT_EQ(std::string(l_error.what()), l_row.message);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(l_dir / "profile.txt.tmp"));
  // The checks above are non-fatal, so a failed one does not keep the directory from being
  // removed.
  std::filesystem::remove_all(l_dir);
}

}  // namespace
