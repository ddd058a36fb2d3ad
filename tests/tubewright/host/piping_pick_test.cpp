// Picks of piping objects through the headless host with the real plug-in and the probe's
// commands: the connection-circle picker, the piping-object getter and the selector.
#include <platform/rhino.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "networks.h"
#include "sample.h"

namespace {

using twtest::g_pipeline;
using twtest::printedLines;
using twtest::transcriptOf;

class PipingPickTest : public twtest::SampleHostTest {
 protected:
  // In a new document, the logs emptied first.
  pf::RunResult fresh(std::string const& p_script) {
    host().session().clearLogs();
    return run("-_New\n" + p_script);
  }
  // The draw-log lines that hold the text.
  std::vector<std::string> drawn(std::string const& p_text) {
    std::vector<std::string> l_lines;
    for (std::string const& l_line : host().session().logLines(pf::Session::Log::Draw))
      if (l_line.find(p_text) != std::string::npos) l_lines.push_back(l_line);
    return l_lines;
  }
  static std::string line(pf::RunResult const& p_run, std::string const& p_prefix) {
    std::vector<std::string> const l_lines = printedLines(p_run, p_prefix);
    return l_lines.empty() ? std::string("none") : l_lines.back();
  }
};

// The free pipe #1 from 0,0,0 to 1000,0,0: how its far end (radius 25, normal x) is seen.
TEST_F(PipingPickTest, CirclesSeenFacingEdgeOnAndOblique) {
  struct Row {
    char const* name;
    char const* plane;
    char const* point;
    char const* distance;
  } const l_rows[] = {
      {"edge-on: a segment", "world", "1040,30,0", "projected 40.3113"},
      {"edge-on, on the segment", "world", "1000,10,0", "projected 0"},
      {"facing: a circle", "origin=0,0,0 xaxis=0,1,0 yaxis=0,0,1", "30,0", "projected 5"},
      {"facing, at the centre", "origin=0,0,0 xaxis=0,1,0 yaxis=0,0,1", "0,0", "projected 25"},
      {"oblique: an ellipse, at its centre", "origin=1000,0,0 xaxis=0,1,0 yaxis=-1,0,1", "0,0",
       "projected 17.6777"},
      {"oblique, along the major axis", "origin=1000,0,0 xaxis=0,1,0 yaxis=-1,0,1", "40,0",
       "projected 15"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n@cplane " +
                                      std::string(l_row.plane) + "\n-PF_Projected 1 1 " +
                                      l_row.point + "\n@cplane world\n");
    EXPECT_EQ(line(l_run, "projected"), l_row.distance) << transcriptOf(l_run);
  }
}

TEST_F(PipingPickTest, ConnectionCirclePickerChoosesAndHighlights) {
  // Two stacked free ends at x = 3000, seen edge-on from the top at z = 0 and z = 100.
  std::string const l_stacked =
      "-PF_PipeData \"ASME/Sch40\" 50 2000,0,0 3000,0,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 2000,0,100 3000,0,100 0\n";
  struct Row {
    char const* name;
    std::string script;
    std::string chosen;
  } const l_rows[] = {
      {"of two joined ends, the one beyond the joint", g_pipeline + "-PF_PickEnd \"\" 1010,20\n",
       "chosen #2 0"},
      {"of two joined ends, the one before the joint", g_pipeline + "-PF_PickEnd \"\" 990,20\n",
       "chosen #1 1"},
      {"a tie seen from the top goes to the end nearer in space (upper)",
       l_stacked + "-PF_PickEnd \"\" <click 3040,0,80>\n", "chosen #2 1"},
      {"a tie seen from the top goes to the end nearer in space (lower)",
       l_stacked + "-PF_PickEnd \"\" <click 3040,0,20>\n", "chosen #1 1"},
      {"a typed point after a move elsewhere",
       g_pipeline + "-PF_PickEnd \"\" <move 0,1150,0> 5,0\n", "chosen #1 0"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.script);
    EXPECT_EQ(line(l_run, "chosen"), l_row.chosen) << transcriptOf(l_run);
  }

  // The hovered pipeline in the tracking colour, the circle thicker in the selected colour.
  pf::RunResult const l_drawn =
      fresh(g_pipeline +
            "@setting tracking-color 0x00FF80\n@setting selected-color 0x0000FF\n"
            "-PF_PickEnd \"choose\" <move 0,10,0> <click>\n");
  EXPECT_EQ(line(l_drawn, "chosen"), "chosen #1 0") << transcriptOf(l_drawn);
  // The pipeline follows joined ends only: the label is not part of it.
  EXPECT_EQ(line(l_drawn, "selected"), "selected #1 #2 #3 #4 #5") << transcriptOf(l_drawn);
  for (char const* l_object : {"object #1 ", "object #3 ", "object #5 "})
    EXPECT_FALSE(drawn(std::string(l_object)).empty()) << l_object;
  EXPECT_TRUE(drawn("object #6 ").empty());
  for (std::string const& l_object : drawn("object #"))
    EXPECT_NE(l_object.find("color 0x00FF80"), std::string::npos) << l_object;
  std::vector<std::string> const l_circles = drawn("circle 0,0,0 normal -1,0,0 radius 25");
  ASSERT_FALSE(l_circles.empty());
  EXPECT_NE(l_circles.back().find("color 0x0000FF thickness 5"), std::string::npos)
      << l_circles.back();

  // Only the object of the end is drawn when asked so.
  pf::RunResult const l_part = fresh(g_pipeline + "-PF_PickEnd \"part\" <move 0,10,0> <click>\n");
  EXPECT_EQ(line(l_part, "chosen"), "chosen #1 0");
  EXPECT_TRUE(drawn("object #3 ").empty());
}

TEST_F(PipingPickTest, ConnectionCircleCandidates) {
  std::string const l_tee =
      g_pipeline +
      "-_TWP_PlaceComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 0,3000,0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 0,5000,0 1000,5000,0 0\n-PF_Curve \"circle\" 0,8000,0 25\n";
  struct Row {
    char const* name;
    std::string script;
    std::string candidates;
  } const l_rows[] = {
      {"everything", l_tee + "-PF_PickEnd \"\" _Enter\n",
       "candidates #1 0 #1 1 #2 0 #2 1 #3 0 #3 1 #4 0 #4 1 #5 0 #5 1 #8 0 #8 1 #8 2 #9 0 #9 1"},
      {"selected only, the whole pipeline of a selected pipe",
       l_tee + "@select #3\n-PF_PickEnd \"selected\" _Enter\n",
       "candidates #1 0 #1 1 #2 0 #2 1 #3 0 #3 1 #4 0 #4 1 #5 0 #5 1"},
      {"selected only, one element", l_tee + "@select #3\n-PF_PickEnd \"selected single\" _Enter\n",
       "candidates #3 0 #3 1"},
      {"components only", l_tee + "-PF_PickEnd \"mask 8\" _Enter\n", "candidates #8 0 #8 1 #8 2"},
      {"elbows only", l_tee + "-PF_PickEnd \"mask 4\" _Enter\n", "candidates #2 0 #2 1 #4 0 #4 1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.script);
    EXPECT_EQ(line(l_run, "candidates"), l_row.candidates) << transcriptOf(l_run);
  }

  // Components only, in whole pipelines: the pipe joined to the tee is drawn with it.
  pf::RunResult const l_joined = fresh(
      "-_TWP_PlaceComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 0,0,0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 64,0,0 1064,0,0 0\n-PF_Link 2 1 3 0\n"
      "-PF_PickEnd \"mask 8\" <move -70,10,0> <click>\n");
  EXPECT_EQ(line(l_joined, "candidates"), "candidates #2 0 #2 1 #2 2") << transcriptOf(l_joined);
  EXPECT_EQ(line(l_joined, "chosen"), "chosen #2 0") << transcriptOf(l_joined);
  EXPECT_FALSE(drawn("object #3 ").empty()) << transcriptOf(l_joined);

  // Single elements: nothing to select.
  pf::RunResult const l_single =
      fresh(g_pipeline + "-PF_PickEnd \"single choose\" <move 0,10,0> <click>\n");
  EXPECT_EQ(line(l_single, "chosen"), "chosen #1 0");
  EXPECT_EQ(line(l_single, "selected"), "selected") << transcriptOf(l_single);

  // No candidate: 1 at once, nothing asked.
  pf::RunResult const l_none = fresh("-PF_Curve \"circle\" 0,0,0 25\n-PF_PickEnd \"\"\n");
  EXPECT_EQ(line(l_none, "result"), "result 1") << transcriptOf(l_none);
  EXPECT_FALSE(has(l_none, "Pick an end")) << transcriptOf(l_none);
}

// Mask 2: only pipes. A component or a curve is alerted, unselected, and asked again.
TEST_F(PipingPickTest, GetterPicksObjectsOfTheMask) {
  std::string const l_objects =
      "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
      "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,3000,0\n"
      "-PF_Curve \"circle\" 0,8000,0 25\n";
  pf::RunResult const l_run = fresh(l_objects + "PF_GetObject 2 <pick #3> <pick #4> <pick #1>\n");
  std::vector<std::string> l_alerts;
  for (std::string const& l_record : l_run.records)
    if (l_record.find("msgbox \"Alert\"") != std::string::npos) l_alerts.push_back(l_record);
  ASSERT_EQ(l_alerts.size(), 2u) << transcriptOf(l_run);
  EXPECT_NE(l_alerts[0].find("This object does not match expected type"), std::string::npos);
  EXPECT_NE(l_alerts[1].find("This is not a piping object"), std::string::npos);
  EXPECT_EQ(printedLines(l_run, "got"), std::vector<std::string>{"got 2"}) << transcriptOf(l_run);
  EXPECT_EQ(line(l_run, "object"), "object #1 pipe");
  pf::RunResult const l_selected = run("-PF_Selected \"objects\"\n");
  EXPECT_EQ(line(l_selected, "objects"), "objects 1 #1") << transcriptOf(l_selected);

  pf::RunResult const l_cancel = run("@unselect all\nPF_GetObject 8 <escape>\n");
  EXPECT_EQ(line(l_cancel, "got"), "got 0") << transcriptOf(l_cancel);
  pf::RunResult const l_component = run("PF_GetObject 8 <pick #3>\n");
  EXPECT_EQ(line(l_component, "object"), "object #3 component") << transcriptOf(l_component);
}

// Scripted, a point near an end picks its object: the centre typed after a move elsewhere.
TEST_F(PipingPickTest, GetterScriptedByAnEnd) {
  std::string const l_objects =
      g_pipeline + "-PF_PipeData \"ASME/Sch40\" 50 0,3000,0 1000,3000,0 0\n";
  pf::RunResult const l_run = fresh(l_objects +
                                    "-PF_GetObject 2 <move 1075,600,0> 1000,3000,0\n"
                                    "-PF_GetObject 4 1075,1100\n-PF_GetObject 2 <escape>\n");
  EXPECT_EQ(printedLines(l_run, "got"), (std::vector<std::string>{"got 2", "got 2", "got 0"}))
      << transcriptOf(l_run);
  EXPECT_EQ(printedLines(l_run, "object"),
            (std::vector<std::string>{"object #7 pipe", "object #4 elbow"}))
      << transcriptOf(l_run);
  // Hovering draws the one object that carries the end.
  EXPECT_TRUE(drawn("object #1 ").empty());
  // No component anywhere: scripted, the command fails and says why.
  pf::RunResult const l_none = run("-PF_GetObject 8 0,0\n");
  EXPECT_EQ(line(l_none, "error"), "error command 3") << transcriptOf(l_none);
  EXPECT_TRUE(showsMessages(l_none, {"There is no piping object to pick."}))
      << transcriptOf(l_none);
}

// Two parallel pipes #1 (y = 0) and #2 (y = 100), an elbow-less run #3 - #4 along x at
// y = 1000, and a curve #5.
std::string const g_parallel =
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 0,100,0 1000,100,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 0,1000,0 1000,1000,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1000,1000,0 2000,1000,0 0\n-PF_Link 3 1 4 0\n"
    "-PF_Curve \"circle\" 0,8000,0 25\n";

TEST_F(PipingPickTest, SelectorPicksGroupsNearTheirAxes) {
  struct Row {
    char const* name;
    std::string script;
    char const* selection;
    char const* selected;
  } const l_rows[] = {
      {"preselected pipes and elbow complete the selection",
       g_pipeline + "@select #1 #2 #3\n-PF_Select \"NoCompletion\"\n", "selection #1 #2 #3",
       "selected #1 #2 #3"},
      {"preselected objects without piping data end unselected",
       g_parallel + "@select #5 #2\n-PF_Select \"NoCompletion\"\n", "selection #2", "selected #2"},
      {"Enter ends after a pick", g_parallel + "-PF_Select \"NoCompletion\" 500,40 _Enter\n",
       "selection #1", "selected #1"},
      {"the nearer of two parallel axes",
       g_parallel + "-PF_Select \"NoCompletion\" 500,60 _Enter\n", "selection #2", "selected #2"},
      {"a typed point after a move elsewhere",
       g_parallel + "-PF_Select \"NoCompletion\" <move 500,990,0> 500,40 _Enter\n", "selection #1",
       "selected #1"},
      {"the last candidate ends the pick",
       g_parallel + "-PF_Select \"NoCompletion\" 500,40 500,60 500,1000 1500,1000\n",
       "selection #1 #2 #3 #4", "selected #1 #2 #3 #4"},
      {"whole pipelines regroup the selection",
       g_pipeline + "-PF_Select \"NoCompletion\" 500,10 Completion=WholePipeline\n",
       "selection #1 #2 #3 #4 #5", "selected #1 #2 #3 #4 #5"},
      {"Escape after two picks keeps both",
       g_parallel + "-PF_Select \"NoCompletion\" 500,40 1500,1000 <escape>\n", "selection #1 #4",
       "selected #1 #4"},
      {"Escape after two whole-pipeline picks",
       g_parallel +
           "-PF_Select \"NoCompletion\" Completion=WholePipeline 500,40 1500,1000 <escape>\n",
       "selection #1 #3 #4", "selected #1 #3 #4"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.script);
    EXPECT_EQ(line(l_run, "selection"), l_row.selection) << transcriptOf(l_run);
    EXPECT_EQ(line(l_run, "selected"), l_row.selected) << transcriptOf(l_run);
  }

  // Prompts: none with a complete preselection; the options in name order; the finish hint
  // after the first pick.
  pf::RunResult const l_pre = fresh(g_pipeline + "@select #1 #2 #3\n-PF_Select \"NoCompletion\"\n");
  EXPECT_FALSE(has(l_pre, "Select piping objects")) << transcriptOf(l_pre);
  pf::RunResult const l_prompts =
      fresh(g_parallel + "-PF_Select \"\" Completion NoCompletion 500,40 _Enter\n");
  EXPECT_TRUE(has(l_prompts,
                  "prompt \"Completion ( CoaxialSection  NoCompletion  SameDNsection  "
                  "WholePipeline )\" NoCompletion"))
      << transcriptOf(l_prompts);
  EXPECT_TRUE(has(l_prompts, "prompt \"Select piping objects ( Completion=CoaxialSection )\""))
      << transcriptOf(l_prompts);
  EXPECT_TRUE(has(l_prompts,
                  "prompt \"Select piping objects (right-click to finish) ( "
                  "Completion=NoCompletion )\" _Enter"))
      << transcriptOf(l_prompts);

  // The nearer axis in the tracking colour, the chosen elements in the selected colour.
  pf::RunResult const l_drawn =
      fresh(g_parallel +
            "@setting tracking-color 0x00FF80\n@setting selected-color 0x0000FF\n"
            "-PF_Select \"NoCompletion\" 500,40 <move 500,70,0> _Enter\n");
  EXPECT_FALSE(drawn("object #2 xform").empty());
  for (std::string const& l_object : drawn("object #2 "))
    EXPECT_NE(l_object.find("color 0x00FF80"), std::string::npos) << l_object;
  std::vector<std::string> const l_first = drawn("object #1 ");
  ASSERT_FALSE(l_first.empty());
  EXPECT_NE(l_first.back().find("color 0x0000FF"), std::string::npos) << l_first.back();

  // Nothing to pick: failure, nothing selected; an unknown default.
  pf::RunResult const l_none =
      fresh("-PF_Curve \"circle\" 0,0,0 25\n@select #1\n-PF_Select \"NoCompletion\"\n");
  EXPECT_EQ(line(l_none, "error"), "error command 3") << transcriptOf(l_none);
  pf::RunResult const l_unknown = fresh(g_parallel + "-PF_Select \"Everything\"\n");
  EXPECT_NE(line(l_unknown, "error").find("l_it != l_last"), std::string::npos)
      << transcriptOf(l_unknown);
}

// The picker's and the selector's indexes choose as their scans over every candidate, on a grid
// of cursors in facing, edge-on and oblique construction planes: joined ends, long chains of ties
// (stacked pipes seen from the top), many axes near one point (a fan), rows of parallel pipes,
// pipes sloping through space; the selector's also after each candidate it takes.
TEST_F(PipingPickTest, IndexesChooseAsTheScans) {
  std::string l_stacked, l_fan, l_rows;
  for (int l_i = 0; l_i < 12; ++l_i)
    l_stacked += "-PF_PipeData \"ASME/Sch40\" 50 0,0," + std::to_string(100 * l_i) + " 1000,0," +
                 std::to_string(100 * l_i) + " 0\n";
  for (int l_i = 0; l_i < 12; ++l_i) {
    double const l_angle = l_i * 3.14159265358979 / 6;
    auto const l_at = [l_angle](double p_r) {
      return std::to_string(p_r * std::cos(l_angle)) + "," +
             std::to_string(p_r * std::sin(l_angle)) + ",0";
    };
    l_fan += "-PF_PipeData \"ASME/Sch40\" 50 " + l_at(150) + " " + l_at(900) + " 0\n";
  }
  for (int l_i = 0; l_i < 5; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      l_rows += "-PF_PipeData \"ASME/Sch40\" 25 " + std::to_string(400 * l_j) + "," +
                std::to_string(60 * l_i) + ",0 " + std::to_string(400 * l_j + 300) + "," +
                std::to_string(60 * l_i) + "," + std::to_string(50 * l_j) + " 0\n";
  // Pipes sloping every way through space, most of them across several cells of a grid.
  std::string l_lattice;
  for (int l_i = 0; l_i < 6; ++l_i)
    for (int l_j = 0; l_j < 6; ++l_j) {
      int const l_x = 300 * l_i, l_y = 250 * l_j, l_z = 70 * (l_i + l_j);
      l_lattice += "-PF_PipeData \"ASME/Sch40\" 25 " + std::to_string(l_x) + "," +
                   std::to_string(l_y) + "," + std::to_string(l_z) + " " +
                   std::to_string(l_x + 90 * (l_j % 4) - 120) + "," +
                   std::to_string(l_y + 60 * (l_i % 3) + 200) + "," +
                   std::to_string(l_z + 150 * ((l_i * l_j) % 3) - 140) + " 0\n";
    }
  struct Network {
    char const* name;
    std::string script;
  } const l_networks[] = {{"a pipeline", g_pipeline},
                          {"stacked pipes", l_stacked},
                          {"a fan", l_fan},
                          {"rows", l_rows},
                          {"a sloping lattice", l_lattice}};
  char const* const l_planes[] = {"world", "origin=0,0,0 xaxis=0,1,0 yaxis=0,0,1",
                                  "origin=0,0,0 xaxis=0,1,0 yaxis=-1,0,1"};
  for (Network const& l_network : l_networks)
    for (char const* const l_plane : l_planes) {
      SCOPED_TRACE(std::string(l_network.name) + " in " + l_plane);
      pf::RunResult const l_run =
          fresh(l_network.script + "@cplane " + l_plane + "\n-PF_IndexAgrees 24\n@cplane world\n");
      EXPECT_EQ(line(l_run, "picker"), "picker agrees 625 of 625") << transcriptOf(l_run);
      EXPECT_EQ(line(l_run, "selector agrees"), "selector agrees 625 of 625")
          << transcriptOf(l_run);
      // Every take leaves one candidate fewer; the index agrees at every point after each.
      std::string const l_after = line(l_run, "selector after");
      int l_takes = 0, l_agreed = -1, l_checked = 0;
      ASSERT_EQ(std::sscanf(l_after.c_str(), "selector after %d takes agrees %d of %d", &l_takes,
                            &l_agreed, &l_checked),
                3)
          << transcriptOf(l_run);
      EXPECT_GT(l_takes, 3) << l_after;
      EXPECT_EQ(l_checked, 625 * l_takes) << l_after;
      EXPECT_EQ(l_agreed, l_checked) << l_after;
    }
}

}  // namespace
