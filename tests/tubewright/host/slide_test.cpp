// TW_Slide through the headless host with the real plug-in on the sample catalog: components put
// on pipelines drawn by TW_CreatePipeline with TW_AddComponent, then slid along their axis, onto
// other pipes and free ends; the loop check and the refusals. The network is checked after each
// success, the document after each failure.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace slide_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

std::string const& g_new = twtest::g_newPipingModel;
std::string draw(std::string const& p_points) { return twtest::drawDN50(p_points); }
std::string add(std::string const& p_pipe, std::string const& p_family, std::string const& p_at) {
  return "-_TW_AddComponent " + p_pipe + " \"" + p_family + "\" " + p_at + "\n";
}
// A pipe along x from a free end at the origin, an elbow, a pipe along y to a free end.
std::string const g_run = g_new + draw("0,0,0 2000,0,0 2000,1500,0");
// Three pipes, the middle one along y between two elbows, a ball valve on it from y = 1000 to
// y = 1178.
std::string const g_valve = g_new + draw("0,0,0 2000,0,0 2000,1500,0 0,1500,0") +
                            add("2000,700,0", "Valves/Ball", "2000,1000,0");
// g_run with a ball valve from x = 1000 to x = 1178.
std::string const g_runValve = g_run + add("1000,0,0", "Valves/Ball", "1000,0,0");
// A pipeline can start from the free circle of a pipe or an elbow, not of a component (it has no
// pipe class): the branches below are drawn towards the component, whose circle they end on.
// g_run with an equal tee at its free end, from y = 1500 to y = 1628, and a branch pipe from
// x = 1000 to the tee's third circle at x = 1936.
std::string const g_tee = g_run + add("2000,1500,0", "Tees/Equal", "2000,1500,0") +
                          "-_TW_CreatePipeline 1000,1564,0 1500,1564,0 1936,1564,0\n";
// g_run with an equal cross on the first pipe from x = 1000 to x = 1128, a pipe from y = -800 and
// one from y = 800 to its other two circles.
std::string const g_cross = g_run + add("1000,0,0", "Crosses/Equal", "1000,0,0") +
                            "-_TW_CreatePipeline 1064,-800,0 1064,-400,0 1064,-64,0\n"
                            "-_TW_CreatePipeline 1064,800,0 1064,400,0 1064,64,0\n";
// A loop: g_run closed by a pipeline from its last free end round to its first one.
std::string const g_loop =
    g_run + "-_TW_CreatePipeline 2000,1500,0 2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0\n";

// Where the components are and what stays free: the components' circles (their partners as
// "linked"), the free circles of the network ("(CENTRE)[NORMAL]", sorted), the pipes and elbows.
struct Placement {
  std::vector<std::string> component;
  std::vector<std::string> free;
  std::size_t pipes, elbows;
  bool operator==(Placement const& p) const {
    return component == p.component && free == p.free && pipes == p.pipes && elbows == p.elbows;
  }
};
std::ostream& operator<<(std::ostream& p_out, Placement const& p) {
  return p_out << ::testing::PrintToString(p.component) << " free "
               << ::testing::PrintToString(p.free) << " pipes " << p.pipes << " elbows "
               << p.elbows;
}

class SlideTest : public twtest::SampleHostTest {
 protected:
  // The network, checked (links, solids, labels): its element lines.
  std::vector<std::string> network() {
    std::vector<std::string> const l_all =
        twtest::networkLines(printedLines(run(twtest::g_networkScript)), twtest::g_checkedPrefixes);
    EXPECT_EQ(twtest::networkFaults(l_all), std::vector<std::string>{});
    return twtest::elementLines(l_all);
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end TW_Slide");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  Placement placement() {
    Placement l_placement{{}, {}, 0, 0};
    bool l_component = false;
    for (std::string l_line : network()) {
      if (l_line.rfind("element ", 0) == 0) {
        l_component = l_line.find(" component ") != std::string::npos;
        l_placement.pipes += l_line.find(" pipe ") != std::string::npos;
        l_placement.elbows += l_line.find(" elbow ") != std::string::npos;
        continue;
      }
      std::size_t const l_open = l_line.find('(');
      bool const l_free = l_line.compare(l_line.size() - 4, 4, "free") == 0;
      if (l_free) l_placement.free.push_back(l_line.substr(l_open, l_line.find(']') - l_open + 1));
      if (!l_component) continue;
      std::size_t const l_partner = l_line.find(" #");
      if (l_partner != std::string::npos) l_line = l_line.substr(0, l_partner) + " linked";
      l_placement.component.push_back(l_line);
    }
    std::sort(l_placement.free.begin(), l_placement.free.end());
    return l_placement;
  }
  // The serial of the first component the network lists.
  std::string componentSerial() {
    for (std::string const& l_line : printedLines(run("-PF_Network\n")))
      if (l_line.rfind("element #", 0) == 0 && l_line.find(" component ") != std::string::npos)
        return l_line.substr(9, l_line.find(' ', 9) - 9);
    return std::string();
  }
};

