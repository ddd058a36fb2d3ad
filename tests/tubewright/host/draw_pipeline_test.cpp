// Pipelines drawn with the pipeline picker through the headless host, as the creating command
// draws them (the probe's PF_DrawPipeline), on the sample catalog: the pipes and elbows built
// and joined, the document saved and opened, the trace; starts and ends on free ends, pipe axes,
// tappings and bypasses; the options.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;

class DrawPipelineTest : public twtest::SampleHostTest {
 protected:
  // A new model whose current layer is the piping root.
  void fresh() { run("-_New\n-TWP_UseLayer \"Piping network\"\n"); }
  std::vector<std::string> network() {
    return twtest::networkLines(printedLines(run("-PF_Network\n")));
  }
  static std::vector<std::string> vertices(pf::RunResult const& p_run) {
    return printedLines(p_run, "vertex ");
  }
  // The prompts the picker showed, in order.
  static std::vector<std::string> prompts(pf::RunResult const& p_run) {
    std::vector<std::string> l_prompts;
    for (std::string const& l_record : p_run.records)
      if (l_record.rfind("prompt \"", 0) == 0) l_prompts.push_back(l_record);
    return l_prompts;
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end PF_DrawPipeline");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
};

std::string const g_draw =
    "-PF_DrawPipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 "
    "_Enter\n";

// The sample script: two pipes and an elbow, then a pipeline from the free end of the second
// pipe, which merges with it; the model saved and opened again.
TEST_F(DrawPipelineTest, TheSampleScriptDrawsJoinsSavesAndOpens) {
  std::string l_script =
      twtest::fileText(twtest::sampleCatalog().parent_path() / "scripts" / "pipeline.tws");
  std::string const l_model = temporaryFolder() + "/pipeline.3dm";
  for (std::size_t l_at; (l_at = l_script.find("\"pipeline.3dm\"")) != std::string::npos;)
    l_script.replace(l_at, 14, "\"" + l_model + "\"");
  fresh();
  pf::RunResult const l_run = run(l_script);
  std::vector<std::string> const l_printed = printedLines(l_run);
  EXPECT_EQ(vertices(l_run),
            (std::vector<std::string>{"vertex 0,0,0", "vertex 2000,0,0 elbow", "vertex 2000,1500,0",
                                      "vertex 2000,80,0", "vertex 2000,2500,0 elbow",
                                      "vertex 1000,2500,0"}))
      << twtest::transcriptOf(l_run);
  // The first network: a pipe, an SR elbow (radius 80) and a pipe, joined.
  std::vector<std::string> const l_all = twtest::networkLines(l_printed);
  ASSERT_GE(l_all.size(), 9u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(std::vector<std::string>(l_all.begin(), l_all.begin() + 9),
            (std::vector<std::string>{
                "element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND80 free",
                "  cc 1 (1920,0,0)[1,0,0] ND80 #2 0", "element #2 elbow layer 1",
                "  cc 0 (1920,0,0)[-1,0,0] ND80 #1 1", "  cc 1 (2000,80,0)[0,1,0] ND80 #3 0",
                "element #3 pipe layer 1", "  cc 0 (2000,80,0)[0,-1,0] ND80 #2 1",
                "  cc 1 (2000,1500,0)[0,1,0] ND80 free"}));
  // The second listing (after the continuation) and the one after the open are the same
  // network: the continued pipe now reaches the new elbow.
  std::vector<std::string> l_listings[3];
  std::size_t l_listing = 0;
  std::vector<std::string> l_counters;
  for (std::string const& l_line : l_printed) {
    if (l_line.rfind("counters ", 0) == 0) l_counters.push_back(l_line);
    if (l_line.rfind("element #", 0) == 0 && l_line.find("Pipe1 ") != std::string::npos)
      ++l_listing;
    if (l_listing >= 1 && l_listing <= 3) l_listings[l_listing - 1].push_back(l_line);
  }
  EXPECT_EQ(twtest::networkLines(l_listings[1]).size(), 15u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(twtest::networkLines(l_listings[2]), twtest::networkLines(l_listings[1]));
  EXPECT_EQ(l_counters, (std::vector<std::string>{"counters 2 5 0", "counters 2 5 0"}));
  // After the start on the free end, the diameter and the pipe class are not offered.
  std::vector<std::string> const l_after = containing(l_run, "prompt \"Pick next point");
  ASSERT_FALSE(l_after.empty());
  EXPECT_EQ(l_after.back().find("NominalDiameter"), std::string::npos) << l_after.back();
  EXPECT_EQ(l_after.back().find("Pipes="), std::string::npos) << l_after.back();
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("ND=DN80\nPipeClass=ASME/Sch40\nElbowClass=CurvatureFactor:SR:ASME/"
                         "Sch40\nTappingClass=Automatic:ASME/Sch40\n"),
            std::string::npos)
      << l_trace;
}

TEST_F(DrawPipelineTest, EnterEscapeAndTheLastVertexRemoved) {
  struct Row {
    char const* name;
    std::string input;
    std::vector<std::string> vertices;
    char const* outcome;
    std::size_t elements;
  };
  Row const l_rows[] = {
      {"Enter after one point is refused",
       "0,0,0 _Enter 1000,0,0 _Enter",
       {"vertex 0,0,0", "vertex 1000,0,0"},
       "end PF_DrawPipeline success",
       1},
      {"Escape builds nothing", "0,0,0 1000,0,0 <escape>", {}, "end PF_DrawPipeline cancel", 0},
      {"emptied by RemoveLastVertex, the pick starts again",
       "0,0,0 RemoveLastVertex 500,500,0 1500,500,0 _Enter",
       {"vertex 500,500,0", "vertex 1500,500,0"},
       "end PF_DrawPipeline success",
       1},
      {"the offset along Y by the outer radius (44.45) and the gap",
       "Offset OffsetParam Axis=Y Gap=10 _Enter 0,0,0 1000,0,0 _Enter",
       {"vertex 0,54.45,0", "vertex 1000,54.45,0"},
       "end PF_DrawPipeline success",
       1},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN80 " + l_row.input + "\n");
    EXPECT_EQ(vertices(l_run), l_row.vertices) << twtest::transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run), l_row.outcome);
    std::size_t l_elements = 0;
    for (std::string const& l_line : network())
      if (l_line.rfind("element ", 0) == 0) ++l_elements;
    EXPECT_EQ(l_elements, l_row.elements);
  }
  // The refused Enter, and the start prompt back after the removal.
  fresh();
  pf::RunResult const l_run = run("-PF_DrawPipeline 0,0,0 _Enter RemoveLastVertex <escape>\n");
  EXPECT_TRUE(has(l_run, "refused _Enter \"Pick next point")) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_prompts = prompts(l_run);
  ASSERT_FALSE(l_prompts.empty());
  EXPECT_EQ(l_prompts.back().rfind("prompt \"Pick first point (", 0), 0u) << l_prompts.back();
  EXPECT_EQ(l_prompts.back().find("RemoveLastVertex"), std::string::npos) << l_prompts.back();
}

