// Joining, extending and rebuilding piping networks through the headless host, with the probe's
// network commands on real pipe solids.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <map>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;
// Scripts hold one host command per line and run against a document that outlives a single run(),
// so one run can set up and the next can inspect. Elements are addressed by creation serial and
// circle index: 1 1 2 0 means circle 1 of element 1 and circle 0 of element 2. The host checks for
// -_New matter because serials start again from 1 after it.
class NetworkHostTest : public twtest::SampleHostTest {
 protected:
  // The network's lines that describe circles.
  std::vector<std::string> circles() { return printedLines(run("-PF_Network\n"), "  cc"); }
  // The expected lists show how elements are renumbered here: by first mention in the listing, a
  // link to an element counting as a mention. Expected texts therefore do not use the serials that
  // commands take, whereas circles() and printedLines() keep the raw ones.
  static std::vector<std::string> network(pf::RunResult const& p_run) {
    return twtest::networkLines(p_run);
  }
};

// The rows share pipe #1, which runs from x = 0 to x = 1000 and offers its circle 1 to the join.
// The setup adds the element that makes the join impossible, and the test compares the circles
// before and after.
TEST_F(NetworkHostTest, RefusedJoinsChangeNothing) {
  struct Row {
    char const* name;
    // Runs in the same script as pipe #1, so what it creates starts at serial 2. In the plugged
    // row, #2 is linked to #1 and the unlinked #3 lies at the same place, so the join fails on the
    // occupied circle and not on position.
    char const* setup;
    char const* join;
    // The message box's text, empty for none.
    char const* message;
  };
  // In the last row both elbows are built from identical data, so their circles 0 coincide and
  // point the same way instead of towards each other. That refusal comes without a message box,
  // hence the empty message.
  for (Row const& l_row :
       {Row{"different pipe classes", "-PF_Pipe \"EN10220/S1\" 50 1000,0,0 2000,0,0 0\n",
            "-PF_Join 1 1 2 0 0\n",
            "Trying to connect 2 circles of different pipe classes :\\n\\t- ASME/Sch40\\n\\t- "
            "EN10220/S1."},
        Row{"already plugged",
            "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 1500,0,0 0\n-PF_Link 1 1 2 0\n"
            "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 1500,0,0 0\n",
            "-PF_Join 3 0 1 1 0\n", "Object is already plugged."},
        Row{"other layer",
            "-PF_AddLayer \"Other\"\n-PF_Pipe \"ASME/Sch40\" 50 1000,0,0 2000,0,0 1\n",
            "-PF_Join 1 1 2 0 0\n", "Both ends are not on the same layer."},
        Row{"sizes", "-PF_Pipe \"ASME/Sch40\" 80 1000,0,0 2000,0,0 0\n", "-PF_Join 1 1 2 0 1\n",
            "Radius are not equal"},
        Row{"not facing",
            "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1000,500,0 0,-1,0 1,0,0 0\n"
            "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1000,500,0 0,-1,0 1,0,0 0\n",
            "-PF_Join 2 0 3 0 0\n", ""}}) {
    SCOPED_TRACE(l_row.name);
    // -_New drops the previous row's elements. Without it the serials in the join commands would
    // point at leftovers.
    run("-_New\n-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n" + std::string(l_row.setup));
    // Taken after the setup and before the join, so that a difference found later can come only
    // from the join itself.
    std::vector<std::string> const l_before = circles();
    pf::RunResult const l_join = run(l_row.join);
    // Comparing the full list also proves that the refused join printed nothing besides the error.
    EXPECT_EQ(printedLines(l_join), std::vector<std::string>{"error impossible connection"})
        << twtest::transcriptOf(l_join);
    std::vector<std::string> const l_boxes = containing(l_join, "msgbox \"Connect failure\"");
    if (*l_row.message == 0) {
      EXPECT_TRUE(l_boxes.empty()) << twtest::transcriptOf(l_join);
    } else {
      // Has to stop the test on failure, because the next line indexes the first box.
      ASSERT_EQ(l_boxes.size(), 1u) << twtest::transcriptOf(l_join);
      // Line breaks and tabs appear in the record as a backslash and a letter, which is why the
      // table spells them with doubled backslashes.
      EXPECT_NE(l_boxes[0].find(l_row.message), std::string::npos) << l_boxes[0];
    }
    // A circle line carries centre, normal, nominal size and link, so a moved element or a
    // half-made link would show up here.
    EXPECT_EQ(circles(), l_before);
  }
}

