// TW_AddComponent and TW_Cut through the headless host with the real plug-in on the sample
// catalog: a valve put into a pipe or onto a free end of a pipeline drawn by
// TW_CreatePipeline, placed freely with nothing selected, the refusals; pipes cut along their
// axis. The network is checked after each success, the document after each failure.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace add_component_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = "-_New\n-TWP_UseLayer \"Piping network\"\n";
std::string draw(std::string const& p_points) {
  return "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + p_points + " _Enter\n";
}
// A pipe along x from a free end at the origin, an elbow, a pipe along y to a free end.
std::string const g_run = g_new + draw("0,0,0 2000,0,0 2000,1500,0");
// Three pipes, the middle one along y between two elbows.
std::string const g_three = g_new + draw("0,0,0 2000,0,0 2000,1500,0 0,1500,0");

// g_run with a valve from 1772 to the elbow, joined to it.
std::vector<std::string> const g_againstTheElbow = {"element #1 elbow layer 1",
                                                    "  cc 0 (1950,0,0)[-1,0,0] ND50 #2 1",
                                                    "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
                                                    "element #3 pipe layer 1",
                                                    "  cc 0 (2000,50,0)[0,-1,0] ND50 #1 1",
                                                    "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
                                                    "element #2 component layer 1",
                                                    "  cc 0 (1772,0,0)[-1,0,0] ND50 #4 1",
                                                    "  cc 1 (1950,0,0)[1,0,0] ND50 #1 0",
                                                    "element #4 pipe layer 1",
                                                    "  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                                    "  cc 1 (1772,0,0)[1,0,0] ND50 #2 0"};

// A valve on the middle pipe of g_three.
std::string const g_valve = g_three + "-_TW_AddComponent 2000,700,0 \"Valves/Ball\" 2000,1000,0\n";

// A DN 50 pipe along x and a DN 80 one beside it, both selected.
std::string const g_twoSizes =
    g_new + draw("0,0,0 2000,0,0") +
    "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,1000,0 2000,1000,0 _Enter\n"
    "@select near 1000,0,0\n@select near 1000,1000,0\n";

// The lines of g_three's first pipe, its elbows and its last pipe, once the middle pipe was
// changed, then the lines given.
std::vector<std::string> withThree(std::vector<std::string> const& p_lines) {
  std::vector<std::string> l_lines = {"element #1 pipe layer 1",
                                      "  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                      "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0",
                                      "element #2 elbow layer 1",
                                      "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1",
                                      "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
                                      "element #4 elbow layer 1",
                                      "  cc 0 (2000,1450,0)[0,-1,0] ND50 #5 0",
                                      "  cc 1 (1950,1500,0)[-1,0,0] ND50 #6 0",
                                      "element #6 pipe layer 1",
                                      "  cc 0 (1950,1500,0)[1,0,0] ND50 #4 1",
                                      "  cc 1 (0,1500,0)[-1,0,0] ND50 free"};
  l_lines.insert(l_lines.end(), p_lines.begin(), p_lines.end());
  return l_lines;
}

class AddComponentTest : public twtest::SampleHostTest {
 protected:
  // The network, checked (links, solids, labels): its element lines.
  std::vector<std::string> network() { return twtest::elementLines(checkedNetwork()); }
  // The command run on the fixture ends well without a message, nothing selected, with the
  // network given.
  void succeeds(std::string const& p_fixture, std::string const& p_command,
                std::string const& p_input, std::vector<std::string> const& p_network) {
    run(p_fixture);
    pf::RunResult const l_run = run("-_" + p_command + " " + p_input + "\n");
    EXPECT_EQ(outcome(l_run, p_command), "end " + p_command + " success") << transcriptOf(l_run);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_TRUE(doc().SelectedObjects().empty());
    EXPECT_EQ(network(), p_network);
  }
  // The network, checked: the lines of its components.
  std::vector<std::string> componentLines() {
    std::vector<std::string> l_lines;
    bool l_in = false;
    for (std::string const& l_line : network()) {
      if (l_line.rfind("element ", 0) == 0) l_in = l_line.find(" component ") != std::string::npos;
      if (l_in) l_lines.push_back(l_line);
    }
    return l_lines;
  }
  std::string trace() const { return twtest::fileText(s_catalog / "trace.log"); }
  // The live block definitions.
  int definitions() {
    int l_count = 0;
    CRhinoInstanceDefinitionTable const& l_table = doc().InstanceDefinitionTable();
    for (int l_i = 0; l_i < l_table.InstanceDefinitionCount(); ++l_i)
      if (l_table[l_i] && !l_table[l_i]->IsDeleted()) ++l_count;
    return l_count;
  }
};

// A valve put into a pipe, and pipes cut.
TEST_F(AddComponentTest, AValveGoesIntoAPipeAndAPipeIsCut) {
  struct Row {
    char const* command;
    char const* name;
    std::string fixture;
    std::string input;
    std::vector<std::string> network;
  } const l_rows[] = {
      {"TW_AddComponent",
       "mid-pipe: the free end keeps a pipe of its own",
       g_run,
       "1000,0,0 \"Valves/Ball\" 1000,0,0",
       {"element #1 elbow layer 1", "  cc 0 (1950,0,0)[-1,0,0] ND50 #2 0",
        "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0", "element #3 pipe layer 1",
        "  cc 0 (2000,50,0)[0,-1,0] ND50 #1 1", "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
        "element #4 component layer 1", "  cc 0 (1000,0,0)[-1,0,0] ND50 #5 1",
        "  cc 1 (1178,0,0)[1,0,0] ND50 #2 1", "element #5 pipe layer 1",
        "  cc 0 (0,0,0)[-1,0,0] ND50 free", "  cc 1 (1000,0,0)[1,0,0] ND50 #4 0",
        "element #2 pipe layer 1", "  cc 0 (1950,0,0)[1,0,0] ND50 #1 0",
        "  cc 1 (1178,0,0)[-1,0,0] ND50 #4 1"}},
      {"TW_AddComponent", "between two elbows: two pipes from the elbows to the valve", g_three,
       "2000,700,0 \"Valves/Ball\" 2000,700,0",
       withThree({"element #7 component layer 1", "  cc 0 (2000,700,0)[0,-1,0] ND50 #3 1",
                  "  cc 1 (2000,878,0)[0,1,0] ND50 #5 1", "element #3 pipe layer 1",
                  "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1", "  cc 1 (2000,700,0)[0,1,0] ND50 #7 0",
                  "element #5 pipe layer 1", "  cc 0 (2000,1450,0)[0,1,0] ND50 #4 0",
                  "  cc 1 (2000,878,0)[0,-1,0] ND50 #7 1"})},
      {"TW_AddComponent", "against an elbow: joined to it directly", g_run,
       "1000,0,0 \"Valves/Ball\" 1772,0,0", g_againstTheElbow},
      {"TW_AddComponent",
       "standing out beyond a free end: that side stays free",
       g_run,
       "1000,0,0 \"Valves/Ball\" 2000,1490,0",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
        "element #4 component layer 1", "  cc 0 (2000,1490,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (2000,1668,0)[0,1,0] ND50 free", "element #3 pipe layer 1",
        "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1", "  cc 1 (2000,1490,0)[0,1,0] ND50 #4 0"}},
      {"TW_Cut", "mid-pipe between an elbow and a valve", g_valve, "2000,500,0",
       withThree({"element #7 component layer 1", "  cc 0 (2000,1000,0)[0,-1,0] ND50 #8 0",
                  "  cc 1 (2000,1178,0)[0,1,0] ND50 #5 1", "element #5 pipe layer 1",
                  "  cc 0 (2000,1450,0)[0,1,0] ND50 #4 0", "  cc 1 (2000,1178,0)[0,-1,0] ND50 #7 1",
                  "element #3 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1",
                  "  cc 1 (2000,500,0)[0,1,0] ND50 free", "element #8 pipe layer 1",
                  "  cc 0 (2000,1000,0)[0,1,0] ND50 #7 0",
                  "  cc 1 (2000,500,0)[0,-1,0] ND50 free"})},
      {"TW_Cut",
       "at a linked end: only separated",
       g_run,
       "1950,0,0",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1950,0,0)[1,0,0] ND50 free", "element #2 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 free", "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1",
        "  cc 1 (2000,1500,0)[0,1,0] ND50 free"}},
      {"TW_Cut",
       "a typed distance with Swap: from the other end",
       g_run,
       "<move 1000,0,0> Swap <move 1000,0,0> 300",
       {"element #1 elbow layer 1", "  cc 0 (1950,0,0)[-1,0,0] ND50 #2 0",
        "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0", "element #3 pipe layer 1",
        "  cc 0 (2000,50,0)[0,-1,0] ND50 #1 1", "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
        "element #2 pipe layer 1", "  cc 0 (1950,0,0)[1,0,0] ND50 #1 0",
        "  cc 1 (1650,0,0)[-1,0,0] ND50 free", "element #4 pipe layer 1",
        "  cc 0 (0,0,0)[-1,0,0] ND50 free", "  cc 1 (1650,0,0)[1,0,0] ND50 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    succeeds(l_row.fixture, l_row.command, l_row.input, l_row.network);
    if (std::string(l_row.command) == "TW_AddComponent") {
      EXPECT_EQ(definitions(), 1);
    }
  }
}

