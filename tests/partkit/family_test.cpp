// Component families: the tolerant order of aster keys on clear-cut cases, filing, lookup and
// removal of items, file identifiers, clients, the family registry, and a family's destruction.
#include <exception>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "aster/Aster0.h"
#include "aster/Aster1.h"
#include "aster/Aster2.h"
#include "aster/IO.h"
#include "common/core/Translation.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/NoComponentFound.h"
#include "support.h"

namespace {

using component::Component;
using component::Family;
using partkitTest::circle;
using partkitTest::failsAssertion;
using partkitTest::family;
using partkitTest::key;

typedef Family::AsterKey Key;

// Asters in millimetres (the test model's unit).
Key line(std::size_t p_branches) {
  // All branches share one origin and one direction, so two such keys differ only in their number
  // of branches.
  aster::Aster1::Branches l_branches(p_branches, {aster::Point1d(0.), on::Vector1d(1.)});
  return Key(boost::make_shared<aster::Aster1>(l_branches, 0.001));
}
Key offset(double p_y, double p_directionX = 1.) {
  // The second component completes a unit vector: 0.9 gives about 0.436, and 1 gives 0.
  // p_directionX must lie between -1 and 1, or the root is not a number.
  ON_2dVector l_direction(p_directionX, std::sqrt(1. - p_directionX * p_directionX));
  aster::Aster2::Branches const l_branches = {{ON_2dPoint(0., 0.), ON_2dVector(1., 0.)},
                                              {ON_2dPoint(0., p_y), l_direction}};
  return Key(boost::make_shared<aster::Aster2>(1, l_branches, 0.001));
}

class Families : public partkitTest::ComponentTest {
 protected:
  // Two parallel DN 50 ports, the second offset across by p_offset mm.
  static Component* parallel(std::string const& p_family, std::wstring const& p_id,
                             double p_offset) {
    // Both ports have the same size and direction, so all components made here share one key list,
    // and only the offset in their asters tells them apart within a family.
    return make(p_family, p_id,
                {circle(50, ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)),
                 circle(50, ON_3dPoint(0, p_offset, 0), ON_3dVector(1, 0, 0))});
  }
};

TEST_F(Families, AsterKeysOrderOnClearCutCases) {
  double const l_tolerance = 0.01;
  struct Row {
    char const* name;
    Key less;
    Key greater;
  };
  // The first row has three branches on the left and two on the right, so it also shows that
  // dimension is compared before the number of branches. The origin row compares 10 with 10.02.
  Row const l_rows[] = {
      {"lower dimension first", line(3), offset(10.)},
      {"fewer branches first", line(3), line(4)},
      {"origin beyond the tolerance", offset(10.), offset(10. + 2. * l_tolerance)},
      {"direction beyond the tolerance", offset(10., 0.9), offset(10., 1.)},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_TRUE(l_row.less < l_row.greater);
    EXPECT_FALSE(l_row.greater < l_row.less);
    EXPECT_TRUE(l_row.less != l_row.greater);
  }
  // Equal means that neither key is less than the other. The origins differ by 0.005, half the
  // tolerance. The directions differ by 0.00001 in x but by about 0.0045 in y, which still counts
  // as equal. In the last row, 0.01 m is the same offset as 10 mm.
  Row const l_equal[] = {
      {"dimension 0", Key(boost::make_shared<aster::Aster0>(1.)),
       Key(boost::make_shared<aster::Aster0>(0.001))},
      {"origin within the tolerance", offset(10.), offset(10. + 0.5 * l_tolerance)},
      {"direction within the tolerance", offset(10., 0.99999), offset(10., 1.)},
      {"the same aster in metres", offset(10.), Key(*aster::fromStrings(L"12_1_0.01_"))},
  };
  for (Row const& l_row : l_equal) {
    SCOPED_TRACE(l_row.name);
    EXPECT_FALSE(l_row.less < l_row.greater);
    EXPECT_FALSE(l_row.greater < l_row.less);
    EXPECT_TRUE(l_row.less == l_row.greater);
  }
  // A default-constructed key has no aster, so it can be made but not ordered.
  EXPECT_TRUE(failsAssertion([] { (void)(Key() < line(1)); }, L"a_aster && p.a_aster",
                             L"component/src/Family.cpp"));
}

