#pragma once
// Inner attributes: read-only values computed by a function of the object at every read,
// typed by the built-in type of T (Type::Init must have run: else the assertion "a_type").

#include <memory>
#include <string>

#include <boost/function.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Type.h"

namespace attribute {
namespace sdk {

template <class T>
class InnerAttribute : public Attribute {
 public:
  typedef boost::function<T(CRhinoObject const*)> ValueFunction;

  InnerAttribute(std::wstring const& p_name, Population* p_population, ValueFunction p_function)
      : Attribute(p_name, p_population, CppType<T>::Get(), false, nullptr),
        a_function(std::move(p_function)) {}

  std::wstring formattedValue(CRhinoObject const* p_object,
                              boost::wformat p_format) const override {
    p_format % formatArgument(a_function(p_object));
    return p_format.str();
  }
  std::wstring valueString(CRhinoObject const* p_object) const override {
    return valueText(a_function(p_object));
  }
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override {
    return std::make_shared<C_TypedValue<T>>(a_function(p_object));
  }
  bool setValue(CRhinoObject*, std::wstring const&) const override { return false; }

 private:
  ValueFunction a_function;
};

}  // namespace sdk
}  // namespace attribute
