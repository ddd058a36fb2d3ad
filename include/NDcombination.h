#pragma once
// tw::NDcombination: the new nominal diameters that may replace a fixed set of diameters, as a
// relation: the keys being replaced (ordered by size; the first is position 0) and the allowed
// combinations, each giving one new diameter to every key, in key order. Relations are built
// per object, joined, narrowed and projected while the designer chooses.

#include <cstddef>
#include <list>
#include <set>
#include <stdexcept>

#include <boost/function.hpp>

#include "nominalSize/Key.h"

namespace tw {

class NDcombination {
 public:
  typedef std::set<nominalSize::Key> Keys;
  typedef std::list<nominalSize::Key> Combination;
  typedef std::set<Combination> Combinations;
  typedef boost::function<bool(NDcombination const&, Combination const&)> Predicate;

  // A relation would hold more combinations than Get_MaximumSize.
  class TooLarge : public std::runtime_error {
   public:
    explicit TooLarge(double p_count);
    double a_count;  // the combinations it would hold
  };

  // Every combination of the candidates over the keys (none without candidates; one empty
  // combination without keys).
  NDcombination(Keys const& p_keys, Keys const& p_candidates);
  // The given combinations over the keys; each must give one diameter per key (the assertion
  // "l_values.size() == a_keys.size()").
  NDcombination(Keys const& p_keys, Combinations const& p_values);

  // The natural join with p: the common keys must share at least one projection.
  void intersect(NDcombination const& p);
  // The keys of p_keys that this relation lacks are added, free to take any of the candidates.
  void extend(Keys const& p_keys, Keys const& p_candidates);
  // Removes the combinations for which the predicate is true.
  void removeIf(Predicate const& p);
  // The combinations reduced to the subset's positions (a subset of a_keys).
  NDcombination project(Keys const& p_subset) const;
  // Over the keys that are not fixed: the combinations that take the targets (in the fixed
  // keys' order) at the fixed keys, without the fixed positions.
  NDcombination restrict(Keys const& p_fixed, Combination const& p_targets) const;
  // The positions of the subset's keys in a_keys, in the subset's order.
  std::list<int> indicesOf(Keys const& p_subset) const;
  // True when the combination takes each target at the position given in step with it.
  static bool matches(Combination const& p_combination, std::list<int> const& p_indices,
                      Combination const& p_target);

  // The largest relation built or joined (1,000,000 combinations; they grow as the candidate
  // count to the power of the key count).
  static std::size_t Get_MaximumSize();

  Keys a_keys;
  Combinations a_values;
};

}  // namespace tw
