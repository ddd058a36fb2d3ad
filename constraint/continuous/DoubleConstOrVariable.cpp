/*
 * Builds arithmetic over operands that are each a plain number or a solver variable. Two constants
 * are folded at once; when a variable takes part, the expression becomes a sum or product
 * constraint in a graph, unless a neutral, zero or repeated operand settles it beforehand. The
 * operators pass through combineAdditive and combineMultiplicative to combine(), and the require
 * functions reduce a comparison to a test on a difference. A null variable() marks a constant
 * throughout.
 */
#include "constraint/continuous/DoubleConstOrVariable.h"

#include "constraint/continuous/NAryOperationConstraint.h"
#include "constraint/continuous/RelationalDoubleConstraint.h"

#include "common/core/TW_error.h"

#include <boost/make_shared.hpp>

namespace constraint {
namespace continuous {

namespace {

class ConstantDCOV final : public DoubleConstOrVariable::Impl {
 public:
  explicit ConstantDCOV(double p_value) : a_value(p_value) {}
  Graph* graph() const override { return nullptr; }
  bool isAssigned() const override { return true; }
  double const& value() const override { return a_value; }
  DoubleVariablePtr variable() const override { return DoubleVariablePtr(); }

 private:
  double a_value;
};

class VariableDCOV final : public DoubleConstOrVariable::Impl {
 public:
  explicit VariableDCOV(DoubleVariablePtr const& p_variable) : a_variable(p_variable) {}
  Graph* graph() const override { return a_variable->graph(); }
  bool isAssigned() const override { return a_variable->isAssigned(); }
  double const& value() const override { return a_variable->value(); }
  DoubleVariablePtr variable() const override { return a_variable; }

