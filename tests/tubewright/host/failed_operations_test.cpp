// Piping operations that fail half-way, through the probe commands that wrap them and through
// the designer's commands: each leaves the document exactly as it was (its snapshot) and the
// plug-in's model data (its name counters), says why, and the command fails.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace failed_operations_test {
namespace {

using twtest::printedLines;

// On the piping layer 1: an elbow at the origin from -y to +x (#1) with a pipe on its +x end
// up to 475,0,0 (#2).
char const g_elbowAndPipe[] =
    "-TWP_UseLayer \"Piping network\"\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 1\n"
    "-PF_Extend 1 1 400\n";

// A pipe from 0 to 3000 between two elbows (#1, #2, #3) and two elbows standing at 1000 and
// 2000 on it (#4, #5), as something placed there would.
char const g_pipeBetweenElbows[] =
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 -75,0,0 0,1,0 1,0,0 0\n"
    "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 3000,0,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 3075,0,0 1,0,0 0,1,0 0\n"
    "-PF_Join 1 1 2 0 0\n-PF_Join 2 1 3 0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1925,0,0 -1,0,0 0,1,0 0\n";

// The first line the probe prints for a failed host script.
char const g_scriptFailed[] = "error The following command has failed:";

// On the piping layer, a DN 50 pipeline of pipes and one SR elbow: 0,0,0 to 2000,0,0 to
// 2000,1500,0 (three elements, the counters of the model data moved on by them).
std::string const g_sr = "Elbows \"CurvatureFactor:1.0xDN:ASME/Sch40\" ";
std::string draw(std::string const& p_points) {
  return "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + g_sr + p_points +
         " _Enter\n";
}
std::string const g_run = "-TWP_UseLayer \"Piping network\"\n" + draw("0,0,0 2000,0,0 2000,1500,0");

// Two ball valves of DN 50 joined by a pipe (#4), the pipe selected.
std::string const g_valves =
    "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,0,0\n"
    "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 1178,0,0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 89,0,0 1089,0,0 0\n"
    "-PF_Link 2 1 4 0\n-PF_Link 4 1 3 0\n@select #4\n";

class FailedOperationsTest : public twtest::SampleHostTest {
 protected:
  // The element name counters of the plug-in's model data.
  std::vector<std::string> counters() { return printedLines(run("-PF_Counters\n"), "counters "); }
  // Runs the operation on a new document made by the setup; the document, its tables and the
  // element name counters must be as they were before it.
  pf::RunResult runUnchanged(std::string const& p_setup, std::string const& p_operation) {
    pf::RunResult const l_setup = run("-_New\n" + p_setup);
    EXPECT_EQ(l_setup.exitCode, 0) << twtest::transcriptOf(l_setup);
    pf::testing::DocumentSnapshot const l_before(doc());
    std::vector<std::string> const l_counters = counters();
    pf::RunResult l_run = run(p_operation);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << twtest::transcriptOf(l_run);
    EXPECT_EQ(counters(), l_counters);
    return l_run;
  }
};

// Designer commands that fail or place nothing: each leaves the document, its definitions and
// pages, and the plug-in's model data as they were, says why in the designer's words, and the
// script's exit status and stderr tell.
TEST_F(FailedOperationsTest, CommandsLeaveTheModelAndItsDataAsTheyWere) {
  struct Row {
    char const* name;
    std::string setup;
    std::string operation;
    char const* end;
    int exitCode;
    // Part of the stderr line, or empty for none.
    std::string error;
    // A part of each message box, in order.
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"an avoidance in a model without pipes",
       "",
       "-_TW_Avoidance 100,0,0 500 1000,300,0\n",
       "end TW_Avoidance failure",
       6,
       "failed: No pipe found",
       {"No pipe found"}},
      {"an avoidance whose elbow the Pipe script does not build",
       g_run,
       "@hook Pipe none\n-_TW_Avoidance 100,0,0 " + g_sr + "500 1000,300,0\n",
       "end TW_Avoidance failure",
       6,
       "failed: Failure: no object has been built by command '_Pipe'.",
       {"Failure: no object has been built by command '_Pipe'."}},
      {"an avoidance whose Pipe script builds two objects",
       g_run,
       "@hook Pipe twice\n-_TW_Avoidance 100,0,0 " + g_sr + "500 1000,300,0\n",
       "end TW_Avoidance failure",
       6,
       "failed: Failure: an extra object has been build by command '_Pipe'.",
       {"Failure: an extra object has been build by command '_Pipe'."}},
      {"an avoidance whose detour the neighbour of another pipe class refuses",
       "-TWP_UseLayer \"Piping network\"\n-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
       "-PF_Elbow \"CurvatureFactor:1.0xDN:EN10220/S1\" 50 1050,0,0 1,0,0 0,1,0 1\n"
       "-PF_Link 1 1 2 0\n",
       "-_TW_Avoidance 100,0,0 " + g_sr + "300 500,300,0\n",
       "end TW_Avoidance failure",
       6,
       "failed: Error while trying to connect incompatible circles.",
       {"\"Connect failure\" \"Trying to connect 2 circles of different pipe classes",
        "Error while trying to connect incompatible circles."}},
      {"a pipeline whose elbow the Pipe script does not build",
       g_run,
       "@hook Pipe none\n" + draw("0,3000,0 2000,3000,0 2000,4500,0"),
       "end TW_CreatePipeline failure",
       6,
       "failed: Failure: no object has been built by command '_Pipe'.",
       {"Failure: no object has been built by command '_Pipe'."}},
      {"a pipeline whose Pipe script builds two objects",
       g_run,
       "@hook Pipe twice\n" + draw("0,3000,0 2000,3000,0 2000,4500,0"),
       "end TW_CreatePipeline failure",
       6,
       "failed: Failure: an extra object has been build by command '_Pipe'.",
       {"Failure: an extra object has been build by command '_Pipe'."}},
      {"a component whose free position is cancelled: its definition goes",
       g_run,
       "-_TW_AddComponent _Enter \"Valves/Ball\" \"ND50-ND50-1_-1\" <escape>\n",
       "end TW_AddComponent nothing",
       0,
       "",
       {}},
      {"a component whose position on the pipe is cancelled: its definitions go",
       g_run,
       "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" <escape>\n",
       "end TW_AddComponent nothing",
       0,
       "",
       {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = runUnchanged(l_row.setup, l_row.operation);
    std::string const l_transcript = twtest::transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, l_row.end)) << l_transcript;
    EXPECT_EQ(l_run.exitCode, l_row.exitCode) << l_transcript;
    if (l_row.error.empty()) {
      EXPECT_TRUE(l_run.errors.empty()) << l_transcript;
    } else {
      ASSERT_EQ(l_run.errors.size(), 1u) << l_transcript;
      EXPECT_NE(l_run.errors[0].find(l_row.error), std::string::npos) << l_run.errors[0];
    }
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << l_transcript;
    EXPECT_EQ(twtest::developerText(l_transcript), "") << l_transcript;
  }
}

