// The connection ends of a future catalog component found in the document, through the probe's
// TWP_DetectEnds on the sample catalog: points, axis lines and solids, cut by the host's Plane
// and Intersect commands.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace detection_host_test {
namespace {

namespace fs = boost::filesystem;

// Drives TWP_DetectEnds through scripts that build small documents and compares what the probe
// prints or alerts. The first test expects full results, the other three a detection that stops
// with a given message. A row or test first fills a new document in one run and then detects in
// another, so the transcript it checks holds only the detection. The class adds script text that
// turns drawn geometry into a block, by way of files in a temporary folder that lives as long as
// one test.
class DetectionHostTest : public twtest::SampleHostTest {
 protected:
  // A new document holding one instance, at the origin, of a block of what the script makes.
  std::string block(std::string const& p_content) { return p_content + exportAndInsert("inner"); }
  // The same with a block that holds an instance of that block.
  std::string nestedBlock(std::string const& p_content) {
    // Two rounds: the content goes out to inner.3dm and comes back as one instance, then that
    // instance goes out to outer.3dm and comes back inside a second block. The differing names
    // keep the second export from writing over the first file.
    return block(p_content) + exportAndInsert("outer");
  }
  void TearDown() override {
    for (fs::path const& l_dir : a_dirs) {
      // With an error code remove_all does not throw, so a file that cannot be deleted neither
      // fails the test nor skips the base class's TearDown.
      boost::system::error_code l_error;
      fs::remove_all(l_dir, l_error);
    }
    SampleHostTest::TearDown();
  }

 private:
  // Everything exported, then inserted as a block in a new document.
  std::string exportAndInsert(std::string const& p_name) {
    // Runs while a test fills its row table, before any script, so the folder exists by the time
    // the export writes to it. Later calls in the same test reuse it.
    if (a_dirs.empty()) {
      a_dirs.push_back(fs::temp_directory_path() / fs::unique_path("tw-detect-%%%%-%%%%"));
      fs::create_directories(a_dirs.back());
    }
    std::string const l_file = (a_dirs.back() / (p_name + ".3dm")).string();
    return "@select all\n-_Export \"" + l_file +
           "\" _Enter\n-_New\n-_Insert _File=_Yes _LinkMode=_Embed \"" + l_file +
           "\" _Block=_Yes 0,0,0 _Enter _Enter\n";
  }

  // Empty until a test asks for a block, then holds one folder.
  std::vector<fs::path> a_dirs;
};

// Inner and outer diameters 52.5 and 60.3 give the radii 26.25 and 30.15 expected below.
std::string const g_tube = "-_Tube 0,0,0 52.5 60.3 300,0,0\n";
std::string const g_ends = "-_Point 0,0,0\n-_Point 300,0,0\n";
std::string const g_axis = "-_Line 0,0,0 300,0,0\n";
// Both ends carry the direction of the axis line, while the circles point out of the tube: -1,0,0
// at the start and 1,0,0 at the far end.
std::vector<std::string> const g_straight = {
    "end 0,0,0 normal 1,0,0 radii 26.25 30.15",
    "end 300,0,0 normal 1,0,0 radii 26.25 30.15",
    "solids 1",
    "circle 0,0,0 normal -1,0,0 ND50",
    "circle 300,0,0 normal 1,0,0 ND50",
};

TEST_F(DetectionHostTest, EndsFoundFromPointsAxisLinesAndSolids) {
  struct Row {
    char const* name;
    std::string script;
    std::vector<std::string> lines;
    std::size_t axisAlerts;  // the hidable "More than one axis found for a circle."
  } const l_rows[] = {
      {"a straight tube", g_tube + g_ends + g_axis, g_straight, 0},
      {"points on the extension of a shorter axis line",
       g_tube + g_ends + "-_Line 100,0,0 200,0,0\n", g_straight, 0},
      {"points of equal x and y taken by increasing z",
       "-_Tube 0,0,0 52.5 60.3 0,0,300\n-_Point 0,0,300\n-_Point 0,0,0\n-_Line 0,0,300 0,0,0\n",
       {"end 0,0,0 normal 0,0,-1 radii 26.25 30.15", "end 0,0,300 normal 0,0,-1 radii 26.25 30.15",
        "solids 1", "circle 0,0,0 normal 0,0,-1 ND50", "circle 0,0,300 normal 0,0,1 ND50"},
       0},
      // The rim does not count: the bore of 26.1 mm gives the first pipe wider than 52.2 mm.
      {"a flanged end",
       "-_Tube 0,0,0 52.2 60.3 300,0,0\n-_Tube 0,0,0 52.2 165 20,0,0\n" + g_ends + g_axis,
       {"end 0,0,0 normal 1,0,0 radii 26.1 82.5", "end 300,0,0 normal 1,0,0 radii 26.1 30.15",
        "solids 2", "circle 0,0,0 normal -1,0,0 ND50", "circle 300,0,0 normal 1,0,0 ND50"},
       0},
      {"a second axis line through a point", g_tube + g_ends + g_axis + "-_Line 0,0,0 0,100,0\n",
       g_straight, 1},
      {"a nested block", nestedBlock(g_tube) + g_ends + g_axis, g_straight, 0},
      {"no pipe of the default class wide enough",
       "-_Tube 0,0,0 3000 3100 300,0,0\n" + g_ends + g_axis,
       {"end 0,0,0 normal 1,0,0 radii 1500 1550", "end 300,0,0 normal 1,0,0 radii 1500 1550",
        "solids 1", "error no pipe"},
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new document for each row, or the points and tubes of the row before would be detected
    // too.
    run("-_New\n" + l_row.script);
    pf::RunResult const l_run = run("-_TWP_DetectEnds\n");
    // The whole list is compared, so a missing, extra or reordered line fails.
    EXPECT_EQ(twtest::printedLines(l_run), l_row.lines) << twtest::transcriptOf(l_run);
    EXPECT_EQ(containing(l_run, "dialog 2000").size(), l_row.axisAlerts)
        << twtest::transcriptOf(l_run);
  }
}

// The last three rows get as far as cutting. The point at x = 400 lies past the tube's end at 300,
// so its plane meets nothing. The point at y = 500 has a cut in its plane, but far from it. The
// oblique axis runs 98.48 along x and 17.36 along y, a tilt of 10 degrees, so a plane square to it
// cuts the tube in an ellipse.
TEST_F(DetectionHostTest, FailuresEndTheDetectionWithTheirMessage) {
  struct Row {
    char const* name;
    std::string script;
    std::string message;  // "dialog 2000": the hidable detection alert
    bool scripts;         // whether Plane or Intersect ran before the failure
  } const l_rows[] = {
      {"no point", g_tube + g_axis, "No center found.", false},
      {"a point without axis line", g_tube + g_ends + "-_Line 0,100,0 0,200,0\n",
       "No axis found for a circle.", false},
      {"no solid", g_ends + g_axis, "Failure : no brep surface has been found.", false},
      {"a block holding a point", block("-_Point 5,5,5\n") + g_tube + g_ends + g_axis,
       "Unexpected intersection type : CRhinoPointObject.", false},
      {"a cut with nothing", g_tube + "-_Point 400,0,0\n-_Line 400,0,0 500,0,0\n", "dialog 2000",
       true},
      {"no circle around the point", g_tube + "-_Point 0,500,0\n-_Line 0,500,0 10,500,0\n",
       "dialog 2000", true},
      {"an oblique axis: the cut is no circle",
       g_tube + "-_Point 150,0,0\n-_Line 150,0,0 248.4807753,17.36481777,0\n", "dialog 2000", true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + l_row.script);
    pf::RunResult const l_run = run("-_TWP_DetectEnds\n");
    // The error must be the only printed line: no end or solid is listed before a failure.
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{"error command 3"})
        << twtest::transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, l_row.message)) << twtest::transcriptOf(l_run);
    // Tells failures met while the objects are gathered from those met once cutting has begun.
    EXPECT_EQ(has(l_run, "-_Plane _3Point"), l_row.scripts) << twtest::transcriptOf(l_run);
  }
}

