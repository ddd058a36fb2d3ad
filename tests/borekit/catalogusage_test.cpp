// Catalogues of choices and their usages.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "common/core/TW_error.h"
#include "nominalSize/CatalogUsage.h"

namespace {
// Exercises catalogues and the usages that narrow them, with text keys to class pointers and with
// float keys to numbers. A catalogue points to a map and a list of preferred values that the test
// holds. A usage starts from a catalogue, and its selections go to the front of that shared list.
struct TestTag {};
}  // namespace

// Keys without blanks are accepted.
template <>
struct nominalSize::OptionNameRule<TestTag> {
  // The empty key is refused too, and only the space character counts as a blank.
  static bool accepts(std::wstring const& p) {
    return !p.empty() && p.find(L' ') == std::wstring::npos;
  }
};

namespace {

struct Class {
  int a_id;
};
typedef std::map<std::wstring, Class*> ClassMap;
typedef nominalSize::Catalog<ClassMap, TestTag> ClassCatalog;
typedef nominalSize::CatalogUsage<ClassMap, TestTag> ClassUsage;
typedef std::map<float, double> AngleMap;
typedef nominalSize::Catalog<AngleMap, TestTag> AngleCatalog;
typedef nominalSize::CatalogUsage<AngleMap, TestTag> AngleUsage;

class CountingUsage : public ClassUsage {
 public:
  using ClassUsage::ClassUsage;
  // Counting the calls lets a test tell silent narrowing from a new choice.
  void changed() override { ++a_changes; }
  int a_changes = 0;
};

class Catalogues : public ::testing::Test {
 protected:
  // The map and the catalogue hold plain pointers to members declared before them, so the targets
  // outlive what points to them.
  Class a_a{1}, a_b{2}, a_c{3};
  ClassMap a_map{{L"A", &a_a}, {L"B", &a_b}, {L"C", &a_c}};
  ClassCatalog::PreferedList a_prefered;
  ClassCatalog a_catalog{&a_map, &a_prefered};
};

TEST_F(Catalogues, SelectPrefers) {
  CountingUsage l_usage(&a_catalog, a_map.find(L"B"));
  EXPECT_EQ(*l_usage.get_selectedKey(), L"B");
  l_usage.select(L"C");
  EXPECT_EQ(a_prefered.front(), &a_c);
  // The one change comes from select: a call made while the base is constructed could not reach
  // this override.
  EXPECT_EQ(l_usage.a_changes, 1);
  EXPECT_THROW(l_usage.select(L"Z"), TW_error::TW_Exception);
  EXPECT_FALSE(ClassUsage(&a_catalog, a_map.end()).get_selectedKey());
}

TEST_F(Catalogues, NarrowingKeepsOrChoosesTheSelection) {
  a_catalog.prefer(L"A");
  CountingUsage l_usage(&a_catalog, a_map.find(L"B"));
  l_usage.setDomain(ClassMap{{L"A", &a_a}, {L"B", &a_b}});
  EXPECT_EQ(*l_usage.get_selectedKey(), L"B");  // kept silently although A is preferred
  EXPECT_EQ(l_usage.a_changes, 0);
  // Dropping the selected B leaves A as the sole entry, so it is selected and one change is
  // reported.
  l_usage.removeIf([this](Class* p) { return p == &a_b; });
  EXPECT_EQ(*l_usage.get_selectedKey(), L"A");
  EXPECT_EQ(l_usage.a_changes, 1);
  EXPECT_EQ(a_prefered.front(), &a_a);
  // The map sorts its keys, so the fallback is B although C is written first.
  l_usage.setDomain(ClassMap{{L"C", &a_c}, {L"B", &a_b}});  // no preferred value present
  EXPECT_EQ(*l_usage.get_selectedKey(), L"B");
  EXPECT_EQ(a_prefered.front(), &a_b);
  // The throw does not bring the old selection back.
  EXPECT_THROW(l_usage.setDomain(ClassMap()), ClassUsage::EmptyDomain);
  EXPECT_FALSE(l_usage.get_selectedKey());
}

TEST_F(Catalogues, OrderedValues) {
  // The latest preference comes first: C, then B gives B, C, and the unpreferred A follows.
  a_catalog.prefer(L"C");
  a_catalog.prefer(L"B");
  ClassUsage const l_usage(&a_catalog);
  EXPECT_EQ(l_usage.orderedValues(), (std::list<Class*>{&a_b, &a_c, &a_a}));
}

TEST_F(Catalogues, KeyChecks) {
  EXPECT_NO_THROW(a_catalog.checkKeys());
  // The catalogue points to a_map, so the next check sees keys added here.
  a_map[L"with blank"] = &a_a;
  a_map[L"x y"] = &a_b;
  try {
    a_catalog.checkKeys();
    ADD_FAILURE();
  } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_e) {
    EXPECT_EQ(l_e.message(),
              L"The following keys contain unaccepted characters:\n\t- with blank\n\t- x y.");
  }
  try {
    nominalSize::checkCatalogKeys<ClassMap, TestTag>(a_map, L"pipe");
    ADD_FAILURE();
  } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_e) {
    EXPECT_EQ(l_e.message(),
              L"The following keys for pipe classes contain unaccepted characters:\n\t- with "
              L"blank\n\t- x y.");
  }
}

TEST(AngleCatalogues, RemoveAboveAndEntries) {
  AngleMap l_angles{{45.f, 0.785}, {90.f, 1.571}, {90.5f, 1.58}, {135.f, 2.356}};
  AngleCatalog::PreferedList l_prefered;
  AngleCatalog l_catalog(&l_angles, &l_prefered);
  EXPECT_NO_THROW(l_catalog.checkKeys());
  AngleUsage l_usage(&l_catalog);
  EXPECT_EQ(*l_usage.get_selectedKey(), 45.f);
  l_usage.select(135.f);
  // The bound is inclusive: 90 stays, 90.5 and the selected 135 go, and the choice falls to 45.
  l_usage.removeAbove(90.f);
  EXPECT_EQ(l_usage.domain().size(), 2u);
  EXPECT_EQ(l_usage.domain().count(90.f), 1u);
  EXPECT_EQ(*l_usage.get_selectedKey(), 45.f);
  // This predicate receives the whole map entry, so it can test the key.
  l_usage.removeIf([](AngleMap::value_type const& p) { return p.first < 50.f; });
  EXPECT_EQ(*l_usage.get_selectedKey(), 90.f);
}

TEST(ClassCatalogueInstance, SetReplaces) {
  ClassMap l_map;
  ClassCatalog::PreferedList l_prefered;
  EXPECT_FALSE(ClassCatalog::Get_Instance());
  ClassCatalog::Set_Instance(new ClassCatalog(&l_map, &l_prefered));
  ClassCatalog* const l_first = ClassCatalog::Get_Instance().get();
  ClassCatalog::Set_Instance(new ClassCatalog(&l_map, &l_prefered));
  // The second catalogue is allocated while the first is still installed, so their addresses
  // cannot coincide.
  EXPECT_NE(ClassCatalog::Get_Instance().get(), l_first);
  // The instance points to local variables, so it is cleared before they go out of scope.
  ClassCatalog::Set_Instance(nullptr);
}

}  // namespace
