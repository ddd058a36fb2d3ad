// Posted commands: run in the next command's pre-run, in order, with undo recording off, and
// recording restored on every way out.
#include "support.h"

#include "hostkit/ScriptCommand.h"
#include "tracekit/File.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hostkit_test {
namespace {

// The list of posted commands is static and outlives a test, and several tests below leave entries
// in it on purpose. It is therefore emptied before the base fixture is taken down.
class Posted : public HostkitTest {
 protected:
  void TearDown() override {
    hostkit::ScriptCommand::Clear_RequiredCommands();
    HostkitTest::TearDown();
  }
  // Counts the printed lines equal to the whole quoted text, so a longer line that contains the
  // text does not count.
  std::size_t countPrints(std::string const& p_text) {
    std::vector<std::string> const l_prints = prints();
    return static_cast<std::size_t>(
        std::count(l_prints.begin(), l_prints.end(), pf::quoted(p_text)));
  }
};

// The last sentence names HKP_RunPosted because the probe plug-in has registered that command.
// Without such a command the message ends earlier, as the final test of this file shows.
std::wstring postingMessage(std::wstring const& p_name) {
  return L"The command '" + p_name +
         L"' has been posted.\nIt will be executed before next execution of a Tubewright "
         L"command.\n\nYou can run it directly or run 'HKP_RunPosted'.";
}

TEST_F(Posted, RunBeforeTheNextCommandInOrderWithRecordingOff) {
  run("-HKP_End normal change\n");  // leaves an undo record behind
  ASSERT_EQ(doc().UndoRecordCount(), 1);
  run("-HKP_Post 1 2 _Enter\n");
  // Each posting raises an alert of its own, in the order of the words given to HKP_Post.
  EXPECT_EQ(messageBoxes(),
            (std::vector<std::string>{alertRecord(postingMessage(L"HKP_Posted1")),
                                      alertRecord(postingMessage(L"HKP_Posted2"))}));
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());

  // Clearing the transcript and the logs limits the checks that follow to what the next command
  // does.
  host().session().clearTranscript();
  host().session().clearLogs();
  pf::RunResult const l_run = run("-HKP_End normal keep\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_End"), 0);
  EXPECT_EQ(prints(), (std::vector<std::string>{"\"HKP_Posted1 recording off scripted\"",
                                                "\"HKP_Posted2 recording off scripted\""}));
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
  EXPECT_TRUE(doc().UndoRecordingIsEnabled());
  // The earlier record was discarded; nothing the posted commands did was recorded.
  EXPECT_EQ(doc().UndoRecordCount(), 0);
  // One point comes from the first HKP_End and one from each of the two posted commands. The last
  // HKP_End ran with "keep" and added none.
  EXPECT_EQ(doc().LiveObjects().size(), 3u);
  // The status line is set before each posted command and emptied after it, so no stale name
  // remains between two of them.
  EXPECT_EQ(host().statusLog(),
            (std::vector<std::string>{"message \"Running 'HKP_Posted1'...\"", "message \"\"",
                                      "message \"Running 'HKP_Posted2'...\"", "message \"\""}));
}

// The second posting finds the command already listed and is ignored without a word. The single
// run afterwards confirms that there was just one entry.
TEST_F(Posted, PostingTwiceGivesOneEntryAndOneMessage) {
  run("-HKP_Post 1 1 _Enter\n");
  EXPECT_EQ(messageBoxes().size(), 1u);
  run("-HKP_RunPosted\n");
  EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 1u);
}

// The missing dash makes this run interactive, and the posted commands report the same mode, so
// they inherit it from the command that triggers them. They print before HKP_RunPosted does,
// because they run in its pre-run.
TEST_F(Posted, RunPostedRunsThemAllOnItsOwnDocument) {
  run("-HKP_Post 1 2 _Enter\n");
  run("HKP_RunPosted\n");
  EXPECT_EQ(prints(), (std::vector<std::string>{
                          "\"posted yes\"", "\"HKP_Posted1 recording off interactive\"",
                          "\"HKP_Posted2 recording off interactive\"", "\"HKP_RunPosted ran\""}));
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
  // An empty list changes nothing: the run's document is untouched.
  run("-HKP_End normal keep\n");
  // The list is empty by now, so HKP_End starts without a posted pass, and with "keep" it makes no
  // change of its own.
  EXPECT_FALSE(hostkit::Command::HasChangedThenFailed(pf::findCommand(L"HKP_End")));
}

