// TW_Mirror through the headless host with the real plug-in on the sample catalog: piping
// copied or moved across planes picked in each of the four ways, every element carried by a
// rigid motion; copies joined only to each other; failures and cancels leave the document as it
// was.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace mirror_test {
namespace {

using twtest::printedLines;
using twtest::transcriptOf;

// Pipe #1 (0,500,0)-(411,500,0), the ball valve #2 between 411 and 589, pipe #3 to
// (1000,500,0), joined in turn.
std::string const g_line =
    "-PF_Pipe \"ASME/Sch40\" 50 0,500,0 411,500,0 0\n"
    "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 500,500,0\n"
    "-PF_Pipe \"ASME/Sch40\" 50 589,500,0 1000,500,0 0\n";

class MirrorTest : public twtest::SampleHostTest {
 protected:
  // A new document with the line of g_line, joined; the serials of its three elements.
  std::vector<std::string> line() {
    pf::RunResult const l_run = run("-_New\n" + g_line);
    std::vector<std::string> l_serials;
    for (std::string const& l_line : printedLines(l_run))
      if (l_line.rfind("pipe #", 0) == 0 || l_line.rfind("component #", 0) == 0)
        l_serials.push_back(l_line.substr(l_line.find('#') + 1));
    EXPECT_EQ(l_serials.size(), 3u) << transcriptOf(l_run);
    if (l_serials.size() != 3) return l_serials;
    pf::RunResult const l_join =
        run("-PF_Join " + l_serials[0] + " 1 " + l_serials[1] + " 0 0\n-PF_Join " + l_serials[2] +
            " 0 " + l_serials[1] + " 1 0\n");
    EXPECT_EQ(l_join.exitCode, 0) << transcriptOf(l_join);
    return l_serials;
  }
  // The numbered network, checked for faults.
  std::vector<std::string> network() {
    std::vector<std::string> const l_lines =
        twtest::networkLines(run(twtest::g_networkScript), twtest::g_checkedPrefixes);
    EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>());
    return twtest::elementLines(l_lines);
  }
  // The prompt records of the run that ask for the start of the mirror plane.
  static std::vector<std::string> startPrompts(pf::RunResult const& p_run) {
    return containing(p_run, "prompt \"Start of mirror plane");
  }
};

// The line mirrored across the vertical plane through the x axis, in y = -500, joined in turn.
std::vector<std::string> const g_mirroredLine = {"element #1 pipe layer 0",
                                                 "  cc 0 (0,-500,0)[-1,0,0] ND50 free",
                                                 "  cc 1 (411,-500,0)[1,0,0] ND50 #2 0",
                                                 "element #2 component layer 0",
                                                 "  cc 0 (411,-500,0)[-1,0,0] ND50 #1 1",
                                                 "  cc 1 (589,-500,0)[1,0,0] ND50 #3 0",
                                                 "element #3 pipe layer 0",
                                                 "  cc 0 (589,-500,0)[-1,0,0] ND50 #2 1",
                                                 "  cc 1 (1000,-500,0)[1,0,0] ND50 free"};

TEST_F(MirrorTest, WholePipelineCopiedAcrossEachKindOfPlane) {
  struct Row {
    char const* name;
    // Directives before the run.
    char const* before;
    char const* plane;
  };
  for (Row const& l_row : {
           Row{"construction plane x axis", "", "XAxis"},
           Row{"vertical plane through two points", "", "0,0,0 1000,0,0"},
           Row{"three points", "", "3Points 0,0,0 1000,0,0 0,0,100"},
           Row{"turned construction plane y axis",
               "@cplane origin=0,0,0 xaxis=0,-1,0 yaxis=1,0,0\n", "YAxis"},
       }) {
    SCOPED_TRACE(l_row.name);
    line();
    std::vector<std::string> const l_before = network();
    // The pick is typed in the construction plane: the world point (200,510) either way.
    std::string const l_pick = *l_row.before ? "-510,200" : "200,510";
    pf::RunResult const l_run =
        run(std::string(l_row.before) + "-_TW_Mirror Completion=WholePipeline " + l_pick + " " +
            l_row.plane + "\n@cplane world\n");
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    std::vector<std::string> const l_start = startPrompts(l_run);
    ASSERT_EQ(l_start.size(), 1u) << transcriptOf(l_run);
    EXPECT_NE(l_start[0].find("Copy=Yes"), std::string::npos) << l_start[0];
    // The originals as they were, then their copies joined to each other only.
    std::vector<std::string> l_expected = l_before;
    for (std::string l_line : g_mirroredLine) {
      for (std::size_t l_at = 0; (l_at = l_line.find('#', l_at)) != std::string::npos; ++l_at)
        l_line[l_at + 1] = static_cast<char>(l_line[l_at + 1] + 3);
      l_expected.push_back(l_line);
    }
    EXPECT_EQ(network(), l_expected);
  }
}

