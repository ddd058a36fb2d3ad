// Tapping classes without a host: the nearest allowed angle, the automatic class's lengths,
// angles and asters, the registries of classes and builders, the builder's keys, coordinates
// and checks of placed circles, and what goes with a pipe class.
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include <settingskit/actualOptions.h>
#include "TappingBuilder.h"
#include "aster/Aster2.h"
#include "aster/create.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/TappingComponent.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "tapping/AutomaticClass.h"
#include "tapping/ComponentClass.h"
#include "tapping/Load.h"
#include "tapping_support.h"

namespace tubewright_test {
namespace tapping_test {
namespace {

using tw::tapping::AutomaticClass;
using tw::tapping::Class;
using tw::tapping::Lengths;
using Catch = TW_error::TW_Exception;

// Angles in these tests are in radians; where a row or a helper speaks of degrees, g_pi / 180
// converts them.
double const g_pi = std::acos(-1.0);

// Gives the text of the assertion that failed, so a test can tell which check refused a call and
// not merely that one did. A call that throws nothing gives a marker that matches no asserted
// expression; an exception of another type passes through and fails the test.
std::wstring expressionOf(std::function<void()> const& p_call) {
  try {
    p_call();
  } catch (Catch const& l_error) {
    return l_error.expression();
  }
  return L"(nothing thrown)";
}

// Pipe classes "Steel" (DN 25 with OD 50 mm, DN 50 with OD 100 mm: outside radii 25 and 50)
// and "Copper" (DN 50 only), with their automatic classes and builders as the start-up makes
// them.
class TappingTest : public StandardsTest {
 protected:
  // Both pipe classes and their sizes stand before the loaders run, so each has an automatic class
  // and a builder when a test begins. The lookup of a_class comes last because the loader is what
  // registers it.
  void SetUp() override {
    StandardsTest::SetUp();
    a_steel = newSteelClass();
    a_copper = new pipingStandard::pipe::Class(L"Copper");
    // Without DN 25, Copper shows what a builder does with a size its class lacks.
    a_copper->add(dn(50), section(60, 2));
    tw::tapping::loadAutomaticClasses();
    tw::tapping::loadTappingBuilders();
    a_class = AutomaticClass::instanceFor(a_steel);
  }
  // The component and family registries are static and outlast a test, so they are emptied here:
  // components before the families they were put in, and both before the base fixture ends.
  void TearDown() override {
    component::Component::Clear_Instances();
    component::Family::Clear_Instances();
    StandardsTest::TearDown();
  }

