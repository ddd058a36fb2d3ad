// Built-in types: value texts checked, compared and read with their units.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "attribute/sdk/Errors.h"
#include "attribute/sdk/PhysicalQuantityType.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/StandardType.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WidgetCreator.h"
#include "common/core/TW_error.h"

#include "fixture.h"

using namespace attribute::sdk;
using namespace propkit_test;

namespace {

// An unknown name throws TypeLookupFailure, so the result is used without a null test.
Type const* type(wchar_t const* p_name) { return Type::Get_Instance(p_name); }

// check has no result and refuses a text by throwing Error. Exceptions of unrelated types are let
// through and fail the calling test.
bool isValue(wchar_t const* p_type, std::wstring const& p_text) {
  try {
    type(p_type)->check(p_text);
    return true;
  } catch (Error const&) {
    return false;
  }
}

// Reads p_text through the type's general interface, then casts to the typed value of Q. The cast
// proves that the registered name and the C++ quantity belong together: reading a "mass" as Length
// gives null.
template <class Q>
double readQuantity(wchar_t const* p_type, std::wstring const& p_text) {
  auto const l_value = type(p_type)->typedValue(p_text);
  auto const* l = dynamic_cast<C_TypedValue<Q> const*>(l_value.get());
  EXPECT_NE(l, nullptr);
  // A wrong cast has already been recorded as a failure, and 0 is returned so that null is not
  // dereferenced. The fatal ASSERT form can't be used in a function that returns a value.
  return l ? l->a_value.value() : 0.;
}

}  // namespace

TEST(PropkitTypes, RegistryHoldsTheBuiltInTypes) {
  EXPECT_EQ(Type::Default()->name(), L"string");
  EXPECT_EQ(Type::Default(), CppType<std::wstring>::Get());
  std::vector<std::wstring> const l_names = {L"double", L"integer", L"string",      L"angle",
                                             L"length", L"mass",    L"lineic-mass", L"pressure"};
  for (auto const& l_name : l_names) EXPECT_EQ(type(l_name.c_str())->name(), l_name);
  EXPECT_EQ(type(L"length"), CppType<Length>::Get());
  EXPECT_EQ(type(L"lineic-mass"), CppType<LineicMass>::Get());
  // The count is taken once the types are there, so the repeated Init below must neither add nor
  // drop one.
  auto const l_count = Type::Registry::Get_Instances().size();
  Type::Init();
  EXPECT_EQ(Type::Registry::Get_Instances().size(), l_count);
  // Names are matched with their case: "length" is found, "Length" is not.
  EXPECT_THROW(type(L"Length"), TypeLookupFailure);
}

TEST(PropkitTypes, NamesAreOneNamespaceWithEnumerations) {
  // The built-in types must be registered first, or the name "integer" would still be free for
  // Fake.
  Type::Init();
  // The overrides only make the class concrete. Its constructor does nothing but pass the taken
  // name to Type, so the exception expected below comes from the base constructor.
  struct Fake : Type {
    Fake() : Type(L"integer") {}
    WidgetCreator const* widgetCreator() const override { return nullptr; }
    void check(std::wstring const&) const override {}
    Formula* newAttributeFormula(Attribute const*) const override { return nullptr; }
    bool lowerThan(std::wstring const&, std::wstring const&) const override { return false; }
    TypedValuePtr typedValue(std::wstring const&) const override { return nullptr; }
  };
  EXPECT_THROW(Fake{}, TypeDuplicate);
  // The refused object must leave the registry as it was, with "integer" still leading to the
  // built-in type.
  EXPECT_EQ(type(L"integer"), CppType<int>::Get());
}

