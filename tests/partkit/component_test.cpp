// Catalog components: the sample parts and their identifier texts, failed constructions that
// leave nothing registered, names, compatibility, aligned pairs, the document unit, and
// dependencies between dressed components and their parts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/instance/exceptions.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "support.h"

namespace {

using component::Component;
using component::Family;
using partkitTest::circle;
using partkitTest::circlesOf;
using partkitTest::failsAssertion;
using partkitTest::key;
using twtest::SampleComponent;

using partkitTest::narrow;

// These names also keep the comma of the template arguments out of the EXPECT_THROW macro.
typedef instance::detail::indexed_lookup_failure<Component, std::wstring> UnknownId;
typedef instance::indexed_duplicate_key<Component, std::wstring> TakenId;

class Components : public partkitTest::ComponentTest {
 protected:
  // Returns the first sample whose name begins with the prefix, so a prefix shared by several
  // samples depends on their order. Throwing on no match makes a renamed sample fail by name.
  static SampleComponent const& sample(std::string const& p_prefix) {
    for (SampleComponent const& l_sample : twtest::sampleComponents())
      if (std::string(l_sample.name).compare(0, p_prefix.size(), p_prefix) == 0) return l_sample;
    throw std::logic_error("no sample " + p_prefix);
  }
  // The tests compare this count before and after a failed construction.
  static std::size_t registered() { return Component::Get_Instances().size(); }
};

TEST_F(Components, SamplePartsFromPublishedDimensions) {
  int l_n = 0;
  for (SampleComponent const& l_sample : twtest::sampleComponents()) {
    SCOPED_TRACE(l_sample.name);
    // The circles are copied into shared pointers because the static computations take them in
    // that form.
    Component::Circles l_circles;
    for (nominalSize::Circle const& l_circle : circlesOf(l_sample))
      l_circles.push_back(boost::make_shared<nominalSize::Circle>(l_circle));
    // The computations alone, as catalog readers use them before building.
    Component::AsterData const l_data = Component::Compute_asterData(l_circles);
    EXPECT_EQ(narrow(Component::IdString(Component::NdId(Component::Compute_nds(l_circles)),
                                         l_data.aster->toString())),
              narrow(l_sample.idString));

    // Ids are unique across the registry and the samples stay registered throughout the loop, so
    // each needs its own number. The family counts at the end rely on the components still being
    // there.
    Component const* const l_component = make(l_sample, L"sample " + std::to_wstring(++l_n));
    EXPECT_EQ(narrow(l_component->idString()), narrow(l_sample.idString));
    EXPECT_EQ(l_component->get_family(), partkitTest::family(l_sample.family));
    ASSERT_EQ(l_component->get_coordinatesInAster().size(), l_sample.coordinates.size());
    for (std::size_t l_i = 0; l_i != l_sample.coordinates.size(); ++l_i)
      EXPECT_NEAR(l_component->get_coordinatesInAster()[l_i], l_sample.coordinates[l_i], 1e-9);
    // Inline parts span their face-to-face length. Parts on parallel axes span theirs along the
    // axes when their ends face away from each other, across them when both face one way (a
    // return). The others reach their centre-to-end length along every branch of the first
    // port's size.
    twtest::SamplePort const& l_first = l_sample.ports.front();
    twtest::SamplePort const& l_last = l_sample.ports.back();
    // With dim 1 the ports lie on one line, so the distance between the centres is the
    // face-to-face length.
    if (l_component->get_aster()->get_dim() == 1) {
      EXPECT_DOUBLE_EQ(l_first.centre.DistanceTo(l_last.centre), l_sample.dimension);
    } else if (l_component->get_aster()->get_vectorDim() == 1) {
      // The span is split against the first normal. For ports at (0, 0, 0) facing -x and (300,
      // 100, 0) facing +x, l_along is -300 and l_across is 100. The normals face apart, so the
      // dimension would be 300. l_along is negative there because the first port faces away from
      // the last, hence the fabs.
      ON_3dVector const l_span = l_last.centre - l_first.centre;
      double const l_along = ON_DotProduct(l_span, l_first.normal);
      double const l_across = (l_span - l_along * l_first.normal).Length();
      // The normals are parallel in this branch, so the sign of their product is enough to tell
      // opposite from equal directions.
      bool const l_facingAway = ON_DotProduct(l_first.normal, l_last.normal) < 0;
      EXPECT_DOUBLE_EQ(l_facingAway ? std::fabs(l_along) : l_across, l_sample.dimension);
    } else {
      for (std::size_t l_i = 0; l_i != l_sample.ports.size(); ++l_i) {
        // A sample has one dimension, which holds for the size of its first port. A branch of
        // another size may have a different length and is checked just through the listed
        // coordinates.
        if (l_sample.ports[l_i].dn != l_first.dn) continue;
        // Coordinates are in the order of the ports, each the distance of a port from the aster's
        // origin along its branch.
        EXPECT_NEAR(l_component->get_coordinatesInAster()[l_i], l_sample.dimension, 1e-9);
      }
    }
  }
  // The long-radius elbows of both angles share a family: seven sizes, both angles of each.
  EXPECT_EQ(partkitTest::family("Elbows/LR")->itemList().size(), 14u);
  // get_items groups by nominal sizes first, so the two angles of one size share an entry there,
  // while itemList counts each component.
  EXPECT_EQ(partkitTest::family("Elbows/LR")->get_items().size(), 7u);
}

TEST_F(Components, FailedConstructionsLeaveNothingRegistered) {
  SampleComponent const& l_valve = sample("flanged gate valve");
  Component* const l_first = make(l_valve, L"valve");
  Family* const l_family = l_first->get_family();
  Component* const l_tee = make(sample("equal tee"), L"tee");
  struct Row {
    char const* name;
    std::function<void()> build;
    // Left empty when the id rightly stays taken by the first valve.
    std::wstring id;  // free again afterwards
  };
  // The rows fail for different reasons: an id in use, a family that already has this combination
  // of sizes and aster, a unit without a length, no ports, and a missing main component. The last
  // one lists the tee as a part, so it could leave the tee with a client that was never completed.
  Row const l_rows[] = {
      {"taken id", [&] { make(sample("concentric reducer"), L"valve"); }, L""},
      {"taken family place", [&] { make(l_valve, L"second valve"); }, L"second valve"},
      {"units without length",
       [&] { make("Valves/Other", L"no unit", circlesOf(l_valve), ON::no_unit_system); },
       L"no unit"},
      {"no circles", [&] { make("Valves/Other", L"no circles", {}); }, L"no circles"},
      {"dressed without main component",
       [&] {
         new Component(partkitTest::family("Dressed"), l_tee->get_originCircles(),
                       component::DressedInfo(nullptr, {{l_tee, ON_Xform()}}, {}, {}),
                       ON_UnitSystem(ON::millimeters), L"dressed");
       },
       L"dressed"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::size_t const l_before = registered();
    // When a constructor throws, its destructor does not run. Whatever the component had
    // registered by then has to be undone during construction.
    EXPECT_ANY_THROW(l_row.build());
    EXPECT_EQ(registered(), l_before);
    EXPECT_EQ(Component::Get_Instance(L"valve"), l_first);
    // The family must keep its first valve and gain nothing, above all when a second valve was
    // refused for the same place.
    EXPECT_EQ(l_family->itemList(), std::list<Component*>{l_first});
    EXPECT_FALSE(l_tee->has_client());
    if (!l_row.id.empty()) {
      EXPECT_THROW(Component::Get_Instance(l_row.id), UnknownId);
    }
  }
  // The table accepts any exception; these calls state which one belongs to which failure.
  // Repeating them also shows that the earlier failures left nothing that changes the outcome.
  EXPECT_THROW(make(sample("concentric reducer"), L"valve"), TakenId);
  EXPECT_THROW(make(l_valve, L"second valve"), component::ComponentAlreadyExisting);
  EXPECT_TRUE(failsAssertion([&] { make("Valves/Other", L"no circles", {}); }, L"0",
                             L"aster/src/Aster.cpp"));
  // The unit is refused in the unit code, before the circles matter, since these circles are
  // valid.
  EXPECT_TRUE(failsAssertion([&] { make("Other", L"x", circlesOf(l_valve), ON::no_unit_system); },
                             L"0", L"nominalSize/src/Units.cpp"));
}

TEST_F(Components, Names) {
  EXPECT_EQ(Component::NdId({}), L"");
  // The sizes are joined in the order given, with repeats; they are neither sorted nor merged.
  EXPECT_EQ(Component::NdId({key(80), key(50), key(50)}), L"ND80-ND50-ND50");
  // An empty aster text adds no trailing dash.
  EXPECT_EQ(Component::IdString(L"ND50", L""), L"ND50");
  EXPECT_EQ(Component::IdString(L"ND50", L"1"), L"ND50-1");
  Component const* const l_valve = make("Valves/Gate150", L"gate",
                                        {circle(50, ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
                                         circle(50, ON_3dPoint(178, 0, 0), ON_3dVector(1, 0, 0))});
  EXPECT_EQ(l_valve->get_id(), L"gate");
  EXPECT_EQ(l_valve->get_name(), L"Valves/Gate150");
  EXPECT_EQ(l_valve->ndId(), L"ND50-ND50");
  // The id string is made of the sizes and the aster text and leaves out the family. The full name
  // does the reverse: it has the family and the sizes but no aster text. Neither contains the
  // component's own id.
  EXPECT_EQ(l_valve->idString(), L"ND50-ND50-1_-1");
  EXPECT_EQ(l_valve->fullName(), L"Valves/Gate150-ND50-ND50");
}

TEST_F(Components, CompatibilityThroughPortsAndAlignedPairs) {
  Component const* const l_valve = make(sample("flanged gate valve"), L"valve");
  Component const* const l_reducer = make(sample("concentric reducer"), L"reducer");
  typedef Component::SortedNds Set;
  struct Row {
    char const* name;
    Component const* component;
    Set aligned;
    Set any;
    bool compatible;
  };
  // Either set is enough. The first row passes on its aligned DN 50 although no port is DN 80. In
  // the second set one matching size suffices, as with 15 and 50 on the reducer. The reducer has
  // ports of 80 and 50 but fails when they are wanted aligned, because a pair needs two ports of
  // one size. Two empty sets match nothing.
  Row const l_rows[] = {
      {"valve: aligned DN 50 wanted, any DN 80", l_valve, {key(50)}, {key(80)}, true},
      {"valve: a port of DN 50", l_valve, {}, {key(50)}, true},
      {"valve: nothing of DN 80", l_valve, {key(80)}, {key(80)}, false},
      {"valve: nothing wanted", l_valve, {}, {}, false},
      {"valve: aligned DN 50 only", l_valve, {key(50)}, {}, true},
      {"reducer: no aligned pair", l_reducer, {key(80), key(50)}, {}, false},
      {"reducer: a port of DN 80", l_reducer, {}, {key(80)}, true},
      {"reducer: a port among others", l_reducer, {}, {key(15), key(50)}, true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.component->isCompatibleWith(l_row.aligned, l_row.any), l_row.compatible);
  }
  // The reducer and the valve differ in sizes but are both straight with two opposite ends. Sizes
  // play no part here, and the answer must be the same from either side.
  EXPECT_TRUE(l_valve->isIsoAster(*l_reducer));
  EXPECT_TRUE(l_reducer->isIsoAster(*l_valve));
  Component const* const l_tee = make(sample("equal tee"), L"tee");
  EXPECT_FALSE(l_valve->isIsoAster(*l_tee));
  EXPECT_FALSE(l_tee->isIsoAster(*l_valve));
}

TEST_F(Components, AlignedPairs) {
  ON_3dVector const Z(0, 0, 1);
  struct Row {
    char const* name;
    std::list<nominalSize::Circle> circles;
    std::vector<std::pair<int, int>> pairs;  // circle indices under DN 50
  };
  // A pair needs one size, one axis and opposite normals. In the second row circle 0 pairs with 1
  // and with 2, but 1 and 2 face the same way and form no pair. Ends that face each other count as
  // well as ends that face apart. An offset of 40 is enough to break the pair in the last row.
  Row const l_rows[] = {
      {"two ends of a straight valve",
       {circle(50, ON_3dPoint(0, 0, 0), -Z), circle(50, ON_3dPoint(0, 0, 100), Z)},
       {{0, 1}}},
      {"one axis, one normal up, two down",
       {circle(50, ON_3dPoint(0, 0, 0), Z), circle(50, ON_3dPoint(0, 0, 1), -Z),
        circle(50, ON_3dPoint(0, 0, 2), -Z)},
       {{0, 1}, {0, 2}}},
      {"different sizes",
       {circle(50, ON_3dPoint(0, 0, 0), -Z), circle(80, ON_3dPoint(0, 0, 100), Z)},
       {}},
      {"offset axes",
       {circle(50, ON_3dPoint(0, 0, 0), -Z), circle(50, ON_3dPoint(0, 40, 100), Z)},
       {}},
  };
  int l_n = 0;
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Component const* const l_component =
        make("Aligned", L"aligned " + std::to_wstring(++l_n), l_row.circles);
    Component::AlignedCircles const& l_aligned = l_component->get_alignedCircles();
    if (l_row.pairs.empty()) {
      // Without pairs the map has no entry for the size at all, rather than an empty list. Asking
      // for that size then fails an assertion, so callers have to look it up in the map or in
      // get_ndsOfAlignedCircles first.
      EXPECT_TRUE(l_aligned.find(key(50)) == l_aligned.end());
      EXPECT_TRUE(l_component->get_ndsOfAlignedCircles().empty());
      EXPECT_TRUE(failsAssertion([&] { l_component->get_alignedCircles(key(50)); },
                                 L"l_it != l_byNd.end()", L"component/src/Component.cpp"));
      continue;
    }
    Component::OppositeCirclesList const& l_pairs = l_component->get_alignedCircles(key(50));
    // The sizes must agree before the loop, which advances an iterator over the actual pairs once
    // per expected pair.
    ASSERT_EQ(l_pairs.size(), l_row.pairs.size());
    auto l_pair = l_pairs.begin();
    for (auto const& l_expected : l_row.pairs) {
      // This compares pointers: the pairs refer to the component's own circles, with the lower
      // port index first.
      EXPECT_EQ(l_pair->a_first, l_component->get_circle(l_expected.first));
      EXPECT_EQ(l_pair->a_second, l_component->get_circle(l_expected.second));
      ++l_pair;
    }
    EXPECT_EQ(l_component->get_ndsOfAlignedCircles(), Component::SortedNds{key(50)});
  }
}

TEST_F(Components, DerivedDataByPort) {
  Component const* const l_component =
      make("Mixed", L"mixed",
           {circle(50, ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
            circle(25, ON_3dPoint(100, 0, 0), ON_3dVector(1, 0, 0)),
            circle(50, ON_3dPoint(50, 60, 0), ON_3dVector(0, 1, 0))});
  // get_nds has one entry per port in port order, so 50 appears twice. get_sortedNds is a set and
  // holds each size once.
  EXPECT_EQ(l_component->get_nds(), (Component::Nds{key(50), key(25), key(50)}));
  EXPECT_EQ(l_component->get_sortedNds(), (Component::SortedNds{key(25), key(50)}));
  // The circles of one size keep their port order, here ports 0 and 2.
  std::list<Component::CirclePtr> const& l_fifty = l_component->get_circles(key(50));
  EXPECT_EQ(l_fifty, (std::list<Component::CirclePtr>{l_component->get_circles()[0],
                                                      l_component->get_circles()[2]}));
  // The component's circles are its own objects, never its origin circles.
  EXPECT_NE(l_component->get_circles()[0], l_component->get_originCircles().front());
  EXPECT_TRUE(failsAssertion([&] { l_component->get_circles(key(80)); }, L"l_it != l_byNd.end()",
                             L"component/src/Component.cpp"));
  // Three ports have indices 0 to 2, so 3 is the first one out of range.
  EXPECT_TRUE(failsAssertion([&] { l_component->get_circle(3); }, L"p_index < l_circles.size()",
                             L"component/src/Component.cpp"));
}

TEST_F(Components, DocumentUnitChangeRescalesCirclesInPlace) {
  Component const* const l_valve = make(sample("flanged gate valve"), L"valve");
  // Held across the unit change to show whether the circle object is updated or replaced.
  boost::shared_ptr<nominalSize::Circle const> const l_held = l_valve->get_circle(1);
  Component::Nds const l_nds = l_valve->get_nds();
  std::wstring const l_text = l_valve->idString();
  EXPECT_DOUBLE_EQ(l_held->center().x, 89.);
  // No getter of the valve may run between this switch and the next check, because a getter is
  // what triggers the rescaling.
  partkitTest::metreModel();
  EXPECT_DOUBLE_EQ(l_held->center().x, 89.);  // nothing happens before a request
  // This call is the request that rescales. It returns the same object, so the pointer held from
  // before now reads 89 mm as 0.089 m.
  EXPECT_EQ(l_valve->get_circle(1), l_held);
  EXPECT_DOUBLE_EQ(l_held->center().x, 0.089);
  EXPECT_EQ(l_valve->get_nds(), l_nds);
  // The text is in metres in any model, so the id string stays the same.
  EXPECT_EQ(l_valve->idString(), l_text);
  // Coordinates are rescaled with the circles: the second port is 178 mm from the first, where the
  // aster has its origin.
  EXPECT_NEAR(l_valve->get_coordinatesInAster()[1], 0.178, 1e-15);
  // Origin circles keep the unit in which they were given. They are the source the current circles
  // are computed from, so they stay at 89.
  EXPECT_EQ(l_valve->get_originCircles().back()->center().x, 89.);
  // The family must still find the valve by a key made from the rescaled aster.
  EXPECT_EQ(partkitTest::family("Valves/Gate150")
                ->get_item(Family::ItemKey(l_nds, Family::AsterKey(l_valve->get_aster()))),
            l_valve);

  // New origin circles: a new record; circles held before are no longer refreshed.
  Component* const l_changed = const_cast<Component*>(l_valve);
  // The same two circles in reverse order, so the port that was at index 1 becomes index 0.
  Component::OriginCircles l_swapped(l_valve->get_originCircles().rbegin(),
                                     l_valve->get_originCircles().rend());
  l_changed->set_originCircles(l_swapped);
  // The new port 0 lies where l_held does but is another object. Code that keeps a circle has to
  // fetch it again after set_originCircles.
  EXPECT_NE(l_valve->get_circle(0), l_held);
  EXPECT_DOUBLE_EQ(l_valve->get_circle(0)->center().x, 0.089);
  // Back in millimetres the new circle reads 89 again, while the old one stays at 0.089 because
  // the component no longer updates it.
  partkitTest::millimetreModel();
  EXPECT_DOUBLE_EQ(l_valve->get_circle(0)->center().x, 89.);
  EXPECT_DOUBLE_EQ(l_held->center().x, 0.089);
}

// Two offset valves of one family whose outlets are 5 mm apart: distinct keys in a millimetre
// model, one key once the model is in metres with the same tolerance number (1 cm). Each is
// still erased alone.
TEST_F(Components, UnitChangeMakingKeysEqualErasesEachComponentAlone) {
  // The first port is fixed and the outlet moves sideways by p_offset, so two valves of this
  // family differ just in their aster.
  auto const valve = [](double p_offset, wchar_t const* p_id) {
    return make("Valves/Offset", p_id,
                {circle(50, ON_3dPoint(-89, 0, 0), ON_3dVector(-1, 0, 0)),
                 circle(50, ON_3dPoint(89, p_offset, 0), ON_3dVector(1, 0, 0))});
  };
  Component* const l_near = valve(20., L"near");
  Component* const l_far = valve(25., L"far");
  Family* const l_family = partkitTest::family("Valves/Offset");
  // In millimetres the offsets of 20 and 25 are well apart under the model's tolerance, so both
  // valves find a place.
  ASSERT_EQ(l_family->itemList().size(), 2u);
  partkitTest::setModel(0.01, partkitTest::Degree, 1.);
  // The outlets are now 0.005 m apart under a tolerance of 0.01. Without equal keys the rest of
  // the test would prove nothing, so it stops here if they differ.
  ASSERT_TRUE(Family::AsterKey(l_near->get_aster()) == Family::AsterKey(l_far->get_aster()));
  // The key alone no longer tells the two apart, so erasing has to go by the component itself;
  // otherwise l_near could be removed in its place.
  l_family->erase_item(l_far);
  EXPECT_EQ(l_family->itemList(), std::list<Component*>{l_near});
  // erase_item takes the component out of the family but does not destroy it. That remains for the
  // caller, after the erase.
  delete l_far;
  Component::Clear_Instances();
  EXPECT_TRUE(l_family->empty());
}

// A family of 48 offset valves whose outlets lie 1 mm apart: once the model is in metres with
// the same tolerance number (1 cm), runs of ten share one key and the family's order no longer
// holds. Deleting the family (the catalog's road) and clearing every family (the unload's) still
// empty it whole, each component erased once.
TEST_F(Components, FamilyWhoseKeysMergeAfterAUnitChangeIsDeletedAndClearedWhole) {
  struct Road {
    char const* name;
    // A plain function pointer is enough because the lambdas below capture nothing. The second one
    // ignores its argument, since it clears every family.
    void (*clear)(Family*);
  };
  Road const l_roads[] = {{"Family::Delete", [](Family* p) { Family::Delete(p); }},
                          {"Family::Clear_Instances", [](Family*) { Family::Clear_Instances(); }}};
  for (Road const& l_road : l_roads) {
    SCOPED_TRACE(l_road.name);
    // The previous round left the model in metres, where these valves could not all be added as
    // distinct items.
    partkitTest::millimetreModel();
    std::vector<Component*> l_valves;
    // The offsets run from 20 to 67 mm in steps of 1 mm, giving 48 separate keys while the model
    // is in millimetres.
    for (int l_i = 0; l_i != 48; ++l_i)
      l_valves.push_back(make("Valves/Offset", L"valve " + std::to_wstring(l_i),
                              {circle(50, ON_3dPoint(-89, 0, 0), ON_3dVector(-1, 0, 0)),
                               circle(50, ON_3dPoint(89, 20. + l_i, 0), ON_3dVector(1, 0, 0))}));
    Family* const l_family = partkitTest::family("Valves/Offset");
    ASSERT_EQ(l_family->itemList().size(), l_valves.size());
    partkitTest::setModel(0.01, partkitTest::Degree, 1.);
    // Valves 0 and 5 are 5 mm apart, within the new tolerance of 10 mm. This confirms that the
    // order the family was built with no longer holds before it is emptied.
    ASSERT_TRUE(Family::AsterKey(l_valves.front()->get_aster()) ==
                Family::AsterKey(l_valves[5]->get_aster()));
    // The family is gone after this call, so l_family must not be used again. Its components go
    // with it, as the empty registry below shows.
    EXPECT_NO_THROW(l_road.clear(l_family));
    EXPECT_TRUE(Component::Get_Instances().empty());
    EXPECT_FALSE(Family::Has_Instance(L"Valves/Offset"));
    // Family::Delete removes one family, so any other is cleared here before the next round.
    Family::Clear_Instances();
  }
}

TEST_F(Components, DressedComponentsDependOnTheirParts) {
  Component* const l_valve = make(sample("flanged gate valve"), L"valve");
  Component* const l_flange = make("Flanges/WN", L"flange",
                                   {circle(50, ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
                                    circle(50, ON_3dPoint(60, 0, 0), ON_3dVector(1, 0, 0))});
  ON_Xform l_left;
  // Moves the flange's ports from 0 and 60 to -149 and -89, which brings its port 1 onto the
  // valve's end at -89.
  l_left.Translation(ON_3dVector(-149, 0, 0));
  ON_Xform l_right;
  // The half turn about z takes the ports to 0 and -60 with their normals reversed, so port 0
  // faces +x.
  l_right.Rotation(ON_PI, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
  l_right = [&] {
    ON_Xform l_t;
    l_t.Translation(ON_3dVector(149, 0, 0));
    // The product applies the right-hand factor first: rotate, then move by 149. The ports end at
    // 149 and 89. In the other order the flange would land on the left side, with port 0 at -149.
    return l_t * l_right;
  }();
  // Free circles: the outer end of each flange; the valve's own ends are joined.
  component::DressedInfo const l_info(l_valve, {{l_flange, l_left}, {l_flange, l_right}},
                                      {{{2, 0}, {0, 1}}, {{2, 1}, {1, 1}}}, {{0, 0}, {1, 0}});
  // In the index pairs the first number is a part and the second its port. The parts come first
  // and the main component follows them, so with two flanges the valve is 2. Its port 0 joins port
  // 1 of the left flange, and its port 1 joins port 1 of the right one. Ports {0, 0} and {1, 0}
  // stay free and are returned here in that order.
  std::list<boost::shared_ptr<nominalSize::Circle>> const l_ports = l_info.circles();
  Component* const l_dressed =
      new Component(partkitTest::family("Valves/Dressed"),
                    Component::OriginCircles(l_ports.begin(), l_ports.end()), l_info,
                    ON_UnitSystem(ON::millimeters), L"dressed");
  EXPECT_EQ(narrow(l_dressed->idString()), "ND50-ND50-1_-1");
  // The free ends lie at -149 and 149, so each flange's transform has been applied to its circle.
  EXPECT_DOUBLE_EQ(l_dressed->get_circle(0)->center().x, -149.);
  EXPECT_DOUBLE_EQ(l_dressed->get_circle(1)->center().x, 149.);
  EXPECT_TRUE(*l_dressed->get_dressedInfo() == l_info);
  // The component keeps a copy of the info that is equal in content, so the local object may go
  // out of scope.
  EXPECT_NE(l_dressed->get_dressedInfo().get(), &l_info);

  // The flange, used twice, has the dressed component once among its clients.
  EXPECT_EQ(l_flange->get_clients().size(), 1u);
  EXPECT_TRUE(l_valve->has_client());
  EXPECT_TRUE(partkitTest::family("Flanges/WN")->has_client());
  // A family's clients follow from those of its components: a flange is used by a valve of
  // Valves/Dressed, so that family is listed.
  EXPECT_EQ(partkitTest::family("Flanges/WN")->get_clients(),
            std::list<Family*>{partkitTest::family("Valves/Dressed")});
  EXPECT_FALSE(partkitTest::family("Valves/Dressed")->has_client());

  // The component leaves its family before it is deleted. Its destruction then removes it from the
  // client lists of the valve and the flange, as the next checks show.
  partkitTest::family("Valves/Dressed")->erase_item(l_dressed);
  delete l_dressed;
  EXPECT_FALSE(l_valve->has_client());
  EXPECT_FALSE(l_flange->has_client());
  EXPECT_FALSE(partkitTest::family("Flanges/WN")->has_client());
}

TEST_F(Components, DestroyingASupplierFirstDetachesItsClients) {
  Component* const l_valve = make(sample("flanged gate valve"), L"valve");
  // There are no parts, so the main component has index 0 and its own two ports are the free ones.
  Component* const l_dressed =
      new Component(partkitTest::family("Valves/Dressed"), l_valve->get_originCircles(),
                    component::DressedInfo(l_valve, {}, {}, {{0, 0}, {0, 1}}),
                    ON_UnitSystem(ON::millimeters), L"dressed");
  // Nothing throws out of the destructors; the client no longer refers to the supplier.
  delete partkitTest::family("Valves/Gate150");
  // Deleting a family destroys its components too, so the valve's id is unknown even though
  // another component was built on it.
  EXPECT_THROW(Component::Get_Instance(L"valve"), UnknownId);
  // The client outlives its supplier and stays registered. Deleting it afterwards must not reach
  // for the valve that is gone.
  EXPECT_EQ(Component::Get_Instance(L"dressed"), l_dressed);
  delete partkitTest::family("Valves/Dressed");
  EXPECT_TRUE(Component::Get_Instances().empty());
}

TEST_F(Components, ClearingTheRegistryEmptiesTheFamilies) {
  make(sample("flanged gate valve"), L"valve");
  make(sample("equal tee"), L"tee");
  // Components are destroyed here but their families are not: each component leaves its family,
  // and the empty families can still be looked up below.
  Component::Clear_Instances();
  EXPECT_TRUE(Component::Get_Instances().empty());
  EXPECT_TRUE(partkitTest::family("Valves/Gate150")->empty());
  EXPECT_TRUE(partkitTest::family("Tees/Equal")->empty());
}

}  // namespace
