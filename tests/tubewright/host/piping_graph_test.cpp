// The piping graph over linked connection circles, built through the probe in host runs of the
// plug-in: its vertices and edges (each link once, its circles in a fixed order) and a walk that
// a visitor ends early.
#include <platform/rhino.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

class PipingGraphTest : public twtest::SampleHostTest {
 protected:
  pf::RunResult fresh(std::string const& p_script) { return run("-_New\n" + p_script); }
};

std::string pipeData(std::string const& p_from, std::string const& p_to) {
  return "-PF_PipeData \"ASME/Sch40\" 50 " + p_from + " " + p_to + " 0\n";
}

std::string elbow(std::string const& p_corner, std::string const& p_in, std::string const& p_out) {
  return "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 " + p_corner + " " + p_in + " " +
         p_out + " 0\n";
}

std::string link(int p_first, int p_firstCircle, int p_second, int p_secondCircle) {
  return "-PF_Link " + std::to_string(p_first) + " " + std::to_string(p_firstCircle) + " " +
         std::to_string(p_second) + " " + std::to_string(p_secondCircle) + "\n";
}

// Pipes #1 to #N along x, each one's far end linked to the next one's near end.
std::string chain(int p_count) {
  std::string l_script;
  for (int l_i = 0; l_i < p_count; ++l_i)
    l_script +=
        pipeData(std::to_string(100 * l_i) + ",0,0", std::to_string(100 * (l_i + 1)) + ",0,0");
  for (int l_i = 1; l_i < p_count; ++l_i) l_script += link(l_i, 1, l_i + 1, 0);
  return l_script;
}

// Pipe #1 along x, elbow #2, pipe #3 along y.
std::string const g_run = pipeData("0,0,0", "1000,0,0") + elbow("1075,0,0", "1,0,0", "0,1,0") +
                          pipeData("1075,75,0", "1075,1075,0") + link(1, 1, 2, 0) +
                          link(2, 1, 3, 0);

// Four pipes (odd serials) and four elbows (even serials) around a square, closed.
std::string const g_loop =
    pipeData("0,0,0", "1000,0,0") + elbow("1075,0,0", "1,0,0", "0,1,0") +
    pipeData("1075,75,0", "1075,1075,0") + elbow("1075,1150,0", "0,1,0", "-1,0,0") +
    pipeData("1000,1150,0", "0,1150,0") + elbow("-75,1150,0", "-1,0,0", "0,-1,0") +
    pipeData("-75,1075,0", "-75,75,0") + elbow("-75,0,0", "0,-1,0", "1,0,0") + link(1, 1, 2, 0) +
    link(2, 1, 3, 0) + link(3, 1, 4, 0) + link(4, 1, 5, 0) + link(5, 1, 6, 0) + link(6, 1, 7, 0) +
    link(7, 1, 8, 0) + link(8, 1, 1, 0);

TEST_F(PipingGraphTest, VerticesAndEdgesOfTheNetwork) {
  struct Row {
    char const* name;
    std::string setup;
    int start;
    std::vector<std::string> lines;
  } const l_rows[] = {
      {"a lone element",
       pipeData("0,0,0", "1000,0,0"),
       1,
       {"graph 1 vertices 0 edges", "vertex 0 #1"}},
      // Depth first in port order; each edge from the circle first in document order.
      {"a run from its elbow",
       g_run,
       2,
       {"graph 3 vertices 2 edges", "vertex 0 #2", "vertex 1 #1", "vertex 2 #3",
        "edge #1 1 -- #2 0", "edge #2 1 -- #3 0"}},
      {"a run from its last pipe",
       g_run,
       3,
       {"graph 3 vertices 2 edges", "vertex 0 #3", "vertex 1 #2", "vertex 2 #1",
        "edge #1 1 -- #2 0", "edge #2 1 -- #3 0"}},
      {"a closed loop of four pipes and four elbows",
       g_loop,
       1,
       {"graph 8 vertices 8 edges", "vertex 0 #1", "vertex 1 #8", "vertex 2 #7", "vertex 3 #6",
        "vertex 4 #5", "vertex 5 #4", "vertex 6 #3", "vertex 7 #2", "edge #2 1 -- #3 0",
        "edge #3 1 -- #4 0", "edge #4 1 -- #5 0", "edge #5 1 -- #6 0", "edge #6 1 -- #7 0",
        "edge #7 1 -- #8 0", "edge #1 0 -- #8 1", "edge #1 1 -- #2 0"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fresh(l_row.setup);
    pf::RunResult const l_run = run("-PF_Graph " + std::to_string(l_row.start) + "\n");
    EXPECT_EQ(printedLines(l_run), l_row.lines) << transcriptOf(l_run);
    // Built again, the same graph.
    EXPECT_EQ(printedLines(run("-PF_Graph " + std::to_string(l_row.start) + "\n")), l_row.lines);
  }
}

// The far end of a chain of twenty is reached; a pipeline of its own is not.
TEST_F(PipingGraphTest, AChainOfTwentyWithoutTheOtherPipeline) {
  fresh(chain(20) + pipeData("0,500,0", "1000,500,0") + pipeData("1000,500,0", "2000,500,0") +
        link(21, 1, 22, 0));
  for (int const l_start : {1, 20}) {
    SCOPED_TRACE(l_start);
    pf::RunResult const l_run = run("-PF_Graph " + std::to_string(l_start) + "\n");
    std::vector<std::string> const l_lines = printedLines(l_run);
    ASSERT_FALSE(l_lines.empty()) << transcriptOf(l_run);
    EXPECT_EQ(l_lines.front(), "graph 20 vertices 19 edges");
    std::vector<std::string> const l_vertices = printedLines(l_run, "vertex ");
    for (int l_serial = 1; l_serial <= 22; ++l_serial) {
      bool l_found = false;
      for (std::string const& l_vertex : l_vertices)
        l_found = l_found || l_vertex.substr(l_vertex.find('#')) == "#" + std::to_string(l_serial);
      EXPECT_EQ(l_found, l_serial <= 20) << l_serial;
    }
    EXPECT_TRUE(printedLines(l_run, "edge ").size() == 19 && !has(l_run, "wrong end"))
        << transcriptOf(l_run);
  }
}

TEST_F(PipingGraphTest, AVisitorEndsTheWalkQuietly) {
  fresh(chain(5));
  pf::RunResult const l_stopped = run("-PF_GraphWalk 1 3\n");
  EXPECT_EQ(printedLines(l_stopped), (std::vector<std::string>{"walk #1 #2 #3", "walk stopped"}))
      << transcriptOf(l_stopped);
  EXPECT_TRUE(has(l_stopped, "end PF_GraphWalk success"));
  EXPECT_FALSE(has(l_stopped, "msgbox "));
  pf::RunResult const l_whole = run("-PF_GraphWalk 3 0\n");
  EXPECT_EQ(printedLines(l_whole),
            (std::vector<std::string>{"walk #3 #2 #1 #4 #5", "walk complete"}));
}

}  // namespace
