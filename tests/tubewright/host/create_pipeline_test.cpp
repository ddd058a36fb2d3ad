// TW_CreatePipeline through the headless host with the plug-in and its probe on the sample
// catalog: the piping layer of a first run, the pipes and elbows built and joined to what the
// pipeline starts and ends on (free ends, tappings), the trace, the settings the run offers, the
// sample script saved and opened, and the refusals that leave the model as it was.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "edit_driver.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;

std::string const g_draw =
    "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 "
    "_Enter\n";

// The first network the command draws: a pipe, an SR elbow (radius 80) and a pipe, joined.
std::vector<std::string> const g_drawn = twtest::pipeElbowPipe();

// Each "  cc" line ends with "free" or the partner "#S I"; the free ones.
std::vector<std::string> freeCircles(std::vector<std::string> const& p_network) {
  std::vector<std::string> l_free;
  for (std::string const& l_line : p_network)
    if (l_line.size() > 4 && l_line.compare(l_line.size() - 4, 4, "free") == 0)
      l_free.push_back(l_line);
  return l_free;
}

std::size_t countOf(std::vector<std::string> const& p_network, std::string const& p_kind) {
  std::size_t l_count = 0;
  for (std::string const& l_line : p_network)
    if (l_line.rfind("element ", 0) == 0 && l_line.find(" " + p_kind + " ") != std::string::npos)
      ++l_count;
  return l_count;
}

// The snapshot's text without the piping root layer and the current layer's index.
std::string withoutPipingRoot(pf::testing::DocumentSnapshot const& p_snapshot) {
  std::istringstream l_in(p_snapshot.text());
  std::string l_out;
  for (std::string l_line; std::getline(l_in, l_line);)
    if (l_line.find("name=\"Piping network\"") == std::string::npos &&
        l_line.rfind("layers current=", 0) != 0)
      l_out += l_line + "\n";
  return l_out;
}

class CreatePipelineTest : public twtest::SampleHostTest {
 protected:
  // A new model whose current layer is the piping root.
  void fresh() { run("-_New\n-TWP_UseLayer \"Piping network\"\n"); }
  // The network, checked (links, solids, labels).
  std::vector<std::string> network() {
    std::vector<std::string> const l_lines =
        twtest::networkLines(printedLines(run(twtest::g_networkScript)), twtest::g_checkedPrefixes);
    EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>{});
    return twtest::elementLines(l_lines);
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end TW_CreatePipeline");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  std::string trace() const { return twtest::fileText(s_catalog / "trace.log"); }
};

// A first run on a model without a piping layer makes the root current and tells it once; the
// pipes and the elbow are joined, nothing is left selected, the trace tells the pick.
TEST_F(CreatePipelineTest, AFirstRunMakesThePipingLayerAndDrawsJoined) {
  run("-_New\n");
  std::string const l_before = trace();
  pf::RunResult const l_run = run(g_draw);
  EXPECT_EQ(outcome(l_run), "end TW_CreatePipeline success") << twtest::transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "dialog ").size(), 1u) << twtest::transcriptOf(l_run);
  EXPECT_NE(doc().LayerTable().FindLayer(L"Piping network"), -1);
  EXPECT_EQ(network(), g_drawn);
  std::string const l_trace = trace().substr(l_before.size());
  EXPECT_NE(l_trace.find("CreatePipeline::pickPipeline...\n"), std::string::npos) << l_trace;
  EXPECT_NE(l_trace.find("deleting last elbow...\nlast elbow deleted.\nCreatePipeline::"
                         "pickPipeline done.\n"),
            std::string::npos)
      << l_trace;
  pf::testing::DocumentSnapshot::Options l_selection;
  l_selection.selection = true;
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc(), l_selection).text().find(" selected=1"),
            std::string::npos);
  // The layer is there now: no second notice.
  pf::RunResult const l_again = run("-_TW_CreatePipeline 0,3000,0 1000,3000,0 _Enter\n");
  EXPECT_EQ(outcome(l_again), "end TW_CreatePipeline success") << twtest::transcriptOf(l_again);
  EXPECT_TRUE(containing(l_again, "dialog ").empty()) << twtest::transcriptOf(l_again);
  EXPECT_EQ(countOf(network(), "pipe"), 3u);
}