TEST_F(FailedOperationsTest, LeaveTheDocumentAsItWas) {
  struct Row {
    char const* name;
    std::string setup;
    std::string operation;
    // The start of the probe's first line for the failure, or empty when the command's base
    // reports it.
    std::string printed;
    // Part of the text of a message box the failure shows, or empty for none.
    std::string message;
  } const l_rows[] = {
      {"a join of pipe ends 1 m apart: the merged pipe does not meet the elbow",
       std::string(g_elbowAndPipe) + "-PF_Pipe \"ASME/Sch40\" 50 1475,1000,0 2475,1000,0 1\n",
       "-PF_Join 2 1 3 0 0\n", "error impossible connection", ""},
      {"a join from another layer whose merged pipe cannot be built",
       std::string(g_elbowAndPipe) + "-TWP_UseLayer \"Piping network::Other\"\n"
                                     "-PF_Pipe \"ASME/Sch40\" 50 475,0,0 1475,0,0 2\n",
       "@hook Tube fail\n-PF_Join 3 0 2 1 1\n", g_scriptFailed, ""},
      {"an extend of a joined end", g_elbowAndPipe, "-PF_Extend 1 1 300\n",
       "error impossible connection", "Object is already plugged."},
      {"an extend whose pipe cannot be built", g_elbowAndPipe,
       "@hook Tube fail\n-PF_Extend 2 1 300\n", g_scriptFailed, ""},
      {"a shortening of a joined pipe whose shorter pipe cannot be built", g_elbowAndPipe,
       "@hook Tube fail\n-PF_Extend 2 1 -100\n", g_scriptFailed, ""},
      {"a rebuild of a joined pipe whose Tube script fails", g_elbowAndPipe,
       "@hook Tube fail\n-PF_Rebuild 2\n", g_scriptFailed, ""},
      {"a rebuild of a joined elbow whose Pipe script fails", g_elbowAndPipe,
       "@hook Pipe fail\n-PF_Rebuild 1\n", g_scriptFailed, ""},
      {"a rebuild of a joined elbow whose Pipe script adds nothing", g_elbowAndPipe,
       "@hook Pipe none\n-PF_Rebuild 1\n", "error command 3",
       "Failure: no object has been built by command '_Pipe'."},
      {"a run whose elbow's Pipe script fails", "",
       "@hook Pipe fail\n-_PF_BuildRun 0 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 "
       "0 0 4 0,0,0 1000,0,0 1000,1000,0 2000,1000,0\n",
       "", "The following command has failed:"},
      {"a join of free ends whose merged pipe cannot be built after the move",
       "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
       "-PF_Pipe \"ASME/Sch40\" 50 5000,5000,0 5000,6000,0 1\n",
       "@hook Tube fail\n-PF_FreeEnds 1 1 2 0\n", g_scriptFailed, ""},
      {"a replacement by two whose first piece cannot be built", g_pipeBetweenElbows,
       "@hook Tube fail\n-PF_ReplaceByTwo 2 0 4 0 5 0\n", g_scriptFailed, ""},
      // The first target stands at the pipe's start: the first piece is a join, no pipe.
      {"a replacement by two whose second piece cannot be built",
       std::string(g_pipeBetweenElbows) +
           "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 75,0,0 1,0,0 0,1,0 0\n",
       "@hook Tube fail\n-PF_ReplaceByTwo 2 0 6 0 5 0\n", g_scriptFailed, ""},
      {"a run along points from a joined pipe whose elbow cannot be built", g_elbowAndPipe,
       "@hook Pipe fail\n-PF_BuildRun 1 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 "
       "2 1 0 4 475,0,0 1475,0,0 1475,1000,0 2475,1000,0\n",
       "", "The following command has failed:"},
      {"a pipeline whose elbow cannot be built after its first pipe: the names go back", g_run,
       "@hook Pipe fail\n" + draw("0,3000,0 2000,3000,0 2000,4500,0"), "",
       "The following command has failed:"},
      // Last: the refused sorting stays for the rest of the process.
      {"an isometric view whose labels cannot be sorted once its page is made",
       g_valves + "-_TWP_RefuseSorting\n", "-_TW_Iso3D _Enter _Enter\n", "", "sorting refused"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = runUnchanged(l_row.setup, l_row.operation);
    EXPECT_EQ(l_run.exitCode, 6) << twtest::transcriptOf(l_run);
    ASSERT_FALSE(l_run.commands.empty());
    EXPECT_NE(l_run.commands.back().result, 0) << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_printed = printedLines(l_run);
    if (l_row.printed.empty()) {
      EXPECT_TRUE(l_printed.empty()) << twtest::transcriptOf(l_run);
    } else {
      ASSERT_FALSE(l_printed.empty()) << twtest::transcriptOf(l_run);
      EXPECT_EQ(l_printed[0].compare(0, l_row.printed.size(), l_row.printed), 0) << l_printed[0];
    }
    std::vector<std::string> const l_boxes = messageBoxes(l_run);
    if (l_row.message.empty()) {
      EXPECT_TRUE(l_boxes.empty()) << twtest::transcriptOf(l_run);
    } else {
      ASSERT_FALSE(l_boxes.empty()) << twtest::transcriptOf(l_run);
      EXPECT_NE(l_boxes.back().find(l_row.message), std::string::npos) << l_boxes.back();
    }
  }
}

}  // namespace
}  // namespace failed_operations_test
