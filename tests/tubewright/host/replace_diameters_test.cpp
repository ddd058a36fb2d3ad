// TW_ReplaceDiameters through the headless host with the real plug-in on the sample catalog:
// pipelines drawn with TW_CreatePipeline with short radius elbows (radius = DN, so a right-angle
// elbow reaches DN from its vertex) get new diameters chosen in the diameter-combination
// chooser; the pipes take up what the elbows and components grow by, and the network stays
// joined. What no class, family, builder or geometry allows is never offered, and refusals
// leave the document as it was.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "component_edits.h"
#include "network_lines.h"
#include "sample.h"

namespace replace_diameters_test {

namespace {

using twtest::transcriptOf;

std::string const g_new = twtest::g_newPipingModel;
std::string const g_prompt = "Choose for which pipeline you want to replace diameters.";

// A pipeline of Sch 40 pipes with short radius elbows through the points.
std::string draw(std::string const& p_size, std::string const& p_points,
                 std::string const& p_class = "ASME/Sch40") {
  return "-_TW_CreatePipeline Pipes \"" + p_class +
         "\" Elbows \"CurvatureFactor:1.0xDN:" + p_class + "\" NominalDiameter " + p_size + " " +
         p_points + " _Enter\n";
}
// The chooser answered with a new size for each row, in row order (the old sizes ascending).
std::string choose(std::vector<std::string> const& p_sizes) {
  std::string l_answer = "@answer dialog 11009";
  int l_combo = 11016;
  for (std::string const& l_size : p_sizes) {
    l_answer += " select " + std::to_string(l_combo) + " \"" + l_size + "\"";
    l_combo += 2;
  }
  return l_answer + " ok\n";
}
std::string replace(std::vector<std::string> const& p_sizes, std::string const& p_pick) {
  return choose(p_sizes) + "-_TW_ReplaceDiameters " + p_pick + "\n";
}

// Three legs: along x, along y between two elbows, back along x.
std::string const g_three = draw("DN50", "0,0,0 2000,0,0 2000,1500,0 0,1500,0");
// g_three with a ball valve on the middle leg.
std::string const g_valve = g_three + "-_TW_AddComponent 2000,750,0 \"Valves/Ball\" 2000,750,0\n";

// The centres of the circles of the element kind, as numbers, in document order.
std::vector<std::array<double, 3>> centres(std::vector<std::string> const& p_lines,
                                           std::string const& p_kind) {
  std::vector<std::array<double, 3>> l_centres;
  bool l_kept = false;
  for (std::string const& l_line : p_lines) {
    if (l_line.rfind("element ", 0) == 0) {
      l_kept = l_line.find(" " + p_kind + " ") != std::string::npos;
    } else if (l_kept && l_line.rfind("  cc ", 0) == 0) {
      std::array<double, 3> l_point{};
      std::sscanf(l_line.c_str() + l_line.find('('), "(%lf,%lf,%lf)", &l_point[0], &l_point[1],
                  &l_point[2]);
      l_centres.push_back(l_point);
    }
  }
  return l_centres;
}
// The sizes that the element lines name, once each, sorted.
std::vector<std::string> sizes(std::vector<std::string> const& p_lines) {
  std::vector<std::string> l_sizes;
  for (std::string const& l_line : p_lines) {
    std::size_t const l_at = l_line.find("] ND");
    if (l_at == std::string::npos) continue;
    std::string const l_size = l_line.substr(l_at + 2, l_line.find(' ', l_at + 2) - l_at - 2);
    if (std::find(l_sizes.begin(), l_sizes.end(), l_size) == l_sizes.end())
      l_sizes.push_back(l_size);
  }
  std::sort(l_sizes.begin(), l_sizes.end());
  return l_sizes;
}

class ReplaceDiametersTest : public twtest::ComponentEditTest {
 protected:
  // The fixture drawn and checked, then the input: it succeeds, drawing on; the network
  // checked after it, its element lines.
  std::vector<std::string> replaced(std::string const& p_fixture, std::string const& p_input) {
    pf::RunResult const l_drawn = run(p_fixture);
    EXPECT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    checkedElements();
    pf::RunResult const l_run = run(p_input);
    EXPECT_EQ(outcome(l_run, "TW_ReplaceDiameters"), "end TW_ReplaceDiameters success")
        << transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, "prompt \"" + g_prompt + "\"")) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    return checkedElements();
  }
};

