// TW_Avoidance through the headless host with the real plug-in on the sample catalog: a pipe is
// chosen on its axis (the end nearer to the point is the origin), then the reference point (a
// typed distance) and the target point shape a detour of four elbows. The checkers' rules run on
// the real solver through the probe. The network is checked after each success, the document
// after each failure.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "component_edits.h"

namespace avoidance_test {

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_new = twtest::g_newPipingModel;
std::string const g_sr = "Elbows \"CurvatureFactor:1.0xDN:ASME/Sch40\" ";
std::string draw(std::string const& p_points) {
  return "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" " + g_sr + p_points +
         " _Enter\n";
}
// Pipe #1 along x from a free end at the origin to an SR elbow (radius 50) at 2000, then a pipe
// along y to a free end.
std::string const g_run = g_new + draw("0,0,0 2000,0,0 2000,1500,0");
// The same turned upright: the first pipe along z.
std::string const g_upright = g_new + draw("0,0,0 0,0,2000 1500,0,2000");
// A pipe of 60: shorter than four tangent lengths of any elbow family of the catalogue.
std::string const g_short = g_new + draw("0,0,0 60,0,0");
// g_run with a separate pipe of 150 at y = 500.
std::string const g_runAndShort = g_run + draw("0,500,0 150,500,0");
std::string avoid(std::string const& p_input) { return "-_TW_Avoidance " + p_input + "\n"; }
std::string angleValues(std::vector<std::string> const& p_added) {
  std::string l_answer = "@answer dialog 11007";
  for (std::string const& l_angle : p_added)
    l_answer += " set 11011=\"" + l_angle + "\" click \"Add\"";
  return l_answer + " ok\n";
}

// The untouched elbow and pipe of g_run.
std::vector<std::string> const g_runTail = {"elbow 1950,0,0 2000,50,0",
                                            "pipe 2000,50,0 2000,1500,0 free"};

class AvoidanceTest : public twtest::ComponentEditTest {
 protected:
  // The checked network's elements as "KIND CENTRE [free] CENTRE [free]", in document order;
  // every circle is of DN50 and every element on layer 1.
  std::vector<std::string> pieces() {
    std::vector<std::string> l_pieces;
    for (std::string const& l_line : checkedElements()) {
      if (l_line.rfind("element ", 0) == 0) {
        EXPECT_NE(l_line.find(" layer 1"), std::string::npos) << l_line;
        l_pieces.push_back(l_line.find(" pipe ") != std::string::npos ? "pipe" : "elbow");
        continue;
      }
      std::size_t const l_open = l_line.find('(');
      EXPECT_NE(l_line.find("] ND50 "), std::string::npos) << l_line;
      l_pieces.back() += " " + l_line.substr(l_open + 1, l_line.find(')') - l_open - 1);
      if (l_line.compare(l_line.size() - 5, 5, " free") == 0) l_pieces.back() += " free";
    }
    return l_pieces;
  }
  // The pipe classes of the solids, as printed by PF_Solids.
  std::set<std::string> classes() {
    std::set<std::string> l_classes;
    for (std::string const& l_line : printedLines(run("-PF_Solids\n"), "solid "))
      l_classes.insert(l_line.substr(l_line.find(" class ")));
    return l_classes;
  }
};

// The checkers on the real solver: domains at the exact lengths, the right angle with its
// unbounded depth, a cosine within 2^-32 of 0, obtuse angles refused, C pinned by the reference
// with the depth free; numbers asked within a domain with a gap; a typed depth; and the closed
// feasibility formulas agreeing with the posted constraints over seeded cases.
TEST_F(AvoidanceTest, CheckersFollowTheirDomainsOnTheSolver) {
  pf::RunResult const l_run =
      run("-TWP_AvoidanceCheckers \"table\"\n"
          "-TWP_AvoidanceCheckers \"ask\" 1.5 1.0000001 2.5 !\n"
          "-TWP_AvoidanceCheckers \"depth\" 300\n");
  EXPECT_EQ(printedLines(l_run),
            (std::vector<std::string>{
                "right on 4d: s [100, 100] x [300, 300] h [200, inf] l [200, 200] m [200, 200]",
                "60 on 4(c+1)d: s [100, 100] x [400, 400] h [173.205, 173.205] l [400, 400] m "
                "[300, 300] C point",
                "60 shorter: none", "cos within 2^-32 of 0: cot 0 A 300,0 B 300,250 B above A yes",
                "120: none",
                "right at s = L - 3d: x [900, 900] C half-line 100,500 -> 900,500 100,50 -> "
                "900,200",
                "none", "taken 1", "taken 2.5", "none", "assigned [300, 300]"}))
      << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {"Avoidance with obtuse angles is disabled.",
                                    "Entered value is not in the specified domain."}));
  EXPECT_TRUE(has(l_run, "prompt \"Enter depth [200, inf]\" 300"));
  std::vector<std::string> const l_seeded =
      printedLines(run("-TWP_AvoidanceCheckers \"seeded\" 600\n"));
  ASSERT_EQ(l_seeded.size(), 1u) << l_seeded.front();
  // Most cases are far from a bound; some of them are feasible.
  unsigned l_robust = 0, l_agree = 0, l_feasible = 0;
  ASSERT_EQ(std::sscanf(l_seeded.front().c_str(), "seeded %u agree %u feasible %u", &l_robust,
                        &l_agree, &l_feasible),
            3)
      << l_seeded.front();
  EXPECT_EQ(l_agree, l_robust);
  EXPECT_GT(l_robust, 590u);
  EXPECT_GT(l_feasible, 50u);
}

