/*
 * Builds pipe diameters from any two of outside diameter, inside diameter and wall thickness,
 * checks them, and writes them back to XML. For reading, the constructor picks a source per field
 * and declares it to the parser; create() then fetches the lengths, validates them and derives the
 * third. An object made from plain lengths has no sources and goes through the same create(). An
 * object made from a finished diameter serves toTree() instead. Lengths are handled in metres
 * throughout.
 */
#include "nominalSize/io/PipeDiameter.h"

#include <charconv>

#include <boost/property_tree/ptree.hpp>

#include "common/core/TW_error.h"
#include "common/units/Quantity.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/ParseError.h"

namespace nominalSize {
namespace io {

namespace {

Length metres(double p) { return p * boost::units::si::meters; }

// A plain number times the unit the pipe class fixes.
class ValueWithUnit : public PipeDiameter::ValueWithOptionalFixedUnit {
 public:
  explicit ValueWithUnit(Length const& p_unit) : a_unit(p_unit) {}
  void declare(std::wstring const& p_name, xml::AttributeParser& p_parser) override {
    // Kept for the error message in get(), which must name the field.
    a_name = p_name;
    p_parser.add(p_name, a_text);
  }
  boost::optional<Length> get() const override {
    // An absent attribute is no error here; create() counts the fields and decides.
    if (!a_text) return boost::none;
    double l_value = 0;
    try {
      xml::AttributeParser::Item_<double>::convert(boost::property_tree::wptree(*a_text), l_value);
    } catch (boost::property_tree::ptree_bad_data const&) {
      throw xml::ParseError(L"Can not convert '" + *a_text + L"' of field '" + a_name +
                            L"' into a number.");
    }
    // With a unit of one millimetre, the text "60.3" gives 0.0603 m.
    return l_value * a_unit;
  }

 private:
  Length a_unit;
  std::wstring a_name;
  boost::optional<std::wstring> a_text;
};

std::wstring givenFields(bool p_outside, bool p_inside, bool p_thickness) {
  std::wstring l_text;
  // Joins the names of the fields that are present, such as "OD, thickness", for the message about
  // a wrong number of fields.
  for (auto const& l_field : {std::make_pair(p_outside, L"OD"), std::make_pair(p_inside, L"ID"),
                              std::make_pair(p_thickness, L"thickness")})
    if (l_field.first) l_text += (l_text.empty() ? L"" : L", ") + std::wstring(l_field.second);
  return l_text.empty() ? L"none" : l_text;
}

// A length written with its unit.
class ValueWithoutUnit : public PipeDiameter::ValueWithOptionalFixedUnit {
 public:
  void declare(std::wstring const& p_name, xml::AttributeParser& p_parser) override {
    p_parser.add(p_name, a_value);
  }
  boost::optional<Length> get() const override { return a_value; }