// Where the options and a typed abscissa put the component, on g_run.
TEST_F(AddComponentTest, ThePlacementFollowsTheOptions) {
  struct Row {
    char const* name;
    std::string input;
    std::vector<std::string> component;  // its lines in the network
    std::string answers;                 // before the command
  } const l_rows[] = {
      {"a typed abscissa from the pipe's first end",
       "1000,0,0 \"Valves/Ball\" <move 1000,0,0> 500",
       {"element #4 component layer 1", "  cc 0 (500,0,0)[-1,0,0] ND50 #5 1",
        "  cc 1 (678,0,0)[1,0,0] ND50 #2 1"},
       ""},
      {"Swap: measured from the elbow, the valve the same way round",
       "1000,0,0 \"Valves/Ball\" <move 1000,0,0> Swap <move 1000,0,0> 500",
       {"element #4 component layer 1", "  cc 0 (1272,0,0)[-1,0,0] ND50 #5 1",
        "  cc 1 (1450,0,0)[1,0,0] ND50 #2 1"},
       ""},
      {"TurnOver: the valve reversed",
       "1000,0,0 \"Valves/Ball\" <move 1000,0,0> TurnOver <move 1000,0,0> 500",
       {"element #4 component layer 1", "  cc 0 (678,0,0)[1,0,0] ND50 #2 1",
        "  cc 1 (500,0,0)[-1,0,0] ND50 #5 1"},
       ""},
      {"Swap and TurnOver",
       "1000,0,0 \"Valves/Ball\" <move 1000,0,0> Swap TurnOver <move 1000,0,0> 500",
       {"element #4 component layer 1", "  cc 0 (1450,0,0)[1,0,0] ND50 #2 1",
        "  cc 1 (1272,0,0)[-1,0,0] ND50 #5 1"},
       ""},
      {"onto a free end: the tee's first circle",
       "2000,1500,0 \"Tees/Equal\" 2000,1500,0",
       {"element #4 component layer 1", "  cc 0 (2000,1500,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (2000,1628,0)[0,1,0] ND50 free", "  cc 2 (1936,1564,0)[-1,0,0] ND50 free"},
       ""},
      {"ShiftCircle: the tee's next circle",
       "2000,1500,0 \"Tees/Equal\" ShiftCircle 2000,1500,0",
       {"element #4 component layer 1", "  cc 0 (2000,1628,0)[0,1,0] ND50 free",
        "  cc 1 (2000,1500,0)[0,-1,0] ND50 #3 1", "  cc 2 (1936,1564,0)[-1,0,0] ND50 free"},
       ""},
      {"ChangeComponent: the family's next elbow",
       "2000,1500,0 \"Elbows/LR\" ChangeComponent 2000,1500,0",
       {"element #4 component layer 1", "  cc 0 (2000,1500,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (1924,1576,0)[-1,0,0] ND50 free"},
       ""},
      {"SelectComponents: the elbow kept in the list",
       "2000,1500,0 \"Elbows/LR\" SelectComponents 2000,1500,0",
       {"element #4 component layer 1", "  cc 0 (2000,1500,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (1924,1576,0)[-1,0,0] ND50 free"},
       "@answer dialog select 11009 1 ok\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_run);
    pf::RunResult const l_run = run(l_row.answers + "-_TW_AddComponent " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
        << transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "dialog "), !l_row.answers.empty()) << transcriptOf(l_run);
    EXPECT_EQ(componentLines(), l_row.component);
  }
  // A typed abscissa shows in the distance pane.
  std::vector<std::string> const& l_status = host().statusLog();
  EXPECT_NE(std::find(l_status.begin(), l_status.end(), "distance 500 units"), l_status.end())
      << ::testing::PrintToString(l_status);
}

