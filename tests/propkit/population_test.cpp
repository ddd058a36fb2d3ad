// Populations, duplicate declarations, categories and the label stereotypes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Category.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "fixture.h"

using namespace attribute::sdk;
using namespace propkit_test;
using propkit_test::FixedPopulation;
using propkit_test::newObject;
using propkit_test::uniqueName;

namespace {

// The caller owns the result. If the constructor throws, for example on a duplicate name, the
// memory is released and nothing is returned.
StoredAttribute* stored(std::wstring const& p_name, Population* p) {
  return new StoredAttribute(p_name, boost::none, p);
}

// A chain: Global > piping (marked objects) > pipe (fixed answer).
struct PropkitChain : ::testing::Test {
  // The populations are members and so exist before Init runs; attributes are added later, when
  // the types are ready.
  PropkitChain() { Type::Init(); }
  ~PropkitChain() override {
    // The destructor body runs before the members are destroyed, so the attributes go while their
    // populations still exist. It also removes those on the global population, which outlives the
    // test.
    for (auto* a : a_attributes) delete a;
  }
  StoredAttribute* add(std::wstring const& p_name, Population* p) {
    // stored() runs before push_back, so an attribute refused by an exception never enters the
    // list and is not deleted twice.
    a_attributes.push_back(stored(p_name, p));
    return a_attributes.back();
  }

  // The order of these members is the order of the chain: each population takes a pointer to the
  // one above it, and destruction runs from a_pipe upwards.
  GlobalPopulation* a_global = GlobalPopulation::Get_Instance();
  UdPopulation<PropkitMarkUD> a_piping{uniqueName(L"Piping"), a_global};
  FixedPopulation a_pipe{uniqueName(L"Pipe"), &a_piping, true};
  std::vector<StoredAttribute*> a_attributes;
};

}  // namespace

TEST_F(PropkitChain, GlobalIsTheRoot) {
  EXPECT_EQ(a_global->get_name(), L"Global");
  EXPECT_EQ(a_global->get_super(), nullptr);
  EXPECT_EQ(GlobalPopulation::Get_Instance(), a_global);
  EXPECT_EQ(Population::Registry::Get_Instance(L"Global"), a_global);
  EXPECT_EQ(UdPopulation_Base::UdRegistry::Get_Instance(a_piping.get_name()), &a_piping);
  // A second one is refused (its name is taken); the first stays.
  EXPECT_ANY_THROW(GlobalPopulation{});
  // The refused construction must not clear or replace the singleton's pointer.
  EXPECT_EQ(GlobalPopulation::Get_Instance(), a_global);
}

TEST_F(PropkitChain, MembershipFollowsTheChainAndUserData) {
  auto const l_marked = newObject(true);
  auto const l_plain = newObject(false);
  // contains<1> also requires membership in the super populations, while contains<0> asks only the
  // population's own test.
  EXPECT_TRUE(a_global->contains<1>(l_plain.get()));
  EXPECT_TRUE(a_piping.contains<1>(l_marked.get()));
  EXPECT_FALSE(a_piping.contains<1>(l_plain.get()));
  // A null object is answered with false and is not an error.
  EXPECT_FALSE(a_piping.contains<1>(nullptr));
  // The pipe's own test passes, its super population's does not.
  EXPECT_TRUE(a_pipe.contains<0>(l_plain.get()));
  EXPECT_FALSE(a_pipe.contains<1>(l_plain.get()));
  EXPECT_TRUE(a_pipe.contains<1>(l_marked.get()));
}

TEST_F(PropkitChain, Inclusion) {
  // Inclusion is strict: a population does not include itself. Null as the outer population
  // includes every one tested here, even the root.
  EXPECT_FALSE(a_pipe.isIncludedBy(&a_pipe));
  EXPECT_TRUE(a_pipe.isIncludedBy(&a_piping));
  EXPECT_TRUE(a_pipe.isIncludedBy(a_global));
  EXPECT_TRUE(a_pipe.isIncludedBy(nullptr));
  EXPECT_TRUE(a_global->isIncludedBy(nullptr));
  EXPECT_FALSE(a_piping.isIncludedBy(&a_pipe));
}

