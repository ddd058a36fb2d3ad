#pragma once
// The native value types of the physical-quantity types and their text forms.
//
// Each quantity holds one double in its internal unit: degrees, metres, kilograms, kilograms
// per metre, pascals.

#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/lexical_cast.hpp>
#include <boost/units/quantity.hpp>
#include <boost/units/systems/angle/degrees.hpp>
#include <boost/units/systems/si/length.hpp>
#include <boost/units/systems/si/mass.hpp>
#include <boost/units/systems/si/pressure.hpp>

#include "attribute/sdk/Numbers.h"

namespace attribute {
namespace sdk {

typedef boost::units::derived_dimension<boost::units::mass_base_dimension, 1,
                                        boost::units::length_base_dimension, -1>::type
    lineic_mass_dimension;
typedef boost::units::unit<lineic_mass_dimension, boost::units::si::system> lineic_mass;

typedef boost::units::quantity<boost::units::degree::plane_angle> Angle;
typedef boost::units::quantity<boost::units::si::length> Length;
typedef boost::units::quantity<boost::units::si::mass> Mass;
typedef boost::units::quantity<lineic_mass> LineicMass;
typedef boost::units::quantity<boost::units::si::pressure> Pressure;

// The symbol of the internal unit.
template <class Q>
struct UnitSymbol;
template <>
struct UnitSymbol<Angle> {
  static wchar_t const* get() { return L"deg"; }
};
template <>
struct UnitSymbol<Length> {
  static wchar_t const* get() { return L"m"; }
};
template <>
struct UnitSymbol<Mass> {
  static wchar_t const* get() { return L"kg"; }
};
template <>
struct UnitSymbol<LineicMass> {
  static wchar_t const* get() { return L"kg/m"; }
};
template <>
struct UnitSymbol<Pressure> {
  static wchar_t const* get() { return L"Pa"; }
};

// A quantity written as its number (with the stream's settings), a blank and the symbol of
// its internal unit. This is what a format directive applies to.
template <class Q>
struct QuantityOutput {
  Q a_value;
};
template <class Q>
std::wostream& operator<<(std::wostream& p_out, QuantityOutput<Q> const& p) {
  return p_out << p.a_value.value() << L' ' << UnitSymbol<Q>::get();
}

// What a value of T gives to a Boost.Format object.
template <class T>
inline T const& formatArgument(T const& p) {
  return p;
}
template <class Unit>
inline QuantityOutput<boost::units::quantity<Unit>> formatArgument(
    boost::units::quantity<Unit> const& p) {
  return {p};
}

// The text of a computed value: a number as up to 17 significant digits ("inf", "nan"), a
// text unchanged, a quantity as its number in six significant digits, a blank and its symbol.
inline std::wstring valueText(double p) { return numbers::doubleText(p); }
inline std::wstring valueText(int p) { return boost::lexical_cast<std::wstring>(p); }
inline std::wstring valueText(std::wstring const& p) { return p; }
template <class Unit>
std::wstring valueText(boost::units::quantity<Unit> const& p) {
  std::wostringstream l_out;
  l_out.imbue(std::locale::classic());
  l_out << formatArgument(p);
  return l_out.str();
}

}  // namespace sdk
}  // namespace attribute
