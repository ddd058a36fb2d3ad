// TW_Rotate through the headless host with the real plug-in on the sample catalog: an axis is
// chosen among the snap zones of the piping elements (a circle's axis, or the common axis of
// coaxial circles), then an angle typed or given by a reference point and a target point. The
// network is checked after each success, the document after each failure.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace rotate_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = "-_New\n-TWP_UseLayer \"Piping network\"\n";
std::string draw(std::string const& p_points, char const* p_size = "DN50") {
  return std::string("-_TW_CreatePipeline NominalDiameter ") + p_size + " Pipes \"ASME/Sch40\" " +
         p_points + " _Enter\n";
}
// Pipe #1 along x from a free end at the origin, an elbow, pipe #3 along y to a free end.
std::string const g_run = g_new + draw("0,0,0 2000,0,0 2000,1500,0");
// g_run with a tee on the free end of pipe #3: its run along y from 1500 to 1628, its branch
// circle at (1936,1564,0) facing -x.
std::string const g_tee = g_run + "-_TW_AddComponent 2000,1500,0 \"Tees/Equal\" 2000,1500,0\n";
// A pipe of 60, shorter than four times its radius (25).
std::string const g_short = g_new + draw("0,0,0 60,0,0");
std::string const g_76 = g_new + draw("0,0,0 76,0,0");
// A loop of four pipes and four elbows, DN80.
std::string const g_loop =
    g_new + draw("0,0,0 2000,0,0 2000,1500,0", "DN80") +
    "-_TW_CreatePipeline 2000,1500,0 2000,2500,0 -1000,2500,0 -1000,0,0 0,0,0\n";

std::vector<std::string> const g_runLines = {"element #1 pipe layer 1",
                                             "  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                             "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0",
                                             "element #2 elbow layer 1",
                                             "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1",
                                             "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
                                             "element #3 pipe layer 1",
                                             "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1",
                                             "  cc 1 (2000,1500,0)[0,1,0] ND50 free"};

// The text with every number of its words (numbers separated by commas) rounded to 10^-6.
std::string rounded(std::string const& p_text) {
  std::string l_out;
  std::size_t l_at = 0;
  while (l_at <= p_text.size()) {
    std::size_t const l_end = std::min(p_text.find(' ', l_at), p_text.size());
    std::string const l_word = p_text.substr(l_at, l_end - l_at);
    std::string l_numbers;
    bool l_all = !l_word.empty();
    for (std::size_t l_from = 0; l_all && l_from <= l_word.size();) {
      std::size_t const l_comma = std::min(l_word.find(',', l_from), l_word.size());
      std::string const l_part = l_word.substr(l_from, l_comma - l_from);
      char* l_stop = nullptr;
      double const l_value = std::strtod(l_part.c_str(), &l_stop);
      l_all = !l_part.empty() && l_stop == l_part.c_str() + l_part.size() &&
              l_part.find_first_of("0123456789") != std::string::npos;
      char l_buffer[32];
      std::snprintf(l_buffer, sizeof l_buffer, "%.10g", std::round(l_value * 1e6) / 1e6 + 0.0);
      l_numbers += (l_from ? "," : "") + std::string(l_buffer);
      l_from = l_comma + 1;
    }
    l_out += (l_at ? " " : "") + (l_all ? l_numbers : l_word);
    l_at = l_end + 1;
  }
  return l_out;
}

