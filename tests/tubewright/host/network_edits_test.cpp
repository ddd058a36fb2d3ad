// Networks under edits: the checker on lines of known faults, the fixtures TW_CreatePipeline
// draws, seeded random edits checked after each step and undone back to the drawn model, and
// piping objects replaced a thousand times.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "edit_driver.h"
#include "sample.h"

namespace {

// What PF_Network, PF_Solids and PF_Labels print for a pipe, an elbow and a pipe, numbered.
std::vector<std::string> const g_sound = [] {
  std::vector<std::string> l_lines = twtest::pipeElbowPipe();
  l_lines.insert(
      l_lines.end(),
      {"solid #1 class 88.9 77.92", "  face cylinder (0,0,0)-(1920,0,0) 44.45",
       "  face cylinder (0,0,0)-(1920,0,0) 38.96", "  face plane", "solid #2 class 88.9 77.92",
       "  face torus (1920,80,0) 80 44.45", "  face torus (1920,80,0) 80 38.96",
       "solid #3 class 88.9 77.92", "  face cylinder (2000,80,0)-(2000,1500,0) 44.45",
       "  face cylinder (2000,80,0)-(2000,1500,0) 38.96", "label L1 at (0,0,0) elements #1 #2 #3"});
  return l_lines;
}();

TEST(NetworkFaults, FindWhatIsWrongWithTheLines) {
  struct Row {
    char const* name;
    std::size_t line;
    std::string text;  // in place of the line
    std::vector<std::string> faults;
  } const l_rows[] = {
      {"a sound network", 0, "element #1 pipe layer 1", {}},
      {"a link not named back",
       4,
       "  cc 0 (1920,0,0)[-1,0,0] ND80 free",
       {"#1 1 - #2 0: not paired"}},
      {"joined circles apart",
       5,
       "  cc 1 (2000,90,0)[0,1,0] ND80 #3 0",
       {"#2 1 - #3 0: not of one centre and size", "#3 0 - #2 1: not of one centre and size",
        "#2: circle at (2000,90,0) not on the bend"}},
      {"joined circles not facing",
       7,
       "  cc 0 (2000,80,0)[0,1,0] ND80 #2 1",
       {"#2 1 - #3 0: not facing", "#3 0 - #2 1: not facing"}},
      {"a pipe joined to a pipe",
       3,
       "element #2 pipe layer 1",
       {"#1 1 - #2 0: pipe joined to a pipe", "#2 0 - #1 1: pipe joined to a pipe",
        "#2 1 - #3 0: pipe joined to a pipe", "#3 0 - #2 1: pipe joined to a pipe",
        "#2: a torus face on a pipe", "#2: a torus face on a pipe", "#2: radii not of its class"}},
      {"a pipe thinner than its class",
       10,
       "  face cylinder (0,0,0)-(1920,0,0) 40",
       {"#1: radii not of its class"}},
      {"a pipe's solid short of its circle",
       18,
       "  face cylinder (2000,80,0)-(2000,1400,0) 38.96",
       {"#3: cylinder (2000,80,0)-(2000,1400,0) not between its circles"}},
      {"an elbow without its class", 13, "solid #2 class none", {"#2: no solid of its class"}},
      {"a label naming an element no longer there",
       19,
       "label L1 at (0,0,0) elements #1 #2 #4",
       {"label L1: names #4, not an element"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::vector<std::string> l_lines = g_sound;
    l_lines[l_row.line] = l_row.text;
    EXPECT_EQ(twtest::networkFaults(l_lines), l_row.faults);
  }
  // Far from the origin six printed digits leave the bend's circles off its radius by more
  // than the radius's own digits.
  EXPECT_EQ(twtest::networkFaults(
                {"element #1 elbow layer 1", "  cc 0 (5050,-3900,-997.225)[-1,0,0] ND50 free",
                 "  cc 1 (5100,-3900,-1047.22)[0,0,-1] ND50 free", "solid #1 class 60.3 52.48",
                 "  face torus (5050,-3900,-1047.22) 50 30.15",
                 "  face torus (5050,-3900,-1047.22) 50 26.24"}),
            std::vector<std::string>{});
}

class NetworkEditsTest : public twtest::SampleHostTest {
 protected:
  // A new model with the fixture drawn.
  void draw(twtest::EditFixture const& p_fixture) {
    run("-_New\n");
    pf::RunResult const l_run = run(p_fixture.script);
    ASSERT_TRUE(twtest::EditDriver::endsWell(l_run)) << twtest::transcriptOf(l_run);
  }
  twtest::EditDriver driver(std::uint32_t p_seed) {
    return twtest::EditDriver([this](std::string const& p_script) { return run(p_script); },
                              [this] { return pf::testing::DocumentSnapshot(doc()); }, p_seed);
  }
  // Twelve seeded steps of the edits, with undo among them, on each fixture: more than p_made
  // edits made there, the network sound after each, a refused one leaving the document as it
  // was, and undoing them all giving back the drawn model.
  void seededEdits(std::vector<twtest::EditDriver::Edit> const& p_edits, std::uint32_t p_seed,
                   std::size_t p_made) {
    for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
      SCOPED_TRACE(l_fixture.name);
      draw(l_fixture);
      twtest::EditDriver l_driver = driver(p_seed);
      l_driver.a_edits = p_edits;
      l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
      pf::testing::DocumentSnapshot const l_before(doc());
      std::size_t l_made = 0;
      for (int l_step = 0; l_step < 12; ++l_step) {
        std::size_t const l_done = l_driver.a_done;
        l_driver.step();
        if (l_driver.a_done > l_done) ++l_made;
      }
      EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
      EXPECT_GT(l_made, p_made) << l_driver.a_transcript;
      l_driver.undoAll();
      EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
    }
  }
  static std::size_t countOf(std::vector<std::string> const& p_lines, std::string const& p_kind) {
    std::size_t l_count = 0;
    for (std::string const& l_line : p_lines)
      if (l_line.rfind("element ", 0) == 0 && l_line.find(" " + p_kind + " ") != std::string::npos)
        ++l_count;
    return l_count;
  }
};

// Each fixture is drawn as a sound network of its pipes and elbows; a seeded run of edits keeps
// it sound after every step, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededEditsKeepTheNetworkSoundAndUndoRestoresTheModel) {
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(49);
    std::vector<std::string> const l_drawn = l_driver.check("drawn");
    EXPECT_EQ(countOf(l_drawn, "pipe"), l_fixture.pipes);
    EXPECT_EQ(countOf(l_drawn, "elbow"), l_fixture.elbows);
    pf::testing::DocumentSnapshot const l_before(doc());
    for (int l_step = 0; l_step < 8; ++l_step) l_driver.step();
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    EXPECT_GT(l_driver.a_done, 0u) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
}

// Two hundred seeded stretches over the fixtures, the picked pipe's parallel partners chosen
// or not: the network stays sound after each one made, a refused one leaves the document as it
// was, and undoing the made ones gives back the drawn model.
TEST_F(NetworkEditsTest, SeededStretchesKeepTheNetworkSound) {
  std::size_t l_made = 0;
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(61);
    // Undo too, so that vanished pipes come back.
    l_driver.a_edits = twtest::EditDriver::stretchEdits();
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
    pf::testing::DocumentSnapshot const l_before(doc());
    for (int l_stretches = 0; l_stretches < 50;) {
      std::size_t const l_done = l_driver.a_done;
      std::string const l_script = l_driver.step();
      ASSERT_FALSE(l_script.empty()) << l_driver.a_transcript;
      if (l_script.rfind("-_TW_Stretch ", 0) != 0) continue;
      ++l_stretches;
      if (l_driver.a_done > l_done) ++l_made;
    }
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
  EXPECT_GT(l_made, 100u);
}

// Seeded valves put into pipes and pipes cut, with undo between them: the network stays sound
// after each one made, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededInsertionsAndCutsKeepTheNetworkSound) {
  seededEdits(twtest::EditDriver::insertionEdits(), 83, 4);
}

