#pragma once
// The implementations shared by the handles of deduced values.

#include "deducedVariable/Base.h"

#include "common/core/TW_error.h"

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>

#include <memory>
#include <tuple>
#include <utility>

namespace deducedVariable {
namespace detail {

// A value of type T; both accessor pairs behave alike.
template <class T>
class Variable_impl : public Variable_Base {
 public:
  virtual T& value() = 0;
  virtual T const& value() const = 0;
  virtual T& get() = 0;
  virtual T const& get() const = 0;
};

// A settable value. Write access makes every dependent stale first.
template <class T>
class Setted_impl : public Variable_impl<T> {
 public:
  explicit Setted_impl(T const& p_value) : a_value(p_value) {}
  T& value() override {
    this->invalidate();
    return *a_value;
  }
  T const& value() const override { return *a_value; }
  T& get() override { return value(); }
  T const& get() const override { return *a_value; }
  Setted_impl& self() { return *this; }

  // Stores the value and makes the dependents stale, also when the value is unchanged.
  void set(T const& p_value) {
    a_value = p_value;
    this->invalidate();
  }

 private:
  boost::optional<T> a_value;
};

// Abstract computation of a T.
template <class T>
class Functor {
 public:
  virtual T operator()() = 0;
  virtual ~Functor() = default;
};

// A computation over the values of N inputs.
template <class T, class F, class... A>
class FunctorN : public Functor<T> {
 public:
  FunctorN(F p_callable, boost::shared_ptr<Variable_impl<A>> const&... p_inputs)
      : a_callable(std::move(p_callable)), a_inputs(p_inputs...) {}
  T operator()() override { return call(std::index_sequence_for<A...>()); }

 private:
  template <std::size_t... I>
  T call(std::index_sequence<I...>) {
    return a_callable(static_cast<Variable_impl<A> const&>(*std::get<I>(a_inputs)).value()...);
  }
  F a_callable;
  std::tuple<boost::shared_ptr<Variable_impl<A>>...> a_inputs;
};

template <class T, class F>
using Functor0 = FunctorN<T, F>;
template <class T, class F, class A1>
using Functor1 = FunctorN<T, F, A1>;
template <class T, class F, class A1, class A2>
using Functor2 = FunctorN<T, F, A1, A2>;
template <class T, class F, class A1, class A2, class A3>
using Functor3 = FunctorN<T, F, A1, A2, A3>;
template <class T, class F, class A1, class A2, class A3, class A4>
using Functor4 = FunctorN<T, F, A1, A2, A3, A4>;
template <class T, class F, class A1, class A2, class A3, class A4, class A5>
using Functor5 = FunctorN<T, F, A1, A2, A3, A4, A5>;
template <class T, class F, class A1, class A2, class A3, class A4, class A5, class A6>
using Functor6 = FunctorN<T, F, A1, A2, A3, A4, A5, A6>;

// Abstract in-place update of a T.
template <class T>
class Updater {
 public:
  virtual void operator()(T& p_value) = 0;
  virtual ~Updater() = default;
};

template <class T, class F, class A>
class Updater1 : public Updater<T> {
 public:
  Updater1(F p_callable, boost::shared_ptr<Variable_impl<A>> const& p_input)
      : a_callable(std::move(p_callable)), a_input(p_input) {}
  void operator()(T& p_value) override {
    a_callable(p_value, static_cast<Variable_impl<A> const&>(*a_input).value());
  }

 private:
  F a_callable;
  boost::shared_ptr<Variable_impl<A>> a_input;
};

// A shared pointer to a new settable value.
template <class T>
boost::shared_ptr<Setted_impl<T>> newSetted(T const& p_value) {
  return boost::make_shared<Setted_impl<T>>(p_value);
}

// Operator function objects for arithmetic on handles.
struct minus {
  template <class A, class B>
  auto operator()(A const& p_a, B const& p_b) const -> decltype(p_a - p_b) {
    return p_a - p_b;
  }
};
struct multiply {
  template <class A, class B>
  auto operator()(A const& p_a, B const& p_b) const -> decltype(p_a * p_b) {
    return p_a * p_b;
  }
};
struct divide {
  template <class A, class B>
  auto operator()(A const& p_a, B const& p_b) const -> decltype(p_a / p_b) {
    return p_a / p_b;
  }
};

}  // namespace detail
}  // namespace deducedVariable