TEST(PropkitTypes, StandardValueTexts) {
  struct Row {
    wchar_t const* type;
    std::wstring text;
    bool value;
  };
  // The integer rows sit on the limits of a 32-bit int: -2147483648 is the lowest value and is
  // accepted, 2147483648 is one above the highest and is refused. Blanks around a number are
  // refused, not trimmed, and an exponent needs digits. A string takes even the empty text.
  std::vector<Row> const l_rows = {
      {L"integer", L"12", true},
      {L"integer", L"+12", true},
      {L"integer", L"-2147483648", true},
      {L"integer", L" 12", false},
      {L"integer", L"12 ", false},
      {L"integer", L"", false},
      {L"integer", L"-", false},
      {L"integer", L"1.0", false},
      {L"integer", L"2147483648", false},
      {L"double", L"1e3", true},
      {L"double", L"-0.5", true},
      {L"double", L".5", true},
      {L"double", L"INF", true},
      {L"double", L"nan", true},
      {L"double", L"-Infinity", true},
      {L"double", L"1e", false},
      {L"double", L"1e+", false},
      {L"double", L"", false},
      {L"double", L"1,5", false},
      {L"double", L" 1", false},
      {L"string", L"", true},
      {L"string", L" any text ", true},
  };
  for (auto const& l_row : l_rows) {
    // The texts are ASCII, so copying them character by character into a narrow string keeps them
    // readable in the trace.
    SCOPED_TRACE(std::string(l_row.text.begin(), l_row.text.end()));
    EXPECT_EQ(isValue(l_row.type, l_row.text), l_row.value);
  }
}

TEST(PropkitTypes, RefusalMessageNamesTextAndType) {
  try {
    // The quotes in the expected message make the leading blank visible, which is the reason for
    // the refusal.
    type(L"integer")->check(L" 12");
    FAIL();
  } catch (Error const& e) {
    EXPECT_EQ(e.a_message,
              L"Value incompatible with type: ' 12' can not be interpreted as a integer.");
  }
  try {
    // Neither text reads as a length, as "12" has no unit. The message must name the left one.
    type(L"length")->lowerThan(L"12", L"x");
    FAIL();
  } catch (Error const& e) {
    EXPECT_EQ(e.a_message,
              L"Value incompatible with type: '12' can not be interpreted as a length.");
  }
}

TEST(PropkitTypes, StandardOrders) {
  struct Row {
    wchar_t const* type;
    std::wstring a, b;
    bool aLower, bLower;
  };
  // Each pair is compared both ways, and false twice means equivalent, as for "1 m" and "1000 mm".
  // Strings go by character code, so "B" comes before "a". Lengths are compared after conversion:
  // 999 mm is 0.999 m, below 1 m.
  std::vector<Row> const l_rows = {
      {L"string", L"B", L"a", true, false},
      {L"string", L"ab", L"abc", true, false},
      {L"string", L"x", L"x", false, false},
      {L"integer", L"-3", L"2", true, false},
      {L"integer", L"7", L"+7", false, false},
      {L"double", L"0.5", L"1e0", true, false},
      // A number that is not a number orders after every number.
      {L"double", L"1", L"nan", true, false},
      {L"double", L"nan", L"-nan", false, false},
      {L"double", L"inf", L"nan", true, false},
      {L"length", L"999 mm", L"1 m", true, false},
      {L"length", L"1 m", L"1000 mm", false, false},
      {L"length", L"nan m", L"2 in", false, true},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.a.begin(), l_row.a.end()) + " / " +
                 std::string(l_row.b.begin(), l_row.b.end()));
    EXPECT_EQ(type(l_row.type)->lowerThan(l_row.a, l_row.b), l_row.aLower);
    EXPECT_EQ(type(l_row.type)->lowerThan(l_row.b, l_row.a), l_row.bLower);
    // The typed values must give the same answers as the texts did. Code that sorts by typed
    // values relies on this agreement.
    auto const l_a = type(l_row.type)->typedValue(l_row.a);
    auto const l_b = type(l_row.type)->typedValue(l_row.b);
    EXPECT_EQ(*l_a < *l_b, l_row.aLower);
    EXPECT_EQ(*l_b < *l_a, l_row.bLower);
    // Numbers and quantities order as their order numbers; strings have none.
    bool const l_numeric = std::wstring(l_row.type) != L"string";
    double l_numberA = 0.;
    double l_numberB = 0.;
    // The result tells whether there is an order number at all. A wrong answer ends the test here,
    // before the initial zeros could be compared as if they had been read.
    ASSERT_EQ(l_a->orderNumber(l_numberA), l_numeric);
    ASSERT_EQ(l_b->orderNumber(l_numberB), l_numeric);
    if (l_numeric) {
      // The plain < operator would not do here: it is false both ways between 1 and a NaN, while
      // the row expects 1 to come first.
      EXPECT_EQ(detail::Order<double>::less(l_numberA, l_numberB), l_row.aLower);
      EXPECT_EQ(detail::Order<double>::less(l_numberB, l_numberA), l_row.bLower);
    }
  }
}

