// The elbow class base, curvature classes, curved pipes and positions.
#include <cmath>

#include "common/core/TW_error.h"
#include "elbow_support.h"
#include "fixture.h"

namespace tubewright_test {
namespace elbow_test {
namespace {

using pipingStandard::elbow::Class;
using pipingStandard::elbow::CurvatureClass;
using Catch = TW_error::TW_Exception;

// Works on classes built in code instead of the sample catalog: a pipe class "P" without sizes and
// a curvature class "R1" with one bend, DN 50 at 0.1 m. Tests add what else they need.
class ElbowTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    // Left without pipes on purpose: the curved pipe test needs a pipe class that lacks the size
    // at first.
    a_pipes = new pipingStandard::pipe::Class(L"P");
    a_class = new TestCurvatureClass(L"R1", a_pipes);
    a_class->bend(dn(50), 0.1);
  }
  // Curvature classes refer to pipe classes, so they are cleared before the base TearDown destroys
  // those.
  void TearDown() override {
    Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }
  pipingStandard::pipe::Class* a_pipes;
  TestCurvatureClass* a_class;
};

// The nearest catalogue angle is returned in degrees together with the same angle in radians. An
// angle outside the catalogue takes the nearest end value: 20 gives 30 and 100 gives 90.
TEST_F(ElbowTest, NearestAngle) {
  struct Row {
    char const* name;
    std::set<float> catalogue;
    float angle;
    float expected;
  };
  // In the tie, 37.5 lies 7.5 from both 30 and 45, and the larger angle wins.
  Row const l_rows[] = {
      {"tie goes up", {30.f, 45.f}, 37.5f, 45.f},
      {"below the first", {30.f, 45.f}, 20.f, 30.f},
      {"nearer the lower", {30.f, 45.f}, 33.f, 30.f},
      {"nearer the upper", {30.f, 45.f}, 40.f, 45.f},
      {"above the last", {45.f, 90.f}, 100.f, 90.f},
      {"exact", {45.f, 90.f}, 45.f, 45.f},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The angle list is global, so each row replaces the one before.
    tw::setAngleValues(l_row.catalogue);
    std::pair<float, double> const l_nearest = a_class->nearestAngle(l_row.angle, dn(50));
    EXPECT_EQ(l_nearest.first, l_row.expected);
    EXPECT_DOUBLE_EQ(l_nearest.second, l_row.expected * M_PI / 180.0);
  }
  tw::setAngleValues({});
  try {
    a_class->nearestAngle(45.f, dn(50));
    FAIL();
  } catch (Catch const& l_error) {
    // The exception carries the text of the failed check. Comparing it shows that the empty
    // catalogue was caught, and not some other error.
    EXPECT_EQ(l_error.expression(), L"!l_catalog->empty()");
  }
}

// The second argument is the cosine of the angle between the directions, not the angle. With r =
// 100 mm the length is r x tan(angle / 2): 0 for a straight run (cosine 1), 100 for 90° and about
// 41.4 for 45°.
TEST_F(ElbowTest, TangentLengthsInModelUnits) {
  EXPECT_DOUBLE_EQ(a_class->tangentLength(dn(50), 1.0), 0.0);
  EXPECT_NEAR(a_class->tangentLength(dn(50), 0.0), 100.0, 1e-9);
  EXPECT_NEAR(a_class->tangentLength(dn(50), std::cos(M_PI / 4)), 100.0 * std::tan(M_PI / 8), 1e-9);
  EXPECT_THROW(a_class->tangentLength(dn(25), 0.0), Class::CPlookupFailure);
}

TEST_F(ElbowTest, CompatibleClasses) {
  pipingStandard::pipe::Class* const l_other = new pipingStandard::pipe::Class(L"Q");
  TestCurvatureClass* const l_second = new TestCurvatureClass(L"R2", l_other);
  l_second->bend(dn(50), 0.2);
  l_second->bend(dn(25), 0.1);
  Class::KeysAndAngles const l_none;
  // Asks for one size, DN 25, with one angle, given in radians.
  Class::KeysAndAngles const l_dn25{{dn(25), {M_PI / 2}}};
  EXPECT_TRUE(a_class->acceptsKeys(l_none));
  EXPECT_FALSE(a_class->acceptsKeys(l_dn25));
  // An empty request fits every class, and an empty set of pipe classes sets no limit.
  EXPECT_EQ(Class::compatibleClasses(l_none, {}), (std::set<std::wstring>{L"R1", L"R2"}));
  EXPECT_EQ(Class::compatibleClasses(l_dn25, {}), std::set<std::wstring>{L"R2"});
  EXPECT_EQ(Class::compatibleClasses(l_none, {a_pipes}), std::set<std::wstring>{L"R1"});
  // A class must accept every pipe class given. Each of the two here is built on one, so none is
  // left.
  EXPECT_TRUE(Class::compatibleClasses(l_none, {a_pipes, l_other}).empty());
  EXPECT_EQ(a_class->pipeClass(), a_pipes);
  EXPECT_EQ(a_class->basePipeClass(), a_pipes);
  EXPECT_EQ(a_class->keys(), std::list<nominalSize::Key>{dn(50)});
}

TEST_F(ElbowTest, FindByRadius) {
  using boost::units::si::meters;
  // Without a bend of the size the result is null, while curvedPipe throws for it.
  EXPECT_EQ(CurvatureClass::findByRadius(dn(25), 0.1 * meters), nullptr);
  // Radii match within a tolerance: 0.0005 mm off is accepted, and 0.2 mm off in the next line is
  // not.
  EXPECT_EQ(CurvatureClass::findByRadius(dn(50), 0.1000005 * meters), a_class);
  EXPECT_EQ(CurvatureClass::findByRadius(dn(50), 0.1002 * meters), nullptr);
  (new TestCurvatureClass(L"R2", a_pipes))->bend(dn(50), 0.1);
  // Two classes now have the same radius for DN 50. The search throws on such a tie and does not
  // pick one.
  try {
    CurvatureClass::findByRadius(dn(50), 0.1 * meters);
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"!l_return");
  }
}

