// TW_ChangeElbows through the headless host with the real plug-in on the sample catalog:
// elbows of pipelines drawn with TW_CreatePipeline (short radius, 50 mm from vertex to end at
// DN 50) given the long radius class (75 mm) and back, the pipes shortened, lengthened,
// removed or added so that the network stays joined; the refusals leave the document as it was.
#include <platform/rhino.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "component_edits.h"
#include "network_lines.h"
#include "sample.h"

namespace change_elbows_test {

namespace {

using twtest::drawDN50;
using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = twtest::g_newPipingModel;
std::string const g_lr = "CurvatureFactor:1.5xDN:ASME/Sch40";
std::string const g_sr = "CurvatureFactor:1.0xDN:ASME/Sch40";
std::string classAnswer(std::string const& p_class) {
  return "@answer dialog 11005 select 11009 \"" + p_class + "\" ok\n";
}
// The elbows picked one by one at the points given.
std::string change(std::string const& p_class, std::string const& p_picks) {
  return classAnswer(p_class) + "-_TW_ChangeElbows SelectionMode=SelectElbows " + p_picks + "\n";
}

// A pipe along x from a free end at the origin, an elbow, a pipe along y to a free end.
std::string const g_run = g_new + drawDN50("0,0,0 2000,0,0 2000,1500,0");
// Three pipes, the middle one along y between two elbows.
std::string const g_three = g_new + drawDN50("0,0,0 2000,0,0 2000,1500,0 0,1500,0");

// g_run with the elbow's ends at the distance from its vertex at (2000,0,0).
std::vector<std::string> runWith(std::string const& p_tangent) {
  std::string const l_x = std::to_string(2000 - std::stoi(p_tangent));
  return {"element #1 elbow layer 1",
          "  cc 0 (" + l_x + ",0,0)[-1,0,0] ND50 #2 1",
          "  cc 1 (2000," + p_tangent + ",0)[0,1,0] ND50 #3 0",
          "element #3 pipe layer 1",
          "  cc 0 (2000," + p_tangent + ",0)[0,-1,0] ND50 #1 1",
          "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
          "element #2 pipe layer 1",
          "  cc 0 (0,0,0)[-1,0,0] ND50 free",
          "  cc 1 (" + l_x + ",0,0)[1,0,0] ND50 #1 0"};
}

class ChangeElbowsTest : public twtest::ComponentEditTest {};

TEST_F(ChangeElbowsTest, NewElbowsKeepTheNetworkJoined) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    std::vector<std::string> network;
  } const l_rows[] = {
      {"a longer tangent shortens both pipes", g_run, change(g_lr, "1950,0,0"), runWith("75")},
      {"a shorter tangent lengthens both pipes", g_run + change(g_lr, "1950,0,0"),
       change(g_sr, "2000,75,0"), runWith("50")},
      {"a vanishing pipe: the two new elbows are joined",
       g_new + drawDN50("0,0,0 2000,0,0 2000,150,0 0,150,0"),
       classAnswer(g_lr) + "@select all\n-_TW_ChangeElbows\n",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1925,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1925,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,75,0)[0,1,0] ND50 #3 0",
        "element #3 elbow layer 1", "  cc 0 (2000,75,0)[0,-1,0] ND50 #2 1",
        "  cc 1 (1925,150,0)[-1,0,0] ND50 #4 0", "element #4 pipe layer 1",
        "  cc 0 (1925,150,0)[1,0,0] ND50 #3 1", "  cc 1 (0,150,0)[-1,0,0] ND50 free"}},
      {"AllElbows: every elbow of the pipeline in one pick",
       g_three,
       classAnswer(g_lr) + "-_TW_ChangeElbows SelectionMode=AllElbows 1950,0,0\n",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1925,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1925,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,75,0)[0,1,0] ND50 #3 0",
        "element #4 elbow layer 1", "  cc 0 (2000,1425,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (1925,1500,0)[-1,0,0] ND50 #5 0", "element #3 pipe layer 1",
        "  cc 0 (2000,75,0)[0,-1,0] ND50 #2 1", "  cc 1 (2000,1425,0)[0,1,0] ND50 #4 0",
        "element #5 pipe layer 1", "  cc 0 (1925,1500,0)[1,0,0] ND50 #4 1",
        "  cc 1 (0,1500,0)[-1,0,0] ND50 free"}},
      {"SelectElbows: the elbows picked until Enter, the other one kept",
       g_three,
       change(g_lr, "1950,0,0 _Enter"),
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1925,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1925,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,75,0)[0,1,0] ND50 #3 0",
        "element #4 elbow layer 1", "  cc 0 (2000,1450,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (1950,1500,0)[-1,0,0] ND50 #5 0", "element #3 pipe layer 1",
        "  cc 0 (2000,75,0)[0,-1,0] ND50 #2 1", "  cc 1 (2000,1450,0)[0,1,0] ND50 #4 0",
        "element #5 pipe layer 1", "  cc 0 (1950,1500,0)[1,0,0] ND50 #4 1",
        "  cc 1 (0,1500,0)[-1,0,0] ND50 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_drawn = run(l_row.fixture);
    ASSERT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    checkedElements();
    pf::RunResult const l_run = run(l_row.input);
    EXPECT_EQ(outcome(l_run, "TW_ChangeElbows"), "end TW_ChangeElbows success")
        << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    std::vector<std::string> const l_network = checkedElements();
    EXPECT_EQ(twtest::circleShapes(l_network), twtest::circleShapes(l_row.network));
  }
}

