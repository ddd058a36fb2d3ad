// Connection circles made regular: outward normals, snapped plane axes, coaxial alignment.
#include "CircleRegularisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>

namespace circle_regularisation_test {
namespace {

double degrees(double p_radians) { return p_radians * 180.0 / ON_PI; }
ON_3dVector unit(ON_3dVector p) {
  p.Unitize();
  return p;
}

nominalSize::Circle circle(ON_3dPoint const& p_centre, ON_3dVector const& p_normal) {
  return nominalSize::Circle(ON_Plane(p_centre, p_normal), nominalSize::Key());
}

void expectOrthonormal(ON_Plane const& p_plane) {
  EXPECT_NEAR(p_plane.xaxis.Length(), 1, 1e-12);
  EXPECT_NEAR(p_plane.yaxis.Length(), 1, 1e-12);
  EXPECT_NEAR(p_plane.zaxis.Length(), 1, 1e-12);
  EXPECT_NEAR(p_plane.xaxis * p_plane.yaxis, 0, 1e-12);
  EXPECT_NEAR(p_plane.yaxis * p_plane.zaxis, 0, 1e-12);
  EXPECT_NEAR(p_plane.zaxis * p_plane.xaxis, 0, 1e-12);
  EXPECT_NEAR(ON_CrossProduct(p_plane.xaxis, p_plane.yaxis) * p_plane.zaxis, 1, 1e-12);
}

TEST(CircleRegularisation, TheAngleTableSnapsToFiveAnglesWithoutOverlap) {
  std::vector<tw::AngleSnap> const& l_table = tw::angleTable();
  ASSERT_EQ(l_table.size(), 5u);
  double const l_expected[] = {0, 30, 45, 60, 90};
  for (std::size_t i = 0; i < l_table.size(); ++i) {
    EXPECT_NEAR(degrees(l_table[i].a_angle), l_expected[i], 1e-12);
    if (i > 0) {
      EXPECT_LT(l_table[i - 1].a_upperSine, l_table[i].a_lowerSine);
    }
  }
  EXPECT_EQ(l_table.front().a_lowerSine, 0.0);
  EXPECT_EQ(l_table.back().a_upperSine, 1.0);
}

// An axis direction in the x-y plane, snapped as a plane's normal: its angle from the y axis.
TEST(CircleRegularisation, PlaneAxesSnapToTheTableAngles) {
  struct Row {
    char const* name;
    ON_3dVector normal;
    double fromY;  // degrees, after the snap
  } const l_rows[] = {
      {"30 degrees exactly", ON_3dVector(0.5, 0.8660254, 0), 30},
      {"onto the y axis", ON_3dVector(0.01, 0.99995, 0), 0},
      {"37 degrees unchanged",
       ON_3dVector(std::sin(37 * ON_PI / 180), std::cos(37 * ON_PI / 180), 0), 37},
      {"59 degrees to 60", ON_3dVector(std::sin(59 * ON_PI / 180), std::cos(59 * ON_PI / 180), 0),
       60},
      {"-1.5 degrees to the y axis",
       ON_3dVector(-std::sin(1.5 * ON_PI / 180), std::cos(1.5 * ON_PI / 180), 0), 0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Plane l_plane(ON_3dPoint(1, 2, 3), l_row.normal);
    ON_3dVector const l_before = l_plane.zaxis;
    tw::snapPlaneAxes(l_plane);
    EXPECT_EQ(l_plane.origin, ON_3dPoint(1, 2, 3));
    EXPECT_EQ(l_plane.zaxis.z, 0.0);
    double const l_angle = degrees(std::atan2(std::fabs(l_plane.zaxis.x), l_plane.zaxis.y));
    if (l_row.fromY == 37) {
      EXPECT_EQ(l_plane.zaxis, l_before);
    } else {
      EXPECT_NEAR(l_angle, l_row.fromY, 1e-13);
    }
    expectOrthonormal(l_plane);
  }
}

// Each axis snapped alone may leave the frame skewed: it is rebuilt from the snapped normal.
TEST(CircleRegularisation, ASkewedFrameIsRebuiltFromTheSnappedNormal) {
  ON_3dVector const l_z = unit(ON_3dVector(0.02, 0.6, 0.8));
  ON_3dVector const l_x = unit(ON_CrossProduct(ON_3dVector(0, 0, 1), l_z));
  ON_Plane l_plane(ON_3dPoint(0, 0, 0), l_x, ON_CrossProduct(l_z, l_x));
  tw::snapPlaneAxes(l_plane);
  expectOrthonormal(l_plane);
  // The normal is the one the snap gives it alone: x moved onto the y-z plane.
  EXPECT_EQ(l_plane.zaxis.x, 0.0);
  EXPECT_NEAR(l_plane.zaxis * l_z, 1, 1e-3);
}

TEST(CircleRegularisation, CirclesAreTurnedOutward) {
  struct Row {
    char const* name;
    std::list<nominalSize::Circle> circles;
    std::list<ON_3dVector> normals;
  } const l_rows[] = {
      {"one circle keeps its direction",
       {circle(ON_3dPoint(5, 0, 0), ON_3dVector(-1, 0, 0))},
       {ON_3dVector(-1, 0, 0)}},
      {"two ends of a straight body",
       {circle(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)),
        circle(ON_3dPoint(300, 0, 0), ON_3dVector(1, 0, 0))},
       {ON_3dVector(-1, 0, 0), ON_3dVector(1, 0, 0)}},
      {"three ends of a tee",
       {circle(ON_3dPoint(-100, 0, 0), ON_3dVector(-1, 0, 0)),
        circle(ON_3dPoint(100, 0, 0), ON_3dVector(-1, 0, 0)),
        circle(ON_3dPoint(0, 100, 0), ON_3dVector(0, -1, 0))},
       {ON_3dVector(-1, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0)}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::list<nominalSize::Circle> l_circles = l_row.circles;
    tw::orientCirclesOutward(l_circles);
    auto l_expected = l_row.normals.begin();
    for (nominalSize::Circle const& l_c : l_circles) {
      EXPECT_LT((l_c.normal() - *l_expected++).Length(), 1e-15);
      expectOrthonormal(l_c.plane_());
    }
  }
  std::list<nominalSize::Circle> l_none;
  EXPECT_ANY_THROW(tw::orientCirclesOutward(l_none));
}

// Two opposite circles whose centres are slightly off one axis.
TEST(CircleRegularisation, NearlyCoaxialCirclesAreMovedOntoOneAxis) {
  struct Row {
    char const* name;
    double offAxis;  // degrees between the centre offset and the normal
    bool aligned;
  } const l_rows[] = {
      {"0.5 degrees: aligned", 0.5, true},
      {"1.9 degrees: aligned", 1.9, true},
      {"3 degrees: left", 3, false},
      {"on the axis already", 0, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    double const l_a = l_row.offAxis * ON_PI / 180;
    ON_3dPoint const l_first(10, 20, 30);
    ON_3dPoint const l_second = l_first + ON_3dVector(std::sin(l_a), 0, std::cos(l_a)) * 200;
    std::list<nominalSize::Circle> l_circles{circle(l_first, ON_3dVector(0, 0, -1)),
                                             circle(l_second, ON_3dVector(0, 0, 1))};
    tw::regularizeCircles(l_circles);
    ON_3dPoint const l_c1 = l_circles.front().center();
    ON_3dPoint const l_c2 = l_circles.back().center();
    EXPECT_LT(((l_c1 + l_c2) * 0.5).DistanceTo((l_first + l_second) * 0.5), 1e-12);
    if (l_row.aligned) {
      EXPECT_NEAR(l_c1.x, l_c2.x, 1e-12);
      EXPECT_NEAR(l_c1.y, l_c2.y, 1e-12);
    } else {
      EXPECT_EQ(l_c1, l_first);
      EXPECT_EQ(l_c2, l_second);
    }
  }
}

}  // namespace
}  // namespace circle_regularisation_test
