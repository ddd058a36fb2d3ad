// Curvature elbows of the sample catalog through the headless host: the bent pipe made by the
// host's Pipe command on the elbow's arc, with its elbow data, the designer's selection kept;
// the elbow drawn by the pipelines' draw mode; the alert for a size the pipe class lacks.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "../../support/SameNumbers.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;

using twtest::sameNumbers;

class ElbowDrawTest : public twtest::SampleHostTest {};

// A right-angle LR elbow of DN 50 at the origin: radius 1.5 x 50 mm, so its arc runs from
// (-75, 0, 0) to (0, 75, 0); the Pipe script runs on it alone and it is gone afterwards.
TEST_F(ElbowDrawTest, CurvatureElbowIsTheHostsPipeAlongItsArc) {
  run("-_New\n");
  CRhinoObject* const l_designers = doc().AddPointObject(ON_3dPoint(5, 5, 5));
  ASSERT_EQ(l_designers->Select(), 2);
  pf::RunResult const l_run =
      run("-_TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 1 0 0 0 1 0\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_printed = twtest::printedLines(l_run);
  ASSERT_EQ(l_printed.size(), 2u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_printed[0], "elbow data layer 0 circle -75,0,0 -1,0,0 circle 0,75,0 0,1,0");

  std::vector<CRhinoObject*> const l_objects = doc().LiveObjects();
  ASSERT_EQ(l_objects.size(), 2u);
  EXPECT_EQ(l_objects[0], l_designers);
  EXPECT_NE(l_designers->IsSelected(), 0);
  CRhinoObject const* const l_bend = l_objects[1];
  EXPECT_EQ(l_printed[1], "elbow #" + std::to_string(l_bend->RuntimeSerialNumber()));
  EXPECT_EQ(l_bend->IsSelected(), 0);
  ON_Brep const* const l_brep = ON_Brep::Cast(l_bend->Geometry());
  ASSERT_NE(l_brep, nullptr);
  ASSERT_EQ(l_brep->FaceCount(), 4);
  ON_Brep::Face const& l_outer = l_brep->m_faces[0];
  EXPECT_EQ(l_outer.kind, ON_Brep::FaceKind::torus);
  EXPECT_DOUBLE_EQ(l_outer.majorRadius, 75);
  EXPECT_DOUBLE_EQ(l_outer.minorRadius, 30.15);
  EXPECT_NEAR(l_brep->m_faces[1].minorRadius, 26.24, 1e-12);
  EXPECT_LT(l_outer.centre.DistanceTo(ON_3dPoint(-75, 75, 0)), 1e-9);
  EXPECT_NEAR(l_outer.sweep, ON_PI / 2, 1e-12);

  // The arc was added, piped and deleted inside the probe's command.
  std::vector<std::string> l_commands;
  for (pf::CommandOutcome const& l_command : l_run.commands)
    l_commands.push_back(std::string(l_command.command.begin(), l_command.command.end()) + " " +
                         std::to_string(l_command.result));
  EXPECT_EQ(l_commands, (std::vector<std::string>{"Pipe 0", "TWP_Elbow 0"}));
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  std::size_t const l_arc = l_trace.find("Arc: [");
  ASSERT_NE(l_arc, std::string::npos) << l_trace;
  std::string const l_arcLine = l_trace.substr(l_arc, l_trace.find('\n', l_arc) - l_arc);
  EXPECT_TRUE(sameNumbers(l_arcLine, "Arc: [-75,0,0], [0, 1, 0], [0,75,0]")) << l_arcLine;
  EXPECT_NE(l_trace.find("Running command : -_Pipe _Thick=_Yes _Diameter 52.48 _Diameter 60.3 "
                         "_Enter _Enter _Enter\n"),
            std::string::npos)
      << l_trace;
}

// The arc's line holds each number in the trace's default form (six significant digits, in
// exponent form far from the origin), the vector's numbers separated by ", ".
TEST_F(ElbowDrawTest, ArcLineHoldsTheTracesNumberForm) {
  struct Row {
    char const* name;
    char const* corner;
    char const* expected;
  };
  Row const l_rows[] = {
      {"oblique", "100.5 -20.25 3 1 0.5 0 0 1 2",
       "Arc: [45.7277,-47.6361,3], [0, 0.447214, 0.894427], [100.5,7.13613,57.7723]\n"},
      {"far from the origin", "12345678 0.5 -0.001 1 0 0 0 1 0",
       "Arc: [1.23456e+07,0.5,-0.001], [0, 1, 0], [1.23457e+07,75.5,-0.001]\n"},
  };
  run("-_New\n");
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(
        std::string("-_TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 ") + l_row.corner + "\n");
    ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
    std::size_t const l_arc = l_trace.rfind("Arc: [");
    ASSERT_NE(l_arc, std::string::npos) << l_trace;
    EXPECT_EQ(l_trace.substr(l_arc, l_trace.find('\n', l_arc) + 1 - l_arc), l_row.expected);
  }
}

