#pragma once
// Helpers of the partkit tests: the model's tolerances and length unit for the life of a test,
// axes and circles written briefly, and failures compared by expression and source file.

#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include <boost/units/systems/si/length.hpp>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include "aster/Axis.h"
#include "common/core/TW_error.h"
#include "nominalSize/Units.h"

namespace partkitTest {

double const Degree = 3.141592653589793 / 180.;

// Sets the tolerances (absolute in model units, angle in radians) and the model unit (metres
// per unit) in the settings and in the nominal sizes' unit value.
inline void setModel(double p_absolute, double p_angle, double p_unitInMetres) {
  ON_3dmUnitsAndTolerances l_settings;
  l_settings.m_absolute_tolerance = p_absolute;
  l_settings.m_angle_tolerance = p_angle;
  actualOptions::Tolerance::Set(l_settings);
  actualOptions::Units::Set_LengthUnit(p_unitInMetres * boost::units::si::meters);
  nominalSize::Units::NotifyUnitChange();
}

// A model in millimetres, absolute tolerance 0.01 mm, angle tolerance 1 degree.
inline void millimetreModel() { setModel(0.01, Degree, 0.001); }
// The same tolerances in a model in metres.
inline void metreModel() { setModel(0.00001, Degree, 1.); }

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { millimetreModel(); }
  void TearDown() override { millimetreModel(); }
};

inline aster::Axis axis(double p_x, double p_y, double p_z, double p_dx, double p_dy, double p_dz) {
  ON_3dVector l_direction(p_dx, p_dy, p_dz);
  l_direction.Unitize();
  return aster::Axis(ON_3dPoint(p_x, p_y, p_z), l_direction);
}

// What a statement fails with: the assertion's expression and source file, the name of another
// exception type, or nothing.
struct Failure {
  std::wstring expression;
  std::wstring file;
  std::string type;
};

inline Failure failureOf(std::function<void()> const& p) {
  try {
    p();
  } catch (TW_error::TW_Exception const& l_e) {
    return {l_e.expression(), l_e.file(), ""};
  } catch (std::exception const& l_e) {
    return {L"", L"", typeid(l_e).name()};
  } catch (...) {
    return {L"", L"", "unknown"};
  }
  return {L"", L"", "none"};
}

// The statement fails the assertion p_expression raised in a source file whose path ends with
// p_file.
inline ::testing::AssertionResult failsAssertion(std::function<void()> const& p,
                                                 std::wstring const& p_expression,
                                                 std::wstring const& p_file) {
  Failure const l_f = failureOf(p);
  bool const l_file = l_f.file.size() >= p_file.size() &&
                      l_f.file.compare(l_f.file.size() - p_file.size(), p_file.size(), p_file) == 0;
  if (l_f.expression == p_expression && l_file) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "failed with '" << std::string(l_f.expression.begin(), l_f.expression.end()) << "' in '"
         << std::string(l_f.file.begin(), l_f.file.end()) << "' " << l_f.type;
}

inline std::string narrow(std::wstring const& p) { return std::string(p.begin(), p.end()); }

}  // namespace partkitTest

#include <list>

#include "../support/SampleComponents.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"

namespace partkitTest {

inline nominalSize::Key key(unsigned p_dn) {
  return nominalSize::Key::Get_Instance(nominalSize::DN(p_dn));
}

inline nominalSize::Circle circle(unsigned p_dn, ON_3dPoint const& p_centre,
                                  ON_3dVector const& p_normal) {
  return nominalSize::Circle(ON_Plane(p_centre, p_normal), key(p_dn));
}

inline std::list<nominalSize::Circle> circlesOf(twtest::SampleComponent const& p) {
  std::list<nominalSize::Circle> l_circles;
  for (twtest::SamplePort const& l_port : p.ports)
    l_circles.push_back(circle(l_port.dn, l_port.centre, l_port.normal));
  return l_circles;
}

inline component::Family* family(std::string const& p_name) {
  return component::Family::Get_Instance(std::wstring(p_name.begin(), p_name.end()));
}

// Registered sizes DN 15, 25, 40, 50, 80, 100, 150, 200 and a millimetre model; no family,
// component or size is left behind by a test.
class ComponentTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    clear();
    for (auto const& l_pair :
         {std::make_pair(15u, 4u), std::make_pair(25u, 8u), std::make_pair(40u, 12u),
          std::make_pair(50u, 16u), std::make_pair(80u, 24u), std::make_pair(100u, 32u),
          std::make_pair(150u, 48u), std::make_pair(200u, 64u)})
      nominalSize::Key(nominalSize::DN(l_pair.first), nominalSize::NPS(l_pair.second));
  }
  void TearDown() override {
    clear();
    ModelTest::TearDown();
  }
  static void clear() {
    component::clearRetired();
    component::Family::Clear_Instances();
    nominalSize::Key::Clear_Instances();
  }

  // A plain component drawn in millimetres.
  static component::Component* make(std::string const& p_family, std::wstring const& p_id,
                                    std::list<nominalSize::Circle> const& p_circles,
                                    ON::unit_system p_units = ON::millimeters) {
    return new component::Component(family(p_family), p_circles, ON_UnitSystem(p_units), p_id);
  }
  static component::Component* make(twtest::SampleComponent const& p, std::wstring const& p_id) {
    return make(p.family, p_id, circlesOf(p));
  }
};

}  // namespace partkitTest
