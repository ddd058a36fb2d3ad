// Pipelines drawn with the pipeline picker through the headless host, picked and built by the
// creating command's own steps (the probe's PF_DrawPipeline prints what was picked), on the
// sample catalog: starts and ends on free ends, pipe axes, tappings and bypasses; the options.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;

// The sample catalog with NPS 1/8 (DN 6) registered again, a size no pipe class has.
class DrawPipelineTest : public twtest::SampleHostTest {
 protected:
  static void SetUpTestSuite() {
    SampleHostTest::SetUpTestSuite();
    twtest::replacing("nominal-sizes.xml", "<item NPS=\"1/2\" DN=\"15\"/>",
                      "<item NPS=\"1/8\" DN=\"6\"/><item NPS=\"1/2\" DN=\"15\"/>")(s_catalog);
  }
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
  // The last prompt of the pick ("Pick first point ..." or "Pick next point ...").
  static std::string lastPickPrompt(pf::RunResult const& p_run) {
    std::string l_last;
    for (std::string const& l_record : prompts(p_run))
      if (l_record.rfind("prompt \"Pick ", 0) == 0) l_last = l_record;
    return l_last;
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end PF_DrawPipeline");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
};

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

// A typed diameter in either display: the text of an offered diameter selects it; a registered
// size that no class offers is alerted "Unknown key" with the offered sizes, and a text that reads
// as no size of the display (the other display's, no number, a size no key has) gets the reader's
// error: either ends the command, nothing drawn, the document unchanged, and the next drawing
// starts from the diameter selected before.
TEST_F(DrawPipelineTest, TypedDiametersInEitherDisplay) {
  struct Row {
    char const* name;
    bool nps;
    std::string typed;
    std::string alert;     // the one alert's text; empty: none
    bool ends;             // the command fails at the typed text
    char const* diameter;  // of the pipe drawn, by the next command when it fails
  };
  Row const l_rows[] = {
      {"DN: an offered diameter", false, "DN50", "", false, "ND50"},
      {"DN: a registered size no class offers", false, "DN6",
       "Unknown key: 'DN6'.\\nValues offered: 'DN", true, "ND80"},
      {"DN: an NPS text", false, "3", "Failed to parse DN value from '3'.", true, "ND80"},
      {"DN: a number without DN", false, "80", "Failed to parse DN value from '80'.", true, "ND80"},
      {"DN: DN and no number", false, "DNx", "Failed to parse DN value from 'DNx'.", true, "ND80"},
      {"DN: a separator before the number", false, "DN_80",
       "Failed to parse DN value from 'DN_80'.", true, "ND80"},
      {"DN: a size not in the catalogue", false, "DN33", "Unknown nominal size 'DN 33'.", true,
       "ND80"},
      {"DN: a signed size", false, "DN-50", "Failed to parse DN value from 'DN-50'.", true, "ND80"},
      {"NPS: an offered diameter", true, "2", "", false, "ND50"},
      {"NPS: a registered size no class offers", true, "1/8",
       "Unknown key: '1/8'.\\nValues offered: '", true, "ND80"},
      {"NPS: a DN text", true, "DN80", "Failed to parse NPS value from 'DN80'.", true, "ND80"},
      {"NPS: a text that is no size", true, "x", "Failed to parse NPS value from 'x'.", true,
       "ND80"},
      {"NPS: a size followed by more", true, "2x", "Failed to parse NPS value from '2x'.", true,
       "ND80"},
      {"NPS: a fraction of no size", true, "1/3", "Failed to parse NPS value from '1/3'.", true,
       "ND80"},
      {"NPS: a size not in the catalogue", true, "7", "Unknown nominal size 'NPS 7'.", true,
       "ND80"},
  };
  std::string const l_page = "@answer options page \"Tubewright Options\" check ";
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_page + (l_row.nps ? "11003" : "11002") + " ok\n_Options\n");
    pf::testing::DocumentSnapshot const l_before(doc());
    // After a failure the rest of the line would be read as commands.
    pf::RunResult const l_run = run(std::string("-PF_DrawPipeline NominalDiameter ") +
                                    (l_row.nps ? "3" : "DN80") + " 0,0,0 NominalDiameter " +
                                    l_row.typed + (l_row.ends ? "" : " 1000,0,0 _Enter") + "\n");
    std::vector<std::string> const l_alerts = containing(l_run, "msgbox ");
    if (l_row.alert.empty()) {
      EXPECT_TRUE(l_alerts.empty()) << twtest::transcriptOf(l_run);
    } else {
      ASSERT_EQ(l_alerts.size(), 1u) << twtest::transcriptOf(l_run);
      // A text of one line is the whole message; a longer one goes on with what is offered.
      bool const l_whole = l_row.alert.find("\\n") == std::string::npos;
      EXPECT_NE(l_alerts[0].find("\"" + l_row.alert + (l_whole ? "\"" : "")), std::string::npos)
          << l_alerts[0];
    }
    EXPECT_EQ(outcome(l_run),
              l_row.ends ? "end PF_DrawPipeline failure" : "end PF_DrawPipeline success")
        << twtest::transcriptOf(l_run);
    if (l_row.ends) {
      EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
      EXPECT_TRUE(network().empty());
      EXPECT_EQ(outcome(run("-PF_DrawPipeline 0,0,0 1000,0,0 _Enter\n")),
                "end PF_DrawPipeline success");
    }
    std::vector<std::string> const l_network = network();
    ASSERT_EQ(l_network.size(), 3u) << twtest::transcriptOf(l_run);
    EXPECT_NE(l_network[1].find(l_row.diameter), std::string::npos) << l_network[1];
  }
  run(l_page + "11002 ok\n_Options\n");
}

