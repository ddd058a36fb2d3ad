// TW_ExplodeDressedComponent and TW_RebuildComponents through the headless host with the real
// plug-in on a copy of the sample catalog: a dressed gate valve between two pipes becomes its
// valve and flanges joined as before; a model read with old component data is bound to the
// catalog and its plain block instances replaced. Failures leave the document as it was.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "placing.h"

namespace dressed_test {
namespace {

namespace fs = boost::filesystem;

using twtest::printedLines;
using twtest::transcriptOf;

// The half-length 151 is repeated as plain numbers below: pipes end at x - 151 and x + 151, and
// two of these valves joined end to end stand 302 apart.
std::string const g_dressed = "Valves/Gate150WN/ND50-ND50-1_-1";  // ends at -151 and 151 on x
// An undressed valve, used where a component is needed that the explode command must not take.
std::string const g_ball = "Valves/Ball/ND50-ND50-1_-1";          // ends at -89 and 89 on x

// The document lives on between tests and table rows, so a test starts from a new model before it
// places anything. Components and pipes are known by the serials the host prints, and circles by
// their index, 0 or 1 for a part with two ends.
class DressedTest : public twtest::PlacingHostTest {
 public:
  // One host per process reads one catalog: the first suite's copy serves them all and stays
  // until the process ends.
  static void SetUpTestSuite() {
    // The suites of the derived fixtures come through here as well. Once the copy exists they keep
    // it, together with whatever families earlier tests have saved into it.
    if (!s_catalog.empty()) return;
    PlacingHostTest::SetUpTestSuite();
    // The guard above lets this be registered once. The error_code form of remove_all matters,
    // since an exception leaving an exit handler would terminate the process.
    std::atexit([] {
      boost::system::error_code l_error;
      fs::remove_all(s_catalog, l_error);
    });
  }
  // Left empty so that the catalog copy outlives the suite; the exit handler above removes it.
  static void TearDownTestSuite() {}

  // Lets the setup lambdas of the refusal table, which hold just a reference to the fixture, run a
  // script through it.
  static void run0(DressedTest& p_test, std::string const& p_script) { p_test.run(p_script); }

  // Points are given as "x y z" with spaces, unlike the comma form that place and the picks take.
  // Circle 0 of the pipe lies at the first point and circle 1 at the second, which the join calls
  // rely on.
  std::string pipe(std::string const& p_from, std::string const& p_to) {
    return serialOf("-_TWP_PipeBetween \"ASME/Sch40\" 50 " + p_from + " " + p_to + "\n", "pipe #");
  }
  // The dressed valve at x, between pipes from x - 1000 and to x + 1000.
  void dressedBetweenPipes(int p_x) {
    // For x = 2000 the left pipe runs from 1000 to 1849, the valve from 1849 to 2151 and the right
    // pipe from 2151 to 3000. The ends have to coincide for the two joins below.
    std::string const l_x0 = std::to_string(p_x - 1000) + " 0 0";
    std::string const l_x1 = std::to_string(p_x - 151) + " 0 0";
    std::string const l_x2 = std::to_string(p_x + 151) + " 0 0";
    std::string const l_x3 = std::to_string(p_x + 1000) + " 0 0";
    std::string const l_left = pipe(l_x0, l_x1);
    std::string const l_right = pipe(l_x2, l_x3);
    std::string const l_valve = place(g_dressed, std::to_string(p_x) + ",0,0");
    join(l_left, 1, l_valve, 0);
    join(l_right, 0, l_valve, 1);
  }
  // The fault check is part of the listing, so some tests call this for the check alone and drop
  // the result.
  std::vector<std::string> network() {
    std::vector<std::string> const l_lines = twtest::networkLines(run("-PF_Network\n"));
    EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>());
    return l_lines;
  }
  // The components of the network by family, in element order.
  std::vector<std::string> families() {
    // Works on the raw listing and not on network(), because the data command needs the serials as
    // printed.
    std::vector<std::string> l_families;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"), "element #")) {
      if (l_line.find(" component ") == std::string::npos) continue;
      // "element #" is nine characters long, so the serial runs from index 9 to the next space:
      // "element #12 component" gives "12".
      std::string const l_serial = l_line.substr(9, l_line.find(' ', 9) - 9);
      std::vector<std::string> const l_data =
          printedLines(run("-_TWP_ComponentData " + l_serial + "\n"), "data ");
      // "data " takes five characters and the family ends at the next space. A component without a
      // data line is entered as "?", so it shows up in a comparison instead of dropping out.
      l_families.push_back(
          l_data.empty() ? "?" : l_data.front().substr(5, l_data.front().find(' ', 5) - 5));
    }
    // Sorting by name makes the expected lists independent of the order in which a command creates
    // its parts; duplicates stay, so two flanges count as two.
    std::sort(l_families.begin(), l_families.end());
    return l_families;
  }
};

