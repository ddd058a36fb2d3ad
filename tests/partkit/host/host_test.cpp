// Catalog components in the headless host, through the partkit probe plug-in: components built
// from circle objects are filed and found by sizes and aster text, one is placed as a block
// instance onto another's ports, the components survive a save and reopen and a change of the
// model unit, and components or families that a dressed component uses cannot be deleted.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "../../support/SampleComponents.h"
#include "component/Component.h"
#include "component/Family.h"
#include "nominalSize/Key.h"

namespace {

using component::Component;
using component::Family;

// Initialising this constant sets the plug-in list during static initialisation, before any
// fixture is set up. The probe plug-in is looked for beside the harness's own probe: rfind finds
// the last slash and the + 1 keeps it, so "/x/y/a.so" gives "/x/y/partkit_probe.so". With no
// slash, npos + 1 wraps to 0 and the bare file name is left.
const bool g_plugIns = [] {
  const std::string l_probe = pf::testing::HostTest::probePath();
  pf::testing::HostTest::setPlugIns(
      {l_probe.substr(0, l_probe.rfind('/') + 1) + "partkit_probe.so"});
  return true;
}();

// Both conversions copy character by character without decoding, so they are right for ASCII text
// such as the sample names and ids.
std::wstring wide(std::string const& p) { return std::wstring(p.begin(), p.end()); }
std::string narrow(std::wstring const& p) { return std::string(p.begin(), p.end()); }

// The line that starts with p_prefix, or "".
std::string lineOf(std::vector<std::string> const& p_lines, std::string const& p_prefix) {
  // compare clamps its length to the line, so a line shorter than the prefix just counts as
  // different. The first match wins.
  for (std::string const& l_line : p_lines)
    if (l_line.compare(0, p_prefix.size(), p_prefix) == 0) return l_line;
  return "";
}

// The coordinates are joined without spaces so that a script reads them as one argument. The
// stream keeps its default of six significant digits.
std::string point(ON_3dPoint const& p) {
  std::ostringstream l_out;
  l_out << p.x << "," << p.y << "," << p.z;
  return l_out.str();
}

// The tests and the plug-in work on the same registries: a script fills them through the PK_
// commands, and the test then looks components and families up directly. They outlast a single
// test, so the fixture empties them before and after.
class PartkitHost : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Leftovers go first, then the sizes are entered, because the reset also drops the keys.
    reset();
    // The key objects are temporaries; what matters is that constructing one makes its size known,
    // so that PK_Circle can look it up by DN.
    for (auto const& l_pair :
         {std::make_pair(25u, 8u), std::make_pair(40u, 12u), std::make_pair(50u, 16u),
          std::make_pair(80u, 24u), std::make_pair(100u, 32u), std::make_pair(150u, 48u),
          std::make_pair(200u, 64u)})
      nominalSize::Key(nominalSize::DN(l_pair.first), nominalSize::NPS(l_pair.second));
  }
  void TearDown() override {
    // The new document comes before the base class takes the host down, so the plug-in still gets
    // the close event and drops its components through its own hooks.
    host().newDocument();
    reset();
    HostTest::TearDown();
  }
  static void reset() {
    // Families go before keys, since the circles of their components refer to keys.
    Family::Clear_Instances();
    nominalSize::Key::Clear_Instances();
  }

  // The script's print lines (without "print" and the quotes) that start with p_prefix; each
  // command's result is kept in a_results. The run ends with 6 when a command failed, else 0.
  std::vector<std::string> printed(std::string const& p_script, std::string const& p_prefix = "") {
    const pf::RunResult l_result = run(p_script);
    a_results.clear();
    // Outcomes of other levels are skipped, so the results line up with the commands of the
    // script: three deletions give three entries.
    for (pf::CommandOutcome const& l_outcome : l_result.commands)
      if (l_outcome.level == 0) a_results.push_back(l_outcome.result);
    const bool l_failed =
        std::find(a_results.begin(), a_results.end(), CRhinoCommand::failure) != a_results.end();
    // A refusal is a failed command too, so a script that is meant to be refused has to end with
    // 6. EXPECT is used because ASSERT cannot return from a function that yields a value; the
    // transcript is added to the message.
    EXPECT_EQ(l_failed ? 6 : 0, l_result.exitCode) << p_script << twtest::transcriptOf(l_result);
    return twtest::printedLines(l_result, p_prefix);
  }

  // The circles of a sample part drawn at its place, then the component made of them.
  static std::string draw(twtest::SampleComponent const& p, std::string const& p_id,
                          ON_3dVector const& p_offset = ON_3dVector(0, 0, 0)) {
    // Circles and picks are gathered in one loop but the picks are put last, since all circles
    // must exist before PK_Component asks for them. The order of the picks is the order of the
    // ports.
    std::string l_script;
    std::string l_picks;
    for (twtest::SamplePort const& l_port : p.ports) {
      ON_3dPoint const l_centre = l_port.centre + p_offset;
      l_script += "-PK_Circle " + std::to_string(l_port.dn) + " " + point(l_centre) + " " +
                  point(ON_3dPoint(l_port.normal)) + "\n";
      l_picks += " <pick near " + point(l_centre) + ">";
    }
    return l_script + "-PK_Component \"" + p.family + "\" \"" + p_id + "\"" + l_picks + " _Enter\n";
  }
  static std::string drawSamples() {
    std::string l_script;
    int l_n = 0;
    for (twtest::SampleComponent const& l_sample : twtest::sampleComponents()) {
      ++l_n;
      // Each sample is moved 1000 further along y, so that a pick near one part's centre does not
      // meet another part's circle. Part 4 therefore lies around y = 4000, which the listing test
      // relies on.
      l_script += draw(l_sample, "part " + std::to_string(l_n), ON_3dVector(0, 1000. * l_n, 0));
    }
    return l_script;
  }

  std::string path(const char* p_name) {
    // The folder is made at first use and kept, so a save and a later open with the same name
    // reach the same file.
    if (a_folder.empty()) a_folder = temporaryFolder();
    return "\"" + a_folder + "/" + p_name + "\"";
  }

  std::vector<int> a_results;
  std::string a_folder;
};

