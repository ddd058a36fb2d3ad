#pragma once
// The active model's tolerances and length unit, set by the plug-in shell from the model and
// read by the geometry code at each use (never cached by callers).
//
// Before the first Set: absolute tolerance 0.001, angle tolerance 1 degree, length unit 1 mm.
#include <boost/units/quantity.hpp>
#include <boost/units/systems/si/length.hpp>

class ON_3dmUnitsAndTolerances;

namespace actualOptions {
class Tolerance {
 public:
  // The model's absolute tolerance, a length in model units.
  static double const& Absolute();
  // The model's angle tolerance, in radians.
  static double const& Angle();
  // Takes the absolute and the angle tolerance (radians) of the model's units and tolerances.
  static void Set(ON_3dmUnitsAndTolerances const& p_unitsAndTolerances);
};

class Units {
 public:
  using Length = boost::units::quantity<boost::units::si::length>;
  // The length of one model unit (0.001 m for a model in millimetres).
  static Length const& Get_LengthUnit();
  static void Set_LengthUnit(Length const& p_unit);
};
}  // namespace actualOptions
