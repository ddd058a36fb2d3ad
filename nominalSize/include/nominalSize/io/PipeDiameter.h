#pragma once
// The XML form of a pipe section in the pipe-classes file: a pipe element gives two of "OD",
// "ID" and "thickness"; its pipe class may fix the unit of each ("OD-unit", "ID-unit",
// "thickness-unit", unit symbols m, dm, cm, mm, in). A dimension with a fixed unit is a plain
// number; without one it carries its unit (114.3 mm, 4.5in).
//
// Lifetime: the Parameter and the reader register items that refer to them with the
// element's parser, so both must outlive the parser's run.

#include <memory>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>

#include "common/units/Unit.h"
#include "nominalSize/Key.h"
#include "nominalSize/PipeDiameter.h"

namespace xml {
class AttributeParser;
}

namespace nominalSize {
namespace io {

class PipeDiameter {
 public:
  typedef units::Unit<Length> Unit;

  // The units a pipe class fixes, known once its element has been parsed.
  struct Parameter {
    explicit Parameter(xml::AttributeParser& p_parser);
    boost::optional<Unit> a_ODunit;
    boost::optional<Unit> a_IDunit;
    boost::optional<Unit> a_thicknessUnit;
  };

  // The source of one dimension's value.
  struct ValueWithOptionalFixedUnit {
    virtual void declare(std::wstring const& p_name, xml::AttributeParser& p_parser) = 0;
    virtual boost::optional<Length> get() const = 0;
    virtual ~ValueWithOptionalFixedUnit() = default;
  };

  // Nothing to read, nothing to write.
  PipeDiameter();
  // Declares "OD", "ID" and "thickness", each a plain number when the parameter fixes its
  // unit (xml::ParseError from create() when the text is no number), else a length with its
  // unit (units::QuantityParsingFailure while the parser runs when it does not match).
  PipeDiameter(xml::AttributeParser& p_parser, Parameter const& p_parameter);
  // Remembers the diameter for toTree.
  explicit PipeDiameter(nominalSize::PipeDiameter const& p_diameter);
  // The three dimensions given directly (a table's columns), each possibly unset.
  PipeDiameter(boost::optional<Length> const& p_outsideD, boost::optional<Length> const& p_insideD,
               boost::optional<Length> const& p_thickness);
  ~PipeDiameter();

  // The diameter from exactly two of the three dimensions; xml::ParseError naming the ones
  // given otherwise. Each length given must be plausible (plausibleLength), and the wall
  // thinner than half the outside diameter: xml::ParseError naming the field and the rule.
  nominalSize::PipeDiameter create();

  // A diameter whose inside or outside diameter lies outside [DN / 10, 10 DN] becomes
  // (1.1 DN, 1.05 DN, 0.025 DN); true when it was repaired.
  static bool Fix(nominalSize::PipeDiameter& p_diameter, nominalSize::Key const& p_key);

  // The attributes "OD" and "ID" of the remembered diameter, in metres with the unit "m", as
  // the shortest text that reads back to the same number (0.1143 m).
  void toTree(boost::property_tree::wptree& p_node) const;

 private:
  std::unique_ptr<ValueWithOptionalFixedUnit> a_outsideSource;
  std::unique_ptr<ValueWithOptionalFixedUnit> a_insideSource;
  std::unique_ptr<ValueWithOptionalFixedUnit> a_thicknessSource;
  boost::optional<Length> a_outsideD;
  boost::optional<Length> a_insideD;
  boost::optional<Length> a_thickness;
  nominalSize::PipeDiameter const* a_written;
};

// A length as the shortest text that reads back to the same number of metres, a blank and
// "m".
std::wstring lengthText(Length const& p);

// The longest length a catalog gives (a diameter, a wall, a bend radius, a port's distance).
constexpr double g_longestLength = 1000.0;  // metres

// Whether the catalog's length is positive, finite and at most g_longestLength.
inline bool plausibleLength(Length const& p) {
  return p.value() > 0.0 && p.value() <= g_longestLength;  // NaN fails both
}

// "the field 'NAME' holds TEXT: WHAT must be a positive length of at most 1000 m." (TEXT the
// length's text, or p_text when given), the message of a length refused by plausibleLength.
std::wstring lengthRule(std::wstring const& p_field, std::wstring const& p_what, Length const& p,
                        std::wstring const& p_text = std::wstring());

}  // namespace io
}  // namespace nominalSize