// With DN 50 and a factor of 1.5 the elbow ends lie 1.5 x 50 = 75 from the corner. Pipe #2 thus
// runs from x = 75 to 475, and pipe #4 from x = 1925 back to 1625 at y = 300. Joining their free
// ends shifts the second network by (-1150,-300,0).
TEST_F(NetworkHostTest, CoaxialPipesMergeBetweenTheirNeighbours) {
  // Elbow, pipe | pipe, elbow: the second network is moved onto the first pipe's end, and the
  // two pipes become one linked to both elbows.
  pf::RunResult const l_run =
      run("-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 0\n"
          "-PF_Extend 1 1 400\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 2000,300,0 1,0,0 0,1,0 0\n"
          "-PF_Extend 3 0 300\n-PF_FreeEnds 2 1 4 1\n-PF_Network\n");
  // Extending an elbow end prints the free end of the new pipe. These are the two ends that the
  // script hands to PF_FreeEnds, so a change in numbering would break the script as well as this
  // check.
  EXPECT_EQ(printedLines(l_run, "end"), (std::vector<std::string>{"end #2 1", "end #4 1"}))
      << twtest::transcriptOf(l_run);
  EXPECT_EQ(printedLines(l_run, "joined"), std::vector<std::string>{"joined"});
  // Per element its kind and how many of its circles are free.
  std::vector<std::string> l_summary;
  // Relies on the listing order: an element line comes before its circle lines, so back() is the
  // element that owns the circle. A circle line with no element before it would call back() on an
  // empty vector.
  for (std::string const& l_line : printedLines(l_run)) {
    if (l_line.rfind("element ", 0) == 0)
      l_summary.push_back(l_line.find(" pipe ") != std::string::npos ? "pipe" : "elbow");
    else if (l_line.rfind("  cc ", 0) == 0 && l_line.find(" free") != std::string::npos)
      l_summary.back() += " free";
  }
  // Two pipes left unmerged would give four entries. The pipe without a free mark shows that both
  // its ends are linked, and the single mark per elbow is its outer end.
  EXPECT_EQ(l_summary, (std::vector<std::string>{"elbow free", "elbow free", "pipe"}))
      << twtest::transcriptOf(l_run);
}

// The elbow end at x = 75 first grows a pipe of 100, then that pipe grows by 400 to a length of
// 500. The later runs continue in the same document, so their serials depend on the commands
// before them.
TEST_F(NetworkHostTest, ExtendingAndShortening) {
  // Within the tolerance nothing changes; a pipe end gives a longer pipe; an elbow end a new
  // pipe; shortening by exactly the length frees the neighbour; beyond it, a free pipe goes.
  pf::RunResult const l_run =
      run("-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 0\n"
          "-PF_Extend 1 1 0.001\n-PF_Extend 1 1 100\n-PF_Extend 2 1 400\n-PF_Network\n");
  // The first extension returns the elbow's own end because it lies within the tolerance.
  // Lengthening #2 replaces it by a pipe with serial 4, and that serial must be used from then on.
  EXPECT_EQ(printedLines(l_run, "end"),
            (std::vector<std::string>{"end #1 1", "end #2 1", "end #4 1"}))
      << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_elements = printedLines(l_run, "element");
  ASSERT_EQ(l_elements.size(), 2u) << twtest::transcriptOf(l_run);
  // 500 is exactly 100 + 400, the whole length of pipe #4. The pipe disappears and the end handed
  // back is the elbow end it was attached to.
  pf::RunResult const l_shorter = run("-PF_Extend 4 1 -500\n-PF_Network\n");
  EXPECT_EQ(printedLines(l_shorter, "end"), std::vector<std::string>{"end #1 1"})
      << twtest::transcriptOf(l_shorter);
  EXPECT_EQ(printedLines(l_shorter, "element").size(), 1u);
  pf::RunResult const l_free =
      run("-PF_Pipe \"ASME/Sch40\" 50 0,1000,0 300,1000,0 0\n-PF_Extend 5 1 -400\n"
          "-PF_Pipe \"ASME/Sch40\" 50 0,2000,0 300,2000,0 0\n-PF_Extend 6 1 -100\n");
  // Taking 400 from a free pipe of 300 leaves nothing, so there is no end to return. Taking 100
  // from the next one leaves a pipe of 200 with a new serial, whose returned end is circle 0
  // although circle 1 was given.
  EXPECT_EQ(printedLines(l_free, "end"), (std::vector<std::string>{"end none", "end #7 0"}))
      << twtest::transcriptOf(l_free);
}