// Detours made: four elbows and at most five pipes of the old size, layer and class along the
// chosen end, A, B, C, D and the far end; the far end's neighbour joined again, the free end
// left free. The end nearer to the pick is the origin; a typed distance gives the reference (s
// in "Vertex", the middle in "Middle"), clamped to what the elbows allow; a fixed depth or span
// holds whatever the target; "Plane" Fixed takes the plane at the first click; another elbow
// family; with ortho on, the plane through the axis at the nearest ortho step.
TEST_F(AvoidanceTest, ADetourReplacesThePipeAndKeepsItsNeighbours) {
  struct Row {
    char const* name;
    std::string fixture;
    std::string input;
    std::vector<std::string> pieces;
  };
  std::vector<std::string> const l_upright = {"elbow 0,0,1950 50,0,2000",
                                              "pipe 50,0,2000 1500,0,2000 free"};
  auto const l_with = [](std::vector<std::string> p_head, std::vector<std::string> const& p_tail) {
    p_head.insert(p_head.begin(), p_tail.begin(), p_tail.end());
    return p_head;
  };
  // The detour from pipe #1's far end: picked near it, or at the middle (the last circle).
  std::vector<std::string> const l_fromFarEnd = l_with(
      {"pipe 1950,0,0 1500,0,0", "elbow 1500,0,0 1450,50,0", "pipe 1450,50,0 1450,250,0",
       "elbow 1450,250,0 1400,300,0", "pipe 1400,300,0 1050,300,0", "elbow 1050,300,0 1000,250,0",
       "pipe 1000,250,0 1000,50,0", "elbow 1000,50,0 950,0,0", "pipe 950,0,0 0,0,0 free"},
      g_runTail);
  std::vector<Row> const l_rows = {
      {"vertex at a typed distance from the end nearer to the pick", g_run,
       avoid("100,0,0 " + g_sr + "500 1000,300,0"),
       l_with(
           {"pipe 0,0,0 free 450,0,0", "elbow 450,0,0 500,50,0", "pipe 500,50,0 500,250,0",
            "elbow 500,250,0 550,300,0", "pipe 550,300,0 950,300,0", "elbow 950,300,0 1000,250,0",
            "pipe 1000,250,0 1000,50,0", "elbow 1000,50,0 1050,0,0", "pipe 1050,0,0 1950,0,0"},
           g_runTail)},
      {"picked near the far end: that end is the origin", g_run,
       avoid("1900,0,0 " + g_sr + "500 1000,300,0"), l_fromFarEnd},
      {"picked at the middle: the last circle is the origin", g_run,
       avoid("975,0,0 " + g_sr + "500 1000,300,0"), l_fromFarEnd},
      {"middle: symmetric about the reference", g_run,
       avoid("100,0,0 " + g_sr + "Pick=Middle 1000 1200,300,0"),
       l_with(
           {"pipe 0,0,0 free 750,0,0", "elbow 750,0,0 800,50,0", "pipe 800,50,0 800,250,0",
            "elbow 800,250,0 850,300,0", "pipe 850,300,0 1150,300,0", "elbow 1150,300,0 1200,250,0",
            "pipe 1200,250,0 1200,50,0", "elbow 1200,50,0 1250,0,0", "pipe 1250,0,0 1950,0,0"},
           g_runTail)},
      {"a fixed depth", g_run, avoid("100,0,0 " + g_sr + "Depth 400 500 1000,100,0"),
       l_with(
           {"pipe 0,0,0 free 450,0,0", "elbow 450,0,0 500,50,0", "pipe 500,50,0 500,350,0",
            "elbow 500,350,0 550,400,0", "pipe 550,400,0 950,400,0", "elbow 950,400,0 1000,350,0",
            "pipe 1000,350,0 1000,50,0", "elbow 1000,50,0 1050,0,0", "pipe 1050,0,0 1950,0,0"},
           g_runTail)},
      {"a fixed span: C on D.x = s + 600", g_run,
       avoid("100,0,0 " + g_sr + "Length 600 500 1000,300,0"),
       l_with(
           {"pipe 0,0,0 free 450,0,0", "elbow 450,0,0 500,50,0", "pipe 500,50,0 500,250,0",
            "elbow 500,250,0 550,300,0", "pipe 550,300,0 1050,300,0", "elbow 1050,300,0 1100,250,0",
            "pipe 1100,250,0 1100,50,0", "elbow 1100,50,0 1150,0,0", "pipe 1150,0,0 1950,0,0"},
           g_runTail)},
      {"a click on the axis gives no detour: the pick goes on", g_run,
       avoid("100,0,0 " + g_sr + "500 1000,0,0 1000,300,0"),
       l_with(
           {"pipe 0,0,0 free 450,0,0", "elbow 450,0,0 500,50,0", "pipe 500,50,0 500,250,0",
            "elbow 500,250,0 550,300,0", "pipe 550,300,0 950,300,0", "elbow 950,300,0 1000,250,0",
            "pipe 1000,250,0 1000,50,0", "elbow 1000,50,0 1050,0,0", "pipe 1050,0,0 1950,0,0"},
           g_runTail)},
      {"the plane fixed by the first click", g_run,
       avoid("100,0,0 " + g_sr + "500 Plane=Fixed 1000,0,300 1000,150,300"),
       l_with(
           {"pipe 0,0,0 free 450,0,0", "elbow 450,0,0 500,0,50", "pipe 500,0,50 500,0,250",
            "elbow 500,0,250 550,0,300", "pipe 550,0,300 950,0,300", "elbow 950,0,300 1000,0,250",
            "pipe 1000,0,250 1000,0,50", "elbow 1000,0,50 1050,0,0", "pipe 1050,0,0 1950,0,0"},
           g_runTail)},
      {"LR elbows (radius 75)", g_run,
       avoid("100,0,0 Elbows \"CurvatureFactor:1.5xDN:ASME/Sch40\" 500 1000,300,0"),
       l_with(
           {"pipe 0,0,0 free 425,0,0", "elbow 425,0,0 500,75,0", "pipe 500,75,0 500,225,0",
            "elbow 500,225,0 575,300,0", "pipe 575,300,0 925,300,0", "elbow 925,300,0 1000,225,0",
            "pipe 1000,225,0 1000,75,0", "elbow 1000,75,0 1075,0,0", "pipe 1075,0,0 1950,0,0"},
           g_runTail)},
      {"ortho at 45 degrees: the plane at 45 degrees, not through the cursor", g_upright,
       "@setting ortho on\n@setting ortho-angle 45\n" +
           avoid("0,0,100 " + g_sr + "500 300,280,1000"),
       l_with(
           {"pipe 0,0,0 free 0,0,450", "elbow 0,0,450 35.3553,35.3553,500",
            "pipe 35.3553,35.3553,500 254.645,254.645,500", "elbow 254.645,254.645,500 290,290,550",
            "pipe 290,290,550 290,290,950", "elbow 290,290,950 254.645,254.645,1000",
            "pipe 254.645,254.645,1000 35.3553,35.3553,1000", "elbow 35.3553,35.3553,1000 0,0,1050",
            "pipe 0,0,1050 0,0,1950"},
           l_upright)},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.fixture);
    std::set<std::string> const l_classes = classes();
    pf::RunResult const l_run = run(l_row.input);
    ASSERT_EQ(outcome(l_run, "TW_Avoidance"), "end TW_Avoidance success") << transcriptOf(l_run);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pieces(), l_row.pieces);
    EXPECT_EQ(classes(), l_classes);
  }
}

