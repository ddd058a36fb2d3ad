#pragma once
// Handles of deduced values.
//   s<T>    a new settable value;               set() makes every value computed from it stale.
//   d<T>    a new value computed from 0 to 6 input handles, on its first read, and kept until an
//           input changes.
//   fos<T>  shares an existing implementation (settable or computed); set() only on a settable one.
//   InitAndUpdated<T>  built once by an initialiser from one input, then updated in place.
// Copies of a handle share one implementation; an implementation lives while any handle or any
// value computed from it does.

#include "deducedVariable/ForwardOrSetted.h"
#include "deducedVariable/detail/Deduced_impl.h"
#include "deducedVariable/detail/InitAndUpdated_impl.h"

#include <boost/pointer_cast.hpp>

#include <type_traits>

namespace deducedVariable {

using detail::newSetted;

template <class T>
class s : public v<T> {
 public:
  explicit s(T const& p_value)
      : v<T>(boost::shared_ptr<detail::Variable_impl<T>>(newSetted(p_value))) {}
  void set(T const& p_value) {
    boost::static_pointer_cast<detail::Setted_impl<T>>(this->a_impl)->set(p_value);
  }
};

template <class T>
class d : public v<T> {
 public:
  template <class F, class... A>
  explicit d(F p_callable, v<A> const&... p_inputs)
      : v<T>(make(std::move(p_callable), p_inputs.impl()...)) {}

  // Computed from implementations rather than handles.
  template <class F, class... A>
  static d fromImpl(F p_callable, boost::shared_ptr<detail::Variable_impl<A>> const&... p_inputs) {
    return d(make(std::move(p_callable), p_inputs...), 0);
  }

 private:
  d(boost::shared_ptr<detail::Variable_impl<T>> const& p_impl, int) : v<T>(p_impl) {}

  template <class F, class... A>
  static boost::shared_ptr<detail::Variable_impl<T>> make(
      F p_callable, boost::shared_ptr<detail::Variable_impl<A>> const&... p_inputs) {
    std::unique_ptr<detail::Functor<T>> l_functor(
        new detail::FunctorN<T, F, A...>(std::move(p_callable), p_inputs...));
    auto l_impl = boost::make_shared<detail::Deduced_impl<T>>(std::move(l_functor));
    (l_impl->addInput(p_inputs), ...);
    return l_impl;
  }
};

template <class T>
class InitAndUpdated : public v<T> {
 public:
  // p_init (input value) -> T builds the first value; p_update (T&, input value) updates it.
  template <class I, class U, class A>
  InitAndUpdated(I p_init, U p_update, v<A> const& p_input)
      : v<T>(make(std::move(p_init), std::move(p_update), p_input.impl())) {}

 private:
  template <class I, class U, class A>
  static boost::shared_ptr<detail::Variable_impl<T>> make(
      I p_init, U p_update, boost::shared_ptr<detail::Variable_impl<A>> const& p_input) {
    std::unique_ptr<detail::Functor<T>> l_init(
        new detail::FunctorN<T, I, A>(std::move(p_init), p_input));
    std::unique_ptr<detail::Updater<T>> l_update(
        new detail::Updater1<T, U, A>(std::move(p_update), p_input));
    auto l_impl =
        boost::make_shared<detail::InitAndUpdated_impl<T>>(std::move(l_init), std::move(l_update));
    l_impl->addInput(p_input);
    return l_impl;
  }
};

// Arithmetic on handles builds computed values.
template <class A, class B>
d<std::decay_t<decltype(std::declval<A>() - std::declval<B>())>> operator-(v<A> const& p_a,
                                                                           v<B> const& p_b) {
  return d<std::decay_t<decltype(std::declval<A>() - std::declval<B>())>>(detail::minus(), p_a,
                                                                          p_b);
}
template <class A, class B>
d<std::decay_t<decltype(std::declval<A>() * std::declval<B>())>> operator*(v<A> const& p_a,
                                                                           v<B> const& p_b) {
  return d<std::decay_t<decltype(std::declval<A>() * std::declval<B>())>>(detail::multiply(), p_a,
                                                                          p_b);
}
template <class A, class B>
d<std::decay_t<decltype(std::declval<A>() / std::declval<B>())>> operator/(v<A> const& p_a,
                                                                           B const& p_b) {
  typedef std::decay_t<decltype(std::declval<A>() / std::declval<B>())> R;
  return d<R>([p_b](A const& p_x) -> R { return detail::divide()(p_x, p_b); }, p_a);
}

}  // namespace deducedVariable