TEST_F(PropkitChain, LookupUpTheChain) {
  std::wstring const l_shared = uniqueName(L"shared");
  std::wstring const l_top = uniqueName(L"top");
  auto* l_onGlobal = add(l_shared, a_global);
  // The same name may be declared at two levels of one chain. The lookup starts at the population
  // asked and takes the nearest, so a_pipe finds its own and a_piping, which has none, finds the
  // global one.
  auto* l_onPipe = add(l_shared, &a_pipe);
  auto* l_only = add(l_top, a_global);
  EXPECT_EQ(a_pipe.get_attribute(l_shared, false), l_onPipe);
  EXPECT_EQ(a_piping.get_attribute(l_shared, false), l_onGlobal);
  EXPECT_EQ(a_pipe.get_attribute(l_top, false), l_only);
  // The flag chooses how a missing name is reported: null with true, MissingAttribute with false.
  EXPECT_EQ(a_pipe.get_attribute(L"nobody", true), nullptr);
  try {
    a_pipe.get_attribute(L"nobody", false);
    FAIL();
  } catch (Population::MissingAttribute const& e) {
    // The exception names the population where the search ended, the root, and not a_pipe where it
    // began.
    EXPECT_EQ(e.a_population, a_global);
    EXPECT_EQ(e.a_name, L"nobody");
  }
  // Counts only what is declared on a_pipe itself: the shared name, but not the one it finds on
  // the global population.
  EXPECT_EQ(a_pipe.get_attributes().size(), 1u);
}

TEST_F(PropkitChain, DuplicatePopulationRefused) {
  EXPECT_THROW(FixedPopulation(a_pipe.get_name(), nullptr, true), PopulationDuplicate);
  EXPECT_EQ(Population::Registry::Get_Instance(a_pipe.get_name()), &a_pipe);
  // A user-data population whose name only the second registry refuses leaves no trace.
  std::wstring const l_name = uniqueName(L"Ud");
  { UdPopulation<PropkitMarkUD> l_first(l_name, nullptr); }
  // Leaving the braces destroyed l_first, which must take its name out of this registry too, so
  // the lookup throws.
  EXPECT_THROW(Population::Registry::Get_Instance(l_name), PopulationLookupFailure);
}

TEST_F(PropkitChain, DuplicatesCollectedWhileDeclaringGoesOn) {
  std::wstring const a = uniqueName(L"a"), b = uniqueName(L"b"), c = uniqueName(L"c");
  auto* l_first = add(a, &a_pipe);
  add(b, &a_pipe);
  boost::optional<DuplicateAttribute> l_duplicates;
  // With a and b already declared, the names a, b, c, a give refused, refused, accepted, refused.
  // An exception ends one declaration only, so c still gets in after two failures.
  for (auto const& l_name : {a, b, c, a}) {
    try {
      add(l_name, &a_pipe);
    } catch (DuplicateAttribute const& e) {
      // l_duplicates starts empty; the first exception fills it and the later ones are added to
      // it.
      DuplicateAttribute::Merge(l_duplicates, e);
    }
  }
  ASSERT_TRUE(l_duplicates);
  EXPECT_EQ(a_pipe.get_attribute(a, false), l_first);
  EXPECT_NE(a_pipe.get_attribute(c, true), nullptr);
  // Counts populations, not attribute names: both a and b are listed under a_pipe.
  EXPECT_EQ(l_duplicates->names().size(), 1u);
  // Although a was refused twice, it is printed once.
  EXPECT_EQ(l_duplicates->msg(),
            L"Duplicate attributes found:\n\t" + a_pipe.get_name() + L"\n\t\t" + a + L"\n\t\t" + b);
  DuplicateAttribute l_other(L"AAA", L"z");
  // Adds a pair that l_duplicates already has, to show that merging does not repeat it. The AAA
  // entry is new and is printed ahead of a_pipe although it arrives later.
  l_other.merge(DuplicateAttribute(a_pipe.get_name(), a));
  l_duplicates->merge(l_other);
  EXPECT_EQ(l_duplicates->msg(), L"Duplicate attributes found:\n\tAAA\n\t\tz\n\t" +
                                     a_pipe.get_name() + L"\n\t\t" + a + L"\n\t\t" + b);
}