// A cross into the first pipe of g_run: its pair of circles 0 and 1 goes onto the pipe's axis,
// ShiftCircle takes the pair of circles 2 and 3, and a second ShiftCircle the first pair again.
// The pair on the axis joins the two pipes; the other stands across it, free, facing out.
// The pair 0-1 faces the pipe's end as drawn and is only moved, so the pair across keeps the
// catalog's y. The pair 2-3 is turned: its first circle's frame is carried onto the pipe end's
// frame, whose x axis is z (the end of a pipe along x), and the pair 0-1, along that circle's
// x axis, ends up along z.
TEST_F(AddComponentTest, ShiftCircleTakesTheCrossPairsInTurn) {
  struct Row {
    char const* name;
    char const* options;
    int onAxis;                       // the first circle of the pair on the axis
    std::vector<std::string> across;  // the other pair, sorted
  } const l_rows[] = {
      {"no option: circles 0 and 1",
       "",
       0,
       {"(1064,-64,0)[0,-1,0] ND50 free", "(1064,64,0)[0,1,0] ND50 free"}},
      {"ShiftCircle: circles 2 and 3",
       "ShiftCircle ",
       2,
       {"(1064,0,-64)[0,0,-1] ND50 free", "(1064,0,64)[0,0,1] ND50 free"}},
      {"ShiftCircle twice: circles 0 and 1 again",
       "ShiftCircle ShiftCircle ",
       0,
       {"(1064,-64,0)[0,-1,0] ND50 free", "(1064,64,0)[0,1,0] ND50 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_run);
    pf::RunResult const l_run = run(std::string("-_TW_AddComponent 1000,0,0 \"Crosses/Equal\" ") +
                                    l_row.options + "1000,0,0\n");
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
        << transcriptOf(l_run);
    std::vector<std::string> const l_lines = componentLines();
    ASSERT_EQ(l_lines.size(), 5u) << ::testing::PrintToString(l_lines);
    EXPECT_EQ(l_lines[0], "element #4 component layer 1");
    auto const cc = [](int p_index, std::string const& p_rest) {
      return "  cc " + std::to_string(p_index) + " " + p_rest;
    };
    int const l_first = l_row.onAxis, l_second = l_row.onAxis + 1;
    // Joined to the pipes on either side (their numbers left to the listing).
    std::string const l_left = cc(l_first, "(1000,0,0)[-1,0,0] ND50 #");
    std::string const l_right = cc(l_second, "(1128,0,0)[1,0,0] ND50 #");
    EXPECT_EQ(l_lines[1 + l_first].substr(0, l_left.size()), l_left);
    EXPECT_EQ(l_lines[1 + l_second].substr(0, l_right.size()), l_right);
    std::vector<std::string> l_across;
    for (int l_i = 0; l_i != 4; ++l_i)
      if (l_i != l_first && l_i != l_second) l_across.push_back(l_lines[1 + l_i].substr(7));
    std::sort(l_across.begin(), l_across.end());
    EXPECT_EQ(l_across, l_row.across);
  }
}

// A DN 50 and a DN 80 pipe selected: a point on the DN 80 pipe takes the DN 80 ball valve. The
// family has one valve per size, so there is nothing to change or narrow: neither
// ChangeComponent nor SelectComponents is offered, a typed one ends the command before it places
// anything, and the DN 80 pipe keeps snapping.
TEST_F(AddComponentTest, SelectComponentsIsNotOfferedWithOneComponentPerSize) {
  struct Row {
    char const* name;
    std::string options;
    std::vector<std::string> errors;
  } const l_rows[] = {
      {"no option", "", {}},
      {"SelectComponents refused",
       "SelectComponents ",
       {"test.tws:1: refused 'SelectComponents': no option 'SelectComponents'; options offered: "
        "TurnOver, Swap, ShiftCircle"}},
      {"ChangeComponent refused",
       "ChangeComponent ",
       {"test.tws:1: refused 'ChangeComponent': no option 'ChangeComponent'; options offered: "
        "TurnOver, Swap, ShiftCircle"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_twoSizes);
    pf::RunResult const l_run =
        run("-_TW_AddComponent \"Valves/Ball\" " + l_row.options + "1000,1000,0\n");
    EXPECT_EQ(l_run.errors, l_row.errors) << transcriptOf(l_run);
    EXPECT_FALSE(has(l_run, "dialog ")) << transcriptOf(l_run);
    if (!l_row.errors.empty()) {
      EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent failure")
          << transcriptOf(l_run);
      EXPECT_TRUE(componentLines().empty());
      continue;
    }
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
        << transcriptOf(l_run);
    std::vector<std::string> const l_lines = componentLines();
    ASSERT_EQ(l_lines.size(), 3u) << ::testing::PrintToString(l_lines);
    std::vector<std::string> const l_circles = {"  cc 0 (1000,1000,0)[-1,0,0] ND80 #",
                                                "  cc 1 (1203,1000,0)[1,0,0] ND80 #"};
    for (std::size_t l_i = 0; l_i != 2; ++l_i)
      EXPECT_EQ(l_lines[1 + l_i].substr(0, l_circles[l_i].size()), l_circles[l_i]);
  }
}

// The sample catalog with the long-radius 135 degree elbow made reducing: its second circle DN 80.
// The family then has two DN 50 elbows and one DN 80 one, which is what SelectComponents can
// narrow.
class AddComponentReducingTest : public AddComponentTest {
 protected:
  static void SetUpTestSuite() {
    AddComponentTest::SetUpTestSuite();
    twtest::fs::path const l_file = s_catalog / "components" / "components.xml";
    std::string l_text = twtest::fileText(l_file);
    // The elbow's second circle is the first centred at (24.75,24.75,0); its size follows it.
    std::size_t const l_circle = l_text.find("<x>2.47487373415291643e+01</x>");
    ASSERT_NE(l_circle, std::string::npos);
    std::size_t const l_size = l_text.find("<DN>50</DN>", l_circle);
    ASSERT_NE(l_size, std::string::npos);
    l_text.replace(l_size, 11, "<DN>80</DN>");
    std::ofstream(l_file.string()) << l_text;
    // Its model file is named after its sizes.
    twtest::fs::path const l_elbows = s_catalog / "components" / "Elbows" / "LR";
    twtest::fs::copy_file(l_elbows / "ND50-ND50-2_135_0_.3dm", l_elbows / "ND50-ND80-2_135_0_.3dm");
  }
};

// A DN 50 and a DN 80 pipe selected, their free ends the targets of the elbows: a point on the
// DN 80 pipe's end takes the reducing elbow's DN 80 circle; once SelectComponents kept only the
// 90 degree elbow, the DN 80 ends are no target any more and the same point goes to the nearest
// DN 50 end.
TEST_F(AddComponentReducingTest, OtherSizesStopSnappingAfterSelectComponents) {
  struct Row {
    char const* name;
    std::string answers;
    std::string options;
    std::string joined;  // the elbow's circle on the free end
  } const l_rows[] = {
      {"both sizes offered", "", "", "  cc 1 (2000,1000,0)[-1,0,0] ND80 #"},
      {"the DN 50 elbow selected", "@answer dialog select 11009 0 ok\n", "SelectComponents ",
       "  cc 0 (2000,0,0)[-1,0,0] ND50 #"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_twoSizes);
    pf::RunResult const l_run =
        run(l_row.answers + "-_TW_AddComponent \"Elbows/LR\" " + l_row.options + "2000,1000,0\n");
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
        << transcriptOf(l_run);
    EXPECT_EQ(l_run.errors, std::vector<std::string>{}) << transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "dialog "), !l_row.answers.empty()) << transcriptOf(l_run);
    std::vector<std::string> const l_lines = componentLines();
    ASSERT_EQ(l_lines.size(), 3u) << ::testing::PrintToString(l_lines);
    EXPECT_NE(std::find_if(l_lines.begin(), l_lines.end(),
                           [&](std::string const& p) { return p.rfind(l_row.joined, 0) == 0; }),
              l_lines.end())
        << ::testing::PrintToString(l_lines);
  }
}

// A pipe shorter than the valve, linked at its second end, offers no target; after Swap its
// linked end comes first and the valve may stand out beyond its free end.
TEST_F(AddComponentTest, AShortPipeSnapsAfterSwap) {
  run(g_new + draw("0,0,0 150,0,0 150,1500,0"));
  pf::RunResult const l_run =
      run("-_TW_AddComponent 150,1500,0 \"Valves/Ball\" Swap <move 50,0,0> 50,0,0\n");
  EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
      << transcriptOf(l_run);
  std::vector<std::string> const l_network = network();
  std::vector<std::string> const l_valve = {"  cc 0 (-128,0,0)[-1,0,0] ND50 free",
                                            "  cc 1 (50,0,0)[1,0,0] ND50"};
  bool l_found = false;
  for (std::size_t l_i = 0; l_i + 2 < l_network.size(); ++l_i)
    if (l_network[l_i].find(" component ") != std::string::npos) {
      l_found = true;
      EXPECT_EQ(l_network[l_i + 1], l_valve[0]);
      EXPECT_EQ(l_network[l_i + 2].substr(0, l_valve[1].size()), l_valve[1]);
    }
  EXPECT_TRUE(l_found) << ::testing::PrintToString(l_network);
}

// An import that fails ends the command as a failure; the document is as it was.
TEST_F(AddComponentTest, AFailedImportLeavesTheModel) {
  twtest::fs::path const l_shape =
      s_catalog / "components" / "Valves" / "Ball" / "ND50-ND50-1_-1.3dm";
  twtest::fs::rename(l_shape, l_shape.string() + ".away");
  run(g_run);
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n");
  twtest::fs::rename(l_shape.string() + ".away", l_shape);
  EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent failure")
      << transcriptOf(l_run);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
}

// A pipe cut at a placed valve (its circles along x, 89 on each side of its origin): the
// first pipe of g_run, measured from its free end, or from the elbow with Swap.
TEST_F(AddComponentTest, APipeIsCutAtAPlacedSection) {
  struct Row {
    char const* name;
    char const* at;     // the valve's origin
    char const* input;  // Swap, then the valve's circle facing the first end, then the other
    std::vector<std::string> network;
  } const l_rows[] = {
      {"in the middle: a pipe on each side",
       "1000,0,0",
       "0 #V 0 #V 1",
       {"element #1 elbow layer 1", "  cc 0 (1950,0,0)[-1,0,0] ND50 #2 0",
        "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0", "element #3 pipe layer 1",
        "  cc 0 (2000,50,0)[0,-1,0] ND50 #1 1", "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
        "element #4 component layer 1", "  cc 0 (911,0,0)[-1,0,0] ND50 #5 1",
        "  cc 1 (1089,0,0)[1,0,0] ND50 #2 1", "element #5 pipe layer 1",
        "  cc 0 (0,0,0)[-1,0,0] ND50 free", "  cc 1 (911,0,0)[1,0,0] ND50 #4 0",
        "element #2 pipe layer 1", "  cc 0 (1950,0,0)[1,0,0] ND50 #1 0",
        "  cc 1 (1089,0,0)[-1,0,0] ND50 #4 1"}},
      {"the first circle on the first (linked) end: the elbow joined to it", "1861,0,0",
       "1 #V 1 #V 0", g_againstTheElbow},
      {"the second circle on the free first end: the pipe kept and joined",
       "-89,0,0",
       "0 #V 0 #V 1",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 #2 1",
        "  cc 1 (1950,0,0)[1,0,0] ND50 #3 0", "element #3 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,50,0)[0,1,0] ND50 #4 0",
        "element #4 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 #3 1",
        "  cc 1 (2000,1500,0)[0,1,0] ND50 free", "element #2 component layer 1",
        "  cc 0 (-178,0,0)[-1,0,0] ND50 free", "  cc 1 (0,0,0)[1,0,0] ND50 #1 0"}},
      {"standing out beyond the free first end: a pipe on the second side only",
       "0,0,0",
       "0 #V 0 #V 1",
       {"element #1 elbow layer 1", "  cc 0 (1950,0,0)[-1,0,0] ND50 #2 0",
        "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0", "element #3 pipe layer 1",
        "  cc 0 (2000,50,0)[0,-1,0] ND50 #1 1", "  cc 1 (2000,1500,0)[0,1,0] ND50 free",
        "element #4 component layer 1", "  cc 0 (-89,0,0)[-1,0,0] ND50 free",
        "  cc 1 (89,0,0)[1,0,0] ND50 #2 1", "element #2 pipe layer 1",
        "  cc 0 (1950,0,0)[1,0,0] ND50 #1 0", "  cc 1 (89,0,0)[-1,0,0] ND50 #4 1"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(g_run);
    pf::RunResult const l_placed =
        run("-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" " + std::string(l_row.at) + "\n");
    std::vector<std::string> const l_printed = printedLines(l_placed);
    ASSERT_FALSE(l_printed.empty()) << transcriptOf(l_placed);
    std::string const l_valve = l_printed.back().substr(l_printed.back().find('#') + 1);
    std::string l_input = l_row.input;
    for (std::size_t l_at = l_input.find("#V"); l_at != std::string::npos;
         l_at = l_input.find("#V"))
      l_input.replace(l_at, 2, l_valve);
    pf::RunResult const l_run = run("-PF_Insert 1 " + l_input + "\n");
    EXPECT_EQ(printedLines(l_run), std::vector<std::string>{"inserted"}) << transcriptOf(l_run);
    EXPECT_EQ(network(), l_row.network);
  }
}

// The trace tells the candidates; only the placed valve's definition is left.
TEST_F(AddComponentTest, TheInsertionIsTraced) {
  run(g_run);
  std::string const l_before = trace();
  pf::RunResult const l_run = run("-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0 _Enter\n");
  EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
      << transcriptOf(l_run);
  EXPECT_NE(trace()
                .substr(l_before.size())
                .find("AddComponentIntoPipe [1000,0,0] (Valves/Ball-ND50-ND50)\n"),
            std::string::npos)
      << trace().substr(l_before.size());
}

// Only the pipe the valve replaces goes: the pipeline label stays on the rest.
TEST_F(AddComponentTest, ALabelledPipeGoesAlone) {
  run(g_run + "-PF_Label 1 1\n");
  pf::RunResult const l_run = run("-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n");
  EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
      << transcriptOf(l_run);
  std::vector<std::string> const l_lines =
      twtest::networkLines(printedLines(run(twtest::g_networkScript)), twtest::g_checkedPrefixes);
  EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>{});
  std::vector<std::string> l_labels;
  for (std::string const& l_line : l_lines)
    if (l_line.rfind("label ", 0) == 0) l_labels.push_back(l_line);
  EXPECT_EQ(l_labels, std::vector<std::string>{"label ??? at (1950,0,0) elements #1 #3"});
}

// With nothing selected, or a right-click at the pipeline question, the component is placed
// where the point says, joined to nothing, on the current layer.
TEST_F(AddComponentTest, TheFreeRoad) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
  } const l_rows[] = {
      {"an empty model: no question", g_new, ""},
      {"a right-click at the pipeline question", g_run, "_Enter "},
      {"no family fits the pipeline: the alert, then the free road",
       g_new + "-_TW_CreatePipeline NominalDiameter DN125 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 "
               "_Enter\n",
       "1000,0,0 "},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::RunResult const l_run =
        run("-_TW_AddComponent " + l_row.input + "\"Valves/Ball\" \"ND50-ND50-1_-1\" 500,3000,0\n");
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), "end TW_AddComponent success")
        << transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "prompt \"Choose in which pipeline"), !l_row.input.empty());
    EXPECT_EQ(has(l_run, "No allowed component compatible"), l_row.input == "1000,0,0 ");
    std::vector<std::string> const l_network = network();
    std::vector<std::string> const l_component = {"element #1 component layer 1",
                                                  "  cc 0 (411,3000,0)[-1,0,0] ND50 free",
                                                  "  cc 1 (589,3000,0)[1,0,0] ND50 free"};
    ASSERT_GE(l_network.size(), l_component.size());
    std::vector<std::string> const l_last(l_network.end() - 3, l_network.end());
    EXPECT_EQ(l_last[1], l_component[1]);
    EXPECT_EQ(l_last[2], l_component[2]);
    EXPECT_NE(l_last[0].find(" component layer 1"), std::string::npos);
  }
}