TEST_F(MirrorTest, WholePipelinesMovedWhenNotCopied) {
  line();
  pf::RunResult const l_run = run("-_TW_Mirror Completion=WholePipeline 200,510 Copy=No XAxis\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_EQ(network(), g_mirroredLine);
  // The flag stays off for the next run on whole pipelines, and a partial selection turns it
  // on without offering it.
  pf::RunResult const l_again =
      run("@unselect all\n-_TW_Mirror Completion=WholePipeline 200,-490 !\n");
  ASSERT_EQ(startPrompts(l_again).size(), 1u) << transcriptOf(l_again);
  EXPECT_NE(startPrompts(l_again)[0].find("Copy=No"), std::string::npos);
  pf::RunResult const l_partial =
      run("@unselect all\n-_TW_Mirror Completion=NoCompletion 200,-490 _Enter XAxis\n");
  ASSERT_EQ(startPrompts(l_partial).size(), 1u) << transcriptOf(l_partial);
  EXPECT_EQ(startPrompts(l_partial)[0].find("Copy"), std::string::npos)
      << startPrompts(l_partial)[0];
  pf::RunResult const l_whole =
      run("@unselect all\n-_TW_Mirror Completion=WholePipeline 800,-490 _Enter !\n");
  ASSERT_EQ(startPrompts(l_whole).size(), 1u) << transcriptOf(l_whole);
  EXPECT_NE(startPrompts(l_whole)[0].find("Copy=Yes"), std::string::npos);
}

// A pipeline label goes with its whole pipeline: the move is offered, and the label stays on a
// joint of the moved line, listing its elements.
TEST_F(MirrorTest, ALabelledWholePipelineCanBeMoved) {
  std::vector<std::string> const l_serials = line();
  ASSERT_EQ(l_serials.size(), 3u);
  ASSERT_EQ(run("-PF_Label " + l_serials[1] + " 0\n").exitCode, 0);
  pf::RunResult const l_run = run("-_TW_Mirror Completion=WholePipeline 200,510 Copy=No XAxis\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  ASSERT_EQ(startPrompts(l_run).size(), 2u) << transcriptOf(l_run);
  EXPECT_NE(startPrompts(l_run)[0].find("Copy=Yes"), std::string::npos) << startPrompts(l_run)[0];
  EXPECT_EQ(network(), g_mirroredLine);
  EXPECT_EQ(printedLines(run("-PF_Labels\n"), "label "),
            std::vector<std::string>{"label ??? at (411,-500,0) elements #10 #11 #12"});
}

// One pipe of the line: copied, its copy joined to nothing (neither to the copied pipe's
// neighbour nor to anything else).
TEST_F(MirrorTest, PartOfAPipelineIsCopiedFree) {
  line();
  std::vector<std::string> l_expected = network();
  pf::RunResult const l_run = run("-_TW_Mirror 200,510 _Enter XAxis\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  l_expected.insert(l_expected.end(),
                    {"element #4 pipe layer 0", "  cc 0 (0,-500,0)[-1,0,0] ND50 free",
                     "  cc 1 (411,-500,0)[1,0,0] ND50 free"});
  EXPECT_EQ(network(), l_expected);
}

// Parallel to the plane a pipe is only moved; across it, it is turned half a turn about the
// plane's x direction; an elbow and a tee turn about the same line, never reflected.
TEST_F(MirrorTest, ElementsAreCarriedByRigidMotions) {
  struct Row {
    char const* name;
    char const* setup;
    char const* pick;
    // The rotation part of the motion, row by row.
    std::vector<double> rotation;
    std::vector<std::string> network;
  };
  for (Row const& l_row : {
           Row{"pipe parallel to the plane",
               "-PF_Pipe \"ASME/Sch40\" 50 0,500,0 1000,500,0 0\n",
               "500,510",
               {1, 0, 0, 0, 1, 0, 0, 0, 1},
               {"element #1 pipe layer 0", "  cc 0 (0,-500,0)[-1,0,0] ND50 free",
                "  cc 1 (1000,-500,0)[1,0,0] ND50 free"}},
           Row{"pipe across the plane",
               "-PF_Pipe \"ASME/Sch40\" 50 300,100,0 300,600,0 0\n",
               "310,400",
               {1, 0, 0, 0, -1, 0, 0, 0, -1},
               {"element #1 pipe layer 0", "  cc 0 (300,-100,0)[0,1,0] ND50 free",
                "  cc 1 (300,-600,0)[0,-1,0] ND50 free"}},
           Row{"elbow",
               "-_TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 500 500 0 1 0 0 0 1 0\n",
               "450,505",
               {1, 0, 0, 0, -1, 0, 0, 0, -1},
               {"element #1 elbow layer 0", "  cc 0 (425,-500,0)[-1,0,0] ND50 free",
                "  cc 1 (500,-575,0)[0,-1,0] ND50 free"}},
           Row{"tee",
               "-_TWP_PlaceComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 300,500,0\n",
               "300,530",
               {1, 0, 0, 0, -1, 0, 0, 0, -1},
               {"element #1 component layer 0", "  cc 0 (236,-500,0)[-1,0,0] ND50 free",
                "  cc 1 (364,-500,0)[1,0,0] ND50 free", "  cc 2 (300,-564,0)[0,-1,0] ND50 free"}},
       }) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + std::string(l_row.setup));
    pf::RunResult const l_run =
        run("-_TW_Mirror Completion=WholePipeline " + std::string(l_row.pick) + " Copy=No XAxis\n");
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    EXPECT_EQ(network(), l_row.network);
    // The motion as the snapshot shows it: the instance's placement, else what the element's data
    // has seen.
    std::string const l_text = pf::testing::DocumentSnapshot(doc()).text();
    std::size_t l_at = l_text.find("geometry instance");
    if (l_at == std::string::npos) l_at = l_text.find("userdata class=");
    ASSERT_NE(l_at, std::string::npos) << l_text;
    std::istringstream l_in(l_text.substr(l_text.find("xform=[", l_at) + 7));
    std::vector<double> l_rotation;
    for (int l_i = 0; l_i < 12; ++l_i) {
      double l_value = 0;
      l_in >> l_value;
      if (l_i % 4 != 3) l_rotation.push_back(std::fabs(l_value) < 1e-12 ? 0.0 : l_value);
    }
    EXPECT_EQ(l_rotation, l_row.rotation);
  }
}

