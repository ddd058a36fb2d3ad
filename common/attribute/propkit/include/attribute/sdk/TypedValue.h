#pragma once
// Typed values: a value text read into its native form so that it can be ordered against
// another value read by the same type.
//
// Typed values are made straight into a shared pointer of their concrete class, which
// destroys them; comparing values of two different classes is the assertion "l".

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <boost/operators.hpp>
#include <boost/units/quantity.hpp>

#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

class TypedValue : boost::less_than_comparable<TypedValue> {
 public:
  virtual bool operator<(TypedValue const& p_other) const = 0;
  // The number that the value orders as, given in the argument, and true, for values whose
  // order is that of one double each (a double that is not a number after every number); else
  // false. The base gives false.
  virtual bool orderNumber(double&) const { return false; }

 protected:
  TypedValue() = default;
  TypedValue(TypedValue const&) = default;
  TypedValue& operator=(TypedValue const&) = default;
  ~TypedValue() = default;
};

typedef std::shared_ptr<TypedValue> TypedValuePtr;

namespace detail {
// The order of native values. Numbers that are not a number order after every number and are
// equivalent among themselves, so that sorting keeps a strict weak order.
template <class T>
struct Order {
  static bool less(T const& a, T const& b) { return a < b; }
};
template <>
struct Order<double> {
  static bool less(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  }
};
template <class Unit>
struct Order<boost::units::quantity<Unit>> {
  static bool less(boost::units::quantity<Unit> const& a, boost::units::quantity<Unit> const& b) {
    return Order<double>::less(a.value(), b.value());
  }
};

// The double that a native value orders as, where every value of T has an exact one.
template <class T, class = void>
struct OrderNumber {
  static bool of(T const&, double&) { return false; }
};
template <class T>
struct OrderNumber<T, std::enable_if_t<std::is_floating_point<T>::value ||
                                       (std::is_integral<T>::value && sizeof(T) <= 4)>> {
  static bool of(T p, double& p_number) {
    p_number = static_cast<double>(p);
    return true;
  }
};
template <class Unit>
struct OrderNumber<boost::units::quantity<Unit>> {
  static bool of(boost::units::quantity<Unit> const& p, double& p_number) {
    p_number = p.value();
    return true;
  }
};
}  // namespace detail

template <class T>
struct C_TypedValue final : public TypedValue {
  explicit C_TypedValue(T const& p_value) : a_value(p_value) {}

  bool operator<(TypedValue const& p_other) const override {
    // The class is final: its type id alone tells.
    C_TypedValue const* l = typeid(p_other) == typeid(C_TypedValue)
                                ? static_cast<C_TypedValue const*>(&p_other)
                                : nullptr;
    TW_ASSERT(l);
    return detail::Order<T>::less(a_value, l->a_value);
  }
  bool orderNumber(double& p_number) const override {
    return detail::OrderNumber<T>::of(a_value, p_number);
  }

  T a_value;
};

}  // namespace sdk
}  // namespace attribute
