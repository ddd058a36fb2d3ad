// The point picker of the plug-in through the headless host: the pick loop with its trace lines,
// snapping and constraints, the typed abscissa, dynamic drawing and option items, driven by the
// probe's PF_PickTest.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <algorithm>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;
using twtest::fileText;

// Every pick() replaces both fields, so a_trace and drawn() describe the latest pick. A test that
// calls run() directly leaves them as they were, and before any pick() drawn() would return the
// host's whole draw log.
class PickHostTest : public twtest::SampleHostTest {
 protected:
  // Runs PF_PickTest with the setup and the input; the trace written meanwhile is kept.
  pf::RunResult pick(std::string const& p_setup, std::string const& p_input) {
    // The trace file keeps the lines of earlier runs, so its text is read before the command
    // starts. The length of that text then marks where this pick's lines begin. This relies on the
    // log being appended to: were it shorter after the run, substr would throw std::out_of_range.
    std::string const l_before = fileText(s_catalog / "trace.log");
    // Taken before the run for the same reason: the host's draw log keeps growing, and this index
    // separates the new entries from the old.
    a_drawStart = host().drawLog().size();
    // The setup is quoted so that its spaces and semicolons reach the command as one token, while
    // the input stays outside the quotes and is consumed token by token. For example, pick("end
    // point", "3,4,0") runs -PF_PickTest "end point" 3,4,0. A setup must therefore hold no double
    // quote itself.
    pf::RunResult l_run = run("-PF_PickTest \"" + p_setup + "\" " + p_input + "\n");
    a_trace = fileText(s_catalog / "trace.log").substr(l_before.size());
    return l_run;
  }
  // Returns a copy of the entries added since the latest pick() started, so the result stays valid
  // when a further run extends the host's log.
  std::vector<std::string> drawn() const {
    std::vector<std::string> const& l_log = host().drawLog();
    return std::vector<std::string>(l_log.begin() + static_cast<long>(a_drawStart), l_log.end());
  }
  // Text that trace.log gained during the latest pick, including whatever was written before the
  // picker's own first line.
  std::string a_trace;
  // Index in the host's draw log of the first entry that belongs to the latest pick.
  std::size_t a_drawStart = 0;
};

// One pick and what it must leave behind. The printed lines are compared in full and must not be
// empty, as the test reads the first one; the trace is compared as a prefix.
struct LoopRow {
  const char* name;
  std::string setup;
  std::string input;
  std::vector<std::string> printed;
  // The trace of the pick, from "Picking point...".
  std::string trace;
};

