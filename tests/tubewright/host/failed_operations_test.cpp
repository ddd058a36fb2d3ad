// Piping operations that fail half-way, through the probe commands that wrap them: each leaves
// the document exactly as it was (its snapshot), says why, and the command fails.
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

class FailedOperationsTest : public twtest::SampleHostTest {};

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
       "@hook Pipe none\n-PF_Rebuild 1\n", "error Assertion failed", ""},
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
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_setup = run("-_New\n" + l_row.setup);
    ASSERT_EQ(l_setup.exitCode, 0) << twtest::transcriptOf(l_setup);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.operation);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << twtest::transcriptOf(l_run);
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
