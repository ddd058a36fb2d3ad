#pragma once
// nominalSize::Catalog<Map, Tag>: a named set of choices that the designer picks from again and
// again (pipe classes, elbow classes, tapping classes, elbow angles): a sorted map from the key
// shown on the command line to the value, and the preferred list of the values chosen most
// recently. The catalogue owns neither: both belong to the registries they come from and must
// outlive it.
//
// Tag names the rule that keys must follow: OptionNameRule<Tag>::accepts, declared here for
// RhinoOptionTag (host command-option value names) and defined by the library that
// instantiates the catalogues with that tag (the one that links the host).

#include <list>
#include <string>
#include <type_traits>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/instance/preferedList.h"

namespace nominalSize {

// Keys are host command-option value names.
struct RhinoOptionTag {};

template <class Tag>
struct OptionNameRule;

template <>
struct OptionNameRule<RhinoOptionTag> {
  // True when the host accepts the text, as it stands, as an option value name.
  static bool accepts(std::wstring const& p);
};

template <class K>
struct BadCatalogKeys;

// Keys that the option-name rule refuses, in map order.
template <>
struct BadCatalogKeys<std::wstring> {
  boost::optional<std::wstring> a_kind;
  std::list<std::wstring> a_keys;

  // "The following keys[ for <kind> classes] contain unaccepted characters:" then
  // "\n\t- <key>" for each key, then ".".
  std::wstring message() const {
    std::wstring l_text = L"The following keys";
    if (a_kind) l_text += L" for " + *a_kind + L" classes";
    l_text += L" contain unaccepted characters:";
    for (std::wstring const& l_key : a_keys) l_text += L"\n\t- " + l_key;
    return l_text + L".";
  }
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<BadCatalogKeys<std::wstring>> const g_badKeysText{
    [](BadCatalogKeys<std::wstring> const& p) { return p.message(); }};
}  // namespace detail

namespace detail {
template <class Tag, class Map>
std::list<std::wstring> refusedKeys(Map const& p) {
  std::list<std::wstring> l_refused;
  if constexpr (std::is_same<typename Map::key_type, std::wstring>::value) {
    for (auto const& l_entry : p) {
      if (!OptionNameRule<Tag>::accepts(l_entry.first)) l_refused.push_back(l_entry.first);
    }
  }
  return l_refused;
}
}  // namespace detail

// Checks the keys of a class map; BadCatalogKeys with the kind ("pipe", "elbow", "tapping").
template <class Map, class Tag = RhinoOptionTag>
void checkCatalogKeys(Map const& p, std::wstring const& p_kind) {
  std::list<std::wstring> l_refused = detail::refusedKeys<Tag>(p);
  if (!l_refused.empty()) throw BadCatalogKeys<std::wstring>{p_kind, std::move(l_refused)};
}

template <class Map, class Tag = RhinoOptionTag>
class Catalog {
 public:
  typedef typename Map::key_type key_type;
  typedef typename Map::mapped_type value_type;
  typedef instance::preferedList<Map> PreferedList;

  Catalog(Map* p_items, PreferedList* p_prefered) : a_items(p_items), a_prefered(p_prefered) {}
  virtual ~Catalog() = default;

  // The key's value becomes the most preferred; the key must be in the map.
  void prefer(key_type const& p) {
    auto const l_it = a_items->find(p);
    TW_ASSERT(l_it != a_items->end());
    a_prefered->prefer(l_it->second);
  }

  // Every key must follow the option-name rule (BadCatalogKeys without a kind otherwise);
  // number keys always do.
  void checkKeys() const {
    std::list<std::wstring> l_refused = detail::refusedKeys<Tag>(*a_items);
    if (!l_refused.empty()) throw BadCatalogKeys<std::wstring>{boost::none, std::move(l_refused)};
  }

  // The process-wide catalogue of this map type; a new one replaces the previous one.
  static void Set_Instance(Catalog* p) { instance() = boost::shared_ptr<Catalog>(p); }
  static boost::shared_ptr<Catalog> const& Get_Instance() { return instance(); }

  Map* a_items;
  PreferedList* a_prefered;

 private:
  static boost::shared_ptr<Catalog>& instance() {
    static boost::shared_ptr<Catalog> l_instance;
    return l_instance;
  }
};

}  // namespace nominalSize