// HKP_RunPosted is posted and then started directly. Running its own entry from its pre-run would
// execute it twice, so the entry is only taken off the list and the others run as usual.
TEST_F(Posted, TheRunningCommandIsRemovedWithoutRunningTwice) {
  run("-HKP_Post run 1 _Enter\n");
  run("-HKP_RunPosted\n");
  EXPECT_EQ(countPrints("HKP_RunPosted ran"), 1u);
  EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 1u);
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
}

// A posted command that ends with a CommandException counts as dealt with: it leaves the list, the
// pass goes on, and the command that triggered the pass still ends with 0.
TEST_F(Posted, ACancelledPostedCommandIsDroppedAndTheNextRuns) {
  run("-HKP_Post cancel 1 _Enter\n");
  pf::RunResult const l_run = run("-HKP_End normal keep\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_End"), 0);
  EXPECT_EQ(countPrints("HKP_PostedCancel recording off scripted"), 1u);
  EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 1u);
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
  EXPECT_TRUE(doc().UndoRecordingIsEnabled());
}

// An exception other than a CommandException stops the pass. The failing command and those behind
// it stay posted, and the body of the triggering command is never reached, since the failure
// happens in its pre-run.
TEST_F(Posted, AFailingPostedCommandRestoresRecordingAndStaysPosted) {
  run("-HKP_Post throw 2 _Enter\n");
  // Removes the posting alerts, so the list of boxes below holds the failure alone.
  host().session().clearTranscript();
  pf::RunResult const l_run = run("-HKP_RunPosted\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_RunPosted"), 3);
  EXPECT_EQ(messageBoxes(), (std::vector<std::string>{alertRecord(std::string("posted failure"))}));
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());
  EXPECT_EQ(countPrints("HKP_Posted2 recording off scripted"), 0u);
  EXPECT_EQ(countPrints("HKP_RunPosted ran"), 0u);
  // Nothing the failed run changed was recorded (its pre-run switched recording off): the
  // shell's rollback is not asked to undo it, and finds recording on again.
  EXPECT_FALSE(hostkit::Command::HasChangedThenFailed(pf::findCommand(L"HKP_RunPosted")));
  EXPECT_EQ(countPrints("rollback refused: l_status"), 0u);
  EXPECT_TRUE(doc().UndoRecordingIsEnabled());

  // Both are tried again before the next command.
  host().session().clearTranscript();
  run("-HKP_RunPosted\n");
  // The transcript was cleared just before, so this counts the second attempt only.
  EXPECT_EQ(countPrints("HKP_PostedThrow recording off scripted"), 1u);
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());
}

// A posted command that fails and posts itself again (a retry) runs once per pass and stays
// posted for the next command; the commands after it run.
TEST_F(Posted, APostedCommandPostingItselfAgainStaysForTheNextCommand) {
  // HKP_PostedAgain posts itself and then fails with status 3. As that is a CommandException, the
  // pass continues with HKP_Posted1.
  run("-HKP_Post again 1 _Enter\n");
  host().session().clearTranscript();
  pf::RunResult const l_run = run("-HKP_End normal keep\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_End"), 0);
  EXPECT_EQ(countPrints("HKP_PostedAgain recording off scripted"), 1u);
  EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 1u);
  // The box comes from the posting made during the run. It appears although a command that is
  // still waiting in the list gets no second message, so posting from within the command's own run
  // counts as a new entry.
  EXPECT_EQ(messageBoxes(),
            (std::vector<std::string>{alertRecord(postingMessage(L"HKP_PostedAgain"))}));
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());

  host().session().clearTranscript();
  run("-HKP_End normal keep\n");
  EXPECT_EQ(countPrints("HKP_PostedAgain recording off scripted"), 1u);
  // HKP_Posted1 finished in the first pass and left the list, so only the retry runs now.
  EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 0u);
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());
}

