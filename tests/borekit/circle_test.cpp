// Port circles: radius, comparison, coaxiality, distance and changes; pipe sections, cylinders,
// opposite circles and curvature factors.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>
#include <boost/property_tree/ptree.hpp>

#include <platform/on/xform.h>
#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"
#include "fixture.h"
#include "nominalSize/Circle.h"
#include "nominalSize/CurvatureFactor.h"
#include "nominalSize/Cylinder.h"
#include "nominalSize/OppositeCircles.h"
#include "nominalSize/PipeDiameter.h"

using nominalSize::Circle;
using nominalSize::DN;
using nominalSize::Key;
using nominalSize::Length;
using nominalSize::PipeDiameter;

using borekitTest::metres;

namespace {

// Checks the geometry of port circles and the values around them: pipe sections, cylinders,
// opposite circles and curvature factors. A circle keeps a plane and a size key and derives its
// radius from the key and the current length unit, so expected numbers hold only under the unit in
// force. Unit sets that global unit for a scope and restores the former one on leaving. The
// Circles fixture works in millimetres with DN 50 and DN 100 registered, whereas the pipe section
// tests carry their own units and need no fixture.
class Unit {
 public:
  // The former unit is saved in the initialiser, before the body replaces it, so nested scopes
  // unwind correctly.
  explicit Unit(double p_metres) : a_saved(actualOptions::Units::Get_LengthUnit()) {
    actualOptions::Units::Set_LengthUnit(metres(p_metres));
  }
  ~Unit() { actualOptions::Units::Set_LengthUnit(a_saved); }