// The valve slid along its axis, onto another pipe or a free end: where its circles end up,
// which circles of the network stay free, and how many pipes and elbows the network has.
TEST_F(SlideTest, AComponentSlides) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    Placement placement;
  } const l_rows[] = {
      {"a typed abscissa: the merged pipe cut again, the elbows kept",
       g_valve,
       "2000,1000,0 <move 2000,700,0> 300",
       {{"  cc 0 (2000,350,0)[0,-1,0] ND50 linked", "  cc 1 (2000,528,0)[0,1,0] ND50 linked"},
        {"(0,0,0)[-1,0,0]", "(0,1500,0)[-1,0,0]"},
        4,
        2}},
      {"Swap: the abscissa from the other end, the valve the same way round",
       g_valve,
       "2000,1000,0 Swap <move 2000,700,0> 300",
       {{"  cc 0 (2000,972,0)[0,-1,0] ND50 linked", "  cc 1 (2000,1150,0)[0,1,0] ND50 linked"},
        {"(0,0,0)[-1,0,0]", "(0,1500,0)[-1,0,0]"},
        4,
        2}},
      {"a slide circle joined to an elbow: only that link cut",
       g_run + add("1000,0,0", "Valves/Ball", "1772,0,0"),
       "1772,0,0 <move 1000,0,0> 500",
       {{"  cc 0 (500,0,0)[-1,0,0] ND50 linked", "  cc 1 (678,0,0)[1,0,0] ND50 linked"},
        {"(0,0,0)[-1,0,0]", "(2000,1500,0)[0,1,0]"},
        3,
        1}},
      {"onto another pipe of the size: turned onto its axis",
       g_runValve,
       "1000,0,0 2000,700,0",
       {{"  cc 0 (2000,700,0)[0,-1,0] ND50 linked", "  cc 1 (2000,878,0)[0,1,0] ND50 linked"},
        {"(0,0,0)[-1,0,0]", "(2000,1500,0)[0,1,0]"},
        3,
        1}},
      {"onto an elbow's free end: the first slide circle joined to it",
       g_runValve + "-_TW_Cut 2000,50,0\n",
       "1000,0,0 2000,50,0",
       {{"  cc 0 (2000,50,0)[0,-1,0] ND50 linked", "  cc 1 (2000,228,0)[0,1,0] ND50 free"},
        {"(0,0,0)[-1,0,0]", "(2000,1500,0)[0,1,0]", "(2000,228,0)[0,1,0]", "(2000,50,0)[0,-1,0]"},
        2,
        1}},
      {"a valve joined to nothing moves alone",
       g_new + "-_TW_AddComponent \"Valves/Ball\" \"ND50-ND50-1_-1\" 500,3000,0\n",
       "411,3000,0 <move 500,3000,0> 100",
       {{"  cc 0 (511,3000,0)[-1,0,0] ND50 free", "  cc 1 (689,3000,0)[1,0,0] ND50 free"},
        {"(511,3000,0)[-1,0,0]", "(689,3000,0)[1,0,0]"},
        0,
        0}},
      {"a cross: the axis nearest the point, the run moving with it",
       g_cross,
       "1000,0,0 1064,500,0 <move 1064,300,0> 900",
       {{"  cc 0 (1000,164,0)[-1,0,0] ND50 linked", "  cc 1 (1128,164,0)[1,0,0] ND50 linked",
         "  cc 2 (1064,100,0)[0,-1,0] ND50 linked", "  cc 3 (1064,228,0)[0,1,0] ND50 linked"},
        {"(0,164,0)[-1,0,0]", "(1064,-800,0)[0,-1,0]", "(1064,800,0)[0,1,0]",
         "(2000,1664,0)[0,1,0]"},
        5,
        1}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::RunResult const l_run = run("-_TW_Slide " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end TW_Slide success") << transcriptOf(l_run);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_TRUE(doc().SelectedObjects().empty());
    EXPECT_EQ(placement(), l_row.placement);
  }
}

// "Swap" is offered from the first position prompt on, "TurnOver" never.
TEST_F(SlideTest, OnlySwapIsOffered) {
  run(g_valve);
  pf::RunResult const l_run = run("-_TW_Slide 2000,1000,0 <escape>\n");
  EXPECT_EQ(outcome(l_run), "end TW_Slide cancel") << transcriptOf(l_run);
  std::vector<std::string> const l_prompts = containing(l_run, "prompt \"");
  ASSERT_GE(l_prompts.size(), 2u) << transcriptOf(l_run);
  EXPECT_NE(l_prompts.back().find("Swap"), std::string::npos) << transcriptOf(l_run);
  EXPECT_TRUE(containing(l_run, "TurnOver").empty()) << transcriptOf(l_run);
}

// A tee's branch moves with it, in the preview and in the document; the free end beyond the
// tee stays where it was.
TEST_F(SlideTest, ATeeBranchFollows) {
  run(g_tee);
  // The branch is joined to the tee, or it would not move with it.
  ASSERT_EQ(placement().component,
            (std::vector<std::string>{"  cc 0 (2000,1500,0)[0,-1,0] ND50 linked",
                                      "  cc 1 (2000,1628,0)[0,1,0] ND50 free",
                                      "  cc 2 (1936,1564,0)[-1,0,0] ND50 linked"}));
  // The branch pipe: the one ending at x = 1000.
  std::string l_branch, l_element;
  for (std::string const& l_line : printedLines(run("-PF_Network\n"))) {
    if (l_line.rfind("element #", 0) == 0) l_element = l_line.substr(8, l_line.find(' ', 8) - 8);
    if (l_line.find("(1000,1564,0)") != std::string::npos) l_branch = l_element;
  }
  ASSERT_FALSE(l_branch.empty());
  std::size_t const l_drawn = host().drawLog().size();
  pf::RunResult const l_run = run("-_TW_Slide 2000,1628,0 <move 2000,1000,0> 500\n");
  EXPECT_EQ(outcome(l_run), "end TW_Slide success") << transcriptOf(l_run);
  std::vector<std::string> const l_draws(host().drawLog().begin() + static_cast<long>(l_drawn),
                                         host().drawLog().end());
  std::string const l_moved = "object " + l_branch + " xform 1,0,0,0,0,1,0,-500,0,0,1,0,0,0,0,1";
  EXPECT_NE(std::find_if(l_draws.begin(), l_draws.end(),
                         [&](std::string const& p) { return p.rfind(l_moved, 0) == 0; }),
            l_draws.end())
      << l_moved << "\n"
      << ::testing::PrintToString(l_draws);
  EXPECT_EQ(placement(),
            (Placement{{"  cc 0 (2000,550,0)[0,-1,0] ND50 linked",
                        "  cc 1 (2000,678,0)[0,1,0] ND50 linked",
                        "  cc 2 (1936,614,0)[-1,0,0] ND50 linked"},
                       {"(0,0,0)[-1,0,0]", "(1000,614,0)[-1,0,0]", "(2000,1628,0)[0,1,0]"},
                       4,
                       1}));
}

// Whether the loops through the component leave a pair to slide along: the designer is asked
// for the position or the axis (and cancels there), or is told the component can not slide.
TEST_F(SlideTest, TheLoopCheck) {
  // From the run's free end round to the tee's branch circle, where the pipeline ends.
  std::string const l_teeLoop = g_run + add("2000,1500,0", "Tees/Equal", "2000,1500,0") +
                                "-_TW_CreatePipeline 0,0,0 -1000,0,0 -1000,1564,0 1936,1564,0\n";
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    char const* outcome;
    char const* prompt;  // the last one asked
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"no link: the position asked",
       g_new + "-_TW_AddComponent \"Valves/Ball\" \"ND50-ND50-1_-1\" 500,3000,0\n",
       "411,3000,0 <escape>",
       "end TW_Slide cancel",
       "Swap",
       {}},
      {"a loop through the pair: the position asked",
       g_loop + add("1000,0,0", "Valves/Ball", "1000,0,0"),
       "1000,0,0 <escape>",
       "end TW_Slide cancel",
       "Swap",
       {}},
      {"two pairs, a loop through one of them: both offered, the axis asked; Escape there fails",
       g_cross + "-_TW_CreatePipeline 2000,1500,0 2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0\n",
       "1000,0,0 <escape>",
       "end TW_Slide failure",
       "Choose slide axis",
       {}},
      {"a loop through a branch and the pair's circle: can not slide",
       l_teeLoop,
       "2000,1628,0",
       "end TW_Slide failure",
       "Select component to slide",
       {"This component can not slide."}},
      {"a loop through both pairs of a cross: can not slide",
       g_cross + "-_TW_CreatePipeline 1064,800,0 1064,1200,0 -1000,1200,0 -1000,0,0 0,0,0\n",
       "1000,0,0",
       "end TW_Slide failure",
       "Select component to slide",
       {"This component can not slide."}},
      {"an elbow component: no pair",
       g_run + add("2000,1500,0", "Elbows/LR", "2000,1500,0"),
       "2000,1500,0",
       "end TW_Slide failure",
       "Select component to slide",
       {"This component can not slide."}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    network();
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Slide " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), l_row.outcome) << transcriptOf(l_run);
    std::vector<std::string> const l_prompts = containing(l_run, "prompt \"");
    ASSERT_FALSE(l_prompts.empty()) << transcriptOf(l_run);
    EXPECT_NE(l_prompts.back().find(l_row.prompt), std::string::npos) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
  }
}

