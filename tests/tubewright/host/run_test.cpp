// Pipe runs of the sample catalog through the headless host: the pipes and elbows of a drawn
// polyline or of a list of points, joined in order, with their scripts in the trace and the
// contexts of a failing script. LR elbows of DN 50 reach 75 along each pipe.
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

class RunTest : public twtest::SampleHostTest {
 protected:
  static std::string const& run0() {
    static std::string const l_head =
        "-_PF_BuildRun 0 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 ";
    return l_head;
  }
  static std::string const& along() {
    static std::string const l_head =
        "-_PF_BuildRun 1 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 ";
    return l_head;
  }
  // "KIND" of each element of the network, in document order.
  static std::vector<std::string> kinds(pf::RunResult const& p_run) {
    std::vector<std::string> l_kinds;
    for (std::string const& l_line : printedLines(p_run, "element #")) {
      std::size_t const l_kind = l_line.find(' ', 9) + 1;
      l_kinds.push_back(l_line.substr(l_kind, l_line.find(' ', l_kind) - l_kind));
    }
    return l_kinds;
  }
  // The circles of the network that are free.
  static std::vector<std::string> freeCircles(pf::RunResult const& p_run) {
    std::vector<std::string> l_free;
    for (std::string const& l_line : printedLines(p_run, "  cc"))
      if (l_line.find(" free") != std::string::npos) l_free.push_back(l_line);
    return l_free;
  }
};

TEST_F(RunTest, PolylineGivesJoinedElementsAndItsTwoEnds) {
  struct Row {
    char const* name;
    std::string points;
    std::vector<std::string> kinds;
    std::size_t objects;  // with the axis curve
  };
  Row const l_rows[] = {
      {"two vertices: one pipe", "2 0,0,0 1000,0,0", {"pipe"}, 2},
      {"pipe, elbow, pipe, elbow, pipe",
       "4 0,0,0 1000,0,0 1000,1000,0 2000,1000,0",
       {"pipe", "elbow", "pipe", "elbow", "pipe"},
       6},
      {"touching elbows: no pipe between",
       "4 0,0,0 1000,0,0 1000,150.0005,0 2000,150.0005,0",
       {"pipe", "elbow", "elbow", "pipe"},
       5},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run =
        run("-_New\n" + run0() + "1 0 0 " + l_row.points + "\n-PF_Network\n");
    ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    EXPECT_EQ(kinds(l_run), l_row.kinds) << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_free = freeCircles(l_run);
    EXPECT_EQ(l_free.size(), 2u) << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_ends = printedLines(l_run, "ends ");
    ASSERT_EQ(l_ends.size(), 1u);
    EXPECT_EQ(doc().LiveObjects().size(), l_row.objects) << "the elements and the axis curve";
  }
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Running command : -_Tube _DirectionConstraint=_None 0,0,0 _Diameter "
                         "52.48 _Diameter 60.3 _BothSides=_No 925,0,0\n"),
            std::string::npos)
      << l_trace;
}

// The hooked Tube command fails: the designer sees the script with the pipe's cylinder and the
// polyline's vertices.
TEST_F(RunTest, AFailingTubeSaysWhichPipeOfWhichPipeline) {
  pf::RunResult const l_run =
      run("-_New\n@hook Tube fail\n" + run0() + "0 0 0 3 0,0,0 1000,0,0 1000,1000,0\n");
  int l_alerts = 0;
  for (std::string const& l_record : l_run.records)
    if (l_record.find("The following command has failed:") != std::string::npos) ++l_alerts;
  EXPECT_EQ(l_alerts, 1) << twtest::transcriptOf(l_run);
  for (char const* const l_text :
       {"-_Tube _DirectionConstraint=_None 0,0,0", "action: create-pipe", "cylinder", "origin",
        "outside-diameter", "action: create-pipeline", "polyline", "vertex1", "vertex3"})
    EXPECT_TRUE(has(l_run, l_text)) << l_text << "\n" << twtest::transcriptOf(l_run);
}