 private:
  Length a_saved;
};

class Circles : public borekitTest::Registry {
 protected:
  // The order matters: the base empties the registry, the sizes are registered, and only then can
  // the keys be looked up, as an unknown DN throws.
  void SetUp() override {
    borekitTest::Registry::SetUp();
    borekitTest::registerSizes({{50, 16}, {100, 32}});
    a_50 = Key::Get_Instance(DN(50));
    a_100 = Key::Get_Instance(DN(100));
  }
  Circle at(ON_3dPoint const& p_centre, ON_3dVector const& p_normal, Key const& p_key) const {
    return Circle(ON_Plane(p_centre, p_normal), p_key);
  }
  // As a member it is in force before SetUp and until after TearDown.
  Unit a_mm{0.001};
  Key a_50;
  Key a_100;
};

TEST_F(Circles, RadiusFollowsTheModelUnit) {
  Circle const l_circle(ON_Plane::World_xy, a_100);
  EXPECT_DOUBLE_EQ(l_circle.radiusWOunit(), 50.0);
  {
    // The same circle is asked again under another unit, so a radius cached at construction would
    // fail here. DN 100 has a radius of 50 mm, which is 0.05 in metres and about 1.97 in inches.
    Unit const l_m(1.0);
    EXPECT_DOUBLE_EQ(l_circle.radiusWOunit(), 0.05);
  }
  {
    Unit const l_inch(0.0254);
    EXPECT_DOUBLE_EQ(l_circle.radiusWOunit(), 50.0 / 25.4);
    EXPECT_DOUBLE_EQ(l_circle.onCircle().radius, 50.0 / 25.4);
  }
  EXPECT_EQ(l_circle.onCircle().plane, ON_Plane::World_xy);
}

TEST_F(Circles, Compare) {
  Circle const l_a = at({1, 2, 3}, {0, 0, 1}, a_50);
  EXPECT_EQ(l_a.compare(l_a), on::Circle::Same);
  Circle const l_opposite = at({1, 2, 3}, {0, 0, -1}, a_50);
  EXPECT_EQ(l_a.compare(l_opposite), on::Circle::Opposite);
  EXPECT_EQ(l_opposite.compare(l_a), on::Circle::Opposite);
  Circle const l_otherSize = at({1, 2, 3}, {0, 0, 1}, a_100);
  EXPECT_EQ(l_a.compare(l_otherSize), on::Circle::Different);
  EXPECT_EQ(l_otherSize.compare(l_a), on::Circle::Different);
  // Centres compared relatively to the radius (25 mm).
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  double const l_r = l_a.radiusWOunit();
  // Divided by the radius, the two offsets are 0.5 and 2 times the tolerance, well clear of
  // rounding at the limit.
  Circle const l_near = at({1 + 0.5 * l_tolerance * l_r, 2, 3}, {0, 0, 1}, a_50);
  Circle const l_far = at({1 + 2 * l_tolerance * l_r, 2, 3}, {0, 0, 1}, a_50);
  EXPECT_EQ(l_a.compare(l_near), on::Circle::Same);
  EXPECT_EQ(l_near.compare(l_a), on::Circle::Same);
  EXPECT_EQ(l_a.compare(l_far), on::Circle::Different);
  EXPECT_EQ(l_far.compare(l_a), on::Circle::Different);
  // The normal leans 45 degrees from Z, so it is neither parallel nor opposite, though centre and
  // size agree.
  Circle const l_tilted = at({1, 2, 3}, {0, 1, 1}, a_50);
  EXPECT_EQ(l_a.compare(l_tilted), on::Circle::Different);
}

TEST_F(Circles, Coaxial) {
  Circle const l_a = at({0, 0, 0}, {0, 0, 1}, a_50);
  Circle const l_facing = at({0, 0, 100}, {0, 0, -1}, a_50);
  EXPECT_TRUE(l_a.isCoaxial(l_facing));
  EXPECT_TRUE(l_facing.isCoaxial(l_a));
  // Neither the size nor the sense of the normal matters: a DN 100 circle behind l_a with the same
  // normal still shares its axis.
  EXPECT_TRUE(l_a.isCoaxial(at({0, 0, -5}, {0, 0, 1}, a_100)));
  EXPECT_FALSE(l_a.isCoaxial(at({0, 0, 0}, {0, 0, -1}, a_50)));  // same centre
  Circle const l_beside = at({100, 0, 0}, {0, 0, 1}, a_50);
  EXPECT_FALSE(l_a.isCoaxial(l_beside));
  EXPECT_FALSE(l_beside.isCoaxial(l_a));
  // The centre lies on the axis of l_a, but the normal is perpendicular to it, so position alone
  // is not enough.
  EXPECT_FALSE(l_a.isCoaxial(at({0, 0, 100}, {1, 0, 0}, a_50)));
}

TEST_F(Circles, DistanceTo) {
  Circle const l_a = at({0, 0, 0}, {0, 0, 1}, a_50);
  // The expected value is zero, where a comparison by relative precision would allow practically
  // no rounding, hence the absolute margin.
  EXPECT_NEAR(l_a.distanceTo({25, 0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(l_a.distanceTo({0, -25, 0}), 0.0, 1e-12);
  // The distance is to the curve, not to the disc, so the centre is a full radius of 25 away. A
  // point 10 above it is sqrt(625 + 100), about 26.93, away.
  EXPECT_DOUBLE_EQ(l_a.distanceTo({0, 0, 0}), 25.0);
  EXPECT_DOUBLE_EQ(l_a.distanceTo({0, 0, 10}), std::sqrt(25.0 * 25.0 + 100.0));
  EXPECT_DOUBLE_EQ(l_a.distanceTo({35, 0, 0}), 10.0);
}

TEST_F(Circles, FlipAndReverse) {
  Circle const l_start = at({1, 2, 3}, {0, 1, 1}, a_50);
  Circle l_flipped = l_start;
  l_flipped.flip();
  // Flipping swaps the X and Y axes, which turns the normal round. Reversing, below, keeps X and
  // negates Y instead. Both only move or negate components, so exact comparison works and a second
  // call restores the plane.
  EXPECT_EQ(l_flipped.plane_().xaxis, l_start.plane_().yaxis);
  EXPECT_EQ(l_flipped.plane_().yaxis, l_start.plane_().xaxis);
  EXPECT_EQ(l_flipped.normal(), -l_start.normal());
  EXPECT_EQ(l_flipped.a_nd, a_50);
  l_flipped.flip();
  EXPECT_EQ(l_flipped.plane_(), l_start.plane_());

  Circle l_reversed = l_start;
  l_reversed.reverse();
  EXPECT_EQ(l_reversed.plane_().xaxis, l_start.plane_().xaxis);
  EXPECT_EQ(l_reversed.plane_().yaxis, -l_start.plane_().yaxis);
  EXPECT_EQ(l_reversed.normal(), -l_start.normal());
  // The stored plane equation must follow the new normal. One unit along that normal it gives 1,
  // while an equation left from before the reversal would give -1.
  EXPECT_NEAR(l_reversed.plane_().Equation().ValueAt(l_start.center() + l_reversed.normal()), 1.0,
              1e-12);
  l_reversed.reverse();
  EXPECT_EQ(l_reversed.plane_(), l_start.plane_());
  EXPECT_EQ(l_start.compare(l_reversed), on::Circle::Same);
}

TEST_F(Circles, TransformKeepsTheSize) {
  Circle l_circle = at({10, 0, 0}, {0, 0, 1}, a_50);
  ON_Xform l_scale;
  l_scale.Scale(ON_3dPoint(0, 0, 0), 2.0);
  // Scaling by 2 about the origin moves the centre from 10 to 20, but the radius stays 25 because
  // it comes from the key.
  l_circle.transform(l_scale);
  EXPECT_DOUBLE_EQ(l_circle.center().x, 20.0);
  EXPECT_DOUBLE_EQ(l_circle.radiusWOunit(), 25.0);
  l_circle.translate(ON_3dVector(0, 5, 0));
  EXPECT_DOUBLE_EQ(l_circle.center().y, 5.0);
  // The accessor returns a reference to the origin of the plane, so assigning to it moves the
  // circle.
  l_circle.center() = ON_3dPoint(1, 1, 1);
  EXPECT_EQ(l_circle.plane_().origin, ON_3dPoint(1, 1, 1));
  // A zero transformation collapses the plane, and the failure is reported by an exception.
  EXPECT_THROW(l_circle.transform(ON_Xform::ZeroTransformation), TW_error::TW_Exception);
}

// Pipe sections and the small values around circles.

TEST(PipeDiameters, RelativeEquality) {
  PipeDiameter const l_a(metres(0.1143), metres(0.1023), metres(0.006));
  // A relative difference of 1e-12 counts as equal and one of 1e-9 does not, so the limit lies
  // between them.
  PipeDiameter const l_close(metres(0.1143 * (1 + 1e-12)), metres(0.1023), metres(0.006));
  PipeDiameter const l_apart(metres(0.1143 * (1 + 1e-9)), metres(0.1023), metres(0.006));
  EXPECT_TRUE(l_a == l_a);
  EXPECT_TRUE(l_a == l_close);
  EXPECT_TRUE(l_close == l_a);
  EXPECT_FALSE(l_a == l_apart);
  EXPECT_FALSE(l_apart == l_a);
  // Zero values are equal (no 0/0).
  EXPECT_TRUE(PipeDiameter() == PipeDiameter());
  PipeDiameter const l_noBore(metres(0.1), metres(0.0), metres(0.05));
  EXPECT_TRUE(l_noBore == PipeDiameter(metres(0.1), metres(0.0), metres(0.05)));
}

TEST(PipeDiameters, DividedByAUnit) {
  PipeDiameter const l_a(metres(0.1143), metres(0.1023), metres(0.006));
  // Dividing by a length leaves plain numbers in that unit: 0.1143 m / 0.001 m = 114.3.
  nominalSize::GenericPipeDiameter<double> const l_mm = l_a / metres(0.001);
  EXPECT_DOUBLE_EQ(l_mm.outsideD(), 114.3);
  EXPECT_DOUBLE_EQ(l_mm.insideD(), 102.3);
  EXPECT_DOUBLE_EQ(l_mm.thickness(), 6.0);
}

TEST_F(Circles, Cylinder) {
  nominalSize::Cylinder const l_cylinder(at({1, 2, 3}, {0, 0, 1}, a_50),
                                         nominalSize::GenericPipeDiameter<double>(114.3, 102.3, 6),
                                         1000.0);
  ON_Cylinder const l_host = l_cylinder.outCylinder();
  // The radius is half the outside diameter, 114.3 / 2. The DN 50 circle supplies only the
  // position and the axis, not its own radius of 25.
  EXPECT_DOUBLE_EQ(l_host.circle.radius, 57.15);
  EXPECT_DOUBLE_EQ(l_host.Height(), 1000.0);
  EXPECT_EQ(l_host.circle.plane.origin, ON_3dPoint(1, 2, 3));

  boost::property_tree::wptree l_tree;
  tree::put(l_tree, L"cylinder", l_cylinder);
  ASSERT_EQ(l_tree.size(), 1u);
  boost::property_tree::wptree const& l_values = l_tree.get_child(L"cylinder");
  // The five values are those read below; the wall thickness is not written.
  ASSERT_EQ(l_values.size(), 5u);
  EXPECT_EQ(l_values.get<std::wstring>(L"origin"), L"[1, 2, 3]");
  EXPECT_EQ(l_values.get<std::wstring>(L"direction"), L"[0, 0, 1]");
  EXPECT_EQ(l_values.get<std::wstring>(L"outside-diameter"), L"114.3");
  EXPECT_EQ(l_values.get<std::wstring>(L"inside-diameter"), L"102.3");
  EXPECT_EQ(l_values.get<std::wstring>(L"height"), L"1000");
}

TEST_F(Circles, OppositeCircles) {
  auto const l_first = boost::make_shared<Circle const>(at({0, 0, 0}, {0, 0, -1}, a_50));
  auto const l_second = boost::make_shared<Circle const>(at({0, 150, 200}, {0, 0, 1}, a_50));
  nominalSize::OppositeCircles const l_pair(l_first, l_second, metres(0.001));
  // The length is the straight line between the centres, not the 200 along the axis: sqrt(150² +
  // 200²) = 250 model units of 0.001 m, or 0.25 m.
  EXPECT_DOUBLE_EQ(l_pair.length().value(), 0.25);
}

TEST_F(Circles, CurvatureFactors) {
  nominalSize::CurvatureFactor const l_a(L"a", 3.0);
  nominalSize::CurvatureFactor const l_b(L"b", 3.0);
  nominalSize::CurvatureFactor const l_five(L"a", 5.0);
  // Equality looks at the name, but the order does not: equal factors with different names are
  // unequal, yet neither is less. A std::set using this order would keep only one of them.
  EXPECT_FALSE(l_a == l_b);
  EXPECT_FALSE(l_a < l_b);
  EXPECT_FALSE(l_b < l_a);
  EXPECT_TRUE(l_a < l_five);
  EXPECT_FALSE(l_five < l_a);
  EXPECT_TRUE(l_a == nominalSize::CurvatureFactor(L"a", 3.0));
  nominalSize::CurvatureFactor const l_nan(L"n", std::nan(""));
  // NaN never equals itself, so only the identity of the object can make this hold; a separate
  // object with the same name and NaN is unequal.
  EXPECT_TRUE(l_nan == l_nan);
  EXPECT_FALSE(l_nan == nominalSize::CurvatureFactor(L"n", std::nan("")));
  // The factor multiplies the nominal diameter, not the radius: 1.5 * 100 mm = 0.15 m, in metres
  // although the model unit is the millimetre.
  EXPECT_DOUBLE_EQ(nominalSize::CurvatureFactor(L"x", 1.5).curvature(a_100).value(), 0.15);
}

}  // namespace
