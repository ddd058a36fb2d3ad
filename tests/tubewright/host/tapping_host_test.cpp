// Automatic tapping components generated through the headless host on a copy of the sample
// catalog: shape files, the saved catalog, and failing Tube scripts.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;

class TappingHostTest : public twtest::SampleHostTest {
 protected:
  // The shape files of the family's folder.
  static std::vector<fs::path> shapes(std::string const& p_family) {
    std::vector<fs::path> l_files;
    fs::path const l_folder = s_catalog / "components" / "Tapping" / p_family;
    if (!fs::is_directory(l_folder)) return l_files;
    for (fs::directory_iterator l_it(l_folder), l_end; l_it != l_end; ++l_it)
      l_files.push_back(l_it->path());
    std::sort(l_files.begin(), l_files.end());
    return l_files;
  }
  static long count(pf::RunResult const& p_run, std::wstring const& p_command) {
    return std::count_if(p_run.commands.begin(), p_run.commands.end(),
                         [&](pf::CommandOutcome const& p) { return p.command == p_command; });
  }
};

TEST_F(TappingHostTest, GeneratedComponentsAreExportedAndTheCatalogSaved) {
  pf::RunResult const l_run =
      run("-_TWP_TappingClass \"G\" 25 50 _Enter\n-_TWP_Generate \"G\" 50 25 90\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_generated = twtest::printedLines(l_run, "generated ");
  ASSERT_EQ(l_generated.size(), 1u);
  std::string const l_id = l_generated[0].substr(10);
  std::vector<fs::path> const l_shapes = shapes("G");
  ASSERT_EQ(l_shapes.size(), 1u);
  EXPECT_EQ(l_shapes[0].filename().string(), fs::path(l_id).filename().string() + ".3dm");
  EXPECT_EQ(count(l_run, L"Export"), 1);
  EXPECT_TRUE(doc().LiveObjects().empty());
  std::string const l_catalog = twtest::fileText(s_catalog / "components" / "components.xml");
  EXPECT_NE(l_catalog.find("Tapping/G"), std::string::npos);
  // The shape holds the two tubes.
  pf::RunResult const l_insert =
      run("-_Insert _File=_Yes _LinkMode=_Embed \"" + l_shapes[0].string() +
          "\" _Block=_Yes 0,0,0 _Enter _Enter\n-_Explode\n");
  ASSERT_EQ(l_insert.exitCode, 0) << twtest::transcriptOf(l_insert);
  EXPECT_EQ(doc().LiveObjects().size(), 2u);
}

// The sample's equal tee carries the "tapping" stereotype: its family's class taps at a right
// angle only, and only its own sizes.
TEST_F(TappingHostTest, TheSampleTeeTapsAtARightAngle) {
  pf::RunResult const l_run =
      run("-_TWP_TappingAngles \"Component:Tees/Equal\" 50 50\n"
          "-_TWP_TappingAngles \"Component:Tees/Equal\" 50 25\n");
  EXPECT_EQ(twtest::printedLines(l_run, "angles"),
            (std::vector<std::string>{"angles 90", "angles"}))
      << twtest::transcriptOf(l_run);
}

TEST_F(TappingHostTest, BuildAllExportsEveryComponent) {
  pf::RunResult const l_run = run("-_TWP_TappingClass \"B\" 25 50 _Enter\n-_TWP_BuildAll \"B\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(shapes("B").size(), 6u);
  EXPECT_EQ(count(l_run, L"Export"), 6);
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// A Tube script that fails, adds nothing or adds two objects: the command fails and leaves no
// object, no shape file and no component.
TEST_F(TappingHostTest, FailingTubeScriptsLeaveNothing) {
  run("-_TWP_TappingClass \"H\" 25 50 _Enter\n");
  struct Row {
    char const* hook;
    std::vector<std::string> expected;  // among the error lines
  };
  Row const l_rows[] = {
      {"fail",
       {"error action: create-pipe", "error action: create-automatic-tapping",
        "error pipe-class H"}},
      {"none", {"error !a_objects.empty()"}},
      {"twice", {"error several objects added"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.hook);
    pf::RunResult const l_run =
        run(std::string("@hook Tube ") + l_row.hook + "\n-_TWP_Generate \"H\" 50 25 90\n");
    ASSERT_FALSE(l_run.commands.empty());
    EXPECT_NE(l_run.commands.back().result, 0);
    std::vector<std::string> const l_errors = twtest::printedLines(l_run, "error");
    for (std::string const& l_line : l_row.expected)
      EXPECT_NE(std::find(l_errors.begin(), l_errors.end(), l_line), l_errors.end())
          << l_line << "\n"
          << twtest::transcriptOf(l_run);
    EXPECT_TRUE(doc().LiveObjects().empty());
    EXPECT_TRUE(shapes("H").empty());
    EXPECT_EQ(twtest::printedLines(run("-_TWP_Family \"H\"\n"), "items"),
              std::vector<std::string>{"items 0 consistent"});
  }
}

}  // namespace

namespace {

// The start picker of an automatic tapping on a DN 50 pipe from 0,0,0 to 1000,0,0 at 500,0,0.
class StartPickerHostTest : public twtest::SampleHostTest {
 protected:
  pf::RunResult pick(std::string const& p_input) {
    pf::RunResult const l_pipe = run("-_PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n");
    std::vector<std::string> const l_printed = twtest::printedLines(l_pipe, "pipe #");
    EXPECT_EQ(l_printed.size(), 1u) << twtest::transcriptOf(l_pipe);
    a_drawStart = host().drawLog().size();
    return run("-_TWP_StartTapping " + l_printed.at(0).substr(6) + " 0 500,0,0 25 " + p_input +
               "\n");
  }
  std::vector<std::string> drawn() const {
    std::vector<std::string> const& l_log = host().drawLog();
    return std::vector<std::string>(l_log.begin() + static_cast<long>(a_drawStart), l_log.end());
  }
  std::size_t a_drawStart = 0;
};

// "<move X,Y,Z>" or "<click X,Y,Z>" at the angle from the pipe's first end and the distance
// from the tapping point, in the x-z plane.
std::string at(char const* p_event, double p_degrees, double p_distance) {
  double const l_a = p_degrees * ON_PI / 180;
  char l_text[96];
  std::snprintf(l_text, sizeof l_text, "<%s %.17g,0,%.17g>", p_event,
                500 + p_distance * std::cos(l_a), p_distance * std::sin(l_a));
  return l_text;
}

// The frames of the draw log, each the lines after its "frame dynamic".
std::vector<std::vector<std::string>> frames(std::vector<std::string> const& p_log) {
  std::vector<std::vector<std::string>> l_frames;
  for (std::string const& l_line : p_log) {
    if (l_line.compare(0, 14, "frame dynamic ") == 0)
      l_frames.emplace_back();
    else if (!l_frames.empty() && l_line.compare(0, 4, "pop-") != 0 &&
             l_line.compare(0, 5, "push-") != 0)
      l_frames.back().push_back(l_line);
  }
  return l_frames;
}

TEST_F(StartPickerHostTest, PreviewAtTheNearestAllowedAngle) {
  run("@setting tracking-color 0x00FF00\n");
  pf::RunResult const l_run =
      pick("<move 500,0,0> " + at("move", 80, 100) + " " + at("move", 80, 10) + " <escape>");
  EXPECT_TRUE(has(l_run, "prompt \"Pick tapping orientation\"")) << twtest::transcriptOf(l_run);
  ASSERT_FALSE(l_run.commands.empty());
  EXPECT_EQ(l_run.commands.back().command, L"TWP_StartTapping");
  EXPECT_EQ(l_run.commands.back().result, 1);  // cancel
  std::vector<std::string> l_drawn;
  for (auto const& l_frame : frames(drawn()))
    if (!l_frame.empty()) l_drawn.insert(l_drawn.end(), l_frame.begin(), l_frame.end());
  // 80 degrees shows 90 at the same distance; nearer than the branch length (30.15, the main
  // pipe's outside radius), the branch end. The main pipe over the branch's outside diameter.
  std::string const l_cylinders[] = {
      "cylinder 483.3,0,0 axis 1,0,0 radius 25 height 33.400000000000034 color 0x00FF00 "
      "thickness 1",
      "cylinder 500,0,0 axis 0,0,1 radius 12.5 height 30.15 color 0x00FF00 thickness 1"};
  std::vector<std::string> const l_expected = {
      "point 500,0,0 color 0x00FF00",
      "point 500,0,100 color 0x00FF00",
      "line 500,0,0 500,0,100 color 0x00FF00 thickness 1",
      l_cylinders[0],
      l_cylinders[1],
      "point 500,0,0 color 0x00FF00",
      "point 500,0,30.15 color 0x00FF00",
      "line 500,0,0 500,0,30.15 color 0x00FF00 thickness 1",
      l_cylinders[0],
      l_cylinders[1]};
  EXPECT_EQ(l_drawn, l_expected);
}

TEST_F(StartPickerHostTest, PickedOrientation) {
  struct Row {
    char const* name;
    std::string input;
    std::string printed;
  };
  Row const l_rows[] = {
      {"80 degrees: a right angle", at("click", 80, 100), "tapping 90 end 0 direction 0,0,1"},
      {"the tapping point is refused, then 50 degrees: 45", "<click 500,0,0> " + at("click", 50, 3),
       "tapping 45 end 0 direction 0.707107,0,0.707107"},
      {"130 degrees: 45 from the other end", at("click", 130, 100),
       "tapping 45 end 1 direction -0.707107,0,0.707107"},
      {"a point on the pipe's axis line is refused, then 80 degrees",
       "<move 700,0,0> <click 700,0,0> " + at("click", 80, 100),
       "tapping 90 end 0 direction 0,0,1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = pick(l_row.input);
    EXPECT_EQ(twtest::printedLines(l_run, "tapping"), std::vector<std::string>{l_row.printed})
        << twtest::transcriptOf(l_run);
    EXPECT_FALSE(has(l_run, "msgbox ")) << twtest::transcriptOf(l_run);
  }
}

}  // namespace

namespace {

// Automatic tappings placed on a DN 50 pipe from 0,0,0 to 1000,0,0 between two elbows.
class TappingPlacementHostTest : public twtest::SampleHostTest {
 protected:
  // The pipe is #2, its end at 0,0,0 circle 0.
  pf::RunResult tap(std::string const& p_commands) {
    return run(
        "-_New\n-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 -75,0,0 0,1,0 1,0,0 0\n"
        "-PF_Pipe \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
        "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
        "-PF_Join 1 1 2 0 0\n-PF_Join 2 1 3 0 0\n" +
        p_commands + "-PF_Network\n");
  }
};

// The block instances of the document.
std::size_t instances(CRhinoDoc& p_doc) {
  std::vector<CRhinoObject*> const l_objects = p_doc.LiveObjects();
  return std::count_if(l_objects.begin(), l_objects.end(), [](CRhinoObject const* p) {
    return dynamic_cast<CRhinoInstanceObject const*>(p) != nullptr;
  });
}

TEST_F(TappingPlacementHostTest, ARightAngleTappingSplitsThePipeAndSurvivesSaveAndOpen) {
  pf::RunResult const l_run = tap("-TWP_PlaceTapping 2 0 500,0,0 25 90 0,1,0\n");
  // Serials in order of first appearance: the printed pieces and branch first.
  EXPECT_EQ(twtest::networkLines(l_run, {"pieces"}),
            (std::vector<std::string>{
                "pieces #1 0 #2 0 branch #3 2", "element #4 elbow layer 0",
                "  cc 0 (-75,-75,0)[0,-1,0] ND50 free", "  cc 1 (0,0,0)[1,0,0] ND50 #1 0",
                "element #5 elbow layer 0", "  cc 0 (1000,0,0)[-1,0,0] ND50 #2 0",
                "  cc 1 (1075,75,0)[0,1,0] ND50 free", "element #3 component layer 0",
                "  cc 0 (483.3,0,0)[-1,0,0] ND50 #1 1", "  cc 1 (516.7,0,0)[1,0,0] ND50 #2 1",
                "  cc 2 (500,30.15,0)[0,1,0] ND25 free", "element #1 pipe layer 0",
                "  cc 0 (0,0,0)[-1,0,0] ND50 #4 1", "  cc 1 (483.3,0,0)[1,0,0] ND50 #3 0",
                "element #2 pipe layer 0", "  cc 0 (1000,0,0)[1,0,0] ND50 #5 0",
                "  cc 1 (516.7,0,0)[-1,0,0] ND50 #3 1"}))
      << twtest::transcriptOf(l_run);
  // Two elbows, two pipes and the component's block instance: the tubes that made its shape
  // are gone.
  EXPECT_EQ(doc().LiveObjects().size(), 5u);
  EXPECT_EQ(instances(doc()), 1u);

  std::string const l_model = temporaryFolder() + "/tapped.3dm";
  pf::RunResult const l_before = run("-PF_Network\n-_Save \"" + l_model + "\"\n");
  pf::RunResult const l_open = run("-_Open \"" + l_model + "\"\n-PF_Network\n");
  EXPECT_EQ(twtest::networkLines(l_open), twtest::networkLines(l_before))
      << twtest::transcriptOf(l_open);
  EXPECT_EQ(instances(doc()), 1u);
}

// Above a right angle the component is placed from the pipe's other end at the supplement: its
// first main circle faces that end. The pieces come from the caller's end first: the class's
// own end, the tapping's reference end (which its orientation moved).
TEST_F(TappingPlacementHostTest, AnObtuseTappingIsPlacedFromTheOtherEnd) {
  struct Row {
    char const* name;
    char const* command;
    char const* tapping;   // the tapping's angle and reference end, for Tapping::create
    char const* nearPipe;  // the new pipe at 0,0,0, numbered by the order of the pieces
    char const* farPipe;
  };
  Row const l_rows[] = {
      {"the class at 135 degrees from the first end",
       "-TWP_PlaceTapping 2 0 500,0,0 25 135 -1,1,0\n", "", "#1", "#2"},
      {"a tapping oriented at 135 degrees", "-TWP_Tap 2 0 500,0,0 25 200,300,0 0\n",
       "tapping 45 end 1", "#2", "#1"},
      {"the same on a copy of the network", "-TWP_Tap 2 0 500,0,0 25 200,300,0 1\n",
       "tapping 45 end 1", "#2", "#1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = tap(l_row.command);
    if (*l_row.tapping) {
      EXPECT_EQ(twtest::printedLines(l_run, "tapping"), std::vector<std::string>{l_row.tapping});
    }
    std::string const l_near = l_row.nearPipe, l_far = l_row.farPipe;
    EXPECT_EQ(
        twtest::networkLines(l_run, {"pieces"}),
        (std::vector<std::string>{
            "pieces #1 0 #2 0 branch #3 2", "element #4 elbow layer 0",
            "  cc 0 (-75,-75,0)[0,-1,0] ND50 free", "  cc 1 (0,0,0)[1,0,0] ND50 " + l_near + " 0",
            "element #5 elbow layer 0", "  cc 0 (1000,0,0)[-1,0,0] ND50 " + l_far + " 0",
            "  cc 1 (1075,75,0)[0,1,0] ND50 free", "element #3 component layer 0",
            "  cc 0 (511.809,0,0)[1,0,0] ND50 " + l_far + " 1",
            "  cc 1 (446.233,0,0)[-1,0,0] ND50 " + l_near + " 1",
            "  cc 2 (458.041,41.9587,0)[-0.707107,0.707107,0] ND25 free",
            "element " + l_far + " pipe layer 0", "  cc 0 (1000,0,0)[1,0,0] ND50 #5 0",
            "  cc 1 (511.809,0,0)[-1,0,0] ND50 #3 0", "element " + l_near + " pipe layer 0",
            "  cc 0 (0,0,0)[-1,0,0] ND50 #4 1", "  cc 1 (446.233,0,0)[1,0,0] ND50 #3 1"}))
        << twtest::transcriptOf(l_run);
    EXPECT_EQ(doc().LiveObjects().size(), 5u);
    EXPECT_EQ(instances(doc()), 1u);
  }
}

// The circles of the network, sorted: "(centre)[normal] SIZE" and "free", or "joined" when its
// partner has the same centre.
std::vector<std::string> joints(std::vector<std::string> const& p_network) {
  std::map<std::string, std::string> l_centres;  // "#S I" to centre
  std::string l_element;
  for (std::string const& l_line : p_network) {
    if (l_line.rfind("element ", 0) == 0)
      l_element = l_line.substr(8, l_line.find(' ', 8) - 8);
    else if (l_line.rfind("  cc ", 0) == 0)
      l_centres[l_element + " " + l_line.substr(5, l_line.find(' ', 5) - 5)] =
          l_line.substr(l_line.find('('), l_line.find(')') - l_line.find('(') + 1);
  }
  std::vector<std::string> l_joints;
  for (std::string const& l_line : p_network) {
    if (l_line.rfind("  cc ", 0) != 0) continue;
    std::size_t const l_shape = l_line.find('(');
    std::string const l_centre = l_line.substr(l_shape, l_line.find(')') - l_shape + 1);
    bool const l_free = l_line.compare(l_line.size() - 5, 5, " free") == 0;
    std::size_t const l_link =
        l_free ? l_line.size() - 5 : l_line.rfind(' ', l_line.rfind(' ') - 1);
    l_joints.push_back(l_line.substr(l_shape, l_link - l_shape) + " " +
                       (l_free                                             ? "free"
                        : l_centres[l_line.substr(l_link + 1)] == l_centre ? "joined"
                                                                           : "joined elsewhere"));
  }
  std::sort(l_joints.begin(), l_joints.end());
  return l_joints;
}

// Both tappings are placed whichever end each is measured from and whichever comes first: the
// second is placed on the new pipe that holds its point.
TEST_F(TappingPlacementHostTest, TwoTappingsOnOnePipe) {
  struct Row {
    char const* name;
    char const* command;
    char const* firstBranch;  // the first branch circle's line
  };
  Row const l_rows[] = {
      {"same end, the other beyond", "-TWP_TapTwo 2 0 300,0,0 300,200,0 2 0 700,0,0 700,200,0 25\n",
       "  cc 2 (300,30.15,0)[0,1,0] ND25 free"},
      {"same end, the other before", "-TWP_TapTwo 2 0 700,0,0 700,200,0 2 0 300,0,0 300,200,0 25\n",
       "  cc 2 (700,30.15,0)[0,1,0] ND25 free"},
      {"other end, the other beyond",
       "-TWP_TapTwo 2 0 300,0,0 300,200,0 2 1 700,0,0 700,200,0 25\n",
       "  cc 2 (300,30.15,0)[0,1,0] ND25 free"},
      {"other end, the other before",
       "-TWP_TapTwo 2 0 700,0,0 700,200,0 2 1 300,0,0 300,200,0 25\n",
       "  cc 2 (700,30.15,0)[0,1,0] ND25 free"},
  };
  std::vector<std::string> const l_expected = {
      "(-75,-75,0)[0,-1,0] ND50 free",   "(0,0,0)[-1,0,0] ND50 joined",
      "(0,0,0)[1,0,0] ND50 joined",      "(1000,0,0)[-1,0,0] ND50 joined",
      "(1000,0,0)[1,0,0] ND50 joined",   "(1075,75,0)[0,1,0] ND50 free",
      "(283.3,0,0)[-1,0,0] ND50 joined", "(283.3,0,0)[1,0,0] ND50 joined",
      "(300,30.15,0)[0,1,0] ND25 free",  "(316.7,0,0)[-1,0,0] ND50 joined",
      "(316.7,0,0)[1,0,0] ND50 joined",  "(683.3,0,0)[-1,0,0] ND50 joined",
      "(683.3,0,0)[1,0,0] ND50 joined",  "(700,30.15,0)[0,1,0] ND25 free",
      "(716.7,0,0)[-1,0,0] ND50 joined", "(716.7,0,0)[1,0,0] ND50 joined"};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = tap(l_row.command);
    std::vector<std::string> const l_network = twtest::networkLines(l_run, {"branches"});
    EXPECT_EQ(joints(l_network), l_expected) << twtest::transcriptOf(l_run);
    // The branches: the first tapping's component, then the second's.
    ASSERT_EQ(l_network.at(0), "branches #1 2 #2 2");
    auto const l_first =
        std::find(l_network.begin(), l_network.end(), "element #1 component layer 0");
    ASSERT_LT(l_first + 3, l_network.end());
    EXPECT_EQ(l_first[3], l_row.firstBranch);
    EXPECT_EQ(doc().LiveObjects().size(), 7u);
    EXPECT_EQ(instances(doc()), 2u);
  }
}

}  // namespace
