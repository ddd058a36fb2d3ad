#pragma once
// Length units: the length of one unit of a host unit system or of a named unit, a length as a
// number of model units, and the model unit as a settable deduced value.
//
// The model unit itself is kept by settingskit (actualOptions::Units); on a model unit change
// the caller sets it there first, then calls NotifyUnitChange.

#include <string>

#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/NominalDiameter.h"

class ON_UnitSystem;

namespace nominalSize {

class Units {
 public:
  // The length of one model unit; 0 m until the first NotifyUnitChange. Values computed from
  // it are recomputed after each NotifyUnitChange.
  static deducedVariable::s<Length> a_Unit;

  // The length of one unit of the unit system; the assertion "0" for no unit system, a custom
  // unit system or an unknown kind.
  static Length ON_UnitSystem2Length(ON_UnitSystem const& p_units);
  // The length of a unit name ("inch", "meter", "printer point"...), compared exactly; the
  // assertion for an unknown name.
  static Length String2Length(std::string const& p);
  // The length as a number of model units (settingskit's unit, read now).
  static double RemoveUnit(Length const& p);
  // Takes settingskit's unit into a_Unit; every value computed from it becomes stale.
  static void NotifyUnitChange();
};

}  // namespace nominalSize
