#include <settingskit/actualOptions.h>

#include <platform/on/base.h>
#include <platform/on/units.h>

namespace actualOptions
{
  namespace
  {
    double s_absolute = 0.001;
    double s_angle = ON_PI / 180.0;
    Units::Length s_lengthUnit = 0.001 * boost::units::si::meters;
  }

  double const& Tolerance::Absolute() { return s_absolute; }

  double const& Tolerance::Angle() { return s_angle; }

  void Tolerance::Set(ON_3dmUnitsAndTolerances const& p_unitsAndTolerances)
  {
    s_absolute = p_unitsAndTolerances.m_absolute_tolerance;
    s_angle = p_unitsAndTolerances.m_angle_tolerance;
  }

  Units::Length const& Units::Get_LengthUnit() { return s_lengthUnit; }

  void Units::Set_LengthUnit(Length const& p_unit) { s_lengthUnit = p_unit; }
}
