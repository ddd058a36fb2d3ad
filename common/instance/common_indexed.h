#pragma once
// instance::common_indexed<T, Key, M, C, F>: an object of class T (derived from this template
// through one of its faces: indexed, indexedWithNonConstId, indexedWithDefault) registered under
// its id in one process-wide map per registry while it lives.
//
//   M = 1: Get_Instance returns T*; 0: T const*.
//   C = 1: Get_Instance of an unregistered id creates the object (new T(id));
//          0: it throws instance::detail::indexed_lookup_failure<T, Key>.
//   F = 1: the id is fixed; 0: it can change (indexedWithNonConstId::change_id).
//
// The map never owns the objects: each enters it in its constructor and leaves it in its
// destructor; only Clear_Instances deletes them. The map is shared by every shared library of
// the process that uses the registry.

#include <map>
#include <type_traits>

#include <boost/noncopyable.hpp>

#include "common/instance/exceptions.h"
#include "common/instance/processWide.h"

namespace instance {

template <class T, class Key, int M, int C, int F>
class common_indexed : private boost::noncopyable {
 public:
  using Map = std::map<Key, T*>;
  using Pointer = std::conditional_t<M == 1, T*, T const*>;
  using IdRef = std::conditional_t<F == 1, Key const&, Key&>;

  virtual ~common_indexed() {
    detail::touch(a_InstanceGuard);
    if (!Storage::destroyed()) Storage::get().erase(a_id);
  }

  Key const& id() const { return a_id; }

  // The object registered under the id; see C for an unregistered id.
  static Pointer Get_Instance(Key const& p_id) {
    Map& l_map = Storage::get();
    auto l_it = l_map.find(p_id);
    if (l_it != l_map.end()) return l_it->second;
    if constexpr (C == 1) {
      return new T(p_id);
    } else {
      throw detail::indexed_lookup_failure<T, Key>(p_id);
    }
  }

  // Every registered object, in id order.
  static Map const& Get_Instances() { return Storage::get(); }

  // Deletes every registered object, smallest id first (for objects created with new).
  static void Clear_Instances() {
    Map& l_map = Storage::get();
    while (!l_map.empty()) delete l_map.begin()->second;
  }

  // The registry map, bound while the library initialises its statics.
  static Map& a_InstanceGuard;

 protected:
  using Storage = detail::ProcessWide<Map>;

  explicit common_indexed(Key const& p_id) : a_id(p_id) {
    bool const l_inserted = Storage::get().emplace(a_id, detail::derivedOf<T>(this)).second;
    if (!l_inserted) throw indexed_duplicate_key<T, Key>(a_id);
  }

  IdRef id_() { return a_id; }
  static Map& Instances() { return Storage::get(); }

 private:
  Key a_id;
};

template <class T, class Key, int M, int C, int F>
typename common_indexed<T, Key, M, C, F>::Map& common_indexed<T, Key, M, C, F>::a_InstanceGuard =
    common_indexed<T, Key, M, C, F>::Storage::get();

}  // namespace instance
