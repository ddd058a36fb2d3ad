#pragma once
// tw::NDcombination: the new nominal diameters that may replace a fixed set of diameters, as a
// relation: the keys being replaced (ordered by size; the first is position 0) and the allowed
// combinations, each giving one new diameter to every key, in key order. Relations are built
// per object, joined, narrowed and projected while the designer chooses.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <list>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/function.hpp>

#include "nominalSize/Key.h"

namespace tw {

class NDcombination {
 public:
  typedef std::set<nominalSize::Key> Keys;
  typedef std::list<nominalSize::Key> Combination;

  // A set of combinations as std::set<Combination> orders it (lexicographically, with
  // nominalSize::Key::operator<; equal ones held once), kept as one array of diameters, row
  // after row. Iterators give each combination as a new list.
  class Combinations {
   public:
    typedef Combination value_type;
    typedef Combination key_type;
    typedef std::size_t size_type;

    class const_iterator {
     public:
      typedef std::input_iterator_tag iterator_category;
      typedef Combination value_type;
      typedef std::ptrdiff_t difference_type;
      typedef Combination reference;
      struct pointer {
        Combination a_value;
        Combination const* operator->() const { return &a_value; }
      };

      const_iterator() = default;
      Combination operator*() const { return a_set->combination(a_row); }
      pointer operator->() const { return pointer{**this}; }
      const_iterator& operator++() {
        ++a_row;
        return *this;
      }
      const_iterator operator++(int) { return const_iterator(a_set, a_row++); }
      const_iterator& operator--() {
        --a_row;
        return *this;
      }
      const_iterator operator--(int) { return const_iterator(a_set, a_row--); }
      bool operator==(const_iterator const& p) const { return a_row == p.a_row; }
      bool operator!=(const_iterator const& p) const { return a_row != p.a_row; }
      // The combination's position in the set.
      std::size_t row() const { return a_row; }

     private:
      friend class Combinations;
      const_iterator(Combinations const* p_set, std::size_t p_row) : a_set(p_set), a_row(p_row) {}
      Combinations const* a_set = nullptr;
      std::size_t a_row = 0;
    };
    typedef const_iterator iterator;

    Combinations() = default;
    Combinations(std::initializer_list<Combination> p_combinations);

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, a_ends.size()); }
    bool empty() const { return a_ends.empty(); }
    std::size_t size() const { return a_ends.size(); }

    // As std::set: the position of the combination and whether it was added.
    std::pair<const_iterator, bool> insert(Combination const& p);
    const_iterator insert(const_iterator p_hint, Combination const& p);
    template <class It>
    void insert(It p_first, It p_last) {
      for (; p_first != p_last; ++p_first) insert(*p_first);
    }
    // The position after the removed combination.
    const_iterator erase(const_iterator p_position);
    std::size_t erase(Combination const& p);
    void clear();
    const_iterator find(Combination const& p) const;
    std::size_t count(Combination const& p) const { return find(p) != end(); }

    bool operator==(Combinations const& p) const;
    bool operator!=(Combinations const& p) const { return !(*this == p); }

    // Every diameter, combination after combination, in the set's order.
    std::vector<nominalSize::Key> const& diameters() const { return a_diameters; }

   private:
    friend class NDcombination;
    typedef std::vector<nominalSize::Key>::const_iterator Diameters;

    Combination combination(std::size_t p_row) const;
    std::size_t firstOf(std::size_t p_row) const { return p_row ? a_ends[p_row - 1] : 0; }
    Diameters rowBegin(std::size_t p_row) const {
      return a_diameters.begin() + static_cast<std::ptrdiff_t>(firstOf(p_row));
    }
    Diameters rowEnd(std::size_t p_row) const {
      return a_diameters.begin() + static_cast<std::ptrdiff_t>(a_ends[p_row]);
    }
    // Whether every combination has p_width diameters.
    bool allOfWidth(std::size_t p_width) const;
    // The first row not less than p, and whether it equals p.
    std::pair<std::size_t, bool> lowerBound(Combination const& p) const;
    std::pair<const_iterator, bool> insertAt(std::size_t p_row, Combination const& p);
    // Takes p_rows rows of p_width diameters, already in the set's order and distinct.
    void assignRows(std::vector<nominalSize::Key> p_diameters, std::size_t p_width,
                    std::size_t p_rows);

    std::vector<nominalSize::Key> a_diameters;
    std::vector<std::size_t> a_ends;  // the end of each row in a_diameters
  };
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