// The free placement previews the valve under the cursor, its sizes in the status bar.
TEST_F(AddComponentTest, TheFreePlacementIsPreviewed) {
  run(g_new);
  std::size_t const l_drawn = host().drawLog().size();
  std::size_t const l_status = host().statusLog().size();
  run("@setting selected-color 0x00FF00\n-_TW_AddComponent \"Valves/Ball\" \"ND50-ND50-1_-1\" "
      "<move 500,300,0> <escape>\n");
  std::vector<std::string> const l_draws(host().drawLog().begin() + static_cast<long>(l_drawn),
                                         host().drawLog().end());
  EXPECT_NE(std::find(l_draws.begin(), l_draws.end(),
                      "definition \"Valves/Ball-ND50-ND50-1_-1\" xform "
                      "1,0,0,500,0,1,0,300,0,0,1,0,0,0,0,1 color 0x00FF00"),
            l_draws.end())
      << ::testing::PrintToString(l_draws);
  std::vector<std::string> const l_messages(
      host().statusLog().begin() + static_cast<long>(l_status), host().statusLog().end());
  EXPECT_NE(std::find(l_messages.begin(), l_messages.end(), "message \"ND50-ND50\""),
            l_messages.end())
      << ::testing::PrintToString(l_messages);
  EXPECT_EQ(network(), std::vector<std::string>{});
}