// Which options the prompt shows: a class option when more than one class is offered, the
// diameter while more than one diameter is, "AngleValues" with locked angles. Each row runs
// after the ones before it (the default diameter and the angles are the process's).
TEST_F(DrawPipelineTest, OptionsShownByWhatIsOffered) {
  struct Row {
    char const* name;
    std::string input;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  Row const l_rows[] = {
      {"DN50: both pipe classes have it",
       "NominalDiameter DN50",
       {" NominalDiameter=DN50 ", " Pipes=ASME/Sch40 ", " Elbows=", " Angle=Free "},
       {" AngleValues "}},
      {"DN400: only ASME/Sch40 has it, and one tapping class fits it",
       "NominalDiameter DN400",
       {" NominalDiameter=DN400 ", " Elbows="},
       {" Pipes=", " Tappings="}},
      {"locked angles of a curvature class: AngleValues",
       "NominalDiameter DN50 Angle=Locked",
       {" Angle=Locked ", " AngleValues "},
       {}},
      {"free angles again: no AngleValues", "Angle=Free", {" Angle=Free "}, {" AngleValues "}},
      {"segments too short for the elbows of other diameters: the diameter is not offered",
       "NominalDiameter DN15 0,0,0 17,0,0 17,17,0",
       {" Pipes=", " RemoveLastVertex "},
       {" NominalDiameter="}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    pf::RunResult const l_run = run("-PF_DrawPipeline " + l_row.input + " <escape>\n");
    std::string const l_prompt = lastPickPrompt(l_run);
    for (std::string const& l_option : l_row.shown)
      EXPECT_NE(l_prompt.find(l_option), std::string::npos) << l_option << "\n" << l_prompt;
    for (std::string const& l_option : l_row.hidden)
      EXPECT_EQ(l_prompt.find(l_option), std::string::npos) << l_option << "\n" << l_prompt;
  }
}

// Without "-" the class and diameter options open their choosers: the list of diameters (dialog
// 11005), the tree of pipe classes (11008, "/" shown as ":"); the pipeline is drawn with what
// was chosen and the trace holds the chosen set.
TEST_F(DrawPipelineTest, InteractiveChoosersOfTheDiameterAndTheClasses) {
  fresh();
  pf::RunResult const l_run =
      run("@answer dialog 11005 select 11009 \"DN80\" ok\n"
          "@answer dialog 11008 tree 11014 \"EN10220:S1\" ok\n"
          "PF_DrawPipeline NominalDiameter Pipes 0,0,0 1000,0,0 _Enter\n");
  EXPECT_TRUE(has(l_run, "dialog 11005 \"Choose ND\" select 11009 \"DN80\" -> ok"))
      << twtest::transcriptOf(l_run);
  EXPECT_TRUE(has(l_run, "dialog 11008 \"Choose value\" tree 11014 \"EN10220:S1\" -> ok"));
  EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success") << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_network = network();
  ASSERT_EQ(l_network.size(), 3u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_network[1].find(" ND80 "), std::string::npos) << l_network[1];
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  std::size_t const l_last = l_trace.rfind("ND=");
  ASSERT_NE(l_last, std::string::npos);
  EXPECT_EQ(l_trace.substr(l_last, l_trace.find("TappingClass=", l_last) - l_last),
            "ND=DN80\nPipeClass=EN10220/S1\nElbowClass=CurvatureFactor:1.0xDN:EN10220/S1\n");
  run("-PF_DrawPipeline Pipes \"ASME/Sch40\" <escape>\n");
}

// The allowed snaps typed through the picker's "Snap" option: its tools are rebuilt at once.
// Beside a DN 80 pipe, tapping only takes the point onto the pipe's axis (the orientation pick
// follows); all snaps take the same point as it is when it lies on no tool.
TEST_F(DrawPipelineTest, TypedSnapLettersChooseTheTools) {
  struct Row {
    char const* name;
    std::string input;
    std::vector<std::string> printed;
  };
  Row const l_rows[] = {
      {"c then T: tapping only",
       "Snap cT 1000,300,0 1000,600,0 _Enter",
       {"vertex 1000,44.45,0", "vertex 1000,600,0", "start tapping 90 1000,0,0"}},
      {"a cancelled prompt keeps tapping only",
       "Snap cT Snap ! 1000,300,0 1000,600,0 _Enter",
       {"vertex 1000,44.45,0", "vertex 1000,600,0", "start tapping 90 1000,0,0"}},
      {"A: free points too",
       "Snap A 1000,300,0 1000,600,0 _Enter",
       {"vertex 1000,300,0", "vertex 1000,600,0"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run("-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n");
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 " + l_row.input + "\n");
    EXPECT_EQ(printedLines(l_run), l_row.printed) << twtest::transcriptOf(l_run);
  }
}

// How a pipeline ends on what it meets.
TEST_F(DrawPipelineTest, Ends) {
  struct Row {
    char const* name;
    std::string setup;
    std::string input;
    std::vector<std::string> vertices;
    std::vector<std::string> records;  // texts the transcript holds
    std::vector<std::string> network;  // after the build, and after a save and an open
  };
  Row const l_rows[] = {
      {"from an elbow's free end the next clicks stay on the half-line along its normal",
       "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 1\n",
       "1075,75,0 <click 1075,-500,0> <click -3000,1000,0> _Enter",
       {"vertex 1075,75,0", "vertex 1075,1000,0"},
       {},
       {}},
      {"a free end straight ahead needs no point: the pick ends at once, both ends joined",
       "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 50 3000,0,0 "
       "2000,0,0 1\n",
       "1000,0,0 2000,0,0",
       {"vertex 0,0,0", "vertex 2000,0,0"},
       {},
       {"element #1 pipe layer 1", "  cc 0 (3000,0,0)[1,0,0] ND50 free",
        "  cc 1 (0,0,0)[-1,0,0] ND50 free"}},
      {"a clicked free end that needs a point: Enter refused, the other free end is no end any "
       "more",
       "-PF_Pipe \"ASME/Sch40\" 50 0,1000,0 1000,1000,0 1\n-PF_Pipe \"ASME/Sch40\" 50 "
       "5000,5000,0 6000,5000,0 1\n",
       "3000,0,0 3000,1000,0 <click 1000,1000,0> _Enter 5000,5000,0",
       {"vertex 3000,0,0", "vertex 3000,1000,0 elbow", "vertex 1000,1000,0"},
       {"refused _Enter"},
       {}},
      {"a tapping on a pipe: the last segment ends on its branch",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n",
       "1000,1000,0 1000,500,0 1000,0,0",
       {"vertex 1000,1000,0", "vertex 1000,44.45,0"},
       {"print \"end tapping 90 1000,0,0\""},
       {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 " + l_row.input + "\n");
    EXPECT_EQ(vertices(l_run), l_row.vertices) << twtest::transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success") << twtest::transcriptOf(l_run);
    for (std::string const& l_record : l_row.records)
      EXPECT_TRUE(has(l_run, l_record)) << l_record << "\n" << twtest::transcriptOf(l_run);
    if (l_row.network.empty()) continue;
    EXPECT_EQ(network(), l_row.network);
    std::string const l_model = temporaryFolder() + "/ends.3dm";
    run("-_Save \"" + l_model + "\"\n-_New\n-_Open \"" + l_model + "\"\n");
    EXPECT_EQ(network(), l_row.network);
  }
}

// The tools the pick offers, by the allowed snaps and what the model holds.
TEST_F(DrawPipelineTest, SnapToolsOfThePick) {
  struct Row {
    char const* name;
    std::string setup;
    std::string input;
    std::vector<std::string> printed;
    std::vector<std::string> records;  // texts the transcript holds
    std::vector<std::string> absent;   // and those it does not
  };
  std::string const l_pipe = "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n";
  std::string l_eight;
  for (int l_i = 0; l_i < 8; ++l_i)
    l_eight += "-PF_Pipe \"ASME/Sch40\" 15 0," + std::to_string(1000 * l_i) + ",0 2000," +
               std::to_string(1000 * l_i) + ",0 1\n";
  std::string const l_nine = l_eight + "-PF_Pipe \"ASME/Sch40\" 15 0,8000,0 2000,8000,0 1\n";
  std::string const l_tooMany = "Too much pipes are selected. No bypass snap will be computed.";
  Row const l_rows[] = {
      {"free points only: a free end is a free point",
       l_pipe,
       "Snap F 1000,0,0 1000,1000,0 _Enter",
       {"vertex 1000,0,0", "vertex 1000,1000,0"},
       {},
       {}},
      {"continuation only: a point goes to the nearest free end, the pipe is continued",
       l_pipe,
       "Snap C 1200,300,0 Snap A 2000,0,0 _Enter",
       {"vertex 0,0,0", "vertex 2000,0,0"},
       {},
       {}},
      {"a joined end starts nothing",
       l_pipe + "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 1\n"
                "-PF_Join 1 1 2 0 0\n",
       "Snap A 1000,0,0 1000,1000,0 _Enter",
       {"vertex 1000,0,0", "vertex 1000,1000,0"},
       {},
       {}},
      {"a free end of another diameter starts the pick",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 1000,0,0 1\n",
       "Snap A 1000,0,0 2000,0,0 _Enter",
       {"vertex 0,0,0", "vertex 2000,0,0"},
       {},
       {}},
      {"but is no end: the pick goes on past it",
       "-PF_Pipe \"ASME/Sch40\" 80 3000,0,0 2000,0,0 1\n",
       "Snap A 0,0,0 1000,0,0 2000,0,0 2000,1000,0 _Enter",
       {"vertex 0,0,0", "vertex 2000,0,0 elbow", "vertex 2000,1000,0"},
       {},
       {}},
      {"eight preselected pipes: bypasses",
       l_eight + "@select all\n",
       "Snap BF 1000,0,0",
       {},
       {"print \"start tapping 90 1000,0,0\""},
       {l_tooMany}},
      {"nine: the alert and no bypass, the point is a free point",
       l_nine + "@select all\n",
       "Snap BF 1000,0,0 1000,-1000,0 _Enter",
       {"vertex 1000,0,0", "vertex 1000,-1000,0"},
       {l_tooMany},
       {"start tapping"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success") << twtest::transcriptOf(l_run);
    if (!l_row.printed.empty()) {
      EXPECT_EQ(printedLines(l_run), l_row.printed) << twtest::transcriptOf(l_run);
    }
    for (std::string const& l_record : l_row.records)
      EXPECT_TRUE(has(l_run, l_record)) << l_record << "\n" << twtest::transcriptOf(l_run);
    for (std::string const& l_record : l_row.absent)
      EXPECT_FALSE(has(l_run, l_record)) << l_record << "\n" << twtest::transcriptOf(l_run);
  }
  run("-PF_DrawPipeline Snap A <escape>\n");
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

// The preview draws what changed: a leg and its elbow once they no longer change, in the first
// frame after, then only the last leg; a removed vertex draws everything again.
TEST_F(DrawPipelineTest, ThePreviewDrawsWhatChanged) {
  fresh();
  std::size_t const l_start = host().drawLog().size();
  pf::RunResult const l_run =
      run("-PF_DrawPipeline NominalDiameter DN50 0,0,0 1000,0,0 1000,1000,0 <move 2000,1000,0> "
          "<move 2500,1000,0> RemoveLastVertex <move 1000,500,0> <escape>\n");
  EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline cancel") << twtest::transcriptOf(l_run);
  // The lines of each frame that start with "line 0,0,0 " (the first leg).
  std::vector<int> l_firstLegs;
  for (std::size_t l_i = l_start; l_i < host().drawLog().size(); ++l_i) {
    std::string const& l_line = host().drawLog()[l_i];
    if (l_line.rfind("frame dynamic ", 0) == 0)
      l_firstLegs.push_back(0);
    else if (!l_firstLegs.empty() && l_line.rfind("line 0,0,0 ", 0) == 0)
      ++l_firstLegs.back();
  }
  // Frames: the three typed points, the two moves, the removal, the last move.
  ASSERT_GE(l_firstLegs.size(), 5u);
  EXPECT_EQ(l_firstLegs[3], 1) << "the first move draws the first leg, settled";
  EXPECT_EQ(l_firstLegs[4], 0) << "the second move draws only what changed";
  EXPECT_EQ(l_firstLegs.back(), 1) << "after the removal the first leg is drawn again";
}

// Starts with a tapping: on a pipe's axis through the orientation pick, and on a bypass between
// two preselected pipes (parallel, meeting or skew axes), which ends on its second tapping
// joined straight.
TEST_F(DrawPipelineTest, TappingAndBypassStarts) {
  std::string const l_secant =
      "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 3000,1000,0 "
      "3000,3000,0 1\n";
  std::string const l_skew =
      "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 1000,-1000,1000 "
      "1000,1000,1000 1\n";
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
      {"axes meeting at 90 degrees: 45-degree tappings, the branch at 45 degrees to both",
       l_secant + "@select all\n",
       "Snap B 1000,0,0",
       {"vertex 1065.77,65.7693,0", "vertex 2934.23,1934.23,0", "start tapping 45 1000,0,0",
        "end tapping 45 3000,2000,0"}},
      {"the same, snapped on the second axis",
       l_secant + "@select all\n",
       "Snap B 3000,1500,0",
       {"vertex 1565.77,65.7693,0", "vertex 2934.23,1434.23,0", "start tapping 45 1500,0,0",
        "end tapping 45 3000,1500,0"}},
      {"the same, beyond the end of the segment: both tappings at its end keep their angle",
       l_secant + "@select all\n",
       "Snap B 2500,0,0",
       {"vertex 1978.68,65.7693,0", "vertex 2934.23,1021.32,0", "start tapping 45 1912.91,0,0",
        "end tapping 45 3000,1087.09,0"}},
      {"axes meeting at 45 degrees: a 90- and a 45-degree tapping",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 2000,1000,0 "
       "500,2500,0 1\n@select all\n",
       "Snap B 1500,0,0",
       {"vertex 1500,44.45,0", "vertex 1500,1406.99,0", "start tapping 90 1500,0,0",
        "end tapping 45 1500,1500,0"}},
      {"skew axes: the one position",
       l_skew + "@select all\n",
       "Snap B 1000,0,0",
       {"vertex 1000,0,44.45", "vertex 1000,0,955.55", "start tapping 90 1000,0,0",
        "end tapping 90 1000,0,1000"}},
      {"skew axes: the same from the other point",
       l_skew + "@select all\n",
       "Snap B 1000,0,1000",
       {"vertex 1000,0,44.45", "vertex 1000,0,955.55", "start tapping 90 1000,0,0",
        "end tapping 90 1000,0,1000"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 " + l_row.input + "\n");
    EXPECT_EQ(printedLines(l_run), l_row.printed) << twtest::transcriptOf(l_run);
    EXPECT_EQ(outcome(l_run), "end PF_DrawPipeline success");
  }
  // Pipes of different sizes: the branch takes the smallest of the three diameters.
  fresh();
  run("-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 40 0,1000,0 "
      "2000,1000,0 1\n@select all\n");
  pf::RunResult const l_run = run("-PF_DrawPipeline NominalDiameter DN50 Snap B 1000,0,0\n");
  EXPECT_TRUE(has(l_run, "print \"end tapping 90 1000,1000,0\"")) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_network = network();
  // Both pipes cut by their tappings (three elements each), and the new pipe, first in document
  // order, joined to both branches.
  ASSERT_EQ(l_network.size(), 23u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_network[0], "element #1 pipe layer 1");
  for (std::size_t l_line : {1, 2})
    EXPECT_NE(l_network[l_line].find(" ND40 #"), std::string::npos) << l_network[l_line];
  run("-PF_DrawPipeline Snap A <escape>\n");
}

// Runs of twhost of their own on a copy of the sample catalog.
class DrawPipelineRunTest : public ::testing::Test {
 protected:
  void SetUp() override { a_catalog = twtest::copySample(); }
  void TearDown() override {
    boost::system::error_code l_error;
    twtest::fs::remove_all(a_catalog, l_error);
  }
  std::string runTwhost(std::string const& p_script) {
    int l_status = 0;
    return twtest::runTwhost(a_catalog, "-TWP_UseLayer \"Piping network\"\n" + p_script, "",
                             l_status);
  }
  twtest::fs::path a_catalog;
};

// The drawing settings are saved with the creating command's settings and read by its next run.
TEST_F(DrawPipelineRunTest, SettingsSurviveTwoRuns) {
  std::string const l_first = runTwhost(
      "-_TW_CreatePipeline Snap cT Draw=PipesAndBents Guide=Keep Angle=Locked Offset "
      "OffsetParam Axis=Z Negate=On Gap=5 _Enter <escape>\n");
  ASSERT_NE(l_first.find("end TW_CreatePipeline cancel"), std::string::npos) << l_first;
  std::string const l_second = runTwhost(
      "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 2000,0,0 1\n"
      "-_TW_CreatePipeline NominalDiameter DN50 Offset OffsetParam <escape> 1000,300,0 <escape> "
      "<escape>\n");
  for (char const* l_shown :
       {" Guide=Keep  Angle=Locked  AngleValues  Draw=PipesAndBents )\" NominalDiameter",
        "prompt \"OffsetParameters ( Axis=Z  Negate=On  Gap=5  Disable )\" <escape>",
        // tapping only: the point goes onto the pipe's axis
        "prompt \"Pick tapping orientation\" <escape>"})
    EXPECT_NE(l_second.find(l_shown), std::string::npos) << l_shown << "\n" << l_second;
}

}  // namespace