  // Raw pointers that the fixture does not delete. A test that deletes a pipe class sets its
  // pointer to null, because the class's tapping class and builder go with it.
  pipingStandard::pipe::Class* a_steel = nullptr;
  pipingStandard::pipe::Class* a_copper = nullptr;
  // Found by lookup, not owned: it would dangle once a_steel is deleted.
  AutomaticClass* a_class = nullptr;
  CRhinoDoc a_rhinoDoc;
  // Built from a_rhinoDoc, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  hostkit::Doc a_doc{a_rhinoDoc};
};

// allowedAngle against its definition, the nearest of angles() to the angle between the
// directions (NoAngle when none fits), for directions every degree and at the angle tolerance's
// edges around each table angle, under maxima letting every subset of the angles fit.
void expectAllowedIsNearestFitting(Class const& p_class, nominalSize::Key const& p_main,
                                   nominalSize::Key const& p_branch) {
  double const l_tolerance = on::Tolerance::Angle();
  std::vector<double> l_radians;
  // Both ends are included, so directions straight along the main axis and straight against it are
  // tried as well.
  for (int l_degree = 0; l_degree <= 180; ++l_degree) l_radians.push_back(l_degree * g_pi / 180);
  // The offsets are fractions of the tolerance: 0.999 lies just inside it and 1.001 just outside.
  // With a tolerance of one degree, the entry at 45 degrees adds directions from 43.999 to 46.001
  // degrees.
  for (double const l_angle : p_class.angleTable(p_main, p_branch))
    for (double const l_offset : {-1.001, -0.999, -0.5, 0.0, 0.5, 0.999, 1.001})
      l_radians.push_back(l_angle + l_offset * l_tolerance);
  // Zero leaves no room and 1000 more than these classes need. The lengths of each angle join them
  // below, so a maximum can equal exactly what an angle requires.
  std::vector<double> l_limits = {0, 1000};
  for (double const l_angle : p_class.angleTable(p_main, p_branch)) {
    Lengths const l_lengths = p_class.lengths(l_angle, p_main, p_branch);
    l_limits.push_back(l_lengths.L1());
    l_limits.push_back(l_lengths.L2());
  }
  // Stands for "refused" on both sides of the comparison. No angle in the tables is negative, so
  // it cannot be mistaken for a result.
  double const l_none = -1;
  ON_3dVector const l_main(1, 0, 0);
  std::size_t l_refused = 0;
  std::ostringstream l_differences;
  // Each limit is paired with each other one. For the automatic class with DN 50 and DN 25, the
  // pair 25, 25 lets only 90 degrees fit, while 25, 85.36 lets 45 and 90 fit.
  for (double const l_first : l_limits)
    for (double const l_second : l_limits) {
      Class::MaximumLengths const l_maximum(l_first, l_second);
      // What fits is taken from angles() itself; only the choice among the fitting angles is under
      // test here. It depends on the maximum alone, hence its place outside the inner loop.
      Class::Angles const l_fitting = p_class.angles(p_main, p_branch, l_maximum);
      for (double const l_radian : l_radians) {
        ON_3dVector const l_branch(std::cos(l_radian), std::sin(l_radian), 0);
        // The angle is recovered from the vectors instead of using l_radian, because acos(cos(x))
        // may differ from x in the last bits. Near a midpoint between two angles that could tip
        // the expected choice to the other side.
        double const l_candidate = on::clampedAcos(ON_DotProduct(l_main, l_branch));
        double const l_expected =
            l_fitting.empty() ? l_none : Class::NearestAngle(l_candidate, l_fitting);
        // Keeps this value when allowedAngle throws, so a refusal where an angle was expected, or
        // the reverse, also counts as a difference.
        double l_allowed = l_none;
        try {
          l_allowed = p_class.allowedAngle(l_main, l_branch, p_main, p_branch, l_maximum);
        } catch (Class::NoAngle const&) {
          ++l_refused;
        }
        // Compared exactly: both sides should pick the same entry of the same table, so no
        // rounding has to be allowed for.
        if (l_allowed != l_expected)
          l_differences << l_radian << " rad, maximum " << l_first << ", " << l_second << ": "
                        << l_allowed << " instead of " << l_expected << "\n";
      }
    }
  // Differences are gathered into one text, so a failure lists all the cases at once instead of
  // reporting them from within three nested loops.
  EXPECT_EQ(l_differences.str(), "");
  // Makes sure the refusing path ran at all. The maximum 0, 0 provides it for a class whose
  // lengths are positive.
  EXPECT_GT(l_refused, 0u);
}

TEST(TappingAngles, NearestAngle) {
  Class::Angles const l_angles = {g_pi / 4, g_pi / 2, 3 * g_pi / 4};
  double const l_tolerance = 1.0 * g_pi / 180;  // the model's angle tolerance
  struct Row {
    char const* name;
    double candidate;
    double expected;
  };
  // Midway is 67.5 degrees, 22.5 from both 45 and 90, and the tie goes up. 0.3 pi is 54 degrees, 9
  // from 45 and 36 from 90; 0.45 pi is 81 degrees, 9 from 90.
  Row const l_rows[] = {
      {"zero: the smallest", 0, g_pi / 4},
      {"pi: the largest", g_pi, 3 * g_pi / 4},
      {"midway: the larger", 3 * g_pi / 8, g_pi / 2},
      {"nearer the lower", 0.3 * g_pi, g_pi / 4},
      {"nearer the upper", 0.45 * g_pi, g_pi / 2},
      {"just below, within the tolerance", g_pi / 2 - 0.5 * l_tolerance, g_pi / 2},
      {"just above, within the tolerance", g_pi / 4 + 0.5 * l_tolerance, g_pi / 4},
      {"exact", 3 * g_pi / 4, 3 * g_pi / 4},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_DOUBLE_EQ(Class::NearestAngle(l_row.candidate, l_angles), l_row.expected);
  }
  // The candidate needs no range: far below a single entry, it still gets that entry.
  EXPECT_DOUBLE_EQ(Class::NearestAngle(-5, {1.0}), 1.0);
  // With nothing to choose from there is no fallback value, so callers have to expect NoAngle.
  EXPECT_THROW(Class::NearestAngle(1.0, {}), Class::NoAngle);
}

// The arguments come in the order L, L1, L2. The value -1e-300 shows that the check has no
// tolerance below zero, and the zero lengths after it that the bound itself is allowed.
TEST(TappingAngles, LengthsAreNeverNegative) {
  EXPECT_EQ(expressionOf([] { Lengths(1, -0.1, 0); }), L"a_L1 >= 0.");
  EXPECT_EQ(expressionOf([] { Lengths(1, 0, -1e-300); }), L"a_L2 >= 0.");
  Lengths const l_zero(2, 0, 0);
  EXPECT_EQ(l_zero.L(), 2);
  EXPECT_EQ(l_zero.L1(), 0);
  EXPECT_EQ(l_zero.L2(), 0);
}

TEST_F(TappingTest, RegistriesAndNames) {
  EXPECT_EQ(a_class->id(), L"Automatic:Steel");
  EXPECT_EQ(a_class->familyName(), L"Tapping/Steel");
  EXPECT_EQ(a_class->pipeClass(), a_steel);
  // The name index and the index by pipe class lead to the same object.
  EXPECT_EQ(Class::Registry::Get_Instance(L"Automatic:Copper"),
            AutomaticClass::instanceFor(a_copper));
  // One automatic class per pipe class. The count after it is still two, so the refused
  // constructor left no entry behind.
  EXPECT_THROW(new AutomaticClass(a_steel), instance::indexed_duplicate_key_base);
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 2u);