class RotateTest : public twtest::SampleHostTest {
 protected:
  // The serials of the piping elements, in document order.
  std::vector<std::string> serials() {
    std::vector<std::string> l_serials;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"), "element #"))
      l_serials.push_back(l_line.substr(8, l_line.find(' ', 8) - 8));
    return l_serials;
  }
  static std::string outcome(pf::RunResult const& p_run) {
    std::vector<std::string> const l_ends = containing(p_run, "end TW_Rotate");
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  // What the run drew in the colour, or in any colour for an empty one (its colour and
  // thickness left out), from the draw log.
  std::vector<std::string> drawnIn(std::size_t p_start, std::string const& p_color) {
    std::vector<std::string> l_drawn;
    std::string const l_colour = " color " + p_color;
    for (auto l_it = host().drawLog().begin() + static_cast<long>(p_start);
         l_it != host().drawLog().end(); ++l_it) {
      std::size_t const l_at = l_it->find(l_colour);
      if (l_at == std::string::npos) continue;
      std::string l_text = l_it->substr(0, l_at);
      // An object's placement is left out with its colour.
      std::size_t const l_xform = l_text.find(" xform ");
      if (l_xform != std::string::npos) l_text.erase(l_xform);
      l_drawn.push_back(rounded(l_text));
    }
    return l_drawn;
  }
};

// What a snap tool draws: its circles, then its element, then its axis line (none for a circle).
std::vector<std::string> tool(std::vector<std::string> const& p_circles, std::size_t p_element,
                              std::string const& p_line,
                              std::vector<std::string> const& p_serials) {
  std::vector<std::string> l_drawn;
  for (std::string const& l_circle : p_circles) l_drawn.push_back("circle " + l_circle);
  l_drawn.push_back("object " + p_serials.at(p_element - 1));
  if (!p_line.empty()) l_drawn.push_back("line " + p_line);
  return l_drawn;
}

// The zones: every element offers a zone along each circle's axis, a radius each way (a joined
// circle's only inwards, a short group's a quarter of its length inwards), and one along each
// common axis of coaxial circles between its end zones. The cursor's zone is highlighted.
TEST_F(RotateTest, EveryAxisOfEveryElementIsAZone) {
  std::string const l_origin = "0,0,0 normal -1,0,0 radius 25";
  std::string const l_joint = "1950,0,0 normal 1,0,0 radius 25";
  std::string const l_elbowIn = "1950,0,0 normal -1,0,0 radius 25";
  std::string const l_teeIn = "2000,1500,0 normal 0,-1,0 radius 25";
  std::string const l_teeOut = "2000,1628,0 normal 0,1,0 radius 25";
  std::string const l_branch = "1936,1564,0 normal -1,0,0 radius 25";
  std::string const l_pipeEnd = "2000,1500,0 normal 0,1,0 radius 25";
  std::string const l_shortEnd = "60,0,0 normal 1,0,0 radius 25";
  // The axis tools: their circles and lines.
  std::vector<std::string> const l_pipe = {l_origin, l_joint}, l_run = {l_teeIn, l_teeOut},
                                 l_short = {l_origin, l_shortEnd};
  char const* const l_pipeLine = "0,0,0 1950,0,0";
  char const* const l_runLine = "2000,1500,0 2000,1628,0";
  char const* const l_shortLine = "0,0,0 60,0,0";
  struct Row {
    char const* name;
    std::string const* fixture;
    char const* cursor;
    std::vector<std::string> circles;  // of the highlighted tool
    std::size_t element;               // its element, in document order
    char const* line = "";             // its axis line, or empty for a circle
    char const* settings = "";         // run before, and their undoing after
    char const* reset = "";
  } const l_rows[] = {
      {"a pipe's axis between its end zones", &g_run, "1000,0,0", l_pipe, 1, l_pipeLine},
      {"the axis zone starts a radius in", &g_run, "30,0,0", l_pipe, 1, l_pipeLine},
      {"a free end inwards", &g_run, "20,0,0", {l_origin}, 1},
      {"a free end a radius out", &g_run, "-20,0,0", {l_origin}, 1},
      {"a joined end inside its pipe", &g_run, "1940,0,0", {l_joint}, 1},
      {"past a joined end: the elbow's circle", &g_run, "1960,0,0", {l_elbowIn}, 2},
      {"a tee's run axis", &g_tee, "2000,1564,0", l_run, 4, l_runLine},
      {"a tee's joined run circle inside only", &g_tee, "2000,1510,0", {l_teeIn}, 4},
      {"before the tee: the pipe's joined end", &g_tee, "2000,1490,0", {l_pipeEnd}, 3},
      {"a tee's free run circle a radius out", &g_tee, "2000,1645,0", {l_teeOut}, 4},
      {"a tee's branch circle", &g_tee, "1950,1564,0", {l_branch}, 4},
      {"a tee's branch circle a radius out", &g_tee, "1915,1564,0", {l_branch}, 4},
      // Zones of 15 inwards, a quarter of the length, leave the middle half to the axis.
      {"a short large group: its axis keeps half", &g_short, "20,0,0", l_short, 1, l_shortLine},
      {"a short large group: a quarter zone", &g_short, "10,0,0", {l_origin}, 1},
      {"a short large group: the other quarter zone", &g_short, "50,0,0", {l_shortEnd}, 1},
      // With a tolerance of 20 the pipe of 76 is shorter than four tolerances: its middle is
      // nearest to its first circle's zone.
      {"coaxial circles closer than four tolerances: no axis zone",
       &g_76,
       "38,0,0",
       {l_origin},
       1,
       "",
       "-_Options _Units _AbsoluteTolerance=20 _Enter\n",
       "-_Options _Units _AbsoluteTolerance=0.001 _Enter\n"},
  };
  std::string const* l_drawn = nullptr;
  std::vector<std::string> l_serials;
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    if (l_drawn != l_row.fixture) {
      run(*l_row.fixture);
      l_drawn = l_row.fixture;
      l_serials = serials();
    }
    run(l_row.settings);
    std::size_t const l_start = host().drawLog().size();
    pf::RunResult const l_run = run("@setting tracking-color 0x00FF80\n-_TW_Rotate <move " +
                                    std::string(l_row.cursor) + "> <escape>\n");
    run(l_row.reset);
    EXPECT_EQ(outcome(l_run), "end TW_Rotate cancel") << transcriptOf(l_run);
    EXPECT_EQ(drawnIn(l_start, "0x00FF80"),
              tool(l_row.circles, l_row.element, l_row.line, l_serials));
  }
}