// A mesh, a text or a dot in the document is named before any script runs.
TEST_F(DetectionHostTest, ObjectsOfOtherKindsAreNamedBeforeAnyScript) {
  struct Row {
    char const* name;
    // A function rather than an object, so that each object is created only when its row adds it
    // to the document.
    CRhinoObject* (*make)();
    std::string message;
  } const l_rows[] = {
      {"a mesh", [] { return static_cast<CRhinoObject*>(new CRhinoMeshObject()); },
       "Unexpected object type : CRhinoMeshObject."},
      {"a text", [] { return static_cast<CRhinoObject*>(new CRhinoText()); },
       "Unexpected object type : CRhinoText."},
      {"a dot", [] { return static_cast<CRhinoObject*>(new CRhinoTextDot()); },
       "Unexpected object type : CRhinoTextDot."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // This is the straight tube that the first test detects without error, so the added object
    // alone accounts for the failure.
    run("-_New\n" + g_tube + g_ends + g_axis);
    // Stops the test here if the object was not added, since the detection would then succeed and
    // the checks below would mislead.
    ASSERT_TRUE(doc().AddObject(l_row.make()));
    pf::RunResult const l_run = run("-_TWP_DetectEnds\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{"error command 3"});
    EXPECT_TRUE(has(l_run, l_row.message)) << twtest::transcriptOf(l_run);
    EXPECT_FALSE(has(l_run, "-_Plane")) << twtest::transcriptOf(l_run);
  }
}

TEST_F(DetectionHostTest, APlaneScriptAddingTwoObjectsFails) {
  run("-_New\n" + g_tube + g_ends + g_axis);
  // The hook makes Plane leave two objects where the detection expects one. It is set in the same
  // run, just ahead of the command.
  pf::RunResult const l_run = run("@hook Plane twice\n-_TWP_DetectEnds\n");
  EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{"error command 3"});
  // The three points are corners of a square in the plane x = 0, centred on the first end, with
  // the outer radius 30.15 as half its side. The transcript escapes quotes, hence the backslashes
  // in the expected text.
  EXPECT_TRUE(has(l_run,
                  "The script \\\"-_Plane _3Point 0,30.15,30.15 0,30.15,-30.15 "
                  "0,-30.15,30.15\\\" added more than one object."))
      << twtest::transcriptOf(l_run);
  // The failure comes at the first plane, before anything is intersected with it.
  EXPECT_FALSE(has(l_run, "-_Intersect")) << twtest::transcriptOf(l_run);
}

}  // namespace
}  // namespace detection_host_test
