// Object sorting by the chain of sorters and the "lower-than" predicate.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Predicate.h"
#include "attribute/sdk/Type.h"
#include "spec_fixture.h"

using namespace attribute::sdk;
using propkit2_test::assertionOf;
using propkit2_test::BoxObject;

namespace {

ON_BoundingBox box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return ON_BoundingBox(ON_3dPoint(x0, y0, z0), ON_3dPoint(x1, y1, z1));
}

// Keeps the process-wide chain as it was.
class PropkitSorting : public ::testing::Test {
 protected:
  // The chain is shared by the whole process, so a sorter left behind by one test would change the
  // order seen by the next.
  void SetUp() override { a_saved = ObjectsSorter::Get_Chain(); }
  // Set_Sorter drops the whole chain and installs one entry; the others are then pushed in their
  // old order. This relies on the saved chain having at least one entry.
  void TearDown() override {
    ObjectsSorter::Set_Sorter(a_saved.front());
    for (auto l_it = std::next(a_saved.begin()); l_it != a_saved.end(); ++l_it)
      ObjectsSorter::Push_Sorter(*l_it);
  }

  // Sorts objects with the given boxes; the result as indexes into the boxes.
  std::vector<int> sorted(std::vector<ON_BoundingBox> const& p_boxes) {
    // l_objects owns the objects and stays in input order, while Sort rearranges only the raw
    // pointers in l_list. Comparing the two afterwards by address gives the indexes, which also
    // works when two boxes are equal.
    std::vector<std::unique_ptr<BoxObject>> l_objects;
    ObjectsSorter::Objects l_list;
    for (auto const& l_box : p_boxes) {
      l_objects.push_back(std::make_unique<BoxObject>(l_box));
      l_list.push_back(l_objects.back().get());
    }
    ObjectsSorter::Sort(l_list);
    std::vector<int> l_order;
    for (CRhinoObject const* l_object : l_list)
      for (std::size_t l_i = 0; l_i < l_objects.size(); ++l_i)
        if (l_objects[l_i].get() == l_object) l_order.push_back(static_cast<int>(l_i));
    return l_order;
  }

  ObjectsSorter::Chain a_saved;
};

}  // namespace

TEST_F(PropkitSorting, DefaultChainSortsByMinimumThenMaximumCorner) {
  double const l_nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    char const* name;
    std::vector<ON_BoundingBox> boxes;
    // Input indexes in their sorted order. In the NaN row the minimum x values are NaN, 3 and -2,
    // so the third box comes first and the expected order is {2, 1, 0}.
    std::vector<int> order;
  } const l_rows[] = {
      {"empty", {}, {}},
      {"single", {box(1, 1, 1, 2, 2, 2)}, {0}},
      {"x first whatever y and z", {box(2, 0, 0, 3, 1, 1), box(1, 9, 9, 9, 9, 9)}, {1, 0}},
      {"z decides when x and y are equal", {box(0, 0, 2, 1, 1, 3), box(0, 0, 1, 1, 1, 3)}, {1, 0}},
      {"equal minimum: maximum decides", {box(0, 0, 0, 5, 1, 1), box(0, 0, 0, 4, 9, 9)}, {1, 0}},
      {"NaN coordinates last",
       {box(l_nan, 0, 0, 1, 1, 1), box(3, 0, 0, 4, 1, 1), box(-2, 0, 0, 4, 1, 1)},
       {2, 1, 0}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(sorted(l_row.boxes), l_row.order);
  }
}

// Each comparison with NaN is false, so a plain "less than" on coordinates would make NaN
// equivalent to all numbers and break the strict weak ordering that std::sort demands. Here 14 of
// the 40 boxes (indexes 0, 3, ... 39) have a NaN x, and the others come with falling x, so the
// sort has real work to do.
TEST_F(PropkitSorting, ManyNaNBoxesSortWithoutBreakingTheOrder) {
  double const l_nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<ON_BoundingBox> l_boxes;
  for (int l_i = 0; l_i < 40; ++l_i)
    l_boxes.push_back(l_i % 3 == 0 ? box(l_nan, l_i, 0, 1, 1, 1) : box(40 - l_i, 0, 0, 50, 1, 1));
  std::vector<int> const l_order = sorted(l_boxes);
  // A lost object would shorten the order, and the loop below looks only at neighbours, so it
  // could not tell.
  ASSERT_EQ(l_order.size(), l_boxes.size());
  for (std::size_t l_i = 1; l_i < l_order.size(); ++l_i) {
    double const l_before = l_boxes[l_order[l_i - 1]].m_min.x;
    double const l_after = l_boxes[l_order[l_i]].m_min.x;
    // A pair of neighbours is right when the second is NaN, or when both are numbers in rising
    // order. A number after a NaN fails, which forces all NaN boxes to the end.
    EXPECT_TRUE(std::isnan(l_after) || (!std::isnan(l_before) && l_before <= l_after));
  }
}

