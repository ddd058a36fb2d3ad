// TW_Connect and TW_Disconnect through the headless host with the real plug-in: free ends picked
// by points at them and joined, every matching pair joined at once, links cut around picked
// objects; the network checked after each command, the document after each failure.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace connect_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

// What a network is made of, each list sorted: per element "KIND layer L", per free circle
// "(x,y,z)[n]", per pipeline label the number of its elements.
struct Shape {
  // Both lists keep duplicates: two free ends at one place with one direction stand as two
  // entries, so a lost or doubled end changes the list.
  std::vector<std::string> elements, freeEnds;
  // Holds counts only, so a row can state label sizes without knowing which elements a label
  // names.
  std::vector<std::size_t> labels;
};

// Turns the text listing of the network into a Shape, so that rows can state a result without
// element ids or the order in which the listing prints them.
class ConnectTest : public twtest::SampleHostTest {
 protected:
  // The shape of the document's network, checked.
  Shape shape() {
    Shape l_shape;
    for (std::string const& l_line : checkedNetwork()) {
      // "element " is 8 characters long, so the search from index 8 finds the space after the
      // element's id. "element #7 pipe layer 1" is stored as "pipe layer 1".
      if (l_line.rfind("element ", 0) == 0) {
        l_shape.elements.push_back(l_line.substr(l_line.find(' ', 8) + 1));
      } else if (l_line.rfind("  cc ", 0) == 0) {
        // A joined circle ends with its partner instead of " free" and is skipped. The prefix
        // matched above is 5 characters long, so size() - 5 cannot wrap around. From "  cc 0
        // (0,0,0)[-1,0,0] ND80 free" the text from index 7 to 21 is kept, both brackets included:
        // "(0,0,0)[-1,0,0]".
        if (l_line.compare(l_line.size() - 5, 5, " free") == 0)
          l_shape.freeEnds.push_back(
              l_line.substr(l_line.find('('), l_line.find(']') - l_line.find('(') + 1));
      } else if (l_line.rfind("label ", 0) == 0) {
        // Each element of a label is listed with one '#'. Counting starts at " elements ", so a
        // '#' earlier in the line does not add to the number.
        l_shape.labels.push_back(static_cast<std::size_t>(std::count(
            l_line.begin() + static_cast<long>(l_line.find(" elements ")), l_line.end(), '#')));
      }
    }
    // The expected lists in the rows must be sorted the same way, as text and not as numbers:
    // "(-1000,0,0)" comes before "(0,0,0)", "(1000,0,0)" before "(500,0,0)", and "[-1,0,0]" before
    // "[1,0,0]".
    std::sort(l_shape.elements.begin(), l_shape.elements.end());
    std::sort(l_shape.freeEnds.begin(), l_shape.freeEnds.end());
    std::sort(l_shape.labels.begin(), l_shape.labels.end());
    return l_shape;
  }
  // Compares the three lists one by one, so a failure shows which of them differs. The tests that
  // join ends call shape() themselves and leave the labels out, because their rows hold none.
  void expectShape(Shape const& p_expected) {
    Shape const l_shape = shape();
    EXPECT_EQ(l_shape.elements, p_expected.elements);
    EXPECT_EQ(l_shape.freeEnds, p_expected.freeEnds);
    EXPECT_EQ(l_shape.labels, p_expected.labels);
  }
};

// Starts an empty model with the piping root as current layer, which the expected rows then show
// as "layer 1". The scripts below are built from this string when the program starts, so it has to
// stay defined above them.
std::string const g_new = "-_New\n-TWP_UseLayer \"Piping network\"\n";
// Size and pipe class are given on every call, so any two pipelines drawn this way can be joined.
// The final _Enter ends the picking at the last point.
std::string draw(std::string const& p_points) {
  return "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + p_points + " _Enter\n";
}
// Pipeline A: a pipe along x from the origin, an elbow, a pipe along y to (1000,1000,0);
// pipeline B: one pipe along y from (2000,3000,0) to (2000,5000,0).
std::string const g_apart =
    g_new + draw("0,0,0 1000,0,0 1000,1000,0") + draw("2000,3000,0 2000,5000,0");
// The same on two piping layers: A on "A", B on "B".
std::string const g_twoLayers =
    "-_New\n-TWP_UseLayer \"Piping network::A\"\n" + draw("0,0,0 1000,0,0 1000,1000,0") +
    "-TWP_UseLayer \"Piping network::B\"\n" + draw("2000,3000,0 2000,5000,0");