// With a component selected only its zones are offered: a point on a pipe's axis snaps to the
// tee.
TEST_F(RotateTest, ASelectionLimitsTheZones) {
  run(g_tee);
  std::vector<std::string> const l_serials = serials();
  std::size_t const l_start = host().drawLog().size();
  pf::RunResult const l_run = run("@select " + l_serials[3] +
                                  "\n@setting tracking-color 0x00FF80\n"
                                  "-_TW_Rotate <move 2000,1000,0> <escape>\n");
  EXPECT_EQ(outcome(l_run), "end TW_Rotate cancel") << transcriptOf(l_run);
  EXPECT_EQ(drawnIn(l_start, "0x00FF80"),
            tool({"2000,1500,0 normal 0,-1,0 radius 25"}, 4, "", l_serials));
}

// The network of g_run turned by a quarter about pipe #1's axis (x through the origin, facing
// -x): the elbow and pipe #3 go down along -z (right-hand rule about -x).
std::vector<std::string> const g_runDown = {"element #1 pipe layer 1",
                                            "  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                            "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0",
                                            "element #2 elbow layer 1",
                                            "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1",
                                            "  cc 1 (2000,0,-50)[0,0,-1] ND50 #3 0",
                                            "element #3 pipe layer 1",
                                            "  cc 0 (2000,0,-50)[0,0,1] ND50 #2 1",
                                            "  cc 1 (2000,0,-1500)[0,0,-1] ND50 free"};

// The lines followed by more lines.
std::vector<std::string> joined(std::vector<std::string> p_lines,
                                std::vector<std::string> const& p_more) {
  p_lines.insert(p_lines.end(), p_more.begin(), p_more.end());
  return p_lines;
}
// The tee of g_tee, turned a quarter about its branch axis (-x through (1936,1564,0)) alone,
// its run circles free; before it, g_run with pipe #3's end free.
std::vector<std::string> const g_teeTurnedAlone =
    joined(g_runLines,
           {"element #4 component layer 1", "  cc 0 (2000,1564,64)[0,0,1] ND50 free",
            "  cc 1 (2000,1564,-64)[0,0,-1] ND50 free", "  cc 2 (1936,1564,0)[-1,0,0] ND50 free"});

