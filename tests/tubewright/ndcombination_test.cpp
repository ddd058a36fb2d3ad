// Relations of replacement diameters: building, joining, narrowing, projecting.

#include <algorithm>
#include <list>
#include <map>
#include <random>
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

// Checks relations that pair a set of keys with a set of rows, where the nth diameter of a row
// belongs to the nth key in key order. The fixture builds keys, rows and relations from plain
// numbers, so the small tests can state exact results. The random tests turn relations into maps
// from key to diameter, repeat joins, projections and restrictions as plain loops, and compare.
// Throughout, intersect, extend and removeIf change the relation in place, while project and
// restrict return a new one.
class NDcombinationTest : public StandardsTest {
 protected:
  // The order of the numbers doesn't matter: keys({80, 50}) equals keys({50, 80}).
  static NDcombination::Keys keys(std::vector<unsigned> const& p) {
    NDcombination::Keys l_keys;
    for (unsigned const l_dn : p) l_keys.insert(dn(l_dn));
    return l_keys;
  }
  // Unlike keys, a row keeps the order given, so its diameters must be listed in ascending order
  // of the keys they belong to.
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
  // Each row needs one diameter per key; with keys {50, 80} the row {65, 80} gives 65 to key 50
  // and 80 to key 80.
  static NDcombination relation(std::vector<unsigned> const& p_keys,
                                std::vector<std::vector<unsigned>> const& p_rows) {
    return NDcombination(keys(p_keys), rows(p_rows));
  }
  // The assertion text of the failure of p.
  template <class F>
  static std::wstring assertion(F p) {
    // Callers compare the source text of the failed assertion, so rewording an assertion in
    // NDcombination means changing the expected text here too. Exceptions of other types pass
    // through and fail the test.
    try {
      p();
    } catch (TW_error::TW_Exception const& l_e) {
      return l_e.expression();
    }
    return L"no failure";
  }
};

TEST_F(NDcombinationTest, EveryCandidateForEveryKeyInOrder) {
  // Both sets are given out of order on purpose. Two candidates for each of two keys make 2 * 2 =
  // 4 rows, expected in lexicographic order.
  NDcombination const l_relation(keys({80, 50}), keys({100, 50}));
  EXPECT_EQ(l_relation.a_keys, keys({50, 80}));
  std::vector<NDcombination::Combination> const l_order(l_relation.a_values.begin(),
                                                        l_relation.a_values.end());
  EXPECT_EQ(l_order, (std::vector<NDcombination::Combination>{row({50, 50}), row({50, 100}),
                                                              row({100, 50}), row({100, 100})}));
  // Without candidates no key can get a diameter, so there is no row at all.
  EXPECT_TRUE(NDcombination(keys({50, 80}), keys({})).a_values.empty());
  // No keys: the relation that joins as the identity.
  EXPECT_EQ(NDcombination(keys({}), keys({50})).a_values.size(), 1u);
}

TEST_F(NDcombinationTest, Joins) {
  // Under a common key only rows with the same diameter there combine: in the first case 40 and 65
  // find no partner and drop out. With disjoint keys each pair combines, 2 * 3 = 6 rows. In the
  // interleaved case the new key 80 falls between 50 and 100, so its diameters must be placed in
  // the middle of the row and not appended.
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
    // A join must not depend on which side it starts from, so each case runs both ways against the
    // same expected relation.
    for (bool const l_swapped : {false, true}) {
      SCOPED_TRACE(std::string(l_case.a_name) + (l_swapped ? " (swapped)" : ""));
      // A copy, because intersect overwrites the relation it is called on.
      NDcombination l_joined = l_swapped ? l_case.a_right : l_case.a_left;
      l_joined.intersect(l_swapped ? l_case.a_left : l_case.a_right);
      EXPECT_EQ(l_joined.a_keys, l_case.a_expected.a_keys);
      EXPECT_EQ(l_joined.a_values, l_case.a_expected.a_values);
    }
  }
}

