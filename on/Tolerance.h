#pragma once
// The model tolerances as the geometry code reads them: straight from the settings at each call,
// so a change of the model's tolerances applies to the very next test. Nothing here keeps a copy.

#include <settingskit/actualOptions.h>

namespace on {

struct Tolerance {
  // The model's absolute tolerance, a length in model units.
  static double const& Absolute() { return actualOptions::Tolerance::Absolute(); }
  // The model's angle tolerance, in radians.
  static double const& Angle() { return actualOptions::Tolerance::Angle(); }
};

}  // namespace on