TEST_F(RotateTest, AnElementTurnsAboutTheChosenAxis) {
  struct Row {
    char const* name;
    std::string const* fixture;
    std::string input;
    std::vector<std::string> network;
  } const l_rows[] = {
      {"90 at the reference prompt, neighbours turning: right-hand rule about the axis", &g_run,
       "RotateNeighbours=True -20,0,0 90", g_runDown},
      {"the same with the option toggled by its name", &g_run, "RotateNeighbours -20,0,0 90",
       g_runDown},
      {"0: a zero turn, every circle joined again", &g_run, "RotateNeighbours=True -20,0,0 0",
       g_runLines},
      {"0 without the neighbours: the turned circles join again where they are", &g_run,
       "1960,0,0 0", g_runLines},
      {"a pipe about its own axis: both ends stay", &g_run, "RotateNeighbours=True 1000,0,0 90",
       g_runLines},
      {"an elbow alone about its joined circle: that circle stays joined, the other is free",
       &g_run,
       "1960,0,0 90",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,0,-50)[0,0,-1] ND50 free",
        "element #3 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 free",
        "  cc 1 (2000,1500,0)[0,1,0] ND50 free"}},
      {"the elbow with its neighbours: the pipe behind it follows", &g_run,
       "RotateNeighbours=True 1960,0,0 90", g_runDown},
      {"a tee about its branch axis, alone", &g_tee, "1950,1564,0 90", g_teeTurnedAlone},
      {"an angle at the target prompt keeps the reference and ignores the mouse", &g_tee,
       "1950,1564,0 1950,1600,0 <move 1950,1564,50> 90", g_teeTurnedAlone},
      {"a reference point on the axis is refused, the angle then typed", &g_tee,
       "1950,1564,0 1950,1564,0 90", g_teeTurnedAlone},
      // From +y to +z about -x is a quarter turn back.
      {"a reference point and a target point",
       &g_tee,
       "1950,1564,0 1950,1600,0 1950,1564,50",
       {"element #1 pipe layer 1", "  cc 0 (0,0,0)[-1,0,0] ND50 free",
        "  cc 1 (1950,0,0)[1,0,0] ND50 #2 0", "element #2 elbow layer 1",
        "  cc 0 (1950,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (2000,50,0)[0,1,0] ND50 #3 0",
        "element #3 pipe layer 1", "  cc 0 (2000,50,0)[0,-1,0] ND50 #2 1",
        "  cc 1 (2000,1500,0)[0,1,0] ND50 free", "element #4 component layer 1",
        "  cc 0 (2000,1564,-64)[0,0,-1] ND50 free", "  cc 1 (2000,1564,64)[0,0,1] ND50 free",
        "  cc 2 (1936,1564,0)[-1,0,0] ND50 free"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(*l_row.fixture);
    pf::RunResult const l_run = run("-_TW_Rotate " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), "end TW_Rotate success") << transcriptOf(l_run);
    EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_TRUE(doc().SelectedObjects().empty());
    EXPECT_EQ(checkedElements(), l_row.network);
  }
}

