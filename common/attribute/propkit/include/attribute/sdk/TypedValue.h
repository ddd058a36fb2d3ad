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

  T a_value;
};

}  // namespace sdk
}  // namespace attribute
