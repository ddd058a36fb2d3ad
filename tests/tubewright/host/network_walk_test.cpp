// Walks over piping networks through the headless host with the real plug-in: the pass that
// orients the circle planes of pipelines after a plug-in command, selection completion and the
// order in which listed piping objects come out.
#include <platform/rhino.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

// The tables in these tests address objects by serial, so they hold only for a document that
// starts empty.
class NetworkWalkTest : public twtest::SampleHostTest {
 protected:
  // Puts -_New in front of the script, so the first object a setup creates is #1 whatever ran
  // before.
  pf::RunResult fresh(std::string const& p_script) { return run("-_New\n" + p_script); }
};

// Pipe #1 along x, elbow #2, pipe #3 along y.
std::string const g_corner =
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1075,75,0 1075,1075,0 0\n"
    "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n";

// A planes line gives the x and y axes of the plane at one end, a bar, then those at the other
// end. Their cross product is the normal pointing out of the pipe: 0,0,1 x 0,1,0 = -1,0,0 for the
// start of a pipe along x.
TEST_F(NetworkWalkTest, PassOrientsTheCirclePlanesOfPipelines) {
  struct Row {
    char const* name;
    std::string setup;
    // A negative serial, as in -4, names an object that is deleted, and a 0 makes the command
    // count as failed.
    char const* changed;  // PF_Pass's serials
    // An oriented pipe has the same y axis at both ends and opposite x axes. The single pipe and
    // the failed command show the state before a pass, where the x axes agree and the y axes are
    // opposite.
    std::vector<std::string> planes;
  } const l_rows[] = {
      // The first pipe is the reference; its far end (normal +x) is the master.
      {"an L: the second pipe turned about z",
       g_corner,
       "2",
       {"planes #1 0,0,1 0,1,0 | 0,0,-1 0,1,0", "planes #3 0,0,1 -1,0,0 | 0,0,-1 -1,0,0"}},
      // A master normal along y takes world x as its x axis.
      {"coaxial pipes along y",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 0,1000,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 0,1000,0 0,2000,0 0\n-PF_Link 1 1 2 0\n",
       "1",
       {"planes #1 -1,0,0 0,0,-1 | 1,0,0 0,0,-1", "planes #2 -1,0,0 0,0,-1 | 1,0,0 0,0,-1"}},
      {"a straight run, marked twice",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2000,0,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 2000,0,0 3000,0,0 0\n"
       "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n",
       "1 3",
       {"planes #1 0,0,1 0,1,0 | 0,0,-1 0,1,0", "planes #2 0,0,1 0,1,0 | 0,0,-1 0,1,0",
        "planes #3 0,0,1 0,1,0 | 0,0,-1 0,1,0"}},
      // The tee (pipe data of three circles) is the reference; the branch pipe follows its
      // main axis.
      {"a tee with a branch pipe",
       "-PF_Tee \"ASME/Sch40\" 50 50 0,0,0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 0,100,0 0,1000,0 0\n-PF_Link 1 1 2 0\n",
       "2",
       {"planes #1 0,0,1 0,1,0 | 0,0,-1 0,1,0", "planes #2 0,0,1 -1,0,0 | 0,0,-1 -1,0,0"}},
      // The deleted pipe is skipped.
      {"a deleted object beside the L",
       g_corner + "-PF_PipeData \"ASME/Sch40\" 50 0,5000,0 1000,5000,0 0\n",
       "-4 2",
       {"planes #1 0,0,1 0,1,0 | 0,0,-1 0,1,0", "planes #3 0,0,1 -1,0,0 | 0,0,-1 -1,0,0"}},
      {"a single pipe",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n",
       "1",
       {"planes #1 0,1,0 0,0,-1 | 0,1,0 0,0,1"}},
      {"a failed command: no pass",
       g_corner,
       "2 0",
       {"planes #1 0,1,0 0,0,-1 | 0,1,0 0,0,1", "planes #3 1,0,0 0,0,1 | 1,0,0 0,0,-1"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // PF_Planes runs after the pass in the same script, so it reads the planes that the pass left
    // behind.
    pf::RunResult const l_run =
        fresh(l_row.setup + "-PF_Pass " + l_row.changed + " _Enter\n-PF_Planes\n");
    EXPECT_EQ(printedLines(l_run, "planes"), l_row.planes) << transcriptOf(l_run);
  }
}

// The pipe's circle 0 has the normal -y, and the circle of the bent element it is linked to does
// not point the opposite way. PF_Link accepts the pair, so the fault surfaces in the pass.
TEST_F(NetworkWalkTest, PassRefusesEndsThatAreNotOpposite) {
  pf::RunResult const l_run = fresh(
      "-PF_Bent 0,0,0\n-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 1000,1000,0 0\n"
      "-PF_Link 1 1 2 0\n-PF_Pass 1 _Enter\n");
  bool l_alerted = false;
  // Looks for one record that both starts as an alert and holds the failed condition. IsParallelTo
  // gives -1 for opposite directions, which is what linked ends must have.
  for (std::string const& l_record : l_run.records)
    l_alerted =
        l_alerted ||
        (l_record.rfind("msgbox \"Alert\"", 0) == 0 &&
         l_record.find(": p1.zaxis.IsParallelTo (p2.zaxis, on::Tolerance::Angle()) == -1") !=
             std::string::npos);
  EXPECT_TRUE(l_alerted) << transcriptOf(l_run);
}

// PF_Complete prints what it would add and leaves out the element it was given, so a bare
// "complete" means nothing was added. A selection is closed when completion would add nothing,
// which also holds for an empty one.
TEST_F(NetworkWalkTest, CompletionStepsAndClosedSelections) {
  // The corner, then a straight run of pipes #4, #5, #6 along x at y = 3000.
  std::string const l_network = g_corner +
                                "-PF_PipeData \"ASME/Sch40\" 50 0,3000,0 1000,3000,0 0\n"
                                "-PF_PipeData \"ASME/Sch40\" 50 1000,3000,0 2000,3000,0 0\n"
                                "-PF_PipeData \"ASME/Sch40\" 50 2000,3000,0 3000,3000,0 0\n"
                                "-PF_Link 4 1 5 0\n-PF_Link 5 1 6 0\n";
  struct Row {
    char const* name;
    std::string script;
    std::string result;  // "complete ..." or "closed ..."
  } const l_rows[] = {
      {"whole pipeline from an end", "-PF_Complete \"WholePipeline\" 1\n", "complete #1 #2 #3"},
      {"coaxial from a pipe stops before the elbow", "-PF_Complete \"CoaxialSection\" 1\n",
       "complete"},
      {"coaxial from an elbow adds nothing", "-PF_Complete \"CoaxialSection\" 2\n", "complete"},
      {"same size through the elbow", "-PF_Complete \"SameDNsection\" 3\n", "complete #1 #2"},
      {"coaxial along a straight run, both ways", "-PF_Complete \"CoaxialSection\" 5\n",
       "complete #4 #6"},
      {"no completion", "-PF_Complete \"NoCompletion\" 5\n", "complete"},
      {"closed: the whole pipeline", "-PF_Closed \"WholePipeline\" 1 2 3 _Enter\n", "closed yes"},
      {"closed: part of the pipeline", "-PF_Closed \"WholePipeline\" 1 2 _Enter\n", "closed no"},
      {"closed: a labelled pipeline, the label is no element",
       "-PF_Label 1 1\n-PF_Closed \"WholePipeline\" 1 2 3 _Enter\n", "closed yes"},
      {"closed: a coaxial run", "-PF_Closed \"CoaxialSection\" 4 5 6 _Enter\n", "closed yes"},
      {"closed: an empty selection", "-PF_Closed \"WholePipeline\" _Enter\n", "closed yes"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_network + l_row.script);
    // The first word of the expected text selects the lines to compare. Where there is no space,
    // find gives npos and substr keeps the whole word.
    EXPECT_EQ(printedLines(l_run, l_row.result.substr(0, l_row.result.find(' '))),
              std::vector<std::string>{l_row.result})
        << transcriptOf(l_run);
  }
}

// The serials are given in a shuffled order in most rows, so a correct result has to come from the
// walk and not from the input.
TEST_F(NetworkWalkTest, PipingObjectsComeInWalkingOrder) {
  // Becomes #4 when added to the corner. Its start at y = -5000 is lower than the corner's start
  // at the origin, so its pipeline comes first.
  std::string const l_lower = "-PF_PipeData \"ASME/Sch40\" 50 0,-5000,0 1000,-5000,0 0\n";
  struct Row {
    char const* name;
    std::string setup;
    char const* given;
    std::string sorted;  // either way round a loop: "A|B"
  } const l_rows[] = {
      {"from the lowest free end", g_corner, "3 1 2", "sorted #1 #2 #3"},
      {"from the lowest free end, the run drawn backwards",
       "-PF_PipeData \"ASME/Sch40\" 50 1075,75,0 1075,1075,0 0\n"
       "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n-PF_Link 3 1 2 0\n-PF_Link 2 1 1 0\n",
       "1 2 3", "sorted #3 #2 #1"},
      {"some elements only: the walk goes through the others", g_corner, "3 1", "sorted #1 #3"},
      {"two pipelines, the lower one first", g_corner + l_lower, "1 4 2 3", "sorted #4 #1 #2 #3"},
      {"non-piping objects last, in their order",
       g_corner + "-_Plane _3Point -10,-10,-10 -9,-10,-10 -9,-9,-10\n", "4 3 2 1",
       "sorted #1 #2 #3 #4"},
      {"a closed loop starts at its lowest element",
       "-PF_PipeData \"ASME/Sch40\" 50 0,1000,0 0,0,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
       "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 0,1000,0 0\n"
       "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Link 3 1 1 0\n",
       "3 2 1", "sorted #2 #3 #1|sorted #2 #1 #3"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.setup + "-PF_Sort " + l_row.given + " _Enter\n");
    std::vector<std::string> const l_sorted = printedLines(l_run, "sorted");
    ASSERT_EQ(l_sorted.size(), 1u) << transcriptOf(l_run);
    // A loop has no free end to start from, so after #2 the walk may go on to #3 or to #1 and both
    // orders are accepted.
    std::size_t const l_bar = l_row.sorted.find('|');
    // The check for npos keeps rows with a single order out of the second comparison, where npos +
    // 1 would wrap round to 0.
    EXPECT_TRUE(l_sorted[0] == l_row.sorted.substr(0, l_bar) ||
                (l_bar != std::string::npos && l_sorted[0] == l_row.sorted.substr(l_bar + 1)))
        << l_sorted[0];
  }
}

// Copying one element takes along what is linked to it, and the pipeline's label too, while an
// unconnected object stays behind. With all three elements of the corner given, the count must
// still be 3, not one network per given element.
TEST_F(NetworkWalkTest, CopiedObjectsBringTheirNetwork) {
  struct Row {
    char const* name;
    std::string setup;
    char const* given;  // PF_Clone's serials
    char const* clones;
  } const l_rows[] = {
      {"one pipe of an L: the whole L", g_corner, "3", "clones #1 #2 #3 copies 3"},
      {"the L with its pipeline label", g_corner + "-PF_Label 1 1\n", "2",
       "clones #1 #2 #3 #4 copies 4"},
      {"the whole L given: each object copied once", g_corner, "1 3 2", "clones #1 #2 #3 copies 3"},
      {"a lone pipe beside the L",
       g_corner + "-PF_PipeData \"ASME/Sch40\" 50 0,5000,0 10,5000,0 0\n", "4",
       "clones #4 copies 1"},
      {"an object without piping data", g_corner + "-_Plane _3Point 0,0,9 1,0,9 1,1,9\n", "4",
       "clones #4 copies 1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = fresh(l_row.setup + "-PF_Clone " + l_row.given + " _Enter\n");
    EXPECT_EQ(printedLines(l_run, "clones"), std::vector<std::string>{l_row.clones})
        << transcriptOf(l_run);
  }
}

// The walk starts at the free end of #2 at x = -1000. After the tee either side may come first,
// but a branch is finished before the next begins: #3 must be followed directly by #5, so an order
// such as #3 #4 #5 fails.
TEST_F(NetworkWalkTest, TeeBranchesAreWalkedOneAfterTheOther) {
  // Tee #1; pipe #2 before it, branch pipes #3 then #5, main pipe #4 after it.
  pf::RunResult const l_run = fresh(
      "-PF_Tee \"ASME/Sch40\" 50 50 0,0,0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 -1000,0,0 -100,0,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 0,100,0 0,1000,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 100,0,0 1000,0,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 0,1000,0 0,2000,0 0\n"
      "-PF_Link 2 1 1 0\n-PF_Link 1 1 3 0\n-PF_Link 1 2 4 0\n-PF_Link 3 1 5 0\n"
      "-PF_Sort 5 4 3 2 1 _Enter\n");
  std::vector<std::string> const l_sorted = printedLines(l_run, "sorted");
  ASSERT_EQ(l_sorted.size(), 1u) << transcriptOf(l_run);
  EXPECT_TRUE(l_sorted[0] == "sorted #2 #1 #3 #5 #4" || l_sorted[0] == "sorted #2 #1 #4 #3 #5")
      << l_sorted[0];
}

}  // namespace
