#pragma once
// An operand of the solver's arithmetic: a constant or a shared real variable.
// Combining operands folds constants at once; a combination that involves a variable yields the
// result variable of a sum or product constraint (found or created in the variables' graph,
// which propagates at once, so ConstraintViolation can come out of any operator).
// x + x gives 2 * x and x - x the constant 0; x * x and x / x assert "distinct operands".

#include "constraint/continuous/Graph.h"

namespace constraint {
namespace continuous {

class DoubleConstOrVariable {
 public:
  class Impl {
   public:
    virtual Graph* graph() const = 0;
    virtual bool isAssigned() const = 0;
    virtual double const& value() const = 0;
    virtual DoubleVariablePtr variable() const = 0;

   protected:
    ~Impl() = default;
  };

  DoubleConstOrVariable(double p_value);
  DoubleConstOrVariable(DoubleVariablePtr const& p_variable);
  template <class V>
  DoubleConstOrVariable(boost::shared_ptr<V> const& p_variable)
      : DoubleConstOrVariable(DoubleVariablePtr(p_variable)) {}

  // Null for a constant.
  Graph* graph() const { return a_impl->graph(); }
  // True for a constant.
  bool isAssigned() const { return a_impl->isAssigned(); }
  // The constant, or the variable's value (asserts when it has none).
  double const& value() const { return a_impl->value(); }
  // Empty for a constant.
  DoubleVariablePtr variable() const { return a_impl->variable(); }

  DoubleConstOrVariable& operator*=(DoubleConstOrVariable const& p);
  // Asserts "p.variable() || (p.value() != 0.)" for a division by the constant 0 (0 / 0 is 0).
  DoubleConstOrVariable& operator/=(DoubleConstOrVariable const& p);

 private:
  boost::shared_ptr<Impl> a_impl;
};

DoubleConstOrVariable operator+(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);
DoubleConstOrVariable operator-(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);
DoubleConstOrVariable operator*(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);
DoubleConstOrVariable operator/(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);

DoubleConstOrVariable combineAdditive(DoubleConstOrVariable const& p_left,
                                      DoubleConstOrVariable const& p_right, bool p_minus);
DoubleConstOrVariable combineMultiplicative(DoubleConstOrVariable const& p_left,
                                            DoubleConstOrVariable const& p_right, bool p_divide);

// a < b, a > b, a = b: a variable difference is narrowed (b - a >= 0, a - b >= 0, a - b = 0);
// a constant difference is asserted (> 0, > 0, == 0).
void requireLess(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);
void requireGreater(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);
void requireEqual(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b);

}  // namespace continuous
}  // namespace constraint