// Covers each way out of the loop and the result number printed for it: 0 for Escape, 1 for Enter,
// 2 for a typed number or abscissa, 3 for an option and 4 for a point.
TEST_F(PickHostTest, PickLoop) {
  // The "end ..." part of a setup names the event that stops the pick; without it the event is
  // handled and the loop asks again, as the last row shows with a point, an option and a number
  // before Escape. In the abscissa row the move comes first because a typed distance needs a line
  // to be measured on; 4 along 0,0,0 to 5,0,0 then gives 4,0,0.
  std::vector<LoopRow> const l_rows = {
      {"Escape", "", "<escape>", {"result 0 point unset tool -"}, "Picking point...\n"},
      {"Enter, no handler",
       "nothing; end point",
       "_Enter",
       {"result 1 point unset tool -"},
       "Picking point...\nevent received: nothing\nPoint picked.\n"},
      {"a number",
       "numbers; end number",
       "7",
       {"onNumber 7", "result 2 point unset tool -"},
       "Picking point...\nevent received: number...\nnumber OK.\nPoint picked.\n"},
      {"an abscissa",
       "abscissa 0,0,0 5,0,0 1 4; end abscissa",
       "<move 2,1,0> 4",
       {"onAbscissa 4 4,0,0", "result 2 point 4,0,0 tool -"},
       "Picking point...\nevent received: abscissa...\nabscissa setted.\nabscissa OK\n"
       "Point picked.\n"},
      {"an option",
       "end option",
       "Angle",
       {"onOption Angle=Free Draw=PipesAndBents", "result 3 point unset tool -"},
       "Picking point...\nevent received: option...\noption updated.\noption OK.\n"
       "Point picked.\n"},
      {"a point, onPoint false",
       "end point",
       "3,4,0",
       {"onPoint 3,4,0 tool -", "result 4 point 3,4,0 tool -"},
       "Picking point...\nevent received: point.\nPoint picked.\n"},
      {"default handlers never end the pick",
       "numbers",
       "3,4,0 Angle 7 <escape>",
       {"onPoint 3,4,0 tool -", "onOption Angle=Free Draw=PipesAndBents", "onNumber 7",
        "result 0 point 3,4,0 tool -"},
       "Picking point...\nevent received: point.\nevent received: option...\noption updated.\n"
       "option OK.\nevent received: number...\nnumber OK.\n"},
  };
  for (LoopRow const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = pick(l_row.setup, l_row.input);
    EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    EXPECT_EQ(twtest::printedLines(l_run), l_row.printed);
    // Drops the lines written before the picker started. If "Picking" does not occur, find returns
    // npos, which min reduces to the length of the text: l_trace is then empty and the comparison
    // below fails with a readable message, where substr(npos) would throw.
    std::string const l_trace = a_trace.substr(std::min(a_trace.size(), a_trace.find("Picking")));
    EXPECT_EQ(l_trace.substr(0, l_row.trace.size()), l_row.trace) << a_trace;
    // The comparison above covers just the start of the trace, so an escaped pick that went on to
    // log "Point picked." would pass it. This looks through the rest for that line.
    if (l_row.printed.front().compare(0, 8, "result 0") == 0) {
      EXPECT_EQ(l_trace.find("Point picked."), std::string::npos) << a_trace;
    }
  }
}

// The setup would accept a point, but the input makes the host return a result the loop has no
// case for. The command has to stop with an alert, not treat it as a point or ask again.
TEST_F(PickHostTest, AnUnknownResultIsAnAssertionAndTheCommandFails) {
  pf::RunResult const l_run = pick("end point", "<other>");
  EXPECT_TRUE(twtest::printedLines(l_run).empty());
  std::vector<std::string> const l_messages = messageBoxes(l_run);
  // Asserted, not expected, because the checks below index the first message.
  ASSERT_EQ(l_messages.size(), 1u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_messages[0].find("PointPicker.cpp"), std::string::npos) << l_messages[0];
  EXPECT_NE(l_messages[0].find(" : 0"), std::string::npos) << l_messages[0];
  EXPECT_TRUE(has(l_run, "end PF_PickTest failure")) << twtest::transcriptOf(l_run);
}

