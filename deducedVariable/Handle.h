#pragma once
// The read handle shared by every kind of deduced value.

#include "deducedVariable/detail/Variable_impl.h"

namespace deducedVariable {

template <class T>
class v : public Variable_Base {
 public:
  typedef T value_type;
  typedef detail::Variable_impl<T> Impl;

  explicit v(Impl* p_impl) : a_impl(p_impl) {}
  explicit v(boost::shared_ptr<Impl> const& p_impl) : a_impl(p_impl) {}
  ~v() override = default;

  boost::shared_ptr<Impl> const& impl() const { return a_impl; }
  // The current value; a computed value is brought up to date first.
  T const& value() const { return static_cast<Impl const&>(*a_impl).value(); }

 protected:
  boost::shared_ptr<Impl> a_impl;
};

}  // namespace deducedVariable