TEST_F(NDcombinationTest, JoinWithoutSharedDiametersFails) {
  NDcombination l_left = relation({50}, {{40}, {50}});
  // Key 50 is common, but {40, 50} and {65, 80} share no diameter, so the join would be empty.
  EXPECT_EQ(assertion([&] {
              l_left.intersect(relation({50}, {{65}, {80}}));
            }),
            L"!l_intersection.a_values.empty()");
  // The failed join must leave the left relation as it was.
  EXPECT_EQ(l_left.a_values, rows({{40}, {50}}));
}

TEST_F(NDcombinationTest, ExtendAddsOnlyMissingKeys) {
  NDcombination l_relation = relation({50, 80}, {{50, 80}, {65, 80}});
  // Both keys are already there, so the candidates are ignored and the rows stay the same.
  l_relation.extend(keys({50, 80}), keys({100, 125}));
  EXPECT_EQ(l_relation.a_values, rows({{50, 80}, {65, 80}}));
  // Key 80 keeps its diameter 80 although that is not among the candidates. Only key 100 is new,
  // and its two candidates double the two rows to four.
  l_relation.extend(keys({80, 100}), keys({100, 125}));
  EXPECT_EQ(l_relation.a_keys, keys({50, 80, 100}));
  EXPECT_EQ(l_relation.a_values,
            rows({{50, 80, 100}, {50, 80, 125}, {65, 80, 100}, {65, 80, 125}}));
}

TEST_F(NDcombinationTest, ProjectRestrictAndMatch) {
  NDcombination const l_relation = relation({50, 80}, {{50, 80}, {50, 100}, {65, 80}});
  // Keeps the rows with diameter 50 at key 50 and then drops that key; {65, 80} does not match and
  // is lost.
  NDcombination const l_restricted = l_relation.restrict(keys({50}), row({50}));
  EXPECT_EQ(l_restricted.a_keys, keys({80}));
  EXPECT_EQ(l_restricted.a_values, rows({{80}, {100}}));
  // With nothing to match, every row stays and no key is dropped.
  NDcombination const l_copy = l_relation.restrict(keys({}), row({}));
  EXPECT_EQ(l_copy.a_values, l_relation.a_values);
  // The three rows hold 80, 100 and 80 at key 80; the repeated one merges, leaving two.
  EXPECT_EQ(l_relation.project(keys({80})).a_values, rows({{80}, {100}}));
  EXPECT_EQ(l_relation.project(keys({50})).a_values, rows({{50}, {65}}));

  // The indices are positions in the ordered keys, so asking for {80, 50} still gives 0, 1.
  EXPECT_EQ(l_relation.indicesOf(keys({80, 50})), (std::list<int>{0, 1}));
  // A key outside the relation is a failure, not an index that is left out.
  EXPECT_EQ(assertion([&] { l_relation.indicesOf(keys({100})); }), L"l_it != l_last");
  // Index 1 of {50, 100} is 100, which equals the target; in the next check the same position is
  // compared with 80.
  EXPECT_TRUE(NDcombination::matches(row({50, 100}), {1}, row({100})));
  EXPECT_FALSE(NDcombination::matches(row({50, 100}), {0, 1}, row({50, 80})));
  // Index and target lists of different lengths are a failure rather than a mismatch that returns
  // false.
  EXPECT_EQ(assertion([&] {
              NDcombination::matches(row({50, 100}), {0}, row({50, 80}));
            }),
            L"p_indices.size() == p_target.size()");
}