TEST_F(PropkitSorting, PushAppendsAfterTheBoundingBoxSortAndSetReplacesIt) {
  std::vector<std::string> l_calls;
  std::vector<int> l_seen;
  // Refers to l_calls by reference, so it may run only while this test body is active; TearDown
  // takes it out of the chain again.
  ObjectsSorter::Sorter const l_reverse = [&](ObjectsSorter::Objects& p) {
    l_calls.push_back("reverse");
    std::reverse(p.begin(), p.end());
  };
  std::vector<ON_BoundingBox> const l_boxes = {box(3, 0, 0, 4, 1, 1), box(1, 0, 0, 2, 1, 1),
                                               box(2, 0, 0, 3, 1, 1)};
  ObjectsSorter::Push_Sorter(l_reverse);
  EXPECT_EQ(ObjectsSorter::Get_Chain().size(), a_saved.size() + 1);
  // The bounding box sort comes first and gives 1, 2, 0 for the minimum x values 3, 1, 2; the
  // pushed function then reverses that to 0, 2, 1.
  EXPECT_EQ(sorted(l_boxes), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(l_calls.size(), 1u);

  ObjectsSorter::Set_Sorter(l_reverse);
  EXPECT_EQ(ObjectsSorter::Get_Chain().size(), 1u);
  // With the bounding box sort gone only the reversal is left, so the input order 0, 1, 2 comes
  // back as 2, 1, 0.
  EXPECT_EQ(sorted(l_boxes), (std::vector<int>{2, 1, 0}));
  // Every function runs, an empty vector too.
  EXPECT_EQ(sorted({}), std::vector<int>());
  // One call from the pushed chain and two since Set_Sorter, the last of them with no objects.
  EXPECT_EQ(l_calls.size(), 3u);
}

// Sort calls the chain front to back without checking it beforehand: the counting entry has run
// once by the time the empty boost::function throws. The list is empty, so the failure does not
// depend on there being anything to sort.
TEST_F(PropkitSorting, AnEntryWithoutTargetFailsAfterTheEntriesBeforeIt) {
  int l_runs = 0;
  ObjectsSorter::Set_Sorter([&](ObjectsSorter::Objects&) { ++l_runs; });
  ObjectsSorter::Push_Sorter(ObjectsSorter::Sorter());
  ObjectsSorter::Objects l_none;
  EXPECT_THROW(ObjectsSorter::Sort(l_none), boost::bad_function_call);
  EXPECT_EQ(l_runs, 1);
}

TEST(PropkitCloner, TheHookAtLoadChangesNothing) {
  // An assertion that ends the test, because calling an empty hook below would throw instead of
  // reporting the failure.
  ASSERT_TRUE(ObjectCloner::a_Finisher);
  BoxObject l_a(box(0, 0, 0, 1, 1, 1));
  BoxObject l_b(box(0, 0, 0, 1, 1, 1));
  ObjectCloner::Clones l_clones{{&l_a, &l_b}};
  ObjectCloner::a_Finisher(l_clones);
  EXPECT_EQ(l_clones, (ObjectCloner::Clones{{&l_a, &l_b}}));
}

namespace {

// An operand whose value ignores the object, so predicates can be evaluated with a null object.
// The type may be null, for the tests of type deduction.
class FixedOperand : public Predicate::Operand {
 public:
  FixedOperand(std::wstring p_value, Type const* p_type)
      : Predicate::Operand(p_type), a_value(std::move(p_value)) {}
  std::wstring valueString(CRhinoObject const*) const override { return a_value; }
  std::wstring a_value;
};

}  // namespace

TEST(PropkitPredicate, LowerThanComparesByTheOperandType) {
  Type::Init();
  Predicate::Functor const* l_lower = Predicate::Functor::Get_Instance(L"lower-than");
  ASSERT_NE(l_lower, nullptr);
  // Asking twice gives the same pointer, so functors can be compared by address.
  EXPECT_EQ(Predicate::Functor::Get_Instance(L"lower-than"), l_lower);
  struct Row {
    char const* name;
    wchar_t const* type;
    wchar_t const* first;
    wchar_t const* second;
    bool lower;
    // The result with both operands exchanged. Equal values must give false both ways, as "1000
    // mm" and "1 m" do.
    bool swapped;
  } const l_rows[] = {
      {"lengths in other units", L"length", L"900 mm", L"1 m", true, false},
      {"equal lengths", L"length", L"1000 mm", L"1 m", false, false},
      {"greater length", L"length", L"2 m", L"1 m", false, true},
      {"integers, not texts", L"integer", L"9", L"10", true, false},
      {"strings by code", L"string", L"B", L"a", true, false},
  };
  // The rows are chosen so that a comparison of the texts would go wrong: "900 mm" sorts after "1
  // m" and "9" after "10" as text, but both are lower by their type. For strings the code decides,
  // so "B" (66) is lower than "a" (97).
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Type const* l_type = Type::Get_Instance(l_row.type);
    FixedOperand l_a(l_row.first, l_type);
    FixedOperand l_b(l_row.second, l_type);
    Predicate const l_predicate(l_lower, {&l_a, &l_b});
    EXPECT_EQ(l_predicate(nullptr), l_row.lower);
    Predicate const l_swapped(l_lower, {&l_b, &l_a});
    EXPECT_EQ(l_swapped(nullptr), l_row.swapped);
  }
}

