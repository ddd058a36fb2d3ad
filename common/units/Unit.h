#pragma once
// units::Unit: the size of one unit, made from its symbol. The longest symbol that begins the
// text is taken and the rest of the text is ignored ("mmx" is the millimetre); a text that
// begins with no symbol raises the assertion "l_status".

#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/spirit/include/qi_parse.hpp>

#include "common/core/TW_error.h"
#include "common/units/Symbols.h"

namespace units {

template <class Q>
struct Unit;

template <>
struct Unit<Length> {
  Length a_unit;

  Unit() : a_unit(0.0 * boost::units::si::meters) {}
  explicit Unit(Length const& p_unit) : a_unit(p_unit) {}
  explicit Unit(std::wstring const& p_symbol) : a_unit(0.0 * boost::units::si::meters) {
    auto l_first = p_symbol.begin();
    bool const l_status =
        boost::spirit::qi::parse(l_first, p_symbol.end(), Symbols<Length>::Get_Instance(), a_unit);
    TW_ASSERT(l_status);
  }

  bool operator==(Unit const& p) const { return a_unit == p.a_unit; }
};

// Property-tree translator: a unit from its symbol; failures are the assertion above.
template <class Q>
struct UnitTranslator {
  typedef std::wstring internal_type;
  typedef Unit<Q> external_type;
  boost::optional<Unit<Q>> get_value(std::wstring const& p) const { return Unit<Q>(p); }
};

}  // namespace units

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, ::units::Unit<::units::Length>> {
  typedef ::units::UnitTranslator<::units::Length> type;
};
}  // namespace property_tree
}  // namespace boost