// Both ways of naming the instance have to end in the same network, so the rows share their
// checks.
TEST_F(DressedTest, ExplodeReplacesTheDressedInstanceByItsParts) {
  struct Row {
    char const* name;
    char const* script;
  };
  // The picked point 151,0,0 is circle 1 of the valve placed at 0, where the right pipe is joined
  // too.
  for (Row const& l_row : {
           Row{"every instance", "-_TW_ExplodeDressedComponent ExplodeAll\n"},
           Row{"picked at a circle", "-_TW_ExplodeDressedComponent 151,0,0\n"},
       }) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    dressedBetweenPipes(0);
    // Makes sure the network is without faults before the command, so that a fault found
    // afterwards comes from the explosion.
    network();
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    std::vector<std::string> const l_network = network();
    EXPECT_EQ(families(), (std::vector<std::string>{"Flanges/WeldNeck150", "Flanges/WeldNeck150",
                                                    "Valves/Gate150"}))
        << transcriptOf(l_run);
    // Two pipes, three components, each pipe joined at one end, the parts at both of theirs.
    std::size_t l_free = 0, l_joined = 0, l_elements = 0;
    // A free circle's line also begins with "  cc ", so the test for " free" has to come first or
    // free ends would count as joined.
    for (std::string const& l_line : l_network) {
      if (l_line.rfind("element ", 0) == 0) ++l_elements;
      if (l_line.find(" free") != std::string::npos) {
        ++l_free;
      } else if (l_line.rfind("  cc ", 0) == 0) {
        ++l_joined;
      }
    }
    // Five elements with two circles each make ten: the outer ends of the two pipes are free, and
    // the four joints (pipe to flange, flange to valve, valve to flange, flange to pipe) account
    // for two circles each.
    EXPECT_EQ(l_elements, 5u);
    EXPECT_EQ(l_free, 2u);
    EXPECT_EQ(l_joined, 8u);
    // The counts alone would not tell where the free ends are. Only the circles at -1000 and 1000
    // may be free.
    for (std::string const& l_line : l_network) {
      if (l_line.rfind("  cc ", 0) == 0 && l_line.find("(-1000,0,0)") == std::string::npos &&
          l_line.find("(1000,0,0)") == std::string::npos) {
        EXPECT_EQ(l_line.find(" free"), std::string::npos) << l_line;
      }
    }
  }
}