// The first end's whole pipeline moves onto the second end and the ends are joined; two pipes
// meeting there become one.
TEST_F(ConnectTest, TwoPickedEndsAreJoined) {
  // A has a pipe, an elbow and a pipe, B one pipe; the join merges two of the four elements and
  // leaves three. In the first row B is 2000 long and its start moves to (1000,1000,0), so its far
  // end lands at (1000,3000,0).
  std::vector<std::string> const l_three = {"elbow layer 1", "pipe layer 1", "pipe layer 1"};
  struct Row {
    char const* name;
    // May end with an @answer line, which waits for the message box of the command that is run
    // after the fixture.
    std::string fixture;
    // The order of the points matters: the pipeline at the first one is moved, the one at the
    // second stays.
    std::string input;
    std::vector<std::string> messages;  // parts of the message boxes, in order
    std::vector<std::string> elements;
    std::vector<std::string> freeEnds;
  } const l_rows[] = {
      {"facing ends apart: B translated onto A, the two pipes merged",
       g_apart,
       "2000,3000,0 1000,1000,0",
       {},
       l_three,
       {"(0,0,0)[-1,0,0]", "(1000,3000,0)[0,1,0]"}},
      {"ends at right angles: B turned onto A's first end",
       g_apart,
       "2000,5000,0 0,0,0",
       {},
       l_three,
       {"(-2000,0,0)[-1,0,0]", "(1000,1000,0)[0,1,0]"}},
      {"two ends at one place facing each other: joined where they are",
       g_new + draw("0,0,0 1000,0,0 1000,1000,0") +
           "-PF_Pipe \"ASME/Sch40\" 50 1000,1000,0 1000,2000,0 1\n",
       "1000,1000,0 1000,1000,0",
       {},
       l_three,
       {"(0,0,0)[-1,0,0]", "(1000,2000,0)[0,1,0]"}},
      {"ends on two layers, the question answered Yes: B on A's layer",
       g_twoLayers + "@answer msgbox Yes\n",
       "2000,3000,0 1000,1000,0",
       {"\"Both ends are not on the same layer. Future pipeline will be put into layer 'A'.\\n\\n"
        "Continue ?\""},
       {"elbow layer 2", "pipe layer 2", "pipe layer 2"},
       {"(0,0,0)[-1,0,0]", "(1000,3000,0)[0,1,0]"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    // Run apart from the fixture, so the transcript holds this command's boxes and outcome and not
    // those of the drawing commands.
    pf::RunResult const l_run = run("-_TW_Connect " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_Connect"), "end TW_Connect success") << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    // The switch is shared by all views, so a command that returned with drawing off would leave
    // it off for the rows that follow.
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    Shape const l_shape = shape();
    EXPECT_EQ(l_shape.elements, l_row.elements);
    EXPECT_EQ(l_shape.freeEnds, l_row.freeEnds);
  }
}

// Refusals and cancels leave the document as it was.
TEST_F(ConnectTest, EveryFailureLeavesTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string fixture;
    // Empty for the closed loop: the second pipeline there runs from one free end of the first to
    // the other, so no end is left to pick and the command has to stop by itself.
    std::string input;
    // Escape gives cancel; a refusal by the command, or the answer No, gives failure.
    char const* outcome;
    std::vector<std::string> messages;
  } const l_rows[] = {
      {"Escape at the first end", g_apart, "<escape>", "end TW_Connect cancel", {}},
      {"Escape at the second end", g_apart, "2000,3000,0 <escape>", "end TW_Connect cancel", {}},
      {"ends on two layers, the question answered No",
       g_twoLayers + "@answer msgbox No\n",
       "2000,3000,0 1000,1000,0",
       "end TW_Connect failure",
       {"\"Both ends are not on the same layer."}},
      {"no free end: a closed loop",
       g_new + draw("0,0,0 2000,0,0 2000,1500,0") +
           "-_TW_CreatePipeline 2000,1500,0 2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0\n",
       "",
       "end TW_Connect failure",
       {"\"No piping element found\""}},
      {"ends of two sizes",
       g_new + draw("0,0,0 1000,0,0 1000,1000,0") +
           "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 2000,3000,0 2000,5000,0 "
           "_Enter\n",
       "2000,3000,0 1000,1000,0",
       "end TW_Connect failure",
       {"\"Diameters are not equal.\""}},
      {"two ends of one pipeline that do not face each other",
       g_apart,
       "0,0,0 1000,1000,0",
       "end TW_Connect failure",
       {"\"These objects are already on the same pipeline"}},
      {"a user data without owner",
       g_apart + "-PF_Disown 1\n",
       "2000,3000,0 1000,1000,0",
       "end TW_Connect failure",
       {"\"A UserData inconsistency has been detected. Please run TW_CheckUserData.\""}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    // Taken after the fixture, so that only what the command itself changes can make a difference,
    // even where the fixture has already disturbed the user data.
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Connect " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_Connect"), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    // The snapshot covers layers as well as objects, so a leftover of a half-done join shows here
    // even if the network looks right.
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// "ConnectAllMatchingCircles" joins the free ends that meet face to face on one layer, and only
// them.
TEST_F(ConnectTest, TheOptionJoinsEveryMatchingPair) {
  // Places a lone pipe and joins it to nothing, even where its end touches another.
  // TW_CreatePipeline would merge with a free end it starts on, and the pairs to be matched would
  // be gone.
  auto const pipe = [](char const* p_from, char const* p_to, int p_layer = 1) {
    return std::string("-PF_Pipe \"ASME/Sch40\" 50 ") + p_from + " " + p_to + " " +
           std::to_string(p_layer) + "\n";
  };
  // Its end at the origin faces +x, so a match has to lie there and face -x. A pipe from
  // (-500,0,0) to the origin faces +x too and is no match.
  std::string const l_toOrigin = pipe("-1000,0,0", "0,0,0");
  struct Row {
    char const* name;
    std::string fixture;
    // Every join of two pipes on one axis removes one element: four pipes end to end meet at three
    // places, and 4 - 3 leaves one pipe.
    std::vector<std::string> elements;
    // In the tolerance row the merged pipe runs from (-1000,0,0) to (1000,0.01,0). Its slope is
    // 0.01 / 2000 = 5e-06, which is the y part of both normals.
    std::vector<std::string> freeEnds;
  } const l_rows[] = {
      {"three ends at one place on one axis: left alone",
       l_toOrigin + pipe("0,0,0", "1000,0,0") + pipe("0,0,0", "500,0,0"),
       {"pipe layer 1", "pipe layer 1", "pipe layer 1"},
       {"(-1000,0,0)[-1,0,0]", "(0,0,0)[-1,0,0]", "(0,0,0)[-1,0,0]", "(0,0,0)[1,0,0]",
        "(1000,0,0)[1,0,0]", "(500,0,0)[1,0,0]"}},
      {"two ends at one place pointing the same way: left alone",
       l_toOrigin + pipe("-500,0,0", "0,0,0"),
       {"pipe layer 1", "pipe layer 1"},
       {"(-1000,0,0)[-1,0,0]", "(-500,0,0)[-1,0,0]", "(0,0,0)[1,0,0]", "(0,0,0)[1,0,0]"}},
      {"centres and normals apart within the tolerances: joined",
       l_toOrigin + pipe("0.0004,0,0", "1000,0.01,0"),
       {"pipe layer 1"},
       {"(-1000,0,0)[-1,-5e-06,0]", "(1000,0.01,0)[1,5e-06,0]"}},
      {"ends on two layers: never joined",
       l_toOrigin + pipe("0,0,0", "1000,0,0", 2),
       {"pipe layer 1", "pipe layer 2"},
       {"(-1000,0,0)[-1,0,0]", "(0,0,0)[-1,0,0]", "(0,0,0)[1,0,0]", "(1000,0,0)[1,0,0]"}},
      {"four pipes end to end: the pending pairs take the merged pipes' ends",
       pipe("0,0,0", "1000,0,0") + pipe("1000,0,0", "2000,0,0") + pipe("2000,0,0", "3000,0,0") +
           pipe("3000,0,0", "4000,0,0"),
       {"pipe layer 1"},
       {"(0,0,0)[-1,0,0]", "(4000,0,0)[1,0,0]"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Layer 2 beside the piping layer 1.
    run("-_New\n-TWP_UseLayer \"Piping network::B\"\n-TWP_UseLayer \"Piping network\"\n" +
        l_row.fixture);
    // The option needs no pick and no _Enter after it; the command ends by itself.
    pf::RunResult const l_run = run("-_TW_Connect ConnectAllMatchingCircles\n");
    // Finding no pair to join is a success too, and it is not reported in a message box.
    EXPECT_EQ(outcome(l_run, "TW_Connect"), "end TW_Connect success") << transcriptOf(l_run);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    Shape const l_shape = shape();
    EXPECT_EQ(l_shape.elements, l_row.elements);
    EXPECT_EQ(l_shape.freeEnds, l_row.freeEnds);
  }
}

// A pipe, an elbow, a pipe, an elbow and a pipe: (0,0,0) - (1000,0,0) - (1000,1000,0) -
// (2000,1000,0), SR elbows of radius 50.
std::string const g_five = g_new + draw("0,0,0 1000,0,0 1000,1000,0 2000,1000,0");

// The links of the picked objects are cut, all of them or those that leave the selection,
// nothing moving; the pipeline labels follow the pipelines that remain, and the picked objects
// end selected.
TEST_F(ConnectTest, DisconnectCutsThePickedLinks) {
  // Cutting removes no element, so the same five remain. Each cut link adds two free ends to the
  // two of the whole run. With radius 50 the first elbow at (1000,0,0) meets its pipes at
  // (950,0,0) and (1000,50,0), so cutting both gives 2 + 2 * 2 = 6.
  std::vector<std::string> const l_five = {"elbow layer 1", "elbow layer 1", "pipe layer 1",
                                           "pipe layer 1", "pipe layer 1"};
  struct Row {
    char const* name;
    std::string fixture;
    // Options come before the points. The first row sets none and relies on AllCircles being the
    // default.
    std::string input;
    // Counts what the completion adds as well: in the last row one point picks the first pipe, and
    // the valve and the next pipe bring the number to 3. Only the link to the elbow at (1950,0,0)
    // leaves that selection and is cut.
    std::size_t selected;
    // The label list is empty in each row, so any label line left in the listing fails it.
    Shape shape;
  } const l_rows[] = {
      {"AllCircles on the first elbow: both its links cut",
       g_five,
       "1000,0,0",
       1,
       {l_five,
        {"(0,0,0)[-1,0,0]", "(1000,50,0)[0,-1,0]", "(1000,50,0)[0,1,0]", "(2000,1000,0)[1,0,0]",
         "(950,0,0)[-1,0,0]", "(950,0,0)[1,0,0]"},
        {}}},
      {"SelectionBorder on the first elbow and the middle pipe: the link between them kept",
       g_five,
       "Disconnect=SelectionBorder 1000,0,0 1000,500,0",
       2,
       {l_five,
        {"(0,0,0)[-1,0,0]", "(1000,950,0)[0,-1,0]", "(1000,950,0)[0,1,0]", "(2000,1000,0)[1,0,0]",
         "(950,0,0)[-1,0,0]", "(950,0,0)[1,0,0]"},
        {}}},
      {"CoaxialSection from the first pipe: the valve and the pipe behind it come along",
       g_new + draw("0,0,0 2000,0,0 2000,1000,0") +
           "-_TW_AddComponent 1000,0,0 \"Valves/Ball\" 1000,0,0\n",
       "Completion CoaxialSection Disconnect=SelectionBorder 300,0,0",
       3,
       {{"component layer 1", "elbow layer 1", "pipe layer 1", "pipe layer 1", "pipe layer 1"},
        {"(0,0,0)[-1,0,0]", "(1950,0,0)[-1,0,0]", "(1950,0,0)[1,0,0]", "(2000,1000,0)[0,1,0]"},
        {}}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    // The picking has no fixed number of objects, so _Enter is needed to close it.
    pf::RunResult const l_run = run("-_TW_Disconnect " + l_row.input + " _Enter\n");
    EXPECT_EQ(outcome(l_run, "TW_Disconnect"), "end TW_Disconnect success") << transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, "prompt \"Pick object(s) to disconnect")) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(doc().SelectedObjects().size(), l_row.selected);
    expectShape(l_row.shape);
  }
}

// Picking nothing changes nothing; without piping there is nothing to pick.
TEST_F(ConnectTest, DisconnectWithoutAPickChangesNothing) {
  struct Row {
    char const* name;
    std::string fixture;
    // _Enter with nothing picked does not end the command; it goes on asking until the script has
    // no more input, and that counts as cancel. Without any piping object the same input gives
    // failure.
    char const* input;
    char const* outcome;
  } const l_rows[] = {
      {"Enter at once: refused until the input runs out", g_five, "_Enter",
       "end TW_Disconnect cancel"},
      {"Escape at once", g_five, "<escape>", "end TW_Disconnect cancel"},
      {"no piping object", "-_New\n", "_Enter", "end TW_Disconnect failure"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(std::string("-_TW_Disconnect ") + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run, "TW_Disconnect"), l_row.outcome) << transcriptOf(l_run);
    // For the model without piping this also shows that the command adds no piping layer, as
    // TW_CreatePipeline would.
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

}  // namespace

}  // namespace connect_test
