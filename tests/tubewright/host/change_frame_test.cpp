// The frame of pipeline changes through the headless host with the real plug-in: the probe's
// PF_Change moves the network of a piping object from a reference point to a target point. Each
// way a run ends (cancelled at each stage, refused, joins refused, a commit that fails) leaves
// the document as it was and drawing on; a change leaves nothing selected after one redraw.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

class ChangeFrameTest : public twtest::SampleHostTest {
 protected:
  // A new model holding a pipe along x (its free end at the origin), an elbow and a pipe along
  // y, all DN80, on the piping root layer.
  void fresh(std::string const& p_more = "") {
    run("-_New\n-TWP_UseLayer \"Piping network\"\n"
        "-PF_DrawPipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 "
        "_Enter\n" +
        p_more);
  }
  std::vector<std::string> network() {
    return twtest::networkLines(printedLines(run("-PF_Network\n")));
  }
  // Runs the script; a_redraws counts the redraws meanwhile.
  pf::RunResult change(std::string const& p_script) {
    std::size_t const l_start = host().drawLog().size();
    pf::RunResult l_run = run(p_script);
    a_redraws = 0;
    for (std::size_t l_i = l_start; l_i < host().drawLog().size(); ++l_i)
      if (host().drawLog()[l_i] == "frame redraw") ++a_redraws;
    a_drawn.assign(host().drawLog().begin() + static_cast<long>(l_start), host().drawLog().end());
    return l_run;
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end PF_Change");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  int a_redraws = 0;
  std::vector<std::string> a_drawn;
};

// The network of fresh (), its z coordinates replaced.
std::vector<std::string> pipelineAt(std::string const& p_z) {
  std::vector<std::string> l_lines = {"element #1 pipe layer 1",
                                      "  cc 0 (0,0,Z)[-1,0,0] ND80 free",
                                      "  cc 1 (1920,0,Z)[1,0,0] ND80 #2 0",
                                      "element #2 elbow layer 1",
                                      "  cc 0 (1920,0,Z)[-1,0,0] ND80 #1 1",
                                      "  cc 1 (2000,80,Z)[0,1,0] ND80 #3 0",
                                      "element #3 pipe layer 1",
                                      "  cc 0 (2000,80,Z)[0,-1,0] ND80 #2 1",
                                      "  cc 1 (2000,1500,Z)[0,1,0] ND80 free"};
  for (std::string& l_line : l_lines)
    if (l_line.find(",Z)") != std::string::npos)
      l_line.replace(l_line.find(",Z)"), 3, "," + p_z + ")");
  return l_lines;
}

TEST_F(ChangeFrameTest, EveryFailureLeavesTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string more;  // drawn after the pipeline
    std::string input;
    char const* outcome;
    std::vector<std::string> messages;  // parts of the message boxes, in order
  } const l_rows[] = {
      {"cancelled at the object", "", "Move <escape>", "end PF_Change cancel", {}},
      {"cancelled at the reference point", "", "Move 0,0,0 <escape>", "end PF_Change cancel", {}},
      {"cancelled at the target point",
       "",
       "Move 0,0,0 0,0,0 <move 0,0,300> <escape>",
       "end PF_Change cancel",
       {}},
      {"a refused change", "", "Refuse 0,0,0", "end PF_Change failure", {"The change is refused."}},
      {"circles of two sizes joined after the move",
       "-PF_DrawPipeline NominalDiameter DN50 0,3000,0 1000,3000,0 _Enter\n",
       "Incompatible 0,0,0 0,0,0 0,0,500",
       "end PF_Change failure",
       {"\"Connect failure\"", "Error while trying to connect incompatible circles."}},
      {"a commit that ends the command: it fails as the builder said, no assertion",
       "",
       "Command 0,0,0 0,0,0 0,0,500",
       "end PF_Change failure",
       {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh(l_row.more);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = change("-PF_Change " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    // The next run asks for the object again.
    pf::RunResult const l_next = change("-PF_Change Move 0,0,0 0,0,0 0,0,100\n");
    EXPECT_EQ(outcome(l_next), "end PF_Change success") << transcriptOf(l_next);
  }
}

TEST_F(ChangeFrameTest, AChangeMovesTheNetworkAndUnselects) {
  // The reference point at 250 along x, the target 100 above the origin.
  std::vector<std::string> const l_byAbscissa = {"element #1 pipe layer 1",
                                                 "  cc 0 (-250,0,100)[-1,0,0] ND80 free",
                                                 "  cc 1 (1670,0,100)[1,0,0] ND80 #2 0",
                                                 "element #2 elbow layer 1",
                                                 "  cc 0 (1670,0,100)[-1,0,0] ND80 #1 1",
                                                 "  cc 1 (1750,80,100)[0,1,0] ND80 #3 0",
                                                 "element #3 pipe layer 1",
                                                 "  cc 0 (1750,80,100)[0,-1,0] ND80 #2 1",
                                                 "  cc 1 (1750,1500,100)[0,1,0] ND80 free"};
  struct Row {
    char const* name;
    std::string input;
    std::vector<std::string> network;
    bool target;  // a target point was asked for
  } const l_rows[] = {
      {"reference and target points", "Move 3,0,0 0,0,0 0,0,500", pipelineAt("500"), true},
      // The probe's picker sets the whole change up from the number, reference point included.
      {"a typed number commits at once",
       "Number 0,0,0 250",
       {"element #1 pipe layer 1", "  cc 0 (250,0,0)[-1,0,0] ND80 free",
        "  cc 1 (2170,0,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
        "  cc 0 (2170,0,0)[-1,0,0] ND80 #1 1", "  cc 1 (2250,80,0)[0,1,0] ND80 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2250,80,0)[0,-1,0] ND80 #2 1",
        "  cc 1 (2250,1500,0)[0,1,0] ND80 free"},
       false},
      {"a refused reference point is asked again", "Twice 0,0,0 5,5,5 0,0,0 0,0,-20",
       pipelineAt("-20"), true},
      {"a typed abscissa gives the reference point", "Abscissa 0,0,0 <move 10,0,0> 250 0,0,100",
       l_byAbscissa, true},
      {"a click on the abscissa line gives the reference point",
       "Abscissa 0,0,0 <move 10,0,0> 250,0,0 0,0,100", l_byAbscissa, true},
      {"a target that does not map commits the last change that did",
       "Above 0,0,0 0,0,0 <move 0,0,300> 0,0,-50", pipelineAt("300"), true},
      {"Enter at the target changes nothing", "Move 0,0,0 0,0,0 _Enter", pipelineAt("0"), true},
      {"the object by the far end of its network's other pipe", "Move 2000,1500,0 0,0,0 0,0,500",
       pipelineAt("500"), true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    pf::RunResult const l_run = change("@select all\n-PF_Change " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end PF_Change success") << transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "prompt \"Target point"), l_row.target);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_EQ(a_redraws, 1);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_TRUE(doc().SelectedObjects().empty());
    EXPECT_EQ(network(), l_row.network);
  }
}

// Interactive, the object is clicked (#3: the elbow of fresh ()).
TEST_F(ChangeFrameTest, AnInteractiveRunTakesTheClickedObject) {
  fresh();
  pf::RunResult const l_run = change("_PF_Change Move <pick #3> 0,0,0 0,0,500\n");
  EXPECT_TRUE(has(l_run, "begin PF_Change interactive")) << transcriptOf(l_run);
  EXPECT_EQ(outcome(l_run), "end PF_Change success");
  EXPECT_EQ(network(), pipelineAt("500"));
}

// Before the reference point nothing is drawn; then the change, in the selected-object colour.
TEST_F(ChangeFrameTest, TheChangeIsDrawnInTheSelectedColour) {
  fresh();
  change(
      "@setting selected-color 0x00FF00\n"
      "-PF_Change Move 0,0,0 <move 100,0,0> 100,0,0 <move 100,0,300> _Enter\n");
  std::vector<std::string> l_lines;
  for (std::string const& l_line : a_drawn)
    if (l_line.rfind("line ", 0) == 0) l_lines.push_back(l_line);
  ASSERT_EQ(l_lines.size(), 1u) << ::testing::PrintToString(a_drawn);
  EXPECT_NE(l_lines[0].find("100,0,0"), std::string::npos) << l_lines[0];
  EXPECT_NE(l_lines[0].find("100,0,300"), std::string::npos) << l_lines[0];
  EXPECT_NE(l_lines[0].find("0x00FF00"), std::string::npos) << l_lines[0];
}

}  // namespace