// Seeded joins of free ends, joins of every matching pair and disconnections, with undo between
// them: the network stays sound after each one made, a refused one leaves the document as it
// was, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededConnectsAndDisconnectsKeepTheNetworkSound) {
  seededEdits(twtest::EditDriver::connectEdits(), 89, 3);
}

// Seeded valves put into pipes, then elbows changed, valves replaced and turned, with undo
// between them: the network stays sound after each one made, a refused one leaves the document
// as it was, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededChangesKeepTheNetworkSound) {
  std::size_t l_changes = 0;
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(97);
    l_driver.a_edits = twtest::EditDriver::changeEdits();
    l_driver.a_edits.push_back(twtest::EditDriver::insertionEdits().front());
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
    pf::testing::DocumentSnapshot const l_before(doc());
    for (int l_step = 0; l_step < 12; ++l_step) {
      std::size_t const l_done = l_driver.a_done;
      std::string const l_script = l_driver.step();
      if (l_driver.a_done > l_done && l_script.find("-_TW_AddComponent") == std::string::npos)
        ++l_changes;
    }
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
  EXPECT_GT(l_changes, 6u);
}

// Seeded turns of elements about their circles' axes, with or without their neighbours, and
// undo between them: the network stays sound after each one made, a refused one leaves the
// document as it was, and undoing the made ones gives back the drawn model.
TEST_F(NetworkEditsTest, SeededRotationsKeepTheNetworkSound) {
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(97);
    l_driver.a_edits = twtest::EditDriver::rotateEdits();
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
    pf::testing::DocumentSnapshot const l_before(doc());
    std::size_t l_made = 0;
    for (int l_step = 0; l_step < 16; ++l_step) {
      std::size_t const l_done = l_driver.a_done;
      l_driver.step();
      if (l_driver.a_done > l_done) ++l_made;
    }
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    EXPECT_GT(l_made, 6u) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
}

