#include <settingskit/actualOptions.h>

#include <platform/on/base.h>
#include <platform/on/units.h>

namespace actualOptions {
namespace {
struct State {
  double absolute = 0.001;
  double angle = ON_PI / 180.0;
  Units::Length lengthUnit = Units::Length::from_value(0.001);
};

// Built on first use, so readers in other libraries' static initialisers see the defaults.
State& state() {
  static State s_state;
  return s_state;
}
}  // namespace

double const& Tolerance::Absolute() { return state().absolute; }

double const& Tolerance::Angle() { return state().angle; }

void Tolerance::Set(ON_3dmUnitsAndTolerances const& p_unitsAndTolerances) {
  state().absolute = p_unitsAndTolerances.m_absolute_tolerance;
  state().angle = p_unitsAndTolerances.m_angle_tolerance;
}

Units::Length const& Units::Get_LengthUnit() { return state().lengthUnit; }

void Units::Set_LengthUnit(Length const& p_unit) { state().lengthUnit = p_unit; }
}  // namespace actualOptions
