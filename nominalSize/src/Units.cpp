/*
 * Translates length units into metres and lengths into plain numbers of the session's unit. A unit
 * can be given as an openNURBS unit system or by name; both ways yield the length of one such
 * unit. RemoveUnit asks the settings on each call, while a_Unit is a copy that changes when
 * NotifyUnitChange is called.
 */
#include "nominalSize/Units.h"

#include <map>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"

namespace nominalSize {

namespace {
Length metres(double p) { return p * boost::units::si::meters; }

// Each entry is the length of one unit in metres. The names are matched exactly, so "foot" is
// found but "Foot" and "feet" are not.
std::map<std::string, Length> const g_unitLengthsByStrings = {
    {"angstrom", metres(1e-10)},
    {"astronomical", metres(149597870691.0)},
    {"centimeter", metres(0.01)},
    {"decimeter", metres(0.1)},
    {"dekameter", metres(10.0)},
    {"foot", metres(0.3048)},
    {"gigameter", metres(1e9)},
    {"hectometer", metres(100.0)},
    {"inch", metres(0.0254)},
    {"kilometer", metres(1000.0)},
    {"light year", metres(9460730472580800.0)},
    {"megameter", metres(1e6)},
    {"meter", metres(1.0)},
    {"microinch", metres(2.54e-8)},
    {"micron", metres(1e-6)},
    {"mil", metres(2.54e-5)},
    {"mile", metres(1609.344)},
    {"nanometer", metres(1e-9)},
    {"nautical mile", metres(1852.0)},
    {"parsecs", metres(3.0856775813e16)},
    {"printer pica", metres(0.0254 / 6.0)},
    {"printer point", metres(0.0254 / 72.0)},
    {"yard", metres(0.9144)},
};
}  // namespace

// Zero is a placeholder until the first NotifyUnitChange, so nothing should divide by it before
// then.
deducedVariable::s<Length> Units::a_Unit(metres(0.0));

// Gives the metres in one unit of the system. Systems without a fixed length, such as custom
// units, match no case and end in TW_FAIL.
Length Units::ON_UnitSystem2Length(ON_UnitSystem const& p_units) {
  switch (p_units.UnitSystem()) {
    case ON::microns:
      return metres(1e-6);
    case ON::millimeters:
      return metres(0.001);
    case ON::centimeters:
      return metres(0.01);
    case ON::meters:
      return metres(1.0);
    case ON::kilometers:
      return metres(1000.0);
    case ON::microinches:
      return metres(2.54e-8);
    case ON::mils:
      return metres(2.54e-5);
    case ON::inches:
      return metres(0.0254);
    case ON::feet:
      return metres(0.3048);
    case ON::miles:
      return metres(1609.344);
    case ON::angstroms:
      return metres(1e-10);
    case ON::nanometers:
      return metres(1e-9);
    case ON::decimeters:
      return metres(0.1);
    case ON::dekameters:
      return metres(10.0);
    case ON::hectometers:
      return metres(100.0);
    case ON::megameters:
      return metres(1e6);
    case ON::gigameters:
      return metres(1e9);
    case ON::yards:
      return metres(0.9144);
    // A point is 1/72 inch, about 0.000353 m, and a pica is 1/6 inch, or 12 points.
    case ON::printer_point:
      return metres(0.0254 / 72.0);
    case ON::printer_pica:
      return metres(0.0254 / 6.0);
    case ON::nautical_mile:
      return metres(1852.0);
    case ON::astronomical:
      return metres(149597870691.0);
    case ON::lightyears:
      return metres(9460730472580800.0);
    case ON::parsecs:
      return metres(3.0856775813e16);
    default:
      break;
  }
  TW_FAIL();
}

// The name must be a key of the table above, which the assertion checks before the entry is read.
Length Units::String2Length(std::string const& p) {
  // clang-format off
  TW_ASSERT(g_unitLengthsByStrings.find (p) != g_unitLengthsByStrings.end());
  // clang-format on
  return g_unitLengthsByStrings.find(p)->second;
}

// Divides metres by the metres in the session's unit: 0.0254 m becomes 25.4 when that unit is the
// millimetre.
double Units::RemoveUnit(Length const& p) {
  return p.value() / actualOptions::Units::Get_LengthUnit().value();
}

// To be called after the session's length unit has changed; until then a_Unit keeps the earlier
// unit while RemoveUnit already uses the new one.
void Units::NotifyUnitChange() { a_Unit.set(actualOptions::Units::Get_LengthUnit()); }

}  // namespace nominalSize