// "Angle" offers the angle values up to 90 degrees that the reference allows, and only when
// there is a choice; the detour starts at the first possible one, ascending.
TEST_F(AvoidanceTest, TheAngleOptionOffersThePossibleAnglesUpTo90) {
  run(g_runAndShort);
  // Only 90 (120 is obtuse): no "Angle" option.
  pf::RunResult const l_obtuse =
      run(angleValues({"120"}) + avoid("100,0,0 " + g_sr + "AngleValues !"));
  EXPECT_EQ(outcome(l_obtuse, "TW_Avoidance"), "end TW_Avoidance cancel");
  EXPECT_TRUE(has(l_obtuse, "dialog 11007"));
  for (std::string const& l_prompt : containing(l_obtuse, "prompt \"Pick reference point"))
    EXPECT_EQ(l_prompt.find("Angle="), std::string::npos) << l_prompt;
  // 90 does not fit the short pipe, 120 is tried and refused.
  std::vector<std::string> const l_before = pieces();
  pf::RunResult const l_tooShort = run(avoid("10,500,0"));
  EXPECT_EQ(outcome(l_tooShort, "TW_Avoidance"), "end TW_Avoidance failure");
  EXPECT_TRUE(showsMessages(l_tooShort, {"\"Alert\" \"Avoidance with obtuse angles is disabled.\"",
                                         "\"Avoidance failure\" \"Pipe too short\""}));
  EXPECT_EQ(pieces(), l_before);
  // 30, 45, 90 and 120: the detour starts at 30; 1820 from the origin leaves no room for 90.
  run(angleValues({"30", "45"}) + avoid("100,0,0 " + g_sr + "AngleValues !"));
  pf::RunResult const l_ninety = run(avoid("100,0,0 " + g_sr + "1820 Angle 90"));
  EXPECT_TRUE(has(l_ninety, "( Angle=30  Pick=Vertex")) << transcriptOf(l_ninety);
  EXPECT_EQ(outcome(l_ninety, "TW_Avoidance"), "end TW_Avoidance failure");
  EXPECT_TRUE(showsMessages(l_ninety, {"Unknown key: '90'."}));
  pf::RunResult const l_obtuseKey = run(avoid("100,0,0 " + g_sr + "Angle 120"));
  EXPECT_TRUE(showsMessages(l_obtuseKey, {"Unknown key: '120'."}));
  EXPECT_EQ(pieces(), l_before);
  pf::RunResult const l_made = run(avoid("100,0,0 " + g_sr + "1820 Angle 45 1900,100,0"));
  ASSERT_EQ(outcome(l_made, "TW_Avoidance"), "end TW_Avoidance success") << transcriptOf(l_made);
  std::vector<std::string> const l_pieces = pieces();
  std::vector<std::string> l_elbows;
  for (std::string const& l_piece : l_pieces)
    if (l_piece.rfind("elbow ", 0) == 0) l_elbows.push_back(l_piece);
  EXPECT_EQ(l_elbows,
            (std::vector<std::string>{
                "elbow 1950,0,0 2000,50,0", "elbow 1799.29,0,0 1834.64,14.6447,0",
                "elbow 1839.29,19.2893,0 1874.64,33.934,0", "elbow 1874.64,33.934,0 1910,19.2893,0",
                "elbow 1914.64,14.6447,0 1950,0,0"}));
}