TEST(PropkitTypes, SortingWithOddNumbersKeepsAStrictWeakOrder) {
  std::vector<std::wstring> l_texts = {L"3", L"nan", L"-inf", L"1",     L"-nan", L"inf",
                                       L"0", L"nan", L"-2.5", L"1e300", L"NaN",  L"2"};
  Type const* l_double = type(L"double");
  // std::sort requires a strict weak order and has undefined behaviour without one, so the
  // properties are checked over the triples before the sort below.
  auto const l_less = [l_double](std::wstring const& a, std::wstring const& b) {
    return l_double->lowerThan(a, b);
  };
  // Irreflexive, transitive, and incomparability transitive over every triple.
  for (auto const& a : l_texts) {
    EXPECT_FALSE(l_less(a, a));
    for (auto const& b : l_texts)
      for (auto const& c : l_texts) {
        if (l_less(a, b) && l_less(b, c)) {
          EXPECT_TRUE(l_less(a, c));
        }
        // Neither text being lower makes the two equivalent, and equivalence must carry over. With
        // plain < on doubles it would not: 1 and NaN, then NaN and 2, would be equivalent although
        // 1 is lower than 2.
        bool const l_ab = !l_less(a, b) && !l_less(b, a);
        bool const l_bc = !l_less(b, c) && !l_less(c, b);
        bool const l_ac = !l_less(a, c) && !l_less(c, a);
        if (l_ab && l_bc) {
          EXPECT_TRUE(l_ac);
        }
      }
  }
  // The fixed seed makes the shuffle repeatable from run to run.
  std::mt19937 l_random(7);
  std::shuffle(l_texts.begin(), l_texts.end(), l_random);
  std::sort(l_texts.begin(), l_texts.end(), l_less);
  // Eight of the twelve texts are numbers and four are NaNs. The head therefore holds the numbers
  // and the first NaN, whose spelling is left open by comparing l_head[8] with itself: equivalent
  // texts may come out of std::sort in any order.
  std::vector<std::wstring> const l_head(l_texts.begin(), l_texts.begin() + 9);
  EXPECT_EQ(l_head, (std::vector<std::wstring>{L"-inf", L"-2.5", L"0", L"1", L"2", L"3", L"1e300",
                                               L"inf", l_head[8]}));
  // "inf" contains an n too, so this search relies on the check above, which has already placed
  // "inf" at index 7.
  for (std::size_t i = 8; i < l_texts.size(); ++i)
    EXPECT_NE(l_texts[i].find_first_of(L"nN"), std::wstring::npos);
}

TEST(PropkitTypes, TypedValuesOfDifferentTypesDoNotCompare) {
  auto const l_int = type(L"integer")->typedValue(L"7");
  auto const l_double = type(L"double")->typedValue(L"7.0");
  // Both hold the number 7, yet the comparison must throw instead of converting one type to the
  // other.
  EXPECT_THROW((void)(*l_int < *l_double), TW_error::TW_Exception);
  auto const l_length = type(L"length")->typedValue(L"1 m");
  auto const l_mass = type(L"mass")->typedValue(L"1 kg");
  EXPECT_THROW((void)(*l_length < *l_mass), TW_error::TW_Exception);
}

