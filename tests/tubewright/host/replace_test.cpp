// TW_Replace through the headless host with the real plug-in on the sample catalog: placed
// valves (drawn with TW_CreatePipeline, placed with TW_AddComponent) exchanged for those of
// another family, the neighbouring pipes lengthened or shortened by the difference of the ports,
// the refusals leaving the document as it was.
#include <platform/rhino.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "component_edits.h"
#include "network_lines.h"
#include "sample.h"

namespace replace_test {

namespace {

using twtest::drawDN50;
using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = twtest::g_newPipingModel;
// A ball valve of the family on the pipe through the point: a port at the point, the valve on
// the side away from the pipe's first end.
std::string valve(std::string const& p_at, std::string const& p_family = "Valves/Ball") {
  return "-_TW_AddComponent " + p_at + " \"" + p_family + "\" " + p_at + "\n";
}
std::string familyAnswer(std::string const& p_family) {
  return "@answer dialog 11008 tree 11014 \"" + p_family + "\" ok\n";
}

// A pipe along x with a ball valve from 911 to 1089.
std::string const g_valve = g_new + drawDN50("0,0,0 2000,0,0") + valve("911,0,0");
// A pipe along x with ball valves from 911 to 1089 and from 1511 to 1689. The pipe beyond the
// first valve runs from its far end: the second valve's first port is at 1689, facing it.
std::string const g_two = g_new + drawDN50("0,0,0 3000,0,0") + valve("911,0,0") + valve("1689,0,0");
// g_valve and a DN 80 ball valve placed on its own.
std::string const g_twoSizes =
    g_valve + "-_TWP_PlaceComponent \"Valves/Ball/ND80-ND80-1_-1\" 1000,1000,0\n";

// The network of a pipe along x from 0 to 2000 with a valve between the two points. A new valve's
// first port stays where the old one's was: the other side takes the whole difference.
std::vector<std::string> valveOn(std::string const& p_from, std::string const& p_to) {
  return {"element #1 component layer 1",
          "  cc 0 (" + p_from + ",0,0)[-1,0,0] ND50 #2 1",
          "  cc 1 (" + p_to + ",0,0)[1,0,0] ND50 #3 0",
          "element #2 pipe layer 1",
          "  cc 0 (0,0,0)[-1,0,0] ND50 free",
          "  cc 1 (" + p_from + ",0,0)[1,0,0] ND50 #1 0",
          "element #3 pipe layer 1",
          "  cc 0 (" + p_to + ",0,0)[-1,0,0] ND50 #1 1",
          "  cc 1 (2000,0,0)[1,0,0] ND50 free"};
}

class ReplaceTest : public twtest::ComponentEditTest {
 public:
  pf::RunResult script(std::string const& p_script) { return run(p_script); }
  // The family of each placed component, in document order.
  std::vector<std::string> families() {
    std::vector<std::string> l_families;
    for (std::string const& l_serial : components()) {
      std::vector<std::string> const l_data =
          printedLines(run("-TWP_ComponentData " + l_serial + "\n"), "data ");
      l_families.push_back(l_data.empty()
                               ? std::string("?")
                               : l_data.front().substr(5, l_data.front().find(' ', 5) - 5));
    }
    return l_families;
  }
};

TEST_F(ReplaceTest, ComponentsAreReplacedInPlaceAndTheirNeighboursFollow) {
  struct Row {
    char const* name;
    std::string fixture;
    // Run after the fixture: the selection, the answers and the command.
    std::function<std::string(ReplaceTest&)> input;
    std::vector<std::string> prompts;  // the picking prompts, in order
    std::vector<std::string> messages;
    std::vector<std::string> network;
    std::vector<std::string> families;
  };
  std::vector<Row> const l_rows = {
      {"a picked ball valve by a gate valve of the same ports: nothing else moves",
       g_valve,
       [](ReplaceTest&) {
         return familyAnswer("Valves/Gate150") + "-_TW_Replace 911,0,0 _Enter\n";
       },
       {"Pick a component"},
       {},
       valveOn("911", "1089"),
       {"Valves/Gate150"}},
      {"longer ports shorten both pipes",
       g_valve,
       [](ReplaceTest&) {
         return familyAnswer("Valves/Gate150WN") + "-_TW_Replace 1089,0,0 _Enter\n";
       },
       {"Pick a component"},
       {},
       valveOn("911", "1213"),
       {"Valves/Gate150WN"}},
      {"shorter ports lengthen both pipes",
       g_new + drawDN50("0,0,0 2000,0,0") + valve("849,0,0", "Valves/Gate150WN"),
       [](ReplaceTest&) { return familyAnswer("Valves/Ball") + "-_TW_Replace 849,0,0 _Enter\n"; },
       {"Pick a component"},
       {},
       valveOn("849", "1027"),
       {"Valves/Ball"}},
      {"a pipe between two replaced valves is shortened from both ends",
       g_two,
       [](ReplaceTest&) {
         return familyAnswer("Valves/Gate150WN") + "@select all\n-_TW_Replace\n";
       },
       {},
       {},
       {"element #1 component layer 1", "  cc 0 (911,0,0)[-1,0,0] ND50 #2 1",
        "  cc 1 (1213,0,0)[1,0,0] ND50 #3 0", "element #4 component layer 1",
        "  cc 0 (1689,0,0)[1,0,0] ND50 #5 1", "  cc 1 (1387,0,0)[-1,0,0] ND50 #3 1",
        "element #2 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (911,0,0)[1,0,0] ND50 #1 0", "element #3 pipe layer 1",
        "  cc 0 (1213,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (1387,0,0)[1,0,0] ND50 #4 1",
        "element #5 pipe layer 1", "  cc 0 (3000,0,0)[1,0,0] ND50 free",
        "  cc 1 (1689,0,0)[-1,0,0] ND50 #4 0"},
       {"Valves/Gate150WN", "Valves/Gate150WN"}},
      // 200 between the valves: the first takes 124 of it, the second cannot take 124 more.
      {"a pipe too short for both: the question, then the first one alone",
       g_new + drawDN50("0,0,0 3000,0,0") + valve("911,0,0") + valve("1467,0,0"),
       [](ReplaceTest&) {
         return familyAnswer("Valves/Gate150WN") +
                "@answer msgbox Yes\n@select all\n-_TW_Replace\n";
       },
       {},
       {"Some elements can not be replaced, continue anyway ?"},
       {"element #1 component layer 1", "  cc 0 (911,0,0)[-1,0,0] ND50 #2 1",
        "  cc 1 (1213,0,0)[1,0,0] ND50 #3 0", "element #4 component layer 1",
        "  cc 0 (1467,0,0)[1,0,0] ND50 #5 1", "  cc 1 (1289,0,0)[-1,0,0] ND50 #3 1",
        "element #2 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (911,0,0)[1,0,0] ND50 #1 0", "element #3 pipe layer 1",
        "  cc 0 (1213,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (1289,0,0)[1,0,0] ND50 #4 1",
        "element #5 pipe layer 1", "  cc 0 (3000,0,0)[1,0,0] ND50 free",
        "  cc 1 (1467,0,0)[-1,0,0] ND50 #4 0"},
       // In document order: the new valve is the newest object.
       {"Valves/Ball", "Valves/Gate150WN"}},
      {"picks stay in the family, never twice, and end by themselves",
       g_new + drawDN50("0,0,0 4000,0,0") + valve("911,0,0") + valve("1911,0,0", "Valves/Gate150") +
           valve("2911,0,0"),
       // The second pick is at the other ball valve; the gate valve is never a candidate.
       [](ReplaceTest&) {
         return familyAnswer("Valves/Gate150") + "-_TW_Replace 911,0,0 2911,0,0\n";
       },
       {"Pick a component", "Pick an other component"},
       {},
       {},
       {"Valves/Gate150", "Valves/Gate150", "Valves/Gate150"}},
      {"a selection of two families: only the chosen one",
       g_new + drawDN50("0,0,0 3000,0,0") + valve("911,0,0") + valve("1911,0,0", "Valves/Gate150"),
       [](ReplaceTest&) {
         return "@answer dialog 11008 tree 11014 \"Valves/Gate150\" ok\n" +
                familyAnswer("Valves/Gate150WN") + "@select all\n-_TW_Replace\n";
       },
       {},
       {},
       {},
       {"Valves/Ball", "Valves/Gate150WN"}},
      {"several components, not only one: all of them",
       g_twoSizes,
       [](ReplaceTest&) {
         return "@answer msgbox No\n" + familyAnswer("Valves/Gate150") +
                "@select all\n-_TW_Replace\n";
       },
       {},
       {"Several components are concerned. Do you want to choose only one ?"},
       {},
       {"Valves/Gate150", "Valves/Gate150"}},
      {"several components, only one: that one",
       g_twoSizes,
       [](ReplaceTest&) {
         return "@answer msgbox Yes\n@answer dialog 11005 select 11009 "
                "\"ND50-ND50-1_-1\" ok\n" +
                familyAnswer("Valves/Gate150") + "@select all\n-_TW_Replace\n";
       },
       {},
       {"Several components are concerned. Do you want to choose only one ?"},
       {},
       {"Valves/Ball", "Valves/Gate150"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_drawn = run(l_row.fixture);
    ASSERT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    checkedElements();
    pf::RunResult const l_run = run(l_row.input(*this));
    EXPECT_EQ(outcome(l_run, "TW_Replace"), "end TW_Replace success") << transcriptOf(l_run);
    std::vector<std::string> l_prompts;
    for (std::string const& l_prompt : containing(l_run, "prompt \"Pick"))
      l_prompts.push_back(
          l_prompt.substr(l_prompt.find('"') + 1,
                          l_prompt.find('"', l_prompt.find('"') + 1) - l_prompt.find('"') - 1));
    EXPECT_EQ(l_prompts, l_row.prompts) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages));
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    std::vector<std::string> const l_network = checkedElements();
    if (!l_row.network.empty()) {
      EXPECT_EQ(twtest::circleShapes(l_network), twtest::circleShapes(l_row.network));
    }
    EXPECT_EQ(families(), l_row.families);
  }
}

// Refusals and cancels before the replacement leave the document as it was.
TEST_F(ReplaceTest, RefusalsLeaveTheDocumentAsItWas) {
  std::vector<Refusal> const l_rows = {
      {"nothing to pick",
       g_new + drawDN50("0,0,0 2000,0,0"),
       "-_TW_Replace\n",
       "end TW_Replace failure",
       {"No component found"}},
      {"the pick cancelled", g_valve, "-_TW_Replace !\n", "end TW_Replace cancel", {}},
      {"the family chooser cancelled",
       g_valve,
       "@answer dialog 11008 cancel\n-_TW_Replace 911,0,0 _Enter\n",
       "end TW_Replace cancel",
       {}},
      {"an elbow next to the valve, the question answered No",
       g_new + drawDN50("0,0,0 2000,0,0 2000,1500,0") +
           "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" "
           "1772,0,0\n",
       "@answer msgbox No\n" + familyAnswer("Valves/Gate150WN") + "-_TW_Replace 1772,0,0 _Enter\n",
       "end TW_Replace cancel",
       {"Some elements can not be replaced, continue anyway ?"}},
  };
  for (Refusal const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    expectUnchanged(l_row.fixture, l_row.input, "TW_Replace", l_row.end, l_row.messages);
  }
}

// A neighbour on another layer than the valve is left free, after the refusal of the join.
TEST_F(ReplaceTest, ANeighbourOnAnotherLayerIsLeftFree) {
  run(g_new + "-TWP_UseLayer \"Piping network::B\"\n-TWP_UseLayer \"Piping network\"\n");
  std::string const l_left = serialOf("-PF_Pipe \"ASME/Sch40\" 50 0,0,0 911,0,0 1\n", "pipe #");
  std::string const l_right =
      serialOf("-PF_Pipe \"ASME/Sch40\" 50 1089,0,0 2000,0,0 2\n", "pipe #");
  std::string const l_valve = place("Valves/Ball/ND50-ND50-1_-1", "1000,0,0");
  run("-PF_Link " + l_left + " 1 " + l_valve + " 0\n-PF_Link " + l_valve + " 1 " + l_right +
      " 0\n");
  pf::RunResult const l_run =
      run(familyAnswer("Valves/Gate150WN") + "-_TW_Replace 911,0,0 _Enter\n");
  EXPECT_EQ(outcome(l_run, "TW_Replace"), "end TW_Replace success") << transcriptOf(l_run);
  EXPECT_TRUE(has(l_run, "msgbox \"Connect failure\"")) << transcriptOf(l_run);
  std::vector<std::string> const l_network = checkedElements();
  EXPECT_NE(std::find(l_network.begin(), l_network.end(), "  cc 1 (1213,0,0)[1,0,0] ND50 free"),
            l_network.end())
      << ::testing::PrintToString(l_network);
  EXPECT_NE(std::find(l_network.begin(), l_network.end(), "  cc 0 (1213,0,0)[-1,0,0] ND50 free"),
            l_network.end())
      << ::testing::PrintToString(l_network);
  EXPECT_EQ(families(), std::vector<std::string>{"Valves/Gate150WN"});
}

// Each in a catalog of its own: a layer rule that forbids the new valve, and a missing shape
// file, refuse before anything changes.
TEST(ReplaceRunTest, ALayerRuleOrAFailedImportChangesNothing) {
  struct Row {
    char const* name;
    std::function<void(twtest::fs::path const&)> prepare;
    char const* message;
  } const l_rows[] = {
      {"a layer rule",
       [](twtest::fs::path const& p_catalog) {
         std::ofstream((p_catalog / "catalog-configuration.xml").string())
             << "<?xml version=\"1.0\"?>\n<tubewright-catalog-configuration>\n"
                "  <layer name=\"Piping network\"><filter path=\"filters/steam.xml\"/></layer>\n"
                "</tubewright-catalog-configuration>\n";
       },
       "This component is not allowed on this layer."},
      {"a missing shape file",
       [](twtest::fs::path const& p_catalog) {
         twtest::fs::remove(p_catalog / "components" / "Valves" / "Gate150" / "ND50-ND50-1_-1.3dm");
       },
       "ND50-ND50-1_-1.3dm"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    twtest::fs::path const l_catalog = twtest::copySample();
    l_row.prepare(l_catalog);
    int l_status = 0;
    std::string const l_transcript =
        twtest::runTwhost(l_catalog,
                          g_valve + "-PF_Network\n-PF_Solids\n" + familyAnswer("Valves/Gate150") +
                              "-_TW_Replace 911,0,0 _Enter\n-PF_Network\n-PF_Solids\n",
                          "", l_status, "--lenient");
    EXPECT_NE(l_transcript.find(l_row.message), std::string::npos) << l_transcript;
    EXPECT_NE(l_transcript.find("end TW_Replace failure"), std::string::npos) << l_transcript;
    std::vector<std::string> l_blocks;
    for (char const* l_command : {"PF_Network", "PF_Solids"})
      for (std::size_t l_at = l_transcript.find(std::string("begin ") + l_command);
           l_at != std::string::npos;
           l_at = l_transcript.find(std::string("begin ") + l_command, l_at + 1))
        l_blocks.push_back(l_transcript.substr(
            l_at, l_transcript.find(std::string("end ") + l_command, l_at) - l_at));
    ASSERT_EQ(l_blocks.size(), 4u) << l_transcript;
    EXPECT_EQ(l_blocks[0], l_blocks[1]);
    EXPECT_EQ(l_blocks[2], l_blocks[3]);
    twtest::fs::remove_all(l_catalog);
  }
}

// A placed valve whose catalog item is gone (its data names a family the catalog lacks) is
// alerted and left out; the other selected valve is replaced.
TEST_F(ReplaceTest, AComponentMissingFromTheCatalogIsLeftOut) {
  run(g_new + drawDN50("0,0,0 3000,0,0") + valve("911,0,0") +
      valve("1849,0,0", "Valves/Gate150WN"));
  std::vector<std::string> const l_components = components();
  ASSERT_EQ(l_components.size(), 2u);
  ASSERT_EQ(printedLines(run("-TWP_ForgetComponent " + l_components[1] +
                             " \"Valves/Gone/ND50-ND50-1_-1\"\n")),
            std::vector<std::string>{"forgotten"});
  pf::RunResult const l_run = run(familyAnswer("Valves/Gate150") + "@select all\n-_TW_Replace\n");
  EXPECT_NE(transcriptOf(l_run).find("The item describing this component can not be found in "
                                     "the catalog.\\n\\nThis component can not be replaced."),
            std::string::npos)
      << transcriptOf(l_run);
  EXPECT_EQ(outcome(l_run, "TW_Replace"), "end TW_Replace success") << transcriptOf(l_run);
  // The gate valve at the ball valve's place, the other one where it was.
  std::string const l_network = transcriptOf(run("-PF_Network\n"));
  EXPECT_NE(l_network.find("(911,0,0)[-1,0,0] ND50"), std::string::npos) << l_network;
  EXPECT_NE(l_network.find("(1849,0,0)[1,0,0] ND50"), std::string::npos) << l_network;
  // The new valve comes after the one left out, which has no family any more.
  EXPECT_EQ(families(), (std::vector<std::string>{"-", "Valves/Gate150"}));
}

}  // namespace

}  // namespace replace_test
