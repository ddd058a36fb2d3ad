#pragma once
// Enumerations: types whose values are a fixed, ordered list of literal texts.
//
// A text is a value when it equals a literal exactly; values order by the position of their
// first occurrence in the list. A text that is no literal is the assertion "l_it != l_last"
// (not attribute::sdk::Error). Enumerations cannot be read by formulas. The widget creator is
// made on the first request and released with the enumeration.

#include <list>
#include <memory>
#include <string>

#include "attribute/sdk/Type.h"

namespace attribute {
namespace sdk {

class Enumeration : public Type {
 public:
  typedef std::list<std::wstring> Literals;

  // Registers the name among the types (a taken name throws the duplicate-key error).
  Enumeration(std::wstring const& p_name, Literals const& p_literals);
  ~Enumeration() override;

  WidgetCreator const* widgetCreator() const override;
  void check(std::wstring const& p_text) const override;
  // Always the assertion "0".
  Formula* newAttributeFormula(Attribute const* p_attribute) const override;
  bool lowerThan(std::wstring const& a, std::wstring const& b) const override;
  TypedValuePtr typedValue(std::wstring const& p_text) const override;

  Literals const& literals() const { return a_literals; }

 private:
  Literals a_literals;
  mutable std::unique_ptr<WidgetCreator> a_widgetCreator;
};

}  // namespace sdk
}  // namespace attribute
