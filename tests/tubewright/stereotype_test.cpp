// The three component stereotypes: which components satisfy each, the elbow angle, and the
// component classes the hooks make and destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include <settingskit/actualOptions.h>

#include "../support/Assertion.h"
#include "component/Component.h"
#include "component/ElbowComponent.h"
#include "component/Family.h"
#include "component/InvariantUnderRotation.h"
#include "component/TappingComponent.h"
#include "elbow/Class.h"
#include "elbow/ComponentClass.h"
#include "fixture.h"

namespace tubewright_test {
namespace {

// Builds components from lists of ports and asks each stereotype whether it accepts them, then
// follows what adding and removing the elbow stereotype does to the elbow classes. A Row pairs
// ports with the three expected answers, and make() turns the ports into circles of a new
// component in a named family. Families and elbow classes are registered statically, so the
// fixture clears them after each test.
double const g_pi = 3.141592653589793;

// One end of a component: its DN number, its centre in millimetres and the normal pointing out of
// the component.
struct Port {
  unsigned dn;
  ON_3dPoint centre;
  ON_3dVector normal;
};

struct Row {
  char const* name;
  std::vector<Port> ports;
  bool elbow, invariant, tapping;
};

class StereotypeTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    ON_3dmUnitsAndTolerances l_settings;
    l_settings.m_absolute_tolerance = 0.01;
    l_settings.m_angle_tolerance = g_pi / 180;
    // Tolerances are shared state, so each test sets its own: 0.01 for lengths and one degree, in
    // radians, for angles.
    actualOptions::Tolerance::Set(l_settings);
  }
  void TearDown() override {
    ::component::Family::Clear_Instances();
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }
  ::component::Component* make(std::wstring const& p_family, std::vector<Port> const& p_ports) {
    std::list<nominalSize::Circle> l_circles;
    for (Port const& l_port : p_ports)
      l_circles.push_back(
          nominalSize::Circle(ON_Plane(l_port.centre, l_port.normal), dn(l_port.dn)));
    return new ::component::Component(::component::Family::Get_Instance(p_family), l_circles,
                                      ON_UnitSystem(ON::millimeters),
                                      p_family + L"/" + std::to_wstring(++a_count));
  }
  // Counts across families: after Elbows/LR/1 comes Elbows/LR45/2, so no two components of a test
  // share an id.
  int a_count = 0;
};

// Widens character by character, which is right for ASCII text such as the row names.
std::wstring wide(std::string const& p) { return std::wstring(p.begin(), p.end()); }

// A direction in the xy plane; 35 * unit(45) is about (24.7, 24.7, 0), 35 from the origin.
ON_3dVector unit(double p_degrees) {
  return ON_3dVector(std::cos(p_degrees * g_pi / 180), std::sin(p_degrees * g_pi / 180), 0);
}

TEST_F(StereotypeTest, WhoSatisfiesWhich) {
  ON_3dVector const x(1, 0, 0), y(0, 1, 0);
  // Rows that fail all three change one thing in a shape that passes: one end at 70 instead of 76,
  // one size at 80 instead of 50, or a branch 5 off the plane, whose axis then misses that of the
  // run.
  Row const l_rows[] = {
      {"90 degree elbow", {{50, {-76, 0, 0}, -x}, {50, {0, 76, 0}, y}}, true, false, false},
      {"45 degree elbow",
       {{50, {-35, 0, 0}, -x}, {50, ON_3dPoint(0, 0, 0) + 35 * unit(45), unit(45)}},
       true,
       false,
       false},
      {"elbow with ends at other distances",
       {{50, {-76, 0, 0}, -x}, {50, {0, 70, 0}, y}},
       false,
       false,
       false},
      {"elbow with two sizes", {{50, {-76, 0, 0}, -x}, {80, {0, 76, 0}, y}}, false, false, false},
      {"straight valve", {{50, {-89, 0, 0}, -x}, {50, {89, 0, 0}, x}}, false, true, false},
      {"tee",
       {{50, {-64, 0, 0}, -x}, {50, {64, 0, 0}, x}, {50, {0, 64, 0}, y}},
       false,
       false,
       true},
      {"tee with an offset branch",
       {{50, {-64, 0, 0}, -x}, {50, {64, 0, 0}, x}, {50, {0, 64, 5}, y}},
       false,
       false,
       false},
      {"tee with run ends of two sizes",
       {{80, {-64, 0, 0}, -x}, {50, {64, 0, 0}, x}, {50, {0, 64, 0}, y}},
       false,
       false,
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ::component::Component const* const l_component = make(wide(l_row.name), l_row.ports);
    EXPECT_EQ(tw::extend::ElbowComponent::Get().isSatisfiedBy(l_component), l_row.elbow);
    EXPECT_EQ(tw::extend::InvariantUnderRotation::Get().isSatisfiedBy(l_component),
              l_row.invariant);
    EXPECT_EQ(tw::extend::TappingComponent::Get().isSatisfiedBy(l_component), l_row.tapping);
  }
}

TEST_F(StereotypeTest, ElbowAngleAndComponentClass) {
  ON_3dVector const x(1, 0, 0), y(0, 1, 0);
  tw::extend::ElbowComponent const& l_elbow = tw::extend::ElbowComponent::Get();
  ::component::Component* const l_right =
      make(L"Elbows/LR", {{50, {-76, 0, 0}, -x}, {50, {0, 76, 0}, y}});
  ::component::Component* const l_half = make(
      L"Elbows/LR45", {{50, {-35, 0, 0}, -x}, {50, ON_3dPoint(0, 0, 0) + 35 * unit(45), unit(45)}});
  // Having the right shape is not enough: angle() asserts that the stereotype has been added.
  EXPECT_EQ(twtest::assertionOf([&] { l_elbow.angle(l_right); }), L"p->owns_stereotype (this)");
  typedef tw::elbow::ComponentClass::Extension::FamilyRegistry Classes;
  l_right->add_stereotype(&l_elbow);
  l_half->add_stereotype(&l_elbow);
  EXPECT_DOUBLE_EQ(l_elbow.angle(l_right), g_pi / 2);
  // The normals -x and unit(45) are 135 degrees apart; the angle reported is the turn, 180 - 135 =
  // 45 degrees.
  EXPECT_NEAR(l_elbow.angle(l_half), g_pi / 4, 1e-12);
  // Adding the stereotype is what made these classes, one under each family's name.
  EXPECT_EQ(Classes::Get_Instances().count(L"Elbows/LR"), 1u);
  EXPECT_EQ(Classes::Get_Instances().count(L"Elbows/LR45"), 1u);
  // The last elbow of a family takes its class with it.
  l_right->remove_stereotype(&l_elbow);
  EXPECT_EQ(Classes::Get_Instances().count(L"Elbows/LR"), 0u);
  EXPECT_EQ(Classes::Get_Instances().count(L"Elbows/LR45"), 1u);
  // A family without a class: nothing to do.
  l_right->remove_stereotype(&l_elbow);
  EXPECT_EQ(Classes::Get_Instances().count(L"Elbows/LR"), 0u);
  l_half->remove_stereotype(&l_elbow);
}

}  // namespace
}  // namespace tubewright_test