// A typed diameter in either display: the text of an offered diameter selects it; any other
// text (the other display's, one that reads as no size, an unknown or a not offered size) is
// alerted and the diameter stays, so the pipe is drawn with it.
TEST_F(DrawPipelineTest, TypedDiametersInEitherDisplay) {
  struct Row {
    char const* name;
    bool nps;
    std::string typed;
    bool refused;
    char const* diameter;  // of the pipe drawn
  };
  Row const l_rows[] = {
      {"DN: an offered diameter", false, "DN50", false, "ND50"},
      {"DN: an NPS text", false, "3", true, "ND80"},
      {"DN: a number without DN", false, "80", true, "ND80"},
      {"DN: DN and no number", false, "DNx", true, "ND80"},
      {"DN: a size not in the catalogue", false, "DN33", true, "ND80"},
      {"DN: a signed size", false, "DN-50", true, "ND80"},
      {"NPS: an offered diameter", true, "2", false, "ND50"},
      {"NPS: a DN text", true, "DN80", true, "ND80"},
      {"NPS: a text that is no size", true, "x", true, "ND80"},
      {"NPS: a size followed by more", true, "2x", true, "ND80"},
      {"NPS: a fraction of no size", true, "1/3", true, "ND80"},
      {"NPS: a size not in the catalogue", true, "7", true, "ND80"},
  };
  std::string const l_page = "@answer options page \"Tubewright Options\" check ";
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_page + (l_row.nps ? "11003" : "11002") + " ok\n_Options\n");
    pf::RunResult const l_run =
        run(std::string("-PF_DrawPipeline NominalDiameter ") + (l_row.nps ? "3" : "DN80") +
            " NominalDiameter " + l_row.typed + " 0,0,0 1000,0,0 _Enter\n");
    EXPECT_EQ(has(l_run, "\"Unknown key: '" + l_row.typed + "'.\""), l_row.refused)
        << twtest::transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success") << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_network = network();
    ASSERT_EQ(l_network.size(), 3u) << twtest::transcriptOf(l_run);
    EXPECT_NE(l_network[1].find(l_row.diameter), std::string::npos) << l_network[1];
  }
  run(l_page + "11002 ok\n_Options\n");
}

