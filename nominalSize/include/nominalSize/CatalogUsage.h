#pragma once
// nominalSize::CatalogUsage<Map, Tag>: one offer of a catalogue: a copy of its map, possibly
// narrowed (a_domain), and the entry selected in it. Every selection is reported to the
// catalogue's preferred list. The catalogue must outlive the usage; the domain must stay within
// the catalogue's map.

#include <algorithm>
#include <list>
#include <type_traits>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "nominalSize/Catalog.h"

namespace nominalSize {

template <class Map, class Tag = RhinoOptionTag>
class CatalogUsage;

namespace detail {
// The text of one usage's EmptyDomain, registered by every module that can throw it.
template <class Map, class Tag>
TW_MODULE_LOCAL inline TW_error::TextOf<typename CatalogUsage<Map, Tag>::EmptyDomain> const
    g_emptyDomainText{[](typename CatalogUsage<Map, Tag>::EmptyDomain const&) {
      return std::wstring(L"No value can be chosen: the list of choices is empty.");
    }};
}  // namespace detail

template <class Map, class Tag>
class CatalogUsage {
 public:
  typedef Catalog<Map, Tag> CatalogType;
  typedef typename Map::key_type key_type;
  typedef typename Map::mapped_type value_type;

  // A selection had to be made in an empty domain.
  class EmptyDomain {};

  // The whole map; the entry of the position's key selected (nothing for the map's end).
  CatalogUsage(CatalogType* p_catalog, typename Map::const_iterator p_position)
      : a_catalog(p_catalog), a_domain(*p_catalog->a_items), a_selected(a_domain.end()) {
    if (p_position != p_catalog->a_items->end()) a_selected = a_domain.find(p_position->first);
  }
  // The whole map; its first entry selected.
  explicit CatalogUsage(CatalogType* p_catalog)
      : a_catalog(p_catalog), a_domain(*p_catalog->a_items), a_selected(a_domain.begin()) {}
  CatalogUsage(CatalogUsage const& p)
      : a_catalog(p.a_catalog), a_domain(p.a_domain), a_selected(a_domain.end()) {
    if (p.a_selected != p.a_domain.end()) a_selected = a_domain.find(p.a_selected->first);
  }
  CatalogUsage& operator=(CatalogUsage const&) = delete;
  virtual ~CatalogUsage() = default;

  // Runs after the selection was changed by select or by a re-selection that had to choose.
  virtual void changed() {}

  // Selects the key (which must be in the domain) and prefers it.
  void select(key_type const& p) {
    auto const l_it = a_domain.find(p);
    TW_ASSERT(l_it != a_domain.end());
    a_selected = l_it;
    a_catalog->prefer(p);
    changed();
  }

  // A copy of the selected key; null when nothing is selected.
  boost::shared_ptr<key_type> get_selectedKey() const {
    if (a_selected == a_domain.end()) return boost::shared_ptr<key_type>();
    return boost::shared_ptr<key_type>(new key_type(a_selected->first));
  }

  Map const& domain() const { return a_domain; }

  // Narrowing: the selected key is kept when still there (silently); otherwise the most
  // preferred value present is selected, preferred and reported (changed). EmptyDomain when
  // nothing is left.
  void setDomain(Map const& p) {
    Remembered const l_remembered = remembered();
    if (&p != &a_domain) {
      a_domain = p;
      a_selected = a_domain.end();
    }
    reselect(l_remembered);
  }
  // Class maps: the predicate takes the value; other maps: the whole entry.
  template <class Predicate>
  void removeIf(Predicate p) {
    Remembered const l_remembered = remembered();
    for (auto l_it = a_domain.begin(); l_it != a_domain.end();) {
      bool l_remove;
      if constexpr (std::is_pointer<value_type>::value) {
        l_remove = p(l_it->second);
      } else {
        l_remove = p(*l_it);
      }
      l_it = l_remove ? a_domain.erase(l_it) : std::next(l_it);
    }
    a_selected = a_domain.end();
    reselect(l_remembered);
  }
  // Angle maps: removes the entries whose key is greater than the angle.
  void removeAbove(key_type const& p_angle) {
    Remembered const l_remembered = remembered();
    a_domain.erase(a_domain.upper_bound(p_angle), a_domain.end());
    a_selected = a_domain.end();
    reselect(l_remembered);
  }

  // The domain's values, those of the preferred list first (most preferred first), the others
  // after them in key order.
  std::list<value_type> orderedValues() const {
    std::list<value_type> l_values;
    for (auto const& l_entry : a_domain) l_values.push_back(l_entry.second);
    auto const& l_prefered = a_catalog->a_prefered->a_list;
    for (auto l_it = l_prefered.rbegin(); l_it != l_prefered.rend(); ++l_it) {
      auto const l_found = std::find(l_values.begin(), l_values.end(), *l_it);
      if (l_found != l_values.end()) l_values.splice(l_values.begin(), l_values, l_found);
    }
    return l_values;
  }

 protected:
  // The selected key, when there is one.
  typedef std::pair<bool, key_type> Remembered;
  Remembered remembered() const {
    if (a_selected == a_domain.end()) return Remembered(false, key_type());
    return Remembered(true, a_selected->first);
  }

  void reselect(Remembered const& p_remembered) {
    if (p_remembered.first) {
      auto const l_it = a_domain.find(p_remembered.second);
      if (l_it != a_domain.end()) {
        a_selected = l_it;
        return;
      }
    }
    a_selected = a_domain.end();
    if (a_domain.empty()) {
      static_cast<void>(&detail::g_emptyDomainText<Map, Tag>);
      throw EmptyDomain();
    }
    a_selected = a_catalog->a_prefered->choose(a_domain);
    a_catalog->prefer(a_selected->first);
    changed();
  }

  CatalogType* a_catalog;
  Map a_domain;
  typename Map::iterator a_selected;
};

}  // namespace nominalSize
