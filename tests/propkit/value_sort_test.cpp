// Objects ordered by their values of one attribute.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/ValueSort.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/io/Formula.h"
#include "fixture.h"

using namespace attribute::sdk;
using propkit_test::FixedPopulation;
using propkit_test::newObject;
using propkit_test::uniqueName;

namespace {

struct PropkitValueSort : ::testing::Test {
  PropkitValueSort() { Type::Init(); }

  // Each call makes an attribute under a fresh name, so one test can create several in the same
  // population. The fixture owns them through pointers, so a returned reference stays valid when
  // the vector grows.
  StoredAttribute& attribute(wchar_t const* p_type,
                             boost::optional<std::wstring> const& p_default = boost::none) {
    a_attributes.push_back(std::make_unique<StoredAttribute>(uniqueName(L"sorted"), p_default,
                                                             &a_pop, Type::Get_Instance(p_type)));
    return *a_attributes.back();
  }

  // One object per text (none: no user string), in that order.
  std::vector<CRhinoObject const*> objects(StoredAttribute const& p_attribute,
                                           std::vector<wchar_t const*> const& p_texts) {
    std::vector<CRhinoObject const*> l_list;
    for (wchar_t const* l_text : p_texts) {
      // The fixture keeps ownership and the list gets plain pointers. They outlast a reallocation
      // of a_objects, because only the owning pointers move.
      a_objects.push_back(newObject());
      if (l_text) {
        EXPECT_TRUE(p_attribute.setValue(a_objects.back().get(), l_text));
      }
      l_list.push_back(a_objects.back().get());
    }
    return l_list;
  }

  // The places the sorted objects had in the list.
  static std::vector<int> placesOf(std::vector<CRhinoObject const*> const& p_sorted,
                                   std::vector<CRhinoObject const*> const& p_list) {
    // For a list A, B, C sorted as C, A, B the places are 2, 0, 1. An object that is not in the
    // list would get the list's size as its place.
    std::vector<int> l_places;
    for (CRhinoObject const* l_object : p_sorted)
      l_places.push_back(
          static_cast<int>(std::find(p_list.begin(), p_list.end(), l_object) - p_list.begin()));
    return l_places;
  }

  // The order of the typed values, equivalent values in list order.
  static std::vector<CRhinoObject const*> byTypedValues(Attribute const& p_attribute,
                                                        std::vector<CRhinoObject const*> p_list) {
    // The reference order for sortByValue: each value is read once and kept beside its object, and
    // a stable sort leaves equivalent values in list order.
    std::vector<std::pair<TypedValuePtr, CRhinoObject const*>> l_keyed;
    for (CRhinoObject const* l_object : p_list)
      l_keyed.emplace_back(p_attribute.typedValue(l_object), l_object);
    std::stable_sort(l_keyed.begin(), l_keyed.end(),
                     [](auto const& a, auto const& b) { return *a.first < *b.first; });
    // p_list is the function's own copy, so it can be overwritten without changing the caller's
    // list.
    for (std::size_t l_i = 0; l_i < l_keyed.size(); ++l_i) p_list[l_i] = l_keyed[l_i].second;
    return p_list;
  }

  // Declared first and so destroyed last: the attributes below are given its address and must not
  // outlive it.
  FixedPopulation a_pop{uniqueName(L"ValueSort"), nullptr, true};
  std::vector<std::unique_ptr<StoredAttribute>> a_attributes;
  std::vector<std::unique_ptr<CRhinoPointObject>> a_objects;
};

}  // namespace