TEST_F(PropkitChain, LabelOfTheMostSpecificPopulation) {
  LabelStereotype* l_label = LabelStereotype::Get_Instance();
  EXPECT_EQ(Stereotype::Registry::Get_Instance(L"label"), l_label);
  EXPECT_EQ(LabelStereotype::Get_Instance(), l_label);
  auto* l_onGlobal = add(uniqueName(L"label"), a_global);
  auto* l_onPiping = add(uniqueName(L"label"), &a_piping);
  // A second attribute with the role on the same population; the one that is given the role last
  // is found, hence l_later and not l_onPiping below.
  auto* l_later = add(uniqueName(L"label"), &a_piping);
  l_onGlobal->set_stereotype(l_label);
  l_onPiping->set_stereotype(l_label);
  l_later->set_stereotype(l_label);
  auto const l_marked = newObject(true);
  auto const l_plain = newObject(false);
  EXPECT_EQ(LabelStereotype::Get_attr(l_marked.get()), l_later);
  // The unmarked object is not in a_piping, so its label comes from the population above.
  EXPECT_EQ(LabelStereotype::Get_attr(l_plain.get()), l_onGlobal);
  EXPECT_EQ(l_later->get_stereotype(), l_label);
  // Restore the global entry for other tests.
  EXPECT_NE(LabelPrefixStereotype::Get_Instance(), nullptr);
  EXPECT_EQ(Stereotype::Registry::Get_Instance(L"label-prefix"),
            LabelPrefixStereotype::Get_Instance());
}

namespace {
// A role of the tests' own, so that the label roles keep their entries.
struct TestRole : AttrByPopStereotype {
  // Each instance takes a fresh name, so the one made for every row below does not clash with an
  // earlier role.
  TestRole() : AttrByPopStereotype(uniqueName(L"role")) {}
};
}  // namespace

TEST_F(PropkitChain, RoleOfTheMostSpecificContainingPopulation) {
  FixedPopulation l_everything(uniqueName(L"Everything"), a_global, true);
  FixedPopulation l_nothing(uniqueName(L"Nothing"), &a_piping, false);
  auto const l_marked = newObject(true);
  auto const l_plain = newObject(false);
  struct Row {
    char const* name;
    // The order is the order of declaration; several rows vary it to show that it does not decide
    // the result.
    std::vector<Population*> declared;  // one attribute of the role in each
    CRhinoObject const* object;
    Population const* expected;  // the population of the attribute found; null: none
  };
  // In ChainSkipped a_pipe's own test says yes, but the plain object is not in a_piping above it,
  // so the global attribute wins. DeclaredBelowFirst names the most specific population first and
  // still expects it, although broader ones follow.
  Row const l_rows[] = {
      {"NoAttribute", {}, l_plain.get(), nullptr},
      {"GlobalOnly", {a_global}, l_plain.get(), a_global},
      {"BelowGlobal", {a_global, &a_pipe}, l_marked.get(), &a_pipe},
      {"ChainSkipped", {a_global, &a_pipe}, l_plain.get(), a_global},
      {"DeclaredBelowFirst", {&a_pipe, &a_piping, a_global}, l_marked.get(), &a_pipe},
      {"NotContained", {&l_nothing}, l_marked.get(), nullptr},
      {"ContainedAboveOneThatIsNot", {&a_piping, &l_nothing}, l_marked.get(), &a_piping},
      {"SiblingBelowGlobal", {a_global, &l_everything}, l_plain.get(), &l_everything},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Made anew for each row, so no entry carries over. It is declared before l_attributes, so the
    // attributes are destroyed while their role still exists.
    TestRole l_role;
    std::vector<std::unique_ptr<StoredAttribute>> l_attributes;
    for (Population* l_population : l_row.declared) {
      l_attributes.emplace_back(stored(uniqueName(L"role"), l_population));
      l_attributes.back()->set_stereotype(&l_role);
    }
    Attribute const* const l_found = l_role.get_attr(l_row.object);
    // Compares populations because the attributes are created inside the loop; no attribute found
    // becomes null, which matches the rows that expect none.
    EXPECT_EQ(l_found ? l_found->get_population() : nullptr, l_row.expected);
  }
}