TEST_F(Families, ItemsAreFiledFoundAndErased) {
  Component* const l_near = parallel("Offsets", L"near", 100.);
  Component* const l_far = parallel("Offsets", L"far", 150.);
  // The sizes 80 and 50 put the reducer under a key list of its own, apart from the two components
  // above.
  Component* const l_reducer = make("Offsets", L"reducer",
                                    {circle(80, ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
                                     circle(50, ON_3dPoint(89, 0, 0), ON_3dVector(1, 0, 0))});
  Family* const l_family = family("Offsets");
  Family::Nds const l_fifties = {key(50), key(50)};
  // Key lists in order (ND50-ND50 before ND80-ND50), then asters.
  EXPECT_EQ(l_family->itemList(), (std::list<Component*>{l_near, l_far, l_reducer}));
  // Asters read from text are in metres: 0.15 finds the component made with an offset of 150 mm.
  EXPECT_EQ(l_family->get_item({l_fifties, Key(*aster::fromStrings(L"12_1_0.15_"))}), l_far);
  EXPECT_TRUE(l_family->has_item(l_fifties, Key(*aster::fromStrings(L"12_1_0.1_"))));
  EXPECT_FALSE(l_family->has_item(l_fifties, Key(*aster::fromStrings(L"12_1_0.2_"))));
  // The whole key list must match: a single ND50 finds nothing, although the aster itself is filed
  // under ND50-ND50. has_item answers false where get_item throws.
  EXPECT_FALSE(l_family->has_item({key(50)}, Key(*aster::fromStrings(L"12_1_0.1_"))));
  try {
    l_family->get_item({{key(80)}, Key(*aster::fromStrings(L"1"))});
    ADD_FAILURE() << "found";
  } catch (Family::ComponentLookupFailure const& l_failure) {
    EXPECT_EQ(l_failure.a_family, l_family);
    EXPECT_EQ(l_failure.a_key.first, Family::Nds{key(80)});
    EXPECT_EQ(l_failure.a_key.second.get_aster()->toString(), L"1");
    // Must stay inside the handler, where std::current_exception() still refers to the failure.
    // The text joins the sizes and the aster with hyphens.
    EXPECT_EQ(TW_error::translate(std::current_exception()),
              std::wstring(L"The family 'Offsets' holds no component 'ND80-1'."));
  }

  // A component within the tolerances of a filed one takes its place: refused, nothing kept.
  try {
    // 100.005 is only 0.005 mm from l_near's offset, so both keys count as equal. The size check
    // below shows that the refused component was not filed.
    parallel("Offsets", L"close", 100.005);
    ADD_FAILURE() << "filed";
  } catch (component::ComponentAlreadyExisting const&) {
    EXPECT_EQ(
        TW_error::translate(std::current_exception()),
        std::wstring(L"The family already holds a component of the same sizes and port pattern."));
  }
  EXPECT_EQ(l_family->itemList().size(), 3u);

  l_family->erase_item(l_reducer);
  // The reducer was the only item of its sizes, so its key list goes from the map as well, leaving
  // no empty entry behind.
  EXPECT_EQ(l_family->get_items().count(Family::Nds{key(80), key(50)}), 0u);
  EXPECT_TRUE(
      failsAssertion([&] { l_family->erase_item(l_reducer); }, L"0", L"component/src/Family.cpp"));
  // Here l_far keeps the ND50-ND50 entry in place, so the second erase finds the key list but not
  // the item. For the reducer above, the key list itself was missing. Both cases end in the same
  // assertion.
  l_family->erase_item(l_near);
  EXPECT_TRUE(
      failsAssertion([&] { l_family->erase_item(l_near); }, L"0", L"component/src/Family.cpp"));
  // Erased components no longer belong to the family, which won't delete them with itself, so the
  // test does.
  delete l_near;
  delete l_reducer;
  EXPECT_EQ(l_family->itemList(), std::list<Component*>{l_far});
}

TEST_F(Families, IdentifiersOfItems) {
  Component* const l_near = parallel("Offsets", L"near", 100.);
  parallel("Offsets", L"far", 150.);
  // Kept in a local map because l_nearKey below refers into it. An identifier is the key list
  // followed by the aster's text, here with 100 mm written as 0.1.
  std::map<std::wstring, Family::ItemKey> const l_ids = family("Offsets")->get_ids();
  ASSERT_EQ(l_ids.size(), 2u);
  Family::ItemKey const& l_nearKey = l_ids.at(L"ND50-ND50-12_1_0.1_");
  EXPECT_EQ(family("Offsets")->get_item(l_nearKey), l_near);
  EXPECT_EQ(l_ids.count(L"ND50-ND50-12_1_0.15_"), 1u);
  // Offsets 0.4 mm apart, beyond the tolerance, but written alike with six digits.
  parallel("Far apart", L"a", 100000.);
  // In metres the offsets are 100 and 100.0004, and both are written as 100. The family holds two
  // distinct items, but their identifiers clash, and get_ids() asserts instead of dropping one.
  parallel("Far apart", L"b", 100000.4);
  EXPECT_EQ(family("Far apart")->itemList().size(), 2u);
  EXPECT_TRUE(failsAssertion([] { family("Far apart")->get_ids(); }, L"l_status",
                             L"component/src/Family.cpp"));
}

TEST_F(Families, ClientsAndPredicates) {
  Component* const l_a = parallel("Parts", L"a", 100.);
  Component* const l_b = parallel("Parts", L"b", 200.);
  // The two assemblies can share a family because the circles they take over from their parts have
  // different offsets, 100 and 200.
  for (Component* l_part : {l_a, l_b})
    new Component(family("Assemblies"), l_part->get_originCircles(),
                  component::DressedInfo(l_part, {}, {}, {{0, 0}, {0, 1}}),
                  ON_UnitSystem(ON::millimeters), L"on " + l_part->get_id());
  // The same circles as in "on a", but read in metres: the offset becomes 100 m instead of 0.1 m.
  // With millimetres the key would equal that of "on a", and the family would refuse it.
  new Component(family("Assemblies"), l_a->get_originCircles(),
                component::DressedInfo(l_a, {}, {}, {{0, 0}, {0, 1}}), ON_UnitSystem(ON::meters),
                L"on a, in metres");
  // Parts has three client components, but their family is listed once.
  EXPECT_EQ(family("Parts")->get_clients(), std::list<Family*>{family("Assemblies")});
  EXPECT_TRUE(family("Parts")->has_client());
  EXPECT_FALSE(family("Assemblies")->has_client());
  EXPECT_TRUE(family("Assemblies")->get_clients().empty());

  Family::Predicate const l_none = [](Component const*) { return false; };
  Family::Predicate const l_metres = [](Component const* p) {
    return p->get_units().UnitSystem() == ON::meters;
  };
  EXPECT_TRUE(Family::Get_names_if(l_none).empty());
  EXPECT_EQ(Family::Get_names_if(l_metres), std::set<std::wstring>{L"Assemblies"});
  EXPECT_FALSE(family("Parts")->has_item_that(l_metres));
  // An empty boost::function throws when it is called, and the items in Parts give it something to
  // be called on.
  EXPECT_THROW(family("Parts")->has_item_that(Family::Predicate()), boost::bad_function_call);
}

TEST_F(Families, RegistryMakesFamiliesOnFirstUse) {
  // Has_Instance only looks, whereas family() makes what it doesn't find. The order matters: after
  // the next line the answer would be true.
  EXPECT_FALSE(Family::Has_Instance(L"Valves/Ball"));
  Family* const l_ball = family("Valves/Ball");
  EXPECT_TRUE(l_ball->empty());
  EXPECT_EQ(l_ball->get_name(), L"Valves/Ball");
  EXPECT_EQ(family("Valves/Ball"), l_ball);
  family("Elbows/LR");
  // Both lists come in name order, not in order of creation: Elbows/LR was made second but stands
  // first.
  EXPECT_EQ(Family::Get_names(), (std::set<std::wstring>{L"Elbows/LR", L"Valves/Ball"}));
  EXPECT_EQ(Family::InstanceList(), (std::list<Family*>{family("Elbows/LR"), l_ball}));
  delete l_ball;
  EXPECT_FALSE(Family::Has_Instance(L"Valves/Ball"));
  // Asks for a family made anew, since l_ball now dangles. Comparing with the old pointer would
  // prove nothing, as the new object may get the same address.
  EXPECT_NE(family("Valves/Ball"), nullptr);
}

TEST_F(Families, DestroyingAFamilyDeletesItsComponents) {
  parallel("Offsets", L"one", 100.);
  parallel("Offsets", L"two", 150.);
  parallel("Offsets", L"three", 200.);
  parallel("Others", L"kept", 100.);
  // Unlike the erased items in the tests above, these are still filed, so the family deletes them
  // itself. The component in the other family must survive.
  delete family("Offsets");
  EXPECT_EQ(Component::Get_Instances().size(), 1u);
  EXPECT_EQ(Component::Get_Instances().begin()->first, L"kept");
}

// A family that another family's components are made of is kept whole; one whose components
// are used only within it goes, clients first.
TEST_F(Families, DeleteRefusesAFamilyThatOthersAreMadeOf) {
  Component* const l_a = parallel("Parts", L"a", 100.);
  Component* const l_b = parallel("Parts", L"b", 200.);
  new Component(family("Assemblies"), l_a->get_originCircles(),
                component::DressedInfo(l_a, {}, {}, {{0, 0}, {0, 1}}),
                ON_UnitSystem(ON::millimeters), L"on a");
  // Placed in the same family as its own part. Metres give it another aster than l_b, so the two
  // can be filed side by side.
  new Component(family("Parts"), l_b->get_originCircles(),
                component::DressedInfo(l_b, {}, {}, {{0, 0}, {0, 1}}), ON_UnitSystem(ON::meters),
                L"on b");
  try {
    Family::Delete(family("Parts"));
    ADD_FAILURE() << "deleted";
  } catch (Family::FamilyInUse const&) {
    EXPECT_EQ(TW_error::translate(std::current_exception()),
              L"The family 'Parts' won't be deleted as it is used by the following families:"
              L"\n\t- Assemblies.");
  }
  // The refusal comes before anything is deleted: a, b, "on a" and "on b" all remain, three of
  // them in Parts.
  EXPECT_EQ(Component::Get_Instances().size(), 4u);
  EXPECT_EQ(family("Parts")->itemList().size(), 3u);
  // Assemblies has to go first. After that the only client left is "on b", inside Parts itself,
  // and it doesn't block the deletion.
  Family::Delete(family("Assemblies"));
  Family::Delete(family("Parts"));
  EXPECT_TRUE(Component::Get_Instances().empty());
  // Asked through Has_Instance because family("Parts") would register the family again.
  EXPECT_FALSE(Family::Has_Instance(L"Parts"));
  EXPECT_FALSE(Family::Has_Instance(L"Assemblies"));
}

// A failed choice of catalog components reads as text.
TEST(PartkitFailureTexts, NoComponentFound) {
  // make_exception_ptr wraps the exception without a throw, so no handler is needed here.
  EXPECT_EQ(TW_error::translate(std::make_exception_ptr(component::NoComponentFound())),
            std::wstring(L"No component of the catalog fits the sizes asked for."));
}

}  // namespace