// An elbow family that cannot make the detour on the pipe (LR needs 300 at 90 degrees, the pipe
// is 250) is refused with an alert; the current family stays for the detour.
TEST_F(AvoidanceTest, AFamilyTooLargeForThePipeKeepsTheCurrentOne) {
  run(g_new + draw("0,0,0 250,0,0"));
  pf::RunResult const l_run =
      run(avoid("10,0,0 " + g_sr + "Elbows \"CurvatureFactor:1.5xDN:ASME/Sch40\" 100 100,120,0"));
  ASSERT_EQ(outcome(l_run, "TW_Avoidance"), "end TW_Avoidance success") << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {"Pipe too short\\nThe elbow family "
                                    "'CurvatureFactor:1.5xDN:ASME/Sch40' cannot make this detour; "
                                    "'CurvatureFactor:1.0xDN:ASME/Sch40' is kept."}));
  EXPECT_TRUE(has(l_run, "Elbows=CurvatureFactor:1.0xDN:ASME/Sch40  Plane=Free"));
  EXPECT_EQ(pieces(),
            (std::vector<std::string>{"pipe 0,0,0 free 50,0,0", "elbow 50,0,0 100,50,0",
                                      "pipe 100,50,0 100,70,0", "elbow 100,70,0 150,120,0",
                                      "elbow 150,120,0 200,70,0", "pipe 200,70,0 200,50,0",
                                      "elbow 200,50,0 250,0,0 free"}));
}

