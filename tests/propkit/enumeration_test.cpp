// Enumerations and widget creators.

#include <gtest/gtest.h>

#include "attribute/sdk/Enumeration.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/WidgetCreator.h"
#include "common/core/TW_error.h"

#include "fixture.h"

using namespace attribute::sdk;
using namespace propkit_test;

namespace {

// Globals, because the enumeration destroys its widget creator itself and the test can then no
// longer ask the object. The test that counts resets both first.
int g_combosMade = 0;
int g_combosReleased = 0;

struct Combo : WidgetCreator {
  explicit Combo(Enumeration::Literals const& p) : a_literals(p) { ++g_combosMade; }
  ~Combo() override { ++g_combosReleased; }
  attribute::Widget* create(std::wstring const&) const override { return nullptr; }
  // A reference, not a copy, so the literals must outlive the creator. The widget test compares
  // its address with that of the enumeration's own list.
  Enumeration::Literals const& a_literals;
};

struct ComboMaker : ComboCreatorCreator {
  WidgetCreator* create(Enumeration::Literals const& p) override { return new Combo(p); }
};

struct PropkitSizes : ::testing::Test {
  PropkitSizes() { Type::Init(); }
  // "small" stands at positions 0 and 3, around "medium" at 1 and "large" at 2, so that the order
  // shows which occurrence counts.
  Enumeration a_sizes{L"test-sizes", {L"small", L"medium", L"large", L"small"}};
};

}  // namespace

TEST_F(PropkitSizes, ValuesAreTheLiteralsExactly) {
  EXPECT_NO_THROW(a_sizes.check(L"medium"));
  EXPECT_THROW(a_sizes.check(L"Medium"), TW_error::TW_Exception);
  EXPECT_THROW(a_sizes.check(L""), TW_error::TW_Exception);
  try {
    a_sizes.check(L"huge");
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(e.expression(), L"l_it != l_last");
  }
  Enumeration l_withEmpty(L"test-with-empty", {L"", L"x"});
  EXPECT_NO_THROW(l_withEmpty.check(L""));
}

TEST_F(PropkitSizes, OrderedByPosition) {
  // Position 2 against position 0 gives false. Had the last "small" counted, 2 against 3 would
  // give true.
  EXPECT_FALSE(a_sizes.lowerThan(L"large", L"small"));
  EXPECT_TRUE(a_sizes.lowerThan(L"small", L"large"));
  EXPECT_TRUE(*a_sizes.typedValue(L"medium") < *a_sizes.typedValue(L"large"));
  EXPECT_FALSE(*a_sizes.typedValue(L"large") < *a_sizes.typedValue(L"medium"));
  // A literal declared twice denotes its first occurrence.
  EXPECT_FALSE(*a_sizes.typedValue(L"small") < *a_sizes.typedValue(L"small"));
  EXPECT_TRUE(a_sizes.lowerThan(L"small", L"medium"));
  try {
    a_sizes.lowerThan(L"small", L"huge");
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    // The second operand is looked up separately, so the failed expression tells which of the two
    // was unknown.
    EXPECT_EQ(e.expression(), L"l_it2 != l_last");
  }
}

TEST_F(PropkitSizes, NotReadByFormulas) {
  EXPECT_THROW(a_sizes.newAttributeFormula(nullptr), TW_error::TW_Exception);
}

TEST_F(PropkitSizes, ValuesOfTwoEnumerationsDoNotCompare) {
  Enumeration l_other(L"test-sizes-2", {L"small", L"medium", L"large"});
  try {
    (void)(*a_sizes.typedValue(L"small") < *l_other.typedValue(L"large"));
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    // A value remembers which list it belongs to. Equal literals in another enumeration are not
    // enough to compare them.
    EXPECT_EQ(e.expression(), L"a_first == l->a_first");
  }
  EXPECT_THROW(
      (void)(*a_sizes.typedValue(L"small") < *Type::Get_Instance(L"string")->typedValue(L"x")),
      TW_error::TW_Exception);
}

TEST_F(PropkitSizes, NameTakenByABuiltInType) {
  EXPECT_THROW(Enumeration(L"integer", {L"a"}), TypeDuplicate);
  // The refused registration leaves the existing type in place.
  EXPECT_EQ(Type::Get_Instance(L"integer")->name(), L"integer");
}

TEST_F(PropkitSizes, RegisteredUnderItsName) {
  EXPECT_EQ(Type::Get_Instance(L"test-sizes"), &a_sizes);
}

TEST(PropkitEnumeration, WidgetCreatorMadeOnceAndReleasedThroughItsBase) {
  Type::Init();
  g_combosMade = g_combosReleased = 0;
  {
    Enumeration l_enum(L"test-widgets", {L"a", L"b"});
    // No combo maker exists yet. Constructing one is enough for the enumeration to find it.
    EXPECT_THROW(l_enum.widgetCreator(), TW_error::TW_Exception);
    ComboMaker l_maker;
    WidgetCreator const* l_first = l_enum.widgetCreator();
    EXPECT_EQ(l_enum.widgetCreator(), l_first);
    EXPECT_EQ(g_combosMade, 1);
    EXPECT_EQ(&static_cast<Combo const*>(l_first)->a_literals, &l_enum.literals());
  }
  // Leaving the block destroys l_maker first and l_enum after it, so the creator is released
  // without needing its maker. The name is also free again.
  EXPECT_EQ(g_combosReleased, 1);
  EXPECT_THROW(Type::Get_Instance(L"test-widgets"), TypeLookupFailure);
}