// A failure in a mouse move or a dynamic draw, however the point came (a move, a typed point):
// one alert with its text, the command fails, nothing more is handled and the document is as
// it was.
TEST_F(PickHostTest, AThrowingMoveOrDrawEndsTheCommandAsAFailure) {
  struct Row {
    char const* name;
    std::string setup;
    std::string input;
    char const* text;  // the alert's second line
  };
  // Each failure is provoked twice, by an explicit move and by a typed point alone, since a typed
  // point also goes through the move and draw handlers before it is accepted. In the rows with a
  // move, the 3,4,0 that follows must stay unhandled.
  Row const l_rows[] = {
      {"a move", "throwmove; end point", "<move 1,1,0> 3,4,0", "move"},
      {"a typed point's move", "throwmove; end point", "3,4,0", "move"},
      {"a dynamic draw", "throwdraw; end point", "<move 1,1,0> 3,4,0", "draw"},
      {"a typed point's draw", "throwdraw; end point", "3,4,0", "draw"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = pick(l_row.setup, l_row.input);
    // Comparing the whole list also proves that there is a single alert, although several moves or
    // draws could have failed. The doubled backslash stands for the two characters \n as the
    // record writes them, not for a line break.
    EXPECT_EQ(messageBoxes(l_run),
              (std::vector<std::string>{
                  std::string("msgbox \"Alert\" \"The pick was ended by a failure while "
                              "following the pointer.\\n") +
                  l_row.text + "\" OK -> OK"}))
        << twtest::transcriptOf(l_run);
    // No onPoint and no result line: the setup would have ended on 3,4,0, so any output here would
    // mean that the pick went on after the failure.
    EXPECT_TRUE(twtest::printedLines(l_run).empty()) << twtest::transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, "end PF_PickTest failure")) << twtest::transcriptOf(l_run);
    EXPECT_NE(l_run.exitCode, 5) << twtest::transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// Enter is refused because the setup lacks "nothing", which the Enter row of PickLoop has. Neither
// refusal ends the pick or calls a handler, so the point that follows is handled as if it had been
// typed first.
TEST_F(PickHostTest, RefusedEnterAndUnknownTokensAreAskedAgain) {
  pf::RunResult const l_run = pick("end point", "_Enter bo-gus 3,4,0");
  EXPECT_TRUE(has(l_run, "refused _Enter"));
  EXPECT_TRUE(has(l_run, "refused bo-gus"));
  EXPECT_EQ(twtest::printedLines(l_run),
            (std::vector<std::string>{"onPoint 3,4,0 tool -", "result 4 point 3,4,0 tool -"}));
}

// Typed and picked distances follow different rules on the domain [1, 4]. A typed 7 is refused and
// asked again, whereas the picked point 9,3,0 projects to 9 on the line and is brought back to 4.
// The result number keeps the origin: 2 for typed, 4 for picked.
TEST_F(PickHostTest, Abscissa) {
  struct Row {
    const char* name;
    std::string setup;
    std::string input;
    std::vector<std::string> printed;
  };
  std::vector<Row> const l_rows = {
      // Scripted, a typed abscissa outside the domain is refused, never clamped.
      {"7 typed on [1, 4] is refused, then 4 taken",
       "abscissa 0,0,0 5,0,0 1 4; end abscissa",
       "<move 2,1,0> 7 4",
       {"onAbscissa 4 4,0,0", "result 2 point 4,0,0 tool -"}},
      {"-3 typed on [1, 4] is refused, then 1 taken",
       "abscissa 0,0,0 5,0,0 1 4; end abscissa",
       "<move 2,1,0> -3 1",
       {"onAbscissa 1 1,0,0", "result 2 point 1,0,0 tool -"}},
      {"no line yet: refused until the input runs out",
       "abscissa 0,0,0 5,0,0 1 4; end number",
       "7",
       {"result 0 point unset tool -"}},
      {"a picked point is projected",
       "abscissa 0,0,0 5,0,0 1 4; end abscissa",
       "9,3,0",
       {"onAbscissa 4 4,0,0", "result 4 point 4,0,0 tool -"}},
      {"a picked point inside",
       "abscissa 0,0,0 5,0,0 1 4; end abscissa",
       "2.5,3,0",
       {"onAbscissa 2.5 2.5,0,0", "result 4 point 2.5,0,0 tool -"}},
  };
  // The full list is compared, so a refused value that still reached the handler would show up as
  // an extra onAbscissa line.
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = pick(l_row.setup, l_row.input);
    EXPECT_EQ(twtest::printedLines(l_run), l_row.printed) << twtest::transcriptOf(l_run);
  }
  // The first row's input again, this time for the reason given with the refusal, which names the
  // domain and the bound closest to the typed 7.
  pf::RunResult const l_refused =
      pick("abscissa 0,0,0 5,0,0 1 4; end abscissa", "<move 2,1,0> 7 4");
  EXPECT_TRUE(has(l_refused,
                  "refused 7 \"the distance must be from 1 to 4: the nearest allowed value is 4\""))
      << twtest::transcriptOf(l_refused);
}