// The families offered and the one started with are those that join the pipe's class: on a
// pipe of EN10220/S1 after a pipeline of ASME/Sch40 elbows, the ASME/Sch40 elbows are not
// offered, and a detour of EN10220/S1 elbows is of that class throughout.
TEST_F(AvoidanceTest, TheFamiliesFollowThePipeClass) {
  run(g_new +
      "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"EN10220/S1\" 0,0,0 2000,0,0 "
      "_Enter\n" +
      draw("0,3000,0 2000,3000,0 2000,4500,0"));
  std::set<std::string> const l_classes = classes();
  ASSERT_EQ(l_classes, (std::set<std::string>{" class 60.3 52.48", " class 60.3 54.5"}));
  pf::RunResult const l_refused =
      run(avoid("100,0,0 Elbows \"CurvatureFactor:1.0xDN:ASME/Sch40\""));
  EXPECT_EQ(outcome(l_refused, "TW_Avoidance"), "end TW_Avoidance failure")
      << transcriptOf(l_refused);
  EXPECT_TRUE(has(l_refused, "Elbows=Component:Elbows/LR )")) << transcriptOf(l_refused);
  EXPECT_TRUE(showsMessages(l_refused, {"Unknown key: 'CurvatureFactor:1.0xDN:ASME/Sch40'."}));
  EXPECT_TRUE(has(l_refused, "'CurvatureFactor:1.0xDN:EN10220/S1'")) << transcriptOf(l_refused);
  pf::RunResult const l_run =
      run(avoid("100,0,0 Elbows \"CurvatureFactor:1.0xDN:EN10220/S1\" 500 1000,300,0"));
  ASSERT_EQ(outcome(l_run, "TW_Avoidance"), "end TW_Avoidance success") << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {}));
  EXPECT_TRUE(has(l_run, "Elbows=CurvatureFactor:1.0xDN:EN10220/S1 ")) << transcriptOf(l_run);
  // Elbows and pipes of a pipe class each: no component elbow (of no class) among them.
  EXPECT_EQ(classes(), l_classes);
}

// The reference point and the points of the detour go into the trace as points do.
TEST_F(AvoidanceTest, TheTraceWritesPointsInBrackets) {
  run(g_run);
  std::string const l_before = twtest::fileText(s_catalog / "trace.log");
  pf::RunResult const l_run = run(avoid("100,0,0 " + g_sr + "300 1000,300,0"));
  ASSERT_EQ(outcome(l_run, "TW_Avoidance"), "end TW_Avoidance success") << transcriptOf(l_run);
  std::string const l_trace = twtest::fileText(s_catalog / "trace.log").substr(l_before.size());
  EXPECT_NE(l_trace.find("Ref point: [300,0,0]\n"), std::string::npos) << l_trace;
  EXPECT_NE(l_trace.find("Point: [1000,300,0]\n"), std::string::npos) << l_trace;
}

// Refusals and cancels leave the document and its network as they were, drawing on.
TEST_F(AvoidanceTest, RefusedOrCancelledDetoursChangeNothing) {
  std::vector<Refusal> const l_rows = {
      {"no pipe: Enter", g_new, avoid("_Enter"), "end TW_Avoidance failure", {"No pipe found"}},
      {"Escape at the pipe", g_run, avoid("!"), "end TW_Avoidance cancel", {}},
      {"too short for four elbows",
       g_short,
       avoid("10,0,0"),
       "end TW_Avoidance failure",
       {"\"Avoidance failure\" \"Pipe too short\""}},
      {"Escape at the target",
       g_run,
       avoid("100,0,0 " + g_sr + "500 !"),
       "end TW_Avoidance cancel",
       {}},
      {"a distance beyond the axis: refused, never clamped",
       g_run,
       avoid("100,0,0 " + g_sr + "5000 !"),
       "end TW_Avoidance cancel",
       {}},
      {"an unknown elbow family",
       g_run,
       avoid("100,0,0 Elbows \"Nothing\""),
       "end TW_Avoidance failure",
       {"Unknown key: 'Nothing'."}},
  };
  for (Refusal const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    expectUnchanged(l_row.fixture, l_row.input, "TW_Avoidance", l_row.end, l_row.messages);
  }
}

}  // namespace
}  // namespace avoidance_test