// What the posted commands changed is not the failing command's to roll back: only its own
// change is undone.
TEST_F(Posted, AFailingCommandRollsBackItsOwnChangeOnly) {
  // Both rows fail with status 3 after a posted command has added its point. They differ only in
  // whether HKP_End adds a point too, and that alone decides if a rollback is due.
  struct Row {
    char const* change;
    bool changedThenFailed;
  } const l_rows[] = {{"keep", false}, {"change", true}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.change);
    SetUp();
    run("-HKP_Post 1 _Enter\n");
    host().session().clearTranscript();
    pf::RunResult const l_run = run(std::string("-HKP_End status3 ") + l_row.change + "\n");
    EXPECT_EQ(resultOf(l_run, L"HKP_End"), 3);
    EXPECT_EQ(countPrints("HKP_Posted1 recording off scripted"), 1u);
    EXPECT_EQ(hostkit::Command::HasChangedThenFailed(pf::findCommand(L"HKP_End")),
              l_row.changedThenFailed);
    EXPECT_EQ(countPrints("rollback refused: l_status"), 0u);
    // A command that ends by a plain status raises no alert. The boxes from the posting were
    // cleared along with the transcript.
    EXPECT_TRUE(messageBoxes().empty());
    // With "keep" one point was ever added. With "change" there were two, and the rollback removed
    // the one from HKP_End.
    EXPECT_EQ(doc().LiveObjects().size(), 1u) << "the posted command's point";
  }
}

TEST_F(Posted, ANullCommandIsRefused) {
  pf::RunResult const l_run = run("-HKP_Post null _Enter\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_Post"), 3);
  std::vector<std::string> const l_boxes = messageBoxes();
  ASSERT_EQ(l_boxes.size(), 1u);
  // The number after "line " is left open, so edits to that source file do not break the test.
  EXPECT_NE(l_boxes[0].find("Assertion failed in file 'hostkit/ScriptCommand.cpp', line "),
            std::string::npos);
  // The failed expression is just "p", and the quote that ends the box text follows it directly.
  EXPECT_NE(l_boxes[0].find(" : p\""), std::string::npos) << l_boxes[0];
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
}

}  // namespace
}  // namespace hostkit_test

namespace hostkit_test {
namespace {

// A command made without any plug-in, for the test below. The nil id is enough, as it is only
// posted and never started.
class LocalCommand : public hostkit::ScriptCommand {
 public:
  LocalCommand() : ScriptCommand(ON_nil_uuid, L"LocalCommand") {}

 protected:
  void run(bool) override {}
};

TEST(PostedWithoutRunPosted, MessageNamesOnlyThePostedCommand) {
  // The probe plug-in registers its HKP_RunPosted for the whole process. With it loaded the
  // message would gain a sentence, so the shorter form can be tested only where no host exists.
  if (pf::Host::current()) GTEST_SKIP() << "the probe's run command is loaded in this process";
  LocalCommand l_command;
  traceFile();
  // The trace file may already hold text from other tests, so only what is added after this point
  // is compared.
  std::size_t const l_start = traceText().size();
  hostkit::ScriptCommand::Add_RequiredCommand(&l_command);
  hostkit::ScriptCommand::Add_RequiredCommand(&l_command);
  // The comparison covers all new text, which also proves that the second posting of the same
  // command wrote nothing.
  EXPECT_EQ(traceText().substr(l_start),
            "\nAlert\nThe command 'LocalCommand' has been posted.\nIt will be executed before next "
            "execution of a Tubewright command.\n\nYou can run it directly.\n");
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());
  // The list was given the address of a local object, so it has to be emptied before the test
  // returns.
  hostkit::ScriptCommand::Clear_RequiredCommands();
  EXPECT_FALSE(hostkit::ScriptCommand::Has_RequiredCommand());
}

}  // namespace
}  // namespace hostkit_test