TEST_F(MirrorTest, PlanesThatCannotBeUsedChangeNothing) {
  struct Row {
    char const* name;
    char const* plane;
    char const* end;
  };
  line();
  std::vector<std::string> const l_network = network();
  for (Row const& l_row : {
           Row{"collinear points", "3Points 0,0,0 100,0,0 200,0,0", "failure"},
           Row{"two points too close", "3Points 0,0,0 0.00000001,0,0", "cancel"},
           Row{"cancelled at the start", "!", "cancel"},
       }) {
    SCOPED_TRACE(l_row.name);
    run("@unselect all\n");
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run =
        run("-_TW_Mirror Completion=WholePipeline 200,510 " + std::string(l_row.plane) + "\n");
    EXPECT_EQ(containing(l_run, std::string("end TW_Mirror ") + l_row.end).size(), 1u)
        << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(network(), l_network);
  }
}

// Ports that span three dimensions have no rigid mirror image: refused, naming the element,
// before anything changes.
TEST_F(MirrorTest, PortsOutOfOnePlaneAreRefused) {
  pf::RunResult const l_cross = run("-_New\n-_TWP_Cross \"ASME/Sch40\" 50 0,500,0\n");
  ASSERT_EQ(printedLines(l_cross, "cross #").size(), 1u) << transcriptOf(l_cross);
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("-_TW_Mirror 0,520 _Enter XAxis\n");
  EXPECT_TRUE(showsMessages(l_run, {"cannot be mirrored: its ports do not lie in one plane."}));
  EXPECT_EQ(containing(l_run, "end TW_Mirror failure").size(), 1u) << transcriptOf(l_run);
  ASSERT_EQ(l_run.errors.size(), 1u);
  EXPECT_NE(l_run.errors[0].find("cannot be mirrored"), std::string::npos) << l_run.errors[0];
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
}

}  // namespace
}  // namespace mirror_test