// The last command of the first script puts 60.3 back, so the second half of the test builds its
// pipes with the original diameter.
TEST_F(NetworkHostTest, RebuiltPipesKeepCentresAndLayer) {
  // Rebuilt after the catalogue pipe's outside diameter changed from 60.3 to 70 mm.
  pf::RunResult const l_run =
      run("-PF_AddLayer \"Other\"\n"
          "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n-_TWP_SetOD \"ASME/Sch40\" 50 70\n"
          "-PF_Rebuild 1\n-PF_Network\n-_TWP_SetOD \"ASME/Sch40\" 50 60.3\n");
  std::vector<std::string> const l_lines = printedLines(l_run);
  // Fixes the positions used below: two lines from before the rebuild, the word rebuilt, one
  // element line and two circle lines.
  ASSERT_EQ(l_lines.size(), 6u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_lines[2], "rebuilt");
  // Compares the last seven characters, the length of "layer 1". On a line shorter than that the
  // subtraction would wrap round and substr would throw.
  EXPECT_EQ(l_lines[3].substr(l_lines[3].size() - 7), "layer 1");
  // The nominal size stays ND50 although the outside diameter is now 70, so the listing cannot
  // prove that the new diameter was used. The trace log is read for that.
  EXPECT_EQ(l_lines[4], "  cc 0 (0,0,0)[-1,0,0] ND50 free");
  EXPECT_EQ(l_lines[5], "  cc 1 (1000,0,0)[1,0,0] ND50 free");
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log");
  // Searching from the end finds the latest tube command, which belongs to the rebuild. The first
  // match could be the pipe as originally built with 60.3.
  std::size_t const l_tube = l_trace.rfind("Running command : -_Tube ");
  ASSERT_NE(l_tube, std::string::npos) << l_trace;
  // Cuts out one command up to its line end. If the log stops without a line break, the count is
  // larger than what remains and substr takes the rest.
  std::string const l_script = l_trace.substr(l_tube, l_trace.find('\n', l_tube) - l_tube);
  // The outside diameter goes through metres: 70 give or take the last digit.
  EXPECT_EQ(l_script.find("60.3"), std::string::npos) << l_script;
  EXPECT_TRUE(l_script.find(" _Diameter 70") != std::string::npos ||
              l_script.find(" _Diameter 69.99") != std::string::npos)
      << l_script;
  // A pipe of no length between two elements links them.
  pf::RunResult const l_empty =
      run("-_New\n-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 1000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2000,0,0 0\n"
          "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Rebuild 2\n-PF_Network\n");
  std::vector<std::string> const l_ccs = printedLines(l_empty, "  cc");
  // Two pipes with two circles each: the pipe of no length is gone from the listing.
  ASSERT_EQ(l_ccs.size(), 4u) << twtest::transcriptOf(l_empty);
  // These lines are not renumbered, so the outer pipes still appear as #1 and #3, linked directly
  // to each other.
  EXPECT_EQ(l_ccs[1], "  cc 1 (1000,0,0)[1,0,0] ND50 #3 0");
  EXPECT_EQ(l_ccs[2], "  cc 0 (1000,0,0)[-1,0,0] ND50 #1 1");
}

TEST_F(NetworkHostTest, RefusedRebuildChangesNothing) {
  // A pipe without a catalogue pipe, linked on both sides: refused while it is still joined.
  run("-_New\n-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
      "-PF_PipeData \"\" 50 1000,0,0 2000,0,0 0\n"
      "-PF_PipeData \"ASME/Sch40\" 50 2000,0,0 3000,0,0 0\n"
      "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n");
  std::vector<std::string> const l_before = network(run("-PF_Network\n"));
  // Three pipes with one element line and two circle lines each. The count also keeps the final
  // comparison from passing on two empty lists.
  ASSERT_EQ(l_before.size(), 9u);
  pf::RunResult const l_rebuild = run("-PF_Rebuild 2\n");
  EXPECT_TRUE(printedLines(l_rebuild, "rebuilt").empty()) << twtest::transcriptOf(l_rebuild);
  // The refusal is recognised by the name a_pipe in the transcript, as the command prints no
  // result line of its own to compare.
  EXPECT_NE(twtest::transcriptOf(l_rebuild).find("a_pipe"), std::string::npos)
      << twtest::transcriptOf(l_rebuild);
  // Links are part of these lines, so a rebuild that had detached the neighbours before refusing
  // would be caught.
  EXPECT_EQ(network(run("-PF_Network\n")), l_before);
}