  tw::TappingBuilder const* const l_builder = tw::TappingBuilder::instanceFor(a_steel);
  // The builder's id equals the class's familyName(), which ties the tapping class to the family
  // its builder works in.
  EXPECT_EQ(l_builder->id(), L"Tapping/Steel");
  EXPECT_EQ(component::Builder::Get_Instance(L"Tapping/Steel"), l_builder);
  EXPECT_EQ(l_builder->pipeClass(), a_steel);
  // A second builder of the class: refused, and its name is not left behind.
  EXPECT_THROW(new tw::TappingBuilder(a_steel), instance::indexed_duplicate_key_base);
  EXPECT_EQ(component::Builder::Get_Instance(L"Tapping/Steel"), l_builder);

  // The default: the first in id order, a pending name that names a class wins once.
  EXPECT_EQ(Class::Default(), AutomaticClass::instanceFor(a_copper));
  // Until here the default was Copper's class, because "Automatic:Copper" sorts before
  // "Automatic:Steel". Setting a name that exists changes it.
  Class::Set_Default(std::wstring(L"Automatic:Steel"));
  EXPECT_EQ(Class::Default(), a_class);
  // A name without a class leaves the default as it was instead of clearing it.
  Class::Set_Default(std::wstring(L"Automatic:Nothing"));
  EXPECT_EQ(Class::Default(), a_class);

  // The catalogue reads the registry.
  Class::Catalogue* const l_catalogue = Class::Catalog();
  // Repeated calls give the same catalogue, so the pointer taken above stays usable through the
  // rest of the test and shows later changes of the registry.
  EXPECT_EQ(Class::Catalog(), l_catalogue);
  EXPECT_EQ(l_catalogue->a_items->size(), 2u);
  // Preferring an id puts its class at the front of a_prefered.
  l_catalogue->prefer(L"Automatic:Copper");
  EXPECT_EQ(l_catalogue->a_prefered->front(), AutomaticClass::instanceFor(a_copper));

  // A pipe class takes its automatic class and builder with it.
  delete a_copper;
  // Cleared because the object is gone; the checks below reach Copper by name or by count only.
  a_copper = nullptr;
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 1u);
  EXPECT_EQ(l_catalogue->a_items->size(), 1u);
  EXPECT_EQ(Class::Default(), a_class);
  // The typedef is needed because the comma between the template arguments would split the macro's
  // argument in EXPECT_THROW.
  typedef instance::detail::indexed_lookup_failure<component::Builder, std::wstring> NoBuilder;
  EXPECT_THROW(component::Builder::Get_Instance(L"Tapping/Copper"), NoBuilder);
  // The indexes by pipe class must shrink too, not just the ones by name; otherwise they would
  // keep a pointer to a deleted pipe class.
  EXPECT_EQ(tw::TappingBuilder::ByPipeClass::Get_Instances().size(), 1u);
  EXPECT_EQ(AutomaticClass::ByPipeClass::Get_Instances().size(), 1u);
}

TEST_F(TappingTest, AutomaticLengths) {
  struct Row {
    char const* name;
    double angle;
    double L, L1, L2;
  };
  // With branch radius 25 and main radius 50 at 45 degrees: (0.7071 * 25 + 50) / 0.7071 = 95.71.
  // The shorter side is 25 * 0.7071 = 17.68, the longer one 17.68 + 95.71 * 0.7071 = 85.36.
  double const l_long = (std::sqrt(0.5) * 25 + 50) / std::sqrt(0.5);
  Row const l_rows[] = {
      {"90 degrees", g_pi / 2, 50, 25, 25},
      {"45 degrees", g_pi / 4, l_long, 25 * std::sqrt(0.5),
       25 * std::sqrt(0.5) + l_long * std::sqrt(0.5)},
      {"135 degrees", 3 * g_pi / 4, l_long, 25 * std::sqrt(0.5) + l_long * std::sqrt(0.5),
       25 * std::sqrt(0.5)},
  };
  // The rows for 45 and 135 degrees share L and exchange L1 and L2, since they are the same
  // tapping seen from opposite ends of the main pipe.
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Lengths const l_lengths = a_class->lengths(l_row.angle, dn(50), dn(25));
    EXPECT_NEAR(l_lengths.L(), l_row.L, 1e-9);
    EXPECT_NEAR(l_lengths.L1(), l_row.L1, 1e-9);
    EXPECT_NEAR(l_lengths.L2(), l_row.L2, 1e-9);
  }
  // The same lengths against plain numbers, so that a mistake in the formula for l_long would not
  // go unnoticed.
  EXPECT_NEAR(a_class->lengths(g_pi / 4, dn(50), dn(25)).L(), 95.71, 0.005);
  EXPECT_NEAR(a_class->lengths(g_pi / 4, dn(50), dn(25)).L2(), 85.36, 0.005);
  EXPECT_NEAR(a_class->lengths(g_pi / 4, dn(50), dn(25)).L1(), 17.68, 0.005);
  // The length is divided by the sine of the angle, so it grows without bound towards zero: half a
  // degree would already ask for a branch of about 8600. Angles within the tolerance are refused
  // instead.
  EXPECT_EQ(expressionOf([&] { a_class->lengths(0.5 * g_pi / 180, dn(50), dn(25)); }),
            L"fabs (p_angle) > on::Tolerance::Angle()");
  // A size that Steel lacks is reported by the pipe class's own exception and not turned into a
  // zero length.
  EXPECT_THROW(a_class->lengths(g_pi / 2, dn(50), dn(40)), pipingStandard::pipe::Class::NotFound);
}

