// Direction controllers: where snap and candidates move a point, which elbow they leave at the
// vertex and its reach. The vertex is the origin, the incoming direction +x, the bend radius
// 100 mm (a 45-degree bend reaches 41.42, a right angle 100).
#include <cmath>
#include <memory>

#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "elbow_support.h"
#include "fixture.h"
#include "hostkit/Doc.h"

namespace tubewright_test {
namespace {

using pipingStandard::elbow::DirectionController;

double const g_reach45 = 100.0 * std::tan(M_PI / 8);

class ControllerTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    a_class = new TestCurvatureClass(L"R", new pipingStandard::pipe::Class(L"P"));
    a_class->bend(dn(50), 0.1);
    a_key.set(dn(50));
    tw::setAngleValues({45.f, 90.f});
  }
  void TearDown() override {
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }
  // A controller of the class (none: without a class) for the free length.
  std::unique_ptr<DirectionController> make(bool p_withClass, bool p_freeAngles, double p_free) {
    // The free length is set before the controller is built, since the controller is handed the
    // fixture's cells and follows them. Without a class p_freeAngles has no effect: the result is
    // a DiscreteDC.
    a_free.set(p_free);
    if (!p_withClass)
      return std::make_unique<pipingStandard::elbow::DiscreteDC>(a_direction, a_vertexCell, a_free,
                                                                 nullptr, a_key, &a_doc);
    return std::unique_ptr<DirectionController>(
        p_freeAngles ? static_cast<DirectionController*>(new pipingStandard::elbow::ContinuousDC(
                           a_direction, a_vertexCell, a_free, a_class, a_key, &a_doc))
                     : new pipingStandard::elbow::DiscreteDC(a_direction, a_vertexCell, a_free,
                                                             a_class, a_key, &a_doc));
  }
  // The axes are taken as given, so callers pass perpendicular unit vectors. The z axis follows as
  // x cross y: for x = (0, 1, 0) and y = (0, 0, 1) it is (1, 0, 0), the incoming direction.
  static ON_Plane plane(ON_3dVector const& p_x, ON_3dVector const& p_y) {
    ON_Plane l_plane;
    l_plane.origin = ON_3dPoint(0, 0, 0);
    l_plane.xaxis = p_x;
    l_plane.yaxis = p_y;
    l_plane.zaxis = ON_CrossProduct(p_x, p_y);
    return l_plane;
  }

  // Order matters here: a_doc is built on a_host, and a_vertexCell holds the address of a_vertex,
  // so each must come after what it refers to.
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  TestCurvatureClass* a_class = nullptr;
  pipingStandard::elbow::PipelineVertex a_vertex{ON_3dPoint(0, 0, 0)};
  deducedVariable::s<ON_3dVector> a_direction{ON_3dVector(1, 0, 0)};
  deducedVariable::s<pipingStandard::elbow::PipelineVertex*> a_vertexCell{&a_vertex};
  deducedVariable::s<double> a_free{200.0};
  deducedVariable::s<nominalSize::Key> a_key{nominalSize::Key()};
};

struct Row {
  char const* name;
  bool withClass;
  bool freeAngles;
  double free;
  ON_3dPoint point;
  ON_3dPoint expected;
  double reach;  // < 0: no elbow
};

// A row without an elbow must also leave the tangent length at exactly 0, so that no reach remains
// from an elbow that was not chosen.
void check(DirectionController& p_controller, ON_3dPoint const& p_point, Row const& p_row,
           pipingStandard::elbow::PipelineVertex const& p_vertex) {
  EXPECT_LT(p_point.DistanceTo(p_row.expected), 1e-6)
      << p_point.x << "," << p_point.y << "," << p_point.z;
  if (p_row.reach < 0) {
    EXPECT_FALSE(p_vertex.elbow());
    EXPECT_EQ(p_controller.a_tangentLength, 0.0);
  } else {
    ASSERT_TRUE(p_vertex.elbow());
    EXPECT_NEAR(p_controller.a_tangentLength, p_row.reach, 1e-6);
  }
}

TEST_F(ControllerTest, Snap) {
  double const l_c30 = 100 * std::cos(M_PI / 6);
  // Starts at the elbow's end (29.29, 29.29) and adds the point's projection from there along the
  // 45-degree line: 96.59 - 41.42 = 55.17, or 39.01 in x and in y. The sum is 68.30 for both
  // coordinates.
  double const l_on45 = g_reach45 * std::sqrt(0.5) +
                        ((l_c30 + 50) * std::sqrt(0.5) - 2 * g_reach45 * 0.5) * std::sqrt(0.5);
  // The 30-degree point (86.60, 50) lies 25.9 from the 45-degree line but 50 from the x axis, so
  // the bend wins; (100, 10) lies only 10 from the axis and stays straight. With 10 mm free
  // neither 41.42 nor 100 fits.
  Row const l_rows[] = {
      {"no class", false, false, 200, {50, 30, 0}, {50, 0, 0}, -1},
      {"no class, behind the vertex", false, false, 200, {-10, 5, 0}, {0, 0, 0}, -1},
      {"30 degrees off: the 45 bend",
       true,
       false,
       200,
       {l_c30, 50, 0},
       {l_on45, l_on45, 0},
       g_reach45},
      {"nearest the straight line", true, false, 200, {100, 10, 0}, {100, 0, 0}, -1},
      {"every bend too long", true, false, 10, {l_c30, 50, 0}, {l_c30, 0, 0}, -1},
      {"continuous, free length 0", true, true, 0, {50, 30, 0}, {50, 0, 0}, -1},
      {"continuous, clamped to the sharpest", true, true, 100, {-50, 100, 0}, {0, 100, 0}, 100},
      {"continuous, a free 90 degrees", true, true, 200, {0, 150, 0}, {0, 150, 0}, 100},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The rows share one vertex, so an elbow left by the row before would be taken for this row's
    // result.
    a_vertex.a_elbow.reset();
    std::unique_ptr<DirectionController> l_controller =
        make(l_row.withClass, l_row.freeAngles, l_row.free);
    ON_3dPoint l_point = l_row.point;
    l_controller->snap(l_point);
    check(*l_controller, l_point, l_row, a_vertex);
  }
}