TEST_F(PropkitValueSort, OrdersByTheTypedValues) {
  struct Row {
    char const* name;
    wchar_t const* type;
    std::vector<wchar_t const*> texts;
    // Holds the places in texts of the sorted objects. For "1 m", "50 cm", "2in", "900 mm" the
    // lengths are 1, 0.5, 0.0508 and 0.9 m, which gives 2, 1, 3, 0. Equivalent values, such as the
    // two NaNs at places 1 and 5, keep their list order.
    std::vector<int> order;
  } const l_rows[] = {
      {"empty", L"length", {}, {}},
      {"one", L"length", {L"3 m"}, {0}},
      {"lengths in their units", L"length", {L"1 m", L"50 cm", L"2in", L"900 mm"}, {2, 1, 3, 0}},
      {"equal lengths keep their order", L"length", {L"1 m", L"100 cm", L"1000 mm"}, {0, 1, 2}},
      {"minus zero equals zero", L"length", {L"0 m", L"-0 mm", L"-1 mm", L"0 cm"}, {2, 0, 1, 3}},
      {"negative, infinite and not-a-number doubles",
       L"double",
       {L"2", L"nan", L"-1", L"inf", L"-inf", L"-nan", L"-1e300", L"1e-300"},
       {4, 6, 2, 7, 0, 3, 1, 5}},
      {"integers", L"integer", {L"10", L"-3", L"7", L"-3"}, {1, 3, 2, 0}},
      {"angles", L"angle", {L"90 deg", L"-45 deg", L"45deg"}, {1, 2, 0}},
      {"pressures", L"pressure", {L"1 bar", L"200 Pa", L"0.5 bar"}, {1, 2, 0}},
      {"texts by code units", L"string", {L"b", L"a", L"B", L"a"}, {2, 1, 3, 0}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    StoredAttribute const& l_attribute = attribute(l_row.type);
    std::vector<CRhinoObject const*> const l_list = objects(l_attribute, l_row.texts);
    std::vector<CRhinoObject const*> l_sorted = l_list;
    sortByValue(l_attribute, l_sorted);
    EXPECT_EQ(placesOf(l_sorted, l_list), l_row.order);
  }
}

// Many values (the radix passes) and few (the comparison sort), with repeats, both signs of
// zero, infinities and NaNs, in mixed units: the same order as the typed values give.
TEST_F(PropkitValueSort, ManyValuesOrderAsTheTypedValues) {
  // With a fixed seed, a failing list comes back on the next run.
  std::mt19937 l_random(5);
  wchar_t const* const l_special[] = {L"0 m", L"-0 mm", L"inf m", L"-inf cm", L"nan mm", L"-nan m"};
  wchar_t const* const l_units[] = {L" m", L" mm", L"in", L" cm"};
  for (std::size_t const l_count : {std::size_t{100}, std::size_t{3000}}) {
    SCOPED_TRACE(l_count);
    StoredAttribute const& l_attribute = attribute(L"length");
    std::vector<std::wstring> l_texts;
    // Of the twenty equally likely kinds, 0 to 2 give a special text, 3 to 7 a repeated one and 8
    // to 19 a random length.
    std::uniform_int_distribution<int> l_pick(0, 19);
    std::uniform_real_distribution<double> l_value(-1e4, 1e4);
    for (std::size_t l_i = 0; l_i < l_count; ++l_i) {
      int const l_kind = l_pick(l_random);
      if (l_kind < 3)
        l_texts.emplace_back(l_special[l_pick(l_random) % 6]);
      else if (l_kind < 8)  // repeats
        l_texts.push_back(std::to_wstring(l_kind) + l_units[l_kind % 4]);
      else
        l_texts.push_back(std::to_wstring(l_value(l_random)) + l_units[l_kind % 4]);
    }
    // The pointers refer into the strings of l_texts, so they are taken only when that vector has
    // stopped growing.
    std::vector<wchar_t const*> l_views;
    for (std::wstring const& l_text : l_texts) l_views.push_back(l_text.c_str());
    std::vector<CRhinoObject const*> l_sorted = objects(l_attribute, l_views);
    // Must be computed before l_sorted is sorted: ties are settled by list order, so both sorts
    // have to start from the same list.
    std::vector<CRhinoObject const*> const l_expected = byTypedValues(l_attribute, l_sorted);
    sortByValue(l_attribute, l_sorted);
    EXPECT_TRUE(l_sorted == l_expected);
  }
}

TEST_F(PropkitValueSort, MissingValuesTakeTheDefault) {
  StoredAttribute const& l_attribute = attribute(L"length", std::wstring(L"1 m"));
  std::vector<CRhinoObject const*> const l_list =
      objects(l_attribute, {L"2 m", nullptr, L"50 cm", nullptr});
  std::vector<CRhinoObject const*> l_sorted = l_list;
  sortByValue(l_attribute, l_sorted);
  // The objects without a value count as 1 m, so the lengths are 2, 1, 0.5 and 1 m. The two
  // defaults tie and stay in list order, places 1 and 3.
  EXPECT_EQ(placesOf(l_sorted, l_list), (std::vector<int>{2, 1, 3, 0}));
}

TEST_F(PropkitValueSort, AValueThatDoesNotReadLeavesTheListAsItWas) {
  struct Row {
    char const* name;
    wchar_t const* type;
    // In the rows for a missing value and a missing unit, the good lengths are out of order. A
    // sort that moved objects before it had read every value would be noticed.
    std::vector<wchar_t const*> texts;
  } const l_rows[] = {
      {"no value, no default", L"length", {L"2 m", nullptr, L"1 m"}},
      {"no unit", L"length", {L"2 m", L"1 m", L"3"}},
      {"not a number", L"double", {L"2", L"two"}},
      {"no value of a text type", L"string", {L"b", nullptr, L"a"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    StoredAttribute const& l_attribute = attribute(l_row.type);
    std::vector<CRhinoObject const*> const l_list = objects(l_attribute, l_row.texts);
    std::vector<CRhinoObject const*> l_sorted = l_list;
    bool l_thrown = false;
    try {
      // Either of the two exceptions below counts as the refusal; one of an unrelated type would
      // escape and fail the test.
      sortByValue(l_attribute, l_sorted);
    } catch (NoValue const&) {
      l_thrown = true;
    } catch (Error const&) {
      l_thrown = true;
    }
    EXPECT_TRUE(l_thrown);
    // The refusal must leave the list unchanged, with its objects in their first order, so a
    // caller can go on using it.
    EXPECT_TRUE(l_sorted == l_list);
  }
}

TEST_F(PropkitValueSort, ComputedValuesOrderAsTheirFormula) {
  StoredAttribute const& l_a = attribute(L"double");
  // The formula multiplies the attribute by itself, using its generated name. It is created for
  // a_pop, the population that l_a was made with.
  std::wstring const l_formula = l_a.get_name() + L" * " + l_a.get_name();
  ComputedAttribute const l_computed(uniqueName(L"computed"), &a_pop,
                                     attribute::sdk::io::Formula::Read(l_formula).create(&a_pop));
  // The values are stored under l_a only, and l_computed derives its own: -3, 1 and 2 become 9, 1
  // and 4, which gives places 1, 2, 0. Sorting by the stored numbers would give 0, 1, 2 instead.
  std::vector<CRhinoObject const*> const l_list = objects(l_a, {L"-3", L"1", L"2"});
  std::vector<CRhinoObject const*> l_sorted = l_list;
  sortByValue(l_computed, l_sorted);
  EXPECT_EQ(placesOf(l_sorted, l_list), (std::vector<int>{1, 2, 0}));
}
