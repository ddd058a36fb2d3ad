// Dressing composition: the variants of a dressed item made of a main component and a valve,
// each replaceable by the other components of its family, joined at one pair of circles.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "catalog_support.h"
#include "component/dressing/Component.h"

namespace tubewright_test {
namespace {

using dressing::CompositeComponent;
using dressing::ElementaryComponent;

// Builds small dressings from two-port parts and compares their variants as text. part() makes
// catalogue components, group() wraps a chosen one and its alternatives in a shared sibling set,
// valveOnMain() joins two such parts, and describe() turns the resulting variants into lines.
// Ownership matters throughout: a part does not keep its own set alive, so a_sets must hold the
// set until a composite has been built and takes over.
class DressingTest : public CatalogFolderTest {
 protected:
  // A two-port component of the family, sizes p_in and p_out, made once.
  static ::component::Component* part(std::wstring const& p_family, unsigned p_in, unsigned p_out) {
    // The identifier carries family and sizes, as in "T/Valve/50x80", so asking again for the same
    // sizes finds the existing component instead of making a second one under the same name.
    std::wstring const l_id =
        p_family + L"/" + std::to_wstring(p_in) + L"x" + std::to_wstring(p_out);
    auto const& l_components = ::component::Component::Get_Instances();
    if (l_components.count(l_id)) return l_components.at(l_id);
    // Circle 0 faces -x with size p_in and circle 1 faces +x with size p_out. The joints and free
    // circles in the tests refer to these two indices.
    std::list<nominalSize::Circle> const l_circles{
        nominalSize::Circle(ON_Plane(ON_3dPoint(-100, 0, 0), ON_3dVector(-1, 0, 0)), dn(p_in)),
        nominalSize::Circle(ON_Plane(ON_3dPoint(100, 0, 0), ON_3dVector(1, 0, 0)), dn(p_out))};
    return new ::component::Component(::component::Family::Get_Instance(p_family), l_circles,
                                      ON_UnitSystem(ON::millimeters), l_id);
  }
  // The elementary component of the chosen one, with its sibling set: the chosen first, then
  // the other members, each knowing the set. The fixture holds the set, as the command does
  // until it has built the composite.
  boost::shared_ptr<ElementaryComponent> group(::component::Component* p_chosen,
                                               std::vector<::component::Component*> const& p_others,
                                               bool p_isMain) {
    auto const l_set = boost::make_shared<dressing::Sibling>();
    // Without this entry the set would die when group() returns, leaving the returned part with a
    // set that is gone.
    a_sets.push_back(l_set);
    auto const l_chosen = boost::make_shared<ElementaryComponent>(p_chosen, p_isMain);
    // A part accepts a set once only, so each part gets its set here and nowhere else.
    l_chosen->set_sibling(l_set);
    dressing::insertElementary(*l_set, l_chosen);
    for (::component::Component* const l_other : p_others) {
      auto const l_member = boost::make_shared<ElementaryComponent>(l_other, p_isMain);
      l_member->set_sibling(l_set);
      dressing::insertElementary(*l_set, l_member);
    }
    return l_chosen;
  }
  // The valve's circle 0 joined to the main's circle 1; free: the valve's 1, the main's 0.
  static boost::shared_ptr<CompositeComponent> valveOnMain(
      boost::shared_ptr<ElementaryComponent> const& p_valve,
      boost::shared_ptr<ElementaryComponent> const& p_main) {
    // The free circles are listed valve first, and that order becomes the order of sizes in a
    // variant's key: the valve's outlet, then the main's inlet.
    return CompositeComponent::Build({p_valve, p_main}, {{{p_valve, 0}, {p_main, 1}}},
                                     {{p_valve, 1}, {p_main, 0}});
  }
  // Per variant: its free sizes and its parts' identifiers.
  static std::vector<std::wstring> describe(dressing::Sibling const& p) {
    std::vector<std::wstring> l_lines;
    for (auto const& l_variant : p) {
      std::wstring l_line;
      // The key comes first, then the parts in the order given to Build, so a line reads "50 50 |
      // T/Valve/50x50| T/Main/50x50 main".
      for (nominalSize::Key const& l_key : l_variant.first)
        l_line += std::to_wstring(l_key.get_DN().get_val()) + L" ";
      auto const l_composite = boost::dynamic_pointer_cast<CompositeComponent>(l_variant.second);
      for (auto const& l_sub : l_composite->a_subs) {
        auto const l_elementary = boost::dynamic_pointer_cast<ElementaryComponent>(l_sub);
        l_line +=
            L"| " + l_elementary->a_component->get_id() + (l_elementary->a_isMain ? L" main" : L"");
      }
      // A variant is a finished combination and carries no variants of its own; only the composite
      // that was asked has them.
      EXPECT_FALSE(l_composite->a_sibling);
      l_lines.push_back(l_line);
    }
    return l_lines;
  }

