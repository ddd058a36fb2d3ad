#pragma once
// Operations between types: for each of "+", "-", "*" and "/" (Boost.Lambda action tags) a
// registry keyed by the pair (left operand type, right operand type) whose entries build the
// typed operation node. A pair without entry has no operation: the lookup throws
// instance::detail::indexed_lookup_failure carrying the pair.
//
// Built in (Type::Init): the four operations on ("double", "double") giving "double", and
// ("length", "lineic-mass") and ("lineic-mass", "length") multiplied giving "mass".

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include <boost/lambda/lambda.hpp>

#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"
#include "common/instance/indexed.h"

namespace attribute {
namespace sdk {

typedef std::pair<Type const*, Type const*> TypePair;

// "(" left type name ", " right type name ")"
std::wostream& operator<<(std::wostream& p_out, TypePair const& p);

namespace detail {
template <class Action>
struct ActionOf;
template <>
struct ActionOf<boost::lambda::plus_action> {
  static wchar_t symbol() { return L'+'; }
  static int precedence() { return 1; }
  template <class A, class B>
  static auto apply(A const& a, B const& b) {
    return a + b;
  }
};
template <>
struct ActionOf<boost::lambda::minus_action> {
  static wchar_t symbol() { return L'-'; }
  static int precedence() { return 1; }
  template <class A, class B>
  static auto apply(A const& a, B const& b) {
    return a - b;
  }
};
template <>
struct ActionOf<boost::lambda::multiply_action> {
  static wchar_t symbol() { return L'*'; }
  static int precedence() { return 2; }
  template <class A, class B>
  static auto apply(A const& a, B const& b) {
    return a * b;
  }
};
template <>
struct ActionOf<boost::lambda::divide_action> {
  static wchar_t symbol() { return L'/'; }
  static int precedence() { return 2; }
  template <class A, class B>
  static auto apply(A const& a, B const& b) {
    return a / b;
  }
};

// The operand's text, in parentheses when it binds less than the node needs.
inline std::wstring operandText(Formula const& p_operand, int p_needed) {
  if (p_operand.precedence() < p_needed) return L"(" + p_operand.text() + L")";
  return p_operand.text();
}
}  // namespace detail

// An inner node: Action applied to the values of its two operands (in double arithmetic,
// quantities in their internal units; a division by zero gives an infinity or a NaN).
template <class Action, class R, class T1, class T2>
class Operation : public TypedFormula<R> {
 public:
  Operation(std::shared_ptr<TypedFormula<T1>> p_left, std::shared_ptr<TypedFormula<T2>> p_right)
      : a_left(std::move(p_left)), a_right(std::move(p_right)) {}

  R value(CRhinoObject const* p_object) const override {
    T1 const l_left = a_left->value(p_object);
    T2 const l_right = a_right->value(p_object);
    return R(detail::ActionOf<Action>::apply(l_left, l_right));
  }
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override {
    return std::make_shared<C_TypedValue<R>>(value(p_object));
  }
  std::wstring valueString(CRhinoObject const* p_object) const override {
    return valueText(value(p_object));
  }
  std::wstring formattedValue(CRhinoObject const* p_object,
                              boost::wformat p_format) const override {
    p_format % formatArgument(value(p_object));
    return p_format.str();
  }
  std::wstring text() const override {
    int const l_precedence = detail::ActionOf<Action>::precedence();
    return detail::operandText(*a_left, l_precedence) + L" " + detail::ActionOf<Action>::symbol() +
           L" " + detail::operandText(*a_right, l_precedence + 1);
  }
  Type const* type() const override { return CppType<R>::Get(); }
  int precedence() const override { return detail::ActionOf<Action>::precedence(); }

 private:
  std::shared_ptr<TypedFormula<T1>> a_left;
  std::shared_ptr<TypedFormula<T2>> a_right;
};

// An entry of the registry of Action.
template <class Action>
class OperationType : public instance::indexed<OperationType<Action>, TypePair, 0, 0> {
 public:
  typedef instance::common_indexed<OperationType<Action>, TypePair, 0, 0, 1> Registry;

  // Registers the entry; a taken key throws instance::indexed_duplicate_key of the registry.
  explicit OperationType(TypePair const& p_key)
      : instance::indexed<OperationType<Action>, TypePair, 0, 0>(p_key) {}
  ~OperationType() override = default;

  // A new node owned by the caller; operands whose class does not match the entry are the
  // assertions "l1" and "l2".
  virtual Formula* create(FormulaPtr const& p_left, FormulaPtr const& p_right) const = 0;
};

// The result value type of Action on T1 and T2.
template <class Action, class T1, class T2>
struct ResultOf {
  typedef double type;
};
template <>
struct ResultOf<boost::lambda::multiply_action, Length, LineicMass> {
  typedef Mass type;
};
template <>
struct ResultOf<boost::lambda::multiply_action, LineicMass, Length> {
  typedef Mass type;
};

template <class Action, class T1, class T2>
class C_OperationType : public OperationType<Action> {
 public:
  typedef typename ResultOf<Action, T1, T2>::type R;

  C_OperationType() : OperationType<Action>(TypePair(CppType<T1>::Get(), CppType<T2>::Get())) {}

  Formula* create(FormulaPtr const& p_left, FormulaPtr const& p_right) const override {
    auto l1 = std::dynamic_pointer_cast<TypedFormula<T1>>(p_left);
    TW_ASSERT(l1);
    auto l2 = std::dynamic_pointer_cast<TypedFormula<T2>>(p_right);
    TW_ASSERT(l2);
    return new Operation<Action, R, T1, T2>(l1, l2);
  }
};

}  // namespace sdk
}  // namespace attribute