TEST_F(TappingTest, AutomaticAnglesAndAcceptance) {
  // The set is ordered, so the comparisons below also fix the ascending order of the angles.
  Class::Angles const l_all = {g_pi / 4, g_pi / 2, 3 * g_pi / 4};
  EXPECT_EQ(a_class->angleTable(dn(50), dn(25)), l_all);
  EXPECT_EQ(AutomaticClass::AllowedAngles(), l_all);
  // Only the angles whose L1 and L2 fit.
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {1000, 1000}), l_all);
  // The maxima are for L1 and L2. 90 degrees needs 25 and 25; 45 needs 85.36 for L2 and 135 needs
  // it for L1, so both drop out.
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {30, 30}), (Class::Angles{g_pi / 2}));
  // Raising only the second maximum to 90 admits 45 degrees with 17.68 and 85.36, but not 135,
  // whose L1 is 85.36.
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {30, 90}), (Class::Angles{g_pi / 4, g_pi / 2}));
  // Both sides must fit: 45 degrees passes on L1 with 17.68 but fails on L2, and 90 fails on both
  // with 25.
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {20, 20}), Class::Angles{});
  // At the end of its room a tapping fits even when the room computed falls short by rounding;
  // half a unit short, it does not.
  Lengths const l_45 = a_class->lengths(g_pi / 4, dn(50), dn(25));
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {l_45.L1() - 1e-9, l_45.L2() - 1e-9}),
            (Class::Angles{g_pi / 4}));
  EXPECT_EQ(a_class->angles(dn(50), dn(25), {l_45.L1(), l_45.L2() - 0.5}), Class::Angles{});
  // The nearest of the fitting angles to the angle between the directions.
  ON_3dVector const l_main(1, 0, 0);
  // 50 degrees is 5 from 45, so 45 wins while everything fits. With 30, 30 only 90 is left and is
  // taken although it is 40 away; with 20, 20 nothing is left and the call throws.
  ON_3dVector const l_at50(std::cos(50 * g_pi / 180), std::sin(50 * g_pi / 180), 0);
  EXPECT_DOUBLE_EQ(a_class->allowedAngle(l_main, l_at50, dn(50), dn(25), {1000, 1000}), g_pi / 4);
  EXPECT_DOUBLE_EQ(a_class->allowedAngle(l_main, l_at50, dn(50), dn(25), {30, 30}), g_pi / 2);
  EXPECT_THROW(a_class->allowedAngle(l_main, l_at50, dn(50), dn(25), {20, 20}), Class::NoAngle);
  // A dot product that rounding took past 1 is still an angle.
  EXPECT_DOUBLE_EQ(
      a_class->allowedAngle(l_main, ON_3dVector(1 + 1e-15, 0, 0), dn(50), dn(25), {1000, 1000}),
      g_pi / 4);
  expectAllowedIsNearestFitting(*a_class, dn(50), dn(25));

  struct Row {
    char const* name;
    unsigned main, branch;
    bool accepted;
  };
  // The branch may equal the main size but not exceed it. acceptsOnCircle must agree with
  // acceptsKeys, with the main size read from the circle.
  Row const l_rows[] = {{"smaller branch", 50, 25, true},
                        {"equal sizes", 50, 50, true},
                        {"larger branch", 25, 50, false}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(a_class->acceptsKeys(dn(l_row.main), dn(l_row.branch)), l_row.accepted);
    nominalSize::Circle const l_end(ON_Plane::World_xy, dn(l_row.main));
    EXPECT_EQ(a_class->acceptsOnCircle(l_end, dn(l_row.branch)), l_row.accepted);
  }
  // Asked about a branch size alone, the class accepts even DN 80, which Steel lacks. The answer
  // is therefore no promise that lengths() can serve that size.
  EXPECT_TRUE(a_class->acceptsBranchKey(dn(80)));
  EXPECT_TRUE(a_class->acceptsMainPipeClass(a_steel));
  EXPECT_FALSE(a_class->acceptsMainPipeClass(a_copper));
  EXPECT_TRUE(a_class->acceptsBranchPipeClass(a_steel));
  EXPECT_FALSE(a_class->acceptsBranchPipeClass(a_copper));
  // Asked for another pipe class, an automatic class still answers with itself.
  EXPECT_EQ(a_class->asClass(a_copper), a_class);
  EXPECT_EQ(a_class->keys(), (std::list<nominalSize::Key>{dn(25), dn(50)}));
}