  std::list<boost::shared_ptr<dressing::Sibling>> a_sets;
};

TEST_F(DressingTest, VariantsKeepJoinedSizesEqual) {
  struct Row {
    char const* name;
    std::vector<std::pair<unsigned, unsigned>> valves;  // the chosen first
    std::vector<std::pair<unsigned, unsigned>> mains;
    std::vector<std::wstring> expected;
  };
  // The joint needs the valve's first size to equal the main's second. In the last row, valve
  // 50x50 fits main 50x50 and valve 80x50 fits main 50x80; both leave 50 and 50 free, so the
  // second is dropped. In the middle row the chosen valve 80x80 does not fit the chosen main
  // 50x50, yet both sizes still come out, ordered by size and not by choice.
  Row const l_rows[] = {
      {"DN 50 and 80 give two, the designer's own among them",
       {{50, 50}, {80, 80}},
       {{50, 50}, {80, 80}},
       {L"50 50 | T/Valve/50x50| T/Main/50x50 main", L"80 80 | T/Valve/80x80| T/Main/80x80 main"}},
      {"a sibling that no joined size matches is in none",
       {{80, 80}, {65, 65}, {50, 50}},
       {{50, 50}, {80, 80}},
       {L"50 50 | T/Valve/50x50| T/Main/50x50 main", L"80 80 | T/Valve/80x80| T/Main/80x80 main"}},
      {"equal free sizes keep the first combination",
       {{50, 50}, {80, 50}},
       {{50, 50}, {50, 80}},
       {L"50 50 | T/Valve/50x50| T/Main/50x50 main"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::vector<::component::Component*> l_valves, l_mains;
    for (auto const& l_sizes : l_row.valves)
      l_valves.push_back(part(L"T/Valve", l_sizes.first, l_sizes.second));
    for (auto const& l_sizes : l_row.mains)
      l_mains.push_back(part(L"T/Main", l_sizes.first, l_sizes.second));
    // The front entry is the chosen part and the rest are its alternatives, which is why the rows
    // list the chosen sizes first.
    auto const l_valve = group(l_valves.front(), {l_valves.begin() + 1, l_valves.end()}, false);
    auto const l_main = group(l_mains.front(), {l_mains.begin() + 1, l_mains.end()}, true);
    boost::shared_ptr<CompositeComponent> const l_dressed = valveOnMain(l_valve, l_main);
    EXPECT_EQ(describe(*l_dressed->variants()), l_row.expected);
    // Computed once.
    EXPECT_EQ(l_dressed->variants(), l_dressed->a_sibling);
    EXPECT_EQ(l_dressed->variants().get(), l_dressed->a_sibling.get());
    // The fixture lets go of this row's sets before the catalogue is emptied, so the next row
    // starts with its own components and sets.
    a_sets.clear();
    clearCatalog();
  }
}

// A chain of four parts whose joints come out of order (P-Q, R-S, then Q-R): the second joint
// joins two parts not yet ranked, the third checks two ranked ones; of the two combinations with
// free sizes 50 and 80, the first made stays.
TEST_F(DressingTest, VariantsOfAChainJoinedOutOfOrder) {
  // Wraps part() and group() for one link of the chain: the first pair of sizes is the chosen
  // part. It is copied out before the erase, which leaves only the alternatives in the vector.
  auto const members = [this](wchar_t const* p_family,
                              std::vector<std::pair<unsigned, unsigned>> const& p_sizes,
                              bool p_isMain) {
    std::vector<::component::Component*> l_others;
    for (auto const& l_sizes : p_sizes)
      l_others.push_back(part(p_family, l_sizes.first, l_sizes.second));
    ::component::Component* const l_chosen = l_others.front();
    l_others.erase(l_others.begin());
    return group(l_chosen, l_others, p_isMain);
  };
  // The joints ask for P's second size to equal Q's first, Q's second to equal R's first, and R's
  // second to equal S's first. P 50x50 can go on through Q 50x50, R 50x50 and S 50x80, or through
  // Q 50x80, R 80x80 and S 80x80. Both have free sizes 50 and 80, which is the clash the test is
  // about.
  auto const l_p = members(L"T/P", {{50, 50}, {80, 80}}, false);
  auto const l_q = members(L"T/Q", {{80, 80}, {50, 50}, {50, 80}}, false);
  auto const l_r = members(L"T/R", {{80, 80}, {50, 50}}, false);
  auto const l_s = members(L"T/S", {{50, 80}, {50, 50}, {80, 80}}, true);
  boost::shared_ptr<CompositeComponent> const l_chain = CompositeComponent::Build(
      {l_p, l_q, l_r, l_s}, {{{l_p, 1}, {l_q, 0}}, {{l_r, 1}, {l_s, 0}}, {{l_q, 1}, {l_r, 0}}},
      {{l_p, 0}, {l_s, 1}});
  // Four combinations fit, but two share the key 50 80, so three lines remain. The one through Q
  // 50x50 was made first and stays.
  EXPECT_EQ(
      describe(*l_chain->variants()),
      (std::vector<std::wstring>{L"50 50 | T/P/50x50| T/Q/50x50| T/R/50x50| T/S/50x50 main",
                                 L"50 80 | T/P/50x50| T/Q/50x50| T/R/50x50| T/S/50x80 main",
                                 L"80 80 | T/P/80x80| T/Q/80x80| T/R/80x80| T/S/80x80 main"}));
  // Each variant's parts know their own sets.
  for (auto const& l_variant : *l_chain->variants()) {
    auto const l_composite = boost::dynamic_pointer_cast<CompositeComponent>(l_variant.second);
    std::vector<boost::shared_ptr<dressing::Sibling>> l_sets;
    for (auto const& l_sub : l_composite->a_subs)
      l_sets.push_back(boost::dynamic_pointer_cast<ElementaryComponent>(l_sub)->get_sibling());
    // The pointers are compared, not the contents: a variant's parts are members of the original
    // sets, so a part of any variant can still be replaced from the same set.
    EXPECT_EQ(l_sets,
              (std::vector<boost::shared_ptr<dressing::Sibling>>{
                  l_p->get_sibling(), l_q->get_sibling(), l_r->get_sibling(), l_s->get_sibling()}));
  }
}

// The composite keeps its parts' sets, and with them every sibling, once the command lets go of
// them; dropping the composite frees everything (the sets own their members, not the reverse).
TEST_F(DressingTest, CompositeOwnsItsPartsSets) {
  auto l_valve = group(part(L"T/Valve", 50, 50), {part(L"T/Valve", 80, 80)}, false);
  auto l_main = group(part(L"T/Main", 50, 50), {part(L"T/Main", 80, 80)}, true);
  boost::weak_ptr<dressing::Sibling> const l_valveSet = l_valve->get_sibling();
  // The set is ordered by size, so its last entry is the 80x80 valve, the alternative that was not
  // chosen. Watching it shows that unchosen members survive too.
  boost::weak_ptr<ElementaryComponent> const l_valveMember =
      boost::dynamic_pointer_cast<ElementaryComponent>(l_valve->get_sibling()->rbegin()->second);
  boost::shared_ptr<CompositeComponent> l_dressed = valveOnMain(l_valve, l_main);
  // From here on the composite is the only owner left: the fixture's hold on the sets goes first,
  // then the test's own pointers to the chosen parts.
  a_sets.clear();
  l_valve.reset();
  l_main.reset();
  // Fatal on failure, because the checks below need the sets alive.
  ASSERT_FALSE(l_valveSet.expired());
  EXPECT_EQ(describe(*l_dressed->variants()),
            (std::vector<std::wstring>{L"50 50 | T/Valve/50x50| T/Main/50x50 main",
                                       L"80 80 | T/Valve/80x80| T/Main/80x80 main"}));
  // The variants alone keep what they are made of.
  boost::shared_ptr<dressing::Sibling> const l_variants = l_dressed->variants();
  // The variants must not point back to the composite they came from with ownership, or the two
  // would keep each other alive and the original would not expire here.
  boost::weak_ptr<CompositeComponent> const l_original = l_dressed;
  l_dressed.reset();
  EXPECT_TRUE(l_original.expired());
  // The last variant is 80 80 and its first part is the valve, as in the list given to Build. It
  // must be the very member recorded above, not a copy, and its set must still be reachable.
  auto const l_variant =
      boost::dynamic_pointer_cast<CompositeComponent>(l_variants->rbegin()->second);
  auto const l_member = boost::dynamic_pointer_cast<ElementaryComponent>(l_variant->a_subs.front());
  EXPECT_EQ(l_member->get_sibling(), l_valveSet.lock());
  EXPECT_EQ(l_member, l_valveMember.lock());
}

TEST_F(DressingTest, CompositeFreesItsPartsSets) {
  auto l_valve = group(part(L"T/Valve", 50, 50), {part(L"T/Valve", 80, 80)}, false);
  auto l_main = group(part(L"T/Main", 50, 50), {part(L"T/Main", 80, 80)}, true);
  boost::weak_ptr<dressing::Sibling> const l_valveSet = l_valve->get_sibling();
  boost::weak_ptr<dressing::Sibling> const l_mainSet = l_main->get_sibling();
  boost::weak_ptr<ElementaryComponent> const l_valvePart = l_valve;
  boost::shared_ptr<CompositeComponent> l_dressed = valveOnMain(l_valve, l_main);
  // Asking for the variants makes them part of what the composite holds, so the test also covers a
  // cycle through them. The weak pointer adds no owner; the composite alone keeps them.
  boost::weak_ptr<dressing::Sibling> const l_variants = l_dressed->variants();
  a_sets.clear();
  l_valve.reset();
  l_main.reset();
  l_dressed.reset();
  // All four expire only if no owning cycle exists among parts, sets, composite and variants.
  EXPECT_TRUE(l_valveSet.expired());
  EXPECT_TRUE(l_mainSet.expired());
  EXPECT_TRUE(l_valvePart.expired());
  EXPECT_TRUE(l_variants.expired());
}

TEST_F(DressingTest, RefusedCompositions) {
  // With no alternatives, each set holds just the chosen part, so a refusal cannot come from sizes
  // that fail to match.
  auto const valvePart = [this] { return group(part(L"T/Valve", 50, 50), {}, false); };
  auto const mainPart = [this] { return group(part(L"T/Main", 50, 50), {}, true); };
  // Each row does its own setup inside run, since the refusal may come at any step, and gives the
  // text of the assertion expected to stop it.
  struct Row {
    char const* name;
    std::function<void()> run;
    std::wstring assertion;
  };
  Row const l_rows[] = {
      {"a part that no joint reaches",
       [&] {
         // The single joint ranks the valve and the main, two parts of three, and the flange has
         // no rank. This is the one row that goes on to variants(); the others are refused without
         // it.
         auto const l_valve = valvePart();
         auto const l_main = mainPart();
         auto const l_flange = group(part(L"T/Flange", 50, 50), {}, false);
         CompositeComponent::Build({l_valve, l_main, l_flange}, {{{l_valve, 0}, {l_main, 1}}},
                                   {{l_valve, 1}, {l_main, 0}, {l_flange, 0}, {l_flange, 1}})
             ->variants();
       },
       L"p.a_ranks.size() == a_subs.size()"},
      {"no joint",
       [&] {
         auto const l_valve = valvePart();
         CompositeComponent::Build({l_valve}, {}, {{l_valve, 0}, {l_valve, 1}});
       },
       L"!p_connections.empty()"},
      {"a part without its sibling set",
       [&] {
         // Made directly instead of through group(), so that no set is ever given to it.
         auto const l_valve =
             boost::make_shared<ElementaryComponent>(part(L"T/Valve", 50, 50), false);
         auto const l_main = mainPart();
         valveOnMain(l_valve, l_main);
       },
       L"a_sibling"},
      {"a part whose sibling set nothing holds any more",
       [&] {
         auto const l_valve = valvePart();
         auto const l_main = mainPart();
         // The part itself is still alive through l_valve, but the fixture was the set's only
         // owner. A set that has expired is refused just like one never given.
         a_sets.clear();
         valveOnMain(l_valve, l_main);
       },
       L"a_sibling"},
      {"a sibling set given twice",
       [&] { valvePart()->set_sibling(boost::make_shared<dressing::Sibling>()); }, L"!a_sibling"},
      {"a sibling set given twice, the first one gone",
       [&] {
         // Losing the first set does not make the part free to take another: the rule is one set
         // per part for its whole life.
         auto const l_valve = valvePart();
         a_sets.clear();
         l_valve->set_sibling(boost::make_shared<dressing::Sibling>());
       },
       L"!a_sibling"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(twtest::assertionOf(l_row.run), l_row.assertion);
  }
}

// Wrong references in the arguments raise BadComposition with a readable text, unlike the broken
// preconditions above, which raise assertions.
TEST_F(DressingTest, CompositionsNamingWhatIsNotThereAreRefusedByName) {
  auto const l_valve = group(part(L"T/Valve", 50, 50), {}, false);
  auto const l_main = group(part(L"T/Main", 50, 50), {}, true);
  auto const l_flange = group(part(L"T/Flange", 50, 50), {}, false);
  struct Row {
    char const* name;
    CompositeComponent::Connections joints;
    CompositeComponent::FreeCircles free;
    std::wstring text;
  };
  // The flange is a complete part with its own set, so the sole reason to refuse it is its absence
  // from the list given to Build. Circle 2 is the first index out of range, as a two-port part has
  // circles 0 and 1.
  Row const l_rows[] = {
      {"a joint of a part that is not one of them",
       {{{l_valve, 0}, {l_flange, 1}}},
       {},
       L"', which is not one of the parts"},
      {"a free circle of a part that is not one of them",
       {{{l_valve, 0}, {l_main, 1}}},
       {{l_flange, 0}},
       L"', which is not one of the parts"},
      {"a joint at a circle the part lacks",
       {{{l_valve, 2}, {l_main, 1}}},
       {},
       L"names circle 2 of '"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      CompositeComponent::Build({l_valve, l_main}, l_row.joints, l_row.free);
      // This records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << "built";
    } catch (CompositeComponent::BadComposition const& l_error) {
      EXPECT_NE(l_error.a_text.find(l_row.text), std::wstring::npos);
      // The identifiers here begin with "T/", so finding it shows that the message names the part
      // concerned.
      EXPECT_NE(l_error.a_text.find(L"T/"), std::wstring::npos);
    }
  }
}

}  // namespace
}  // namespace tubewright_test