// The filler pipe next to the valve: 25 mm from the valve's end to the new elbow.
// The list chooser shows the title the command gives it, and an answer can name it.
TEST_F(ChangeElbowsTest, TheChooserShowsTheCommandsTitle) {
  run(g_run);
  pf::RunResult const l_run =
      run("@answer dialog \"Choose new elbow class\" select 11009 \"" + g_lr +
          "\" ok\n-_TW_ChangeElbows SelectionMode=SelectElbows 1950,0,0\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(
      has(l_run, "dialog 11005 \"Choose new elbow class\" select 11009 \"" + g_lr + "\" -> ok"))
      << transcriptOf(l_run);
}

TEST_F(ChangeElbowsTest, AFillerPipeJoinsTheValveToTheShorterElbow) {
  run(g_run + change(g_lr, "1950,0,0") + "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1747,0,0\n");
  std::vector<std::string> const l_before = checkedElements();
  // The valve's outlet joined to the elbow directly.
  ASSERT_NE(std::find_if(l_before.begin(), l_before.end(),
                         [](std::string const& p) {
                           return p.rfind("  cc 1 (1925,0,0)[1,0,0] ND50 #", 0) == 0;
                         }),
            l_before.end())
      << ::testing::PrintToString(l_before);
  pf::RunResult const l_run = run(change(g_sr, "2000,75,0"));
  EXPECT_EQ(outcome(l_run, "TW_ChangeElbows"), "end TW_ChangeElbows success")
      << transcriptOf(l_run);
  std::vector<std::string> const l_after = checkedElements();
  std::string const l_text = ::testing::PrintToString(l_after);
  EXPECT_NE(l_text.find("(1925,0,0)[-1,0,0] ND50"), std::string::npos) << l_text;
  EXPECT_NE(l_text.find("(1950,0,0)[1,0,0] ND50"), std::string::npos) << l_text;
  EXPECT_NE(l_text.find("(1950,0,0)[-1,0,0] ND50"), std::string::npos) << l_text;
  EXPECT_NE(l_text.find("(2000,50,0)[0,1,0] ND50"), std::string::npos) << l_text;
}

TEST_F(ChangeElbowsTest, RefusalsLeaveTheDocumentAsItWas) {
  std::vector<Refusal> const l_rows = {
      {"a pipe shorter than the difference",
       g_new + drawDN50("0,0,0 2000,0,0 2000,70,0"),
       change(g_lr, "1950,0,0"),
       "end TW_ChangeElbows failure",
       {"Impossible change"}},
      {"two elbows on a pipe too short for both",
       g_new + drawDN50("0,0,0 2000,0,0 2000,140,0 0,140,0"),
       classAnswer(g_lr) + "@select all\n-_TW_ChangeElbows\n",
       "end TW_ChangeElbows failure",
       {"A pipe is too short ; its length misses 10.000000."}},
      {"next to a valve a longer tangent",
       g_run + "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1772,0,0\n",
       change(g_lr, "2000,50,0"),
       "end TW_ChangeElbows failure",
       {"Impossible change"}},
      {"no elbow in the document",
       g_new + drawDN50("0,0,0 2000,0,0"),
       "-_TW_ChangeElbows\n",
       "end TW_ChangeElbows failure",
       {"No pipeline found."}},
      {"the pick cancelled", g_run, "-_TW_ChangeElbows !\n", "end TW_ChangeElbows cancel", {}},
      {"the class list cancelled",
       g_run,
       "@answer dialog 11005 cancel\n-_TW_ChangeElbows "
       "SelectionMode=SelectElbows 1950,0,0\n",
       "end TW_ChangeElbows cancel",
       {}},
  };
  for (Refusal const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    expectUnchanged(l_row.fixture, l_row.input, "TW_ChangeElbows", l_row.end, l_row.messages);
  }
}