// A refusal, a cancel or a failure leaves the document as it was, with the command's status:
// the definitions it imported leave the table with the command's undo.
TEST_F(AddComponentTest, RefusalsLeaveTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    char const* outcome;
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"an unknown family typed",
       g_run,
       "1000,0,0 \"Valves/Nope\"",
       "end TW_AddComponent failure",
       {"There is no component named 'Valves/Nope' ; existing components are :"}},
      {"a family none of whose components fits the pipeline",
       g_new + "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 "
               "_Enter\n",
       "1000,0,0 \"Crosses/Equal\"",
       "end TW_AddComponent failure",
       {"No allowed component compatible with selection was found in the catalog."}},
      {"no family fits: the alert, then the free road, cancelled",
       g_new + "-_TW_CreatePipeline NominalDiameter DN125 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 "
               "_Enter\n",
       "1000,0,0 <escape>",
       "end TW_AddComponent cancel",
       {"No allowed component compatible with selection was found in the catalog."}},
      {"a join refused: the elbow of another pipe class",
       g_new + "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
               "-PF_Elbow \"CurvatureFactor:1.0xDN:EN10220/S1\" 50 1050,0,0 1,0,0 0,1,0 1\n"
               "-PF_Link 1 1 2 0\n",
       "500,0,0 \"Valves/Ball\" 500,0,0",
       "end TW_AddComponent failure",
       {"\"Connect failure\" \"Trying to connect 2 circles of different pipe classes",
        "An error happened when trying to insert component into pipe"}},
      {"pipes selected on two layers",
       g_new + draw("0,0,0 2000,0,0") + "-TWP_UseLayer \"Piping network::Steam\"\n" +
           draw("0,1000,0 2000,1000,0") + "@select near 1000,0,0\n@select near 1000,1000,0\n",
       "",
       "end TW_AddComponent failure",
       {"The selected pipes are on different layers.\\n'Piping network', 'Steam'"}},
      {"the position cancelled: nothing placed",
       g_run,
       "1000,0,0 \"Valves/Ball\" <escape>",
       "end TW_AddComponent nothing",
       {}},
      {"the free position cancelled: nothing placed",
       g_new,
       "\"Valves/Ball\" \"ND50-ND50-1_-1\" <escape>",
       "end TW_AddComponent nothing",
       {}},
      {"the pipeline question cancelled", g_run, "<escape>", "end TW_AddComponent cancel", {}},
      {"the family cancelled", g_run, "1000,0,0 <escape>", "end TW_AddComponent cancel", {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_AddComponent " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_AddComponent"), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
    EXPECT_EQ(doc().InstanceDefinitionTable().InstanceDefinitionCount(), 0);
  }
}