// The parts take the exploded instance's place in the pipeline label that listed it; the label
// keeps its joint, and the saved model opens again without a fault.
TEST_F(DressedTest, ExplodedPartsJoinTheInstancesPipelineLabel) {
  run("-_New\n");
  dressedBetweenPipes(0);
  std::vector<std::string> const l_pipes = printedLines(run("-PF_Network\n"), "element #");
  // The two pipes and the dressed valve, still a single element at this point.
  ASSERT_EQ(l_pipes.size(), 3u);
  ASSERT_EQ(run("-PF_Label 1 1\n").exitCode, 0);
  std::vector<std::string> const l_before = printedLines(run("-PF_Labels\n"), "label ");
  ASSERT_EQ(l_before.size(), 1u);
  pf::RunResult const l_run = run("-_TW_ExplodeDressedComponent ExplodeAll\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  // Network and labels are listed in one run so that the fault check is given both.
  std::vector<std::string> const l_after =
      twtest::networkLines(printedLines(run("-PF_Network\n-PF_Labels\n")));
  EXPECT_EQ(twtest::networkFaults(l_after), std::vector<std::string>());
  std::vector<std::string> const l_labels = printedLines(run("-PF_Labels\n"), "label ");
  ASSERT_EQ(l_labels.size(), 1u);
  // At the same joint, listing the two pipes and the three parts.
  EXPECT_EQ(l_labels[0].substr(0, l_labels[0].find(" elements")),
            l_before[0].substr(0, l_before[0].find(" elements")));
  // Each listed element is written with a '#', so two pipes and three parts give five.
  EXPECT_EQ(std::count(l_labels[0].begin(), l_labels[0].end(), '#'), 5) << l_labels[0];
  std::string const l_path = temporaryFolder() + "/exploded.3dm";
  // The new model in between makes the open read everything back from the file and not from what
  // is still in memory.
  pf::RunResult const l_again =
      run("-_Save \"" + l_path + "\"\n-_New\n-_Open \"" + l_path + "\"\n");
  EXPECT_EQ(l_again.exitCode, 0) << transcriptOf(l_again);
  EXPECT_TRUE(showsMessages(l_again, {})) << transcriptOf(l_again);
}

// Neighbouring instances are the hard case: the joint between the two valves must survive although
// both of its sides are replaced.
TEST_F(DressedTest, ExplodeAllTakesEveryInstanceOfOneNetworkOnce) {
  run("-_New\n");
  std::string const l_left = pipe("-1000 0 0", "-151 0 0");
  std::string const l_first = place(g_dressed, "0,0,0");
  // 302 is twice 151: the second valve's circle 0 falls at 302 - 151 = 151, on the first one's
  // circle 1, and its circle 1 at 453, where the right pipe starts.
  std::string const l_second = place(g_dressed, "302,0,0");
  std::string const l_right = pipe("453 0 0", "1453 0 0");
  join(l_left, 1, l_first, 0);
  join(l_first, 1, l_second, 0);
  join(l_right, 0, l_second, 1);
  network();
  pf::RunResult const l_run = run("-_TW_ExplodeDressedComponent ExplodeAll\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  // Three parts for each of the two instances. A second pass over an instance, or one left out,
  // would change the number.
  EXPECT_EQ(families().size(), 6u);
  std::size_t l_free = 0;
  for (std::string const& l_line : network())
    if (l_line.find(" free") != std::string::npos) ++l_free;
  // Only the pipes' outer ends at -1000 and 1453 are left open, so the joint between the former
  // instances at 151 is closed again.
  EXPECT_EQ(l_free, 2u);
}

TEST_F(DressedTest, ExplodeFailuresLeaveTheDocumentAsItWas) {
  struct Row {
    char const* name;
    char const* setup;
    char const* script;
    // The transcript line the command ends with, which tells a failure from a cancel.
    char const* end;
    std::vector<std::string> messages;
    // Whether the command gets as far as asking for an instance; with none in the model it must
    // fail before the prompt.
    bool prompted;
  };
  // Enter at the prompt picks nothing and ends with the same message as a model without instances,
  // while "!" cancels and shows no message.
  for (Row const& l_row : {
           Row{"no dressed instance",
               "",
               "-_TW_ExplodeDressedComponent\n",
               "end TW_ExplodeDressedComponent failure",
               {"There is no dressed component"},
               false},
           Row{"nothing picked",
               "dressed",
               "-_TW_ExplodeDressedComponent _Enter\n",
               "end TW_ExplodeDressedComponent failure",
               {"There is no dressed component"},
               true},
           Row{"cancelled",
               "dressed",
               "-_TW_ExplodeDressedComponent !\n",
               "end TW_ExplodeDressedComponent cancel",
               {},
               true},
       }) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    // Present in every row, so that "no dressed instance" is tried on a model that does hold a
    // component, just not a dressed one.
    place(g_ball, "0,0,0");
    // At 2000 the pipes and valve cover 1000 to 3000, clear of the ball valve that ends at 89.
    if (std::string(l_row.setup) == "dressed") dressedBetweenPipes(2000);
    // Taken after the setup, so the comparison at the end covers the command alone.
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(containing(l_run, l_row.end).size(), 1u) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    // The prompt's absence is compared with the negated flag, so the check works in both
    // directions: a missing prompt fails as well as an unwanted one.
    EXPECT_EQ(containing(l_run, "Choose which dressed component").empty(), !l_row.prompted)
        << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// A refused join (a neighbour on another layer) ends the run; the model is undone.
TEST_F(DressedTest, ExplodeRefusedJoinIsUndone) {
  run("-_New\n-PF_AddLayer \"Other\"\n");
  std::string const l_valve = place(g_dressed, "0,0,0");
  // The trailing 1 puts the pipe on the added layer while the valve is on another. Its first end
  // lies at 151, the valve's circle 1.
  std::string const l_right = serialOf("-PF_Pipe \"ASME/Sch40\" 50 151,0,0 1000,0,0 1\n", "pipe #");
  // The link across layers is made by the probe's command. Exploding has to join the pipe again,
  // to the new flange, and that is the join which gets refused.
  run("-PF_Link " + l_right + " 0 " + l_valve + " 1\n");
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run = run("-_TW_ExplodeDressedComponent ExplodeAll\n");
  EXPECT_TRUE(showsMessages(l_run, {"Both ends are not on the same layer."}))
      << transcriptOf(l_run);
  EXPECT_NE(l_run.exitCode, 0);
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  // By the time of the refusal the explosion is under way, so equality here shows that its changes
  // were taken back.
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
}

// The gate valve with a weld-neck flange at each end, between two pipes: the valve at 0 (ends at
// -89 and 89), the left flange turned round; the pipes end at -151 and 151.
class CreateDressedTest : public DressedTest {
 public:
  // Builds the five elements in a new model and leaves their serials in the members. A nonzero
  // argument puts the right pipe on the added layer 1, so that a later join to it is refused.
  void group(int p_layerOfRight = 0) {
    run("-_New\n");
    if (p_layerOfRight) run("-PF_AddLayer \"Other\"\n");
    a_left = pipe("-1000 0 0", "-151 0 0");
    a_leftFlange = place(g_flange, "0,0,0");
    // A flange placed at 0 has circle 0 at 0 and circle 1 at 62. Turned by 180 degrees they lie at
    // 0 and -62, and moved by -89 at -89 and -151: the valve's end and the left pipe's end.
    run("@unselect all\n@select #" + a_leftFlange +
        "\n-_Rotate 0,0,0 180\n-_Move 0,0,0 -89,0,0\n@unselect all\n");
    // Rhino puts a new object in the place of a transformed one, so the serial from before the
    // rotation no longer serves; the flange is looked up by its outer circle.
    a_leftFlange = serialAt("-151,0,0");
    a_valve = place(g_gate, "0,0,0");
    // Needs no turning: circle 0 falls on the valve's end at 89 and circle 1 at 89 + 62 = 151.
    a_rightFlange = place(g_flange, "89,0,0");
    if (p_layerOfRight) {
      a_right = serialOf("-PF_Pipe \"ASME/Sch40\" 50 151,0,0 1000,0,0 1\n", "pipe #");
    } else {
      a_right = pipe("151 0 0", "1000 0 0");
    }
    // On both flanges circle 1 faces the pipe and circle 0 the valve. The left flange was turned
    // round for this, hence 1 to 1 here and 0 to 0 at the valve.
    join(a_left, 1, a_leftFlange, 1);
    join(a_leftFlange, 0, a_valve, 0);
    join(a_valve, 1, a_rightFlange, 0);
    if (p_layerOfRight) {
      // Pipe and flange are on different layers here, so the link is made by the probe's command,
      // as in the refused explosion above.
      run("-PF_Link " + a_right + " 0 " + a_rightFlange + " 1\n");
    } else {
      join(a_rightFlange, 1, a_right, 0);
    }
  }
  // The serial of the component whose circle is at the point.
  std::string serialAt(std::string const& p_point) {
    for (std::string const& l_line : printedLines(run("-PF_Network\n"))) {
      if (l_line.rfind("element #", 0) == 0 && l_line.find(" component ") != std::string::npos)
        a_current = l_line.substr(9, l_line.find(' ', 9) - 9);
      if (l_line.find("(" + p_point + ")") != std::string::npos && !a_current.empty())
        return a_current;
    }
    return "0";
  }
  std::vector<std::string> catalog() { return printedLines(run("-_TWP_Catalog\n"), "family "); }
  // A family without a folder gives an empty list, which is how the tests see that no shape was
  // written.
  std::vector<fs::path> shapes(std::string const& p_family) {
    std::vector<fs::path> l_files;
    fs::path const l_folder = s_catalog / "components" / p_family;
    if (fs::exists(l_folder))
      for (fs::directory_iterator l_it(l_folder), l_end; l_it != l_end; ++l_it)
        l_files.push_back(l_it->path());
    return l_files;
  }
  std::string componentsFile() {
    return twtest::fileText(s_catalog / "components" / "components.xml");
  }
  static std::size_t count(std::string const& p_text, std::string const& p_part) {
    std::size_t l_count = 0;
    for (std::size_t l_at = p_text.find(p_part); l_at != std::string::npos;
         l_at = p_text.find(p_part, l_at + 1))
      ++l_count;
    return l_count;
  }
  static inline std::string const g_gate = "Valves/Gate150/ND50-ND50-1_-1";
  static inline std::string const g_flange = "Flanges/WeldNeck150/ND50-ND50-1_-1";
  std::string a_left, a_leftFlange, a_valve, a_rightFlange, a_right, a_current;
};

TEST_F(CreateDressedTest, TheGroupBecomesOneDressedComponent) {
  group();
  network();
  // Only the valve is selected. The command has to find the two flanges through the joints and
  // stop at the pipes.
  pf::RunResult const l_run =
      run("@select #" + a_valve +
          "\n@answer msgbox YesToAll\n-_TW_CC_CreateDressedItem \"Test/GateWN\"\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_FALSE(containing(l_run, "Valves/Dressed-Gate150").empty()) << transcriptOf(l_run);
  // With one component selected it is the main one, so there is nothing to ask.
  EXPECT_TRUE(containing(l_run, "Select the main component").empty());
  EXPECT_EQ(messageBoxes(l_run).size(), 1u) << transcriptOf(l_run);
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  EXPECT_EQ(families(), (std::vector<std::string>{"Test/GateWN"}));
  std::vector<std::string> const l_network = network();
  std::size_t l_free = 0;
  for (std::string const& l_line : l_network)
    if (l_line.find(" free") != std::string::npos) ++l_free;
  // Both pipes are joined to the new component; just their outer ends are free.
  EXPECT_EQ(l_free, 2u) << ::testing::PrintToString(l_network);
  // The group and the other sizes of the gate valves (DN 40 to 200, with flanges of their size),
  // each with its shape file; DN 80 gate valves with DN 50 flanges are never combined.
  EXPECT_FALSE(containing(run("-_TWP_Catalog\n"), "family Test/GateWN 6").empty());
  EXPECT_EQ(shapes("Test/GateWN").size(), 6u);
  // Saved: each record names its gate valve as main component and two flanges of its size, the
  // DN 80 flanges placed at the ends of the DN 80 valve.
  std::string const l_file = componentsFile();
  // One record is the sample's own dressed DN 50 valve and the other the new one, and with two
  // flanges each the next line expects four. The catalog copy is shared by the process, so the
  // counts hold only if no earlier test has saved such items.
  EXPECT_EQ(count(l_file, "<a_mainComponentId>Valves/Gate150/ND50-ND50-1_-1<"), 2u);
  EXPECT_EQ(count(l_file, "<a_componentId>Flanges/WeldNeck150/ND50-ND50-1_-1<"), 4u);
  EXPECT_EQ(count(l_file, "<a_mainComponentId>Valves/Gate150/ND80-ND80-1_-1<"), 1u);
  EXPECT_EQ(count(l_file, "<a_componentId>Flanges/WeldNeck150/ND80-ND80-1_-1<"), 2u);
  // The DN 80 valve reaches from -101.5 to 101.5, so its flanges sit at these offsets and not at
  // the 89 of the DN 50 group that was drawn.
  EXPECT_EQ(count(l_file, "<item>1.01500000000000000e+02</item>"), 1u);
  EXPECT_EQ(count(l_file, "<item>-1.01500000000000000e+02</item>"), 1u);
  // Exploded again, it gives its three parts back.
  pf::RunResult const l_explode = run("-_TW_ExplodeDressedComponent ExplodeAll\n");
  EXPECT_EQ(l_explode.exitCode, 0) << transcriptOf(l_explode);
  EXPECT_EQ(families(), (std::vector<std::string>{"Flanges/WeldNeck150", "Flanges/WeldNeck150",
                                                  "Valves/Gate150"}));
}

TEST_F(CreateDressedTest, TwoSelectedAskForTheMainComponent) {
  group();
  // The picked point 140,0,0 lies on the right flange, which spans 89 to 151, so the flange and
  // not the valve becomes the main component.
  pf::RunResult const l_run =
      run("@select #" + a_valve + " #" + a_rightFlange +
          "\n@answer msgbox YesToAll\n-_TW_CC_CreateDressedItem 140,0,0 \"Test/FlangeMain\"\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_FALSE(containing(l_run, "Select the main component").empty()) << transcriptOf(l_run);
  EXPECT_FALSE(containing(l_run, "Flanges/Dressed-WeldNeck150").empty()) << transcriptOf(l_run);
  EXPECT_EQ(families(), (std::vector<std::string>{"Test/FlangeMain"}));
  EXPECT_EQ(count(componentsFile(), "<a_mainComponentId>Flanges/WeldNeck150/ND50-ND50-1_-1<"), 1u);
}

// Beyond the document, the loaded catalog, its file and the shape folder are compared too, since
// creating an item writes to all of them.
TEST_F(CreateDressedTest, RefusalsAndFailuresChangeNothing) {
  struct Row {
    char const* name;
    // Returns the script as text because the serials to select are known only after the model has
    // been built.
    std::function<std::string(CreateDressedTest&)> setup;  // the selection script
    char const* script;
    char const* end;
    std::vector<std::string> messages;
  };
  std::vector<Row> const l_rows = {
      {"nothing selected",
       [](CreateDressedTest& t) {
         t.group();
         return std::string();
       },
       "-_TW_CC_CreateDressedItem \"Test/None\"\n",
       "end TW_CC_CreateDressedItem failure",
       {"You must select a component set before running this command."}},
      {"linked through a pipe only",
       [](CreateDressedTest& t) {
         // The valves end at 89 and 411 and the pipe fills the gap. They are connected in the
         // network, but a set counts as connected only through joints between components.
         run0(t, "-_New\n");
         std::string const l_a = t.place(g_ball, "0,0,0");
         std::string const l_b = t.place(g_ball, "500,0,0");
         std::string const l_pipe = t.pipe("89 0 0", "411 0 0");
         t.join(l_a, 1, l_pipe, 0);
         t.join(l_pipe, 1, l_b, 0);
         return "@select #" + l_a + " #" + l_b + "\n";
       },
       "-_TW_CC_CreateDressedItem \"Test/Apart\"\n",
       "end TW_CC_CreateDressedItem failure",
       {"The selected component set must be a connected set."}},
      {"one component without a joint",
       [](CreateDressedTest& t) {
         run0(t, "-_New\n");
         return "@select #" + t.place(g_ball, "0,0,0") + "\n";
       },
       "-_TW_CC_CreateDressedItem \"Test/Alone\"\n",
       "end TW_CC_CreateDressedItem failure",
       {"The selected component set must be a connected set."}},
      {"name cancelled",
       [](CreateDressedTest& t) {
         // A single selected component skips the question for the main one, so the cancel reaches
         // the prompt for the name.
         t.group();
         return "@select #" + t.a_valve + "\n";
       },
       "-_TW_CC_CreateDressedItem !\n",
       "end TW_CC_CreateDressedItem cancel",
       {}},
      {"main pick cancelled",
       [](CreateDressedTest& t) {
         // With two selected, the main component is asked for first, and the same "!" cancels
         // there.
         t.group();
         return "@select #" + t.a_valve + " #" + t.a_leftFlange + "\n";
       },
       "-_TW_CC_CreateDressedItem !\n",
       "end TW_CC_CreateDressedItem cancel",
       {}},
      {"refused join to a neighbour",
       [](CreateDressedTest& t) {
         // The only row that gets past the questions: the item is being put in place when the join
         // to the right pipe on the other layer is refused.
         t.group(1);
         return "@select #" + t.a_valve + "\n";
       },
       "@answer msgbox YesToAll\n-_TW_CC_CreateDressedItem \"Test/Refused\"\n",
       "end TW_CC_CreateDressedItem failure",
       {"Both ends are not on the same layer."}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Has to come before the captures below, because the setup starts a new model. The selection
    // itself is made later, in the command's run.
    std::string const l_select = l_row.setup(*this);
    std::vector<std::string> const l_catalog = catalog();
    std::string const l_file = componentsFile();
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_select + l_row.script);
    EXPECT_EQ(containing(l_run, l_row.end).size(), 1u) << transcriptOf(l_run);
    std::vector<std::string> l_boxes = messageBoxes(l_run);
    // The stereotype question of the refused run.
    if (!l_boxes.empty() && l_boxes.front().find("Stereotype") != std::string::npos)
      l_boxes.erase(l_boxes.begin());
    // Must stop the test on a difference, as the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(l_boxes.size(), l_row.messages.size()) << transcriptOf(l_run);
    for (std::size_t l_i = 0; l_i < l_boxes.size(); ++l_i)
      EXPECT_NE(l_boxes[l_i].find(l_row.messages[l_i]), std::string::npos) << l_boxes[l_i];
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    // The snapshot before was taken with nothing selected, so the selection made for the command
    // is dropped before comparing.
    run("@unselect all\n");
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(catalog(), l_catalog);
    EXPECT_EQ(componentsFile(), l_file);
    // Checked after every row, though only the refused one uses this family name.
    EXPECT_TRUE(shapes("Test/Refused").empty());
  }
}

TEST_F(CreateDressedTest, SameEndsUnderOneNameAreRefusedTheSecondTime) {
  group();
  pf::RunResult const l_first =
      run("@select #" + a_valve +
          "\n@answer msgbox YesToAll\n-_TW_CC_CreateDressedItem \"Test/Twice\"\n");
  EXPECT_EQ(l_first.exitCode, 0) << transcriptOf(l_first);
  // Draws the same group in a new model. The family saved by the first run stays in the catalog,
  // and that is what the second run must come up against.
  group();
  std::vector<std::string> const l_catalog = catalog();
  std::string const l_file = componentsFile();
  pf::testing::DocumentSnapshot const l_before(doc());
  pf::RunResult const l_second =
      run("@select #" + a_valve + "\n-_TW_CC_CreateDressedItem \"Test/Twice\"\n");
  // This refusal ends with exit code 0, so the message and the unchanged catalog are what tell it
  // from a success.
  EXPECT_EQ(l_second.exitCode, 0) << transcriptOf(l_second);
  // The doubled backslashes are meant: the transcript writes a line break inside a message as a
  // backslash and an n.
  EXPECT_TRUE(showsMessages(l_second, {"Family Test/Twice has already a component with same "
                                       "ends.\\n\\nPlease retry with another name."}))
      << transcriptOf(l_second);
  run("@unselect all\n");
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  EXPECT_EQ(catalog(), l_catalog);
  EXPECT_EQ(componentsFile(), l_file);
}

// An item whose main component the catalog lacks stays as it is; the others are exploded.
TEST_F(CreateDressedTest, ExplodeSkipsAnItemWithoutMainComponent) {
  group();
  pf::RunResult const l_create =
      run("@select #" + a_valve +
          "\n@answer msgbox YesToAll\n-_TW_CC_CreateDressedItem \"Test/Kept\"\n");
  ASSERT_EQ(l_create.exitCode, 0) << transcriptOf(l_create);
  // Placed 500 aside and joined to nothing, so it shares no joint with the group that does get
  // exploded.
  place(g_dressed, "0,500,0");
  // Takes the main component away from the catalog's item for the one run that follows.
  run("-_TWP_DressedMain \"" + g_dressed + "\" -\n");
  pf::RunResult const l_run = run("-_TW_ExplodeDressedComponent ExplodeAll\n");
  // Put back at once, before any check, because later tests use the same loaded catalog.
  run("-_TWP_DressedMain \"" + g_dressed + "\" \"" + g_gate + "\"\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(
      showsMessages(l_run, {"The item describing the main component can not be found in "
                            "the catalog.\\n\\nThe dressed component can not be exploded."}))
      << transcriptOf(l_run);
  // Three parts from the group's item, and the untouched Gate150WN as the fourth.
  EXPECT_EQ(families(), (std::vector<std::string>{"Flanges/WeldNeck150", "Flanges/WeldNeck150",
                                                  "Valves/Gate150", "Valves/Gate150WN"}));
}

// A model saved with old component data: a ball valve whose old id the catalog knows, a tee
// whose id it does not know, made by "Tapping"; three plain instances of the gate valve's
// shape.
class RebuildTest : public DressedTest {
 protected:
  void SetUp() override {
    DressedTest::SetUp();
    a_model = (s_catalog / "old-data.3dm").string();
    // The model is built once and lies in the catalog copy, so the next test finds it there and it
    // is removed together with the copy.
    if (fs::exists(a_model)) return;
    run("-_New\n");
    std::string const l_known = place(g_ball, "0,0,0");
    std::string const l_tee = place(g_tee, "0,300,0");
    run("-_TWP_OldComponentData " + l_known + " \"" + g_ball + "\" \"\"\n-_TWP_OldComponentData " +
        l_tee + " \"Tapping/Old/1\" \"Tapping\"\n");
    std::string const l_shape =
        (s_catalog / "components" / "Valves" / "Gate150" / "ND50-ND50-1_-1.3dm").string();
    // The shape is inserted as an ordinary block, which leaves it without component data. Copying
    // from 1000,0,0 to two more points gives instances at y = 0, 500 and 1000.
    pf::RunResult const l_run =
        run("-_Insert _File=_Yes _LinkMode=_Embed \"" + l_shape +
            "\" _Block=_Yes 1000,0,0 _Enter _Enter\n-_Copy 1000,0,0 1000,500,0 1000,1000,0 "
            "_Enter\n-_Save \"" +
            a_model + "\"\n");
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  }
  fs::path catalogFile() const { return s_catalog / "components" / "components.xml"; }
  // The elements of the network: kind and first circle's centre.
  std::vector<std::string> elements() {
    std::vector<std::string> l_elements;
    std::vector<std::string> const l_lines = printedLines(run("-PF_Network\n"));
    // The first circle's line follows its element's line, so the loop stops one line short of the
    // end to keep l_i + 1 valid.
    for (std::size_t l_i = 0; l_i + 1 < l_lines.size(); ++l_i)
      if (l_lines[l_i].rfind("element #", 0) == 0) {
        std::string const& l_line = l_lines[l_i];
        std::string const& l_cc = l_lines[l_i + 1];
        // Cuts the word after the serial and the bracketed point: "element #12 component layer 1"
        // followed by "  cc 0 (911,0,0)[-1,0,0]" gives "component (911,0,0)".
        l_elements.push_back(
            l_line.substr(l_line.find(' ', 9) + 1,
                          l_line.find(' ', l_line.find(' ', 9) + 1) - l_line.find(' ', 9) - 1) +
            " " + l_cc.substr(l_cc.find('('), l_cc.find(')') - l_cc.find('(') + 1));
      }
    return l_elements;
  }
  std::string a_model;
  static inline std::string const g_tee = "Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_";
};

TEST_F(RebuildTest, OpeningPostsTheRunThatBindsAndReplaces) {
  // An old time serves as a mark: any later write of the catalog file moves it past 1000.
  fs::last_write_time(catalogFile(), 1000);
  // Opening only reports and posts the command; nothing is rebuilt until the posted commands are
  // run below.
  pf::RunResult const l_open = run("-_Open \"" + a_model + "\"\n");
  EXPECT_TRUE(showsMessages(l_open, {"Some components miss their piping infos.",
                                     "The command 'TW_RebuildComponents' has been posted."}))
      << transcriptOf(l_open);
  // The gate valves' family chosen for the plain instances, and in it the DN 50 valve (the
  // second of its list, after DN 40).
  pf::RunResult const l_run = run(
      "@answer dialog 11008 tree 11014 \"Valves/Gate150\" ok\n@answer dialog 11005 select 11009 1 "
      "ok\n-_TW_RunPostedCommands\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(
      showsMessages(l_run, {"Components of the family Tapping have been added to the catalog."}))
      << transcriptOf(l_run);
  // The known id bound, the tee built by the default class's tapping builder, the three plain
  // instances replaced by placed gate valves where they stood.
  std::vector<std::string> const l_families = families();
  // The ball valve, the tee and three gate valves. The test stops here on another number, since
  // the next lines index the list.
  ASSERT_EQ(l_families.size(), 5u) << transcriptOf(l_run);
  // Only the start is compared, as the rest of the family name is the builder's. Sorting puts
  // "Tapping/" before "Valves/", hence index 0.
  EXPECT_EQ(l_families[0].rfind("Tapping/", 0), 0u) << l_families[0];
  EXPECT_EQ(std::vector<std::string>(l_families.begin() + 1, l_families.end()),
            (std::vector<std::string>{"Valves/Ball", "Valves/Gate150", "Valves/Gate150",
                                      "Valves/Gate150"}));
  // The first circle of a valve at x = 1000 lies at 1000 - 89 = 911 for DN 50. The other accepted
  // value, 898.5, is 1000 - 101.5, the half-length of the DN 80 valve.
  std::size_t l_atPlainPlaces = 0;
  for (std::string const& l_element : elements())
    for (char const* l_y : {",0,0)", ",500,0)", ",1000,0)"})
      if (l_element.rfind("component ", 0) == 0 && l_element.find(l_y) != std::string::npos &&
          (l_element.find("(911,") != std::string::npos ||
           l_element.find("(898.5,") != std::string::npos))
        ++l_atPlainPlaces;
  EXPECT_EQ(l_atPlainPlaces, 3u) << ::testing::PrintToString(elements());
  // Together with the next check this shows that the built tapping was saved to the file and not
  // just added to the loaded catalog.
  EXPECT_GT(fs::last_write_time(catalogFile()), 1000);
  EXPECT_NE(twtest::fileText(catalogFile()).find("Tapping/"), std::string::npos);
  // The state is back to nothing: the next run does nothing.
  pf::RunResult const l_again = run("-_TW_RebuildComponents\n");
  EXPECT_TRUE(messageBoxes(l_again).empty()) << transcriptOf(l_again);
}

TEST_F(RebuildTest, WithoutOldDataTheRunDoesNothing) {
  run("-_New\n");
  place(g_ball, "0,0,0");
  std::string const l_before = twtest::fileText(catalogFile());
  // With the time set back, even a write of the same content would show in the check below.
  fs::last_write_time(catalogFile(), 1000);
  pf::testing::DocumentSnapshot const l_snapshot(doc());
  pf::RunResult const l_run = run("-_TW_RebuildComponents\n");
  EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
  EXPECT_EQ(fs::last_write_time(catalogFile()), 1000);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_snapshot);
}

}  // namespace
}  // namespace dressed_test
