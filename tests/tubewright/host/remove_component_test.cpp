// TW_RemoveComponent through the headless host with the real plug-in on the sample catalog:
// placed components between probe pipes are removed and the ends that faced each other through
// them bridged by one straight pipe; failures leave the document as it was and drawing on.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "placing.h"

namespace remove_component_test {
namespace {

using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_ball = "Valves/Ball/ND50-ND50-1_-1";              // ends at -89 and 89 along x
std::string const g_tee = "Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_";  // -64, 64 on x; 64 on y
std::string const g_reducer = "Reducers/Concentric/ND80-ND50-1_-1";   // DN80 at 0, DN50 at 89

class RemoveComponentTest : public twtest::PlacingHostTest {
 public:
  // The builders, public for the rows' set-ups.
  pf::RunResult script(std::string const& p_script) { return run(p_script); }
  std::string pipe(std::string const& p_class, int p_dn, std::string const& p_from,
                   std::string const& p_to, int p_layer = 0) {
    return serialOf("-PF_Pipe \"" + p_class + "\" " + std::to_string(p_dn) + " " + p_from + " " +
                        p_to + " " + std::to_string(p_layer) + "\n",
                    "pipe #");
  }
  // A ball valve at the point on x, joined to the pipes that end at its two ends.
  std::string valveBetween(std::string const& p_at, std::string const& p_left,
                           std::string const& p_right) {
    std::string const l_valve = place(g_ball, p_at);
    if (!p_left.empty()) join(p_left, 1, l_valve, 0);
    if (!p_right.empty()) join(p_right, 0, l_valve, 1);
    return l_valve;
  }
  // The numbered network, checked for faults on the way unless told otherwise.
  std::vector<std::string> network(bool p_check = true) {
    std::vector<std::string> const l_lines =
        twtest::networkLines(run(twtest::g_networkScript), twtest::g_checkedPrefixes);
    if (p_check) {
      EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>());
    }
    return twtest::elementLines(l_lines);
  }
  // The picks of the components marked for removal.
  std::string picks() const {
    std::string l_picks;
    for (std::string const& l_serial : a_removed) l_picks += "<pick #" + l_serial + "> ";
    return l_picks;
  }
  // The serial, marked for removal.
  std::string removed(std::string const& p_serial) {
    a_removed.push_back(p_serial);
    return p_serial;
  }
  std::vector<std::string> a_removed;
  // The diameters of the class of each element that has one (the pipes), in document order.
  std::vector<std::string> pipeClasses() {
    std::vector<std::string> l_classes;
    for (std::string const& l_line : printedLines(run("-PF_Solids\n"), "solid #")) {
      std::string const l_class = l_line.substr(l_line.find(" class ") + 7);
      if (l_class != "none") l_classes.push_back(l_class);
    }
    return l_classes;
  }
};

// The classes' diameters as PF_Solids prints them.
std::string const g_sch40 = "60.3 52.48";
std::string const g_s1 = "60.3 54.5";

TEST_F(RemoveComponentTest, BridgesTheEndsThatFacedEachOther) {
  struct Row {
    char const* name;
    // Builds the model in a new document, marking the components to pick.
    std::function<void(RemoveComponentTest&)> setup;
    std::vector<std::string> network;
    // Per pipe, its class's diameters.
    std::vector<std::string> classes;
  };
  std::vector<Row> const l_rows = {
      {"valve between coaxial pipes",
       [](RemoveComponentTest& t) {
         t.removed(t.valveBetween("0,0,0", t.pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0"),
                                  t.pipe("ASME/Sch40", 50, "89,0,0", "1000,0,0")));
       },
       {"element #1 pipe layer 0", "  cc 0 (1000,0,0)[1,0,0] ND50 free",
        "  cc 1 (-1000,0,0)[-1,0,0] ND50 free"},
       {g_sch40}},
      {"tee on a run with a branch",
       [](RemoveComponentTest& t) {
         std::string const l_left = t.pipe("ASME/Sch40", 50, "-1000,0,0", "-64,0,0");
         std::string const l_right = t.pipe("ASME/Sch40", 50, "64,0,0", "1000,0,0");
         std::string const l_branch = t.pipe("ASME/Sch40", 50, "0,64,0", "0,1000,0");
         std::string const l_tee = t.removed(t.place(g_tee, "0,0,0"));
         t.join(l_left, 1, l_tee, 0);
         t.join(l_right, 0, l_tee, 1);
         t.join(l_branch, 0, l_tee, 2);
       },
       {"element #1 pipe layer 0", "  cc 0 (0,64,0)[0,-1,0] ND50 free",
        "  cc 1 (0,1000,0)[0,1,0] ND50 free", "element #2 pipe layer 0",
        "  cc 0 (-1000,0,0)[-1,0,0] ND50 free", "  cc 1 (1000,0,0)[1,0,0] ND50 free"},
       {g_sch40, g_sch40}},
      {"two adjacent valves",
       [](RemoveComponentTest& t) {
         std::string const l_first = t.removed(
             t.valveBetween("0,0,0", t.pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0"), ""));
         std::string const l_second = t.removed(
             t.valveBetween("178,0,0", "", t.pipe("ASME/Sch40", 50, "267,0,0", "1000,0,0")));
         t.join(l_first, 1, l_second, 0);
       },
       {"element #1 pipe layer 0", "  cc 0 (-1000,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1000,0,0)[1,0,0] ND50 free"},
       {g_sch40}},
      {"reducer between two sizes",
       [](RemoveComponentTest& t) {
         std::string const l_left = t.pipe("ASME/Sch40", 80, "-1000,0,0", "0,0,0");
         std::string const l_right = t.pipe("ASME/Sch40", 50, "89,0,0", "1000,0,0");
         std::string const l_reducer = t.removed(t.place(g_reducer, "0,0,0"));
         t.join(l_left, 1, l_reducer, 0);
         t.join(l_right, 0, l_reducer, 1);
       },
       {"element #1 pipe layer 0", "  cc 0 (-1000,0,0)[-1,0,0] ND80 free",
        "  cc 1 (0,0,0)[1,0,0] ND80 free", "element #2 pipe layer 0",
        "  cc 0 (89,0,0)[-1,0,0] ND50 free", "  cc 1 (1000,0,0)[1,0,0] ND50 free"},
       {"88.9 77.92", g_sch40}},
      {"different pipe classes",
       [](RemoveComponentTest& t) {
         t.removed(t.valveBetween("0,0,0", t.pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0"),
                                  t.pipe("EN10220/S1", 50, "89,0,0", "1000,0,0")));
       },
       {"element #1 pipe layer 0", "  cc 0 (89,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1000,0,0)[1,0,0] ND50 free", "element #2 pipe layer 0",
        "  cc 0 (-1000,0,0)[-1,0,0] ND50 free", "  cc 1 (-89,0,0)[1,0,0] ND50 free"},
       {g_s1, g_sch40}},
      // Components have no pipe class: the bridge takes the pipe's.
      {"one end without class",
       [](RemoveComponentTest& t) {
         std::string const l_valve = t.removed(
             t.valveBetween("0,0,0", t.pipe("EN10220/S1", 50, "-1000,0,0", "-89,0,0"), ""));
         t.join(t.place(g_ball, "178,0,0"), 0, l_valve, 1);
       },
       {"element #1 component layer 0", "  cc 0 (89,0,0)[-1,0,0] ND50 #2 0",
        "  cc 1 (267,0,0)[1,0,0] ND50 free", "element #2 pipe layer 0",
        "  cc 0 (89,0,0)[1,0,0] ND50 #1 0", "  cc 1 (-1000,0,0)[-1,0,0] ND50 free"},
       {g_s1}},
      {"two ends without class",
       [](RemoveComponentTest& t) {
         std::string const l_valve = t.removed(t.valveBetween("0,0,0", "", ""));
         t.join(t.place(g_ball, "-178,0,0"), 1, l_valve, 0);
         t.join(t.place(g_ball, "178,0,0"), 0, l_valve, 1);
       },
       {"element #1 component layer 0", "  cc 0 (-267,0,0)[-1,0,0] ND50 free",
        "  cc 1 (-89,0,0)[1,0,0] ND50 #2 0", "element #3 component layer 0",
        "  cc 0 (89,0,0)[-1,0,0] ND50 #2 1", "  cc 1 (267,0,0)[1,0,0] ND50 free",
        "element #2 pipe layer 0", "  cc 0 (-89,0,0)[-1,0,0] ND50 #1 1",
        "  cc 1 (89,0,0)[1,0,0] ND50 #3 0"},
       {g_sch40}},
      // Linked twice to the same removed valve (links made without geometry): nothing is left
      // to bridge.
      {"joined twice to another removed component",
       [](RemoveComponentTest& t) {
         std::string const l_first = t.removed(t.valveBetween("0,0,0", "", ""));
         std::string const l_second = t.removed(t.valveBetween("178,0,0", "", ""));
         t.join(l_first, 1, l_second, 0);
         t.script("-PF_Link " + l_second + " 1 " + l_first + " 0\n");
       },
       {},
       {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    a_removed.clear();
    l_row.setup(*this);
    network(l_row.classes.size() > 0);
    pf::RunResult const l_run = run("-_TW_RemoveComponent " + picks() + "_Enter\n");
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(network(), l_row.network);
    EXPECT_EQ(pipeClasses(), l_row.classes);
  }
}

TEST_F(RemoveComponentTest, SelectedComponentsAreTakenWithoutAsking) {
  std::string const l_valve = valveBetween("0,0,0", pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0"),
                                           pipe("ASME/Sch40", 50, "89,0,0", "1000,0,0"));
  pf::RunResult const l_run = run("@select #" + l_valve + "\n-_TW_RemoveComponent\n-PF_Network\n");
  EXPECT_TRUE(containing(l_run, "Pick objects to remove").empty()) << transcriptOf(l_run);
  EXPECT_EQ(printedLines(l_run, "element").size(), 1u) << transcriptOf(l_run);
  pf::testing::DocumentSnapshot::Options l_selection;
  l_selection.selection = true;
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc(), l_selection).text().find(" selected=1"),
            std::string::npos);
}

TEST_F(RemoveComponentTest, FailuresLeaveTheDocumentAsItWas) {
  struct Row {
    char const* name;
    char const* script;
    char const* end;
    std::vector<std::string> messages;
  };
  valveBetween("0,0,0", pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0"),
               pipe("ASME/Sch40", 50, "89,0,0", "1000,0,0"));
  std::vector<std::string> const l_network = network();
  for (Row const& l_row : {
           Row{"only pipes picked",
               "-_TW_RemoveComponent <pick near -500,0,30.15> <pick near 500,0,30.15> _Enter\n",
               "end TW_RemoveComponent failure",
               {"No piping component has been selected."}},
           Row{"cancelled", "-_TW_RemoveComponent !\n", "end TW_RemoveComponent cancel", {}},
       }) {
    SCOPED_TRACE(l_row.name);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(containing(l_run, l_row.end).size(), 1u) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages));
    if (!l_row.messages.empty()) {
      ASSERT_EQ(l_run.errors.size(), 1u);
      EXPECT_NE(l_run.errors[0].find(l_row.messages[0]), std::string::npos) << l_run.errors[0];
    }
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(network(), l_network);
  }
}

// A removed component leaves the pipeline label that listed it: the bridge takes its place (or
// the label follows the runs that remain), and the saved model opens again without a fault.
TEST_F(RemoveComponentTest, ThePipelineLabelFollowsTheRemoval) {
  struct Row {
    char const* name;
    std::string points;
    // The labels after the removal, "at (CENTRE)" of each.
    std::vector<std::string> labels;
  } const l_rows[] = {
      // The bridge merges with the pipes on both sides; the label stays on the elbow's joint.
      {"a valve before an elbow", "0,0,0 2000,0,0 2000,1500,0", {"at (1950,0,0)"}},
      // One pipe is left of the run: no joint to stand on, the label goes.
      {"a valve on a single pipe", "0,0,0 2000,0,0", {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(twtest::g_newPipingModel + twtest::drawDN50(l_row.points) +
        "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n");
    std::string l_valve;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"), "element #"))
      if (l_line.find(" component ") != std::string::npos)
        l_valve = l_line.substr(9, l_line.find(' ', 9) - 9);
    ASSERT_FALSE(l_valve.empty());
    run("-PF_Label " + l_valve + " 0\n");
    ASSERT_NE(printedLines(run("-PF_Labels\n")).at(0).find(" #" + l_valve), std::string::npos);
    pf::RunResult const l_run = run("@select #" + l_valve + "\n-_TW_RemoveComponent\n");
    ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    network();
    std::vector<std::string> l_labels;
    for (std::string const& l_line : printedLines(run("-PF_Labels\n"), "label ")) {
      EXPECT_EQ(l_line.find(" #" + l_valve + " "), std::string::npos) << l_line;
      std::size_t const l_at = l_line.find("at (");
      l_labels.push_back(l_line.substr(l_at, l_line.find(')') + 1 - l_at));
    }
    EXPECT_EQ(l_labels, l_row.labels);
    std::string const l_path = temporaryFolder() + "/removed.3dm";
    pf::RunResult const l_again =
        run("-_Save \"" + l_path + "\"\n-_New\n-_Open \"" + l_path + "\"\n");
    EXPECT_EQ(l_again.exitCode, 0) << transcriptOf(l_again);
    EXPECT_TRUE(showsMessages(l_again, {})) << transcriptOf(l_again);
    network();
  }
}

// A bridge that the join refuses (its ends on different layers) ends the run with drawing on.
TEST_F(RemoveComponentTest, RefusedBridgeLeavesDrawingOn) {
  run("-PF_AddLayer \"Other\"\n");
  std::string const l_left = pipe("ASME/Sch40", 50, "-1000,0,0", "-89,0,0");
  std::string const l_right = pipe("ASME/Sch40", 50, "89,0,0", "1000,0,0", 1);
  std::string const l_valve = valveBetween("0,0,0", l_left, "");
  run("-PF_Link " + l_right + " 0 " + l_valve + " 1\n");
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("-_TW_RemoveComponent <pick near 0,0,0> _Enter\n");
  EXPECT_TRUE(showsMessages(l_run, {"Both ends are not on the same layer."}));
  EXPECT_NE(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
}

}  // namespace
}  // namespace remove_component_test
