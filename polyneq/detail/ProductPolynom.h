#pragma once
// The product of two polynomials kept as its factors; its signs follow from theirs.

#include "polyneq/detail/ConcretePolynom.h"

namespace polyneq {
namespace detail {

class ProductPolynom : public Polynom_Impl {
 public:
  // Takes ownership of both factors.
  ProductPolynom(std::unique_ptr<Polynom_Impl> p_first, std::unique_ptr<Polynom_Impl> p_second);
  ~ProductPolynom() override;

  double evaluate(double p_x) const override;
  std::unique_ptr<ConcretePolynom> compose(Polynom_Impl const& p_q) const override;
  std::unique_ptr<Polynom_Impl> clone() const override;
  // The expanded product, cached on first use.
  ConcretePolynom const& concrete() const override;
  std::unique_ptr<ConcretePolynom> scale(double p_x) const override;
  std::unique_ptr<ConcretePolynom> add(Polynom_Impl const& p_q) const override;
  std::unique_ptr<ConcretePolynom> subtract(Polynom_Impl const& p_q) const override;
  std::ostream& print(std::ostream& p_stream) const override;
  interval_::IntervalList computeNegative() const override;
  interval_::IntervalList computePositive() const override;

  Polynom_Impl const& first() const { return *a_first; }
  Polynom_Impl const& second() const { return *a_second; }

 private:
  std::unique_ptr<Polynom_Impl> a_first;
  std::unique_ptr<Polynom_Impl> a_second;
  mutable std::unique_ptr<ConcretePolynom> a_expansion;
};

}  // namespace detail
}  // namespace polyneq
