// TW_TurnAround through the headless host with the real plug-in on the sample catalog: placed
// components (on pipelines drawn with TW_CreatePipeline, placed with TW_AddComponent) turned end
// for end by a half-turn, joined again; the refusals leave the document as it was.
#include <platform/rhino.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../support/PrintedLines.h"
#include "component_edits.h"
#include "network_lines.h"
#include "sample.h"

namespace turn_around_test {

namespace {

using twtest::drawDN50;
using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = twtest::g_newPipingModel;
// A pipe along x with a ball valve from 911 to 1089.
std::string const g_valve =
    g_new + drawDN50("0,0,0 2000,0,0") + "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 911,0,0\n";
// A pipe along x with an equal tee from 936 to 1064, its branch at (1000,64,0) along y.
std::string const g_tee =
    g_new + drawDN50("0,0,0 2000,0,0") + "-_TW_AddComponent 1000,0,0 \"Tees/Equal\" 936,0,0\n";
// The same with a pipe drawn from the branch (the test joins it to the branch).
std::string const g_teeAndBranch = g_tee + "-_TW_CreatePipeline 1000,64,0 1000,1000,0 _Enter\n";

class TurnAroundTest : public twtest::ComponentEditTest {
 protected:
  // A component placed at the point, its ports joined to the free pipe ends drawn there.
  std::string placeBetween(std::string const& p_id, std::string const& p_at,
                           std::vector<std::string> const& p_pipes) {
    run(g_new);
    for (std::string const& l_pipe : p_pipes) run(drawDN50(l_pipe));
    std::string const l_component = place(p_id, p_at);
    joinFreeEnds(l_component);
    return l_component;
  }
  // Each free pipe end at a free port's centre of the component is joined to it.
  void joinFreeEnds(std::string const& p_component) {
    std::map<std::string, std::string> l_pipeEnds;             // centre -> "S I"
    std::vector<std::pair<std::string, std::string>> l_ports;  // centre, "S I"
    std::string l_element;
    bool l_isComponent = false;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"))) {
      if (l_line.rfind("element #", 0) == 0) {
        l_element = l_line.substr(9, l_line.find(' ', 9) - 9);
        l_isComponent = l_element == p_component;
      } else if (l_line.rfind("  cc ", 0) == 0) {
        std::string const l_index = l_line.substr(5, l_line.find(' ', 5) - 5);
        std::string const l_centre =
            l_line.substr(l_line.find('('), l_line.find(')') - l_line.find('(') + 1);
        if (l_line.find(" free") == std::string::npos) continue;
        if (l_isComponent)
          l_ports.emplace_back(l_centre, l_element + " " + l_index);
        else
          l_pipeEnds[l_centre] = l_element + " " + l_index;
      }
    }
    for (auto const& l_port : l_ports) {
      auto const l_it = l_pipeEnds.find(l_port.first);
      if (l_it == l_pipeEnds.end()) continue;
      pf::RunResult const l_joined = run("-PF_Join " + l_it->second + " " + l_port.second + " 0\n");
      EXPECT_EQ(l_joined.exitCode, 0) << transcriptOf(l_joined);
    }
  }
  // The circle lines of the network's component, "(x,y,z)[n] ND", in port order.
  std::vector<std::string> componentCircles() {
    std::vector<std::string> l_circles;
    bool l_in = false;
    for (std::string const& l_line : checkedElements()) {
      if (l_line.rfind("element ", 0) == 0)
        l_in = l_line.find(" component ") != std::string::npos;
      else if (l_in)
        l_circles.push_back(l_line.substr(7, l_line.find(" ND") - 7));
    }
    return l_circles;
  }
};

TEST_F(TurnAroundTest, TheComponentIsTurnedEndForEndAndJoinedAgain) {
  struct Row {
    char const* name;
    std::string fixture;
    bool select;        // the component selected before the command
    std::string input;  // after the command's name
    std::vector<std::string> circles;
  } const l_rows[] = {
      // The axis through the valve's middle, towards the point: the two ends exchange places.
      {"a straight valve, selected: no end asked",
       g_valve,
       true,
       "1000,0,100",
       {"(1089,0,0)[1,0,0]", "(911,0,0)[-1,0,0]"}},
      {"a straight valve picked by an end",
       g_valve,
       false,
       "1089,0,0 1000,0,100",
       {"(1089,0,0)[1,0,0]", "(911,0,0)[-1,0,0]"}},
      // The branch is joined: the run ends turn about the branch's axis, no axis asked.
      {"a tee's run about its joined branch",
       g_teeAndBranch,
       false,
       "936,0,0 1064,0,0",
       {"(1064,0,0)[1,0,0]", "(936,0,0)[-1,0,0]", "(1000,64,0)[0,1,0]"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_drawn = run(l_row.fixture);
    ASSERT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    std::vector<std::string> const l_serials = components();
    ASSERT_EQ(l_serials.size(), 1u);
    joinFreeEnds(l_serials.front());
    std::vector<std::string> const l_network = checkedElements();
    std::string const l_selection = l_row.select ? "@select #" + l_serials.front() + "\n" : "";
    pf::RunResult const l_run = run(l_selection + "-_TW_TurnAround " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_TurnAround"), "end TW_TurnAround success") << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(componentCircles(), l_row.circles);
    // Every pipe keeps its ends, joined again.
    EXPECT_EQ(checkedElements().size(), l_network.size());
  }
}

std::string const g_offset = "Valves/OffsetBody/ND50-ND50-12_-1_0.1_";
std::string const g_return = "Returns/LR/ND50-ND50-12_1_0.152_";
std::string const g_cross = "Crosses/Equal/ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_";

// An offset-body valve between two pipes: the turn axis slides along the ends' normal, and the
// pipes change by twice its shift, within the bounds.
TEST_F(TurnAroundTest, AnOffsetValveTurnsAboutAnAxisSlidBetweenBounds) {
  struct Row {
    char const* name;
    std::string point;  // the axis pick
    std::string left;   // the left pipe's end, then the right pipe's start
    std::string right;
  } const l_rows[] = {
      {"the axis through the middle: the ends exchange places", "1000,50,0", "898.5", "1101.5"},
      {"the axis moved by 10 towards the outlet", "1010,50,0", "918.5", "1121.5"},
      // The bound on the outlet's side: the right pipe vanishes there, no further.
      {"beyond the bound", "3000,50,0", "1797", "2000"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string const l_valve =
        placeBetween(g_offset, "1000,0,0", {"0,0,0 898.5,0,0", "1101.5,100,0 2000,100,0"});
    pf::RunResult const l_run =
        run("@select #" + l_valve + "\n-_TW_TurnAround " + l_row.point + "\n");
    EXPECT_EQ(outcome(l_run, "TW_TurnAround"), "end TW_TurnAround success") << transcriptOf(l_run);
    std::string const l_network = ::testing::PrintToString(checkedElements());
    // The inlet now on the upper line facing +x, the outlet on the lower line facing -x.
    EXPECT_NE(l_network.find("(" + l_row.right + ",100,0)[1,0,0] ND50"), std::string::npos)
        << l_network;
    EXPECT_NE(l_network.find("(" + l_row.left + ",0,0)[-1,0,0] ND50"), std::string::npos)
        << l_network;
  }
}

// A U part (both ends facing +x) and a cross (the second end picked among three) are turned
// without an axis pick.
TEST_F(TurnAroundTest, AUPartAndACrossTurnWithoutAnAxisPick) {
  {
    SCOPED_TRACE("U part");
    std::string const l_return =
        placeBetween(g_return, "1000,0,0", {"1000,76,0 2000,76,0", "1000,-76,0 2000,-76,0"});
    pf::RunResult const l_run = run("@select #" + l_return + "\n-_TW_TurnAround\n");
    EXPECT_EQ(outcome(l_run, "TW_TurnAround"), "end TW_TurnAround success") << transcriptOf(l_run);
    EXPECT_EQ(componentCircles(),
              (std::vector<std::string>{"(1000,-76,0)[1,0,0]", "(1000,76,0)[1,0,0]"}));
  }
  {
    SCOPED_TRACE("cross");
    std::string const l_cross = placeBetween(
        g_cross, "1000,0,0",
        {"0,0,0 936,0,0", "1064,0,0 2000,0,0", "1000,-64,0 1000,-1000,0", "1000,64,0 1000,1000,0"});
    pf::RunResult const l_run = run("-_TW_TurnAround 936,0,0 1064,0,0\n");
    EXPECT_EQ(outcome(l_run, "TW_TurnAround"), "end TW_TurnAround success") << transcriptOf(l_run);
    EXPECT_EQ(componentCircles(),
              (std::vector<std::string>{"(1064,0,0)[1,0,0]", "(936,0,0)[-1,0,0]",
                                        "(1000,-64,0)[0,-1,0]", "(1000,64,0)[0,1,0]"}));
  }
}

TEST_F(TurnAroundTest, RefusalsLeaveTheDocumentAsItWas) {
  Refusal const l_rows[] = {
      {"no component",
       g_new + drawDN50("0,0,0 2000,0,0"),
       "-_TW_TurnAround\n",
       "end TW_TurnAround failure",
       {"There is no object."}},
      {"the end pick cancelled", g_valve, "-_TW_TurnAround !\n", "end TW_TurnAround cancel", {}},
      {"the axis pick cancelled",
       g_valve,
       "-_TW_TurnAround 911,0,0 !\n",
       "end TW_TurnAround cancel",
       {}},
      {"the second end cancelled",
       g_tee,
       "-_TW_TurnAround 936,0,0 !\n",
       "end TW_TurnAround failure",
       {}},
      // A run end swapped with the branch: the other run end, joined, would move.
      {"a tee's branch off the turn axis",
       g_tee,
       "-_TW_TurnAround 936,0,0 1000,64,0\n",
       "end TW_TurnAround failure",
       {"The axis of at least one connected circle is not invariant by the rotation."}},
  };
  for (Refusal const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    expectUnchanged(l_row.fixture, l_row.input, "TW_TurnAround", l_row.end, l_row.messages);
  }
}

}  // namespace

}  // namespace turn_around_test
