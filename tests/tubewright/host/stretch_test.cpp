// TW_Stretch through the headless host with the real plug-in: a pipe is chosen by a point at
// one of its ends, then a reference point and a target point or a typed length.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace stretch_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

class StretchTest : public twtest::SampleHostTest {
 protected:
  std::vector<std::string> network() {
    return twtest::networkLines(printedLines(run("-PF_Network\n")));
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end TW_Stretch");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
};

std::string const g_new = "-_New\n-TWP_UseLayer \"Piping network\"\n";
std::string draw(std::string const& p_points) {
  return "-PF_DrawPipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" " + p_points + " _Enter\n";
}
// Pipe #1 along x (its free end at the origin), an elbow, pipe #4 along y.
std::string const g_run = g_new + draw("0,0,0 2000,0,0 2000,1500,0");
// Three pipes, the middle one along y between two elbows.
std::string const g_three = g_new + draw("0,0,0 2000,0,0 2000,1500,0 0,1500,0");
// Four pipes and four elbows around a rectangle: the open loop closed by a short run.
std::string const g_loop =
    g_new + draw("1000,0,0 2000,0,0 2000,1500,0 0,1500,0 0,0,0 900,0,0") +
    "-_PF_BuildRun 1 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 80 0 13 1 1 0 2 900,0,0 "
    "1000,0,0\n";
// Six pipes and six elbows around an L, three of the pipes along x.
std::string const g_hexagon =
    g_new + draw("1000,0,0 2000,0,0 2000,1000,0 1000,1000,0 1000,2000,0 0,2000,0 0,0,0 900,0,0") +
    "-_PF_BuildRun 1 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 80 0 19 1 1 0 2 900,0,0 "
    "1000,0,0\n";

// Three pipes linked through three elbows into a triangle (links only, no joined geometry).
std::string const g_triangle =
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1100,0,0 1,0,0 -0.5,0.866,0 1\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1000,100,0 500,866,0 1\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 500,966,0 -0.5,0.866,0 -0.5,-0.866,0 1\n"
    "-PF_PipeData \"ASME/Sch40\" 50 400,866,0 0,100,0 1\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 -100,0,0 -0.5,-0.866,0 1,0,0 1\n"
    "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Link 3 1 4 0\n-PF_Link 4 1 5 0\n"
    "-PF_Link 5 1 6 0\n-PF_Link 6 1 1 0\n";

// The network of g_run with the elbow and the pipe along y moved by DX along x.
std::vector<std::string> runMovedBy(int p_dx) {
  std::string const l_x = std::to_string(1920 + p_dx), l_x2 = std::to_string(2000 + p_dx);
  return {"element #1 elbow layer 1",
          "  cc 0 (" + l_x + ",0,0)[-1,0,0] ND80 #2 1",
          "  cc 1 (" + l_x2 + ",80,0)[0,1,0] ND80 #3 0",
          "element #3 pipe layer 1",
          "  cc 0 (" + l_x2 + ",80,0)[0,-1,0] ND80 #1 1",
          "  cc 1 (" + l_x2 + ",1500,0)[0,1,0] ND80 free",
          "element #2 pipe layer 1",
          "  cc 0 (0,0,0)[-1,0,0] ND80 free",
          "  cc 1 (" + l_x + ",0,0)[1,0,0] ND80 #1 0"};
}

TEST_F(StretchTest, AStretchMovesTheMovingSideAndRejoinsIt) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    std::vector<std::string> prompts;  // the candidate prompts of each input read, in order
    std::vector<std::string> network;
  } const l_rows[] = {
      {"the elbow and the pipe behind the moving end follow",
       g_run,
       "0,0,0 0,0,0 <move 300,0,0> 300,0,0",
       {},
       runMovedBy(300)},
      {"a shortening", g_run, "0,0,0 0,0,0 <move -500,0,0> -500,0,0", {}, runMovedBy(-500)},
      {"Roll: the other end moves, nothing else",
       g_run,
       "0,0,0 Roll 0,0,0 300,0,0",
       {},
       {"element #1 elbow layer 1", "  cc 0 (1920,0,0)[-1,0,0] ND80 #2 0",
        "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0", "element #3 pipe layer 1",
        "  cc 0 (2000,80,0)[0,-1,0] ND80 #1 1", "  cc 1 (2000,1500,0)[0,1,0] ND80 free",
        "element #2 pipe layer 1", "  cc 0 (1920,0,0)[1,0,0] ND80 #1 0",
        "  cc 1 (300,0,0)[-1,0,0] ND80 free"}},
      {"a pipe whose other end alone is free: that end stays, the elbow side moves",
       g_run,
       "2000,1500,0 0,0,0 0,-300,0",
       {},
       {"element #1 pipe layer 1", "  cc 0 (0,-300,0)[-1,0,0] ND80 free",
        "  cc 1 (1920,-300,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1920,-300,0)[-1,0,0] ND80 #1 1", "  cc 1 (2000,-220,0)[0,1,0] ND80 #3 1",
        "element #3 pipe layer 1", "  cc 0 (2000,1500,0)[0,1,0] ND80 free",
        "  cc 1 (2000,-220,0)[0,-1,0] ND80 #2 1"}},
      {"a loop with its antiparallel partner: both stretched",
       g_loop,
       "2000,80,0 <move 0,750,0> 0,750,0 0,0,0 0,300,0",
       {"Choose an other pipe", "Choose an other pipe"},
       {"element #1 elbow layer 1",
        "  cc 0 (1920,0,0)[-1,0,0] ND80 #2 1",
        "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0",
        "element #4 elbow layer 1",
        "  cc 0 (2000,1720,0)[0,-1,0] ND80 #3 1",
        "  cc 1 (1920,1800,0)[-1,0,0] ND80 #5 0",
        "element #5 pipe layer 1",
        "  cc 0 (1920,1800,0)[1,0,0] ND80 #4 1",
        "  cc 1 (80,1800,0)[-1,0,0] ND80 #6 0",
        "element #6 elbow layer 1",
        "  cc 0 (80,1800,0)[1,0,0] ND80 #5 1",
        "  cc 1 (0,1720,0)[0,-1,0] ND80 #7 1",
        "element #8 elbow layer 1",
        "  cc 0 (0,80,0)[0,1,0] ND80 #7 0",
        "  cc 1 (80,0,0)[1,0,0] ND80 #2 0",
        "element #2 pipe layer 1",
        "  cc 0 (80,0,0)[-1,0,0] ND80 #8 1",
        "  cc 1 (1920,0,0)[1,0,0] ND80 #1 0",
        "element #7 pipe layer 1",
        "  cc 0 (0,80,0)[0,-1,0] ND80 #8 0",
        "  cc 1 (0,1720,0)[0,1,0] ND80 #6 1",
        "element #3 pipe layer 1",
        "  cc 0 (2000,80,0)[0,-1,0] ND80 #1 1",
        "  cc 1 (2000,1720,0)[0,1,0] ND80 #4 0"}},
      {"an L-shaped loop: one partner of two, then Enter",
       g_hexagon,
       "1920,0,0 <move 1500,1000,0> 1500,1000,0 _Enter 0,0,0 -300,0,0",
       {"Choose an other pipe", "Choose an other pipe", "Choose an other pipe (Enter to finish)"},
       {"element #1 elbow layer 1",
        "  cc 0 (1620,0,0)[-1,0,0] ND80 #2 1",
        "  cc 1 (1700,80,0)[0,1,0] ND80 #3 0",
        "element #3 pipe layer 1",
        "  cc 0 (1700,80,0)[0,-1,0] ND80 #1 1",
        "  cc 1 (1700,920,0)[0,1,0] ND80 #4 0",
        "element #4 elbow layer 1",
        "  cc 0 (1700,920,0)[0,-1,0] ND80 #3 1",
        "  cc 1 (1620,1000,0)[-1,0,0] ND80 #5 1",
        "element #6 elbow layer 1",
        "  cc 0 (1080,1000,0)[1,0,0] ND80 #5 0",
        "  cc 1 (1000,1080,0)[0,1,0] ND80 #7 0",
        "element #7 pipe layer 1",
        "  cc 0 (1000,1080,0)[0,-1,0] ND80 #6 1",
        "  cc 1 (1000,1920,0)[0,1,0] ND80 #8 0",
        "element #8 elbow layer 1",
        "  cc 0 (1000,1920,0)[0,-1,0] ND80 #7 1",
        "  cc 1 (920,2000,0)[-1,0,0] ND80 #9 0",
        "element #9 pipe layer 1",
        "  cc 0 (920,2000,0)[1,0,0] ND80 #8 1",
        "  cc 1 (80,2000,0)[-1,0,0] ND80 #10 0",
        "element #10 elbow layer 1",
        "  cc 0 (80,2000,0)[1,0,0] ND80 #9 1",
        "  cc 1 (0,1920,0)[0,-1,0] ND80 #11 0",
        "element #11 pipe layer 1",
        "  cc 0 (0,1920,0)[0,1,0] ND80 #10 1",
        "  cc 1 (0,80,0)[0,-1,0] ND80 #12 0",
        "element #12 elbow layer 1",
        "  cc 0 (0,80,0)[0,1,0] ND80 #11 1",
        "  cc 1 (80,0,0)[1,0,0] ND80 #2 0",
        "element #5 pipe layer 1",
        "  cc 0 (1080,1000,0)[-1,0,0] ND80 #6 0",
        "  cc 1 (1620,1000,0)[1,0,0] ND80 #4 1",
        "element #2 pipe layer 1",
        "  cc 0 (80,0,0)[-1,0,0] ND80 #12 1",
        "  cc 1 (1620,0,0)[1,0,0] ND80 #1 0"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::RunResult const l_run = run("-_TW_Stretch " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end TW_Stretch success") << transcriptOf(l_run);
    std::vector<std::string> l_prompts;
    for (std::string const& l_record : containing(l_run, "prompt \"Choose an other pipe"))
      l_prompts.push_back(l_record.substr(8, l_record.find('"', 8) - 8));
    EXPECT_EQ(l_prompts, l_row.prompts);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_TRUE(doc().SelectedObjects().empty());
    EXPECT_EQ(network(), l_row.network);
  }
}

TEST_F(StretchTest, EveryFailureLeavesTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    char const* outcome;
    std::vector<std::string> messages;  // parts of the message boxes, in order
    bool candidates;                    // further pipes were asked for
  } const l_rows[] = {
      {"cancelled at the pipe", g_run, "<escape>", "end TW_Stretch cancel", {}, false},
      {"cancelled at the reference point",
       g_run,
       "0,0,0 <escape>",
       "end TW_Stretch cancel",
       {},
       false},
      {"cancelled at the target point",
       g_run,
       "0,0,0 0,0,0 <move 300,0,0> <escape>",
       "end TW_Stretch cancel",
       {},
       false},
      {"a loop whose partner is not chosen",
       g_loop,
       "2000,80,0 <escape>",
       "end TW_Stretch failure",
       {},
       true},
      // The second click takes the last candidate too: three pipes of the loop cannot stretch.
      {"every partner chosen and the choice still invalid",
       g_hexagon,
       "1920,0,0 <move 1500,1000,0> 1500,1000,0 1500,1000,0",
       "end TW_Stretch failure",
       {},
       true},
      {"a loop of three pipes, none parallel to another: fails before any prompt",
       g_new + g_triangle,
       "0,0,0",
       "end TW_Stretch failure",
       {},
       false},
      // A typed length the pipes cannot take is refused, never clamped.
      {"a typed length past the fixed end: refused",
       g_run,
       "0,0,0 0,0,0 5000 <escape>",
       "end TW_Stretch cancel",
       {},
       false},
      {"a typed length past the fixed end between two elbows: refused",
       g_three,
       "2000,80,0 0,0,0 5000 <escape>",
       "end TW_Stretch cancel",
       {},
       false},
      {"a typed length past both fixed ends of a loop: refused",
       g_loop,
       "2000,80,0 <move 0,750,0> 0,750,0 0,0,0 5000 <escape>",
       "end TW_Stretch cancel",
       {},
       true},
      {"a moved neighbour on another piping layer",
       g_new + "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
               "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 2\n"
               "-PF_Link 1 1 2 0\n",
       "0,0,0 0,0,0 300,0,0",
       "end TW_Stretch failure",
       {"\"Connect failure\"", "!p_neighboursTransformed"},
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_new);
    CRhinoLayerTable& l_table = doc().m_layer_table;
    ON_Layer l_sub;
    l_sub.SetLayerName(L"B");
    l_sub.SetParentLayerId(l_table[1].Id());
    ASSERT_EQ(l_table.AddLayer(l_sub), 2);
    run(l_row.fixture.substr(g_new.size()));
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Stretch " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "prompt \"Choose an other pipe"), l_row.candidates);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// A stretch of a loop (two pipes rebuilt, one side moved) is undone in one step.
TEST_F(StretchTest, OneUndoTakesTheStretchBack) {
  run(g_loop);
  pf::testing::DocumentSnapshot const l_before(doc());
  std::vector<std::string> const l_network = network();
  pf::RunResult const l_run =
      run("-_TW_Stretch 2000,80,0 <move 0,750,0> 0,750,0 0,0,0 0,300,0\n_Undo\n");
  EXPECT_EQ(outcome(l_run), "end TW_Stretch success") << transcriptOf(l_run);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
  EXPECT_EQ(network(), l_network);
}

// Interactive, an elbow is refused and asked again; a pipe goes on.
TEST_F(StretchTest, AnElbowIsNotAPipeToStretch) {
  run(g_run);
  pf::RunResult const l_run = run("_TW_Stretch <pick #3> <pick #1> 0,0,0 300,0,0\n");
  EXPECT_EQ(outcome(l_run), "end TW_Stretch success") << transcriptOf(l_run);
  std::vector<std::string> const l_messages = messageBoxes(l_run);
  ASSERT_EQ(l_messages.size(), 1u) << transcriptOf(l_run);
  EXPECT_NE(l_messages[0].find("This object does not match expected type"), std::string::npos);
  EXPECT_EQ(containing(l_run, "prompt \"Select pipe/elbow to stretch\"").size(), 2u);
  EXPECT_EQ(network(), runMovedBy(300));
}

// Before the reference point the pipe and its circles, thick, in the selected-object colour;
// then the neighbours behind the moving end moved, the stretched pipe's cylinder and the value
// in the number pane.
TEST_F(StretchTest, TheStretchIsPreviewed) {
  run(g_run);
  std::size_t const l_start = host().drawLog().size();
  run("@setting selected-color 0x00FF00\n"
      "-_TW_Stretch 0,0,0 <move 500,0,0> 0,0,0 <move 300,0,0> <escape>\n");
  std::vector<std::string> const l_drawn(host().drawLog().begin() + static_cast<long>(l_start),
                                         host().drawLog().end());
  auto const l_drawnAt = [&](std::string const& p_text) {
    return std::find_if(l_drawn.begin(), l_drawn.end(),
                        [&](std::string const& p) { return p.find(p_text) != std::string::npos; }) -
           l_drawn.begin();
  };
  std::string const l_moved = " xform 1,0,0,300,0,1,0,0,0,0,1,0,0,0,0,1 color 0xC80C00";
  std::vector<std::string> const l_expected = {
      "object #1 xform 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1 color 0x00FF00",
      "circle 1920,0,0 normal -1,0,0 radius 40 color 0x00FF00 thickness 5",
      "object #3" + l_moved,
      "object #4" + l_moved,
      "line 0,0,0 300,0,0 color 0x00FF00",
      "cylinder 0,0,0 axis 1,0,0 radius 44.45 height 2220 color 0x00FF00"};
  long l_previous = -1;
  for (std::string const& l_text : l_expected) {
    long const l_at = l_drawnAt(l_text);
    ASSERT_LT(l_at, static_cast<long>(l_drawn.size())) << l_text << "\n"
                                                       << ::testing::PrintToString(l_drawn);
    EXPECT_GT(l_at, l_previous) << l_text;
    l_previous = l_at;
  }
  // The value runs along the fixed end's outward normal (-x): the move of 300 along x is -300.
  std::vector<std::string> const& l_status = host().statusLog();
  EXPECT_NE(std::find(l_status.begin(), l_status.end(), "number -300"), l_status.end())
      << ::testing::PrintToString(l_status);
}

// The partner highlighted under the cursor is the one whose outside surface is nearest: a point
// 400 beyond the end of one partner's axis is nearer to that axis than to the other's side
// 420 away, but nearer to the other's surface.
TEST_F(StretchTest, ThePartnerNearestByItsOutsideIsHighlighted) {
  // Pipe #1 linked through elbows to #3 along x from (1000,0,0) and to #5 along x at y 420.
  std::string const l_fixture =
      g_new +
      "-PF_PipeData \"ASME/Sch40\" 80 0,-3000,0 1000,-3000,0 1\n"
      "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 80 1200,-3000,0 1,0,0 0,1,0 1\n"
      "-PF_PipeData \"ASME/Sch40\" 80 1000,0,0 2000,0,0 1\n"
      "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 80 -200,-3000,0 -1,0,0 0,1,0 1\n"
      "-PF_PipeData \"ASME/Sch40\" 80 0,420,0 1200,420,0 1\n"
      "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Link 1 0 4 0\n-PF_Link 4 1 5 0\n";
  struct Row {
    char const* name;
    char const* cursor;
    char const* highlighted;
    char const* other;
  } const l_rows[] = {
      {"beyond one axis's end, nearer the other's side", "600,0,0", "object #5 ", "object #3 "},
      {"just beyond one axis's end", "900,0,0", "object #3 ", "object #5 "},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_fixture);
    std::size_t const l_start = host().drawLog().size();
    pf::RunResult const l_run =
        run("@setting tracking-color 0x00FF80\n-_TW_Stretch 0,-3000,0 <move " +
            std::string(l_row.cursor) + "> <escape>\n@setting tracking-color 0xFFFFFF\n");
    // Cancelling the choice of partners ends the stretch as a failure.
    EXPECT_EQ(outcome(l_run), "end TW_Stretch failure") << transcriptOf(l_run);
    std::vector<std::string> l_highlighted;
    for (auto l_it = host().drawLog().begin() + static_cast<long>(l_start);
         l_it != host().drawLog().end(); ++l_it)
      if (l_it->rfind("object #", 0) == 0 && l_it->find(" color 0x00FF80") != std::string::npos)
        l_highlighted.push_back(l_it->substr(0, l_it->find(' ', 8) + 1));
    auto const highlighted = [&](char const* p) {
      return std::find(l_highlighted.begin(), l_highlighted.end(), p) != l_highlighted.end();
    };
    EXPECT_TRUE(highlighted(l_row.highlighted)) << transcriptOf(l_run);
    EXPECT_FALSE(highlighted(l_row.other)) << transcriptOf(l_run);
  }
}

}  // namespace

}  // namespace stretch_test