TEST_F(RunTest, AlongPoints) {
  struct Row {
    char const* name;
    std::string points;
    std::vector<std::string> kinds;  // empty: too short
    std::string tooShort;
  };
  Row const l_rows[] = {
      {"two points: one pipe", "2 0,0,0 1000,0,0", {"pipe"}, ""},
      {"a turn", "3 0,0,0 1000,0,0 1000,1000,0", {"pipe", "elbow", "pipe"}, ""},
      {"a straight point: no elbow, the pipes merged", "3 0,0,0 500,0,0 1000,0,0", {"pipe"}, ""},
      {"first leg too short", "3 0,0,0 50,0,0 50,1000,0", {}, "too short leg 0"},
      {"middle leg too short", "4 0,0,0 1000,0,0 1000,100,0 0,100,0", {}, "too short leg 1"},
      {"last leg too short", "3 0,0,0 1000,0,0 1000,50,0", {}, "too short leg 1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run("-_New\n" + along() + l_row.points + "\n-PF_Network\n");
    EXPECT_EQ(kinds(l_run), l_row.kinds) << twtest::transcriptOf(l_run);
    if (l_row.kinds.empty()) {
      EXPECT_EQ(printedLines(l_run, "too short"), std::vector<std::string>{l_row.tooShort});
      EXPECT_TRUE(doc().LiveObjects().empty()) << "nothing added";
    } else {
      EXPECT_EQ(freeCircles(l_run).size(), 2u) << "null ends: only its own elements joined";
    }
  }
}

// Two points between two existing pipes: one pipe joined to both, merged with them.
TEST_F(RunTest, AlongTwoPointsJoinsTheStartAndEndCircles) {
  pf::RunResult const l_pipes =
      run("-_New\n-PF_Pipe \"ASME/Sch40\" 50 -500,0,0 0,0,0 0\n"
          "-PF_Pipe \"ASME/Sch40\" 50 1000,0,0 1500,0,0 0\n");
  std::vector<std::string> const l_made = printedLines(l_pipes, "pipe #");
  ASSERT_EQ(l_made.size(), 2u) << twtest::transcriptOf(l_pipes);
  std::string const l_first = l_made[0].substr(6), l_second = l_made[1].substr(6);
  pf::RunResult const l_run =
      run("-_PF_BuildRun 1 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 " + l_first +
          " 1 " + l_second + " 0 2 0,0,0 1000,0,0\n-PF_Network\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(kinds(l_run), std::vector<std::string>{"pipe"}) << twtest::transcriptOf(l_run);
  EXPECT_EQ(freeCircles(l_run).size(), 2u);
}

// A wall not thicker than the tolerance: the designer is asked to lower the tolerance to the
// thinnest wall of every pipe class cut to its first digit; No builds nothing, Yes sets it and
// builds the pipe.
TEST_F(RunTest, ToleranceQuestion) {
  for (char const* const l_answer : {"No", "Yes"}) {
    SCOPED_TRACE(l_answer);
    pf::RunResult const l_run = run(std::string("-_New\n-_PF_SetTolerance 3.91\n@answer msgbox ") +
                                    l_answer + "\n-_PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n");
    EXPECT_TRUE(has(l_run,
                    "The pipes are too thick (3.91) to be used with current tolerance "
                    "(3.91)."))
        << twtest::transcriptOf(l_run);
    // The thinnest wall of the sample's classes is 2.0 mm (EN 10220 DN 15).
    for (char const* const l_text :
         {"Do you want to set a tolerance which fits for all pipe thicknesses (2) ?",
          "If you click 'Yes', tolerance will be set to 2",
          "If you click 'No', this pipeline won't be added and you will have to choose a thicker "
          "pipe or manually decrease absolute tolerance."})
      EXPECT_TRUE(has(l_run, l_text)) << l_text << "\n" << twtest::transcriptOf(l_run);
    bool const l_yes = std::string(l_answer) == "Yes";
    EXPECT_EQ(printedLines(l_run, "pipe #").size(), l_yes ? 1u : 0u) << twtest::transcriptOf(l_run);
    EXPECT_EQ(doc().LiveObjects().size(), l_yes ? 1u : 0u);
    if (l_yes) {
      EXPECT_EQ(doc().Properties().ModelUnitsAndTolerances().m_absolute_tolerance, 2.0);
    }
  }
  run("-_PF_SetTolerance 0.001\n");
}

// With a turned construction plane the Tube script gives plane coordinates; the pipe lies where
// it was asked for in the world. Typed points are plane coordinates too: 0,0,0 and 500,0,0 are
// 100,0,0 and 100,500,0 of the world.
TEST_F(RunTest, TubeInTheConstructionPlane) {
  pf::RunResult const l_run =
      run("-_New\n@cplane origin=100,0,0 xaxis=0,1,0 yaxis=-1,0,0\n"
          "-_PF_Pipe \"ASME/Sch40\" 50 0,0,0 500,0,0 0\n-PF_Network\n@cplane world\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Running command : -_Tube _DirectionConstraint=_None 0,0,0 _Diameter "
                         "52.48 _Diameter 60.3 _BothSides=_No 500,0,0\n"),
            std::string::npos)
      << l_trace;
  std::vector<std::string> const l_circles = printedLines(l_run, "  cc");
  ASSERT_EQ(l_circles.size(), 2u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_circles[0].find("(100,0,0)"), std::string::npos) << l_circles[0];
  EXPECT_NE(l_circles[1].find("(100,500,0)"), std::string::npos) << l_circles[1];
}

// A pipe as long as the tolerance is refused before anything is added.
TEST_F(RunTest, APipeAsLongAsTheToleranceIsRefused) {
  pf::RunResult const l_run = run("-_New\n-_PF_Pipe \"ASME/Sch40\" 50 0,0,0 0.001,0,0 0\n");
  EXPECT_TRUE(has(l_run, "p_length > on::Tolerance::Absolute()")) << twtest::transcriptOf(l_run);
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// A snapshot without the objects' slots and serials: the elbows' arcs deleted while the runs were
// built leave gaps that a model read does not.
std::string withoutSlots(std::string const& p_snapshot) {
  std::string const l_head = "\n  slot ";
  std::string l_text;
  std::size_t l_from = 0;
  for (std::size_t l_at; (l_at = p_snapshot.find(l_head, l_from)) != std::string::npos;) {
    std::size_t const l_serial = p_snapshot.find(' ', l_at + l_head.size());
    l_text += p_snapshot.substr(l_from, l_at - l_from) + "\n  ";
    l_from = p_snapshot.find(' ', l_serial + 1) + 1;
  }
  return l_text + p_snapshot.substr(l_from);
}

// Runs from a polyline and along points, saved and opened again: the same objects, links and
// circles.
TEST_F(RunTest, BuiltRunsThroughSaveAndOpen) {
  std::string const l_file = temporaryFolder() + "/runs.3dm";
  pf::RunResult const l_built =
      run("-_New\n" + run0() + "1 0 0 4 0,0,0 1000,0,0 1000,1000,0 2000,1000,0\n" + along() +
          "3 0,2000,0 1000,2000,0 1000,3000,0\n-PF_Network\n-_Save \"" + l_file + "\"\n");
  ASSERT_EQ(l_built.exitCode, 0) << twtest::transcriptOf(l_built);
  EXPECT_EQ(kinds(l_built), (std::vector<std::string>{"pipe", "elbow", "pipe", "elbow", "pipe",
                                                      "pipe", "elbow", "pipe"}))
      << twtest::transcriptOf(l_built);
  std::string const l_saved = withoutSlots(pf::testing::DocumentSnapshot(doc()).text());
  pf::RunResult const l_opened = run("-_New\n-_Open \"" + l_file + "\"\n-PF_Network\n");
  ASSERT_EQ(l_opened.exitCode, 0) << twtest::transcriptOf(l_opened);
  EXPECT_FALSE(has(l_opened, "msgbox")) << twtest::transcriptOf(l_opened);
  EXPECT_EQ(withoutSlots(pf::testing::DocumentSnapshot(doc()).text()), l_saved);
  std::vector<std::string> const l_network = twtest::networkLines(l_built);
  EXPECT_EQ(l_network.size(), 8u + 16u);
  EXPECT_EQ(twtest::networkLines(l_opened), l_network) << twtest::transcriptOf(l_opened);
}

// "Update model" after the catalog's DN 50 changed: TW_UpdateFromCatalogs rebuilds every pipe and
// elbow of the run, joined as before; each Pipe script sees its arc alone, and the designer's
// selection (the axis curve) is given back.
TEST_F(RunTest, CatalogUpdateRebuildsTheRunJoinedAndGivesTheSelectionBack) {
  std::string const l_file = temporaryFolder() + "/update.3dm";
  run("-_New\n" + run0() + "1 0 0 4 0,0,0 1000,0,0 1000,1000,0 2000,1000,0\n-_Save \"" + l_file +
      "\"\n-_TWP_SetOD \"ASME/Sch40\" 50 61\n");
  pf::RunResult const l_update =
      run("@answer dialog 11011 click 11041 ok\n-_Open \"" + l_file +
          "\"\n@select all\n-_TW_RunPostedCommands\n-PF_Network\n@list\n");
  run("-_TWP_SetOD \"ASME/Sch40\" 50 60.3\n");
  EXPECT_TRUE(has(l_update, "dialog 11011 \"Choose update actions\" click 11041 -> ok"))
      << twtest::transcriptOf(l_update);
  // In document order: the pipes are rebuilt first, then the elbows.
  EXPECT_EQ(kinds(l_update), (std::vector<std::string>{"pipe", "pipe", "pipe", "elbow", "elbow"}));
  EXPECT_EQ(freeCircles(l_update).size(), 2u) << twtest::transcriptOf(l_update);
  EXPECT_FALSE(has(l_update, "extra object"));
  EXPECT_FALSE(has(l_update, "not been reconnected"));
  std::vector<std::string> l_selected;
  for (std::string const& l_line : containing(l_update, " selected"))
    if (l_line.rfind("  ", 0) == 0) l_selected.push_back(l_line);
  ASSERT_EQ(l_selected.size(), 1u) << twtest::transcriptOf(l_update);
  EXPECT_EQ(l_selected[0].find("userdata"), std::string::npos) << "the axis curve";
}

}  // namespace