TEST_F(AddComponentTest, ACutThatChangesNothing) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    char const* outcome;
  } const l_rows[] = {
      {"at a free end", g_run, "0,0,0", "end TW_Cut success"},
      {"Escape", g_run, "<move 1000,0,0> <escape>", "end TW_Cut failure"},
      {"no pipe at all", g_new, "", "end TW_Cut failure"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    std::vector<std::string> const l_network = network();
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Cut " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_Cut"), l_row.outcome) << transcriptOf(l_run);
    EXPECT_EQ(network(), l_network);
    if (std::string(l_row.outcome) != "end TW_Cut success") {
      EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    }
  }
}

// twhost runs of their own on a copy of the sample catalog: the profile, the layer rules.
class AddComponentRunTest : public ::testing::Test {
 protected:
  void SetUp() override { a_catalog = twtest::copySample(); }
  void TearDown() override {
    boost::system::error_code l_error;
    twtest::fs::remove_all(a_catalog, l_error);
  }
  // The profile's entries of the command after the run of the script.
  std::string runWith(std::string const& p_script) {
    int l_status = 0;
    std::string const l_transcript = twtest::runTwhost(a_catalog, p_script, "", l_status);
    EXPECT_EQ(l_status, 0) << l_transcript;
    std::string const l_profile = twtest::fileText(a_catalog / "home" / "profile.txt");
    std::size_t const l_start = l_profile.find("[Tubewright\\TW_AddComponent]\n");
    EXPECT_NE(l_start, std::string::npos) << l_profile;
    std::size_t const l_end = l_profile.find("\n[", l_start + 1);
    return l_profile.substr(l_start, l_end == std::string::npos ? l_end : l_end - l_start + 1);
  }
  // A stored name: its UTF-16LE bytes and count.
  static std::string entry(int p_index, std::string const& p_name) {
    std::string l_hex;
    char l_byte[3];
    for (char const l_c : p_name) {
      std::snprintf(l_byte, sizeof l_byte, "%02x", static_cast<unsigned char>(l_c));
      l_hex += l_byte;
      l_hex += "00";
    }
    std::string const l_key = "last added component " + std::to_string(p_index);
    return l_key + " : bytes = " + l_hex + "\n" + l_key +
           "# : int = " + std::to_string(p_name.size()) + "\n";
  }
  static std::string empty(int p_index) {
    return "last added component " + std::to_string(p_index) + "# : int = 0\n";
  }
  twtest::fs::path a_catalog;
};