TEST_F(ElbowTest, CurvedPipes) {
  auto const l_first = a_class->curvedPipe(dn(50));
  EXPECT_EQ(l_first->get_nd(), dn(50));
  EXPECT_EQ(l_first->class_(), a_class);
  // An owner other than the class it was made for is the owner.
  TestCurvatureClass* const l_owner = new TestCurvatureClass(L"R2", a_pipes);
  // The owner is read from this member at each call, so a change shows at once. It is set back
  // because the later checks work on the original class.
  l_first->a_class = l_owner;
  EXPECT_EQ(l_first->class_(), l_owner);
  l_first->a_class = a_class;
  EXPECT_EQ(l_first->class_(), a_class);
  EXPECT_NEAR(a_class->curvatureRadius(dn(50)).value(), 0.1, 1e-15);
  EXPECT_THROW(a_class->curvedPipe(dn(25)), Class::CPlookupFailure);
  // A second curved pipe for the size: the first stays.
  auto* const l_second = new pipingStandard::elbow::CurvatureCurvedPipe(
      a_class, dn(50), 0.3 * boost::units::si::meters);
  // The call returns the curved pipe already stored, so the 0.3 m radius is not taken over.
  EXPECT_EQ(a_class->addCurvedPipe(dn(50), l_second), l_first);
  // The pipe it continues: NotFound while the pipe class lacks the size, every time.
  EXPECT_THROW(l_first->pipe(), pipingStandard::pipe::Class::NotFound);
  // Asked twice to show that a failed lookup leaves nothing behind that would change the next
  // answer.
  EXPECT_THROW(l_first->pipe(), pipingStandard::pipe::Class::NotFound);
  using boost::units::si::meters;
  // The pipe is looked up when asked for, so a size added later is found. The inside diameter
  // agrees with the others: 0.0603 - 2 x 0.0029 = 0.0545.
  a_pipes->add(dn(50),
               nominalSize::PipeDiameter(0.0603 * meters, 0.0545 * meters, 0.0029 * meters));
  EXPECT_EQ(l_first->pipe(), &a_pipes->get(dn(50)));
}

TEST_F(ElbowTest, Positions) {
  // The lines y = 0 and x = 0 meet at the origin. The length of the first direction, 2, must not
  // shift the result.
  ON_3dPoint const l_meeting = pipingStandard::elbow::meetingPoint(
      ON_3dPoint(-5, 0, 0), ON_3dVector(2, 0, 0), ON_3dPoint(0, 7, 0), ON_3dVector(0, -1, 0));
  EXPECT_TRUE(l_meeting.DistanceTo(ON_3dPoint(0, 0, 0)) < 1e-12);
  try {
    // The second line runs at z = 1 above the first. They never meet, and the check on the gap
    // between them throws.
    pipingStandard::elbow::meetingPoint(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0),
                                        ON_3dPoint(0, 5, 1), ON_3dVector(0, 1, 0));
    FAIL();
  } catch (Catch const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_cp.isTiny (on::Tolerance::Absolute())");
  }
  pipingStandard::elbow::Position l_position(ON_3dPoint(-5, 0, 0), ON_3dVector(1, 0, 0),
                                             ON_3dPoint(0, 7, 0), ON_3dVector(0, 1, 0));
  TestElbow l_elbow(a_class->curvedPipe(dn(50)),
                    boost::make_shared<pipingStandard::elbow::Position>(l_position));
  EXPECT_NEAR(l_elbow.cosAngle(), 0.0, 1e-15);
  // The direction (1,1,0) has length √2, so the cosine is 1/√2 = √0.5 only if the lengths are
  // divided out.
  l_elbow.setSecondDirection(ON_3dVector(1, 1, 0));
  EXPECT_NEAR(l_elbow.cosAngle(), std::sqrt(0.5), 1e-15);
  // Cells bound to a computed variable cannot be set.
  deducedVariable::s<ON_3dPoint> const l_vertex(ON_3dPoint(0, 0, 0));
  deducedVariable::s<ON_3dVector> l_direction(ON_3dVector(1, 0, 0));
  // Computed from l_direction: setting that to (0,1,0) below makes this one (0,-1,0), and the
  // position sees it without being told.
  deducedVariable::d<ON_3dVector> const l_reversed([](ON_3dVector const& p) { return -1.0 * p; },
                                                   l_direction);
  pipingStandard::elbow::Position l_bound(l_vertex, l_direction, l_reversed);
  l_direction.set(ON_3dVector(0, 1, 0));
  EXPECT_DOUBLE_EQ(l_bound.a_secondDirection.value().y, -1.0);
  EXPECT_THROW(l_bound.a_secondDirection.set(ON_3dVector(1, 0, 0)), Catch);
  EXPECT_NO_THROW(l_bound.a_firstDirection.set(ON_3dVector(1, 0, 0)));
}

}  // namespace
}  // namespace elbow_test
}  // namespace tubewright_test
