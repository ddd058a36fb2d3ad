#pragma once
// A value built once by an initialiser, then updated in place.

#include "deducedVariable/detail/Variable_impl.h"

namespace deducedVariable {
namespace detail {

// A value built once by an initialiser and afterwards updated in place.
template <class T>
class InitAndUpdated_impl : public Deduced_Base, public Variable_impl<T> {
 public:
  InitAndUpdated_impl(std::unique_ptr<Functor<T>> p_init, std::unique_ptr<Updater<T>> p_updater)
      : a_init(std::move(p_init)), a_updater(std::move(p_updater)) {}
  ~InitAndUpdated_impl() override {
    a_init.reset();
    a_updater.reset();
    a_computed.reset();
  }

  Variable_Base& variable() override { return *this; }

  T& value() override { return compute(); }
  T const& value() const override { return const_cast<InitAndUpdated_impl*>(this)->compute(); }
  T& get() override { return compute(); }
  T const& get() const override { return const_cast<InitAndUpdated_impl*>(this)->compute(); }

  T& compute() {
    TW_ASSERT(isValid());
    if (a_upToDate) return *a_computed;
    if (!a_computed)
      a_computed.reset(new T((*a_init)()));
    else
      (*a_updater)(*a_computed);
    a_upToDate = true;
    Variable_Base::invalidate();
    return *a_computed;
  }

 private:
  std::unique_ptr<Functor<T>> a_init;
  std::unique_ptr<Updater<T>> a_updater;
  std::unique_ptr<T> a_computed;
};

}  // namespace detail
}  // namespace deducedVariable