// Circle 1 of the elbow stays where it is and the other network is fitted to it. Ends that already
// belong to one pipeline cannot be moved relative to each other, so they must face as they stand.
TEST_F(NetworkHostTest, FreeEndsJoinedAfterMovingTheSecondNetwork) {
  // The first end: an elbow's free end at (75,0,0) facing +x, on the piping layer 1 (piping
  // objects move only between piping layers).
  char const* const l_elbow =
      "-PF_AddLayer \"Piping network\"\n"
      "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 1\n";
  struct Row {
    char const* name;
    char const* setup;
    char const* join;
    char const* printed;
    char const* message;
    // The whole network expected afterwards, for refused joins too, where it shows that nothing
    // was moved, turned or put on another layer.
    std::vector<std::string> network;
  };
  // The elbow on its own: the corner is at the origin and the ends are 1.5 x 50 = 75 away. The
  // rows for a lone elbow and for unequal sizes reuse these lines.
  std::vector<std::string> const l_single = {"element #1 elbow layer 1",
                                             "  cc 0 (0,-75,0)[0,-1,0] ND50 free",
                                             "  cc 1 (75,0,0)[1,0,0] ND50 free"};
  for (Row const& l_row : {
           // The pipe's circle 0 faces -y and must face -x to oppose the elbow, so the pipe is
           // turned. Its length of 1000 puts the far end at 75 + 1000 = 1075, and it takes over
           // layer 1. In the next row circle 0 at (2925,3000,0) already faces -x, so a shift by
           // (-2850,-3000,0) is enough and takes the other end from (3000,3075,0) to (150,75,0).
           Row{"turned and moved from another layer",
               "-PF_Pipe \"ASME/Sch40\" 50 5000,5000,0 5000,6000,0 0\n",
               "-PF_FreeEnds 1 1 2 0\n",
               "joined",
               "",
               {"element #1 elbow layer 1", "  cc 0 (0,-75,0)[0,-1,0] ND50 free",
                "  cc 1 (75,0,0)[1,0,0] ND50 #2 0", "element #2 pipe layer 1",
                "  cc 0 (75,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (1075,0,0)[1,0,0] ND50 free"}},
           Row{"moved",
               "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 3000,3000,0 1,0,0 0,1,0 1\n",
               "-PF_FreeEnds 1 1 2 0\n",
               "joined",
               "",
               {"element #1 elbow layer 1", "  cc 0 (0,-75,0)[0,-1,0] ND50 free",
                "  cc 1 (75,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
                "  cc 0 (75,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (150,75,0)[0,1,0] ND50 free"}},
           // A pipe linked to the elbow's other end, its free end facing the elbow's: closed.
           Row{"loop closed",
               "-PF_PipeData \"ASME/Sch40\" 50 175,0,0 75,0,0 1\n-PF_Link 1 0 2 0\n",
               "-PF_FreeEnds 1 1 2 1\n",
               "joined",
               "",
               {"element #1 elbow layer 1", "  cc 0 (0,-75,0)[0,-1,0] ND50 #2 0",
                "  cc 1 (75,0,0)[1,0,0] ND50 #2 1", "element #2 pipe layer 1",
                "  cc 0 (175,0,0)[1,0,0] ND50 #1 0", "  cc 1 (75,0,0)[-1,0,0] ND50 #1 1"}},
           Row{"loop not facing", "", "-PF_FreeEnds 1 1 1 0\n", "error command 3",
               "These objects are already on the same pipeline and the connection is impossible "
               ": circles are differents or bad oriented",
               l_single},
           Row{"sizes",
               "-PF_Pipe \"ASME/Sch40\" 80 5000,5000,0 5000,6000,0 1\n",
               "-PF_FreeEnds 1 1 2 0\n",
               "error command 3",
               "Diameters are not equal.",
               {l_single[0], l_single[1], l_single[2], "element #2 pipe layer 1",
                "  cc 0 (5000,5000,0)[0,-1,0] ND80 free", "  cc 1 (5000,6000,0)[0,1,0] ND80 free"}},
       }) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + std::string(l_elbow) + l_row.setup);
    // Runs apart from the setup, so that the printed lines and message boxes below belong to the
    // join alone.
    pf::RunResult const l_join = run(l_row.join);
    EXPECT_EQ(printedLines(l_join), std::vector<std::string>{l_row.printed})
        << twtest::transcriptOf(l_join);
    std::vector<std::string> const l_boxes = containing(l_join, "msgbox \"Connect failure\"");
    if (*l_row.message == 0) {
      EXPECT_TRUE(l_boxes.empty()) << twtest::transcriptOf(l_join);
    } else {
      ASSERT_EQ(l_boxes.size(), 1u) << twtest::transcriptOf(l_join);
      EXPECT_NE(l_boxes[0].find(l_row.message), std::string::npos) << l_boxes[0];
    }
    pf::RunResult const l_after = run("-PF_Network\n");
    EXPECT_EQ(network(l_after), l_row.network) << twtest::transcriptOf(l_after);
  }
}

