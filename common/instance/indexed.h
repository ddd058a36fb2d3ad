#pragma once
// instance::indexed<T, Key, M, C>: a registered class with a fixed id (see common_indexed).

#include "common/instance/common_indexed.h"

namespace instance {

template <class T, class Key, int M = 1, int C = 0>
class indexed : public common_indexed<T, Key, M, C, 1> {
 public:
  ~indexed() override = default;

 protected:
  explicit indexed(Key const& p_id) : common_indexed<T, Key, M, C, 1>(p_id) {}
};

}  // namespace instance
