// Pipelines of the sample catalog drawn through the headless host: the polyline's points in the
// trace and its drawing by draw mode.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "../../support/SameNumbers.h"
#include "sample.h"

namespace {

// The same drawing, the actual line's colour and thickness left out.
bool sameDrawing(std::string const& p_actual, std::string const& p_expected) {
  return twtest::sameNumbers(p_actual.substr(0, p_actual.find(" color ")), p_expected);
}

class PipelineTest : public twtest::SampleHostTest {
 protected:
  // The draw log from the index on, without the frames of the point getter.
  std::vector<std::string> drawn(std::size_t p_from) {
    std::vector<std::string> l_lines;
    for (std::size_t l_i = p_from; l_i < host().drawLog().size(); ++l_i)
      if (host().drawLog()[l_i].compare(0, 6, "frame ") != 0)
        l_lines.push_back(host().drawLog()[l_i]);
    return l_lines;
  }
};

// An LR DN 50 elbow (radius 75) where the polyline turns at (1000, 0, 0): the straight runs end
// at its two ends.
TEST_F(PipelineTest, PolylineTracedAndDrawnByDrawMode) {
  std::string const l_polyline =
      "-_PF_DrawPolyline \"CurvatureFactor:LR:ASME/Sch40\" 50 MODE 4 0,0,0 1000,0,0 1000,100,0 "
      "1000,500,0\n";
  struct Row {
    char const* name;
    int mode;
    std::vector<std::string> lines;
  };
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
    ASSERT_EQ(l_lines.size(), l_row.lines.size()) << l_all;
    for (std::size_t l_i = 0; l_i < l_lines.size(); ++l_i)
      EXPECT_TRUE(sameDrawing(l_lines[l_i], l_row.lines[l_i])) << l_lines[l_i];
  }
  run("-_PF_DrawPolyline \"CurvatureFactor:LR:ASME/Sch40\" 50 0 1 0,0,0\n");

  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("AddPoint [0,0,0]\nAddPoint [1000,0,0]\nAddPoint [1000,100,0]\n"
                         "AddPoint [1000,500,0]\n"),
            std::string::npos)
      << l_trace;
}

}  // namespace