// The second pair of ends names circle 1 of pipe #2, which no longer exists once the first pair is
// joined. The merged pipe runs from 0 to 2000, where the elbow's circle 0 lies: 2075 - 75 = 2000.
TEST_F(NetworkHostTest, ReconnectorFollowsAMerge) {
  // Two pipes joined (merged into one), then the far end of the second, which vanished in the
  // merge, joined to an elbow: the merged pipe's end takes its place.
  pf::RunResult const l_run =
      run("-_New\n-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_Pipe \"ASME/Sch40\" 50 1000,0,0 2000,0,0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 2075,0,0 1,0,0 0,1,0 0\n"
          "-PF_Reconnect 1 1 2 0 2 1 3 0\n-PF_Network\n");
  EXPECT_EQ(printedLines(l_run, "reconnected"), std::vector<std::string>{"reconnected"})
      << twtest::transcriptOf(l_run);
  // The elbow was created third but is listed first, so it becomes #1 here, and the pipe it links
  // to becomes #2.
  EXPECT_EQ(network(l_run), (std::vector<std::string>{
                                "element #1 elbow layer 0",
                                "  cc 0 (2000,0,0)[-1,0,0] ND50 #2 1",
                                "  cc 1 (2075,75,0)[0,1,0] ND50 free",
                                "element #2 pipe layer 0",
                                "  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                "  cc 1 (2000,0,0)[1,0,0] ND50 #1 0",
                            }))
      << twtest::transcriptOf(l_run);
}