TEST_F(PartkitHost, ComponentsFromCircleObjectsAreFiledAndFound) {
  std::vector<std::string> const l_made = printed(drawSamples(), "component ");
  ASSERT_EQ(l_made.size(), twtest::sampleComponents().size());
  int l_n = 0;
  for (twtest::SampleComponent const& l_sample : twtest::sampleComponents()) {
    // The counter goes up here, so the ids start at "part 1" while l_made is indexed from 0 with
    // l_n - 1.
    std::string const l_id = "part " + std::to_string(++l_n);
    EXPECT_EQ(l_made[l_n - 1], "component " + l_id + " " + narrow(l_sample.idString));
    EXPECT_EQ(Component::Get_Instance(wide(l_id))->get_family(),
              Family::Get_Instance(wide(l_sample.family)));
  }
  // Six lookups give six lines in the same order. The two elbows share their sizes and differ in
  // the aster text alone; the reducer is found as 80 50 but not as 50 80, so the order of sizes
  // counts. A miss prints "not found" without failing the command.
  EXPECT_EQ(printed("-PK_Find \"Valves/Gate150\" 50 50 _Enter \"1_-1\"\n"
                    "-PK_Find \"Elbows/LR\" 50 50 _Enter \"2_135_0_\"\n"
                    "-PK_Find \"Elbows/LR\" 50 50 _Enter \"2_90_0_\"\n"
                    "-PK_Find \"Reducers/Concentric\" 80 50 _Enter \"1_-1\"\n"
                    "-PK_Find \"Reducers/Concentric\" 50 80 _Enter \"1_-1\"\n"
                    "-PK_Find \"Tees/Equal\" 50 50 50 _Enter \"2_90_180_0_0_\"\n"),
            (std::vector<std::string>{"found part 1", "found part 6", "found part 4",
                                      "found part 2", "not found", "not found"}));
  // The same ports again: refused, and nothing new is registered.
  std::size_t const l_count = Component::Get_Instances().size();
  // Part 1 was drawn at y = 1000 and this copy at 0 under a new id, so the refusal rests on sizes
  // and aster text, not on place or id.
  EXPECT_EQ(printed(draw(twtest::sampleComponents()[0], "again"), "refused"),
            std::vector<std::string>{"refused: the family has that component already"});
  EXPECT_EQ(Component::Get_Instances().size(), l_count);
}

