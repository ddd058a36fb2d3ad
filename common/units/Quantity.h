#pragma once
// A length written with its unit: a real number, optional white space, then a unit symbol
// (114.3 mm, 4.5in, 0.1143 m). Characters after the symbol are not examined. A text that does
// not match raises units::QuantityParsingFailure holding the whole text.

#include <cstdlib>
#include <string>

#include <boost/optional.hpp>
#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/spirit/include/qi.hpp>

#include "common/core/Translation.h"
#include "common/units/Symbols.h"

namespace units {

// The text that the grammar did not match.
struct QuantityParsingFailure {
  std::wstring a_text;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<QuantityParsingFailure> const g_parsingFailureText{
    [](QuantityParsingFailure const& p) {
      return L"The text '" + p.a_text + L"' is not a quantity with a unit.";
    }};
}  // namespace detail

namespace detail {
// The number of a text that the real-number parser accepted, correctly rounded (the parser's
// own conversion may be one unit in the last place off).
inline double exactNumber(std::wstring const& p) {
  std::string const l_text(p.begin(), p.end());  // the accepted syntax is plain ASCII
  return std::strtod(l_text.c_str(), nullptr);
}

template <class Q>
Q scaled(std::wstring const& p_number, Q const& p_unit) {
  return exactNumber(p_number) * p_unit;
}
}  // namespace detail

// number >> *space >> symbol; the value is the number times the symbol's length.
template <class Iterator, class Q = Length>
struct ValueWithUnitGrammar : boost::spirit::qi::grammar<Iterator, Q()> {
  ValueWithUnitGrammar() : ValueWithUnitGrammar::base_type(a_rule) {
    namespace qi = boost::spirit::qi;
    a_rule = (qi::as_wstring[qi::raw[qi::double_]] >> qi::omit[*qi::standard_wide::space] >>
              a_symbols)[qi::_val = boost::phoenix::bind(&detail::scaled<Q>, qi::_1, qi::_2)];
  }

  Symbols<Q> a_symbols;
  boost::spirit::qi::rule<Iterator, Q()> a_rule;
};

// The length of the text (see above).
inline Length parseLength(std::wstring const& p) {
  ValueWithUnitGrammar<std::wstring::const_iterator> const l_grammar;
  auto l_first = p.begin();
  Length l_value;
  if (!boost::spirit::qi::parse(l_first, p.end(), l_grammar, l_value))
    throw QuantityParsingFailure{p};
  return l_value;
}

// Property-tree translator of a length with its unit (reading only).
struct LengthTranslator {
  typedef std::wstring internal_type;
  typedef Length external_type;
  boost::optional<Length> get_value(std::wstring const& p) const { return parseLength(p); }
};

}  // namespace units

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, ::units::Length> {
  typedef ::units::LengthTranslator type;
};
}  // namespace property_tree
}  // namespace boost
