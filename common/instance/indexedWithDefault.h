#pragma once
// instance::indexedWithDefault<T, Key>: a registry with a fixed id, a default object and a
// preferred order (the first preferred object is the default).
//
// A pending default id (Set_Default with an id, typically from saved settings before the
// registry is filled) is resolved by the next Default(): an id that names no object is dropped
// silently. The empty Key (its default-constructed value) means that none is pending.

#include <map>

#include "common/instance/indexed.h"
#include "common/instance/preferedList.h"

namespace instance {

template <class T, class Key>
class indexedWithDefault : public indexed<T, Key, 1, 0> {
  using common_type = common_indexed<T, Key, 1, 0, 1>;

 public:
  using Map = std::map<Key, T*>;
  using PreferedList = preferedList<Map>;

  ~indexedWithDefault() override {
    detail::touch(a_DefaultString);
    detail::touch(a_Prefered);
    if (PreferedStorage::destroyed() || common_type::Storage::destroyed()) return;
    auto const& l_map = common_type::Get_Instances();
    auto l_it = l_map.find(this->id());
    if (l_it != l_map.end()) Prefered().remove(l_it->second);
  }

  // The default object, null when the registry is empty.
  static T* Default() {
    Key& l_pending = PendingStorage::get().a_key;
    if (!(l_pending == Key())) {
      try {
        Set_Default(common_type::Get_Instance(l_pending));
      } catch (detail::indexed_lookup_failure<T, Key> const&) {
      }
      l_pending = Key();
    }
    if (!Prefered().empty()) return Prefered().front();
    auto const& l_map = common_type::Get_Instances();
    if (l_map.empty()) return nullptr;
    T* const l_first = l_map.begin()->second;
    Set_Default(l_first);
    return l_first;
  }

  // The pending default id, empty when none is pending.
  static Key const& DefaultStr() { return PendingStorage::get().a_key; }
  // Makes the id the pending default; nothing is looked up now.
  static void Set_Default(Key const& p_id) { PendingStorage::get().a_key = p_id; }
  // Makes the object the most preferred, that is the default.
  static void Set_Default(T* p_object) { Prefered().prefer(p_object); }
  static PreferedList& Prefered() { return PreferedStorage::get(); }

  static Key& a_DefaultString;
  static PreferedList& a_Prefered;

 protected:
  explicit indexedWithDefault(Key const& p_id) : indexed<T, Key, 1, 0>(p_id) {}

 private:
  struct PendingTag {
    Key a_key{};
  };
  // One pending id per registry (a plain ProcessWide<Key> would be shared by every registry
  // with that id type).
  using PendingStorage = detail::ProcessWide<PendingTag>;
  using PreferedStorage = detail::ProcessWide<PreferedList>;
};

template <class T, class Key>
Key& indexedWithDefault<T, Key>::a_DefaultString =
    indexedWithDefault<T, Key>::PendingStorage::get().a_key;

template <class T, class Key>
typename indexedWithDefault<T, Key>::PreferedList& indexedWithDefault<T, Key>::a_Prefered =
    indexedWithDefault<T, Key>::PreferedStorage::get();

}  // namespace instance
