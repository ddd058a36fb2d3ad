/*
 * Checks values that are computed from settable inputs. Setting an input just marks its dependents
 * stale; the functor runs at the next read, and its result is kept until an input is set again.
 * The tests count functor calls to show when work is done, and also cover failing functors, shared
 * implementations, lost inputs and in-place updates.
 */
#include "deducedVariable/DeducedVariable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using deducedVariable::d;
using deducedVariable::fos;
using deducedVariable::InitAndUpdated;
using deducedVariable::s;

namespace {

// The counter belongs to the test and is reached through a pointer, so a copied functor still
// counts in the same place and the const call operator can change it.
struct Counted {
  int* a_calls;
  double operator()(double p) const {
    ++*a_calls;
    return 2 * p;
  }
};

}  // namespace

TEST(SolverDeduced, ComputedOnFirstReadAndKept) {
  int calls = 0;
  s<double> in(1.);
  d<double> out(Counted{&calls}, in);
  EXPECT_EQ(0, calls);
  EXPECT_EQ(2., out.value());
  EXPECT_EQ(2., out.value());
  EXPECT_EQ(1, calls);
}

TEST(SolverDeduced, SettingTheSameValueStillMakesStale) {
  int calls = 0;
  s<double> in(1.);
  d<double> out(Counted{&calls}, in);
  out.value();
  // The new value is not compared with the old one, so even setting 1 again costs one more
  // computation.
  in.set(1.);
  EXPECT_EQ(2., out.value());
  EXPECT_EQ(2, calls);
  in.set(3.);
  EXPECT_EQ(6., out.value());
  EXPECT_EQ(3, calls);
}

TEST(SolverDeduced, ChainRecomputesOnlyWhatIsRead) {
  int a = 0, b = 0;
  s<double> src(1.);
  d<double> first(Counted{&a}, src);
  d<double> second(Counted{&b}, first);
  EXPECT_EQ(4., second.value());
  EXPECT_EQ(1, a);
  EXPECT_EQ(1, b);
  src.set(2.);
  // Reading first brings just that link up to date; second stays stale until it is read, and then
  // finds first already computed, so a remains 2.
  EXPECT_EQ(4., first.value());
  EXPECT_EQ(2, a);
  EXPECT_EQ(1, b);
  EXPECT_EQ(8., second.value());
  EXPECT_EQ(2, a);
  EXPECT_EQ(2, b);
}

TEST(SolverDeduced, NeverReadIsNeverComputed) {
  int calls = 0;
  s<double> in(1.);
  d<double> out(Counted{&calls}, in);
  // Five sets cost nothing by themselves. The single read sees the last one, 4, and gives 8.
  for (int i = 0; i < 5; ++i) in.set(i);
  EXPECT_EQ(0, calls);
  EXPECT_EQ(8., out.value());
  EXPECT_EQ(1, calls);
}

TEST(SolverDeduced, SeveralInputs) {
  int calls = 0;
  s<double> x(1.), y(10.);
  d<double> sum(
      [&](double a, double b) {
        ++calls;
        return a + b;
      },
      x, y);
  d<double> diff = x - y;
  EXPECT_EQ(11., sum.value());
  EXPECT_EQ(-9., diff.value());
  y.set(20.);
  EXPECT_EQ(21., sum.value());
  EXPECT_EQ(-19., diff.value());
  EXPECT_EQ(2, calls);
  EXPECT_EQ(0.5, (x / 2.).value());
}

TEST(SolverDeduced, NoInputComputedOnce) {
  int calls = 0;
  d<double> c([&] {
    ++calls;
    return 7.;
  });
  EXPECT_EQ(7., c.value());
  EXPECT_EQ(7., c.value());
  EXPECT_EQ(1, calls);
}

TEST(SolverDeduced, ForwardOrSettedSharesTheImplementation) {
  int calls = 0;
  s<double> in(1.);
  // Built on the same implementation as in, so setting through alias also makes out stale.
  fos<double> alias(in.impl());
  d<double> out(Counted{&calls}, in);
  EXPECT_EQ(2., out.value());
  alias.set(5.);
  EXPECT_EQ(5., in.value());
  EXPECT_EQ(10., out.value());
  EXPECT_EQ(2, calls);
  // Wrapping a computed implementation is allowed and reading it works, but setting asserts
  // because there is no settable implementation behind it.
  fos<double> computed(out.impl());
  try {
    computed.set(1.);
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(L"l_impl", e.expression());
  }
  EXPECT_EQ(10., computed.value());
}

TEST(SolverDeduced, ThrowingFunctorLeavesValueStale) {
  int calls = 0;
  s<double> in(-1.);
  d<double> out(
      [&](double p) {
        ++calls;
        if (p < 0) throw std::domain_error("negative");
        return p;
      },
      in);
  EXPECT_THROW(out.value(), std::domain_error);
  // An exception leaves no value stored, so this read runs the functor again instead of returning
  // something old.
  EXPECT_THROW(out.value(), std::domain_error);
  EXPECT_EQ(2, calls);
  in.set(3.);
  EXPECT_EQ(3., out.value());
  EXPECT_EQ(3., out.value());
  EXPECT_EQ(3, calls);
}

TEST(SolverDeduced, InputDestroyedUnderADependent) {
  // An implementation whose lifetime is not governed by the shares of its dependents.
  deducedVariable::detail::Setted_impl<double>* raw =
      new deducedVariable::detail::Setted_impl<double>(1.);
  // The empty deleter leaves ownership with raw, so the input can be deleted below while out still
  // refers to it. A later read has to assert even though out had computed a value before.
  boost::shared_ptr<deducedVariable::detail::Variable_impl<double>> weak(raw, [](void*) {});
  d<double> out = d<double>::fromImpl([](double p) { return p; }, weak);
  EXPECT_EQ(1., out.value());
  delete raw;
  try {
    out.value();
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(L"isValid()", e.expression());
  }
}

TEST(SolverDeduced, InitThenUpdateReusesStorage) {
  int inits = 0, updates = 0;
  s<int> size(2);
  InitAndUpdated<std::vector<int>> list(
      [&](int n) {
        ++inits;
        return std::vector<int>(n, 0);
      },
      [&](std::vector<int>& p, int n) {
        ++updates;
        p.resize(n, 1);
      },
      size);
  EXPECT_EQ(2u, list.value().size());
  std::vector<int> const* address = &list.value();
  size.set(4);
  // The update function receives the previous vector: resizing from 2 to 4 keeps the two zeros and
  // appends two ones. The unchanged address shows that the object was altered in place and not
  // replaced.
  EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), list.value());
  EXPECT_EQ(address, &list.value());
  EXPECT_EQ(1, inits);
  EXPECT_EQ(1, updates);
}

TEST(SolverDeduced, RemoveInputOfANonInput) {
  s<double> a(1.), b(2.);
  d<double> out([](double p) { return p; }, a);
  auto impl =
      boost::dynamic_pointer_cast<deducedVariable::detail::Deduced_impl<double>>(out.impl());
  try {
    // b was not an input of out, so looking it up reaches the end of the input list and asserts.
    impl->removeInput(b.impl().get());
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(L"l_it != l_last", e.expression());
  }
}