TEST_F(ControllerTest, Candidates) {
  struct PlaneRow {
    Row row;
    ON_Plane plane;
    // Angle between neighbouring candidate directions, in radians, counted from the plane's x
    // axis.
    double step;
    std::set<float> catalogue;
  };
  double const l_c30 = 100 * std::cos(M_PI / 6);
  double const l_on45 = g_reach45 * std::sqrt(0.5) +
                        ((l_c30 + 50) * std::sqrt(0.5) - 2 * g_reach45 * 0.5) * std::sqrt(0.5);
  ON_Plane const l_xy = plane(ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
  ON_Plane const l_normal = plane(ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1));
  // In the normal plane (10, 90, 5) projects to 90 on the y axis, short of the right angle's
  // reach, so it is moved out to 100. Without 90 in the catalogue no direction of that plane can
  // be reached and the point falls back to the straight line. The step 7.0 exceeds a full turn
  // (6.28), so only the x axis remains.
  PlaneRow const l_rows[] = {
      {{"no class", false, false, 200, {50, 30, 0}, {50, 0, 0}, -1}, l_xy, M_PI / 4, {45.f, 90.f}},
      {{"45 and 90 in the drawing plane",
        true,
        false,
        200,
        {l_c30, 50, 0},
        {l_on45, l_on45, 0},
        g_reach45},
       l_xy,
       M_PI / 4,
       {45.f, 90.f}},
      {{"plane normal to the incoming direction", true, false, 200, {10, 90, 5}, {0, 100, 0}, 100},
       l_normal,
       M_PI / 2,
       {45.f, 90.f}},
      {{"normal plane without 90 in the catalogue", true, false, 200, {10, 90, 5}, {10, 0, 0}, -1},
       l_normal,
       M_PI / 2,
       {45.f}},
      {{"continuous, quarter turns", true, true, 100, {10, 150, 0}, {0, 150, 0}, 100},
       l_xy,
       M_PI / 2,
       {45.f, 90.f}},
      {{"continuous, a step of 2 pi keeps the x axis only",
        true,
        true,
        100,
        {10, 150, 0},
        {10, 0, 0},
        -1},
       l_xy,
       2 * M_PI,
       {45.f, 90.f}},
      {{"discrete, a step of 2 pi keeps the x axis only",
        true,
        false,
        200,
        {l_c30, 50, 0},
        {l_c30, 0, 0},
        -1},
       l_xy,
       7.0,
       {45.f, 90.f}},
  };
  for (PlaneRow const& l_row : l_rows) {
    SCOPED_TRACE(l_row.row.name);
    tw::setAngleValues(l_row.catalogue);
    a_vertex.a_elbow.reset();
    std::unique_ptr<DirectionController> l_controller =
        make(l_row.row.withClass, l_row.row.freeAngles, l_row.row.free);
    ON_3dPoint l_point = l_row.row.point;
    l_controller->candidates(l_point, l_row.plane, l_row.step);
    check(*l_controller, l_point, l_row.row, a_vertex);
  }
}

// The sharpest turn satisfies R * tan(a / 2) = free length f, which gives cos a = (R² - f²) / (R²
// + f²). With f = 0 it is 1, straight on only; with R = f = 100 it is 0, a right angle.
TEST_F(ControllerTest, FollowsTheKeyAndFreeLength) {
  std::unique_ptr<DirectionController> l_controller = make(true, true, 0);
  auto* const l_continuous = static_cast<pipingStandard::elbow::ContinuousDC*>(l_controller.get());
  EXPECT_DOUBLE_EQ(l_continuous->a_minimumCosine.value(), 1.0);
  a_free.set(100);
  EXPECT_NEAR(l_continuous->a_minimumCosine.value(), 0.0, 1e-12);
  // The class gets its DN25 radius before the key changes, so the recomputed cosine finds it. With
  // R = 50 and f = 100 it is -0.6, a turn of about 127 degrees.
  a_class->bend(dn(25), 0.05);
  a_key.set(dn(25));
  EXPECT_NEAR(l_continuous->a_minimumCosine.value(), (2500.0 - 10000.0) / (2500.0 + 10000.0),
              1e-12);
  try {
    pipingStandard::elbow::ContinuousDC::minimumCosine(nullptr, dn(50), 1.0);
    FAIL();
  } catch (TW_error::TW_Exception const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_aeClass");
  }
}

}  // namespace
}  // namespace tubewright_test
