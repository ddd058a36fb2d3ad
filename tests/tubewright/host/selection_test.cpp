// Walks, picks and selections of piping objects through the headless host with the real
// plug-in and the probe's commands: the document object iterators, circle recognition and
// picking with the radius manager.
#include <platform/rhino.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "networks.h"
#include "sample.h"

namespace {

using twtest::g_pipeline;
using twtest::printedLines;
using twtest::transcriptOf;

// Drives the plug-in by scripts of probe commands and compares the lines they print with exact
// texts. Objects are made by commands, so their serials (#1, #2 and so on) follow the order of
// creation and the expectations rest on that order. Most tests are tables: a loop runs a row in a
// new document and names it in the failure trace. fresh() starts a new document, while run() goes
// on in the current one, where objects and selection are still there. The radii the plug-in knows
// are state beside the document, which the radius tests reset by a command.
class SelectionHostTest : public twtest::SampleHostTest {
 protected:
  // The new document is opened by the same run as the script, so serials start at #1 again and the
  // result holds the records of both.
  pf::RunResult fresh(std::string const& p_script) { return run("-_New\n" + p_script); }
  // The records holding the text (unindented); the first error printed (empty for none).
  static std::vector<std::string> recordsWith(pf::RunResult const& p_run,
                                              std::string const& p_text) {
    std::vector<std::string> l_records;
    // The record is taken by value because the indentation is erased from it in place, while the
    // run is const.
    for (std::string l_record : p_run.records)
      if (l_record.find(p_text) != std::string::npos)
        l_records.push_back(l_record.erase(0, l_record.find_first_not_of(' ')));
    return l_records;
  }
  // An empty result stands for no error, which lets a caller compare with "" to demand a run
  // without errors.
  static std::string errorOf(pf::RunResult const& p_run) {
    std::vector<std::string> const l_errors = printedLines(p_run, "error");
    return l_errors.empty() ? std::string() : l_errors.front();
  }
};

// Pipes #1 and #3 with the elbow #2 between them, on the default layer; a pipe #4 on layer 1.
std::string const g_pipes =
    "-PF_AddLayer \"Other\"\n"
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1075,75,0 1075,1075,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 0,500,0 100,500,0 1\n";

// The numbers after the kind are the selected-only switch and the layer, where -1 means no layer
// filter. Serials shift with what is made first: a circle taking #1 moves the g_pipes objects to
// #2 to #5, so its pipes are #2, #4 and #5 and the elbow #3 is skipped. A walk follows the order
// of the document, not of the selection: selecting #3 and then #1 still gives "#1 #3".
TEST_F(SelectionHostTest, IteratorsOverEveryKindOfDocument) {
  struct Row {
    char const* name;
    std::string script;
    // The whole line expected; "walk" alone means that the walk met no object.
    std::string walk;
    char const* error;  // a part of the error printed, or ""
  } const l_rows[] = {
      {"an empty document; data after the end", "-PF_Iterate \"piping\" 0 -1 \"end\"\n", "walk",
       ": a_impl->a_ud"},
      {"plain objects only",
       "-PF_Curve \"circle\" 0,0,0 5\n-PF_Curve \"square\" 0,0,0 5\n"
       "-PF_Iterate \"piping\" 0 -1 \"all\"\n",
       "walk", ""},
      {"every piping object once, in order", g_pipes + "-PF_Iterate \"piping\" 0 -1 \"all\"\n",
       "walk #1 #2 #3 #4", ""},
      {"pipes among plain objects",
       "-PF_Curve \"circle\" 0,0,0 5\n" + g_pipes + "-PF_Iterate \"pipe\" 0 -1 \"all\"\n",
       "walk #2 #4 #5", ""},
      {"selected only, nothing selected", g_pipes + "-PF_Iterate \"piping\" 1 -1 \"all\"\n", "walk",
       ""},
      {"selected only", g_pipes + "@select #3 #1\n-PF_Iterate \"piping\" 1 -1 \"all\"\n",
       "walk #1 #3", ""},
      {"the first object's data refused", g_pipes + "-PF_Iterate \"piping\" 0 -1 \"not 1\"\n",
       "walk #2 #3 #4", ""},
      {"a refused object in the middle", g_pipes + "-PF_Iterate \"pipe\" 0 -1 \"not 3\"\n",
       "walk #1 #4", ""},
      {"objects whose grips are on",
       g_pipes + "-PF_GripsOn 3 2 _Enter\n-PF_Iterate \"piping\" 0 -1 \"grips\"\n", "walk #2 #3",
       ""},
      {"grips on a plain object only",
       "-PF_Curve \"circle\" 0,0,0 5\n" + g_pipes +
           "-PF_GripsOn 1 _Enter\n-PF_Iterate \"piping\" 0 -1 \"grips\"\n",
       "walk", ""},
      {"one layer", g_pipes + "-PF_Iterate \"piping\" 0 1 \"all\"\n", "walk #4", ""},
      {"a layer without objects",
       g_pipes + "-PF_AddLayer \"Empty\"\n-PF_Iterate \"piping\" 0 2 \"all\"\n", "walk", ""},
      // The probe makes the component's shape from a point (#5) it deletes.
      {"components",
       g_pipes + "-_TWP_PlaceComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" "
                 "0,2000,0\n-PF_Iterate \"component\" 0 -1 \"all\"\n",
       "walk #6", ""},
      {"the data after a walk", g_pipes + "-PF_Iterate \"elbow\" 0 -1 \"end\"\n", "walk #2",
       ": a_impl->a_ud"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.script);
    std::vector<std::string> const l_walks = printedLines(l_run, "walk");
    // Exactly one walk line is needed before front() may be called. A failure here leaves the
    // test, so the later rows are not run.
    ASSERT_EQ(l_walks.size(), 1u) << transcriptOf(l_run);
    EXPECT_EQ(l_walks.front(), l_row.walk) << transcriptOf(l_run);
    std::string const l_error = errorOf(l_run);
    // An empty text needs its own branch: find("") succeeds on any string, so the first check
    // would accept an error nobody expected.
    if (*l_row.error) {
      EXPECT_NE(l_error.find(l_row.error), std::string::npos) << transcriptOf(l_run);
    } else {
      EXPECT_EQ(l_error, "") << transcriptOf(l_run);
    }
  }
}

// A closed curve that lies on a circle ends the pick; others are alerted and asked again.
TEST_F(SelectionHostTest, PickCircleAsksUntilACircle) {
  // Serials follow this order: ellipse #1, square #2, perpendicular #3, nurbs #4, circle #5, open
  // arc #6. The nurbs curve is a circle in another form and has to be accepted.
  std::string const l_curves =
      "-PF_Curve \"ellipse\" 0,0,0 10\n-PF_Curve \"square\" 100,0,0 10\n"
      "-PF_Curve \"perpendicular\" 200,0,0 10\n-PF_Curve \"nurbs\" 300,0,0 12\n"
      "-PF_Curve \"circle\" 400,0,0 8\n-PF_Curve \"open\" 500,0,0 8\n";
  // The first command refuses #1, #2 and #3 and ends on #4; the second takes #5. If the
  // preselected #5 were used, the first command would end without consuming its picks.
  pf::RunResult const l_run =
      fresh(l_curves + "@select #5\n-PF_PickCircle 0 <pick #1> <pick #2> <pick #3> <pick #4>\n" +
            "-PF_PickCircle 0 <pick #5>\n");
  std::vector<std::string> l_alerts;
  for (std::string const& l_record : l_run.records)
    if (l_record.find("msgbox \"Alert\"") != std::string::npos) l_alerts.push_back(l_record);
  // Three refusals give three alerts and the accepted #4 gives none. The count also guards the
  // indexing below.
  ASSERT_EQ(l_alerts.size(), 3u) << transcriptOf(l_run);
  // The alert names the class of the curve's geometry, so the three texts differ and show in which
  // order the picks were refused.
  EXPECT_NE(l_alerts[0].find("Selected object (ON_NurbsCurve) is not a circle ; try again"),
            std::string::npos);
  EXPECT_NE(l_alerts[1].find("Selected object (ON_PolylineCurve) is not a circle ; try again"),
            std::string::npos);
  EXPECT_NE(l_alerts[2].find("Selected object (ON_PolyCurve) is not a circle ; try again"),
            std::string::npos);
  // Centre and radius are those the curves were made with, so the nurbs curve at x = 300 is
  // reported as a true circle of radius 12.
  EXPECT_EQ(printedLines(l_run, "circle"),
            (std::vector<std::string>{"circle centre 300,0,0 normal 0,0,1 radius 12 object #4",
                                      "circle centre 400,0,0 normal 0,0,1 radius 8 object #5"}))
      << transcriptOf(l_run);
  // Each pick starts from an empty selection: the preselected #5 was not taken.
  EXPECT_TRUE(has(l_run, "prompt \"Select circle\" <pick #5>")) << transcriptOf(l_run);

  // An open arc is picked and refused as no circle; Escape cancels, Enter gives nothing.
  host().session().setStrict(false);
  // This goes on in the same document because it needs the open arc #6 made above.
  pf::RunResult const l_ends =
      run("-PF_PickCircle 0 <pick #6> <escape>\n-PF_PickCircle 0 _Enter\n");
  // The session outlives this run, so the strict mode is put back before the checks; an ASSERT
  // placed between the two switches could leave the test with it off.
  host().session().setStrict(true);
  EXPECT_TRUE(has(l_ends,
                  "msgbox \"Alert\" \"Selected object (ON_ArcCurve) is not a circle ; "
                  "try again\" OK -> OK"))
      << transcriptOf(l_ends);
  // The number is the command's result: 1 for the cancel by Escape, 2 for nothing by Enter.
  EXPECT_EQ(printedLines(l_ends, "error"),
            (std::vector<std::string>{"error command 1", "error command 2"}))
      << transcriptOf(l_ends);
}

// The radius check snaps onto a known radius or asks, showing the picked one.
TEST_F(SelectionHostTest, PickCircleChecksTheRadius) {
  // 25 is made known before the first pick, so 25.000000001 snaps to it without a question. 12.25
  // is near no known radius and is asked for; Enter accepts it, and the later pick of #2 finds it
  // known.
  pf::RunResult const l_run = fresh(
      "-PF_Curve \"circle\" 0,0,0 25.000000001\n-PF_Curve \"circle\" 100,0,0 12.25\n"
      "-PF_Settings 25\n-PF_PickCircle 1 <pick #1>\n-PF_PickCircle 1 <pick #2> _Enter\n"
      "-PF_PickCircle 1 <pick #2>\n-PF_PickCircle 1 <pick #1>\n-PF_Settings 0\n");
  std::string const l_second = "circle centre 100,0,0 normal 0,0,1 radius 12.25 object #2";
  EXPECT_EQ(
      printedLines(l_run, "circle"),
      (std::vector<std::string>{"circle centre 0,0,0 normal 0,0,1 radius 25 object #1", l_second,
                                l_second, "circle centre 0,0,0 normal 0,0,1 radius 25 object #1"}))
      << transcriptOf(l_run);
  // Enter took the radius shown, which became known: the third pick asked nothing.
  EXPECT_EQ(recordsWith(l_run, "prompt \"Number <"),
            std::vector<std::string>{"prompt \"Number <12.25000000000000000000>\" _Enter"})
      << transcriptOf(l_run);
  // The last settings line shows the state after the picks. The radii stand in ascending order,
  // although 25 was known before 12.25.
  std::vector<std::string> const l_settings = printedLines(l_run, "settings");
  ASSERT_FALSE(l_settings.empty());
  EXPECT_NE(l_settings.back().find(" radii 12.25 25"), std::string::npos) << l_settings.back();
  // -1 makes the plug-in forget its radii, so the same circle #2 is asked about again and Escape
  // now cancels the command.
  pf::RunResult const l_refused = run("-PF_Settings -1\n-PF_PickCircle 1 <pick #2> <escape>\n");
  EXPECT_EQ(printedLines(l_refused, "error"), std::vector<std::string>{"error command 1"})
      << transcriptOf(l_refused);
}

// The first number given to the command is the tolerance, the next ones are radii or answers to a
// prompt. The tolerance acts as a proportion: 10.4 lies 0.4 from 10, more than 0.1 as a length but
// only 4 percent of it. So 10 wins as the first known, though 10.5 is nearer. In the third row 11
// is asked and answered by 12.5, and then 12.6 snaps to 12.5.
TEST_F(SelectionHostTest, RadiusManagerSnapsAsksAndRemembersRefusals) {
  struct Row {
    char const* name;
    std::string script;
    std::vector<std::string> radii;
  } const l_rows[] = {
      {"a known radius within 2^-32",
       "-PF_Settings 10\n-PF_Radius 2.3283064365386963e-10 "
       "10.0000000001 _Enter\n",
       {"radius yes 10"}},
      {"the first known radius within the tolerance, not the nearest",
       "-PF_Settings 10\n-PF_Settings 10.5\n-PF_Radius 0.1 10.4 _Enter\n",
       {"radius yes 10"}},
      {"no known radius: a typed one is known afterwards",
       "-PF_Radius 0.1 11 12.5 12.6 _Enter\n",
       {"radius yes 12.5", "radius yes 12.5"}},
      {"a cancel refuses, then the same radius is refused without asking",
       "-PF_Radius 0.1 11 <escape> 11 20 <escape> _Enter\n",
       {"radius no 11", "radius no 11", "radius no 20"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Radii and refusals of the row before have to go first. With 10 and 10.5 still known, for
    // example, the 11 of the next row would snap instead of being asked.
    run("-PF_Settings -1\n");
    pf::RunResult const l_run = fresh(l_row.script);
    EXPECT_EQ(printedLines(l_run, "radius"), l_row.radii) << transcriptOf(l_run);
  }
  // The last row refused 11; that it is asked again here shows that -1 clears refusals as well as
  // radii.
  pf::RunResult const l_asked = run("-PF_Settings -1\n-PF_Radius 0.1 11 12.5 _Enter\n");
  EXPECT_TRUE(has(l_asked, "prompt \"Number <11.00000000000000000000>\" 12.5"))
      << transcriptOf(l_asked);
}

// The pipeline takes #1 to #6, its label included, so the added circle is #7. It counts as an
// object but not as an element. Selecting #5 adds to the selection, and the circles then found are
// circle 0 of #1 and circle 1 of #5, the two ends of the pipeline.
TEST_F(SelectionHostTest, SelectionReadAsObjectsElementsAndCircles) {
  fresh(g_pipeline + "-PF_Curve \"circle\" 0,3000,0 25\n");
  pf::RunResult const l_run =
      run("@select #1 #2 #7\n-PF_Selected \"objects\"\n-PF_Selected \"pipes\"\n"
          "-PF_Selected \"elbows\"\n-PF_Selected \"elements\"\n@select #5\n"
          "-PF_Selected \"circles\"\n@unselect all\n-PF_Selected \"elements\"\n");
  std::vector<std::string> const l_lines = printedLines(l_run);
  // One line for each of the six -PF_Selected commands; the exact count also makes the range of
  // five below valid.
  ASSERT_EQ(l_lines.size(), 6u) << transcriptOf(l_run);
  EXPECT_EQ(std::vector<std::string>(l_lines.begin(), l_lines.begin() + 5),
            (std::vector<std::string>{"objects 3 #1 #2 #7", "pipes #1", "elbows #2",
                                      "elements #1 #2", "circles #1 0 #5 1"}));
  // With nothing selected the last command prints an error instead of a list, and only a part of
  // its text is pinned.
  EXPECT_NE(l_lines.back().find(": l_it"), std::string::npos) << l_lines.back();

  // Deleted together: each selected object (free ones: a joined pipe cannot go alone).
  fresh(
      "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 0,500,0 1000,500,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 0,900,0 1000,900,0 0\n-PF_Curve \"circle\" 0,3000,0 25\n");
  // Pipes #1 and #3 and the circle #4 go in one command. The walk then finds only #2, and the
  // selection is empty because its objects no longer exist.
  pf::RunResult const l_deleted =
      run("@select #1 #3 #4\n-PF_DeleteSelected\n-PF_Iterate \"piping\" 0 -1 \"all\"\n"
          "-PF_Selected \"objects\"\n");
  EXPECT_EQ(printedLines(l_deleted), (std::vector<std::string>{"walk #2", "objects 0"}))
      << transcriptOf(l_deleted);
}

// Joined coaxial pipes merge into one axis: 0 to 1000 and 1000 to 2500 give 0 to 2500, whatever
// the order of selection. An end joined to an elbow is extended to the elbow's vertex, and a free
// end stays where it is. Elbows or components alone give no axis.
TEST_F(SelectionHostTest, SelectionAxesOfCoaxialRuns) {
  std::string const l_valve = "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,3000,0\n";
  // The tee becomes #2, as the probe's point took #1, and the pipe added after it #3. Its run ends
  // lie 64 either side of the centre, hence the axis from -64 to 1064.
  std::string const l_tee =
      "-_TWP_PlaceComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 0,5000,0\n";
  struct Row {
    char const* name;
    std::string script;
    std::vector<std::string> axes;
  } const l_rows[] = {
      {"two pipes joined end to end",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2500,0,0 0\n-PF_Link 1 1 2 0\n@select #2 #1\n",
       {"axis 0,0,0 2500,0,0"}},
      {"a lone pipe",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n@select #1\n",
       {"axis 0,0,0 1000,0,0"}},
      {"a pipe between two elbows reaches both vertices",
       g_pipeline + "@select #3\n",
       {"axis 1075,0,0 1075,1150,0"}},
      {"three pipes of a pipeline",
       g_pipeline + "@select #1 #3 #5\n",
       {"axis 0,0,0 1075,0,0", "axis 0,1150,0 1075,1150,0", "axis 1075,0,0 1075,1150,0"}},
      {"an elbow alone", g_pipeline + "@select #2\n", {}},
      {"a straight component alone", l_valve + "@select #2\n", {}},
      {"a pipe joined to a tee's run goes on to the outer run end",
       l_tee + "-PF_PipeData \"ASME/Sch40\" 50 64,5000,0 1064,5000,0 0\n-PF_Link 2 1 3 0\n"
               "@select #2 #3\n",
       {"axis -64,5000,0 1064,5000,0"}},
      {"a pipe joined to a tee's branch reaches the tee's centre",
       l_tee + "-PF_PipeData \"ASME/Sch40\" 50 0,5064,0 0,6064,0 0\n-PF_Link 2 2 3 0\n"
               "@select #3\n",
       {"axis 0,5000,0 0,6064,0"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.script + "-PF_Axes\n");
    // The order of the lines counts too: for the three pipes, the axis of #3 is expected last
    // although #3 is the second one selected.
    EXPECT_EQ(printedLines(l_run, "axis"), l_row.axes) << transcriptOf(l_run);
  }
}

// The "pipeline" line lists the elements, the "selected" line what is selected afterwards. The
// label #6 joins the selection when an element was preselected, but not when the pipeline was
// pointed at.
TEST_F(SelectionHostTest, WholePipelineSelection) {
  // It is #7 after the pipeline, but #1 in the row where it is the only object.
  std::string const l_curve = "-PF_Curve \"circle\" 0,3000,0 25\n";
  struct Row {
    char const* name;
    std::string setup;
    std::string script;
    std::vector<std::string> lines;
  } const l_rows[] = {
      {"one pipe widens to its pipeline and label",
       g_pipeline,
       "@select #3\n-PF_WholePipelines\n",
       {"whole yes", "selected #1 #2 #3 #4 #5 #6"}},
      {"a plain curve alone: unchanged",
       g_pipeline + l_curve,
       "@select #7\n-PF_WholePipelines\n",
       {"whole no", "selected #7"}},
      {"a preselected element: its pipeline without a question",
       g_pipeline,
       "@select #5\n-PF_SelectPipeline\n",
       {"pipeline #1 #2 #3 #4 #5", "selected #1 #2 #3 #4 #5 #6"}},
      {"nothing to pick: cancelled before any prompt",
       l_curve,
       "-PF_SelectPipeline\n",
       {"error command 1"}},
      {"pointing at an end",
       g_pipeline + "-PF_PipeData \"ASME/Sch40\" 50 0,3000,0 1000,3000,0 0\n",
       "-PF_SelectPipeline 1075,1000\n",
       {"pipeline #1 #2 #3 #4 #5", "selected #1 #2 #3 #4 #5"}},
      {"Escape", g_pipeline, "-PF_SelectPipeline <escape>\n", {"error command 1"}},
      {"a curve and a pipe preselected: the pipeline's objects, the curve kept",
       g_pipeline + l_curve,
       "@select #7 #1\n-PF_SelectPipeline\n",
       {"pipeline #1 #2 #3 #4 #5", "selected #1 #2 #3 #4 #5 #6 #7"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The setup runs on its own and its result is dropped, so whatever it prints stays out of the
    // lines compared below.
    fresh(l_row.setup);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(printedLines(l_run), l_row.lines) << transcriptOf(l_run);
    // The row is recognised by the start of its name, so renaming it means changing this condition
    // too. Its error alone would not tell a cancel before the prompt from one at the prompt.
    if (std::string(l_row.name).rfind("nothing", 0) == 0) {
      EXPECT_FALSE(has(l_run, "Choose pipeline.")) << transcriptOf(l_run);
    }
  }
}

}  // namespace