// The prompts of a run: the refused reference point asks again; the option chosen at the axis
// is shown at both prompts of the angle.
TEST_F(RotateTest, ThePromptsFollowTheAngle) {
  run(g_tee);
  pf::RunResult const l_run =
      run("-_TW_Rotate RotateNeighbours=True 1950,1564,0 1950,1564,0 1950,1600,0 -90\n");
  EXPECT_EQ(outcome(l_run), "end TW_Rotate success") << transcriptOf(l_run);
  std::vector<std::string> l_prompts;
  for (std::string const& l_record : containing(l_run, "prompt \""))
    l_prompts.push_back(
        l_record.substr(l_record.find('"') + 1, l_record.rfind('"') - l_record.find('"') - 1));
  EXPECT_EQ(l_prompts,
            (std::vector<std::string>{
                "Select object to rotate ( RotateNeighbours=False )",
                "Select object to rotate ( RotateNeighbours=True )",
                "Pick reference point or enter angle value (in degrees) ( RotateNeighbours=True )",
                "Pick reference point or enter angle value (in degrees) ( RotateNeighbours=True )",
                "Pick transformed point or enter angle value (in degrees) ( RotateNeighbours=True "
                ")"}))
      << transcriptOf(l_run);
}

// In a loop every circle of an elbow leads round to the other: the option is not offered and
// the elbow turns alone, its turned circle left free.
TEST_F(RotateTest, ALoopHidesTheNeighbours) {
  run(g_loop);
  std::vector<std::string> const l_before = checkedElements();
  pf::RunResult const l_run = run("-_TW_Rotate RotateNeighbours=True 1930,0,0 90\n");
  EXPECT_EQ(outcome(l_run), "end TW_Rotate success") << transcriptOf(l_run);
  EXPECT_FALSE(has(l_run, "prompt \"Pick reference point or enter angle value (in degrees) ( "))
      << transcriptOf(l_run);
  std::vector<std::string> const l_after = checkedElements();
  // The circles' places, sorted; and the free ones.
  auto const places = [](std::vector<std::string> const& p_lines, bool p_free) {
    std::vector<std::string> l_places;
    for (std::string const& l_line : p_lines)
      if (l_line.rfind("  cc ", 0) == 0 && (!p_free || l_line.find(" free") != std::string::npos))
        l_places.push_back(l_line.substr(7, l_line.find(" ND") - 7));
    std::sort(l_places.begin(), l_places.end());
    return l_places;
  };
  // The elbow's circle at (2000,80,0) turned down to (2000,0,-80); it and the pipe it left are
  // free, nothing else moved.
  std::vector<std::string> l_expected = places(l_before, false);
  auto const l_turned = std::find(l_expected.begin(), l_expected.end(), "(2000,80,0)[0,1,0]");
  ASSERT_NE(l_turned, l_expected.end()) << ::testing::PrintToString(l_before);
  *l_turned = "(2000,0,-80)[0,0,-1]";
  std::sort(l_expected.begin(), l_expected.end());
  EXPECT_EQ(places(l_after, false), l_expected) << ::testing::PrintToString(l_after);
  EXPECT_EQ(places(l_after, true),
            (std::vector<std::string>{"(2000,0,-80)[0,0,-1]", "(2000,80,0)[0,-1,0]"}))
      << ::testing::PrintToString(l_after);
}

// While the target point moves the turned objects are drawn in the change colour and the angle
// shows in the number pane, signed as a typed angle: typing it gives the same turn.
TEST_F(RotateTest, ThePickedAngleShowsAsTheTypedOne) {
  run(g_run);
  pf::RunResult const l_picked =
      run("-_TW_Rotate RotateNeighbours=True -20,0,0 <move -20,100,0> -20,100,0 <move -20,0,100> "
          "-20,0,100\n");
  EXPECT_EQ(outcome(l_picked), "end TW_Rotate success") << transcriptOf(l_picked);
  std::vector<std::string> l_numbers;
  for (std::string const& l_status : host().statusLog())
    if (l_status.rfind("number ", 0) == 0) l_numbers.push_back(rounded(l_status));
  // Each mapping of the target point (the move, the click, the picked point) shows it.
  ASSERT_FALSE(l_numbers.empty());
  EXPECT_EQ(l_numbers, std::vector<std::string>(l_numbers.size(), "number -90"));
  std::vector<std::string> const l_network = checkedElements();
  run(g_run);
  pf::RunResult const l_typed = run("-_TW_Rotate RotateNeighbours=True -20,0,0 -90\n");
  EXPECT_EQ(outcome(l_typed), "end TW_Rotate success") << transcriptOf(l_typed);
  EXPECT_EQ(checkedElements(), l_network);
  EXPECT_NE(l_network, g_runLines);
}

