#pragma once
// instance::indexedWithNonConstId<T, Key, M, C>: a registered class whose id can change.

#include "common/core/TW_error.h"
#include "common/instance/common_indexed.h"

namespace instance {

template <class T, class Key, int M = 1, int C = 0>
class indexedWithNonConstId : public common_indexed<T, Key, M, C, 0> {
  using common_type = common_indexed<T, Key, M, C, 0>;

 public:
  ~indexedWithNonConstId() override = default;

  // Files the object under a new id. An id already present (this object's own included)
  // raises the assertion; nothing changes then.
  void change_id(Key const& p_newId) {
    // clang-format off
    TW_ASSERT(common_type::Instances().find (p_newId) == common_type::Instances().end());
    // clang-format on
    auto& l_map = common_type::Instances();
    auto l_it = l_map.find(this->id());
    T* const l_self = l_it != l_map.end() ? l_it->second : detail::derivedOf<T>(this);
    if (l_it != l_map.end()) l_map.erase(l_it);
    this->id_() = p_newId;
    l_map.emplace(p_newId, l_self);
  }

 protected:
  explicit indexedWithNonConstId(Key const& p_id) : common_type(p_id) {}
};

}  // namespace instance