TEST_F(ReplaceDiametersTest, NewSizesKeepTheNetworkJoined) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    std::vector<std::string> network;
  } const l_rows[] = {
      {"the pipes take up the elbow's growth, the free ends stay",
       g_new + draw("DN50", "0,0,0 2000,0,0 2000,1500,0"),
       replace({"DN80"}, "0,0,0"),
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND80 free",
        "  cc 1 (1920,0,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1920,0,0)[-1,0,0] ND80 #1 1", "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2000,80,0)[0,-1,0] ND80 #2 1",
        "  cc 1 (2000,1500,0)[0,1,0] ND80 free"}},
      {"smaller elbows: the pipes are lengthened",
       g_new + draw("DN80", "0,0,0 2000,0,0 2000,1500,0"),
       replace({"DN50"}, "2000,1500,0"),
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1",
        "  cc 1 (2000,1500,0)[0,1,0] ND50 free"}},
      {"a pipe left without length vanishes: its elbows are joined",
       g_new + draw("DN50", "0,0,0 2000,0,0 2000,160,0 0,160,0"),
       replace({"DN80"}, "0,0,0"),
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND80 free",
        "  cc 1 (1920,0,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1920,0,0)[-1,0,0] ND80 #1 1", "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0",
        "element #3 elbow layer 1", "  cc 0 (2000,80,0)[0,-1,0] ND80 #2 1",
        "  cc 1 (1920,160,0)[-1,0,0] ND80 #4 0", "element #4 pipe layer 1",
        "  cc 0 (1920,160,0)[1,0,0] ND80 #3 1", "  cc 1 (0,160,0)[-1,0,0] ND80 free"}},
      {"a single pipe with free ends keeps its end points",
       g_new + draw("DN50", "0,0,0 1000,0,0"),
       replace({"DN150"}, "1000,0,0"),
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND150 free",
        "  cc 1 (1000,0,0)[1,0,0] ND150 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::vector<std::string> const l_network = replaced(l_row.fixture, l_row.input);
    EXPECT_EQ(twtest::circleShapes(l_network), twtest::circleShapes(l_row.network));
  }
}

// A ball valve between two pipes on the leg between two elbows: it slides along the leg. With
// room enough the first pipe keeps its length and the second takes the whole change; without,
// the valve stands in the middle of the room left.
TEST_F(ReplaceDiametersTest, AnInlineValveSlides) {
  {
    SCOPED_TRACE("the first pipe keeps its length");
    std::vector<std::string> const l_network =
        replaced(g_new + g_valve, replace({"DN80"}, "0,0,0"));
    EXPECT_EQ(sizes(l_network), std::vector<std::string>{"ND80"});
    std::vector<std::array<double, 3>> const l_valve = centres(l_network, "component");
    ASSERT_EQ(l_valve.size(), 2u);
    // The elbow's end moved from 50 to 80: the valve with it.
    EXPECT_NEAR(l_valve[0][1], 780, 1e-6);
    std::vector<std::array<double, 3>> const l_elbows = centres(l_network, "elbow");
    ASSERT_EQ(l_elbows.size(), 4u);
    EXPECT_NEAR(l_elbows[2][1], 1420, 1e-6);
    EXPECT_EQ(centres(l_network, "pipe").size(), 8u);
  }
  {
    SCOPED_TRACE("neither pipe can keep its length");
    std::vector<std::string> const l_network =
        replaced(g_new + draw("DN50", "0,0,0 2000,0,0 2000,400,0 0,400,0") +
                     "-_TW_AddComponent 2000,200,0 \"Valves/Ball\" 2000,111,0\n",
                 replace({"DN80"}, "0,0,0"));
    std::vector<std::array<double, 3>> const l_valve = centres(l_network, "component");
    ASSERT_EQ(l_valve.size(), 2u);
    // Between the elbows' ends at 80 and 320, the two pipes equally long.
    double const l_first = l_valve[0][1] - 80, l_second = 320 - l_valve[1][1];
    EXPECT_GT(l_first, 0);
    EXPECT_NEAR(l_first, l_second, 1e-6);
    EXPECT_LT(l_first, 61) << "the first pipe was 61 long";
  }
}

// A tapping made by the automatic builder of the pipe class: the new sizes are among those
// the builder can build, the branch not larger than the main pipe.
TEST_F(ReplaceDiametersTest, ATappingTakesTheSizesItsBuilderCanBuild) {
  std::string const l_tee = g_new + draw("DN80", "0,0,0 2000,0,0") +
                            "-_TW_CreatePipeline NominalDiameter DN50 1000,0,0 1000,1000,0 "
                            "_Enter\n";
  std::vector<std::string> const l_network = replaced(l_tee, replace({"DN65", "DN100"}, "0,0,0"));
  EXPECT_EQ(sizes(l_network), (std::vector<std::string>{"ND100", "ND65"}));
  std::vector<std::array<double, 3>> const l_tapping = centres(l_network, "component");
  ASSERT_EQ(l_tapping.size(), 3u);
  EXPECT_NEAR(l_tapping[0][1], 0, 1e-9) << "the main axis stays";
  EXPECT_NEAR(l_tapping[2][0], 1000, 1e-9) << "the branch stays on its axis";
  EXPECT_EQ(centres(l_network, "pipe").size(), 6u);
}