TEST_F(PartkitHost, APartIsPlacedOntoAnotherPartsPorts) {
  twtest::SampleComponent const& l_valve = twtest::sampleComponents()[0];
  // A second valve of the same length, turned upright and moved.
  std::string const l_upright =
      "-PK_Circle 50 1000,411,200 0,-1,0\n-PK_Circle 50 1000,589,200 0,1,0\n"
      "-PK_Component \"Valves/Ball\" \"ball\" <pick near 1000,411,200> <pick near 1000,589,200> "
      "_Enter\n";
  printed(draw(l_valve, "gate") + l_upright);
  EXPECT_EQ(printed("-PK_Place \"gate\" \"ball\"\n"),
            std::vector<std::string>{"placed gate onto ball"});

  CRhinoInstanceObject const* l_instance = nullptr;
  CRhinoObjectIterator l_it(doc());
  // One instance has been placed in this document, so keeping the last one found is enough.
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    if (auto const* l_found = dynamic_cast<CRhinoInstanceObject const*>(l_object))
      l_instance = l_found;
  ASSERT_NE(l_instance, nullptr);
  CRhinoInstanceDefinition const* const l_definition = l_instance->InstanceDefinition();
  ASSERT_NE(l_definition, nullptr);
  // The definition holds the two picked circles in pick order, which is why object i can be
  // compared with port i of the target below.
  ASSERT_EQ(l_definition->ObjectCount(), 2);
  Component const* const l_ball = Component::Get_Instance(L"ball");
  for (int l_i = 0; l_i != 2; ++l_i) {
    SCOPED_TRACE(l_i);
    ON_Arc l_arc;
    ASSERT_TRUE(dynamic_cast<CRhinoCurveObject const*>(l_definition->Object(l_i))
                    ->Curve()
                    ->IsArc(nullptr, &l_arc));
    // The transformation moves the point with its translation, while the vector on the next line
    // is only turned. Comparing both shows that the ports meet and also face the same way.
    ON_3dPoint const l_centre = l_instance->InstanceXform() * l_arc.plane.origin;
    ON_3dVector const l_normal = l_instance->InstanceXform() * l_arc.plane.zaxis;
    nominalSize::Circle const& l_port = *l_ball->get_circle(static_cast<std::size_t>(l_i));
    // Coordinates near 1000 have a rounding step of about 1e-13, so centres get a wider tolerance
    // than the normals, whose length is 1.
    EXPECT_LT(l_centre.DistanceTo(l_port.center()), 1e-9);
    EXPECT_LT((l_normal - l_port.normal()).Length(), 1e-12);
  }
}

