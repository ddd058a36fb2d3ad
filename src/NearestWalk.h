#pragma once
// A walk over the values of an R-tree in increasing distance of their boxes from a point, for
// walks that stop after the few nearest. The tree is asked for the k nearest values, k doubling
// until the walk stops before they run out: a query for every value of the tree at once costs
// as much as the whole tree, whatever the walk reads of it.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include <boost/container/small_vector.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace tw {
namespace detail {

// Each round starts from a copy of p_start; p_step(state, box distance, value) returns false to
// stop. Values at equal distances come in no particular order.
template <class Tree, class Point, class State, class Step>
State walkNearest(Tree const& p_tree, Point const& p_point, State const& p_start, Step p_step) {
  typedef typename Tree::value_type Value;
  boost::container::small_vector<Value, 16> l_values;
  boost::container::small_vector<std::pair<double, Value const*>, 16> l_near;
  for (std::size_t l_count = 4;; l_count *= 2) {
    l_values.clear();
    p_tree.query(boost::geometry::index::nearest(p_point, static_cast<unsigned>(l_count)),
                 std::back_inserter(l_values));
    l_near.clear();
    for (Value const& l_value : l_values)
      l_near.emplace_back(boost::geometry::distance(p_point, l_value.first), &l_value);
    std::sort(l_near.begin(), l_near.end(),
              [](std::pair<double, Value const*> const& p_a,
                 std::pair<double, Value const*> const& p_b) { return p_a.first < p_b.first; });
    State l_state = p_start;
    for (auto const& l_entry : l_near)
      if (!p_step(l_state, l_entry.first, *l_entry.second)) return l_state;
    if (l_values.size() < l_count) return l_state;
  }
}

}  // namespace detail
}  // namespace tw
