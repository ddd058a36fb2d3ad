#pragma once
// The formula leaf that reads one attribute of the object.

#include <memory>
#include <string>
#include <typeinfo>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

template <class T>
class AttributeFormula : public TypedFormula<T> {
 public:
  explicit AttributeFormula(Attribute const* p_attribute)
      : a_attribute(p_attribute),
        a_reader(p_attribute && typeid(*p_attribute) == typeid(StoredAttribute)
                     ? dynamic_cast<CppType<T> const*>(p_attribute->get_type())
                     : nullptr) {}

  // The attribute's text, unformatted.
  std::wstring formattedValue(CRhinoObject const* p_object, boost::wformat) const override {
    return a_attribute->valueString(p_object);
  }
  std::wstring valueString(CRhinoObject const* p_object) const override {
    return a_attribute->valueString(p_object);
  }
  std::wstring text() const override { return a_attribute->get_name(); }
  Type const* type() const override { return a_attribute->get_type(); }
  TypedValuePtr typedValue(CRhinoObject const* p_object) const override {
    return a_attribute->typedValue(p_object);
  }
  // A typed value of another class is the assertion "l_return".
  T value(CRhinoObject const* p_object) const override {
    // A stored value is its text read by its type, as its typed value is.
    if (a_reader) return a_reader->read(a_attribute->valueString(p_object));
    TypedValuePtr const l_value = a_attribute->typedValue(p_object);
    auto const* l_return = dynamic_cast<C_TypedValue<T> const*>(l_value.get());
    TW_ASSERT(l_return);
    return l_return->a_value;
  }
  int precedence() const override { return 3; }

  Attribute const* get_attribute() const { return a_attribute; }

 private:
  Attribute const* a_attribute;
  CppType<T> const* a_reader;  // the native type of a stored attribute, else null
};

}  // namespace sdk
}  // namespace attribute
