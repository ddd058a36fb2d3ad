/*
 * Reads attribute text as C++ values: plain numbers and strings through StandardType, numbers with
 * a unit through PhysicalQuantityType. In both, fromString is the one reader; check runs it for
 * its exception alone, while lowerThan and typedValue use its result, so the three accept the same
 * text. The unit tables are built on first use and then shared. The explicit instantiations list
 * the supported types; since the member templates are defined here, a new type must be added to
 * them.
 */
#include <boost/lexical_cast.hpp>
#include <boost/spirit/include/qi.hpp>

#include "attribute/sdk/AttributeFormula.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Numbers.h"
#include "attribute/sdk/PhysicalQuantityType.h"
#include "attribute/sdk/StandardType.h"
#include "common/units/Symbols.h"

namespace attribute {
namespace sdk {

// Standard types.

template <class T>
T StandardType<T>::fromString(std::wstring const& p_text) const {
  if constexpr (std::is_same<T, std::wstring>::value) {
    return p_text;
  } else if constexpr (std::is_same<T, double>::value) {
    double l_value = 0.;
    // readDouble expects a decimal point whatever the locale and takes the whole text or nothing,
    // so "1,5" is refused.
    if (!numbers::readDouble(p_text, l_value))
      throw Error{incompatibleValueMessage(p_text, this->name())};
    return l_value;
  } else {
    try {
      // The whole text must convert: for an int "12" gives 12, while "12.5" and "12 " are refused.
      return boost::lexical_cast<T>(p_text);
    } catch (boost::bad_lexical_cast const&) {
      throw Error{incompatibleValueMessage(p_text, this->name())};
    }
  }
}

template <class T>
void StandardType<T>::check(std::wstring const& p_text) const {
  fromString(p_text);
}

template <class T>
Formula* StandardType<T>::newAttributeFormula(Attribute const* p_attribute) const {
  return new AttributeFormula<T>(p_attribute);
}

template <class T>
bool StandardType<T>::lowerThan(std::wstring const& a, std::wstring const& b) const {
  T const l_a = fromString(a);
  T const l_b = fromString(b);
  // Compares the values read, so for int "9" comes before "10", which text order would reverse.
  return detail::Order<T>::less(l_a, l_b);
}

template <class T>
TypedValuePtr StandardType<T>::typedValue(std::wstring const& p_text) const {
  return std::make_shared<C_TypedValue<T>>(fromString(p_text));
}

template class StandardType<double>;
template class StandardType<int>;
template class StandardType<std::wstring>;

// Physical quantities.

namespace {
namespace qi = boost::spirit::qi;
namespace si = boost::units::si;

template <class Q>
struct SymbolTable : qi::symbols<wchar_t, Q> {};

SymbolTable<Mass> const& massSymbols() {
  static SymbolTable<Mass> const l_table = [] {
    SymbolTable<Mass> l;
    l.add(L"kg", 1.0 * si::kilograms);
    l.add(L"hg", 0.1 * si::kilograms);
    l.add(L"g", 0.001 * si::kilograms);
    return l;
  }();
  return l_table;
}

// Declared without a body, so a quantity that has no specialization below fails to build instead
// of going without units.
template <class Q>
SymbolTable<Q> const& symbols();

template <>
SymbolTable<Angle> const& symbols<Angle>() {
  static SymbolTable<Angle> const l_table = [] {
    SymbolTable<Angle> l;
    l.add(L"deg", 1.0 * boost::units::degree::degrees);
    return l;
  }();
  return l_table;
}

template <>
SymbolTable<Length> const& symbols<Length>() {
  static SymbolTable<Length> const l_table = [] {
    SymbolTable<Length> l;
    // The length symbols are copied from the shared registry once, on first use; this table does
    // not follow later changes there.
    units::Symbols<units::Length>::Get_Instance().for_each(
        [&l](std::wstring const& p_symbol, units::Length const& p_value) {
          l.add(p_symbol.c_str(), p_value);
        });
    return l;
  }();
  return l_table;
}

template <>
SymbolTable<Mass> const& symbols<Mass>() {
  return massSymbols();
}

// Every mass symbol, "/" and a length symbol, valued mass / length.
template <>
SymbolTable<LineicMass> const& symbols<LineicMass>() {
  static SymbolTable<LineicMass> const l_table = [] {
    SymbolTable<LineicMass> l;
    massSymbols().for_each([&l](std::wstring const& p_mass, Mass const& p_massValue) {
      symbols<Length>().for_each([&](std::wstring const& p_length, Length const& p_lengthValue) {
        // The quotient of the two stored numbers: with 0.001 for "g" and a length symbol valued
        // 0.001 it is 1.
        double const l_value = p_massValue.value() / p_lengthValue.value();
        l.add((p_mass + L"/" + p_length).c_str(), LineicMass::from_value(l_value));
      });
    });
    return l;
  }();
  return l_table;
}

template <>
SymbolTable<Pressure> const& symbols<Pressure>() {
  static SymbolTable<Pressure> const l_table = [] {
    SymbolTable<Pressure> l;
    l.add(L"bar", 100000.0 * si::pascals);
    l.add(L"Pa", 1.0 * si::pascals);
    return l;
  }();
  return l_table;
}
}  // namespace

template <class Q>
Q PhysicalQuantityType<Q>::fromString(std::wstring const& p_text) const {
  double l_number = 0.;
  Q l_unit;
  auto l_first = p_text.begin();
  // Blanks between number and symbol are optional, and omit keeps them out of the results, leaving
  // number and unit to fill the two variables. "2.5 g" and "2.5g" both give 2.5 * 0.001 = 0.0025
  // kg. The symbol itself is required, so a mass of "5" is refused.
  bool const l_status = qi::parse(
      l_first, p_text.end(), qi::double_ >> qi::omit[*qi::standard_wide::space] >> symbols<Q>(),
      l_number, l_unit);
  if (!l_status) throw Error{incompatibleValueMessage(p_text, this->name())};
  return Q::from_value(l_number * l_unit.value());
}

template <class Q>
void PhysicalQuantityType<Q>::check(std::wstring const& p_text) const {
  fromString(p_text);
}

template <class Q>
Formula* PhysicalQuantityType<Q>::newAttributeFormula(Attribute const* p_attribute) const {
  return new AttributeFormula<Q>(p_attribute);
}

template <class Q>
bool PhysicalQuantityType<Q>::lowerThan(std::wstring const& a, std::wstring const& b) const {
  Q const l_a = fromString(a);
  Q const l_b = fromString(b);
  return detail::Order<Q>::less(l_a, l_b);
}

template <class Q>
TypedValuePtr PhysicalQuantityType<Q>::typedValue(std::wstring const& p_text) const {
  return std::make_shared<C_TypedValue<Q>>(fromString(p_text));
}

template class PhysicalQuantityType<Angle>;
template class PhysicalQuantityType<Length>;
template class PhysicalQuantityType<Mass>;
template class PhysicalQuantityType<LineicMass>;
template class PhysicalQuantityType<Pressure>;

}  // namespace sdk
}  // namespace attribute