TEST_F(PartkitHost, FamiliesSurviveSaveReopenAndAUnitChange) {
  printed(drawSamples() + "-PK_Role \"part 1\"\n");
  std::vector<std::string> const l_listed = printed("-PK_List\n");
  ASSERT_EQ(l_listed.size(), twtest::sampleComponents().size());
  EXPECT_EQ(lineOf(l_listed, "Elbows/LR part 4"),
            "Elbows/LR part 4 ND50-ND50-2_90_0_ -76,4000,0 0,4076,0");

  // Closing the old document destroys its components, and the role's removal hook prints this one
  // line. PK_List then adds nothing, as no family is left.
  EXPECT_EQ(printed("-_Save " + path("parts.3dm") + "\n-_New\n-PK_List\n"),
            std::vector<std::string>{"role removed part 1"});
  EXPECT_TRUE(Family::InstanceList().empty());
  std::vector<std::string> const l_restored = printed("-_Open " + path("parts.3dm") + "\n");
  // One "restored" line per component, and one more for the "role added" hook of part 1.
  EXPECT_EQ(l_restored.size(), twtest::sampleComponents().size() + 1);
  for (std::string const& l_line : l_restored) {
    if (l_line.compare(0, 9, "restored ") == 0) {
      // " key matches" and " key differs" both have 12 characters, so the cut takes the whole
      // verdict in either case.
      EXPECT_EQ(l_line.substr(l_line.size() - 12), " key matches");
    }
  }
  EXPECT_EQ(printed("-PK_List\n"), l_listed);
  EXPECT_TRUE(Component::Get_Instance(L"part 1")->owns_stereotype(
      extend::Stereotype<Component>::Get_Instance(L"probe-role")));

  // Millimetres to metres: the ports follow the document, the texts and lookups stay.
  std::vector<std::string> const l_metres =
      printed("-_Options _Units _ModelUnits=_Meters _ScaleObjects=_Yes _Enter\n-PK_List\n");
  ASSERT_EQ(l_metres.size(), l_listed.size());
  EXPECT_EQ(lineOf(l_metres, "Elbows/LR part 4"),
            "Elbows/LR part 4 ND50-ND50-2_90_0_ -0.076,4,0 0,4.076,0");
  // The aster text and the sizes still find the elbow, though its coordinates are now a thousandth
  // of what they were.
  EXPECT_EQ(printed("-PK_Find \"Elbows/LR\" 50 50 _Enter \"2_135_0_\"\n"),
            std::vector<std::string>{"found part 6"});
  EXPECT_EQ(
      printed("-_Save " + path("metres.3dm") + "\n-_Open " + path("metres.3dm") + "\n-PK_List\n",
              "Elbows/LR part 4"),
      std::vector<std::string>{lineOf(l_metres, "Elbows/LR part 4")});
}

TEST_F(PartkitHost, PartsOfADressedComponentCannotBeDeleted) {
  twtest::SampleComponent const& l_valve = twtest::sampleComponents()[0];
  std::string const l_flange =
      "-PK_Circle 50 -500,0,0 -1,0,0\n-PK_Circle 50 -440,0,0 1,0,0\n"
      "-PK_Component \"Flanges/WN\" \"flange\" <pick near -500,0,0> <pick near -440,0,0> _Enter\n";
  // The dressed component takes over the gate's ports, hence the same text as a plain valve. The
  // flange is used twice on purpose.
  EXPECT_EQ(printed(draw(l_valve, "gate") + l_flange +
                        "-PK_Dressed \"Valves/Dressed\" \"dressed\" \"gate\" \"flange\" \"flange\" "
                        "_Enter\n",
                    "dressed"),
            std::vector<std::string>{"dressed dressed ND50-ND50-1_-1"});
  // Users are named by their id string, not by their id, and the flange's user appears once
  // although it holds the flange twice.
  EXPECT_EQ(printed("-PK_Delete \"gate\"\n-PK_DeleteFamily \"Flanges/WN\"\n-PK_Delete \"flange\"\n",
                    "refused"),
            (std::vector<std::string>{"refused: gate is used by ND50-ND50-1_-1",
                                      "refused: Flanges/WN is used by ND50-ND50-1_-1",
                                      "refused: flange is used by ND50-ND50-1_-1"}));
  EXPECT_EQ(a_results, (std::vector<int>{CRhinoCommand::failure, CRhinoCommand::failure,
                                         CRhinoCommand::failure}));
  EXPECT_EQ(Component::Get_Instances().size(), 3u);
  // The order matters: once "dressed" is gone, nothing uses the gate or the flange. Deleting the
  // family takes the flange with it, so the registry ends up empty.
  EXPECT_EQ(
      printed("-PK_Delete \"dressed\"\n-PK_Delete \"gate\"\n-PK_DeleteFamily \"Flanges/WN\"\n"),
      (std::vector<std::string>{"deleted dressed", "deleted gate", "deleted family Flanges/WN"}));
  EXPECT_TRUE(Component::Get_Instances().empty());
}

}  // namespace