// The preview before the reference point: the rotation circle and the line to the cursor, the
// element and its turning circles in the selected-object colour; after it the element and its
// neighbours turned in the change colour.
TEST_F(RotateTest, TheRotationIsPreviewed) {
  run(g_run);
  std::vector<std::string> const l_serials = serials();
  std::size_t const l_start = host().drawLog().size();
  run("@setting selected-color 0x00FF00\n"
      "-_TW_Rotate RotateNeighbours=True 1960,0,0 <move 1960,100,0> 1960,100,0 "
      "<move 1960,0,100> <escape>\n");
  std::vector<std::string> const l_any = drawnIn(l_start, "");
  for (char const* l_text :
       {"circle 1960,0,0 normal -1,0,0 radius 100", "line 1960,0,0 1960,100,0"})
    EXPECT_NE(std::find(l_any.begin(), l_any.end(), l_text), l_any.end())
        << l_text << "\n"
        << ::testing::PrintToString(l_any);
  std::vector<std::string> const l_selected = drawnIn(l_start, "0x00FF00");
  for (std::string const& l_text :
       {"object " + l_serials[1], std::string("circle 2000,50,0 normal 0,-1,0 radius 25")})
    EXPECT_NE(std::find(l_selected.begin(), l_selected.end(), l_text), l_selected.end())
        << l_text << "\n"
        << ::testing::PrintToString(l_selected);
  std::vector<std::string> const l_turned = drawnIn(l_start, "0xC80C00");
  EXPECT_EQ(l_turned,
            (std::vector<std::string>{"object " + l_serials[2], "object " + l_serials[1]}));
}

TEST_F(RotateTest, EveryFailureLeavesTheModelAsItWas) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    char const* outcome;
    std::vector<std::string> messages;  // parts of the message boxes, in order
  } const l_rows[] = {
      {"cancelled at the axis", g_run, "<escape>", "end TW_Rotate cancel", {}},
      {"cancelled at the reference point", g_run, "1960,0,0 <escape>", "end TW_Rotate cancel", {}},
      {"cancelled at the target point",
       g_run,
       "1960,0,0 1960,100,0 <move 1960,0,100> <escape>",
       "end TW_Rotate cancel",
       {}},
      {"Enter at the axis", g_run, "_Enter", "end TW_Rotate failure", {"No piping element found"}},
      {"no piping element", g_new, "", "end TW_Rotate failure", {"No piping element found"}},
      {"a turned neighbour on another piping layer",
       g_new + "-TWP_UseLayer \"Piping network::B\"\n-TWP_UseLayer \"Piping network\"\n"
               "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
               "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 2\n"
               "-PF_Link 1 1 2 0\n",
       "RotateNeighbours=True -10,0,0 90",
       "end TW_Rotate failure",
       {"\"Connect failure\"", "!p_neighboursTransformed"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("-_TW_Rotate " + l_row.input + "\n");
    EXPECT_EQ(outcome(l_run), l_row.outcome) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

// A turn with its neighbours is undone in one step.
TEST_F(RotateTest, OneUndoTakesTheTurnBack) {
  run(g_tee);
  pf::testing::DocumentSnapshot const l_before(doc());
  std::vector<std::string> const l_network = checkedElements();
  pf::RunResult const l_run = run("-_TW_Rotate RotateNeighbours=True 1950,1564,0 90\n_Undo\n");
  EXPECT_EQ(outcome(l_run), "end TW_Rotate success") << transcriptOf(l_run);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << transcriptOf(l_run);
  EXPECT_EQ(checkedElements(), l_network);
}

}  // namespace

}  // namespace rotate_test