TEST(PropkitStereotype, NoContainingPopulationGivesNoLabel) {
  Type::Init();
  // It has no super population and refuses every object, so the role's attribute exists but cannot
  // apply.
  FixedPopulation l_nobody(uniqueName(L"Nobody"), nullptr, false);
  StoredAttribute l_attr(uniqueName(L"tag"), boost::none, &l_nobody);
  l_attr.set_stereotype(LabelPrefixStereotype::Get_Instance());
  auto const l_object = newObject();
  EXPECT_EQ(LabelPrefixStereotype::Get_attr(l_object.get()), nullptr);
}

TEST(PropkitCategory, TreeBuiltFromNames) {
  Type::Init();
  FixedPopulation l_pop(uniqueName(L"Cat"), nullptr, true);
  std::wstring const l_top = uniqueName(L"T");
  // Colons split the name: T:B:C creates the categories T and T:B and puts the attribute in T:B.
  // The next declaration finds T:B already there and joins it, which gives that category its two
  // subs.
  StoredAttribute c(l_top + L":B:C", boost::none, &l_pop);
  StoredAttribute d(l_top + L":B:D", boost::none, &l_pop);
  StoredAttribute plain(uniqueName(L"plain"), boost::none, &l_pop);
  StoredAttribute colon(L":" + uniqueName(L"x"), boost::none, &l_pop);
  Category* l_a = Category::Registry::Get_Instance(l_top);
  Category* l_ab = Category::Registry::Get_Instance(l_top + L":B");
  EXPECT_EQ(l_a->get_parent(), nullptr);
  EXPECT_EQ(l_ab->get_parent(), l_a);
  EXPECT_EQ(c.get_parent(), l_ab);
  EXPECT_EQ(d.get_parent(), l_ab);
  EXPECT_EQ(l_ab->get_subs().size(), 2u);
  // A name without a colon has no category at all, while one that begins with a colon still gets
  // one.
  EXPECT_EQ(plain.get_parent(), nullptr);
  EXPECT_EQ(colon.get_parent()->get_path(), L"");

  // Hiding T reaches down two levels, to the category T:B and to the attributes in it.
  l_a->set_visible(false);
  EXPECT_FALSE(l_ab->is_visible());
  EXPECT_FALSE(c.is_visible());
  EXPECT_FALSE(d.is_visible());
  StoredAttribute e(l_top + L":E", boost::none, &l_pop);
  // Declared after T was hidden, this attribute is visible all the same: hiding acts on what is
  // there at the time of the call and is not passed on to later members.
  EXPECT_TRUE(e.is_visible());
}

TEST(PropkitCategory, RefusedAttributeLeavesItsCategory) {
  Type::Init();
  FixedPopulation l_pop(uniqueName(L"Cat"), nullptr, true);
  std::wstring const l_name = uniqueName(L"K") + L":n";
  StoredAttribute l_first(l_name, boost::none, &l_pop);
  Category* l_category = l_first.get_parent();
  // Two refusals for different reasons, a name already taken and a name that is not allowed.
  // Neither half-built attribute may stay listed in the category, where it would be a dangling
  // pointer.
  EXPECT_THROW(StoredAttribute(l_name, boost::none, &l_pop), DuplicateAttribute);
  EXPECT_THROW(StoredAttribute(l_name + L"-x", boost::none, &l_pop), Attribute::NameError);
  EXPECT_EQ(l_category->get_subs().size(), 1u);
  // The size alone would not show which attribute remained; it has to be the first.
  EXPECT_EQ(*l_category->get_subs().begin(), &l_first);
}
