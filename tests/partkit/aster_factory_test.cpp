// The aster factory and the coordinate systems: dimensions, branches and port coordinates of
// typical port layouts, conversions that invert, transformations between systems, and the
// comparison of asters across model units.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aster/Aster0.h"
#include "aster/Aster1.h"
#include "aster/Aster2.h"
#include "aster/Aster3.h"
#include "aster/IO.h"
#include "aster/create.h"
#include "support.h"

namespace {

using partkitTest::axis;
using partkitTest::Degree;
using partkitTest::failsAssertion;

using partkitTest::narrow;

// Holds the three results of aster::create together; the unique_ptrs own the two objects that
// create returns as raw pointers.
struct Made {
  std::unique_ptr<aster::Aster> aster;
  std::unique_ptr<aster::CoordinateSystem> system;
  std::vector<double> coordinates;
};

// create fills the coordinates through its reference parameter and returns the aster and the
// system as a pair. The unit is read from the current model at each call, so the same axes give a
// different aster after the model unit changes.
Made make(aster::AxisList const& p_list) {
  Made l_made;
  auto l_pair = aster::create(p_list, l_made.coordinates, actualOptions::Units::Get_LengthUnit());
  l_made.aster.reset(l_pair.first);
  l_made.system.reset(l_pair.second);
  return l_made;
}

// The axes moved by a rigid motion.
aster::AxisList moved(aster::AxisList p_list, ON_Xform const& p_xform) {
  for (aster::Axis& l_axis : p_list) {
    l_axis.origin = p_xform * l_axis.origin;
    // An ON_Xform applied to a vector uses only its linear part, so a direction is turned but not
    // shifted.
    l_axis.direction = p_xform * l_axis.direction;
  }
  return p_list;
}

// A turn of 37 degrees about an oblique axis through (5,-4,2), followed by a shift; the right-hand
// factor acts first. A layout moved this way is no longer aligned with the world axes, so code
// that relies on them shows up.
ON_Xform someMotion() {
  ON_Xform l_rotation;
  l_rotation.Rotation(37. * Degree, ON_3dVector(1., 2., 3.), ON_3dPoint(5., -4., 2.));
  ON_Xform l_translation;
  l_translation.Translation(ON_3dVector(120., 30., -45.));
  return l_translation * l_rotation;
}

// The tolerance holds for each coordinate separately, not for the distance.
void expectNear(ON_3dPoint const& a, ON_3dPoint const& b, double p_tolerance) {
  EXPECT_NEAR(a.x, b.x, p_tolerance);
  EXPECT_NEAR(a.y, b.y, p_tolerance);
  EXPECT_NEAR(a.z, b.z, p_tolerance);
}
void expectNear(ON_3dVector const& a, ON_3dVector const& b, double p_tolerance) {
  expectNear(ON_3dPoint(a), ON_3dPoint(b), p_tolerance);
}

// The port lines meet at the origin, 64 from each port. The first two ports are opposite each
// other and the third is square to both.
aster::AxisList const g_tee = {axis(-64, 0, 0, -1, 0, 0), axis(64, 0, 0, 1, 0, 0),
                               axis(0, 64, 0, 0, 1, 0)};
// Two legs at a right angle; their lines meet at the origin, 76 from each port.
aster::AxisList const g_elbow = {axis(76, 0, 0, 1, 0, 0), axis(0, 76, 0, 0, 1, 0)};
// Both ports lie on the x axis and face outwards, the first at the origin and the second 178
// further on.
aster::AxisList const g_valve = {axis(0, 0, 0, -1, 0, 0), axis(178, 0, 0, 1, 0, 0)};
// All four ports sit in the same point, so only their directions distinguish them. The fourth
// leaves the plane of the others and makes the layout three-dimensional.
aster::AxisList const g_cross = {axis(0, 0, 0, 1, 0, 0), axis(0, 0, 0, -1, 0, 0),
                                 axis(0, 0, 0, 0, 1, 0), axis(0, 0, 0, 0, 0, 1)};

class AsterFactory : public partkitTest::ModelTest {};

// Each row gives a layout with its dimensions, its text and one coordinate per port. A coordinate
// is measured along the port's own direction: the valve's second port at x = 178 gives 178 when it
// faces +x and -178 when it faces -x. In the tee and the elbow it is the distance from the point
// where the lines meet.
TEST_F(AsterFactory, PortLayouts) {
  struct Row {
    char const* name;
    aster::AxisList axes;
    int dim;
    int vectorDim;
    std::wstring text;
    std::vector<double> coordinates;
  };
  // In the offset row the directions span one dimension and the gap between the lines adds the
  // second, hence 2 and 1. The gap of 100 millimetres is written as 0.1, in metres. In the tee's
  // text, 180 and 90 are the angles of the second and third port from the first.
  Row const l_rows[] = {
      {"one axis", {axis(3, 4, 5, 0, 0, 1)}, 1, 1, L"1", {0.}},
      {"inline valve", g_valve, 1, 1, L"1_-1", {0., 178.}},
      {"inline, second port facing the first",
       {axis(0, 0, 0, -1, 0, 0), axis(178, 0, 0, -1, 0, 0)},
       1,
       1,
       L"1_1",
       {0., -178.}},
      {"parallel offset",
       {axis(0, 0, 0, 1, 0, 0), axis(0, 100, 0, 1, 0, 0)},
       2,
       1,
       L"12_1_0.1_",
       {0., 0.}},
      {"tee", g_tee, 2, 2, L"2_180_90_0_0_", {64., 64., 64.}},
      {"90 degree elbow", g_elbow, 2, 2, L"2_90_0_", {76., 76.}},
      {"cross with a vertical branch",
       g_cross,
       3,
       3,
       L"3_180_90_90_0_0_90__0_0_0_0_0_0",
       {0., 0., 0., 0.}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Made const l_made = make(l_row.axes);
    EXPECT_EQ(l_made.aster->get_dim(), l_row.dim);
    EXPECT_EQ(l_made.aster->get_vectorDim(), l_row.vectorDim);
    EXPECT_EQ(l_made.system->get_dim(), l_row.dim);
    EXPECT_EQ(narrow(l_made.aster->toString()), narrow(l_row.text));
    // Fatal, because the loop below indexes both vectors with the same counter.
    ASSERT_EQ(l_made.coordinates.size(), l_row.coordinates.size());
    for (std::size_t l_i = 0; l_i != l_row.coordinates.size(); ++l_i)
      EXPECT_NEAR(l_made.coordinates[l_i], l_row.coordinates[l_i], 1e-9);
    // Every branch points where its port does, and the same layout moved gives the same text.
    std::size_t l_i = 0;
    // Branches are numbered in the order of the ports in the list.
    for (aster::Axis const& l_axis : l_row.axes)
      expectNear(l_made.aster->branchVector(l_i++, *l_made.system), l_axis.direction, 1e-12);
    EXPECT_EQ(narrow(make(moved(l_row.axes, someMotion())).aster->toString()), narrow(l_row.text));
  }
}

TEST_F(AsterFactory, BranchesOfATeeMeetAtItsCentre) {
  Made const l_made = make(moved(g_tee, someMotion()));
  // The cast to a reference throws std::bad_cast if create chose another kind of system, which
  // fails the test.
  auto const& l_system = dynamic_cast<aster::CoordinateSystem2 const&>(*l_made.system);
  // The plane's origin is the point where the port lines meet, carried along by the motion, and
  // not the origin of one of the ports.
  expectNear(l_system.a_plane.origin, someMotion() * ON_3dPoint(0., 0., 0.), 1e-9);
  auto const& l_aster = dynamic_cast<aster::Aster2 const&>(*l_made.aster);
  ASSERT_EQ(l_aster.get_branches().size(), 3u);
  for (auto const& l_branch : l_aster.get_branches()) {
    // Branch origins are in plane coordinates, so three lines through the centre all give (0, 0).
    EXPECT_NEAR(l_branch.origin.x, 0., 1e-9);
    EXPECT_NEAR(l_branch.origin.y, 0., 1e-9);
  }
  // The first port's direction defines the plane's x axis, which makes this exactly 1.
  EXPECT_EQ(l_aster.get_branches()[0].direction.x, 1.);
}

// failsAssertion compares the assertion's expression and source file as well, so each row pins
// down which check refuses the layout. Rewording or moving one of those assertions means changing
// its row here.
TEST_F(AsterFactory, RefusedLayouts) {
  // Half a degree lies within the angle tolerance: the second port still counts as parallel to the
  // first, yet its direction is not exactly along the axis, and that is what gets refused.
  double const l_half = 0.5 * Degree;
  struct Row {
    char const* name;
    aster::AxisList axes;
    std::wstring expression;
    std::wstring file;
  };
  Row const l_rows[] = {
      {"empty list", {}, L"0", L"aster/src/Aster.cpp"},
      {"coaxial ports parallel only within the angle tolerance",
       {axis(0, 0, 0, -1, 0, 0), axis(100, 0, 0, std::cos(l_half), std::sin(l_half), 0)},
       L"l_a.hasSameDirection (a_axis)",
       L"aster/src/CoordinateSystem1.cpp"},
      {"parallel ports offset within the absolute tolerance",
       {axis(0, 0, 0, 1, 0, 0), axis(0, 0.005, 0, 1, 0, 0)},
       L"l_second != p_list.end()",
       L"aster/src/CoordinateSystem.cpp"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_TRUE(failsAssertion([&] { make(l_row.axes); }, l_row.expression, l_row.file));
  }
}

// Whether origins count as distinct is decided by a fixed 2^-32, about 2.3e-10, and not by the
// model's absolute tolerance. So 1e-10 gives an affine dimension of 0 and 0.005 already gives 1.
TEST_F(AsterFactory, OriginSpanStartsBeyondTheFixedTolerance) {
  struct Row {
    char const* name;
    double offset;
    int affineDim;
  };
  Row const l_rows[] = {{"same point", 0., 0},
                        {"within 2^-32", 1e-10, 0},
                        {"beyond 2^-32, within the absolute tolerance", 0.005, 1},
                        {"beyond the absolute tolerance", 1., 1}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The second origin moves along the common line, so the directions span one dimension in every
    // row and only the affine dimension can change.
    aster::AxisList const l_list = {axis(0, 0, 0, 1, 0, 0), axis(l_row.offset, 0, 0, -1, 0, 0)};
    // Both results must be 0 on entry; dimensions asserts this, as the end of the test shows.
    std::int16_t l_vectorDim = 0;
    std::int16_t l_affineDim = 0;
    EXPECT_EQ(l_list.dimensions(l_vectorDim, l_affineDim), 1);
    EXPECT_EQ(l_vectorDim, 1);
    EXPECT_EQ(l_affineDim, l_row.affineDim);
  }
  std::int16_t l_set = 1;
  std::int16_t l_zero = 0;
  EXPECT_TRUE(failsAssertion([&] { g_tee.dimensions(l_set, l_zero); }, L"p_vectorDim == 0",
                             L"aster/src/Aster.cpp"));
  // l_zero is used again as the first argument, which works because the refused call above left it
  // at 0.
  EXPECT_TRUE(failsAssertion([&] { g_tee.dimensions(l_zero, l_set); }, L"p_affineDim == 0",
                             L"aster/src/Aster.cpp"));
}

// Going to coordinates and back must return the start, provided that the point or vector lies in
// the system. The systems are moved first, so that a mix-up of world and local axes can't cancel
// out.
TEST_F(AsterFactory, ConversionsInvert) {
  ON_Xform const l_motion = someMotion();
  // Each system with a point and a vector that lie in it.
  Made const l_line = make(moved(g_valve, l_motion));
  Made const l_plane = make(moved(g_tee, l_motion));
  Made const l_space = make(moved(g_cross, l_motion));
  auto const& l_cs1 = dynamic_cast<aster::CoordinateSystem1 const&>(*l_line.system);
  auto const& l_cs2 = dynamic_cast<aster::CoordinateSystem2 const&>(*l_plane.system);
  auto const& l_cs3 = dynamic_cast<aster::CoordinateSystem3 const&>(*l_space.system);
  // The valve's line is the x axis before the motion, so a point there has y = z = 0; the negative
  // x lies outside the stretch between the ports.
  ON_3dPoint const l_onLine = l_motion * ON_3dPoint(-40., 0., 0.);
  ON_3dVector const l_alongLine = l_motion * ON_3dVector(-2.5, 0., 0.);
  expectNear(l_cs1.toPoint(l_cs1.pointCoordinates(l_onLine)), l_onLine, 1e-9);
  expectNear(l_cs1.toVector(l_cs1.vectorCoordinates(l_alongLine)), l_alongLine, 1e-12);
  // The tee lies in the plane z = 0 before the motion, so the point and the vector keep z = 0.
  ON_3dPoint const l_inPlane = l_motion * ON_3dPoint(12., -7., 0.);
  ON_3dVector const l_alongPlane = l_motion * ON_3dVector(0.3, 0.4, 0.);
  expectNear(l_cs2.toPoint(l_cs2.pointCoordinates(l_inPlane)), l_inPlane, 1e-9);
  expectNear(l_cs2.toVector(l_cs2.vectorCoordinates(l_alongPlane)), l_alongPlane, 1e-12);
  ON_3dPoint const l_anywhere = l_motion * ON_3dPoint(12., -7., 33.);
  // Left unmoved on purpose: a system of three dimensions accepts any vector.
  ON_3dVector const l_anyVector(0.3, -0.4, 2.);
  expectNear(l_cs3.toPoint(l_cs3.pointCoordinates(l_anywhere)), l_anywhere, 1e-9);
  expectNear(l_cs3.toVector(l_cs3.vectorCoordinates(l_anyVector)), l_anyVector, 1e-12);

  // Near the plane's origin a point has coordinates (0, 0), off the plane or not.
  ON_2dPoint const l_nearOrigin =
      l_cs2.pointCoordinates(l_cs2.a_plane.origin + 0.5 * 0.01 * l_cs2.a_plane.zaxis);
  // Exactly 0 and not merely near it. The point is 0.5 * 0.01 = 0.005 off the plane, and no angle
  // check refuses it at that distance.
  EXPECT_EQ(l_nearOrigin.x, 0.);
  EXPECT_EQ(l_nearOrigin.y, 0.);
  // At 5 units along the normal the vector from the origin is long enough to be checked, and it is
  // not perpendicular to the normal.
  EXPECT_TRUE(failsAssertion(
      [&] { l_cs2.pointCoordinates(l_cs2.a_plane.origin + 5. * l_cs2.a_plane.zaxis); },
      L"p.IsPerpendicularTo (a_plane.zaxis, on::Tolerance::Angle())",
      L"aster/src/CoordinateSystem2.cpp"));
  // The point with y = -7 is off the valve's line, and in the next check the moved y direction is
  // not along it. Both conversions refuse rather than project.
  EXPECT_TRUE(failsAssertion([&] { l_cs1.pointCoordinates(l_inPlane); }, L"a_axis.contains (p)",
                             L"aster/src/CoordinateSystem1.cpp"));
  EXPECT_TRUE(failsAssertion([&] { l_cs1.vectorCoordinates(l_motion * ON_3dVector(0, 1, 0)); },
                             L"a_axis.contains (p)", L"aster/src/CoordinateSystem1.cpp"));
}

TEST_F(AsterFactory, TransformFromCarriesOneSystemOntoAnother) {
  ON_Xform const l_motion = someMotion();
  // One layout for each of the dimensions 1, 2 and 3, and so for each kind of system that has a
  // transformation.
  for (aster::AxisList const* l_list : {&g_valve, &g_tee, &g_cross}) {
    SCOPED_TRACE(l_list->size());
    Made const l_here = make(*l_list);
    Made const l_there = make(moved(*l_list, l_motion));
    // Two systems made from the same ports must coincide, which gives the identity.
    EXPECT_TRUE(l_here.system->transformFrom(*make(*l_list).system).IsIdentity(1e-12));
    // The ports of the moved component are carried back onto those of the first.
    ON_Xform const l_back = l_here.system->transformFrom(*l_there.system);
    aster::AxisList const l_carried = moved(moved(*l_list, l_motion), l_back);
    auto l_it = l_list->begin();
    for (aster::Axis const& l_axis : l_carried) {
      expectNear(l_axis.origin, l_it->origin, 1e-9);
      expectNear(l_axis.direction, l_it->direction, 1e-12);
      ++l_it;
    }
    // clone hands over a raw pointer, which the unique_ptr takes into ownership.
    std::unique_ptr<aster::CoordinateSystem> l_clone(l_here.system->clone());
    // typeid is applied to the dereferenced pointers, so it compares the dynamic types and would
    // notice a clone sliced to its base.
    EXPECT_EQ(typeid(*l_clone), typeid(*l_here.system));
    EXPECT_TRUE(l_clone->transformFrom(*l_here.system).IsIdentity(1e-12));
  }
  // Systems of different dimension can't be mapped onto each other, and both directions are tried
  // because each class has its own check.
  Made const l_line = make(g_valve);
  Made const l_plane = make(g_tee);
  EXPECT_TRUE(failsAssertion([&] { l_line.system->transformFrom(*l_plane.system); },
                             L"p.a_dim == a_dim", L"aster/src/CoordinateSystem1.cpp"));
  EXPECT_TRUE(failsAssertion([&] { l_plane.system->transformFrom(*l_line.system); },
                             L"p.a_dim == a_dim", L"aster/src/CoordinateSystem2.cpp"));
  // The system without dimensions refuses every transformation, even one from itself.
  aster::CoordinateSystem0 const l_none;
  EXPECT_TRUE(failsAssertion([&] { l_none.transformFrom(l_none); }, L"0",
                             L"aster/src/CoordinateSystem0.cpp"));
}

// One axis fixes a line but not the turn about it, so each row also names a world axis that must
// keep its direction. It is perpendicular to both lines, for example Z when Y is carried onto X.
// For parallel lines several axes would do, and the rows pin the choice: Y for X from X, and X for
// Z from Z.
TEST_F(AsterFactory, LinesTurnAboutAWorldReferenceAxis) {
  struct Row {
    char const* name;
    ON_3dVector here;
    ON_3dVector there;
    ON_3dVector reference;
  };
  ON_3dVector const X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  Row const l_rows[] = {{"X from Y", X, Y, Z}, {"Y from X", Y, X, Z}, {"X from X", X, X, Y},
                        {"Z from Z", Z, Z, X}, {"X from Z", X, Z, Y}, {"Z from -X", Z, -X, Y}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    aster::CoordinateSystem1 const l_here({aster::Axis(ON_3dPoint(1, 2, 3), l_row.here)});
    aster::CoordinateSystem1 const l_there({aster::Axis(ON_3dPoint(-7, 5, 0), l_row.there)});
    ON_Xform const l_xform = l_here.transformFrom(l_there);
    // The origin of the source line must land on the origin of the target line, (-7,5,0) on
    // (1,2,3).
    expectNear(l_xform * ON_3dPoint(-7, 5, 0), ON_3dPoint(1, 2, 3), 1e-12);
    expectNear(l_xform * l_row.there, l_row.here, 1e-12);
    expectNear(l_xform * l_row.reference, l_row.reference, 1e-12);
  }
}

TEST_F(AsterFactory, AstersMatchAcrossModelUnits) {
  // Must be made before metreModel() below, because make reads the model unit at the time of the
  // call.
  Made const l_inMillimetres = make(g_tee);
  partkitTest::metreModel();
  aster::AxisList l_inMetres = g_tee;
  // The same tee in metres: a port at 64 becomes 0.064.
  for (aster::Axis& l_axis : l_inMetres) l_axis.origin = l_axis.origin * 0.001;
  Made const l_metres = make(l_inMetres);
  // A length in metres, which corresponds to 0.01 millimetres.
  double const l_absolute = 1e-5;
  double const l_angle = Degree;
  EXPECT_TRUE(l_inMillimetres.aster->matches(*l_metres.aster, l_absolute, l_angle));
  EXPECT_TRUE(l_metres.aster->matches(*l_inMillimetres.aster, l_absolute, l_angle));
  // The text must keep enough digits for the aster read back from it to match within the same
  // tolerances.
  auto const l_read = aster::fromStrings(l_metres.aster->toString());
  EXPECT_TRUE((*l_read)->matches(*l_inMillimetres.aster, l_absolute, l_angle));

  // Run lengths are not part of an aster, branch order is; so are the origins of offset lines,
  // the directions' senses and the branch count.
  aster::AxisList const l_reordered = {l_inMetres.back(), l_inMetres.front(),
                                       *std::next(l_inMetres.begin())};
  EXPECT_FALSE(l_metres.aster->matches(*make(l_reordered).aster, l_absolute, l_angle));
  // The third line now crosses at x = 0.01, so the runs are 0.11, 0.054 and 0.064 instead of 0.064
  // each. The lines still meet in one point at the same angles, so the aster is the same.
  aster::AxisList const l_longerRun = {axis(-0.1, 0, 0, -1, 0, 0), axis(0.064, 0, 0, 1, 0, 0),
                                       axis(0.01, 0.064, 0, 0, 1, 0)};
  EXPECT_TRUE(l_metres.aster->matches(*make(l_longerRun).aster, l_absolute, l_angle));
  Made const l_offset = make({axis(0, 0, 0, 1, 0, 0), axis(0, 0.1, 0, 1, 0, 0)});
  // The pair as a whole is shifted by (1, 2), which must not matter. Its gap is 0.1 plus half the
  // tolerance, and so still matches.
  EXPECT_TRUE(l_offset.aster->matches(
      *make({axis(1, 2, 0, 1, 0, 0), axis(1, 2.1 + 0.5 * l_absolute, 0, 1, 0, 0)}).aster,
      l_absolute, l_angle));
  // With a gap of 0.1 plus twice the tolerance the two no longer match.
  EXPECT_FALSE(l_offset.aster->matches(
      *make({axis(1, 2, 0, 1, 0, 0), axis(1, 2.1 + 2 * l_absolute, 0, 1, 0, 0)}).aster, l_absolute,
      l_angle));
  // Elbow and tee are both two-dimensional, so their differing branch counts give a plain false.
  // The valve in the next check has dimension 1, and comparing across dimensions is an assertion.
  EXPECT_FALSE(l_metres.aster->matches(
      *make({axis(0.076, 0, 0, 1, 0, 0), axis(0, 0.076, 0, 0, 1, 0)}).aster, l_absolute, l_angle));
  EXPECT_TRUE(
      failsAssertion([&] { l_metres.aster->matches(*make(g_valve).aster, l_absolute, l_angle); },
                     L"p.a_dim == a_dim", L"aster/include/aster/Aster_.h"));

  aster::Aster0 const l_none(1.);
  // An Aster0 matches even a tee: it does not make the dimension check that the other asters do.
  EXPECT_TRUE(l_none.matches(*l_metres.aster, l_absolute, l_angle));
  EXPECT_TRUE(failsAssertion([&] { l_none.branchVector(0, *l_metres.system); }, L"0",
                             L"aster/src/Aster0.cpp"));
  // A tee's branch needs a plane system, and the cross supplies a spatial one. The mismatch shows
  // as std::bad_cast and not as an assertion.
  EXPECT_THROW(l_metres.aster->branchVector(0, *make(g_cross).system), std::bad_cast);
}

}  // namespace
