// Pipelines of the sample catalog drawn through the headless host: the polyline's points in the
// trace and its drawing by draw mode; its end plugged to free ends of pipes, the designer's
// picks on the snap targets and their drawing. LR elbows of DN 50 bend with a radius of 75: a
// right angle reaches 75 along each pipe, 45 degrees 31.066.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "../../support/SameNumbers.h"
#include "sample.h"

namespace {

// The same drawing, the actual line's colour and thickness left out.
bool sameDrawing(std::string const& p_actual, std::string const& p_expected) {
  // When the line carries no " color " part, find returns npos and substr keeps it whole, so
  // uncoloured lines compare in full.
  return twtest::sameNumbers(p_actual.substr(0, p_actual.find(" color ")), p_expected);
}

// The draw log keeps growing from one run to the next within a test, so a test notes its size
// before a run and passes that index to drawn() to see only what the run added.
class PipelineTest : public twtest::SampleHostTest {
 protected:
  // The draw log from the index on, without the frames of the point getter.
  std::vector<std::string> drawn(std::size_t p_from) {
    std::vector<std::string> l_lines;
    // An index equal to the log's size gives an empty result. The compare stops at the line's end,
    // so a line shorter than six characters counts as different and is kept.
    for (std::size_t l_i = p_from; l_i < host().drawLog().size(); ++l_i)
      if (host().drawLog()[l_i].compare(0, 6, "frame ") != 0)
        l_lines.push_back(host().drawLog()[l_i]);
    return l_lines;
  }
};

// An LR DN 50 elbow (radius 75) where the polyline turns at (1000, 0, 0): the straight runs end
// at its two ends.
TEST_F(PipelineTest, PolylineTracedAndDrawnByDrawMode) {
  // MODE is a placeholder that each row replaces with its number. The 4 after it counts the points
  // that follow. The last two points lie on one line after the corner, so the third must not
  // survive as a vertex.
  std::string const l_polyline =
      "-_PF_DrawPolyline \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 MODE 4 0,0,0 1000,0,0 1000,100,0 "
      "1000,500,0\n";
  struct Row {
    char const* name;
    int mode;
    std::vector<std::string> lines;
  };
  // The corner at 1000,0,0 takes 75 from both runs: the first ends at 925 (1000 - 75), the second
  // starts at y = 75 and is 425 long (500 - 75). The arc turns about 925,75,0, so its middle is at
  // 925 + 53.033 = 978.033 and 75 - 53.033 = 21.967.
  Row const l_rows[] = {
      {"axes: points, lines and the arc",
       0,
       {"point 0,0,0", "point 925,0,0", "line 0,0,0 925,0,0",
        "arc 925,0,0 978.03300858899104,21.966991411008934,0 1000,75,0 radius 75",
        "point 1000,75,0", "point 1000,500,0", "line 1000,75,0 1000,500,0"}},
      {"pipes and bents: cylinders and the bend",
       1,
       {"cylinder 0,0,0 axis 1,0,0 radius 25 height 925",
        "surface revolve axis 925,75,0 925,75,1 angles 0 1.5707963267948966 profile circle "
        "925,0,0 1,0,0 25 isocurves 1",
        "cylinder 1000,75,0 axis 0,1,0 radius 25 height 425"}},
      {"another mode: only the elbow, which draws nothing either", 2, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string l_script = l_polyline;
    // The 4 is the length of the word MODE, not a point count. The replacement works on the row's
    // own copy, so the placeholder is still there for the next row.
    l_script.replace(l_script.find("MODE"), 4, std::to_string(l_row.mode));
    std::size_t const l_start = host().drawLog().size();
    pf::RunResult const l_run = run(l_script);
    ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    EXPECT_EQ(
        twtest::printedLines(l_run, "vertex"),
        (std::vector<std::string>{"vertex 0,0,0", "vertex 1000,0,0 elbow", "vertex 1000,500,0"}))
        << "1000,100,0 replaced by 1000,500,0";
    std::vector<std::string> const l_lines = drawn(l_start);
    std::string l_all;
    for (std::string const& l_line : l_lines) l_all += l_line + "\n";
    // The sizes must match before the loop indexes both lists. A mismatch ends the whole test, not
    // just this row, so the complete drawing is printed with it.
    ASSERT_EQ(l_lines.size(), l_row.lines.size()) << l_all;
    for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
      EXPECT_TRUE(sameDrawing(l_lines[l_i], l_row.lines[l_i])) << l_lines[l_i];
  }
  // A polyline of a single point, in mode 0. Its result is not examined.
  run("-_PF_DrawPolyline \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 1 0,0,0\n");

  // The four points are sought as one string, so they must stand in the trace in this order with
  // nothing between them. The point 1000,100,0 is among them although it was replaced as a vertex:
  // the trace records what was added, not what remained.
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("AddPoint [0,0,0]\nAddPoint [1000,0,0]\nAddPoint [1000,100,0]\n"
                         "AddPoint [1000,500,0]\n"),
            std::string::npos)
      << l_trace;
}

// The end of a polyline from 0,0,0 to 1000,0,0 (or of the row's own) plugged to the free end of
// a pipe: the plugger, its arrangements, the solution or the snap targets, the picks and the
// polyline afterwards.
TEST_F(PipelineTest, PolylineEndPluggedToAFreeEnd) {
  struct Row {
    char const* name;
    char const* free;    // free angles
    char const* angles;  // the catalogue
    // The rows that impose a direction start from a single point, which gives no direction of its
    // own.
    char const* start;   // "0", or "1 DIRECTION" imposed
    // The two points run from the pipe's first circle to its second, so the free end faces along
    // that direction: 3500,0,0 to 3000,0,0 faces back towards the polyline.
    char const* target;  // the pipe whose second circle is the target
    // The leading number counts the points.
    char const* points;  // the polyline
    // Empty where the expected outcome needs no choice: a straight connection, a determined
    // solution or an impossible plug.
    char const* picks;
    std::vector<std::string> lines;
  };
  char const* const l_line = "2 0,0,0 1000,0,0";
  // In the row with an offset of 500, a 45 pair shifts 500 along x between its corners, so its
  // first corner can go no further than 2000 - 31.066 - 500 = 1468.93, and the second starts at
  // 1000 + 500 = 1500. The 90 pair has both corners at the same x, up to 2000 - 75 = 1925. The
  // pick at 1600 therefore fits only the 90 pair. In the free turn towards a vertex, the corner at
  // -357.376 deflects by about 59.2 degrees and reaches 75 * tan(29.6) = 42.62, exactly back to
  // the pipe's end at -400.
  Row const l_rows[] = {
      {"locked: straight ahead, only the centre added",
       "0",
       "45,90",
       "0",
       "3500,0,0 3000,0,0",
       l_line,
       "",
       {"plugger locked", "solution", "vertex 0,0,0", "vertex 3000,0,0"}},
      {"behind by less than the tolerance: the centre is the end",
       "0",
       "45,90",
       "0",
       "1500,0,0 999.9995,0,0",
       l_line,
       "",
       {"plugger locked", "solution", "vertex 0,0,0", "vertex 1000,0,0"}},
      {"behind by more than the tolerance",
       "0",
       "45,90",
       "0",
       "1500,0,0 999.99,0,0",
       l_line,
       "",
       {"plug impossible"}},
      {"offset of 500: the 45 pair (a = e) and the 90 pair; a pick beyond the 45 pair's reach",
       "0",
       "45,90",
       "0",
       "2500,500,0 2000,500,0",
       l_line,
       "<move 1600,0,0> <click>",
       {"plugger locked", "checker 2 open", "checker 2 open",
        "snap segment 1000,0,0 1468.93,0,0 first", "snap segment 1968.93,500,0 1500,500,0 second",
        "snap segment 1000,0,0 1925,0,0 first", "snap segment 1925,500,0 1000,500,0 second",
        "picked 1600,0,0 remaining 1", "vertex 0,0,0", "vertex 1600,0,0 elbow",
        "vertex 1600,500,0 elbow", "vertex 2000,500,0"}},
      {"return into a circle facing the same way: the 90/90 pair",
       "0",
       "45,90",
       "0",
       "0,500,0 500,500,0",
       l_line,
       "<move 1300,0,0> <click>",
       {"plugger locked", "checker 2 open", "snap half-line 1000,0,0 1,0,0 first",
        "snap half-line 1000,500,0 1,0,0 second", "picked 1300,0,0 remaining 1", "vertex 0,0,0",
        "vertex 1300,0,0 elbow", "vertex 1300,500,0 elbow", "vertex 500,500,0"}},
      {"axes meeting at right angles: one elbow at the meeting point",
       "0",
       "90",
       "0",
       "2000,1500,0 2000,1000,0",
       l_line,
       "",
       {"plugger locked", "checker 1 determined", "solution 2000,0,0", "vertex 0,0,0",
        "vertex 2000,0,0 elbow", "vertex 2000,1000,0"}},
      {"a meeting deflection of 60 degrees outside the catalogue",
       "0",
       "45,90",
       "0",
       "1250,1299.038105676658,0 1500,866.0254037844386,0",
       l_line,
       "",
       {"plug impossible"}},
      {"skew axes: two right angles along the common perpendicular",
       "0",
       "90",
       "0",
       "2000,500,1500 2000,500,1000",
       l_line,
       "",
       {"plugger locked", "checker 2 determined", "solution 2000,0,0 2000,500,0", "vertex 0,0,0",
        "vertex 2000,0,0 elbow", "vertex 2000,500,0 elbow", "vertex 2000,500,1000"}},
      {"free: an imposed start meeting the target axis 2R ahead",
       "1",
       "45,90",
       "1 1,0,0",
       "150,650,0 150,150,0",
       "1 0,0,0",
       "",
       {"plugger free", "checker 1 determined", "solution 150,0,0", "vertex 0,0,0",
        "vertex 150,0,0 elbow", "vertex 150,150,0"}},
      {"free: a turn towards a vertex on the target axis",
       "1",
       "45,90",
       "0",
       "-900,600,0 -400,600,0",
       "2 -1000,0,0 0,0,0",
       "<move -300,600,0> <click>",
       {"plugger free", "checker 1 open", "snap half-line -357.376,600,0 1,0,0 second",
        "picked -300,600,0 remaining 1", "vertex -1000,0,0", "vertex 0,0,0 elbow",
        "vertex -300,600,0 elbow", "vertex -400,600,0"}},
      {"free: parallel axes with an imposed start",
       "1",
       "45,90",
       "1 1,0,0",
       "2500,500,0 2000,500,0",
       "1 0,0,0",
       "",
       {"plug impossible"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new document for each row leaves the target as its only pipe, which the size check below
    // relies on.
    pf::RunResult const l_pipe =
        run(std::string("-_New\n-PF_Pipe \"ASME/Sch40\" 50 ") + l_row.target + " 0\n");
    std::vector<std::string> const l_made = twtest::printedLines(l_pipe, "pipe #");
    ASSERT_EQ(l_made.size(), 1u) << twtest::transcriptOf(l_pipe);
    // substr(6) drops "pipe #" and leaves the serial. The 1 after it selects the pipe's second
    // circle, counted from 0.
    pf::RunResult const l_run =
        run(std::string("-_PF_PlugTo \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 ") + l_row.free +
            " \"" + l_row.angles + "\" " + l_row.start + " " + l_made[0].substr(6) + " 1 " +
            l_row.points + " " + l_row.picks + "\n");
    std::vector<std::string> const l_lines = twtest::printedLines(l_run);
    std::string l_all;
    for (std::string const& l_printed : l_lines) l_all += l_printed + "\n";
    // All printed lines are compared, in number and order, so an extra arrangement or snap target
    // fails the row too.
    ASSERT_EQ(l_lines.size(), l_row.lines.size()) << l_all << twtest::transcriptOf(l_run);
    for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
      EXPECT_TRUE(twtest::sameNumbers(l_lines[l_i], l_row.lines[l_i])) << l_all;
  }
}

// While the cursor moves along a snap target, its end tool draws the arrangement it would build
// (both elbows and the straight runs between) in the host's tracking colour.
TEST_F(PipelineTest, SnapTargetsDrawTheirArrangementInTheTrackingColour) {
  pf::RunResult const l_pipe = run("-_New\n-PF_Pipe \"ASME/Sch40\" 50 2500,500,0 2000,500,0 0\n");
  std::vector<std::string> const l_made = twtest::printedLines(l_pipe, "pipe #");
  ASSERT_EQ(l_made.size(), 1u) << twtest::transcriptOf(l_pipe);
  // Taken after the pipe is made, so that its own drawing stays out of the comparison.
  std::size_t const l_start = host().drawLog().size();
  // The catalogue holds only 90, so the cursor at 1600,0,0 can only show the 90 pair. The run
  // moves and then escapes without a click, so what is drawn is the preview. The last line of the
  // script sets the colour to 0xFFFFFF again.
  pf::RunResult const l_run = run(
      "@setting tracking-color 0x00FF00\n-_PF_PlugTo \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 "
      "\"90\" 0 " +
      l_made[0].substr(6) +
      " 1 2 0,0,0 1000,0,0 <move 1600,0,0> <escape>\n@setting tracking-color 0xFFFFFF\n");
  std::vector<std::string> const l_drawn = drawn(l_start);
  std::string l_all;
  for (std::string const& l_line : l_drawn) l_all += l_line + "\n";
  auto const l_from = std::find(l_drawn.begin(), l_drawn.end(), "push-color 0x00FF00");
  // Without this stop, l_from + 1 below would step past the end of the list.
  ASSERT_NE(l_from, l_drawn.end()) << l_all << twtest::transcriptOf(l_run);
  // Only the first push and pop are examined; later redraws are ignored. With no pop the range
  // runs to the end of the log.
  auto const l_to = std::find(l_from, l_drawn.end(), "pop-color 0x00FF00");
  std::vector<std::string> l_shapes;
  for (auto l_it = l_from + 1; l_it != l_to; ++l_it) {
    // Each shape must carry the colour itself, besides standing between the push and the pop. The
    // colour part is then cut off so that only the geometry is compared.
    EXPECT_NE(l_it->find(" color 0x00FF00"), std::string::npos) << *l_it;
    l_shapes.push_back(l_it->substr(0, l_it->find(" color ")));
  }
  // The corners are 1600,0,0 and 1600,500,0. The first elbow spans x = 1525 to y = 75, the second
  // y = 425 to x = 1675, which leaves 350 of straight pipe between them and 325 up to the target
  // at 2000. The run before the first elbow is not part of the list.
  std::vector<std::string> const l_expected = {
      "arc 1525,0,0 1578.033008588991,21.966991411008934,0 1600,75,0 radius 75",
      "point 1600,75,0",
      "point 1600,425,0",
      "line 1600,75,0 1600,425,0",
      "arc 1600,425,0 1621.966991411009,478.03300858899104,0 1675,500,0 radius 75",
      "point 1675,500,0",
      "point 2000,500,0",
      "line 1675,500,0 2000,500,0"};
  ASSERT_EQ(l_shapes.size(), l_expected.size()) << l_all;
  for (std::size_t l_i = 0; l_i < l_shapes.size(); ++l_i)
    EXPECT_TRUE(twtest::sameNumbers(l_shapes[l_i], l_expected[l_i])) << l_shapes[l_i];
}

}  // namespace