// Seeded axes drawn on pipes, with undo between them: the network is untouched, and undoing
// them all takes the curves away again.
TEST_F(NetworkEditsTest, SeededAxesLeaveTheNetworkSound) {
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(97);
    l_driver.a_edits = twtest::EditDriver::drawAxesEdits();
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
    pf::testing::DocumentSnapshot const l_before(doc());
    std::size_t l_drawn = 0;
    for (int l_step = 0; l_step < 5; ++l_step) {
      std::size_t const l_done = l_driver.a_done;
      std::string const l_script = l_driver.step();
      if (l_script.find("-_TW_DrawAxes") != std::string::npos && l_driver.a_done > l_done)
        ++l_drawn;
    }
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    EXPECT_GT(l_drawn, 0u) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
}

// Seeded new sizes for pipelines, with valves put into pipes, pipes tapped and undo between
// them: the network stays sound after each one made, a refused one leaves the document as it
// was, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededDiameterReplacementsKeepTheNetworkSound) {
  std::size_t l_replaced = 0;
  for (twtest::EditFixture const& l_fixture : twtest::editFixtures()) {
    SCOPED_TRACE(l_fixture.name);
    draw(l_fixture);
    twtest::EditDriver l_driver = driver(101);
    l_driver.a_edits = twtest::EditDriver::replaceDiametersEdits();
    l_driver.a_edits.push_back(twtest::EditDriver::replaceDiametersEdits().front());
    l_driver.a_edits.push_back(twtest::EditDriver::insertionEdits().front());
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits()[1]);
    l_driver.a_edits.push_back(twtest::EditDriver::createPipelineEdits().back());
    pf::testing::DocumentSnapshot const l_before(doc());
    for (int l_step = 0; l_step < 10; ++l_step) {
      std::size_t const l_done = l_driver.a_done;
      std::string const l_script = l_driver.step();
      if (l_driver.a_done > l_done && l_script.find("-_TW_ReplaceDiameters") != std::string::npos)
        ++l_replaced;
    }
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    l_driver.undoAll();
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before) << l_driver.a_transcript;
  }
  EXPECT_GT(l_replaced, 4u);
}