// A selected elbow component is not taken: the picker asks, and after the pipeline's elbow it
// still offers the elbow component, until Enter.
TEST_F(ChangeElbowsTest, SelectedElbowComponentsAreIgnored) {
  run(g_run);
  std::vector<std::string> const l_placed = printedLines(
      run("-_TWP_PlaceComponent \"Elbows/SR/ND50-ND50-2_90_0_\" 5000,5000,0\n"), "component #");
  ASSERT_EQ(l_placed.size(), 1u);
  pf::RunResult const l_run =
      run("@select " + l_placed.front().substr(10) + "\n" + change(g_lr, "1950,0,0 _Enter"));
  EXPECT_EQ(outcome(l_run, "TW_ChangeElbows"), "end TW_ChangeElbows success")
      << transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "prompt \"Choose elbows to change. (right-click to finish)").size(),
            1u)
      << transcriptOf(l_run);
  std::string const l_network = ::testing::PrintToString(checkedElements());
  EXPECT_NE(l_network.find("(1925,0,0)[-1,0,0] ND50"), std::string::npos) << l_network;
  EXPECT_NE(l_network.find("(2000,75,0)[0,1,0] ND50"), std::string::npos) << l_network;
  EXPECT_NE(l_network.find("(4949,5000,0)[-1,0,0] ND50 free"), std::string::npos) << l_network;
}

// An elbow whose neighbour is on another piping layer: the join of the rebuilt pipe is refused,
// and the question decides: No fails, Yes leaves that side free.
TEST_F(ChangeElbowsTest, ARefusedReconnectionAsks) {
  for (char const* l_answer : {"No", "Yes"}) {
    SCOPED_TRACE(l_answer);
    run(g_new +
        "-TWP_UseLayer \"Piping network::B\"\n-TWP_UseLayer \"Piping network\"\n"
        "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1950,0,0 1\n"
        "-PF_Elbow \"" +
        g_sr +
        "\" 50 2000,0,0 1,0,0 0,1,0 1\n"
        "-PF_PipeData \"ASME/Sch40\" 50 2000,50,0 2000,1500,0 2\n");
    std::vector<std::string> l_serials;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"), "element #"))
      l_serials.push_back(l_line.substr(9, l_line.find(' ', 9) - 9));
    ASSERT_EQ(l_serials.size(), 3u);
    run("-PF_Link " + l_serials[0] + " 1 " + l_serials[1] + " 0\n-PF_Link " + l_serials[1] + " 1 " +
        l_serials[2] + " 0\n");
    pf::RunResult const l_run = run(std::string("@answer msgbox ") + l_answer + " \"Question\"\n" +
                                    change(g_lr, "1950,0,0"));
    EXPECT_TRUE(has(l_run, "Failure when trying to reconnect elements.")) << transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run, "TW_ChangeElbows"), std::string(l_answer) == "No"
                                                     ? "end TW_ChangeElbows failure"
                                                     : "end TW_ChangeElbows success")
        << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
  }
}

// The selection mode is kept in the profile between two runs of the host.
TEST(ChangeElbowsRunTest, TheSelectionModeIsKeptInTheProfile) {
  twtest::fs::path const l_catalog = twtest::copySample();
  int l_status = 0;
  twtest::runTwhost(
      l_catalog,
      g_three + classAnswer(g_lr) + "-_TW_ChangeElbows SelectionMode=AllElbows 1950,0,0\n", "",
      l_status, "--lenient");
  std::string const l_profile = twtest::fileText(l_catalog / "home" / "profile.txt");
  EXPECT_NE(l_profile.find("select whole pipeline"), std::string::npos) << l_profile;
  // The second run picks one elbow: both change, the mode read back.
  std::string const l_transcript = twtest::runTwhost(
      l_catalog, g_three + classAnswer(g_lr) + "-_TW_ChangeElbows 1950,0,0\n-PF_Network\n", "",
      l_status, "--lenient");
  EXPECT_NE(l_transcript.find("(2000,1425,0)"), std::string::npos) << l_transcript;
  twtest::fs::remove_all(l_catalog);
}

}  // namespace

}  // namespace change_elbows_test
