/*
 * Checks a fillet that rounds the corner between two legs, given a radius, the corner point and
 * the two leg directions. The first direction runs into the corner and the second one out of it,
 * so the arc starts at the corner minus the tangent length along the first and ends at the corner
 * plus that length along the second. Results are worked out when read and kept until an input they
 * depend on changes. The tests compare points, angles and lengths with closed formulas, then cover
 * degenerate directions and the recomputation.
 */
#include "fillet/Fillet.h"

#include "on/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using deducedVariable::newSetted;

namespace {

// Holds the four inputs and the fillet built on them. Members are initialized in the order of
// declaration, so f has to stay last: its constructor takes the other handles.
struct Legs {
  boost::shared_ptr<deducedVariable::detail::Setted_impl<double>> r;
  boost::shared_ptr<deducedVariable::detail::Setted_impl<ON_3dPoint>> P;
  boost::shared_ptr<deducedVariable::detail::Setted_impl<ON_3dVector>> d1, d2;
  fillet::Fillet f;
  Legs(double p_r, ON_3dPoint p_P, ON_3dVector p_d1, ON_3dVector p_d2)
      : r(newSetted(p_r)),
        P(newSetted(p_P)),
        d1(newSetted(p_d1)),
        d2(newSetted(p_d2)),
        f(r, P, d1, d2) {}
};

// The tolerance is absolute and applies to each coordinate, so callers with large values have to
// scale it.
void expectPoint(ON_3dPoint const& p_want, ON_3dPoint const& p_got, double p_tol = 1e-12) {
  EXPECT_NEAR(p_want.x, p_got.x, p_tol);
  EXPECT_NEAR(p_want.y, p_got.y, p_tol);
  EXPECT_NEAR(p_want.z, p_got.z, p_tol);
}

bool finite(ON_3dPoint const& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TEST(SolverFillet, QuarterCircle) {
  Legs l(1., ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
  auto const& res = l.f.a_results;
  EXPECT_DOUBLE_EQ(M_PI / 2, res.a_angle.value());
  EXPECT_DOUBLE_EQ(1., res.a_tangentLength.value());
  // The tangent length is 1 * tan(45 degrees) = 1, so the arc starts 1 before the corner at (-1,
  // 0, 0). The centre lies one radius to the left of that, on the side of the turn.
  expectPoint(ON_3dPoint(-1, 1, 0), res.a_center.value());
  expectPoint(ON_3dPoint(-1, 0, 0), res.a_start.value());
  expectPoint(ON_3dPoint(0, 1, 0), res.a_end.value());
  ON_Arc const& arc = res.a_arc.value();
  EXPECT_NEAR(M_PI / 2, arc.AngleRadians(), 1e-12);
  EXPECT_NEAR(1., arc.Normal().z, 1e-12);
  // The middle of the arc is the centre moved by the radius at -45 degrees, which adds sqrt(0.5)
  // in x and takes it off in y.
  expectPoint(ON_3dPoint(-1 + std::sqrt(0.5), 1 - std::sqrt(0.5), 0), arc.MidPoint());
}

// Legs along the axes give the tangent points and the centre exactly, wherever the corner lies:
// offsets from the corner, not points of the arc.
TEST(SolverFillet, AxisLegsGiveExactPointsFarFromTheOrigin) {
  struct Row {
    char const* name;
    ON_3dPoint corner;
    ON_3dVector first, second;
    ON_3dPoint start, center, end;
  };
  // The turns are all 90 degrees, so the tangent length equals the radius, 114.3. In the last row
  // the first leg runs down, so its start lies above the corner, at z + 114.3. Directions of
  // length 3 and 2 must give the same offsets as unit ones.
  Row const l_rows[] = {
      {"x then y at the origin", ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0),
       ON_3dPoint(-114.3, 0, 0), ON_3dPoint(-114.3, 114.3, 0), ON_3dPoint(0, 114.3, 0)},
      {"x then y at 153 000 in y", ON_3dPoint(2000, 153000, 0), ON_3dVector(3, 0, 0),
       ON_3dVector(0, 2, 0), ON_3dPoint(2000 - 114.3, 153000, 0),
       ON_3dPoint(2000 - 114.3, 153000 + 114.3, 0), ON_3dPoint(2000, 153000 + 114.3, 0)},
      {"-z then x at a million", ON_3dPoint(1e6, 1e6, 1e6), ON_3dVector(0, 0, -1),
       ON_3dVector(1, 0, 0), ON_3dPoint(1e6, 1e6, 1e6 + 114.3),
       ON_3dPoint(1e6 + 114.3, 1e6, 1e6 + 114.3), ON_3dPoint(1e6 + 114.3, 1e6, 1e6)},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Legs l(114.3, l_row.corner, l_row.first, l_row.second);
    auto const& res = l.f.a_results;
    for (auto const& l_pair : {std::make_pair(l_row.start, res.a_start.value()),
                               std::make_pair(l_row.center, res.a_center.value()),
                               std::make_pair(l_row.end, res.a_end.value())}) {
      // Compared for exact equality: the expected values are the same single additions to the
      // corner.
      EXPECT_EQ(l_pair.first.x, l_pair.second.x);
      EXPECT_EQ(l_pair.first.y, l_pair.second.y);
      EXPECT_EQ(l_pair.first.z, l_pair.second.z);
    }
    // Points taken from the arc go through its own arithmetic and get a tolerance; near a million,
    // neighbouring doubles are already about 1e-10 apart.
    expectPoint(res.a_start.value(), res.a_arc.value().StartPoint(), 1e-9);
    expectPoint(res.a_end.value(), res.a_arc.value().EndPoint(), 1e-9);
  }
}

TEST(SolverFillet, DeflectionsAndDirectionLengths) {
  // The tangent length comes from the cosine: near-reversed legs lose relative precision.
  struct Row {
    char const* name;
    double angle;
    double length1, length2;
    double r;
    double rel;
  };
  for (Row const& row : std::vector<Row>{{"deg45", M_PI / 4, 1, 1, 2, 1e-9},
                                         {"deg45LongDirections", M_PI / 4, 7, 0.01, 2, 1e-9},
                                         {"deg120", 2 * M_PI / 3, 1, 3, 0.5, 1e-9},
                                         {"nearStraight", 1e-7, 1, 1, 1, 1e-6},
                                         {"nearReversed", M_PI - 1e-6, 1, 1, 1, 1e-3}}) {
    SCOPED_TRACE(row.name);
    ON_3dPoint const P(1, 2, 3);
    // Turned from the x axis by the row's angle; its length must not influence the result.
    ON_3dVector const d2(std::cos(row.angle) * row.length2, std::sin(row.angle) * row.length2, 0);
    Legs l(row.r, P, ON_3dVector(row.length1, 0, 0), d2);
    auto const& res = l.f.a_results;
    // For deg120 this is 0.5 * tan(60 degrees), about 0.866; for nearReversed it is about 2
    // million.
    double const t = row.r * std::tan(row.angle / 2);
    EXPECT_NEAR(row.angle, res.a_angle.value(), 1e-9);
    // The tolerance is relative above 1 and absolute below: nearStraight, with t about 5e-8, is
    // allowed 1e-6, while nearReversed is allowed about 2000.
    EXPECT_NEAR(t, res.a_tangentLength.value(), row.rel * std::max(1., t));
    ON_3dPoint const start = res.a_start.value(), end = res.a_end.value();
    ASSERT_TRUE(finite(start));
    ASSERT_TRUE(finite(end));
    ASSERT_TRUE(finite(res.a_center.value()));
    expectPoint(P - ON_3dVector(t, 0, 0), start, row.rel * std::max(1., t));
    expectPoint(P + ON_3dVector(std::cos(row.angle), std::sin(row.angle), 0) * t, end,
                row.rel * std::max(1., t));
  }
}

TEST(SolverFillet, RoundingPastOneGivesNoNaN) {
  // Unit vectors whose dot product rounds above 1.
  ON_3dVector const a(0.6, 0.8, 0), b(0.6 + 1e-17, 0.8, 0);
  Legs l(1., ON_3dPoint(0, 0, 0), a, b);
  // An inverse cosine has no result above 1, so the cosine must not exceed it even by a rounding
  // error. Parallel legs then give an angle and a tangent length of exactly 0.
  EXPECT_LE(l.f.a_results.a_cosAngle.value(), 1.);
  EXPECT_EQ(0., l.f.a_results.a_angle.value());
  EXPECT_EQ(0., l.f.a_results.a_tangentLength.value());
}

TEST(SolverFillet, OppositeLegsKeepInfiniteTangent) {
  Legs l(1., ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(-1, 0, 0));
  EXPECT_EQ(-1., l.f.a_results.a_cosAngle.value());
  // Infinity, and not the large finite number that tan(M_PI / 2) gives in doubles.
  EXPECT_TRUE(std::isinf(l.f.a_results.a_tangentLength.value()));
}

TEST(SolverFillet, NullDirection) {
  Legs l(1., ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 0), ON_3dVector(0, 1, 0));
  // Building the fillet with a null direction does not throw; the failure comes when a result that
  // needs the direction is read. The second unit vector does not depend on it and stays available.
  EXPECT_THROW(l.f.a_results.a_angle.value(), on::Exception);
  EXPECT_NO_THROW(l.f.a_results.a_secondUnit.value());
}

TEST(SolverFillet, ChangingInputsRecomputesWhatDependsOnThem) {
  Legs l(1., ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
  auto const& res = l.f.a_results;
  // Looks at the state behind a handle without reading its value, since reading would bring it up
  // to date and spoil the check.
  auto const upToDate = [](auto const& p_handle) {
    return boost::dynamic_pointer_cast<deducedVariable::Deduced_Base>(p_handle.impl())
        ->isUpToDate();
  };
  // Reading these first computes what they rest on; a result that was not computed yet could not
  // show whether it survived the change.
  res.a_arc.value();
  res.a_end.value();
  l.f.a_corner.set(ON_3dPoint(5, 0, 0));
  // Unit vectors, angle and tangent length do not depend on the corner, so moving it must not
  // discard them.
  EXPECT_TRUE(upToDate(res.a_firstUnit));
  EXPECT_TRUE(upToDate(res.a_angle));
  EXPECT_TRUE(upToDate(res.a_tangentLength));
  EXPECT_FALSE(upToDate(res.a_center));
  EXPECT_FALSE(upToDate(res.a_end));
  expectPoint(ON_3dPoint(4, 0, 0), res.a_start.value());
  expectPoint(ON_3dPoint(5, 1, 0), res.a_end.value());
  // The radius leaves the angle alone but doubles the tangent length to 2, so the start moves from
  // x = 4 to 5 - 2 = 3 and the centre rises to y = 2.
  l.f.a_radius.set(2.);
  EXPECT_TRUE(upToDate(res.a_angle));
  EXPECT_FALSE(upToDate(res.a_tangentLength));
  expectPoint(ON_3dPoint(3, 0, 0), res.a_start.value());
  expectPoint(ON_3dPoint(3, 2, 0), res.a_center.value());
}
