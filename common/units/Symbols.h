#pragma once
// The table of length-unit symbols ("m", "dm", "cm", "mm", "in"), matched case-sensitively,
// the longest symbol first.

#include <boost/spirit/include/qi_symbols.hpp>
#include <boost/units/quantity.hpp>
#include <boost/units/systems/si/length.hpp>

namespace units {

typedef boost::units::quantity<boost::units::si::length> Length;

template <class Q>
struct Symbols;

template <>
struct Symbols<Length> : boost::spirit::qi::symbols<wchar_t, Length> {
  Symbols() : boost::spirit::qi::symbols<wchar_t, Length>(std::string("symbols")) {
    add(L"m", 1.0 * boost::units::si::meters);
    add(L"dm", 0.1 * boost::units::si::meters);
    add(L"cm", 0.01 * boost::units::si::meters);
    add(L"mm", 0.001 * boost::units::si::meters);
    add(L"in", 0.0254 * boost::units::si::meters);
  }

  // The table built on first use, kept for the life of the process.
  static Symbols const& Get_Instance() {
    static Symbols const l_symbols;
    return l_symbols;
  }
};

}  // namespace units
