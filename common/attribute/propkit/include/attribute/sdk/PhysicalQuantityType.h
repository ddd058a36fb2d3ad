#pragma once
// The physical-quantity types "angle", "length", "mass", "lineic-mass" and "pressure".
//
// A value text is a real number, optional blanks and a unit symbol (case-sensitive, the
// longest symbol that begins the rest); what follows the symbol is ignored. The value is held
// in the type's internal unit, so texts in different units compare correctly. Symbols:
//   angle       deg
//   length      m dm cm mm in
//   mass        kg hg g
//   lineic-mass every mass symbol, "/" and a length symbol (kg/m, g/mm, hg/in, ...)
//   pressure    bar Pa

#include <string>

#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/Type.h"

namespace attribute {
namespace sdk {

template <class Q>
class PhysicalQuantityType : public CppType<Q> {
 public:
  explicit PhysicalQuantityType(std::wstring const& p_name) : CppType<Q>(p_name) {}

  void check(std::wstring const& p_text) const override;
  Formula* newAttributeFormula(Attribute const* p_attribute) const override;
  bool lowerThan(std::wstring const& a, std::wstring const& b) const override;
  TypedValuePtr typedValue(std::wstring const& p_text) const override;

 protected:
  Q fromString(std::wstring const& p_text) const override;
};

extern template class PhysicalQuantityType<Angle>;
extern template class PhysicalQuantityType<Length>;
extern template class PhysicalQuantityType<Mass>;
extern template class PhysicalQuantityType<LineicMass>;
extern template class PhysicalQuantityType<Pressure>;

}  // namespace sdk
}  // namespace attribute
