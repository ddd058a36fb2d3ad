// Relations of replacement diameters: building, joining, narrowing, projecting.

#include <list>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include "NDcombination.h"
#include "common/core/TW_error.h"
#include "fixture.h"

namespace tubewright_test {
namespace {

using tw::NDcombination;

class NDcombinationTest : public StandardsTest {
 protected:
  static NDcombination::Keys keys(std::vector<unsigned> const& p) {
    NDcombination::Keys l_keys;
    for (unsigned const l_dn : p) l_keys.insert(dn(l_dn));
    return l_keys;
  }
  static NDcombination::Combination row(std::vector<unsigned> const& p) {
    NDcombination::Combination l_row;
    for (unsigned const l_dn : p) l_row.push_back(dn(l_dn));
    return l_row;
  }
  static NDcombination::Combinations rows(std::vector<std::vector<unsigned>> const& p) {
    NDcombination::Combinations l_rows;
    for (std::vector<unsigned> const& l_row : p) l_rows.insert(row(l_row));
    return l_rows;
  }
  static NDcombination relation(std::vector<unsigned> const& p_keys,
                                std::vector<std::vector<unsigned>> const& p_rows) {
    return NDcombination(keys(p_keys), rows(p_rows));
  }
  // The assertion text of the failure of p.
  template <class F>
  static std::wstring assertion(F p) {
    try {
      p();
    } catch (TW_error::TW_Exception const& l_e) {
      return l_e.expression();
    }
    return L"no failure";
  }
};

TEST_F(NDcombinationTest, EveryCandidateForEveryKeyInOrder) {
  NDcombination const l_relation(keys({80, 50}), keys({100, 50}));
  EXPECT_EQ(l_relation.a_keys, keys({50, 80}));
  std::vector<NDcombination::Combination> const l_order(l_relation.a_values.begin(),
                                                        l_relation.a_values.end());
  EXPECT_EQ(l_order, (std::vector<NDcombination::Combination>{row({50, 50}), row({50, 100}),
                                                              row({100, 50}), row({100, 100})}));
  EXPECT_TRUE(NDcombination(keys({50, 80}), keys({})).a_values.empty());
  // No keys: the relation that joins as the identity.
  EXPECT_EQ(NDcombination(keys({}), keys({50})).a_values.size(), 1u);
}

TEST_F(NDcombinationTest, Joins) {
  struct Case {
    char const* a_name;
    NDcombination a_left, a_right, a_expected;
  } const l_cases[] = {
      {"common key", relation({50}, {{40}, {50}}),
       relation({50, 80}, {{50, 80}, {50, 100}, {65, 80}}),
       relation({50, 80}, {{50, 80}, {50, 100}})},
      {"disjoint keys", relation({50}, {{40}, {50}}),
       relation({80, 100}, {{80, 100}, {65, 100}, {80, 125}}),
       relation({50, 80, 100}, {{40, 65, 100},
                                {40, 80, 100},
                                {40, 80, 125},
                                {50, 65, 100},
                                {50, 80, 100},
                                {50, 80, 125}})},
      {"interleaved keys", relation({50, 100}, {{50, 100}, {65, 100}}),
       relation({80, 100}, {{80, 100}, {90, 125}}),
       relation({50, 80, 100}, {{50, 80, 100}, {65, 80, 100}})},
      {"no keys", relation({}, {{}}), relation({80}, {{80}, {100}}), relation({80}, {{80}, {100}})},
  };
  for (Case const& l_case : l_cases) {
    for (bool const l_swapped : {false, true}) {
      SCOPED_TRACE(std::string(l_case.a_name) + (l_swapped ? " (swapped)" : ""));
      NDcombination l_joined = l_swapped ? l_case.a_right : l_case.a_left;
      l_joined.intersect(l_swapped ? l_case.a_left : l_case.a_right);
      EXPECT_EQ(l_joined.a_keys, l_case.a_expected.a_keys);
      EXPECT_EQ(l_joined.a_values, l_case.a_expected.a_values);
    }
  }
}

TEST_F(NDcombinationTest, JoinWithoutSharedDiametersFails) {
  NDcombination l_left = relation({50}, {{40}, {50}});
  EXPECT_EQ(assertion([&] {
              l_left.intersect(relation({50}, {{65}, {80}}));
            }),
            L"!l_intersection.a_values.empty()");
  EXPECT_EQ(l_left.a_values, rows({{40}, {50}}));
}

TEST_F(NDcombinationTest, ExtendAddsOnlyMissingKeys) {
  NDcombination l_relation = relation({50, 80}, {{50, 80}, {65, 80}});
  l_relation.extend(keys({50, 80}), keys({100, 125}));
  EXPECT_EQ(l_relation.a_values, rows({{50, 80}, {65, 80}}));
  l_relation.extend(keys({80, 100}), keys({100, 125}));
  EXPECT_EQ(l_relation.a_keys, keys({50, 80, 100}));
  EXPECT_EQ(l_relation.a_values,
            rows({{50, 80, 100}, {50, 80, 125}, {65, 80, 100}, {65, 80, 125}}));
}

TEST_F(NDcombinationTest, ProjectRestrictAndMatch) {
  NDcombination const l_relation = relation({50, 80}, {{50, 80}, {50, 100}, {65, 80}});
  NDcombination const l_restricted = l_relation.restrict(keys({50}), row({50}));
  EXPECT_EQ(l_restricted.a_keys, keys({80}));
  EXPECT_EQ(l_restricted.a_values, rows({{80}, {100}}));
  NDcombination const l_copy = l_relation.restrict(keys({}), row({}));
  EXPECT_EQ(l_copy.a_values, l_relation.a_values);
  EXPECT_EQ(l_relation.project(keys({80})).a_values, rows({{80}, {100}}));
  EXPECT_EQ(l_relation.project(keys({50})).a_values, rows({{50}, {65}}));

  EXPECT_EQ(l_relation.indicesOf(keys({80, 50})), (std::list<int>{0, 1}));
  EXPECT_EQ(assertion([&] { l_relation.indicesOf(keys({100})); }), L"l_it != l_last");
  EXPECT_TRUE(NDcombination::matches(row({50, 100}), {1}, row({100})));
  EXPECT_FALSE(NDcombination::matches(row({50, 100}), {0, 1}, row({50, 80})));
  EXPECT_EQ(assertion([&] {
              NDcombination::matches(row({50, 100}), {0}, row({50, 80}));
            }),
            L"p_indices.size() == p_target.size()");
}

TEST_F(NDcombinationTest, RemoveIf) {
  NDcombination l_relation(keys({50, 80}), keys({50, 100}));
  l_relation.removeIf([](NDcombination const& p_relation, NDcombination::Combination const& p) {
    return NDcombination::matches(p, p_relation.indicesOf(keys({80})), row({50}));
  });
  EXPECT_EQ(l_relation.a_values, rows({{50, 100}, {100, 100}}));
  try {
    l_relation.removeIf(NDcombination::Predicate());
    ADD_FAILURE();
  } catch (boost::bad_function_call const& l_e) {
    EXPECT_STREQ(l_e.what(), "call to empty boost::function");
  }
}

TEST_F(NDcombinationTest, TooLargeRelationsAreRefused) {
  // 10 candidates over 7 keys: 10^7 combinations.
  NDcombination::Keys const l_candidates = keys({15, 20, 25, 32, 40, 50, 65, 80, 90, 100});
  EXPECT_THROW(NDcombination(keys({15, 20, 25, 32, 40, 50, 65}), l_candidates),
               NDcombination::TooLarge);
  NDcombination l_relation(keys({15, 20, 25}), l_candidates);
  EXPECT_THROW(l_relation.extend(keys({32, 40, 50, 65}), l_candidates), NDcombination::TooLarge);
  EXPECT_EQ(l_relation.a_keys.size(), 3u);
  EXPECT_EQ(l_relation.a_values.size(), 1000u);
}

}  // namespace
}  // namespace tubewright_test