// Offset: "Offset" until chosen, then "OffsetParam"; Escape at its prompt disables it.
TEST_F(DrawPipelineTest, OffsetOptionsAndPipesAndBentsPreview) {
  fresh();
  pf::RunResult const l_run =
      run("-PF_DrawPipeline Offset OffsetParam <escape> Draw=PipesAndBents 0,0,0 1000,0,0 "
          "<move 1000,800,0> <escape>\n");
  std::vector<std::string> const l_prompts = prompts(l_run);
  ASSERT_GE(l_prompts.size(), 3u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_prompts[1].find(" OffsetParam "), std::string::npos) << l_prompts[1];
  EXPECT_NE(l_prompts[3].find(" Offset "), std::string::npos) << l_prompts[3];
  bool l_cylinder = false;
  for (std::string const& l_line : host().drawLog())
    l_cylinder = l_cylinder || l_line.rfind("cylinder ", 0) == 0;
  EXPECT_TRUE(l_cylinder);
  run("-PF_DrawPipeline Draw=Axes <escape>\n");
}

// Starts with a tapping: on a pipe's axis through the orientation pick, and on a bypass between
// two preselected pipes, which ends on its second tapping (tappings are only printed).
TEST_F(DrawPipelineTest, TappingAndBypassStarts) {
  struct Row {
    char const* name;
    std::string setup;
    std::string input;
    std::vector<std::string> printed;
  };
  Row const l_rows[] = {
      {"a pipe axis, the orientation point the second vertex",
       "-PF_Pipe \"ASME/Sch40\" 100 0,0,0 2000,0,0 1\n",
       "1000,0,0 1000,600,0 1000,1200,0 _Enter",
       {"vertex 1000,57.15,0", "vertex 1000,1200,0", "start tapping 90 1000,0,0"}},
      {"parallel pipes: the second tapping at the foot of the perpendicular",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 0,1000,0 "
       "2000,1000,0 1\n@select all\n",
       "Snap B 1000,0,0",
       {"vertex 1000,44.45,0", "vertex 1000,955.55,0", "start tapping 90 1000,0,0",
        "end tapping 90 1000,1000,0"}},
      {"antiparallel pipes: the same bypass",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 2000,1000,0 "
       "0,1000,0 1\n@select all\n",
       "Snap B 1000,0,0",
       {"vertex 1000,44.45,0", "vertex 1000,955.55,0", "start tapping 90 1000,0,0",
        "end tapping 90 1000,1000,0"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 " + l_row.input + "\n");
    std::vector<std::string> l_printed = printedLines(l_run);
    if (!l_printed.empty()) l_printed.pop_back();  // the ends
    EXPECT_EQ(l_printed, l_row.printed) << twtest::transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success");
  }
}

}  // namespace