TEST_F(PickHostTest, TheAbscissaDimensionIsDrawnUnlessTheLineRunsAlongTheNormal) {
  // The pointer at 3,2,0 projects to 3,0,0 on the line, so the dimension runs from the origin to
  // that foot and its dimension line passes through the pointer. Escape ends the pick, leaving
  // what the move drew.
  pick("abscissa 0,0,0 5,0,0 1 4; draw; end point", "<move 3,2,0> <escape>");
  std::vector<std::string> l_dimensions;
  for (std::string const& l_line : drawn())
    if (l_line.compare(0, 10, "dimension ") == 0) l_dimensions.push_back(l_line);
  ASSERT_EQ(l_dimensions.size(), 1u) << ::testing::PrintToString(drawn());
  std::string const l_expected = "dimension 0,0,0 3,0,0 line 3,2,0 plane 0,0,0 1,0,0 0,1,0";
  // Compared as a prefix: the record may go on after the plane, and that part is not checked.
  EXPECT_EQ(l_dimensions[0].substr(0, l_expected.size()), l_expected);

  // Here the line runs along z, the normal of the plane spanned by 1,0,0 and 0,1,0 in the first
  // case, so no dimension can be laid out in that plane. This pick() also moves a_drawStart, which
  // keeps the first pick's dimension out of drawn().
  pick("abscissa 0,0,0 0,0,5 1 4; draw; end point", "<move 0,0,3> <escape>");
  for (std::string const& l_line : drawn())
    EXPECT_NE(l_line.compare(0, 10, "dimension "), 0) << l_line;
}