// Escape leaves the model as it was; on a model without a piping layer only the root the run
// made stays.
TEST_F(CreatePipelineTest, EscapeLeavesTheModelAsItWas) {
  fresh();
  run(g_draw);
  pf::testing::DocumentSnapshot const l_drawn(doc());
  pf::RunResult const l_cancelled =
      run("-_TW_CreatePipeline 0,3000,0 1000,3000,0 2000,4000,0 <escape>\n");
  EXPECT_EQ(outcome(l_cancelled), "end TW_CreatePipeline cancel")
      << twtest::transcriptOf(l_cancelled);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_drawn);
  run("-_New\n");
  pf::testing::DocumentSnapshot const l_empty(doc());
  pf::RunResult const l_first = run("-_TW_CreatePipeline 0,0,0 1000,0,0 <escape>\n");
  EXPECT_EQ(outcome(l_first), "end TW_CreatePipeline cancel") << twtest::transcriptOf(l_first);
  EXPECT_NE(doc().LayerTable().FindLayer(L"Piping network"), -1);
  EXPECT_EQ(withoutPipingRoot(pf::testing::DocumentSnapshot(doc())), withoutPipingRoot(l_empty));
}

// How the new pipeline is joined to what it starts and ends on.
TEST_F(CreatePipelineTest, EndsJoinedToWhatThePipelineMeets) {
  struct Row {
    char const* name;
    std::string setup;
    std::string input;
    std::size_t pipes, elbows, components;
    std::vector<std::string> free;  // the free circles left
  };
  Row const l_rows[] = {
      {"from the free end of a pipe straight on: the new pipe merges with it",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 1000,0,0 1\n",
       "1000,0,0 2000,0,0 2000,1000,0 _Enter",
       2,
       1,
       0,
       {"  cc 1 (2000,1000,0)[0,1,0] ND80 free", "  cc 0 (0,0,0)[-1,0,0] ND80 free"}},
      {"from one free end of a run to the other: both pipes merge, a loop without free end",
       g_draw,
       "2000,1500,0 2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0",
       4,
       4,
       0,
       {}},
      {"between the free ends of two pipes straight ahead: one pipe",
       "-PF_Pipe \"ASME/Sch40\" 80 0,0,0 1000,0,0 1\n-PF_Pipe \"ASME/Sch40\" 80 3000,0,0 "
       "2000,0,0 1\n",
       "1000,0,0 2000,0,0",
       1,
       0,
       0,
       {"  cc 0 (3000,0,0)[1,0,0] ND80 free", "  cc 1 (0,0,0)[-1,0,0] ND80 free"}},
      {"from a tapping to a tapping on one pipe: both tappings, each joined to its end",
       "-PF_Pipe \"ASME/Sch40\" 100 0,0,0 4000,0,0 1\n",
       "1000,0,0 1000,600,0 1000,1000,0 3000,1000,0 3000,500,0 3000,0,0",
       6,
       2,
       2,
       {"  cc 0 (0,0,0)[-1,0,0] ND100 free", "  cc 0 (4000,0,0)[1,0,0] ND100 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    network();
    pf::RunResult const l_run =
        run("-_TW_CreatePipeline NominalDiameter DN80 " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end TW_CreatePipeline success") << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_network = network();
    EXPECT_EQ(countOf(l_network, "pipe"), l_row.pipes) << twtest::transcriptOf(l_run);
    EXPECT_EQ(countOf(l_network, "elbow"), l_row.elbows);
    EXPECT_EQ(countOf(l_network, "component"), l_row.components);
    EXPECT_EQ(freeCircles(l_network), l_row.free);
    std::string const l_model = temporaryFolder() + "/ends.3dm";
    run("-_Save \"" + l_model + "\"\n-_New\n-_Open \"" + l_model + "\"\n");
    EXPECT_EQ(network(), l_network);
  }
}

// A pipeline whose last typed point is a free end of its size (of a pipe or a component): the
// command ends there, the end joined with the elbows it needs. Where no elbows join it, the
// point is refused with the reason, the model as it was; Enter then ends the pipeline free at
// the points typed before it.
TEST_F(CreatePipelineTest, ClosingOntoAFreeEnd) {
  std::string const l_pipe =
      "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 3000,0,0 _Enter\n";
  // A DN 80 x 50 tee on a header, its branch end free at 3086,83,0 along y.
  std::string const l_tee =
      "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,0,0 6000,0,0 _Enter\n"
      "-_TW_AddComponent 3000,0,0 \"Tees/Reducing\" ChangeComponent 3000,0,0\n";
  struct Row {
    char const* name;
    std::string setup;
    char const* size;
    std::string points;                     // typed before the free end
    std::string end;                        // the free end, typed last
    char const* refusal;                    // empty: joined
    char const* then;                       // refused: what ends the pipeline free
    std::size_t pipes, elbows, components;  // the network then
    std::vector<std::string> free;          // its free circles
  };
  std::string const l_origin = "  cc 0 (0,0,0)[-1,0,0] ND80 free";
  std::string const l_pipeEnd = "  cc 1 (3000,0,0)[1,0,0] ND80 free";
  std::string const l_header = "  cc 0 (6000,0,0)[1,0,0] ND80 free";
  Row const l_rows[] = {
      {"head-on after two turns",
       l_pipe,
       "DN80",
       "3000,2000,0 5000,2000,0 5000,0,0",
       "3000,0,0",
       "",
       "",
       3,
       2,
       0,
       {"  cc 0 (3000,2000,0)[-1,0,0] ND80 free", l_origin}},
      {"head-on in one leg: one pipe",
       l_pipe,
       "DN80",
       "6000,0,0",
       "3000,0,0",
       "",
       "",
       1,
       0,
       0,
       {l_origin, "  cc 1 (6000,0,0)[1,0,0] ND80 free"}},
      {"at an angle: an elbow where the last leg's line meets the end's axis",
       l_pipe,
       "DN80",
       "5000,3000,0 5000,1000,0",
       "3000,0,0",
       "",
       "",
       2,
       1,
       0,
       {"  cc 0 (5000,3000,0)[0,1,0] ND80 free", l_origin}},
      {"a component's free end in one leg",
       l_tee,
       "DN50",
       "3086,2500,0",
       "3086,83,0",
       "",
       "",
       3,
       0,
       1,
       {l_origin, l_header, "  cc 0 (3086,2500,0)[0,1,0] ND50 free"}},
      {"a component's free end after a turn",
       l_tee,
       "DN50",
       "1000,2500,0 3086,2500,0",
       "3086,83,0",
       "",
       "",
       4,
       1,
       1,
       {l_origin, l_header, "  cc 0 (1000,2500,0)[-1,0,0] ND50 free"}},
      {"at an angle from a lone vertex: no elbow joins",
       l_pipe,
       "DN80",
       "5000,1000,0",
       "3000,0,0",
       "no elbows of the pipeline's class join its end to the free end",
       "5000,2000,0 _Enter",
       2,
       0,
       0,
       {l_origin, l_pipeEnd, "  cc 0 (5000,1000,0)[0,-1,0] ND80 free",
        "  cc 1 (5000,2000,0)[0,1,0] ND80 free"}},
      {"straight behind the pipeline's end",
       l_pipe,
       "DN80",
       "-1000,1000,0 -1000,0,0 -2000,0,0",
       "3000,0,0",
       "the free end lies behind the pipeline's end",
       "_Enter",
       3,
       1,
       0,
       {l_origin, l_pipeEnd, "  cc 0 (-1000,1000,0)[0,1,0] ND80 free",
        "  cc 1 (-2000,0,0)[-1,0,0] ND80 free"}},
      // It starts as a free point on the component's free end, which stays free.
      {"back onto the component's free end the pipeline starts at",
       l_tee,
       "DN50",
       "3086,83,0 3086,1000,0",
       "3086,83,0",
       "no elbows of the pipeline's class join its end to the free end",
       "_Enter",
       3,
       0,
       1,
       {"  cc 2 (3086,83,0)[0,1,0] ND50 free", l_origin, l_header,
        "  cc 0 (3086,83,0)[0,-1,0] ND50 free", "  cc 1 (3086,1000,0)[0,1,0] ND50 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh();
    run(l_row.setup);
    network();
    std::string const l_draw = std::string("-_TW_CreatePipeline NominalDiameter ") + l_row.size +
                               " " + l_row.points + " " + l_row.end;
    if (!*l_row.refusal) {
      pf::RunResult const l_run = run(l_draw + "\n");
      EXPECT_EQ(outcome(l_run), "end TW_CreatePipeline success") << twtest::transcriptOf(l_run);
      EXPECT_EQ(l_run.exitCode, 0);
      EXPECT_FALSE(has(l_run, "refused ")) << twtest::transcriptOf(l_run);
    } else {
      pf::testing::DocumentSnapshot const l_before(doc());
      pf::RunResult const l_cancelled = run(l_draw + " <escape>\n");
      EXPECT_TRUE(has(l_cancelled, "refused " + l_row.end + " \"" + l_row.refusal + "\""))
          << twtest::transcriptOf(l_cancelled);
      EXPECT_EQ(outcome(l_cancelled), "end TW_CreatePipeline cancel");
      EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
      pf::RunResult const l_run = run(l_draw + " " + l_row.then + "\n");
      EXPECT_EQ(outcome(l_run), "end TW_CreatePipeline success") << twtest::transcriptOf(l_run);
    }
    std::vector<std::string> const l_network = network();
    EXPECT_EQ(countOf(l_network, "pipe"), l_row.pipes);
    EXPECT_EQ(countOf(l_network, "elbow"), l_row.elbows);
    EXPECT_EQ(countOf(l_network, "component"), l_row.components);
    EXPECT_EQ(freeCircles(l_network), l_row.free);
  }
}

// The refusals before the pick: the alert, the failure, the model as it was.
TEST_F(CreatePipelineTest, ACurrentLayerOutsideThePipingRootIsRefused) {
  fresh();
  run("-PF_Pipe \"ASME/Sch40\" 80 0,0,0 1000,0,0 1\n-TWP_UseLayer \"Other\"\n");
  pf::testing::DocumentSnapshot const l_before(doc());
  // After the failure the rest of the line would be read as commands.
  pf::RunResult const l_run = run("-_TW_CreatePipeline\n");
  EXPECT_EQ(outcome(l_run), "end TW_CreatePipeline failure") << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_run.exitCode, 6);
  EXPECT_EQ(containing(l_run, "msgbox "),
            (std::vector<std::string>{"msgbox \"Alert\" \"The current layer is not a piping "
                                      "layer. Command canceled.\" OK -> OK"}))
      << twtest::transcriptOf(l_run);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
}

// The sample script: two pipes and an elbow, then a pipeline from the free end of the second
// pipe, which merges with it; the model saved and opened again.
TEST_F(CreatePipelineTest, TheSampleScriptDrawsJoinsSavesAndOpens) {
  std::string l_script =
      twtest::fileText(twtest::sampleCatalog().parent_path() / "scripts" / "pipeline.tws");
  std::string const l_model = temporaryFolder() + "/pipeline.3dm";
  for (std::size_t l_at; (l_at = l_script.find("\"pipeline.3dm\"")) != std::string::npos;)
    l_script.replace(l_at, 14, "\"" + l_model + "\"");
  fresh();
  pf::RunResult const l_run = run(l_script);
  std::vector<std::string> const l_printed = printedLines(l_run);
  std::vector<std::string> const l_all = twtest::networkLines(l_printed);
  ASSERT_GE(l_all.size(), 9u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(std::vector<std::string>(l_all.begin(), l_all.begin() + 9), g_drawn);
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
  std::vector<std::string> const l_continued = twtest::networkLines(l_listings[1]);
  EXPECT_EQ(l_continued.size(), 15u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(twtest::networkFaults(l_continued), std::vector<std::string>{});
  EXPECT_EQ(freeCircles(l_continued),
            (std::vector<std::string>{"  cc 0 (0,0,0)[-1,0,0] ND80 free",
                                      "  cc 1 (1000,2500,0)[-1,0,0] ND80 free"}));
  EXPECT_EQ(twtest::networkLines(l_listings[2]), l_continued);
  EXPECT_EQ(l_counters, (std::vector<std::string>{"counters 2 5 0", "counters 2 5 0"}));
  EXPECT_EQ(containing(l_run, "end TW_CreatePipeline success").size(), 2u);
  // After the start on the free end, the diameter and the pipe class are not offered.
  std::vector<std::string> const l_after = containing(l_run, "prompt \"Pick next point");
  ASSERT_FALSE(l_after.empty());
  EXPECT_EQ(l_after.back().find("NominalDiameter"), std::string::npos) << l_after.back();
  EXPECT_EQ(l_after.back().find("Pipes="), std::string::npos) << l_after.back();
  EXPECT_NE(trace().find("ND=DN80\nPipeClass=ASME/Sch40\nElbowClass=CurvatureFactor:1.0xDN:ASME/"
                         "Sch40\nTappingClass=Automatic:ASME/Sch40\n"),
            std::string::npos);
}

// Runs of twhost of their own on a copy of the sample catalog.
class CreatePipelineRunTest : public twtest::SampleHostTest {
 protected:
  void SetUp() override {
    SampleHostTest::SetUp();
    a_catalog = twtest::copySample();
  }
  void TearDown() override {
    boost::system::error_code l_error;
    twtest::fs::remove_all(a_catalog, l_error);
    SampleHostTest::TearDown();
  }
  std::string runTwhost(std::string const& p_script, std::string const& p_options = "") {
    return twtest::runTwhost(a_catalog, p_script, "", a_status, p_options);
  }
  void write(char const* p_file, std::string const& p_text) {
    std::ofstream((a_catalog / p_file).string()) << p_text;
  }
  // The snapshot of the model file opened in this test's host.
  pf::testing::DocumentSnapshot opened(twtest::fs::path const& p_file) {
    run("-_New\n-_Open \"" + p_file.string() + "\"\n");
    return pf::testing::DocumentSnapshot(doc());
  }
  twtest::fs::path a_catalog;
  int a_status = 0;  // of the last run
};

// Catalogs the command cannot draw with: the alert, the failure, the model as it was.
TEST_F(CreatePipelineRunTest, CatalogsWithoutWhatThePipelineNeedsAreRefused) {
  struct Row {
    char const* name;
    char const* sizes;   // the nominal-sizes file, unchanged when null
    char const* pipes;   // the pipe-classes file, unchanged when null
    char const* elbows;  // the elbow-classes file, unchanged when null
    char const* message;
  };
  Row const l_rows[] = {
      {"no nominal size", "<nominal-sizes/>\n", "<pipe-classes/>\n", "<angle-elements/>\n",
       "The default ND is not defined."},
      {"no pipe class", nullptr, "<pipe-classes/>\n", "<angle-elements/>\n",
       "There is no default pipe class. The creation of pipelines is impossible."},
      {"the one elbow class fits no diameter of its pipe class", nullptr, nullptr,
       "<angle-elements><TabulatedCurvatures><Standard name=\"Odd\"><Class name=\"Big\" "
       "pipe-class=\"EN10220/S1\"><item DN=\"600\" curvature=\"900\"/></Class></Standard>"
       "</TabulatedCurvatures></angle-elements>\n",
       "Unable to find compatible piping classes.\\n\\nPlease check your configuration."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    TearDown();
    SetUp();
    if (l_row.sizes) write("nominal-sizes.xml", l_row.sizes);
    if (l_row.pipes) write("pipe/pipe-classes.xml", l_row.pipes);
    if (l_row.elbows) {
      write("elbow/elbow-classes.xml", l_row.elbows);
      // No component elbow classes either: the catalog's stereotypes left out.
      twtest::fs::remove(a_catalog / "components" / "stereotypes.xml");
    }
    twtest::fs::path const l_before = a_catalog / "before.3dm";
    twtest::fs::path const l_after = a_catalog / "after.3dm";
    std::string const l_transcript =
        runTwhost("-TWP_UseLayer \"Piping network\"\n-_Save \"" + l_before.string() +
                  "\"\n-_TW_CreatePipeline\n-_Save \"" + l_after.string() + "\"\n");
    EXPECT_NE(l_transcript.find(std::string("msgbox \"Alert\" \"") + l_row.message + "\" OK"),
              std::string::npos)
        << l_transcript;
    EXPECT_NE(l_transcript.find("end TW_CreatePipeline failure"), std::string::npos)
        << l_transcript;
    EXPECT_EQ(a_status, 6);
    std::string const l_trace = twtest::fileText(a_catalog / "trace.log");
    EXPECT_EQ(l_trace.find("Assertion failed"), std::string::npos) << l_trace;
    ASSERT_TRUE(twtest::fs::exists(l_after)) << l_transcript;
    EXPECT_EQ(opened(l_after), opened(l_before));
  }
}

// The angle values and the default DN of the profile are what the next run draws with: with
// locked angles a typed 45-degree turn is taken where 45 degrees is offered and refused where
// only 90 is (the pipeline then ends at the last point taken).
TEST_F(CreatePipelineRunTest, TheStoredAnglesAndDiameterAreWhatTheRunOffers) {
  struct Row {
    char const* name;
    char const* angles;   // "angle values" entries
    char const* last;     // the last free end drawn
    char const* refused;  // the refusal of the typed turn, or ""
  } const l_rows[] = {
      {"45 and 90 degrees", "angle values# : int = 2\nangle values : bytes = 000034420000b442\n",
       "(2000,1000,0)", ""},
      {"90 degrees only", "angle values# : int = 1\nangle values : bytes = 0000b442\n",
       "(1000,0,0)", "refused 2000,1000,0 \"no elbow of the pipeline's class turns that way\""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    TearDown();
    SetUp();
    twtest::fs::path const l_profile = a_catalog / "profile.txt";
    std::ofstream(l_profile.string())
        << "[Tubewright\\TW_CreatePipeline]\nfree angles : bool = false\n"
        << l_row.angles << "default DN : int = 50\n";
    std::string const l_transcript = runTwhost(
        "-TWP_UseLayer \"Piping network\"\n-_TW_CreatePipeline 0,0,0 1000,0,0 2000,1000,0 "
        "_Enter\n-PF_Network\n",
        "--lenient --profile '" + l_profile.string() + "'");
    EXPECT_NE(l_transcript.find("end TW_CreatePipeline success"), std::string::npos)
        << l_transcript;
    if (*l_row.refused)
      EXPECT_NE(l_transcript.find(l_row.refused), std::string::npos) << l_transcript;
    else
      EXPECT_EQ(l_transcript.find("refused "), std::string::npos) << l_transcript;
    EXPECT_NE(l_transcript.find("NominalDiameter=DN50"), std::string::npos) << l_transcript;
    EXPECT_NE(l_transcript.find(std::string("  cc 1 ") + l_row.last), std::string::npos)
        << l_transcript;
  }
}

}  // namespace