// Circle 1 of the elbow lies at (75,0,0), so the first point would give a pipe of no length. The
// second gives one of 575 - 75 = 500, whose circle 0 sits at the point and whose circle 1 is
// linked to the target.
TEST_F(NetworkHostTest, PipeFromAPointAndAPipeReplacedByTwo) {
  // A point on the target's centre builds nothing; elsewhere a pipe runs to the target.
  pf::RunResult const l_point =
      run("-_New\n-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 0\n"
          "-PF_PointTo \"ASME/Sch40\" 75,0,0 1 1 0 0\n"
          "-PF_PointTo \"ASME/Sch40\" 575,0,0 1 1 0 0\n-PF_Network\n");
  // The pipe gets serial 2, so the attempt that built nothing used up no serial.
  EXPECT_EQ(printedLines(l_point, "end"), (std::vector<std::string>{"end none", "end #2 0"}))
      << twtest::transcriptOf(l_point);
  EXPECT_EQ(network(l_point), (std::vector<std::string>{
                                  "element #1 elbow layer 0",
                                  "  cc 0 (0,-75,0)[0,-1,0] ND50 free",
                                  "  cc 1 (75,0,0)[1,0,0] ND50 #2 1",
                                  "element #2 pipe layer 0",
                                  "  cc 0 (575,0,0)[1,0,0] ND50 free",
                                  "  cc 1 (75,0,0)[-1,0,0] ND50 #1 1",
                              }))
      << twtest::transcriptOf(l_point);

  // A pipe from 0 to 3000 between two elbows, cut around the ends at 1000 and 2000 of
  // something placed on it: two pipes, each joined to its former neighbour and its target.
  pf::RunResult const l_cut =
      run("-_New\n-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 -75,0,0 0,1,0 1,0,0 0\n"
          "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 3000,0,0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 3075,0,0 1,0,0 0,1,0 0\n"
          "-PF_Join 1 1 2 0 0\n-PF_Join 2 1 3 0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1925,0,0 -1,0,0 0,1,0 0\n"
          "-PF_ReplaceByTwo 2 0 4 0 5 0\n-PF_Network\n");
  // The targets lie at 1075 - 75 = 1000 and 1925 + 75 = 2000. The pieces are returned by their
  // circles 0, which sit at the old pipe's ends, x = 0 and x = 3000.
  EXPECT_EQ(printedLines(l_cut, "pieces"), std::vector<std::string>{"pieces #6 0 #7 0"})
      << twtest::transcriptOf(l_cut);
  // Numbers follow first mention: the piece with serial 6 is #2 because the first elbow links to
  // it, and the elbow with serial 4 becomes #5. Nothing is left between 1000 and 2000, and the
  // second piece runs backwards from 3000.
  EXPECT_EQ(network(l_cut), (std::vector<std::string>{
                                "element #1 elbow layer 0",
                                "  cc 0 (-75,-75,0)[0,-1,0] ND50 free",
                                "  cc 1 (0,0,0)[1,0,0] ND50 #2 0",
                                "element #3 elbow layer 0",
                                "  cc 0 (3000,0,0)[-1,0,0] ND50 #4 0",
                                "  cc 1 (3075,75,0)[0,1,0] ND50 free",
                                "element #5 elbow layer 0",
                                "  cc 0 (1000,0,0)[-1,0,0] ND50 #2 1",
                                "  cc 1 (1075,75,0)[0,1,0] ND50 free",
                                "element #6 elbow layer 0",
                                "  cc 0 (2000,0,0)[1,0,0] ND50 #4 1",
                                "  cc 1 (1925,75,0)[0,1,0] ND50 free",
                                "element #2 pipe layer 0",
                                "  cc 0 (0,0,0)[-1,0,0] ND50 #1 1",
                                "  cc 1 (1000,0,0)[1,0,0] ND50 #5 0",
                                "element #4 pipe layer 0",
                                "  cc 0 (3000,0,0)[1,0,0] ND50 #3 0",
                                "  cc 1 (2000,0,0)[-1,0,0] ND50 #6 0",
                            }))
      << twtest::transcriptOf(l_cut);
}

// PF_Link ties the elbow to the pipe on layer 1, a connection that joining refuses. The rebuild
// joins the neighbours again under the joining rules, so this one cannot be restored.
TEST_F(NetworkHostTest, RebuiltElbowsKeepTheirEnds) {
  // An elbow between a pipe on its layer and one on another layer: rebuilt with the same ends,
  // joined to the first again, the other left free and reported.
  pf::RunResult const l_run =
      run("-_New\n-PF_AddLayer \"Other\"\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,0,0 0,1,0 1,0,0 0\n"
          "-PF_Extend 1 1 500\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,-1075,0 0,-75,0 1\n-PF_Link 1 0 3 1\n"
          "-PF_Rebuild 1\n-PF_Network\n");
  EXPECT_EQ(printedLines(l_run, "rebuilt"), std::vector<std::string>{"rebuilt unconnected"})
      << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_boxes = containing(l_run, "msgbox \"Connect failure\"");
  // One box for two neighbours: the pipe on the same layer was joined again without complaint.
  ASSERT_EQ(l_boxes.size(), 1u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_boxes[0].find("Both ends are not on the same layer."), std::string::npos);
  // The lost link is cleared on both sides, so the pipe on layer 1 ends free at (0,-75,0) as well.
  // The elbow is listed last but is #2, because the first pipe already mentions it.
  EXPECT_EQ(network(l_run), (std::vector<std::string>{
                                "element #1 pipe layer 0",
                                "  cc 0 (75,0,0)[-1,0,0] ND50 #2 1",
                                "  cc 1 (575,0,0)[1,0,0] ND50 free",
                                "element #3 pipe layer 1",
                                "  cc 0 (0,-1075,0)[0,-1,0] ND50 free",
                                "  cc 1 (0,-75,0)[0,1,0] ND50 free",
                                "element #2 elbow layer 0",
                                "  cc 0 (0,-75,0)[0,-1,0] ND50 free",
                                "  cc 1 (75,0,0)[1,0,0] ND50 #1 0",
                            }))
      << twtest::transcriptOf(l_run);
}

}  // namespace