TEST(PropkitTypes, QuantitiesReadWithTheirUnits) {
  struct Row {
    wchar_t const* type;
    std::wstring text;
    double value;
  };
  // The expected values are in metres, kilograms, kilograms per metre, pascals and degrees; 5 g/mm
  // is 0.005 kg over 0.001 m, so 5. The blank before the unit is optional. Text after a unit that
  // has been read is passed over: "12 min" reads as 12 m, and "12 dmm" as 12 dm, or 1.2.
  std::vector<Row> const l_rows = {
      {L"length", L"12 mm", 0.012},
      {L"length", L"12mm", 0.012},
      {L"length", L"12 mm\t\t", 0.012},
      {L"length", L"1e3 mm", 1.},
      {L"length", L"3 in", 3 * 0.0254},
      {L"length", L"-2 cm", -0.02},
      {L"length", L"12 min", 12.},
      {L"length", L"12 dmm", 12 * 0.1},
      {L"length", L"12 mm and more", 0.012},
      {L"mass", L"250 g", 0.25},
      {L"mass", L"2 hg", 0.2},
      {L"lineic-mass", L"3 kg/in", 3 * 39.37007874015748},
      {L"lineic-mass", L"5 g/mm", 5.},
      {L"lineic-mass", L"1.5 kg/m", 1.5},
      {L"pressure", L"2 bar", 200000.},
      {L"pressure", L"3 Pa", 3.},
      {L"angle", L"90 deg", 90.},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.text.begin(), l_row.text.end()));
    std::wstring const l_type = l_row.type;
    double l_value = 0.;
    // The quantity is a template argument and must be fixed at compile time, so the type's name
    // picks the call. A new row of another type needs its own branch: without one the value stays
    // 0.
    if (l_type == L"length") l_value = readQuantity<Length>(l_row.type, l_row.text);
    if (l_type == L"mass") l_value = readQuantity<Mass>(l_row.type, l_row.text);
    if (l_type == L"lineic-mass") l_value = readQuantity<LineicMass>(l_row.type, l_row.text);
    if (l_type == L"pressure") l_value = readQuantity<Pressure>(l_row.type, l_row.text);
    if (l_type == L"angle") l_value = readQuantity<Angle>(l_row.type, l_row.text);
    // Conversion to the base unit may round, so the comparison allows a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(l_value, l_row.value);
  }
}

TEST(PropkitTypes, QuantityTextsRefused) {
  struct Row {
    wchar_t const* type;
    std::wstring text;
  };
  // A unit is required, its case counts, and no blank may stand before the number or inside a
  // compound unit. The unit must also suit the type: "5 kg" lacks the length that a lineic mass
  // needs.
  std::vector<Row> const l_rows = {
      {L"length", L"12"},        {L"length", L"12 MM"},  {L"length", L" 12 mm"},
      {L"length", L""},          {L"mass", L"kg/m"},     {L"lineic-mass", L"5 kg / m"},
      {L"lineic-mass", L"5 kg"}, {L"pressure", L"2 pa"}, {L"angle", L"90"},
      {L"angle", L"90 rad"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.text.begin(), l_row.text.end()));
    EXPECT_FALSE(isValue(l_row.type, l_row.text));
  }
}

TEST(PropkitTypes, NativeTypesShareTheEditCreator) {
  Type::Init();
  // No creator exists at this point, and asking for one must throw, not return null. The test
  // therefore depends on no other EditWidgetCreator being alive in the program.
  EXPECT_THROW(type(L"string")->widgetCreator(), TW_error::TW_Exception);
  struct Edit : EditWidgetCreator {
    attribute::Widget* create(std::wstring const&) const override { return nullptr; }
  };
  {
    // Constructing the object is enough to make it the shared creator; there is no separate
    // registration call. Its destruction at the end of the block withdraws it, which the last
    // check of the test confirms.
    Edit l_edit;
    EXPECT_EQ(type(L"string")->widgetCreator(), &l_edit);
    EXPECT_EQ(type(L"length")->widgetCreator(), &l_edit);
  }
  EXPECT_EQ(EditWidgetCreator::_Instance(), nullptr);
}
