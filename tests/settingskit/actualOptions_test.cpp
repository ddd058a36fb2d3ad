/*
 * Checks the process-wide tolerances and length unit: their starting values, and that a Set is
 * seen by later reads. The getters hand out references to the shared state, so a reference taken
 * earlier follows a later Set. Because the state outlives a test, the fixture restores it after
 * each one.
 */
#include <settingskit/actualOptions.h>

#include <platform/on/units.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Length = actualOptions::Units::Length;
namespace si = boost::units::si;

// Puts back the values a fresh process starts with.
class ActualOptions : public ::testing::Test {
 protected:
  // Tolerances and length unit have separate setters, so both are called. Without this the first
  // test would depend on the order in which the tests run.
  void TearDown() override {
    ON_3dmUnitsAndTolerances l_defaults;
    actualOptions::Tolerance::Set(l_defaults);
    actualOptions::Units::Set_LengthUnit(0.001 * si::meters);
  }
};
}  // namespace

TEST_F(ActualOptions, StartsAtMillimetresWithDefaultTolerances) {
  EXPECT_EQ(actualOptions::Tolerance::Absolute(), 0.001);
  EXPECT_EQ(actualOptions::Tolerance::Angle(), M_PI / 180.0);
  EXPECT_EQ(actualOptions::Units::Get_LengthUnit().value(), 0.001);
}

TEST_F(ActualOptions, SetIsVisibleAtTheNextReadThroughAnEarlierReference) {
  // Both references are taken before Set on purpose; a getter that returned a copy would leave
  // them at the old values.
  double const& l_absolute = actualOptions::Tolerance::Absolute();
  double const& l_angle = actualOptions::Tolerance::Angle();

  ON_3dmUnitsAndTolerances l_model;
  l_model.m_unit_system = ON_UnitSystem(ON::inches);
  l_model.m_absolute_tolerance = 0.0001;
  l_model.m_angle_tolerance = 0.5 * M_PI / 180.0;
  actualOptions::Tolerance::Set(l_model);

  EXPECT_EQ(l_absolute, 0.0001);
  EXPECT_EQ(l_angle, 0.5 * M_PI / 180.0);
  EXPECT_EQ(actualOptions::Tolerance::Absolute(), 0.0001);
  EXPECT_EQ(actualOptions::Tolerance::Angle(), 0.5 * M_PI / 180.0);
}

TEST_F(ActualOptions, LengthUnitFollowsEachSet) {
  Length const& l_unit = actualOptions::Units::Get_LengthUnit();
  struct Row {
    char const* name;
    double metres;
  };
  Row const l_rows[] = {{"inch", 0.0254}, {"metre", 1.0}, {"millimetre", 0.001}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    actualOptions::Units::Set_LengthUnit(l_row.metres * si::meters);
    EXPECT_EQ(l_unit.value(), l_row.metres);
    // 50 mm expressed in model units.
    Length const l_fifty = 0.05 * si::meters;
    // Dividing by the unit converts metres to model units: 0.05 / 0.001 gives 50 for millimetres,
    // 0.05 / 0.0254 about 1.97 for inches.
    EXPECT_DOUBLE_EQ(static_cast<double>(l_fifty / actualOptions::Units::Get_LengthUnit()),
                     0.05 / l_row.metres);
  }
}