// Refusals and cancels: what no class, builder or geometry allows is not offered (the chooser
// refuses the answer, the run ends cancelled); too many sizes or combinations are refused with
// a message. The document stays as it was, its pipelines selected.
TEST_F(ReplaceDiametersTest, RefusalsLeaveTheDocumentAsItWas) {
  std::string const l_twoClasses = g_new + draw("DN50", "0,0,0 2000,0,0") +
                                   draw("DN50", "0,1000,0 2000,1000,0", "EN10220/S1") +
                                   "@select all\n";
  // Single pipes of the sizes (the pipe class of the first pipeline stays).
  std::string l_nine = g_new + draw("DN50", "0,0,0 1000,0,0");
  int l_y = 0;
  for (char const* const l_size :
       {"DN15", "DN20", "DN25", "DN32", "DN40", "DN65", "DN80", "DN100"}) {
    std::string const l_at = std::to_string(l_y += 500);
    l_nine += "-_TW_CreatePipeline NominalDiameter " + std::string(l_size) + " 0," + l_at +
              ",0 1000," + l_at + ",0 _Enter\n";
  }
  std::string l_five = g_new + draw("DN50", "0,0,0 1000,0,0");
  for (char const* const l_size : {"DN15", "DN20", "DN25", "DN32"}) {
    std::string const l_at = std::to_string(l_y += 500);
    l_five += "-_TW_CreatePipeline NominalDiameter " + std::string(l_size) + " 0," + l_at +
              ",0 1000," + l_at + ",0 _Enter\n";
  }
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    std::string refused;  // a record of the run
    char const* end;
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"cancelled in the chooser",
       g_new + g_three,
       "@answer dialog 11009 cancel\n",
       "dialog 11009 \"Dialog\" -> cancel",
       "end TW_ReplaceDiameters cancel",
       {}},
      {"two pipe classes: a size only one of them has is not offered",
       l_twoClasses,
       choose({"DN90"}),
       "refused select 11016 \"DN90\"",
       "end TW_ReplaceDiameters cancel",
       {}},
      {"elbows that would leave the pipe between them a negative length",
       g_new + draw("DN50", "0,0,0 2000,0,0 2000,150,0 0,150,0"),
       choose({"DN80"}),
       "refused select 11016 \"DN80\"",
       "end TW_ReplaceDiameters cancel",
       {}},
      {"a branch larger than its main pipe",
       g_new + draw("DN80", "0,0,0 2000,0,0") +
           "-_TW_CreatePipeline NominalDiameter DN50 1000,0,0 1000,1000,0 _Enter\n",
       "@answer dialog 11009 select 11018 \"DN65\" select 11016 \"DN80\" ok\n",
       "refused select 11016 \"DN80\"",
       "end TW_ReplaceDiameters cancel",
       {}},
      {"more sizes than the chooser has rows",
       l_nine + "@select all\n",
       "",
       "",
       "end TW_ReplaceDiameters failure",
       {"At most 8 diameters can be replaced at once; the selection holds 9."}},
      {"more combinations than can be offered",
       l_five + "@select all\n",
       "",
       "",
       "end TW_ReplaceDiameters failure",
       {"more than the 1000000 that can be offered."}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_drawn = run(l_row.fixture + "@select all\n");
    ASSERT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    std::vector<std::string> const l_network = checkedElements();
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.input + "-_TW_ReplaceDiameters\n");
    EXPECT_EQ(outcome(l_run, "TW_ReplaceDiameters"), l_row.end) << transcriptOf(l_run);
    if (!l_row.refused.empty()) {
      EXPECT_TRUE(has(l_run, l_row.refused)) << transcriptOf(l_run);
    }
    EXPECT_TRUE(showsMessages(l_run, l_row.messages));
    for (std::string const& l_box : messageBoxes(l_run))
      EXPECT_EQ(twtest::developerText(l_box), "") << l_box;
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(checkedElements(), l_network);
    CRhinoObjectIterator l_it(doc());
    for (CRhinoObject const* l_object = l_it.First(); l_object; l_object = l_it.Next())
      EXPECT_NE(l_object->IsSelected(), 0) << "still selected";
  }
}

// The pipe class that only one of two pipelines has: with that pipeline alone the size is
// offered.
TEST_F(ReplaceDiametersTest, OnePipeClassOffersItsOwnSizes) {
  std::vector<std::string> const l_network = replaced(
      g_new + draw("DN50", "0,0,0 2000,0,0") + draw("DN50", "0,1000,0 2000,1000,0", "EN10220/S1"),
      replace({"DN90"}, "0,0,0"));
  EXPECT_EQ(sizes(l_network), (std::vector<std::string>{"ND50", "ND90"}));
}

// A Tube script failing while the pipes are rebuilt: the designer sees the script with the
// mapping it was building, and the document is as it was.
TEST_F(ReplaceDiametersTest, AFailingTubeNamesTheMapping) {
  run(g_new + g_three);
  std::vector<std::string> const l_network = checkedElements();
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("@hook Tube fail\n" + replace({"DN80"}, "0,0,0"));
  EXPECT_EQ(outcome(l_run, "TW_ReplaceDiameters"), "end TW_ReplaceDiameters failure")
      << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {"The following command has failed:"}));
  for (char const* const l_text : {"action: create-pipe", "action: replace-diameters",
                                   "DN-mapping-first1 DN50", "DN-mapping-second2 DN80"})
    EXPECT_TRUE(has(l_run, l_text)) << l_text << "\n" << transcriptOf(l_run);
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  EXPECT_EQ(checkedElements(), l_network);
}

}  // namespace

}  // namespace replace_diameters_test
