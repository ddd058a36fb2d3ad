#pragma once
// A value computed by a functor from input values.

#include "deducedVariable/detail/Variable_impl.h"

namespace deducedVariable {
namespace detail {

// A value computed by a functor, kept until an input changes.
// A functor that throws leaves the value stale (an earlier kept value stays) and reaches the
// reader.
template <class T>
class Deduced_impl : public Deduced_Base, public Variable_impl<T> {
 public:
  explicit Deduced_impl(std::unique_ptr<Functor<T>> p_functor) : a_functor(std::move(p_functor)) {}
  ~Deduced_impl() override {
    a_functor.reset();
    a_computed.reset();
  }

  Variable_Base& variable() override { return *this; }

  T& value() override { return compute(); }
  T const& value() const override { return const_cast<Deduced_impl*>(this)->compute(); }
  T& get() override { return compute(); }
  T const& get() const override { return const_cast<Deduced_impl*>(this)->compute(); }

  T& compute() {
    TW_ASSERT(isValid());
    if (a_upToDate) return *a_computed;
    a_computed.emplace((*a_functor)());
    a_upToDate = true;
    Variable_Base::invalidate();
    return *a_computed;
  }

  bool hasValue() const { return bool(a_computed); }

 private:
  std::unique_ptr<Functor<T>> a_functor;
  boost::optional<T> a_computed;
};

}  // namespace detail
}  // namespace deducedVariable