TEST_F(TappingTest, AstersOfTheAllowedAngles) {
  // The angle is brought to the nearest allowed one before the lookup, so 44, 45 and 46 degrees
  // share one aster. The pointers are compared, not just the shapes.
  boost::shared_ptr<aster::Aster> const l_45 = AutomaticClass::Get_Aster(44 * g_pi / 180);
  EXPECT_EQ(AutomaticClass::Get_Aster(46 * g_pi / 180), l_45);
  EXPECT_EQ(AutomaticClass::Get_Aster(g_pi / 4), l_45);
  EXPECT_NE(AutomaticClass::Get_Aster(g_pi / 2), l_45);
  auto const* const l_aster = dynamic_cast<aster::Aster2 const*>(l_45.get());
  ASSERT_NE(l_aster, nullptr);
  ASSERT_EQ(l_aster->get_branches().size(), 3u);
  // The builder reads the angle back from the second and the third branch.
  tw::TappingBuilder const* const l_builder = tw::TappingBuilder::instanceFor(a_steel);
  for (double const l_angle : {g_pi / 4, g_pi / 2, 3 * g_pi / 4}) {
    SCOPED_TRACE(l_angle);
    Lengths const l_lengths = a_class->lengths(l_angle, dn(50), dn(25));
    // The keys go in as main, main, branch, and the coordinates come back in the same order: L1,
    // L2, then L. The aster carries only the angle; the lengths follow from the sizes.
    std::vector<double> const l_coordinates =
        l_builder->coordinates({dn(50), dn(50), dn(25)}, AutomaticClass::Get_Aster(l_angle));
    ASSERT_EQ(l_coordinates.size(), 3u);
    EXPECT_NEAR(l_coordinates[0], l_lengths.L1(), 1e-9);
    EXPECT_NEAR(l_coordinates[1], l_lengths.L2(), 1e-9);
    EXPECT_NEAR(l_coordinates[2], l_lengths.L(), 1e-9);
  }
}

