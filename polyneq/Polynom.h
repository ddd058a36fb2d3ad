#pragma once
// Polynomial values. Each value owns its implementation; operators work on a clone of their
// left operand, so values never share one. The sign ranges are read through
// impl().a_negative / impl().a_positive (and their interiors).

#include "polyneq/detail/ConcretePolynom.h"
#include "polyneq/detail/ProductPolynom.h"

#include <memory>
#include <ostream>

namespace polyneq {

class Polynom {
 public:
  // Takes ownership.
  explicit Polynom(detail::Polynom_Impl* p_impl);
  explicit Polynom(std::unique_ptr<detail::Polynom_Impl> p_impl);
  explicit Polynom(std::unique_ptr<detail::ConcretePolynom> p_impl);
  Polynom(Polynom const& p_other);
  Polynom(Polynom&&) = default;
  Polynom& operator=(Polynom const& p_other);
  Polynom& operator=(Polynom&&) = default;
  virtual ~Polynom();

  detail::Polynom_Impl const& impl() const { return *a_impl; }
  double evaluate(double p_x) const { return a_impl->evaluate(p_x); }
  interval_::IntervalList const& negative() const { return a_impl->a_negative.value(); }
  interval_::IntervalList const& positive() const { return a_impl->a_positive.value(); }

 private:
  std::unique_ptr<detail::Polynom_Impl> a_impl;
};

Polynom constant(double p_x);
// p of q.
Polynom compose(Polynom const& p_p, Polynom const& p_q);
// Kept unexpanded.
Polynom multiply(Polynom const& p_p, Polynom const& p_q);
Polynom operator+(Polynom const& p_p, Polynom const& p_q);
Polynom operator-(Polynom const& p_p, Polynom const& p_q);
Polynom operator*(Polynom const& p_p, Polynom const& p_q);
Polynom operator*(Polynom const& p_p, double p_x);
Polynom operator*(double p_x, Polynom const& p_p);
Polynom square(Polynom const& p_p);

std::ostream& operator<<(std::ostream& p_stream, Polynom const& p_p);

}  // namespace polyneq