// One seed gives one run of edits.
TEST_F(NetworkEditsTest, ASeedRepeatsItsEdits) {
  std::string l_transcripts[2];
  for (std::string& l_transcript : l_transcripts) {
    draw(twtest::editFixtures()[0]);
    twtest::EditDriver l_driver = driver(7);
    for (int l_step = 0; l_step < 4; ++l_step) l_driver.step();
    EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{}) << l_driver.a_transcript;
    l_transcript = l_driver.a_transcript;
  }
  EXPECT_EQ(l_transcripts[0], l_transcripts[1]);
  EXPECT_FALSE(l_transcripts[0].empty());
}

// Moving the whole network a thousand times replaces its objects each time: the replaced
// objects stay readable with their data, the network is the same once moved back, and undo
// steps back through the moves.
TEST_F(NetworkEditsTest, ObjectsStayReadableAfterAThousandReplaces) {
  draw(twtest::editFixtures()[0]);
  twtest::EditDriver l_driver = driver(0);
  std::vector<std::string> const l_drawn = l_driver.check("drawn");
  std::vector<CRhinoObject const*> l_originals;
  std::vector<int> l_data;
  CRhinoObjectIterator l_it(doc());
  for (CRhinoObject const* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
    l_originals.push_back(l_object);
    l_data.push_back(l_object->Geometry()->UserDataCount());
  }
  ASSERT_EQ(l_originals.size(), 3u);
  std::string l_moves = "@select all\n";
  for (int l_move = 0; l_move < 167; ++l_move)
    l_moves += "_Move 0,0,0 10,0,0\n_Move 10,0,0 0,0,0\n";
  pf::RunResult const l_run = run(l_moves);
  ASSERT_TRUE(twtest::EditDriver::endsWell(l_run)) << twtest::transcriptOf(l_run);
  // Each move replaced the three objects by new ones.
  CRhinoObjectIterator l_live(doc());
  for (CRhinoObject const* l_object = l_live.First(); l_object; l_object = l_live.Next())
    EXPECT_GE(l_object->RuntimeSerialNumber(), l_originals.back()->RuntimeSerialNumber() + 1000);
  for (std::size_t l_i = 0; l_i < l_originals.size(); ++l_i) {
    EXPECT_TRUE(l_originals[l_i]->IsDeleted());
    ASSERT_NE(l_originals[l_i]->Geometry(), nullptr);
    EXPECT_EQ(l_originals[l_i]->Geometry()->UserDataCount(), l_data[l_i]);
    for (ON_UserData const* l_user = l_originals[l_i]->Geometry()->FirstUserData(); l_user;
         l_user = l_user->Next())
      EXPECT_EQ(l_user->Owner(), l_originals[l_i]->Geometry());
  }
  EXPECT_EQ(twtest::elementLines(l_driver.check("moved back")), twtest::elementLines(l_drawn));
  run("_Undo\n");
  std::vector<std::string> const l_undone = twtest::elementLines(l_driver.check("undone"));
  ASSERT_GT(l_undone.size(), 2u);
  EXPECT_EQ(l_undone[1], "  cc 0 (10,0,0)[-1,0,0] ND80 free");
  EXPECT_EQ(l_driver.a_faults, std::vector<std::string>{});
}

// Seeded detours of pipes around an obstacle, with undo between them: the network stays sound
// after each one made, a refused one (a pipe too short for four elbows) leaves the document as
// it was, and undoing them all gives back the drawn model.
TEST_F(NetworkEditsTest, SeededAvoidancesKeepTheNetworkSound) {
  seededEdits(twtest::EditDriver::avoidanceEdits(), 101, 3);
}

}  // namespace