TEST_F(TappingTest, BuilderKeysAndChecks) {
  tw::TappingBuilder const* const l_builder = tw::TappingBuilder::instanceFor(a_steel);
  typedef std::list<nominalSize::Key> Nds;
  // Each entry is main, main, branch with the branch no larger than the main. A DN 50 branch on a
  // DN 25 main is therefore absent, which leaves three of the four pairings.
  EXPECT_EQ(l_builder->availableKeys(nullptr, {dn(25), dn(50)}),
            (std::list<Nds>{
                {dn(25), dn(25), dn(25)}, {dn(50), dn(50), dn(25)}, {dn(50), dn(50), dn(50)}}));
  // Sizes the class lacks are skipped, as main and as branch.
  EXPECT_EQ(l_builder->availableKeys(nullptr, {dn(25), dn(40), dn(50)}),
            (std::list<Nds>{
                {dn(25), dn(25), dn(25)}, {dn(50), dn(50), dn(25)}, {dn(50), dn(50), dn(50)}}));
  // Copper has no DN 25, so a single entry is left from the same list of sizes.
  EXPECT_EQ(tw::TappingBuilder::instanceFor(a_copper)->availableKeys(nullptr, {dn(25), dn(50)}),
            (std::list<Nds>{{dn(50), dn(50), dn(50)}}));

  // An aster that is no tapping aster, with nothing in the family.
  aster::AxisList const l_two = {aster::Axis(ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
                                 aster::Axis(ON_3dPoint(0, 0, 0), ON_3dVector(0, 1, 0))};
  std::vector<double> l_coordinates;
  auto const l_made = aster::create(l_two, l_coordinates, actualOptions::Units::Get_LengthUnit());
  // Both halves of the returned pair are raw pointers that the caller owns. Holding each in a
  // smart pointer frees them even if a check below throws.
  std::unique_ptr<aster::CoordinateSystem> const l_system(l_made.second);
  boost::shared_ptr<aster::Aster> const l_elbow(l_made.first);
  // With only two arms there is no branch to measure, so the builder stops at the count before it
  // reads an angle.
  EXPECT_EQ(expressionOf([&] {
              l_builder->coordinates({dn(50), dn(50)}, l_elbow);
            }),
            L"l_sticks.size() == 3");

  // Placed circles: main inlet, main outlet, branch.
  auto circle = [this](ON_3dPoint const& p_at, ON_3dVector const& p_normal, unsigned p_dn) {
    // The normals point out of the component, so the two main ends of a proper tapping face
    // opposite ways.
    return nominalSize::Circle(ON_Plane(p_at, p_normal), dn(p_dn));
  };
  struct Row {
    char const* name;
    std::list<nominalSize::Circle> circles;
    wchar_t const* assertion;
  };
  // Each row breaks one rule and keeps those before it. In the last row the normals are opposed,
  // but from (25, 0, 0) facing -x the other centre lies at -50 along x, in front of the first end
  // instead of behind it.
  Row const l_rows[] = {
      {"two circles",
       {circle({-25, 0, 0}, {-1, 0, 0}, 50), circle({25, 0, 0}, {1, 0, 0}, 50)},
       L"p_circles.size() == 3"},
      {"main ends of two sizes",
       {circle({-25, 0, 0}, {-1, 0, 0}, 50), circle({25, 0, 0}, {1, 0, 0}, 25),
        circle({0, 50, 0}, {0, 1, 0}, 25)},
       L"l_mainND == l_it->a_nd"},
      {"second main end facing the same way",
       {circle({-25, 0, 0}, {-1, 0, 0}, 50), circle({25, 0, 0}, {-1, 0, 0}, 50),
        circle({0, 50, 0}, {0, 1, 0}, 25)},
       L"l_u.IsParallelTo (l_it->normal(), l_angleTol) == -1"},
      {"second main end behind the first",
       {circle({25, 0, 0}, {-1, 0, 0}, 50), circle({-25, 0, 0}, {1, 0, 0}, 50),
        circle({0, 50, 0}, {0, 1, 0}, 25)},
       L"l_u.IsParallelTo (l_it->center() - l_O1, l_angleTol) == -1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    bool l_built = true;
    EXPECT_EQ(
        expressionOf([&] { l_builder->buildFromCircles(l_row.circles, a_doc, &l_built, L"x"); }),
        l_row.assertion);
  }
}

// A family that already holds the component of the keys and aster gives it without building,
// whatever the aster; placed circles find the component of their folded angle.
TEST_F(TappingTest, BuildFindsTheFamilysComponent) {
  tw::TappingBuilder const* const l_builder = tw::TappingBuilder::instanceFor(a_steel);
  Lengths const l_lengths = a_class->lengths(g_pi / 4, dn(50), dn(25));
  ON_3dVector const l_branch(std::sqrt(0.5), std::sqrt(0.5), 0);
  // The main ends lie at -17.68 and 85.36 on the x axis, the branch end 95.71 out at 45 degrees.
  // These are the class's own lengths, so the component matches what the builder would look for.
  std::list<nominalSize::Circle> const l_circles = {
      nominalSize::Circle(ON_Plane(ON_3dPoint(-l_lengths.L1(), 0, 0), ON_3dVector(-1, 0, 0)),
                          dn(50)),
      nominalSize::Circle(ON_Plane(ON_3dPoint(l_lengths.L2(), 0, 0), ON_3dVector(1, 0, 0)), dn(50)),
      nominalSize::Circle(ON_Plane(ON_3dPoint(0, 0, 0) + l_lengths.L() * l_branch, l_branch),
                          dn(25))};
  ON_UnitSystem l_mm;
  l_mm.SetUnitSystem(ON::millimeters);
  // The family's name is the builder's id; in another family the builder would not find the
  // component.
  auto* const l_existing = new component::Component(
      component::Family::Get_Instance(L"Tapping/Steel"), l_circles, l_mm, L"tee-45");
  // Set to true before each call, so a false afterwards shows that the builder wrote the flag and
  // did not leave it alone.
  bool l_built = true;
  EXPECT_EQ(l_builder->build({dn(50), dn(50), dn(25)}, l_existing->get_aster(), a_doc, &l_built,
                             L"other"),
            l_existing);
  EXPECT_FALSE(l_built);
  l_built = true;
  // This aster is the class's own and not the one held by the component, yet the same component
  // must come back under its old name.
  EXPECT_EQ(l_builder->build({dn(50), dn(50), dn(25)}, AutomaticClass::Get_Aster(g_pi / 4), a_doc,
                             &l_built, L"other"),
            l_existing);
  EXPECT_FALSE(l_built);
  // The same circles placed elsewhere, and the 135-degree tapping (seen from the other end).
  std::list<nominalSize::Circle> l_placed = l_circles;
  // A turn of 0.3 radians about (5, 5, 0) is a rigid motion: it keeps distances and angles between
  // the circles, and only those may decide the match.
  ON_Xform l_turn;
  l_turn.Rotation(0.3, ON_3dVector(0, 0, 1), ON_3dPoint(5, 5, 0));
  for (nominalSize::Circle& l_circle : l_placed) l_circle.transform(l_turn);
  l_built = true;
  EXPECT_EQ(l_builder->buildFromCircles(l_placed, a_doc, &l_built, L"other"), l_existing);
  EXPECT_FALSE(l_built);
  // 135 degrees folds to 180 - 135 = 45, so both calls end at the same component and the family
  // needs no second one for the mirrored view.
  EXPECT_EQ(a_class->buildComponent(dn(50), dn(25), 3 * g_pi / 4, a_doc), l_existing);
  EXPECT_EQ(a_class->buildComponent(dn(50), dn(25), g_pi / 4, a_doc), l_existing);
}

// Components of the "tapping" stereotype that no builder made: one class per family, one
// component per pair of sizes, its angle and the supplement, lengths from its coordinates.
TEST_F(TappingTest, ComponentTappingClass) {
  using tw::tapping::ComponentClass;
  ON_UnitSystem l_mm;
  l_mm.SetUnitSystem(ON::millimeters);
  auto circle = [this](ON_3dPoint const& p_at, ON_3dVector const& p_normal, unsigned p_dn) {
    return nominalSize::Circle(ON_Plane(p_at, p_normal), dn(p_dn));
  };
  // Builds a component with its main ends at -L1 and L2 on the x axis and a DN 25 branch at
  // distance L. The angle is measured from the positive x axis, the side of L2.
  auto make = [&](std::wstring const& p_family, std::wstring const& p_id, double p_degrees,
                  double p_L1, double p_L2, double p_L) {
    ON_3dVector const l_branch(std::cos(p_degrees * g_pi / 180), std::sin(p_degrees * g_pi / 180),
                               0);
    std::list<nominalSize::Circle> const l_circles = {
        circle({-p_L1, 0, 0}, {-1, 0, 0}, 50), circle({p_L2, 0, 0}, {1, 0, 0}, 50),
        circle(ON_3dPoint(0, 0, 0) + p_L * l_branch, l_branch, 25)};
    return new ::component::Component(::component::Family::Get_Instance(p_family), l_circles, l_mm,
                                      p_id);
  };
  tw::extend::TappingComponent const& l_tapping = tw::extend::TappingComponent::Get();

  ::component::Component* const l_tee = make(L"Tees", L"tee", 90, 30, 30, 40);
  ASSERT_TRUE(l_tapping.isSatisfiedBy(l_tee));
  // Adding the stereotype is what brings the class into being, with "Component:" and the family's
  // name as its id, so the lookup must follow it.
  l_tee->add_stereotype(&l_tapping);
  auto* const l_tees =
      dynamic_cast<ComponentClass*>(Class::Registry::Get_Instance(L"Component:Tees"));
  ASSERT_NE(l_tees, nullptr);
  EXPECT_EQ(l_tees->familyName(), L"Tees");
  // A right angle is its own supplement, so the table holds one entry and not two.
  EXPECT_EQ(l_tees->angleTable(dn(50), dn(25)), (Class::Angles{g_pi / 2}));
  // An unknown pair gives an empty table, whereas lengths() fails an assertion for one. Callers
  // can ask for the angles first.
  EXPECT_TRUE(l_tees->angleTable(dn(50), dn(50)).empty());
  EXPECT_TRUE(l_tees->acceptsKeys(dn(50), dn(25)));
  EXPECT_FALSE(l_tees->acceptsKeys(dn(25), dn(25)));
  EXPECT_TRUE(l_tees->acceptsBranchKey(dn(25)));
  EXPECT_FALSE(l_tees->acceptsBranchKey(dn(50)));
  // Only branch sizes are listed; the main size DN 50 does not appear.
  EXPECT_EQ(l_tees->keys(), std::list<nominalSize::Key>{dn(25)});
  // Unlike an automatic class, this one is not bound to a pipe class.
  EXPECT_TRUE(l_tees->acceptsMainPipeClass(a_copper));
  // The pair of sizes alone picks the component: an angle of 0, which the table does not hold,
  // still gives the tee.
  EXPECT_EQ(l_tees->buildComponent(dn(50), dn(25), 0, a_doc), l_tee);
  Lengths const l_right = l_tees->lengths(g_pi / 2, dn(50), dn(25));
  EXPECT_NEAR(l_right.L(), 40, 1e-9);
  EXPECT_NEAR(l_right.L1(), 30, 1e-9);
  EXPECT_NEAR(l_right.L2(), 30, 1e-9);
  EXPECT_EQ(expressionOf([&] { l_tees->lengths(g_pi / 2, dn(25), dn(25)); }),
            L"l_it != a_components.end()");

  // 60 degrees: the angle and its supplement, L1 and L2 exchanged above a right angle.
  ::component::Component* const l_lateral = make(L"Laterals", L"lateral", 60, 20, 50, 45);
  l_lateral->add_stereotype(&l_tapping);
  auto* const l_laterals =
      dynamic_cast<ComponentClass*>(Class::Registry::Get_Instance(L"Component:Laterals"));
  ASSERT_NE(l_laterals, nullptr);
  Class::Angles const l_angles = l_laterals->angleTable(dn(50), dn(25));
  // 60 degrees and its supplement 120, stored from a single component.
  ASSERT_EQ(l_angles.size(), 2u);
  EXPECT_NEAR(*l_angles.begin(), g_pi / 3, 1e-12);
  EXPECT_NEAR(*l_angles.rbegin(), 2 * g_pi / 3, 1e-12);
  Lengths const l_acute = l_laterals->lengths(g_pi / 3, dn(50), dn(25));
  Lengths const l_obtuse = l_laterals->lengths(2 * g_pi / 3, dn(50), dn(25));
  EXPECT_NEAR(l_acute.L(), 45, 1e-9);
  EXPECT_NEAR(l_acute.L1(), 20, 1e-9);
  EXPECT_NEAR(l_acute.L2(), 50, 1e-9);
  // Seen from the other end, the 50 of L2 becomes L1 and the 20 of L1 becomes L2, while the branch
  // stays 45 long.
  EXPECT_NEAR(l_obtuse.L1(), 50, 1e-9);
  EXPECT_NEAR(l_obtuse.L2(), 20, 1e-9);
  expectAllowedIsNearestFitting(*l_laterals, dn(50), dn(25));

  // A second component of the pair (another angle) replaces the first; removing it removes the
  // pair.
  ::component::Component* const l_other = make(L"Laterals", L"lateral-2", 45, 25, 55, 50);
  l_other->add_stereotype(&l_tapping);
  EXPECT_EQ(l_laterals->component(dn(50), dn(25)), l_other);
  EXPECT_EQ(l_laterals->components().size(), 1u);
  // The first angle is now 45 degrees: the entry of 60 went with the component that was replaced.
  EXPECT_NEAR(*l_laterals->angleTable(dn(50), dn(25)).begin(), g_pi / 4, 1e-12);

  // A branch along the run is no tapping.
  ::component::Component* const l_straight = make(L"Straight", L"straight", 0, 20, 20, 40);
  EXPECT_FALSE(l_tapping.isSatisfiedBy(l_straight));
  {
    // The braces end this class before the registry is examined, so the family "Straight" has no
    // class again when the stereotype is removed from its component below.
    ComponentClass l_direct(L"Straight");
    EXPECT_EQ(expressionOf([&] { l_direct.addComponent(l_straight); }), L"l_angle > 0.");
  }

  // The last component gone, the class leaves the registry and the tapping catalogue.
  Class::Catalogue* const l_catalogue = Class::Catalog();
  EXPECT_EQ(l_catalogue->a_items->count(L"Component:Laterals"), 1u);
  // The class goes although l_lateral still has the stereotype, because l_other had taken its
  // place as the only component of the pair.
  l_other->remove_stereotype(&l_tapping);
  EXPECT_EQ(l_catalogue->a_items->count(L"Component:Laterals"), 0u);
  EXPECT_EQ(l_catalogue->a_items->count(L"Component:Tees"), 1u);
  // A family without class: nothing happens.
  l_straight->remove_stereotype(&l_tapping);
  l_tee->remove_stereotype(&l_tapping);
  EXPECT_EQ(l_catalogue->a_items->count(L"Component:Tees"), 0u);
}

// The components a tapping builder makes join no component class.
TEST_F(TappingTest, BuiltComponentsJoinNoComponentClass) {
  Lengths const l_lengths = a_class->lengths(g_pi / 2, dn(50), dn(25));
  std::list<nominalSize::Circle> const l_circles = {
      nominalSize::Circle(ON_Plane(ON_3dPoint(-l_lengths.L1(), 0, 0), ON_3dVector(-1, 0, 0)),
                          dn(50)),
      nominalSize::Circle(ON_Plane(ON_3dPoint(l_lengths.L2(), 0, 0), ON_3dVector(1, 0, 0)), dn(50)),
      nominalSize::Circle(ON_Plane(ON_3dPoint(0, l_lengths.L(), 0), ON_3dVector(0, 1, 0)), dn(25))};
  ON_UnitSystem l_mm;
  l_mm.SetUnitSystem(ON::millimeters);
  auto* const l_made = new ::component::Component(
      ::component::Family::Get_Instance(L"Tapping/Steel"), l_circles, l_mm, L"tee-90");
  // The builder is set before the stereotype, because adding the stereotype is the moment at which
  // a component joins a class. In the other order it would still look like a component that no
  // builder made.
  l_made->set_automaticBuilder(tw::TappingBuilder::instanceFor(a_steel));
  l_made->add_stereotype(&tw::extend::TappingComponent::Get());
  EXPECT_EQ(Class::Registry::Get_Instances().count(L"Component:Tapping/Steel"), 0u);
  // The two left are the automatic classes of Steel and Copper.
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 2u);
}

}  // namespace
}  // namespace tapping_test
}  // namespace tubewright_test