// Six families chosen in the tree: the five newest are kept, the newest first.
TEST_F(AddComponentRunTest, SixChoicesKeepTheNewestFive) {
  std::string l_script = "-TWP_UseLayer \"Piping network\"\n" + draw("0,0,0 2000,0,0 2000,1500,0");
  for (char const* l_family : {"Valves/Ball", "Valves/Gate150", "Tees/Equal", "Flanges/WeldNeck150",
                               "Elbows/LR", "Reducers/Concentric"})
    l_script += "@select near 1000,0,0\n@answer dialog tree 11014 \"" + std::string(l_family) +
                "\" ok\n_TW_AddComponent <escape>\n";
  EXPECT_EQ(runWith(l_script), "[Tubewright\\TW_AddComponent]\n" + entry(1, "Reducers/Concentric") +
                                   entry(2, "Elbows/LR") + entry(3, "Flanges/WeldNeck150") +
                                   entry(4, "Tees/Equal") + entry(5, "Valves/Gate150"));
}

// A profile holding the first two entries: two names and three empty entries.
TEST_F(AddComponentRunTest, TwoStoredEntriesComeBackWithThreeEmptyOnes) {
  twtest::fs::create_directories(a_catalog / "home");
  std::ofstream((a_catalog / "home" / "profile.txt").string())
      << "[Tubewright\\TW_AddComponent]\n"
      << entry(1, "Valves/Ball") << entry(2, "Tees/Equal");
  EXPECT_EQ(runWith("-TWP_UseLayer \"Piping network\"\n"),
            "[Tubewright\\TW_AddComponent]\n" + entry(1, "Valves/Ball") + entry(2, "Tees/Equal") +
                empty(3) + empty(4) + empty(5));
}

