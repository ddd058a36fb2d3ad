#pragma once
// A polynomial given by its coefficients, constant term first.
// Normalised (no zero leading coefficient; the zero polynomial is the single coefficient 0) when
// built from a list and as the result of add, subtract, scale and the derivative.

#include "polyneq/SignTable.h"
#include "polyneq/detail/Polynom_Impl.h"

#include <vector>

namespace polyneq {
namespace detail {

class ConcretePolynom : public Polynom_Impl {
 public:
  // The constant p_value (not normalised).
  explicit ConcretePolynom(double p_value);
  // Normalised.
  explicit ConcretePolynom(std::vector<double> const& p_coeffs);
  // Not normalised; empty caches.
  ConcretePolynom(ConcretePolynom const& p_other);
  ~ConcretePolynom() override;

  double evaluate(double p_x) const override;
  std::unique_ptr<ConcretePolynom> compose(Polynom_Impl const& p_q) const override;
  std::unique_ptr<Polynom_Impl> clone() const override;
  ConcretePolynom const& concrete() const override { return *this; }
  std::unique_ptr<ConcretePolynom> scale(double p_x) const override;
  std::unique_ptr<ConcretePolynom> add(Polynom_Impl const& p_q) const override;
  std::unique_ptr<ConcretePolynom> subtract(Polynom_Impl const& p_q) const override;
  std::ostream& print(std::ostream& p_stream) const override;
  interval_::IntervalList computeNegative() const override;
  interval_::IntervalList computePositive() const override;

  // Built on first use and kept, owned by this polynomial.
  virtual SignTable const& signTable() const;

  unsigned short degree() const;
  std::vector<double> const& coefficients() const { return a_coeffs; }
  // Cached on first use.
  ConcretePolynom const& derivative() const;

  // Used while composing: in-place product and constant-term addition (not normalised).
  void multiplyInPlace(ConcretePolynom const& p_other);
  void addToConstant(double p_x);

 private:
  void normalise();
  std::unique_ptr<ConcretePolynom> combine(Polynom_Impl const& p_q, bool p_subtract) const;
  void fillSignTable(SignTable& p_table) const;
  bool intervalSign(interval_::Interval const& p_interval) const;

  std::vector<double> a_coeffs;
  mutable std::unique_ptr<ConcretePolynom> a_derivative;
  mutable std::unique_ptr<SignTable> a_signTable;
};

}  // namespace detail
}  // namespace polyneq