TEST(PropkitPredicate, UnknownFunctorNameFails) {
  // An unknown name throws instead of giving a null functor.
  EXPECT_THROW(Predicate::Functor::Get_Instance(L"greater-than"), FunctorLookupFailure);
}

TEST(PropkitPredicate, OperandTypesAreDeducedAndChecked) {
  Type::Init();
  Predicate::Functor const* l_lower = Predicate::Functor::Get_Instance(L"lower-than");
  Type const* l_length = Type::Get_Instance(L"length");
  Type const* l_mass = Type::Get_Instance(L"mass");

  FixedOperand l_typed(L"1 m", l_length);
  FixedOperand l_untyped(L"2 m", nullptr);
  // The untyped operand takes the type of the other one, whichever side it stands on; deduceTypes
  // writes it into the operand itself.
  l_lower->deduceTypes({&l_typed, &l_untyped});
  EXPECT_EQ(l_untyped.type(), l_length);
  FixedOperand l_first(L"1 m", nullptr);
  l_lower->deduceTypes({&l_first, &l_typed});
  EXPECT_EQ(l_first.type(), l_length);

  FixedOperand l_none1(L"1", nullptr);
  FixedOperand l_none2(L"2", nullptr);
  // With no type on either side there is nothing to deduce from. The text compared is the
  // expression of the assertion that failed.
  EXPECT_EQ(assertionOf([&] { l_lower->deduceTypes({&l_none1, &l_none2}); }), L"l_type2");
  FixedOperand l_weight(L"1 kg", l_mass);
  EXPECT_EQ(assertionOf([&] {
              l_lower->deduceTypes({&l_typed, &l_weight});
            }),
            L"l_type1 == l_type2");
  // evaluate checks the types again and deduces nothing, so operands that never went through
  // deduceTypes are refused here: first two different types, then an operand without one.
  EXPECT_EQ(assertionOf([&] {
              l_lower->evaluate({&l_typed, &l_weight}, nullptr);
            }),
            L"l_type == p_args.back()->type()");
  EXPECT_EQ(assertionOf([&] { l_lower->evaluate({&l_none1, &l_typed}, nullptr); }), L"l_type");
  // Both functions insist on exactly two operands; one is too few here, three are too many below.
  EXPECT_EQ(assertionOf([&] { l_lower->evaluate({&l_typed}, nullptr); }), L"p_args.size() == 2");
  EXPECT_EQ(assertionOf([&] {
              l_lower->deduceTypes({&l_typed, &l_typed, &l_typed});
            }),
            L"p_args.size() == 2");
}