// A cross joined to nothing offers each of its axes, as a component of one axis slides along
// it whatever its joints.
TEST_F(SlideTest, AFreeStandingCrossOffersItsAxes) {
  run(g_new +
      "-_TW_AddComponent \"Crosses/Equal\" \"ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_\" "
      "1000,0,0\n");
  ASSERT_FALSE(componentSerial().empty());
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("-_TW_Slide 1064,0,0 <escape>\n");
  EXPECT_EQ(outcome(l_run), "end TW_Slide failure") << transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "prompt \"Choose slide axis").size(), 1u) << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {})) << transcriptOf(l_run);
  EXPECT_EQ(twtest::developerText(transcriptOf(l_run)), "");
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
}

// Refusals and cancels leave the document as it was.
TEST_F(SlideTest, RefusalsLeaveTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string forget;  // the catalog id the valve keeps, when it loses its component
    std::string input;
    char const* outcome;
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"no catalog id",
       g_runValve,
       "\"\"",
       "1000,0,0",
       "end TW_Slide failure",
       {"This component has been inserted without Id."}},
      {"a catalog item that is gone",
       g_runValve,
       "\"Valves/Gone/ND50-ND50-1_-1\"",
       "1000,0,0",
       "end TW_Slide failure",
       {"The item describing this component can not be found in the catalog."}},
      {"Escape at the position",
       g_runValve,
       "",
       "1000,0,0 <move 1000,0,0> <escape>",
       "end TW_Slide cancel",
       {}},
      {"Escape at the component", g_runValve, "", "<escape>", "end TW_Slide cancel", {}},
      {"no component to pick",
       g_run,
       "",
       "",
       "end TW_Slide failure",
       {"There is no piping object to pick."}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    if (!l_row.forget.empty()) {
      pf::RunResult const l_forget =
          run("-TWP_ForgetComponent " + componentSerial() + " " + l_row.forget + "\n");
      ASSERT_EQ(printedLines(l_forget), std::vector<std::string>{"forgotten"})
          << transcriptOf(l_forget);
    }
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Slide " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
  }
}

}  // namespace

}  // namespace slide_test