// A catalog folder whose path holds a quotation mark: the shape file is refused by name before
// anything is inserted, and the network is left as it was.
TEST_F(AddComponentRunTest, AShapePathWithAQuoteIsRefusedByName) {
  twtest::fs::path const l_quoted = a_catalog.string() + "-a\"b";
  twtest::fs::rename(a_catalog, l_quoted);
  a_catalog = l_quoted;
  int l_status = 0;
  std::string l_stderr;
  std::string const l_transcript = twtest::runTwhost(
      a_catalog,
      "-TWP_UseLayer \"Piping network\"\n" + draw("0,0,0 2000,0,0 2000,1500,0") +
          "-PF_Network\n-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n-PF_Network\n",
      "", l_status, "--lenient", &l_stderr);
  std::string l_file =
      twtest::fs::canonical(a_catalog / "components" / "Valves" / "Ball" / "ND50-ND50-1_-1.3dm")
          .string();
  std::string l_escaped;
  for (char const l_c : l_file) l_escaped += l_c == '"' ? std::string("\\\"") : std::string(1, l_c);
  EXPECT_NE(l_transcript.find("msgbox \"Alert\" \"Import of '" + l_escaped +
                              "' failed: the path holds a quotation mark or a control character."),
            std::string::npos)
      << l_transcript;
  EXPECT_NE(l_transcript.find("end TW_AddComponent failure"), std::string::npos) << l_transcript;
  std::vector<std::string> l_networks;
  for (std::size_t l_at = l_transcript.find("begin PF_Network"); l_at != std::string::npos;
       l_at = l_transcript.find("begin PF_Network", l_at + 1))
    l_networks.push_back(
        l_transcript.substr(l_at, l_transcript.find("end PF_Network", l_at) - l_at));
  ASSERT_EQ(l_networks.size(), 2u) << l_transcript;
  EXPECT_EQ(l_networks[0], l_networks[1]);
}

// A component the layer rules forbid on the pipe's layer is refused after the pick, and the
// network is left as it was; an allowed one goes in.
TEST_F(AddComponentRunTest, AForbiddenComponentLeavesTheNetwork) {
  std::ofstream((a_catalog / "catalog-configuration.xml").string())
      << "<?xml version=\"1.0\"?>\n<tubewright-catalog-configuration>\n"
         "  <layer name=\"Piping network\"><filter path=\"filters/steam.xml\"/></layer>\n"
         "</tubewright-catalog-configuration>\n";
  int l_status = 0;
  std::string const l_transcript = twtest::runTwhost(
      a_catalog,
      "-TWP_UseLayer \"Piping network\"\n" + draw("0,0,0 2000,0,0 2000,1500,0") +
          "-PF_Network\n-_TW_AddComponent 1000,0,0 \"Valves/Gate150\" 1000,0,0\n-PF_Network\n"
          "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n",
      "", l_status, "--lenient");
  EXPECT_NE(l_transcript.find("msgbox \"Alert\" \"This component is not allowed on this layer.\""),
            std::string::npos)
      << l_transcript;
  std::vector<std::string> l_networks(1);
  for (std::size_t l_at = l_transcript.find("begin PF_Network"); l_at != std::string::npos;
       l_at = l_transcript.find("begin PF_Network", l_at + 1)) {
    std::size_t const l_end = l_transcript.find("end PF_Network", l_at);
    l_networks.push_back(l_transcript.substr(l_at, l_end - l_at));
  }
  ASSERT_EQ(l_networks.size(), 3u) << l_transcript;
  EXPECT_EQ(l_networks[1], l_networks[2]);
  std::size_t const l_first = l_transcript.find("end TW_AddComponent");
  EXPECT_EQ(l_transcript.compare(l_first, 27, "end TW_AddComponent failure"), 0) << l_transcript;
  EXPECT_NE(l_transcript.find("end TW_AddComponent success", l_first), std::string::npos)
      << l_transcript;
}

}  // namespace

}  // namespace add_component_test