 private:
  boost::optional<Length> a_value;
};

std::unique_ptr<PipeDiameter::ValueWithOptionalFixedUnit> source(
    boost::optional<PipeDiameter::Unit> const& p_unit) {
  // Decided field by field: a pipe class may fix the unit of OD and leave the thickness to be
  // written with its own.
  if (p_unit) return std::make_unique<ValueWithUnit>(p_unit->a_unit);
  return std::make_unique<ValueWithoutUnit>();
}

}  // namespace

PipeDiameter::Parameter::Parameter(xml::AttributeParser& p_parser) {
  p_parser.add(L"OD-unit", a_ODunit);
  p_parser.add(L"ID-unit", a_IDunit);
  p_parser.add(L"thickness-unit", a_thicknessUnit);
}

PipeDiameter::PipeDiameter() : a_written(nullptr) {}

// The sources are created in the initialiser list because the body declares them to the parser at
// once.
PipeDiameter::PipeDiameter(xml::AttributeParser& p_parser, Parameter const& p_parameter)
    : a_outsideSource(source(p_parameter.a_ODunit)),
      a_insideSource(source(p_parameter.a_IDunit)),
      a_thicknessSource(source(p_parameter.a_thicknessUnit)),
      a_written(nullptr) {
  a_outsideSource->declare(L"OD", p_parser);
  a_insideSource->declare(L"ID", p_parser);
  a_thicknessSource->declare(L"thickness", p_parser);
}

// Stores only the address, so the diameter must outlive this object.
PipeDiameter::PipeDiameter(nominalSize::PipeDiameter const& p_diameter) : a_written(&p_diameter) {}

PipeDiameter::PipeDiameter(boost::optional<Length> const& p_outsideD,
                           boost::optional<Length> const& p_insideD,
                           boost::optional<Length> const& p_thickness)
    : a_outsideD(p_outsideD), a_insideD(p_insideD), a_thickness(p_thickness), a_written(nullptr) {}

PipeDiameter::~PipeDiameter() = default;

nominalSize::PipeDiameter PipeDiameter::create() {
  // Where there is no source, the length given to the constructor stays in place.
  if (a_outsideSource) a_outsideD = a_outsideSource->get();
  if (a_insideSource) a_insideD = a_insideSource->get();
  if (a_thicknessSource) a_thickness = a_thicknessSource->get();
  // One length leaves the pipe undetermined and three could contradict each other, so exactly two
  // are required.
  if (int(bool(a_outsideD)) + int(bool(a_insideD)) + int(bool(a_thickness)) != 2)
    throw xml::ParseError(L"A pipe needs two of OD, ID and thickness (given: " +
                          givenFields(bool(a_outsideD), bool(a_insideD), bool(a_thickness)) +
                          L").");
  // Each given length is checked on its own before the lengths are compared, so the message can
  // blame a single field. The pairs hold pointers, which also lets the wording depend on whether
  // the field is the thickness.
  for (auto const& l_field : {std::make_pair(&a_outsideD, L"OD"), std::make_pair(&a_insideD, L"ID"),
                              std::make_pair(&a_thickness, L"thickness")})
    if (*l_field.first && !plausibleLength(**l_field.first))
      throw xml::ParseError(lengthRule(l_field.second,
                                       l_field.first == &a_thickness ? L"a wall" : L"a diameter",
                                       **l_field.first));
  if (a_outsideD) {
    if (a_insideD) {
      // Equality is refused as well, since it would leave a wall of zero. An OD of 0.06 m and an
      // ID of 0.05 m give a wall of 0.005 m.
      if (!(*a_insideD < *a_outsideD))
        throw xml::ParseError(L"the field 'ID' holds " + lengthText(*a_insideD) +
                              L": the inside diameter must be less than the outside diameter (" +
                              lengthText(*a_outsideD) + L").");
      return nominalSize::PipeDiameter(*a_outsideD, *a_insideD, (*a_outsideD - *a_insideD) / 2.0);
    }
    // Keeps the derived inside diameter above zero: with an OD of 0.06 m, a wall of 0.03 m is
    // refused.
    if (!(2.0 * *a_thickness < *a_outsideD))
      throw xml::ParseError(L"the field 'thickness' holds " + lengthText(*a_thickness) +
                            L": a wall must be thinner than half the outside diameter (" +
                            lengthText(*a_outsideD) + L").");
    return nominalSize::PipeDiameter(*a_outsideD, *a_outsideD - 2.0 * *a_thickness, *a_thickness);
  }
  Length const l_outside = *a_insideD + 2.0 * *a_thickness;
  // The sum needs its own check, as two lengths within the limit can add up to one beyond it.
  if (!plausibleLength(l_outside))
    throw xml::ParseError(lengthRule(L"thickness", L"the outside diameter", l_outside));
  return nominalSize::PipeDiameter(l_outside, *a_insideD, *a_thickness);
}

bool PipeDiameter::Fix(nominalSize::PipeDiameter& p_diameter, nominalSize::Key const& p_key) {
  double const l_d = p_key.get_DN().get_val() * 0.001;
  auto const l_plausible = [l_d](Length const& p) {
    // Accepts a factor of ten either way around the DN in metres. For DN 50 that is 0.005 m to 0.5
    // m, so an outside diameter of 60.3 m is rejected.
    return l_d / 10 <= p.value() && p.value() <= 10 * l_d;
  };
  if (l_plausible(p_diameter.insideD()) && l_plausible(p_diameter.outsideD())) return false;
  // The substitute is consistent in itself: for DN 50 it is 0.055 m outside and 0.0525 m inside,
  // and half the difference is the wall of 0.00125 m.
  p_diameter =
      nominalSize::PipeDiameter(metres(1.1 * l_d), metres(1.05 * l_d), metres(0.025 * l_d));
  return true;
}

std::wstring lengthText(Length const& p) {
  char l_buffer[64];
  // to_chars ignores the locale and writes the shortest digits that read back as the same double.
  // It adds no terminating zero, so the text ends at l_result.ptr.
  std::to_chars_result const l_result =
      std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p.value());
  return std::wstring(l_buffer, l_result.ptr) + L" m";
}

std::wstring lengthRule(std::wstring const& p_field, std::wstring const& p_what, Length const& p,
                        std::wstring const& p_text) {
  // A non-empty p_text is quoted in place of the value, so a message can show a length as it was
  // written.
  return L"the field '" + p_field + L"' holds " + (p_text.empty() ? lengthText(p) : p_text) +
         L": " + p_what + L" must be a positive length of at most " +
         lengthText(g_longestLength * boost::units::si::meters) + L".";
}

void PipeDiameter::toTree(boost::property_tree::wptree& p_node) const {
  // Only an object built from a finished diameter can be written. OD and ID suffice, because
  // create() derives the thickness from them.
  TW_ASSERT(a_written);
  p_node.put(boost::property_tree::wptree::path_type(L"<xmlattr>.OD"),
             lengthText(a_written->outsideD()));
  p_node.put(boost::property_tree::wptree::path_type(L"<xmlattr>.ID"),
             lengthText(a_written->insideD()));
}

}  // namespace io
}  // namespace nominalSize
