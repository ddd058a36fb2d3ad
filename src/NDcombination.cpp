#include "NDcombination.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/core/TW_error.h"

namespace tw {

namespace {

std::size_t const g_maximumSize = 1000000;

// Refuses a relation of that many combinations.
void checkSize(double p_count) {
  if (p_count > static_cast<double>(g_maximumSize)) throw NDcombination::TooLarge(p_count);
}

// The diameters at the positions (ascending or not), in the positions' order.
NDcombination::Combination pick(std::vector<nominalSize::Key> const& p_combination,
                                std::vector<int> const& p_positions) {
  NDcombination::Combination l_result;
  for (int const l_position : p_positions) l_result.push_back(p_combination[l_position]);
  return l_result;
}

std::vector<nominalSize::Key> asVector(NDcombination::Combination const& p) {
  return std::vector<nominalSize::Key>(p.begin(), p.end());
}

}  // namespace

NDcombination::TooLarge::TooLarge(double p_count)
    : std::runtime_error("The diameters to replace allow " + std::to_string(p_count) +
                         " combinations, more than the " + std::to_string(g_maximumSize) +
                         " that can be offered."),
      a_count(p_count) {}

std::size_t NDcombination::Get_MaximumSize() { return g_maximumSize; }

NDcombination::NDcombination(Keys const& p_keys, Keys const& p_candidates) : a_keys(p_keys) {
  checkSize(std::pow(static_cast<double>(p_candidates.size()), static_cast<double>(p_keys.size())));
  if (p_candidates.empty() && !p_keys.empty()) return;
  // An odometer over the candidates, the last key turning fastest (the set's order).
  std::vector<Keys::const_iterator> l_digits(p_keys.size(), p_candidates.begin());
  while (true) {
    Combination l_combination;
    for (Keys::const_iterator const& l_digit : l_digits) l_combination.push_back(*l_digit);
    a_values.insert(a_values.end(), std::move(l_combination));
    std::size_t l_position = l_digits.size();
    while (l_position > 0) {
      --l_position;
      if (++l_digits[l_position] != p_candidates.end()) break;
      l_digits[l_position] = p_candidates.begin();
      if (l_position == 0) return;
    }
    if (l_digits.empty()) return;
  }
}

NDcombination::NDcombination(Keys const& p_keys, Combinations const& p_values)
    : a_keys(p_keys), a_values(p_values) {
  for (Combination const& l_values : a_values) TW_ASSERT(l_values.size() == a_keys.size());
}

void NDcombination::intersect(NDcombination const& p) {
  if (a_keys.empty()) {
    *this = p;
    return;
  }
  Keys l_common;
  std::set_intersection(a_keys.begin(), a_keys.end(), p.a_keys.begin(), p.a_keys.end(),
                        std::inserter(l_common, l_common.end()));
  std::list<int> const l_thisCommon = indicesOf(l_common);
  std::list<int> const l_otherCommon = p.indicesOf(l_common);
  std::vector<int> const l_thisPositions(l_thisCommon.begin(), l_thisCommon.end());
  std::vector<int> const l_otherPositions(l_otherCommon.begin(), l_otherCommon.end());

  // The other relation's combinations grouped by their projection onto the common keys.
  std::map<Combination, std::vector<std::vector<nominalSize::Key>>> l_groups;
  for (Combination const& l_combination : p.a_values) {
    std::vector<nominalSize::Key> l_values = asVector(l_combination);
    l_groups[pick(l_values, l_otherPositions)].push_back(std::move(l_values));
  }
  if (!l_common.empty()) {
    // The projections present in both relations.
    NDcombination l_intersection = project(l_common);
    for (auto l_it = l_intersection.a_values.begin(); l_it != l_intersection.a_values.end();)
      l_it = l_groups.count(*l_it) ? std::next(l_it) : l_intersection.a_values.erase(l_it);
    TW_ASSERT(!l_intersection.a_values.empty());
  }

  // Where each key of the union takes its diameter from: this relation (true) or the other.
  Keys l_union = a_keys;
  l_union.insert(p.a_keys.begin(), p.a_keys.end());
  std::vector<std::pair<bool, int>> l_sources;
  for (nominalSize::Key const& l_key : l_union) {
    auto const l_here = a_keys.find(l_key);
    if (l_here != a_keys.end())
      l_sources.emplace_back(true, static_cast<int>(std::distance(a_keys.begin(), l_here)));
    else
      l_sources.emplace_back(
          false, static_cast<int>(std::distance(p.a_keys.begin(), p.a_keys.find(l_key))));
  }

  std::vector<
      std::pair<std::vector<nominalSize::Key>, std::vector<std::vector<nominalSize::Key>> const*>>
      l_pairs;
  double l_count = 0.;
  for (Combination const& l_combination : a_values) {
    std::vector<nominalSize::Key> l_values = asVector(l_combination);
    auto const l_group = l_groups.find(pick(l_values, l_thisPositions));
    if (l_group == l_groups.end()) continue;
    l_count += static_cast<double>(l_group->second.size());
    l_pairs.emplace_back(std::move(l_values), &l_group->second);
  }
  checkSize(l_count);

  Combinations l_result;
  for (auto const& l_pair : l_pairs) {
    for (std::vector<nominalSize::Key> const& l_other : *l_pair.second) {
      Combination l_joined;
      for (std::pair<bool, int> const& l_source : l_sources)
        l_joined.push_back(l_source.first ? l_pair.first[l_source.second]
                                          : l_other[l_source.second]);
      l_result.insert(std::move(l_joined));
    }
  }
  a_keys = std::move(l_union);
  a_values = std::move(l_result);
}

void NDcombination::extend(Keys const& p_keys, Keys const& p_candidates) {
  Keys l_missing;
  std::set_difference(p_keys.begin(), p_keys.end(), a_keys.begin(), a_keys.end(),
                      std::inserter(l_missing, l_missing.end()));
  if (!l_missing.empty()) intersect(NDcombination(l_missing, p_candidates));
}

void NDcombination::removeIf(Predicate const& p) {
  if (p.empty()) throw boost::bad_function_call();
  for (auto l_it = a_values.begin(); l_it != a_values.end();)
    l_it = p(*this, *l_it) ? a_values.erase(l_it) : std::next(l_it);
}

NDcombination NDcombination::project(Keys const& p_subset) const {
  std::list<int> const l_indices = indicesOf(p_subset);
  std::vector<int> const l_positions(l_indices.begin(), l_indices.end());
  NDcombination l_result(p_subset, Combinations());
  for (Combination const& l_combination : a_values)
    l_result.a_values.insert(pick(asVector(l_combination), l_positions));
  return l_result;
}

NDcombination NDcombination::restrict(Keys const& p_fixed, Combination const& p_targets) const {
  std::list<int> const l_indices = indicesOf(p_fixed);
  Keys l_free;
  std::set_difference(a_keys.begin(), a_keys.end(), p_fixed.begin(), p_fixed.end(),
                      std::inserter(l_free, l_free.end()));
  NDcombination l_result(l_free, Combinations());
  for (Combination const& l_combination : a_values) {
    if (!matches(l_combination, l_indices, p_targets)) continue;
    std::vector<nominalSize::Key> l_values = asVector(l_combination);
    for (auto l_it = l_indices.rbegin(); l_it != l_indices.rend(); ++l_it)
      l_values.erase(l_values.begin() + *l_it);
    l_result.a_values.insert(Combination(l_values.begin(), l_values.end()));
  }
  return l_result;
}

std::list<int> NDcombination::indicesOf(Keys const& p_subset) const {
  std::list<int> l_indices;
  auto const l_last = a_keys.end();
  for (nominalSize::Key const& l_key : p_subset) {
    auto const l_it = a_keys.find(l_key);
    TW_ASSERT(l_it != l_last);
    l_indices.push_back(static_cast<int>(std::distance(a_keys.begin(), l_it)));
  }
  return l_indices;
}

bool NDcombination::matches(Combination const& p_combination, std::list<int> const& p_indices,
                            Combination const& p_target) {
  TW_ASSERT(p_indices.size() == p_target.size());
  auto l_target = p_target.begin();
  for (int const l_index : p_indices) {
    if (l_index < 0 || static_cast<std::size_t>(l_index) >= p_combination.size()) return false;
    if (!(*std::next(p_combination.begin(), l_index) == *l_target)) return false;
    ++l_target;
  }
  return true;
}

}  // namespace tw
