#pragma once
// The standard types "double", "integer" and "string".
//
// "integer" and "double" read their texts as boost::lexical_cast does (the whole text, no
// blanks; numbers in the classic locale); "string" takes any text as it is. A text that does
// not read throws attribute::sdk::Error. Orders: integers and doubles numerically (a double
// that is not a number orders after every number), texts by character codes.

#include <string>

#include "attribute/sdk/Type.h"

namespace attribute {
namespace sdk {

template <class T>
class StandardType : public CppType<T> {
 public:
  explicit StandardType(std::wstring const& p_name) : CppType<T>(p_name) {}

  void check(std::wstring const& p_text) const override;
  Formula* newAttributeFormula(Attribute const* p_attribute) const override;
  bool lowerThan(std::wstring const& a, std::wstring const& b) const override;
  TypedValuePtr typedValue(std::wstring const& p_text) const override;

 protected:
  T fromString(std::wstring const& p_text) const override;
};

extern template class StandardType<double>;
extern template class StandardType<int>;
extern template class StandardType<std::wstring>;

}  // namespace sdk
}  // namespace attribute