 private:
  DoubleVariablePtr a_variable;
};

bool isConstant(DoubleConstOrVariable const& p, double p_c) {
  // The variable test comes first, so value() is not asked of a variable, which may have none yet.
  return !p.variable() && p.value() == p_c;
}

// p_inverse marks the right operand as subtracted or divided. Constants gather in one number and
// variables go into a map with that flag: 3 - x gives the constant 3 and x flagged true, while 6 /
// 2 gives 1 * 6 / 2 = 3 and no variable. The operands must not be the same variable, because the
// map would keep a single entry for both.
template <class C>
DoubleConstOrVariable combine(DoubleConstOrVariable const& p_left,
                              DoubleConstOrVariable const& p_right, bool p_inverse,
                              double p_neutral, double (*p_op)(double, double),
                              double (*p_inv)(double, double)) {
  NAryOperationConstraint_Base::Arguments l_arguments;
  l_arguments.constant = p_neutral;
  Graph* l_graph = nullptr;
  if (DoubleVariablePtr const l_var = p_left.variable()) {
    l_arguments.variables[l_var] = false;
    l_graph = l_var->graph();
  } else {
    // A neutral left operand drops out only without inversion: 0 + x is x, but 0 - x is not.
    if (!p_inverse && p_left.value() == p_neutral) return p_right;
    l_arguments.constant = p_op(l_arguments.constant, p_left.value());
  }
  if (DoubleVariablePtr const l_var = p_right.variable()) {
    l_arguments.variables[l_var] = p_inverse;
    TW_ASSERT(!l_graph || l_var->graph());
    l_graph = l_var->graph();
  } else {
    if (p_right.value() == p_neutral) return p_left;
    l_arguments.constant = (p_inverse ? p_inv : p_op)(l_arguments.constant, p_right.value());
  }
  if (l_arguments.variables.empty()) return DoubleConstOrVariable(l_arguments.constant);
  TW_ASSERT(l_graph);
  return DoubleConstOrVariable(resultOf<C>(l_arguments, *l_graph));
}

double add(double a, double b) { return a + b; }
double sub(double a, double b) { return a - b; }
double mul(double a, double b) { return a * b; }
double div(double a, double b) { return a / b; }

bool sameVariable(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b) {
  DoubleVariablePtr const l_a = p_a.variable(), l_b = p_b.variable();
  return l_a && l_a == l_b;
}

}  // namespace

DoubleConstOrVariable::DoubleConstOrVariable(double p_value)
    : a_impl(boost::make_shared<ConstantDCOV>(p_value)) {}

DoubleConstOrVariable::DoubleConstOrVariable(DoubleVariablePtr const& p_variable)
    : a_impl(boost::make_shared<VariableDCOV>(p_variable)) {
  TW_ASSERT(p_variable);
}

DoubleConstOrVariable combineAdditive(DoubleConstOrVariable const& p_left,
                                      DoubleConstOrVariable const& p_right, bool p_minus) {
  // x + x becomes 2 * x and x - x the constant 0, since combine() cannot take one variable twice.
  if (sameVariable(p_left, p_right)) {
    if (p_minus) return DoubleConstOrVariable(0.);
    return combineMultiplicative(DoubleConstOrVariable(2.), p_left, false);
  }
  return combine<SumConstraint>(p_left, p_right, p_minus, 0., &add, &sub);
}

DoubleConstOrVariable combineMultiplicative(DoubleConstOrVariable const& p_left,
                                            DoubleConstOrVariable const& p_right, bool p_divide) {
  if (sameVariable(p_left, p_right))
    throw TW_error::TW_Exception(L"distinct operands", TW_WIDEN(__FILE__), __LINE__);
  return combine<ProductConstraint>(p_left, p_right, p_divide, 1., &mul, &div);
}

DoubleConstOrVariable& DoubleConstOrVariable::operator*=(DoubleConstOrVariable const& p) {
  // A constant 0 absorbs the other operand, so no constraint is created even when that operand is
  // a variable.
  if (isConstant(*this, 0.) || isConstant(p, 0.))
    *this = DoubleConstOrVariable(0.);
  else
    *this = combineMultiplicative(*this, p, false);
  return *this;
}

DoubleConstOrVariable& DoubleConstOrVariable::operator/=(DoubleConstOrVariable const& p) {
  if (isConstant(*this, 0.)) {
    *this = DoubleConstOrVariable(0.);
    return *this;
  }
  // Only a constant divisor can be tested here; a variable may not have a value yet.
  TW_ASSERT(p.variable() || (p.value() != 0.));
  *this = combineMultiplicative(*this, p, true);
  return *this;
}

DoubleConstOrVariable operator+(DoubleConstOrVariable const& p_a,
                                DoubleConstOrVariable const& p_b) {
  return combineAdditive(p_a, p_b, false);
}

DoubleConstOrVariable operator-(DoubleConstOrVariable const& p_a,
                                DoubleConstOrVariable const& p_b) {
  return combineAdditive(p_a, p_b, true);
}

DoubleConstOrVariable operator*(DoubleConstOrVariable const& p_a,
                                DoubleConstOrVariable const& p_b) {
  DoubleConstOrVariable l_result(p_a);
  return l_result *= p_b;
}

DoubleConstOrVariable operator/(DoubleConstOrVariable const& p_a,
                                DoubleConstOrVariable const& p_b) {
  DoubleConstOrVariable l_result(p_a);
  return l_result /= p_b;
}

// a < b is treated as b - a > 0. requireLess(2, 5) checks 3 > 0 at once; with a constant 0 for a
// and a variable b, the difference is b itself and the inequation is posted on it directly.
void requireLess(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b) {
  DoubleConstOrVariable const l_operand = p_b - p_a;
  if (DoubleVariablePtr const l_var = l_operand.variable())
    postInequation(l_var);
  else
    TW_ASSERT(l_operand.value() > 0.);
}

void requireGreater(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b) {
  DoubleConstOrVariable const l_operand = p_a - p_b;
  if (DoubleVariablePtr const l_var = l_operand.variable())
    postInequation(l_var);
  else
    TW_ASSERT(l_operand.value() > 0.);
}

// Constants must match exactly, without tolerance. Comparing a variable with itself gives the
// constant 0 and passes without posting an equation.
void requireEqual(DoubleConstOrVariable const& p_a, DoubleConstOrVariable const& p_b) {
  DoubleConstOrVariable const l_operand = p_a - p_b;
  if (DoubleVariablePtr const l_var = l_operand.variable())
    postEquation(l_var);
  else
    TW_ASSERT(l_operand.value() == 0.);
}

}  // namespace continuous
}  // namespace constraint
