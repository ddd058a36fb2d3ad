// End pluggers: which arrangements join a pipeline's end to a free circle, what they solve,
// how a pick narrows them and what the factory makes. Bends of 100 mm: a right angle reaches
// 100 along each pipe, 45 degrees 41.42, 135 degrees 241.42.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "EndPluggers.h"
#include "PplEndPlugger.h"
#include "common/core/TW_error.h"
#include "drawing_fixture.h"
#include "on/Tolerance.h"
#include "on/domain3d/GenericLine.h"
#include "pipeline/Polyline.h"

namespace tubewright_test {
namespace {

using tw::PplEndPlugger;
using tw::pipeline::Polyline;

// The halving is folded into the constant: p_degrees * M_PI / 360 is half the angle in radians.
// For 45 it gives tan(22.5°) = 0.4142, so a bend of radius 100 reaches 41.42 along each pipe.
double tanHalf(double p_degrees) { return std::tan(p_degrees * M_PI / 360); }

class PluggerTest : public DrawingTest {
 protected:
  // The plugger goes before the polyline it was made from, and both go before the base fixture
  // tears down, since they were built on its document, class and angle mode.
  void TearDown() override {
    a_plugger.reset();
    a_polyline.reset();
    DrawingTest::TearDown();
  }
  // A plugger from the end at P going along u (a last direction, or the imposed start) with
  // the free length L, to the circle of DN 50 at Q facing n.
  PplEndPlugger* plug(ON_3dPoint const& p_P, ON_3dVector const& p_u, double p_L,
                      ON_3dPoint const& p_Q, ON_3dVector const& p_n, bool p_imposed = false) {
    a_end = pipingStandard::elbow::PipelineVertex(p_P);
    a_target =
        std::make_unique<tw::ConnectionCircle>(nominalSize::Circle(ON_Plane(p_Q, p_n), dn(50)));
    // One polyline serves all plug calls of a test. SnapsOfTheDomains sets a_free between two
    // calls and still expects the new mode, so the polyline must not have frozen it.
    if (!a_polyline) a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
    // Exactly one of the two direction pointers is set: the imposed start or the last direction.
    // The fixture owns the result, so the returned pointer holds only until the next plug or
    // reset. If makeEndPlugger throws, reset is not reached and a_plugger keeps its former
    // content.
    a_plugger.reset(Polyline::makeEndPlugger(*a_polyline, p_imposed ? &p_u : nullptr, a_end,
                                             *a_target, a_elbowClass, p_imposed ? nullptr : &p_u,
                                             &p_L, a_doc));
    return a_plugger.get();
  }
  static std::vector<ON_3dPoint> pointsOf(std::list<ON_3dPoint> const& p) {
    return {p.begin(), p.end()};
  }
  static void expectPoints(std::vector<ON_3dPoint> const& p_actual,
                           std::vector<ON_3dPoint> const& p_expected) {
    // The size check guards the indexing below. ASSERT leaves only this helper, so the calling
    // test runs on after a mismatch.
    ASSERT_EQ(p_actual.size(), p_expected.size());
    for (std::size_t l_i = 0; l_i < p_actual.size(); ++l_i)
      EXPECT_LT(p_actual[l_i].DistanceTo(p_expected[l_i]), 1e-6)
          << l_i << ": " << p_actual[l_i].x << "," << p_actual[l_i].y << "," << p_actual[l_i].z;
  }
  // A target placement and what it gives (checkers -1: PlugImpossible), from the end at the
  // origin going along x.
  struct Arrangement {
    char const* name;
    std::set<float> angles;
    bool imposed;
    ON_3dPoint Q;
    ON_3dVector n;
    double L;
    // The number of arrangements kept in a_checkers. 0 is a success, the straight run without
    // elbows; -1 expects a throw.
    int checkers;
    bool determined;
    // The elbow vertices in order from the pipeline's end. It stays empty both when a point is
    // still needed and when the run is straight.
    std::vector<ON_3dPoint> solution;
  };
  void expectArrangements(std::vector<Arrangement> const& p_rows) {
    for (Arrangement const& l_row : p_rows) {
      SCOPED_TRACE(l_row.name);
      // The catalogue must be set before plug, because the arrangements depend on it: the same
      // return placement gives one with {45, 90} and three once 135 is added.
      tw::setAngleValues(l_row.angles);
      ON_3dVector const l_x(1, 0, 0);
      if (l_row.checkers < 0) {
        EXPECT_THROW(plug({0, 0, 0}, l_x, l_row.L, l_row.Q, l_row.n, l_row.imposed),
                     tw::PlugImpossible);
        continue;
      }
      PplEndPlugger* const l_plugger =
          plug({0, 0, 0}, l_x, l_row.L, l_row.Q, l_row.n, l_row.imposed);
      EXPECT_EQ(bool(dynamic_cast<tw::FreeAnglesEndPlugger*>(l_plugger)), a_free.value());
      EXPECT_EQ(l_plugger->a_checkers.size(), static_cast<std::size_t>(l_row.checkers));
      EXPECT_EQ(l_plugger->a_noPointNeeded, l_row.determined);
      expectPoints(pointsOf(l_plugger->solution()), l_row.solution);
    }
  }
  typedef PplEndPlugger::CheckerNVertices<2> Checker2;
  // p_index must lie below a_checkers.size(), as std::next does not check it. The reference cast
  // throws std::bad_cast if that arrangement does not have two vertices. The reference lives only
  // as long as its checker stays in the plugger.
  Checker2& checker2(std::size_t p_index) {
    auto l_it = std::next(a_plugger->a_checkers.begin(), p_index);
    return dynamic_cast<Checker2&>(**l_it);
  }

