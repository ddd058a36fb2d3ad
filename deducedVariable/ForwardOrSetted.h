#pragma once
// fos<T>: a handle sharing an existing implementation, settable or computed.

#include "deducedVariable/Handle.h"

#include <boost/pointer_cast.hpp>

namespace deducedVariable {

template <class T>
class fos : public v<T> {
 public:
  explicit fos(boost::shared_ptr<detail::Variable_impl<T>> const& p_impl) : v<T>(p_impl) {}
  // Asserts "l_impl" when the shared implementation is not settable.
  void set(T const& p_value) {
    auto l_impl = boost::dynamic_pointer_cast<detail::Setted_impl<T>>(this->a_impl);
    TW_ASSERT(l_impl);
    l_impl->set(p_value);
  }
};

}  // namespace deducedVariable
