// Scripted input taken as typed, through the headless host with the real plug-in: an option the
// prompt does not offer, a value its option does not take, a token that starts the next
// command, a cancel after picks and a pick away from every target each end or refuse before
// anything changes, with the reason in the record and on stderr. Each row gives the command
// line, the record, the exit status, the stderr line and the outcome; the document's snapshot
// is compared before and after.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "sample.h"

namespace scripted_input_test {

namespace {

using twtest::transcriptOf;

// A DN 50 run on the piping layer: a pipe along x from the origin to the elbow at 2000,0,0 and
// a pipe along y up to 2000,1500,0 (nominal circles of radius 25).
std::string const g_run =
    "-_New\n-TWP_UseLayer \"Piping network\"\n"
    "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 "
    "_Enter\n";

// A valve placed on the first pipe.
std::string const g_valve = "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n";

struct Row {
  char const* name;
  std::string setup;  // run after g_run, before the snapshot
  std::string script;
  std::string record;  // a record of the run holds it
  int exitCode;
  std::string stderrLine;  // a stderr line holds it ("": no stderr line)
  std::string command;
  std::string outcome;  // the command's end record
  bool unchanged;       // the document is as before
};

class ScriptedInputTest : public twtest::SampleHostTest {
 protected:
  void check(Row const& p_row) {
    SCOPED_TRACE(p_row.name);
    ASSERT_EQ(run(g_run + p_row.setup).exitCode, 0);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(p_row.script);
    EXPECT_EQ(l_run.exitCode, p_row.exitCode) << transcriptOf(l_run);
    if (!p_row.record.empty()) {
      EXPECT_TRUE(has(l_run, p_row.record)) << transcriptOf(l_run);
    }
    if (p_row.stderrLine.empty()) {
      EXPECT_EQ(l_run.errors, std::vector<std::string>{});
    } else {
      bool l_found = false;
      for (std::string const& l_line : l_run.errors)
        l_found = l_found || l_line.find(p_row.stderrLine) != std::string::npos;
      EXPECT_TRUE(l_found) << p_row.stderrLine << "\n" << transcriptOf(l_run);
    }
    EXPECT_EQ(outcome(l_run, p_row.command), "end " + p_row.command + " " + p_row.outcome)
        << transcriptOf(l_run);
    if (p_row.unchanged) {
      EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
    } else {
      EXPECT_NE(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
    }
    EXPECT_EQ(twtest::developerText(transcriptOf(l_run)), "");
  }
};

// An option name the prompt does not offer, or a value its option does not take, ends the
// command as a failure before it changes anything; the line's rest is skipped.
TEST_F(ScriptedInputTest, OptionsNotOfferedEndTheCommand) {
  Row const l_rows[] = {
      {"a misspelt toggle with a value", "", "-_TW_Rotate RotateNeighbors=True 1960,0,0 90\n",
       "refused RotateNeighbors=True \"no option 'RotateNeighbors'; options offered: ", 2,
       "test.tws:1: refused 'RotateNeighbors=True': no option 'RotateNeighbors'; options "
       "offered: ",
       "TW_Rotate", "failure", true},
      {"a misspelt option alone", "", "-_TW_Rotate RotateNeighbors 1960,0,0 90\n",
       "refused RotateNeighbors \"no option 'RotateNeighbors'", 2,
       "test.tws:1: refused 'RotateNeighbors': no option 'RotateNeighbors'", "TW_Rotate", "failure",
       true},
      {"a list value the option does not take", "",
       "-_TW_Disconnect Completion=Whole 1000,0,0 _Enter\n",
       "refused Completion=Whole \"option 'Completion' takes no 'Whole'; values offered: "
       "CoaxialSection, NoCompletion, SameDNsection\"",
       2, "test.tws:1: refused 'Completion=Whole': option 'Completion' takes no 'Whole'",
       "TW_Disconnect", "failure", true},
      {"a toggle value the option does not take", "",
       "-_TW_Disconnect Disconnect=Some 1000,0,0 _Enter\n",
       "refused Disconnect=Some \"option 'Disconnect' takes no 'Some'; values offered: "
       "AllCircles, SelectionBorder\"",
       2, "option 'Disconnect' takes no 'Some'", "TW_Disconnect", "failure", true},
      {"an option name of another command", "",
       "-_TW_CreatePipeline Pipe \"ASME/Sch40\" 5000,0,0 6000,0,0 _Enter\n",
       "refused Pipe \"no option 'Pipe'; options offered: ", 2,
       "test.tws:1: refused 'Pipe': no option 'Pipe'", "TW_CreatePipeline", "failure", true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// A token that starts a command answers no prompt: the command waiting ends as a failure with
// the reason, and the next command runs.
TEST_F(ScriptedInputTest, ACommandIsNoAnswer) {
  Row const l_rows[] = {
      {"the family prompt meets the next command", "",
       "-_TW_AddComponent 1000,0,0\n-TWP_UseLayer \"Piping network\"\n", "end TWP_UseLayer success",
       6,
       "test.tws:1: command 'TW_AddComponent' failed: no answer to \"Choose component\": "
       "'-TWP_UseLayer' starts a command",
       "TW_AddComponent", "failure", true},
      {"a point prompt meets the next command", "",
       "-_TW_Disconnect\n-TWP_UseLayer \"Piping network\"\n", "end TWP_UseLayer success", 6,
       "test.tws:1: command 'TW_Disconnect' failed: no answer to \"Pick object(s) to disconnect",
       "TW_Disconnect", "failure", true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// Escape typed by the script is a cancel: what was picked before it is not committed.
TEST_F(ScriptedInputTest, EscapeCommitsNothing) {
  Row const l_rows[] = {
      {"Escape after one pick to disconnect", "", "-_TW_Disconnect 1000,0,0 !\n",
       "prompt \"Pick object(s) to disconnect (right-click to finish)", 0, "", "TW_Disconnect",
       "cancel", true},
      {"Escape at once to disconnect", "", "-_TW_Disconnect !\n", "", 0, "", "TW_Disconnect",
       "cancel", true},
      {"Escape at once to mirror", "", "-_TW_Mirror !\n", "", 0, "", "TW_Mirror", "cancel", true},
      {"Escape after a pick to mirror", "", "-_TW_Mirror 1000,0,0 !\n", "", 0, "", "TW_Mirror",
       "cancel", true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// A scripted pick takes a target only within the pick radius of it (10 by default, model
// units); farther, it is refused with the distance and the prompt asks again.
TEST_F(ScriptedInputTest, PicksTakeTargetsWithinThePickRadius) {
  Row const l_rows[] = {
      {"on the pipe's axis", "", "-_TW_Disconnect 1000,0,0 _Enter\n", "", 0, "", "TW_Disconnect",
       "success", false},
      {"9 beside the pipe's nominal circle", "", "-_TW_Disconnect 1000,34,0 _Enter\n", "", 0, "",
       "TW_Disconnect", "success", false},
      {"20 beside it", "", "-_TW_Disconnect 1000,45,0 !\n",
       "refused 1000,45,0 \"no piping object within the pick radius (10.0) of the point: the "
       "nearest one is 20.0 away\"",
       2, "test.tws:1: refused '1000,45,0': no piping object within the pick radius (10.0)",
       "TW_Disconnect", "cancel", true},
      {"20 beside it with a pick radius of 20", "",
       "@setting pick-radius 20\n-_TW_Disconnect 1000,45,0 _Enter\n@setting pick-radius 10\n", "",
       0, "", "TW_Disconnect", "success", false},
      {"far from every object", "", "-_TW_Disconnect 90000,90000,0 !\n",
       "refused 90000,90000,0 \"no piping object within the pick radius (10.0) of the point", 2,
       "refused '90000,90000,0'", "TW_Disconnect", "cancel", true},
      {"a join whose second end is picked on nothing", "",
       "-_TW_Connect 2000,1500,0 90000,90000,0 !\n",
       "refused 90000,90000,0 \"no piping object within the pick radius", 2,
       "refused '90000,90000,0'", "TW_Connect", "cancel", true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// The components' pickers: a pick takes a component within the pick radius of it, or is
// refused.
TEST_F(ScriptedInputTest, ComponentPicksTakeTargetsWithinThePickRadius) {
  Row const l_rows[] = {
      {"a replacement picked 1000 from the valve", g_valve, "-_TW_Replace 1000,1000,0 !\n",
       "refused 1000,1000,0 \"no piping object within the pick radius", 2, "refused '1000,1000,0'",
       "TW_Replace", "cancel", true},
      {"a replacement picked on nothing, then Escape", g_valve, "-_TW_Replace 90000,90000,0 !\n",
       "refused 90000,90000,0", 2, "refused '90000,90000,0'", "TW_Replace", "cancel", true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// Typed numbers are taken exactly or refused with the domain and the nearest allowed value,
// never clamped; a distance typed before there is a pipe to measure it along is refused.
TEST_F(ScriptedInputTest, TypedNumbersAreNotClamped) {
  Row const l_rows[] = {
      {"a cut on the pipe", "", "-_TW_Cut 1000,0,0\n", "", 0, "", "TW_Cut", "success", false},
      {"a cut 5000 along a shorter pipe", "", "-_TW_Cut <move 1000,0,0> 5000 !\n",
       "refused 5000 \"the distance must be from 0 to 1950: the nearest allowed value is 1950\"", 2,
       "test.tws:1: refused '5000': the distance must be from 0 to 1950", "TW_Cut", "failure",
       true},
      {"a cut at a distance before any point", "", "-_TW_Cut 500 !\n",
       "refused 500 \"no line to measure the distance along yet: a point comes first\"", 2,
       "refused '500'", "TW_Cut", "failure", true},
      {"a stretch longer than the pipes can take", "", "-_TW_Stretch 0,0,0 0,0,0 5000 !\n",
       "refused 5000 \"the stretch must be at most 1950: the nearest allowed value is 1950\"", 2,
       "test.tws:1: refused '5000': the stretch must be at most 1950", "TW_Stretch", "cancel",
       true},
  };
  for (Row const& l_row : l_rows) check(l_row);
}

// The pick radius is a positive number.
TEST_F(ScriptedInputTest, PickRadiusSetting) {
  pf::RunResult const l_run = run("@setting pick-radius 0\n");
  EXPECT_EQ(l_run.exitCode, 2);
  ASSERT_FALSE(l_run.errors.empty());
  EXPECT_NE(l_run.errors.front().find("@setting pick-radius expects a positive number, not '0'"),
            std::string::npos)
      << l_run.errors.front();
}

}  // namespace

}  // namespace scripted_input_test
