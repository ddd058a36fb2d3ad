/*
 * Tests the geometric queries of an axis, which is an origin with a direction: whether it contains
 * a point, whether it meets another axis, and where their common perpendicular ends. The queries
 * take no tolerance argument; they read the absolute and angle tolerances from actualOptions,
 * which the fixture fills before each test. Most cases are placed relative to one shared axis
 * along x through (1, 2, 3), at fractions or multiples of those tolerances, so that they fall
 * clearly on one side of a limit.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include "aster/Axis.h"

namespace {

double const g_absolute = 0.01;
double const g_angle = 0.001;  // radians

class AsterAxisTest : public ::testing::Test {
 protected:
  // The tolerances are global and outlive a test, so setting them here undoes what an earlier test
  // changed.
  void SetUp() override { setTolerances(g_absolute, g_angle); }
  static void setTolerances(double p_absolute, double p_angle) {
    ON_3dmUnitsAndTolerances l_tolerances;
    l_tolerances.m_absolute_tolerance = p_absolute;
    l_tolerances.m_angle_tolerance = p_angle;
    actualOptions::Tolerance::Set(l_tolerances);
  }
};

// Constructed during static initialisation, before SetUp has run, so it must not depend on the
// tolerances set there.
aster::Axis const g_x(ON_3dPoint(1., 2., 3.), ON_3dVector(1., 0., 0.));

TEST_F(AsterAxisTest, ContainsPoints) {
  struct Row {
    char const* name;
    ON_3dPoint point;
    bool contained;
  };
  // Far enough for the angle tolerance to outweigh the absolute one. Half the angle gives 1000 *
  // tan(0.0005), about 0.5, which is accepted although it is fifty times g_absolute. Twice the
  // angle gives about 2 and is refused.
  double const l_far = 1000.;
  Row const l_rows[] = {
      {"origin", g_x.origin, true},
      {"ahead on the line", g_x.origin + ON_3dVector(7., 0., 0.), true},
      {"behind the origin", g_x.origin - ON_3dVector(5., 0., 0.), true},
      {"beside the origin within tolerance", g_x.origin + ON_3dVector(0., 0.5 * g_absolute, 0.),
       true},
      {"beside the origin beyond tolerance", g_x.origin + ON_3dVector(0., 1.5 * g_absolute, 0.),
       false},
      {"far, off by half the angle tolerance",
       g_x.origin + ON_3dVector(l_far, l_far * std::tan(0.5 * g_angle), 0.), true},
      {"far, off by twice the angle tolerance",
       g_x.origin + ON_3dVector(l_far, l_far * std::tan(2. * g_angle), 0.), false},
      {"far behind, off by half the angle tolerance",
       g_x.origin + ON_3dVector(-l_far, 0., l_far * std::tan(0.5 * g_angle)), true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(g_x.contains(l_row.point), l_row.contained);
  }
}

TEST_F(AsterAxisTest, MeetsOtherAxes) {
  ON_3dPoint const l_o = g_x.origin;
  struct Row {
    char const* name;
    aster::Axis other;
    bool meet;
    // False where the reverse query is not made, as for the axis without a direction.
    bool symmetric;
  };
  // Meeting means crossing at one point, so parallel axes do not meet, even when they lie on the
  // same line. Axes that pass each other within the absolute tolerance do: a gap of 0.005 counts
  // and 0.02 does not. The skew axis comes no closer than 3.
  Row const l_rows[] = {
      {"identical", g_x, false, true},
      {"parallel, apart", aster::Axis(l_o + ON_3dVector(0., 1., 0.), g_x.direction), false, true},
      {"opposite direction on the same line", aster::Axis(l_o, -g_x.direction), false, true},
      {"perpendicular through one point",
       aster::Axis(l_o + ON_3dVector(4., 0., 0.), ON_3dVector(0., 1., 0.)), true, true},
      {"oblique through one point",
       aster::Axis(l_o + ON_3dVector(-3., 0., 0.), ON_3dVector(0.6, 0.8, 0.)), true, true},
      {"moved by half the tolerance along the perpendicular",
       aster::Axis(l_o + ON_3dVector(0., 0., 0.5 * g_absolute), ON_3dVector(0., 1., 0.)), true,
       true},
      {"moved by twice the tolerance along the perpendicular",
       aster::Axis(l_o + ON_3dVector(0., 0., 2. * g_absolute), ON_3dVector(0., 1., 0.)), false,
       true},
      {"skew", aster::Axis(l_o + ON_3dVector(0., 0., 5.), ON_3dVector(0., 0.6, 0.8)), false, true},
      {"other direction zero", aster::Axis(l_o, ON_3dVector(0., 0., 0.)), false, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(g_x.meets(l_row.other), l_row.meet);
    if (l_row.symmetric) {
      EXPECT_EQ(l_row.other.meets(g_x), l_row.meet);
    }
  }
}

TEST_F(AsterAxisTest, TolerancesAreReadAtEachCall) {
  // Both gaps are 0.02, between the tolerance of 0.01 set at first and the 0.04 set below, so the
  // answers must flip without building new axes.
  aster::Axis const l_apart(g_x.origin + ON_3dVector(0., 0., 2. * g_absolute),
                            ON_3dVector(0., 1., 0.));
  ON_3dPoint const l_beside = g_x.origin + ON_3dVector(0., 2. * g_absolute, 0.);
  EXPECT_FALSE(g_x.meets(l_apart));
  EXPECT_FALSE(g_x.contains(l_beside));
  setTolerances(4. * g_absolute, g_angle);
  EXPECT_TRUE(g_x.meets(l_apart));
  EXPECT_TRUE(g_x.contains(l_beside));
}

TEST_F(AsterAxisTest, CommonPerpendicularFeet) {
  // g_x runs at y = 2, z = 3 and this axis at x = 5, z = 10, so the feet are (5, 2, 3) and (5, 2,
  // 10), 7 apart. H1 lies on the axis that is asked and H2 on the argument.
  aster::Axis const l_y(ON_3dPoint(5., 0., 10.), ON_3dVector(0., 1., 0.));
  auto const l_perpendicular = g_x.commonPerpendicular(l_y);
  ASSERT_TRUE(l_perpendicular);
  EXPECT_TRUE(l_perpendicular->H1().DistanceTo(ON_3dPoint(5., 2., 3.)) < 1e-12);
  EXPECT_TRUE(l_perpendicular->H2().DistanceTo(ON_3dPoint(5., 2., 10.)) < 1e-12);
  EXPECT_DOUBLE_EQ(l_perpendicular->length(), 7.);
}

}  // namespace