// Axes: the arc; pipes and bents: the pipe's circle turned about the arc's axis; another
// value: nothing.
TEST_F(ElbowDrawTest, DrawnByTheDrawMode) {
  std::string const l_elbow =
      "-_TWP_DrawElbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 1 0 0 0 1 0 ";
  struct Row {
    char const* name;
    int mode;
    std::vector<std::string> lines;
  };
  Row const l_rows[] = {
      {"axes",
       0,
       {"arc -75,0,0 -21.966991411008934,21.966991411008934,0 0,75,0 radius 75 color 0x000000 "
        "thickness 1"}},
      {"pipes and bents",
       1,
       {"surface revolve axis -75,75,0 -75,75,1 angles 0 1.5707963267948966 profile circle "
        "-75,0,0 1,0,0 25 isocurves 1 color 0x000000 thickness 1"}},
      {"another value", 2, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::size_t const l_start = host().drawLog().size();
    pf::RunResult const l_run = run(l_elbow + std::to_string(l_row.mode) + "\n");
    ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_lines(host().drawLog().begin() + l_start,
                                           host().drawLog().end());
    ASSERT_EQ(l_lines.size(), l_row.lines.size());
    for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
      EXPECT_TRUE(sameNumbers(l_lines[l_i], l_row.lines[l_i])) << l_lines[l_i];
  }
  run("-_TWP_DrawElbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 1 0 0 0 1 0 0\n");
}

// The tabulated class bends DN 80, but its pipe class no longer has that size: the designer is
// told, the command fails, and nothing stays in the document.
TEST_F(ElbowDrawTest, ASizeThePipeClassLacksIsAlerted) {
  run("-_New\n-_TWP_SetOD \"ASME/Sch40\" 80 0\n");
  pf::RunResult const l_run =
      run("-_TWP_Elbow \"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40\" 80 0 0 0 1 0 0 0 1 0\n");
  EXPECT_TRUE(has(l_run,
                  "Elbow class 'TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40' does not fit "
                  "to diameter 'ND80'."))
      << twtest::transcriptOf(l_run);
  ASSERT_FALSE(l_run.commands.empty());
  EXPECT_EQ(l_run.commands.back().command, L"TWP_Elbow");
  EXPECT_EQ(l_run.commands.back().result, 3);
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// A bend tighter than its pipe: the host's Pipe command fails; the failure names the elbow it
// was making, and neither its arc nor anything else stays behind.
TEST_F(ElbowDrawTest, AFailingPipeScriptLeavesNothingAndSaysWhichElbow) {
  run("-_New\n");
  CRhinoObject* const l_designers = doc().AddPointObject(ON_3dPoint(5, 5, 5));
  ASSERT_EQ(l_designers->Select(), 2);
  pf::RunResult const l_run =
      run("-_TWP_TightClass \"Tight\" \"ASME/Sch40\" 50 20\n"
          "-_TWP_Elbow \"Tight\" 50 0 0 0 1 0 0 0 1 0\n");
  EXPECT_TRUE(has(l_run, "The following command has failed:")) << twtest::transcriptOf(l_run);
  for (char const* const l_text :
       {"action: create-elbow", "curvature 20", "DN DN50", "class Tight"})
    EXPECT_TRUE(has(l_run, l_text)) << l_text << "\n" << twtest::transcriptOf(l_run);
  // The command base shows the script error; the Pipe command itself failed.
  ASSERT_EQ(l_run.commands.size(), 3u);
  EXPECT_EQ(l_run.commands[1].command, L"Pipe");
  EXPECT_EQ(l_run.commands[1].result, 3);
  EXPECT_EQ(doc().LiveObjects(), std::vector<CRhinoObject*>{l_designers});
  EXPECT_NE(l_designers->IsSelected(), 0);
}

// A Pipe command that adds two objects, or none: the elbow fails at once, its arc and whatever
// the command added removed, the designer's object and selection as they were.
TEST_F(ElbowDrawTest, APipeCommandAddingTwoObjectsOrNoneLeavesNothing) {
  struct Row {
    char const* hook;
    char const* said;  // in the transcript
  };
  Row const l_rows[] = {
      {"twice", "Failure: an extra object has been build by command '_Pipe'."},
      {"none", "Failure: no object has been built by command '_Pipe'."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.hook);
    run("-_New\n");
    CRhinoObject* const l_designers = doc().AddPointObject(ON_3dPoint(5, 5, 5));
    ASSERT_EQ(l_designers->Select(), 2);
    pf::RunResult const l_run =
        run(std::string("@hook Pipe ") + l_row.hook +
            "\n-_TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 1 0 0 0 1 0\n");
    EXPECT_TRUE(has(l_run, l_row.said)) << twtest::transcriptOf(l_run);
    EXPECT_TRUE(twtest::printedLines(l_run, "elbow #").empty()) << twtest::transcriptOf(l_run);
    EXPECT_EQ(doc().LiveObjects(), std::vector<CRhinoObject*>{l_designers});
    EXPECT_NE(l_designers->IsSelected(), 0);
  }
}

// The host's Pipe command failing (adding two or none: above), and the Tube command failing,
// adding nothing or adding two objects, under the elbow and pipe builders: the failure is shown (a
// failed script with what was being made; the command base alerts it and the command ends), the
// designer's selection is kept and nothing is left in the document.
TEST_F(ElbowDrawTest, HookedPipeAndTubeScriptsLeaveNothing) {
  struct Row {
    char const* command;  // hooked
    char const* hook;
    std::vector<char const*> texts;  // in the records
    bool failed;                     // the probe command's result
  };
  Row const l_rows[] = {
      {"Pipe", "fail", {"action: create-elbow", "class CurvatureFactor:1.5xDN:ASME/Sch40"}, true},
      {"Tube", "fail", {"action: create-pipe", "height 1000"}, true},
      {"Tube", "none", {": !a_objects.empty()"}, true},
      {"Tube", "twice", {}, true},
  };
  for (Row const& l_row : l_rows) {
    std::string const l_command = l_row.command;
    SCOPED_TRACE(l_command + " " + l_row.hook);
    run("-_New\n");
    CRhinoObject* const l_designers = doc().AddPointObject(ON_3dPoint(5, 5, 5));
    ASSERT_EQ(l_designers->Select(), 2);
    pf::RunResult const l_run =
        run("@hook " + l_command + " " + l_row.hook + "\n" +
            (l_command == "Pipe"
                 ? "-_TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 1 0 0 0 1 0\n"
                 : "-_TWP_PipeBetween \"ASME/Sch40\" 50 0 0 0 0 0 1000\n"));
    ASSERT_EQ(l_run.commands.size(), 2u) << twtest::transcriptOf(l_run);
    EXPECT_EQ(l_run.commands[0].command, std::wstring(l_command.begin(), l_command.end()));
    EXPECT_EQ(l_run.commands[0].result != 0, std::string(l_row.hook) == "fail");
    EXPECT_EQ(l_run.commands[1].result != 0, l_row.failed) << twtest::transcriptOf(l_run);
    for (char const* const l_text : l_row.texts)
      EXPECT_TRUE(has(l_run, l_text)) << l_text << "\n" << twtest::transcriptOf(l_run);
    EXPECT_EQ(doc().LiveObjects(), std::vector<CRhinoObject*>{l_designers});
    EXPECT_NE(l_designers->IsSelected(), 0);
  }
}

// A pipe between two points: the Tube script in shortest round-trip numbers, the first circle
// at the first point facing away from the second, the second at the second point facing on.
TEST_F(ElbowDrawTest, PipeBetweenPointsWithItsCircles) {
  run("-_New\n");
  pf::RunResult const l_run =
      run("-_TWP_PipeBetween \"ASME/Sch40\" 50 0.1 0.2 12345.678 0.1 0.2 12445.678\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_printed = twtest::printedLines(l_run);
  ASSERT_EQ(l_printed.size(), 2u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_printed[0],
            "pipe data layer 0 circle 0.1,0.2,12345.678 0,0,-1 circle 0.1,0.2,12445.678 0,0,1");
  std::vector<CRhinoObject*> const l_objects = doc().LiveObjects();
  ASSERT_EQ(l_objects.size(), 1u);
  EXPECT_EQ(l_printed[1], "pipe #" + std::to_string(l_objects[0]->RuntimeSerialNumber()));
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Running command : -_Tube _DirectionConstraint=_None 0.1,0.2,12345.678 "
                         "_Diameter 52.48 _Diameter 60.3 _BothSides=_No 0.1,0.2,12445.678\n"),
            std::string::npos)
      << l_trace;
  // Too short, and a size the class lacks: refused before anything is added.
  pf::RunResult const l_refused =
      run("-_TWP_PipeBetween \"ASME/Sch40\" 50 0 0 0 0.001 0 0\n"
          "-_TWP_SetOD \"ASME/Sch40\" 80 0\n-_TWP_PipeBetween \"ASME/Sch40\" 80 0 0 0 100 0 0\n");
  std::vector<int> l_results;
  for (pf::CommandOutcome const& l_command : l_refused.commands)
    if (l_command.command == L"TWP_PipeBetween") l_results.push_back(l_command.result);
  EXPECT_EQ(l_results, (std::vector<int>{3, 3})) << twtest::transcriptOf(l_refused);
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

}  // namespace