TEST_F(NDcombinationTest, RemoveIf) {
  NDcombination l_relation(keys({50, 80}), keys({50, 100}));
  // The predicate also receives the relation, so it can look up the position of key 80, here 1. Of
  // the four rows, {50, 50} and {100, 50} have 50 there and go.
  l_relation.removeIf([](NDcombination const& p_relation, NDcombination::Combination const& p) {
    return NDcombination::matches(p, p_relation.indicesOf(keys({80})), row({50}));
  });
  EXPECT_EQ(l_relation.a_values, rows({{50, 100}, {100, 100}}));
  try {
    // Two rows are left at this point, so there is something to call the empty predicate on.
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
  // 10^3 = 1000 rows are accepted; four more keys would again make 10^7.
  NDcombination l_relation(keys({15, 20, 25}), l_candidates);
  EXPECT_THROW(l_relation.extend(keys({32, 40, 50, 65}), l_candidates), NDcombination::TooLarge);
  // The refused extend must leave both keys and rows untouched.
  EXPECT_EQ(l_relation.a_keys.size(), 3u);
  EXPECT_EQ(l_relation.a_values.size(), 1000u);
}

// The combinations are held row after row in one array: the set behaves as
// std::set<Combination> under inserts in any order, duplicates, erasures and lookups.
TEST_F(NDcombinationTest, CombinationsBehaveAsASetOfLists) {
  // Four sizes and lengths 0 to 3 give only 1 + 4 + 16 + 64 = 85 different values, so 400 steps
  // meet many duplicates and many values already present. The empty list and lists of mixed
  // lengths are included.
  std::vector<nominalSize::Key> const l_sizes = {dn(15), dn(20), dn(25), dn(32)};
  std::mt19937 l_random(3);
  std::uniform_int_distribution<int> l_length(0, 3);
  std::uniform_int_distribution<int> l_size(0, 3);
  std::uniform_int_distribution<int> l_action(0, 9);
  NDcombination::Combinations l_set;
  std::set<NDcombination::Combination> l_reference;
  for (int l_step = 0; l_step < 400; ++l_step) {
    NDcombination::Combination l_value;
    for (int l_i = l_length(l_random); l_i > 0; --l_i) l_value.push_back(l_sizes[l_size(l_random)]);
    int const l_what = l_action(l_random);
    // Of ten equally likely actions, six insert, two erase and two look up, so the set tends to
    // fill while still losing entries.
    if (l_what < 6) {
      auto const l_got = l_set.insert(l_value);
      auto const l_expected = l_reference.insert(l_value);
      EXPECT_EQ(l_got.second, l_expected.second);
      // For a duplicate, too, the returned iterator must point to the equal element already held.
      EXPECT_EQ(*l_got.first, *l_expected.first);
    } else if (l_what < 8) {
      EXPECT_EQ(l_set.erase(l_value), l_reference.erase(l_value));
    } else {
      EXPECT_EQ(l_set.count(l_value), l_reference.count(l_value));
      if (l_set.find(l_value) != l_set.end()) {
        EXPECT_EQ(*l_set.find(l_value), l_value);
      }
    }
    // Stops at the first difference in size, since the steps after it would only repeat the error.
    ASSERT_EQ(l_set.size(), l_reference.size());
  }
  // Compared as vectors, so the order of iteration counts and not just the content.
  EXPECT_EQ(std::vector<NDcombination::Combination>(l_set.begin(), l_set.end()),
            std::vector<NDcombination::Combination>(l_reference.begin(), l_reference.end()));
  // Built by insertions in ascending order only, while l_set went through random insertions and
  // erasures: equality must depend on the content, not on how it came about.
  NDcombination::Combinations l_copy;
  for (NDcombination::Combination const& l_value : l_reference) l_copy.insert(l_value);
  EXPECT_EQ(l_copy, l_set);
  l_copy.erase(l_copy.begin());
  EXPECT_NE(l_copy, l_set);
  l_copy.clear();
  EXPECT_TRUE(l_copy.empty());
}

// Joins, projections and restrictions of random relations over random keys, against the
// same operations written as loops over sets of lists.
class NDcombinationRandomTest : public NDcombinationTest {
 protected:
  // Diameters by key instead of by position, so the reference operations don't rely on the column
  // arithmetic they are meant to check.
  typedef std::map<nominalSize::Key, nominalSize::Key> Row;

  // Walks keys and diameters side by side, which works because a row holds one diameter for each
  // key in key order.
  static std::vector<Row> rowsOf(NDcombination const& p) {
    std::vector<Row> l_rows;
    for (NDcombination::Combination const& l_combination : p.a_values) {
      Row l_row;
      auto l_value = l_combination.begin();
      for (nominalSize::Key const& l_key : p.a_keys) l_row[l_key] = *l_value++;
      l_rows.push_back(l_row);
    }
    return l_rows;
  }
  // The way back from a map to a row, in the order of p_keys. A key missing from the map makes at
  // throw, so p_keys may only name keys that the row has.
  static NDcombination::Combination valuesOf(Row const& p_row, NDcombination::Keys const& p_keys) {
    NDcombination::Combination l_values;
    for (nominalSize::Key const& l_key : p_keys) l_values.push_back(p_row.at(l_key));
    return l_values;
  }
  // Tries each pair of rows and keeps those that agree on their common keys. Without common keys
  // nothing can disagree, and the result is the full product. p_union must be the union of both
  // key sets.
  static NDcombination::Combinations referenceJoin(NDcombination const& p_a,
                                                   NDcombination const& p_b,
                                                   NDcombination::Keys const& p_union) {
    std::set<NDcombination::Combination> l_joined;
    for (Row const& l_a : rowsOf(p_a))
      for (Row const& l_b : rowsOf(p_b)) {
        bool l_agree = true;
        for (auto const& l_entry : l_a)
          if (l_b.count(l_entry.first) && !(l_b.at(l_entry.first) == l_entry.second))
            l_agree = false;
        if (!l_agree) continue;
        Row l_row = l_a;
        // insert leaves entries that exist already, which is harmless because the common keys were
        // just found equal.
        l_row.insert(l_b.begin(), l_b.end());
        l_joined.insert(valuesOf(l_row, p_union));
      }
    NDcombination::Combinations l_result;
    for (NDcombination::Combination const& l_values : l_joined) l_result.insert(l_values);
    return l_result;
  }

  // A relation over some of the keys, each combination kept with the given chance.
  NDcombination randomRelation(std::vector<nominalSize::Key> const& p_keys, double p_chance) {
    // Each key is taken with an even chance, so two relations may share all, some or none of their
    // keys.
    NDcombination::Keys l_keys;
    for (nominalSize::Key const& l_key : p_keys)
      if (std::bernoulli_distribution(0.5)(a_random)) l_keys.insert(l_key);
    // A relation without keys is ruled out here; that case is covered by the fixed examples.
    if (l_keys.empty()) l_keys.insert(p_keys[a_random() % p_keys.size()]);
    NDcombination::Keys l_candidates;
    // All four diameters may be left out, and then the relation has keys but no rows.
    for (unsigned const l_dn : {40u, 50u, 65u, 80u})
      if (std::bernoulli_distribution(0.8)(a_random)) l_candidates.insert(dn(l_dn));
    NDcombination l_relation(l_keys, l_candidates);
    std::bernoulli_distribution l_keep(p_chance);
    // With a chance of 1.0 no row is removed and the full product remains.
    l_relation.removeIf(
        [&](NDcombination const&, NDcombination::Combination const&) { return !l_keep(a_random); });
    return l_relation;
  }

  // The fixture is built anew for each test, so each starts from the same seed whatever ran before
  // it.
  std::mt19937 a_random{11};
};

TEST_F(NDcombinationRandomTest, JoinsAsPairsThatAgreeOnCommonKeys) {
  std::vector<nominalSize::Key> const l_keys = {dn(15), dn(20), dn(25), dn(32)};
  int l_joins = 0;
  for (int l_case = 0; l_case < 200; ++l_case) {
    SCOPED_TRACE(l_case);
    // Cases 0, 3, 6 and so on join full products; the others join relations with gaps, where a
    // combination of diameters may be missing although each single one occurs.
    double const l_chance = l_case % 3 == 0 ? 1.0 : 0.6;
    NDcombination const l_a = randomRelation(l_keys, l_chance);
    NDcombination const l_b = randomRelation(l_keys, l_chance);
    NDcombination::Keys l_union = l_a.a_keys;
    l_union.insert(l_b.a_keys.begin(), l_b.a_keys.end());
    NDcombination::Combinations const l_expected = referenceJoin(l_a, l_b, l_union);
    // Joined on a copy, so that l_a is still there to compare with after a failure.
    NDcombination l_joined = l_a;
    try {
      l_joined.intersect(l_b);
    } catch (TW_error::TW_Exception const& l_e) {
      // Only a join whose common keys share no projection fails, and it changes nothing.
      EXPECT_EQ(l_e.expression(), L"!l_intersection.a_values.empty()");
      EXPECT_TRUE(l_expected.empty());
      EXPECT_EQ(l_joined.a_keys, l_a.a_keys);
      EXPECT_EQ(l_joined.a_values, l_a.a_values);
      continue;
    }
    ++l_joins;
    EXPECT_EQ(l_joined.a_keys, l_union);
    EXPECT_EQ(l_joined.a_values, l_expected);
  }
  // Failed joins skip the comparison above, so more than half of the 200 cases must really join
  // for the test to mean anything.
  EXPECT_GT(l_joins, 100);
}

TEST_F(NDcombinationRandomTest, ProjectionsAndRestrictionsAsLoops) {
  std::vector<nominalSize::Key> const l_keys = {dn(15), dn(20), dn(25), dn(32)};
  for (int l_case = 0; l_case < 100; ++l_case) {
    SCOPED_TRACE(l_case);
    NDcombination const l_relation = randomRelation(l_keys, 0.5);
    // May end up empty or hold all keys, which covers both extremes of project and restrict.
    NDcombination::Keys l_subset;
    for (nominalSize::Key const& l_key : l_relation.a_keys)
      if (std::bernoulli_distribution(0.5)(a_random)) l_subset.insert(l_key);
    NDcombination::Keys l_rest;
    // set_difference needs both ranges sorted alike, which the ordered key sets provide. These are
    // the keys that restrict should leave.
    std::set_difference(l_relation.a_keys.begin(), l_relation.a_keys.end(), l_subset.begin(),
                        l_subset.end(), std::inserter(l_rest, l_rest.end()));
    std::vector<Row> const l_rows = rowsOf(l_relation);

    // A set, because rows that differ only in the dropped keys become one.
    std::set<NDcombination::Combination> l_projected;
    for (Row const& l_row : l_rows) l_projected.insert(valuesOf(l_row, l_subset));
    EXPECT_EQ(std::vector<NDcombination::Combination>(l_projected.begin(), l_projected.end()),
              std::vector<NDcombination::Combination>(l_relation.project(l_subset).a_values.begin(),
                                                      l_relation.project(l_subset).a_values.end()));

    // Without rows there is none to draw the targets from, and the modulo below would divide by
    // zero.
    if (l_rows.empty()) continue;
    // Taken from an existing row, so at least that row matches and the restriction is not empty.
    NDcombination::Combination const l_targets =
        valuesOf(l_rows[a_random() % l_rows.size()], l_subset);
    std::set<NDcombination::Combination> l_restricted;
    for (Row const& l_row : l_rows)
      if (valuesOf(l_row, l_subset) == l_targets) l_restricted.insert(valuesOf(l_row, l_rest));
    NDcombination const l_result = l_relation.restrict(l_subset, l_targets);
    EXPECT_EQ(l_result.a_keys, l_rest);
    EXPECT_EQ(std::vector<NDcombination::Combination>(l_restricted.begin(), l_restricted.end()),
              std::vector<NDcombination::Combination>(l_result.a_values.begin(),
                                                      l_result.a_values.end()));
  }
}

}  // namespace
}  // namespace tubewright_test
