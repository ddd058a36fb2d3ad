#pragma once
// instance::preferedList<Map>: the mapped values of a std::map in order of preference, most
// preferred first, each value at most once when changed through prefer.

#include <algorithm>
#include <list>

#include "common/core/TW_error.h"

namespace instance {

template <class Map>
class preferedList {
 public:
  using value_type = typename Map::mapped_type;
  using const_iterator = typename std::list<value_type>::const_iterator;

  // The value becomes the most preferred.
  void prefer(value_type const& p) {
    a_list.remove(p);
    a_list.push_front(p);
  }

  // The most preferred value; an empty list raises the assertion.
  value_type const& front() const {
    TW_ASSERT(!a_list.empty());
    return a_list.front();
  }

  // Drops the first occurrence of the value.
  void remove(value_type const& p) {
    auto l_it = std::find(a_list.begin(), a_list.end(), p);
    if (l_it != a_list.end()) a_list.erase(l_it);
  }

  bool empty() const { return a_list.empty(); }

  // The entry of a non-empty map to offer: the first entry (in key order) holding the most
  // preferred value present, or the map's first entry when it holds none of them.
  template <class M>
  auto choose(M& p) const -> decltype(p.begin()) {
    TW_ASSERT(!p.empty());
    for (value_type const& l_value : a_list) {
      for (auto l_it = p.begin(); l_it != p.end(); ++l_it) {
        if (l_it->second == l_value) return l_it;
      }
    }
    return p.begin();
  }

  const_iterator begin() const { return a_list.begin(); }
  const_iterator end() const { return a_list.end(); }

  std::list<value_type> a_list;
};

}  // namespace instance