// Checks which point and which tool win when snap zones, a constraint and the previous choice
// compete. The tool is "-" when the result lies on no zone.
TEST_F(PickHostTest, SnapAndConstraints) {
  struct Row {
    const char* name;
    std::string setup;
    std::string input;
    std::string result;
  };
  // Without free points the nearest zone wins: 7,3,0 is about 4.2 from B and 7.6 from A. A line
  // constraint competes with the zones: 1,0,7 is 1 from the line and 7 from A, while 6,0,1 is 6
  // from the line and 1 from A. Within the tolerance order beats distance: 0.0002 is 0.0008 from A
  // and 0.0003 from B, yet A, added first, is kept. In the rank rows A and B share 0,0,0 and the
  // previous tool is C, so the earlier moves decide.
  std::vector<Row> const l_rows = {
      {"no zone", "end point", "3,4,0", "result 4 point 3,4,0 tool -"},
      {"point zones, free points allowed: on a zone", "point A 0,0,0; point B 10,0,0; end point",
       "10,0,0", "result 4 point 10,0,0 tool B"},
      {"point zones, free points allowed: beside them", "point A 0,0,0; point B 10,0,0; end point",
       "3,4,0", "result 4 point 3,4,0 tool -"},
      {"point zones, free points forbidden: the nearest point",
       "point A 0,0,0; point B 10,0,0; nofree; end point", "7,3,0", "result 4 point 10,0,0 tool B"},
      {"a line constraint with a zone", "segment A 0,0,0 10,0,0; line 0,0,0 0,0,10; end point",
       "1,0,7", "result 4 point 0,0,7 tool -"},
      {"a line constraint, on the zone", "segment A 0,0,0 10,0,0; line 0,0,0 0,0,10; end point",
       "6,0,1", "result 4 point 6,0,0 tool A"},
      {"a plane constraint still snaps", "point A 1,1,2; plane 2; end point", "1,1,7",
       "result 4 point 1,1,2 tool A"},
      {"a far point moves to the nearest zone",
       "point A 0,0,0; segment B 10,-5,0 10,5,0; nofree; end point", "8,3,0",
       "result 4 point 10,3,0 tool B"},
      {"the first zone within the tolerance wins",
       "point A -0.0006,0,0; point B 0.0005,0,0; end point", "0.0002,0,0",
       "result 4 point 0.0002,0,0 tool A"},
      {"crossing lines keep the tool of the previous point",
       "segment A 0,0,0 10,0,0; segment B 5,-5,0 5,5,0; end point", "<move 2,0,0> 5,0,0",
       "result 4 point 5,0,0 tool A"},
      {"crossing lines keep the tool of the previous point, the other side",
       "segment A 0,0,0 10,0,0; segment B 5,-5,0 5,5,0; end point", "<move 5,3,0> 5,0,0",
       "result 4 point 5,0,0 tool B"},
      {"ranks: previous C, A chosen before, B never: B",
       "point A 20,0,0; point A 0,0,0; point B 0,0,0; point B 30,0,0; point C 10,0,0; end point",
       "<move 20,0,0> <move 10,0,0> <click 0,0,0>", "result 4 point 0,0,0 tool B"},
      {"ranks: previous C, B chosen before, A never: A",
       "point A 20,0,0; point A 0,0,0; point B 0,0,0; point B 30,0,0; point C 10,0,0; end point",
       "<move 30,0,0> <move 10,0,0> <click 0,0,0>", "result 4 point 0,0,0 tool A"},
      {"ranks: both chosen, B's first choice later: B",
       "point A 20,0,0; point A 0,0,0; point B 0,0,0; point B 30,0,0; point C 10,0,0; end point",
       "<move 20,0,0> <move 30,0,0> <move 10,0,0> <click 0,0,0>", "result 4 point 0,0,0 tool B"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = pick(l_row.setup, l_row.input);
    // The handler prints an onPoint line too; the filter leaves the result line, and the size
    // check makes sure that the pick ended exactly once.
    std::vector<std::string> const l_printed = twtest::printedLines(l_run, "result");
    ASSERT_EQ(l_printed.size(), 1u) << twtest::transcriptOf(l_run);
    EXPECT_EQ(l_printed[0], l_row.result) << twtest::transcriptOf(l_run);
  }
}

// A typed point and a pointer move followed by a click have to go through the same snapping and
// constraints. The point 7,3,4 lies off every zone and constraint used here, so each setup has to
// change it.
TEST_F(PickHostTest, MoveThenClickGivesWhatTheTypedPointGives) {
  for (std::string const& l_setup :
       {std::string("point A 0,0,0; point B 10,0,0; nofree; end point"),
        std::string("segment A 0,0,0 10,0,0; line 0,0,0 0,0,10; end point"),
        std::string("point A 1,1,2; plane 2; end point")}) {
    SCOPED_TRACE(l_setup);
    std::vector<std::string> const l_typed = twtest::printedLines(pick(l_setup, "7,3,4"));
    // A click without coordinates is taken at the position of the last move.
    std::vector<std::string> const l_clicked =
        twtest::printedLines(pick(l_setup, "<move 7,3,4> <click>"));
    // The typed run is the reference, so it must have printed something before its last line is
    // used.
    ASSERT_FALSE(l_typed.empty());
    EXPECT_EQ(l_clicked.back(), l_typed.back());
  }
}

// The order of the entries matters: the colour is pushed before the point is drawn and popped
// right after it, and the thickness goes from 3 back to 1, so that later drawing does not inherit
// the tool's style.
TEST_F(PickHostTest, TheSnapToolDrawsInItsColourScope) {
  pick("point A 1,2,0; draw; end point", "<move 1,2,0> <escape>");
  std::vector<std::string> const l_drawn = drawn();
  auto const l_at = std::find(l_drawn.begin(), l_drawn.end(), "push-color 0x0000FF");
  // Asserted because the entries below are read from this position on.
  ASSERT_NE(l_at, l_drawn.end()) << ::testing::PrintToString(l_drawn);
  EXPECT_EQ(std::vector<std::string>(l_at, std::min(l_at + 7, l_drawn.end())),
            (std::vector<std::string>{"push-color 0x0000FF", "thickness 3",
                                      "point 1,2,0 color 0x0000FF", "pop-color 0x0000FF",
                                      "pop-color 0x000000", "push-color 0x000000", "thickness 1"}));
}

// Options can be given as Name=Value in one token or as name and value in two, as the last Draw
// shows. Each one calls onOption and the pick goes on; Redraw, a plain command, prints its own
// line first. Angle starts as Locked, so after Angle=Free the two Flips give Locked and then Free
// again.
TEST_F(PickHostTest, Options) {
  pf::RunResult const l_run =
      pick("", "Angle=Free Draw=Axes Redraw Flip Flip Draw PipesAndBents <escape>");
  EXPECT_EQ(twtest::printedLines(l_run),
            (std::vector<std::string>{
                "onOption Angle=Free Draw=PipesAndBents", "onOption Angle=Free Draw=Axes",
                "command Redraw", "onOption Angle=Free Draw=Axes",
                "onOption Angle=Locked Draw=Axes", "onOption Angle=Free Draw=Axes",
                "onOption Angle=Free Draw=PipesAndBents", "result 0 point unset tool -"}))
      << twtest::transcriptOf(l_run);
  std::vector<std::string> l_prompts;
  for (std::string l_record : l_run.records) {
    // Records are indented, so the copy is trimmed before its prefix is tested. A blank record
    // gives npos, which erases all of it and lets it fail the test.
    l_record.erase(0, l_record.find_first_not_of(' '));
    if (l_record.compare(0, 7, "prompt ") == 0) l_prompts.push_back(l_record);
  }
  ASSERT_GE(l_prompts.size(), 6u);
  // Index 1 is the prompt answered by the first token of the input; index 0 was shown before the
  // pick. A prompt displays the values from before its answer, so Angle=Free still appears beside
  // Angle=Locked here and shows as Free in the next one.
  EXPECT_EQ(l_prompts[1],
            "prompt \"Pick a point ( Redraw  Angle=Locked  Flip  Draw=PipesAndBents )\" "
            "Angle=Free");
  EXPECT_EQ(l_prompts[2],
            "prompt \"Pick a point ( Redraw  Angle=Free  Flip  Draw=PipesAndBents )\" Draw=Axes");
  // Flip changed the cell and added the options again: the toggle shows the cell.
  EXPECT_EQ(l_prompts[5], "prompt \"Pick a point ( Redraw  Angle=Locked  Flip  Draw=Axes )\" Flip");
}

// An exception thrown while an option is handled must end the command with a single alert and
// leave the document unchanged, whether it comes from the picker, from an empty callback or from
// reading the typed text.
TEST_F(PickHostTest, OptionFailuresEndTheCommandWithAnAlert) {
  struct Row {
    const char* name;
    std::string setup;
    std::string input;
    std::string message;
  };
  // The first two messages are fragments; the other three include the quotes of the alert and so
  // fix its whole text. DN80 fails under "nps" because the text is then read as NPS. DN7 can be
  // read, but it is no known size, and the message shows it in its formatted form 'DN 7'.
  for (Row const& l_row :
       {Row{"an option without an item", "stray", "Stray", "l_it != a_options.end()"},
        Row{"an item with an empty callback", "empty", "Empty", "call to empty boost::function"},
        Row{"a typed text that is no DN", "nd DN50,DN80", "NominalDiameter x",
            "\"Failed to parse DN value from 'x'.\""},
        Row{"a typed text that is no NPS", "nps; nd", "NominalDiameter DN80",
            "\"Failed to parse NPS value from 'DN80'.\""},
        Row{"a typed size that no key has", "nd DN50,DN80", "NominalDiameter DN7",
            "\"Unknown nominal size 'DN 7'.\""}}) {
    SCOPED_TRACE(l_row.name);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = pick(l_row.setup, l_row.input);
    std::vector<std::string> const l_messages = messageBoxes(l_run);
    ASSERT_EQ(l_messages.size(), 1u) << twtest::transcriptOf(l_run);
    EXPECT_NE(l_messages[0].find(l_row.message), std::string::npos) << l_messages[0];
    EXPECT_TRUE(has(l_run, "end PF_PickTest failure")) << twtest::transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// The option values the prompts showed, one text per prompt ("Pipes=ASME/Sch40 ...").
std::vector<std::string> shownValues(pf::RunResult const& p_run, std::string const& p_name) {
  // Prompts that do not show the option add nothing, so an index here need not match the index of
  // the prompt in the run.
  std::vector<std::string> l_values;
  for (std::string l_record : p_run.records) {
    l_record.erase(0, l_record.find_first_not_of(' '));
    if (l_record.compare(0, 7, "prompt ") != 0) continue;
    // The leading space keeps a name from matching the end of a longer one.
    std::size_t const l_at = l_record.find(" " + p_name + "=");
    // The closing parenthesis ends the option list, and the answer is recorded after it. In a
    // record ending in ")" Angle=Free the match may be the answer, which is not a shown value, so
    // a match beyond the parenthesis is skipped.
    if (l_at == std::string::npos || l_at > l_record.find(")")) continue;
    // The 2 accounts for the leading space and the "=": for " Bend=45 " the value starts 4 + 2 = 6
    // characters after l_at. It ends at the next space, so a value containing a space would be cut
    // short.
    std::size_t const l_from = l_at + p_name.size() + 2;
    l_values.push_back(l_record.substr(l_from, l_record.find(' ', l_from) - l_from));
  }
  return l_values;
}

// One whole script and its outcome. A leading "-" on the command makes options ask for typed text,
// without it they open a dialog, which an @answer line placed before the command replies to. The
// alerts are fragments, but their number must match exactly.
struct OptionRow {
  char const* name;
  std::string script;  // before "PF_PickTest" (answers), then the command line
  std::vector<std::string> printed;
  std::vector<std::string> alerts;  // texts of the alerts, in order
  std::string end;                  // the command's end record
};

TEST_F(PickHostTest, OptionsOverCataloguesDiametersAndAngles) {
  // Angles are matched by value, so 22.50 selects 22.5, while 23 and 4x5 are both reported as
  // unknown keys. After such a failure the remaining tokens are not handled: no Bend=45 is
  // printed. Cancelling differs by place: "!" at the typed prompt cancels the command without an
  // alert, whereas a cancelled chooser prints no new value, still calls onOption and lets the pick
  // continue. The edited angle 60 ends up in order between 45 and 90.
  std::vector<OptionRow> const l_rows = {
      {"scripted: a pipe class typed",
       "-PF_PickTest \"pipes\" Pipes \"ASME/Sch40\" <escape>",
       {"Pipes=ASME/Sch40", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"scripted: an unknown class is alerted and ends the command",
       "-PF_PickTest \"pipes\" Pipes \"ASME/Sch40\" Pipes X <escape>",
       {"Pipes=ASME/Sch40", "onOption Angle=Locked Draw=PipesAndBents"},
       {"Unknown key: 'X'.\\nValues offered: '"},
       "end PF_PickTest failure"},
      {"scripted: ! at the typed prompt cancels the command",
       "-PF_PickTest \"pipes\" Pipes !",
       {},
       {},
       "end PF_PickTest cancel"},
      {"scripted: 22.50 is the angle 22.5",
       "-PF_PickTest \"angles 22.5,45,90; bend\" Bend 22.50 Bend 45 <escape>",
       {"Bend=22.5", "onOption Angle=Locked Draw=PipesAndBents", "Bend=45",
        "onOption Angle=Locked Draw=PipesAndBents", "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"scripted: 23 is not offered: the command ends",
       "-PF_PickTest \"angles 22.5,45,90; bend\" Bend 22.50 Bend 23 Bend 45 <escape>",
       {"Bend=22.5", "onOption Angle=Locked Draw=PipesAndBents"},
       {"Unknown key: '23'.\\nValues offered: '22.5', '45', '90'.\""},
       "end PF_PickTest failure"},
      {"scripted: a text that is no angle names none either",
       "-PF_PickTest \"angles 22.5,45,90; bend\" Bend 4x5 <escape>",
       {},
       {"Unknown key: '4x5'.\\nValues offered: '22.5', '45', '90'.\""},
       "end PF_PickTest failure"},
      {"scripted: a diameter typed",
       "-PF_PickTest \"nd DN50,DN80\" NominalDiameter DN80 <escape>",
       {"NominalDiameter=DN80", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"scripted: a diameter not offered is alerted and ends the command",
       "-PF_PickTest \"nd DN50,DN80\" NominalDiameter DN65 <escape>",
       {},
       {"Unknown key: 'DN65'.\\nValues offered: 'DN50', 'DN80'.\""},
       "end PF_PickTest failure"},
      {"scripted: a text that is no diameter ends the command with the reader's error",
       "-PF_PickTest \"nd DN50,DN80\" NominalDiameter DN_abc",
       {},
       {"Failed to parse DN value from 'DN_abc'."},
       "end PF_PickTest failure"},
      {"scripted: NPS texts (3 is DN 80)",
       "-PF_PickTest \"nps; nd\" NominalDiameter 3 <escape>",
       {"NominalDiameter=3", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"interactive: the tree chooser lists ASME:Sch40",
       "@answer dialog 11008 tree 11014 \"ASME:Sch40\" ok\n"
       "PF_PickTest \"pipes\" Pipes <escape>",
       {"Pipes=ASME/Sch40", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"interactive: a cancelled chooser keeps the value and the pick goes on",
       "@answer dialog 11008 cancel\nPF_PickTest \"pipes; end point\" Pipes 1,2,0",
       {"onOption Angle=Locked Draw=PipesAndBents", "onPoint 1,2,0 tool -",
        "result 4 point 1,2,0 tool -"},
       {},
       "end PF_PickTest success"},
      {"interactive: the list chooser of diameters",
       "@answer dialog 11005 select 11009 \"DN80\" ok\n"
       "PF_PickTest \"nd DN50,DN80\" NominalDiameter <escape>",
       {"NominalDiameter=DN80", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
      {"interactive: the angle values edited",
       "@answer dialog 11007 set 11011=\"60\" click \"Add\" ok\n"
       "PF_PickTest \"angles 45,90; anglevalues\" AngleValues <escape>",
       {"AngleValues=45,60,90", "onOption Angle=Locked Draw=PipesAndBents",
        "result 0 point unset tool -"},
       {},
       "end PF_PickTest success"},
  };
  for (OptionRow const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Uses run() and not pick(), because the rows bring their own command line, with or without
    // the dash, and some need an answer line before it.
    pf::RunResult const l_run = run(l_row.script + "\n");
    EXPECT_EQ(twtest::printedLines(l_run), l_row.printed) << twtest::transcriptOf(l_run);
    std::vector<std::string> const l_messages = messageBoxes(l_run);
    // The sizes must agree before the loop indexes both lists. For a row without alerts this is
    // the check that no message box appeared.
    ASSERT_EQ(l_messages.size(), l_row.alerts.size()) << twtest::transcriptOf(l_run);
    for (std::size_t l_i = 0; l_i < l_messages.size(); ++l_i)
      EXPECT_NE(l_messages[l_i].find(l_row.alerts[l_i]), std::string::npos) << l_messages[l_i];
    EXPECT_TRUE(has(l_run, l_row.end)) << twtest::transcriptOf(l_run);
  }
}

// Each choice must be visible in the prompts that come after it, even when several options with
// different kinds of values share one prompt.
TEST_F(PickHostTest, OptionsShowTheirValues) {
  pf::RunResult const l_run =
      run("-PF_PickTest \"pipes; angles 22.5,45,90; bend; nd DN50,DN80\" Pipes \"ASME/Sch40\" "
          "Bend 45 NominalDiameter DN80 <escape>\n");
  std::vector<std::string> const l_pipes = shownValues(l_run, "Pipes");
  std::vector<std::string> const l_bends = shownValues(l_run, "Bend");
  std::vector<std::string> const l_nds = shownValues(l_run, "NominalDiameter");
  ASSERT_EQ(l_bends.size(), 4u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_pipes.back(), "ASME/Sch40");
  // The four prompts are those answered by Pipes, Bend, NominalDiameter and Escape. Bend starts at
  // the first angle offered, 22.5, and the 45 chosen at the second prompt shows from the third on.
  EXPECT_EQ(l_bends, (std::vector<std::string>{"22.5", "22.5", "45", "45"}));
  ASSERT_EQ(l_nds.size(), 4u);
  // The diameter is chosen at the third prompt, so DN80 is certain to show just in the last one.
  EXPECT_EQ(l_nds.back(), "DN80");
}

}  // namespace