  std::unique_ptr<Polyline> a_polyline;
  // Kept as a member because an arrangement can put its first elbow on this very vertex, which
  // OffsetDomainsAndPick reads back after bestChecker.
  pipingStandard::elbow::PipelineVertex a_end{ON_3dPoint(0, 0, 0)};
  std::unique_ptr<tw::ConnectionCircle> a_target;
  std::unique_ptr<PplEndPlugger> a_plugger;
};

ON_3dVector const g_x(1, 0, 0), g_y(0, 1, 0), g_z(0, 0, 1);

// Locked angles: which arrangements exist for each placement of the target.
TEST_F(PluggerTest, LockedAnglesArrangements) {
  double const l_tol = on::Tolerance::Absolute();
  // Radians, or 0.00057 degrees. The turn becomes 90.00057, and floats near 90 are about 0.0000076
  // apart, so it stays distinct from the catalogue's 90 even in single precision.
  double const l_eps = 1e-5;
  // A pair fits when the middle segment holds both reaches. Offset 500: the 45 pair has 707 for
  // 82.8 and the 90 pair 500 for 200, so two. Offset 150: 212 still holds 82.8, but 150 is under
  // 200, so one. The return with 135 adds 45/135 and 135/45, each needing 282.8 of 565.7. In the
  // skew rows the middle segment is the common perpendicular: 300 holds two right angles, 150 does
  // not.
  expectArrangements({
      {"straight ahead", {45, 90}, false, {3000, 0, 0}, -g_x, 0, 0, true, {}},
      {"behind by less than the tolerance",
       {45, 90},
       false,
       {-l_tol / 2, 0, 0},
       -g_x,
       0,
       0,
       true,
       {}},
      {"behind by more than the tolerance",
       {45, 90},
       false,
       {-2 * l_tol, 0, 0},
       -g_x,
       0,
       -1,
       false,
       {}},
      {"45 offset of 500 with the 90 pair",
       {45, 90},
       false,
       {2000, 500, 0},
       -g_x,
       1000,
       2,
       false,
       {}},
      {"offset of 150: 2 T(90) too long",
       {45, 90},
       false,
       {2000, 150, 0},
       -g_x,
       1000,
       1,
       false,
       {}},
      {"90/90 return", {45, 90}, false, {-500, 400, 0}, g_x, 1000, 1, false, {}},
      {"return with supplements", {45, 90, 135}, false, {-500, 400, 0}, g_x, 1000, 3, false, {}},
      {"one-elbow secant", {90}, false, {500, 500, 0}, -g_y, 1000, 1, true, {{500, 0, 0}}},
      {"secant with a two-elbow pair", {45, 90}, false, {500, 500, 0}, -g_y, 1000, 2, false, {}},
      {"deflection missing in single precision",
       {90},
       false,
       {500, 500, 0},
       ON_3dVector(std::sin(l_eps), -std::cos(l_eps), 0),
       1000,
       -1,
       false,
       {}},
      {"skew", {90}, false, {500, 500, 300}, -g_y, 1000, 1, true, {{500, 0, 0}, {500, 0, 300}}},
      {"skew, too short a perpendicular", {90}, false, {500, 500, 150}, -g_y, 1000, -1, false, {}},
      {"0 and 180 in the catalogue are skipped",
       {0, 90, 180},
       false,
       {500, 500, 0},
       -g_y,
       1000,
       1,
       true,
       {{500, 0, 0}}},
  });
}

// An offset of e = 500 with 45-degree elbows: the middle segment advances a = e along the axes.
TEST_F(PluggerTest, OffsetDomainsAndPick) {
  // Abscissae run from the end along x for the first vertex, and from the target's centre back
  // along its normal for the second. With the middle segment advancing 500 they always add up to
  // 1500.
  plug({0, 0, 0}, g_x, 1000, {2000, 500, 0}, -g_x);
  ASSERT_EQ(a_plugger->a_checkers.size(), 2u);
  Checker2& l_45 = checker2(0);
  double const l_T45 = 100 * tanHalf(45);
  EXPECT_NEAR(l_45.a_vertices[0].get_domain().lower(), 0, 1e-9);
  // The second elbow needs its reach of 41.42 before the target circle, so its abscissa cannot
  // drop below that, and the first vertex stops at 1500 - 41.42 = 1458.58.
  EXPECT_NEAR(l_45.a_vertices[0].get_domain().upper(), 1500 - l_T45, 1e-6);
  EXPECT_NEAR(l_45.a_vertices[1].get_domain().lower(), l_T45, 1e-6);
  EXPECT_NEAR(l_45.a_vertices[1].get_domain().upper(), 1500, 1e-6);
  // Two arrangements are still open, so a point is needed and plug refuses to run.
  EXPECT_THROW(a_plugger->plug(*a_polyline), TW_error::TW_Exception) << "a_noPointNeeded";

  // The best checker: the first of fewest vertices at its default, the first elbow on the end.
  boost::shared_ptr<PplEndPlugger::Checker> const l_best = a_plugger->bestChecker();
  EXPECT_EQ(l_best.get(), &l_45);
  // The first vertex defaults to abscissa 0, which puts the second at 1500 - 0.
  EXPECT_NEAR(l_45.a_vertices[1].get_x(), 1500, 1e-6);
  EXPECT_TRUE(a_end.elbow()) << "abscissa 0: the first elbow on the end vertex";

  // A point of the first axis places both vertices of each checker; the first complete stays.
  EXPECT_FALSE(a_plugger->pick(ON_3dPoint(200, 0, 0)));
  ASSERT_EQ(a_plugger->a_checkers.size(), 1u);
  EXPECT_TRUE(l_45.isComplete());
  expectPoints({l_45.a_vertices[0].a_point, l_45.a_vertices[1].a_point},
               {{200, 0, 0}, {700, 500, 0}});
  EXPECT_TRUE(l_45.a_vertices[0].elbow() && l_45.a_vertices[1].elbow());
}

TEST_F(PluggerTest, APickNoArrangementAcceptsLeavesNone) {
  plug({0, 0, 0}, g_x, 1000, {2000, 500, 0}, -g_x);
  // The point is 40 off the first axis and 460 off the target's, so no vertex can take it. pick
  // returns false here just as it does for an accepted point; a_checkers tells the two apart.
  EXPECT_FALSE(a_plugger->pick(ON_3dPoint(300, 40, 0)));
  EXPECT_TRUE(a_plugger->a_checkers.empty());
  EXPECT_FALSE(a_plugger->bestChecker());
}

// The free length lets the first elbow sit on the end only when it covers the elbow's reach.
TEST_F(PluggerTest, FreeLengthAndTheFirstElbow) {
  plug({0, 0, 0}, g_x, 100, {-500, 400, 0}, g_x);
  EXPECT_NEAR(checker2(0).a_vertices[0].get_domain().lower(), 0, 1e-9);
  // A right angle reaches 100 and the free length covers only 40, so the first elbow must move 60
  // past the end.
  plug({0, 0, 0}, g_x, 40, {-500, 400, 0}, g_x);
  EXPECT_NEAR(checker2(0).a_vertices[0].get_domain().lower(), 60, 1e-9);
}

// Straight ahead: only the centre is added, continuing the last segment.
TEST_F(PluggerTest, StraightAheadPlugsTheCentre) {
  a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
  // Two points give the polyline a last direction along x, which endPluggerTo must find by itself;
  // the plug helper passes it explicitly.
  a_polyline->AddPoint(ON_3dPoint(-1000, 0, 0));
  a_polyline->AddPoint(ON_3dPoint(0, 0, 0));
  a_target = std::make_unique<tw::ConnectionCircle>(
      nominalSize::Circle(ON_Plane(ON_3dPoint(3000, 0, 0), -g_x), dn(50)));
  a_plugger.reset(a_polyline->endPluggerTo(false, *a_target, a_doc));
  ASSERT_TRUE(a_plugger);
  EXPECT_TRUE(a_plugger->a_noPointNeeded);
  // No pick is needed first, unlike with the offset target, because a_noPointNeeded is already
  // true.
  a_plugger->plug(*a_polyline);
  ASSERT_EQ(a_polyline->size(), 2u);
  EXPECT_EQ(a_polyline->lastPoint(), ON_3dPoint(3000, 0, 0));
}

TEST_F(PluggerTest, FactoryChoosesByAngleModeAndClass) {
  a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
  a_target = std::make_unique<tw::ConnectionCircle>(
      nominalSize::Circle(ON_Plane(ON_3dPoint(2000, 500, 0), -g_x), dn(50)));
  a_polyline->AddPoint(ON_3dPoint(0, 0, 0));
  // One vertex, no imposed start: the first leg goes straight towards the target; none when
  // the target is centred on the vertex.
  tw::ConnectionCircle const l_facing(
      nominalSize::Circle(ON_Plane(ON_3dPoint(2000, 0, 0), -g_x), dn(50)));
  std::unique_ptr<PplEndPlugger> const l_straight(a_polyline->endPluggerTo(false, l_facing, a_doc));
  ASSERT_TRUE(l_straight);
  EXPECT_TRUE(l_straight->a_noPointNeeded);
  tw::ConnectionCircle const l_onVertex(
      nominalSize::Circle(ON_Plane(ON_3dPoint(0, 0, 0), -g_x), dn(50)));
  // The vertex and the centre coincide, so there is no direction to take for the first leg.
  EXPECT_EQ(a_polyline->endPluggerTo(false, l_onVertex, a_doc), nullptr);
  // With a second point the last segment gives the direction, and the target lies 1000 ahead and
  // 500 aside.
  a_polyline->AddPoint(ON_3dPoint(1000, 0, 0));
  struct Row {
    char const* name;
    bool free;
    bool withClass;
    bool freeAngles;  // the plugger made
  };
  Row const l_rows[] = {
      {"free angles, curvature class", true, true, true},
      {"free angles, no class", true, false, false},
      {"locked angles", false, true, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Both settings are changed on the objects the polyline was built with, so the next
    // endPluggerTo must pick them up without a new polyline.
    a_free.set(l_row.free);
    a_elbowClass.set(l_row.withClass ? a_class : nullptr);
    std::unique_ptr<PplEndPlugger> const l_plugger(
        a_polyline->endPluggerTo(false, *a_target, a_doc));
    ASSERT_TRUE(l_plugger);
    EXPECT_EQ(bool(dynamic_cast<tw::FreeAnglesEndPlugger*>(l_plugger.get())), l_row.freeAngles);
    EXPECT_EQ(bool(dynamic_cast<tw::LockedAnglesEndPlugger*>(l_plugger.get())), !l_row.freeAngles);
    // Without a class there is no bend to compute with: the factory still returns a plugger, of
    // the locked kind, but it offers no arrangement.
    if (!l_row.withClass) {
      EXPECT_TRUE(l_plugger->a_checkers.empty()) << "inert";
    }
  }
}

TEST_F(PluggerTest, FreeAnglesArrangements) {
  a_free.set(true);
  // The general turn bends once on the end itself and once on the target axis. An imposed start
  // rules it out, so the parallel target throws when imposed and gives one arrangement otherwise.
  // The secant bends once, where the two axes meet: at (200, 0, 0) its reach of 100 fits both legs
  // of 200.
  expectArrangements({
      {"2R ahead, imposed: the secant alone",
       {45, 90},
       true,
       {200, 200, 0},
       -g_y,
       0,
       1,
       true,
       {{200, 0, 0}}},
      {"secant and general", {45, 90}, false, {500, 500, 0}, -g_y, 1000, 2, false, {}},
      {"parallel, imposed", {45, 90}, true, {2000, 500, 0}, -g_x, 0, -1, false, {}},
      {"parallel: the general turn only",
       {45, 90},
       false,
       {2000, 500, 0},
       -g_x,
       1000,
       1,
       false,
       {}},
      {"straight ahead", {45, 90}, true, {3000, 0, 0}, -g_x, 0, 0, true, {}},
      // Every vertex of the target axis lies on the pipeline's line: the turns go straight back.
      {"on the line behind, facing the end",
       {45, 90},
       false,
       {-1000, 0, 0},
       g_x,
       1000,
       -1,
       false,
       {}},
      {"on the line ahead, facing away", {45, 90}, false, {2000, 0, 0}, g_x, 1000, -1, false, {}},
  });
}

// The general arrangement's domain equals the abscissae that pass its four conditions,
// sampled along the target axis.
TEST_F(PluggerTest, FreeAnglesDomainAgainstItsConditions) {
  a_free.set(true);
  double const l_R = 100;
  struct Row {
    char const* name;
    ON_3dPoint Q;
    ON_3dVector n;
    double L;
  };
  Row const l_rows[] = {
      {"offset, long free length", {2000, 500, 0}, -g_x, 1000},
      {"offset, L = R", {2000, 500, 0}, -g_x, l_R},
      {"offset, short free length", {600, 300, 0}, -g_x, 30},
      {"skew target", {500, 500, 300}, ON_3dVector(0.6, -0.8, 0), 200},
      {"return", {-400, 600, 0}, g_x, 500},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Stays null when plug throws, so the row then reads an empty domain and not the plugger of
    // the row before.
    PplEndPlugger* l_plugger = nullptr;
    try {
      l_plugger = plug({0, 0, 0}, g_x, l_row.L, l_row.Q, l_row.n);
    } catch (tw::PlugImpossible const&) {
    }
    interval_::IntervalList l_domain;
    // The secant can be a one-vertex checker too, so the general turn is recognised by its vertex
    // lying on a_axis2, compared by address.
    if (l_plugger)
      for (auto const& l_checker : l_plugger->a_checkers)
        if (auto const* l_general =
                dynamic_cast<PplEndPlugger::CheckerNVertices<1>*>(l_checker.get()))
          if (l_general->a_vertices[0].a_axis == &l_plugger->a_axis2)
            l_domain = l_general->a_vertices[0].get_domain();
    // Normalised so that l_x is a true distance from the target's centre.
    ON_3dVector const l_u2 = ON_3dVector(l_row.n) / l_row.n.Length();
    int l_inside = 0;
    for (double l_x = 0; l_x < 4000; l_x += 0.73) {
      ON_3dPoint const l_V = l_row.Q + l_x * l_u2;
      ON_3dVector const l_leg = l_V - ON_3dPoint(0, 0, 0);  // from the end at the origin
      // Each row's target axis passes clear of the origin, so the length is never 0 in the
      // divisions below. A new row must keep to that.
      double const l_a = l_leg.Length();
      // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
      double const l_cos1 = std::max(-1., std::min(1., (l_leg * g_x) / l_a));
      double const l_cos2 = std::max(-1., std::min(1., -(l_leg * l_u2) / l_a));
      double const l_reach1 = l_R * std::tan(std::acos(l_cos1) / 2);
      double const l_reach2 = l_R * std::tan(std::acos(l_cos2) / 2);
      // Samples this close to a limit count as neither clear nor failing and go unchecked. With
      // two reaches of 100 the band is about 0.2 mm.
      double const l_margin = 1e-3 * (1 + l_reach1 + l_reach2);
      // The first reach must fit the free length, each reach half the leg, and the second reach
      // the run to the target. For the first row at l_x = 1500 the vertex is (500, 500, 0): the
      // leg is 707, both reaches are 41.42, and the limits are 1000, 353.6 and 1500, so it is
      // inside.
      bool const l_clear = l_reach1 <= l_row.L - l_margin && l_reach1 <= l_a / 2 - l_margin &&
                           l_reach2 <= l_a / 2 - l_margin && l_reach2 <= l_x - l_margin;
      // Not the plain negation of l_clear: one limit passed by more than the margin is enough.
      bool const l_fails = l_reach1 > l_row.L + l_margin || l_reach1 > l_a / 2 + l_margin ||
                           l_reach2 > l_a / 2 + l_margin || l_reach2 > l_x + l_margin;
      bool const l_in = l_domain.contains(l_x, 1e-9);
      if (l_clear) {
        EXPECT_TRUE(l_in) << l_x;
        ++l_inside;
      }
      if (l_fails) {
        EXPECT_FALSE(l_in) << l_x;
      }
    }
    // Catches a domain that exists but holds no clear sample, and a missing one where samples
    // pass.
    EXPECT_EQ(l_inside > 0, !l_domain.empty());
  }
}

TEST_F(PluggerTest, SnapsOfTheDomains) {
  plug({0, 0, 0}, g_x, 1000, {2000, 500, 0}, -g_x);
  Checker2& l_45 = checker2(0);
  std::list<PplEndPlugger::Snap*> l_snaps;
  // The caller owns the collected snaps and deletes them. There is one per vertex here, as each
  // domain is a single interval.
  l_45.collectSnaps(l_snaps);
  ASSERT_EQ(l_snaps.size(), 2u);
  auto const* const l_first = dynamic_cast<PplEndPlugger::SnapCurve*>(l_snaps.front());
  auto const* const l_second = dynamic_cast<PplEndPlugger::SnapCurve*>(l_snaps.back());
  ASSERT_TRUE(l_first && l_second);
  EXPECT_TRUE(l_first->a_onFirstAxis);
  EXPECT_FALSE(l_second->a_onFirstAxis);
  EXPECT_TRUE(dynamic_cast<on::domain3d::Segment*>(l_first->a_curve));
  for (PplEndPlugger::Snap* l_snap : l_snaps) delete l_snap;

  // A return of free angles: the general turn, its last interval unbounded (a half-line); once
  // a pick fixed its vertex, one point.
  a_free.set(true);
  // This replaces the plugger, so l_45 refers to a destroyed checker from here on.
  plug({0, 0, 0}, g_x, 1000, {-400, 600, 0}, g_x);
  ASSERT_EQ(a_plugger->a_checkers.size(), 1u);
  auto& l_general =
      dynamic_cast<PplEndPlugger::CheckerNVertices<1>&>(*a_plugger->a_checkers.front());
  // The list still holds the deleted pointers, so it must be emptied before it is filled again.
  l_snaps.clear();
  l_general.collectSnaps(l_snaps);
  ASSERT_FALSE(l_snaps.empty());
  auto const* const l_half = dynamic_cast<PplEndPlugger::SnapCurve*>(l_snaps.back());
  ASSERT_TRUE(l_half);
  EXPECT_FALSE(l_half->a_onFirstAxis);
  EXPECT_TRUE(dynamic_cast<on::domain3d::SemiLine*>(l_half->a_curve)) << "unbounded";
  for (PplEndPlugger::Snap* l_snap : l_snaps) delete l_snap;
  // Ten past the start of the unbounded interval is sure to lie inside the domain. The target
  // faces +x, so the abscissa is added to its centre's x of -400.
  double const l_x = l_general.a_vertices[0].get_domain().back().lower() + 10;
  ON_3dPoint const l_picked(-400 + l_x, 600, 0);
  EXPECT_TRUE(l_general.accept(l_picked));
  l_snaps.clear();
  l_general.collectSnaps(l_snaps);
  ASSERT_EQ(l_snaps.size(), 1u);
  auto const* const l_point = dynamic_cast<PplEndPlugger::SnapPoint*>(l_snaps.front());
  ASSERT_TRUE(l_point);
  EXPECT_LT(l_point->a_point.DistanceTo(l_picked), 1e-9);
  delete l_snaps.front();
}

}  // namespace
}  // namespace tubewright_test
