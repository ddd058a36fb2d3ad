/*
 * Looks for ways to lead the pipeline's end into a target circle with free bend angles. The
 * constructor offers up to two checkers: a single elbow where the two axes meet, and two elbows
 * with a vertex V sliding along the target axis. For the second it narrows the allowed abscissae
 * of V by polynomial inequalities. solve() comes last, once the checkers are gathered, and is not
 * reached when the base class has found that no point is needed.
 */
#include "EndPluggers.h"

#include <cmath>
#include <limits>

#include "ConnectionCircle.h"
#include "MeetingPointChecker.h"
#include "elbow/CurvatureClass.h"
#include "nominalSize/Units.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "polyneq/Polynom.h"

namespace tw {

namespace {

using namespace plugger;
using interval_::IntervalList;
using polyneq::Polynom;

// From the constant term up.
Polynom poly(std::vector<double> const& p_coefficients) {
  return Polynom(std::make_unique<polyneq::detail::ConcretePolynom>(p_coefficients));
}

IntervalList operator&(IntervalList const& p_a, IntervalList const& p_b) {
  return interval_::intersection(p_a, p_b);
}
IntervalList operator|(IntervalList const& p_a, IntervalList const& p_b) {
  return interval_::unionOf(p_a, p_b);
}

// A turn at the pipeline's end towards a vertex V on the target axis, then a turn into the
// target; V among the abscissae of the domain.
class GeneralChecker : public PplEndPlugger::CheckerNVertices<1> {
 public:
  GeneralChecker(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                 PipelineVertex& p_endVertex, ClassCell const& p_cell, IntervalList const& p_domain,
                 hostkit::Doc& p_doc, nominalSize::Key const& p_key)
      : CheckerNVertices<1>(p_axis1, p_axis2, p_endVertex, p_cell, p_doc, p_key) {
    a_vertices[0].a_axis = &a_axis2;
    a_vertices[0].a_domain = p_domain;
  }

  bool hasSolution() override {
    TW_ASSERT(!a_vertices[0].get_domain().empty());
    return true;
  }
  void collectSnaps(std::list<Snap*>& p_snaps) override { collectVertexSnaps(0, false, p_snaps); }
  bool locate(ON_3dPoint const& p_point, bool& p_onFirstAxis) override {
    p_onFirstAxis = false;
    double l_x = (p_point - a_axis2.origin) * a_axis2.direction;
    // Moves the abscissa into the domain first, so the point is compared with an allowed position
    // of V.
    a_vertices[0].get_domain().snap(l_x);
    return a_vertices[0].isAt(p_point, l_x);
  }
  void setFromPoint(ON_3dPoint const& p_point, bool) override {
    a_vertices[0].set_x((p_point - a_axis2.origin) * a_axis2.direction);
  }
  void setDefault() override { a_vertices[0].set_x(a_vertices[0].get_domain().lower()); }
};

}  // namespace

FreeAnglesEndPlugger::FreeAnglesEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                                           ConnectionCircle const& p_target,
                                           ClassCell const& p_elbowClass,
                                           ON_3dVector const* p_lastDirection,
                                           double const* p_freeLength, hostkit::Doc& p_doc)
    : PplEndPlugger(p_u1, p_lastVertex, p_target, p_elbowClass, p_lastDirection) {
  if (a_noPointNeeded) return;
  double const l_L = p_freeLength ? *p_freeLength : 0.;
  double const l_tol = on::Tolerance::Absolute();
  nominalSize::Key const& l_key = targetKey();

  if (axesMeet()) {
    double const l_T = a_elbowClass.value()->tangentLength(l_key, -a_cos);
    double const l_h1 = a_commonPerpendicular->h1(), l_h2 = a_commonPerpendicular->h2();
    // The elbow takes T from both axes, and the free length adds to what the first one offers.
    // With T = 100, L = 30 and h1 = 80, 10 is left over, while h2 must reach 100 by itself, up to
    // the tolerance.
    if (l_h1 + l_L - l_T >= -l_tol && l_h2 - l_T >= -l_tol) {
      auto const l_checker = boost::make_shared<MeetingPointChecker>(
          a_axis1, a_axis2, a_endVertex, a_elbowClass, l_h1, p_doc, l_key);
      // Its elbow from the start.
      auto const l_position = boost::make_shared<pipingStandard::elbow::Position>(
          a_axis1.origin, a_axis1.direction, a_axis2.origin, -a_axis2.direction);
      l_checker->setElbow(0, a_elbowClass.value()->makeElbow(l_key, l_position, p_doc));
      a_checkers.push_back(l_checker);
    }
  }

  // A target on the first axis's line, facing along it, leaves every vertex of the target
  // axis on that line: the turns would go straight back.
  bool const l_online =
      (a_delta - a_p1 * a_axis1.direction).IsTiny(l_tol) &&
      a_axis1.direction.IsParallelTo(a_axis2.direction, on::Tolerance::Angle()) != 0;
  if (!p_u1 && !l_online) {
    auto const* const l_aeClass =
        dynamic_cast<pipingStandard::elbow::CurvatureClass const*>(a_elbowClass.value());
    TW_ASSERT(l_aeClass);
    double const l_R = nominalSize::Units::RemoveUnit(l_aeClass->curvatureRadius(l_key));
    double const l_R2 = l_R * l_R;
    // With V at abscissa x, A is the squared length of the leg from the end to V, and B and C are
    // that leg's projections on the first and the target axis.
    Polynom const l_A = poly({a_deltaSq, -2 * a_p2, 1});
    Polynom const l_B = poly({a_p1, a_cos});
    Polynom const l_C = poly({-a_p2, 1});

    // The elbow at the end fits in the free length.
    IntervalList l_domain(interval_::Interval(0, std::numeric_limits<double>::infinity()));
    // An elbow turning by t takes R tan(t/2), which is at most L when cos t = B/sqrt(A) is at
    // least (R^2 - L^2)/(R^2 + L^2). With R = 100 and L = 50 that bound is 0.6. Squaring gives E
    // but loses the signs, so the cases on R, L and B put them back.
    Polynom const l_E =
        square(poly({l_L * l_L + l_R2})) * square(l_B) - square(poly({l_R2 - l_L * l_L})) * l_A;
    if (std::fabs(l_R - l_L) < l_tol)
      l_domain = l_domain & l_B.positive();
    else if (l_R < l_L)
      l_domain = l_domain & (l_B.positive() | l_E.negative());
    else
      l_domain = l_domain & (l_B.positive() & l_E.positive());

    // Each elbow takes at most half of the leg from the end to V.
    Polynom const l_G = polyneq::compose(poly({4 * l_R2, -1}), l_A);
    Polynom const l_A4 = l_A + polyneq::constant(4 * l_R2);
    if (!l_domain.empty()) {
      // The same bound with half the leg in place of L; G = 4R^2 - A carries the sign of its right
      // side. At R = 100 and a leg of 200, G is 0 and turns up to 90 degrees pass.
      Polynom const l_H = square(l_A4) * square(l_B) - square(l_G) * l_A;
      l_domain = l_domain & ((l_G.negative() & l_B.positive()) | (l_G.negative() & l_H.negative()) |
                             (l_B.positive() & l_H.positive()));
    }
    if (!l_domain.empty()) {
      // The turn at V has the cosine -C/sqrt(A), so C takes B's place with the opposite sign.
      Polynom const l_K = square(l_A4) * square(l_C) - square(l_G) * l_A;
      l_domain = l_domain & ((l_G.negative() & l_C.negative()) | (l_G.negative() & l_K.negative()) |
                             (l_C.negative() & l_K.positive()));
    }
    // The elbow at V fits between V and the target.
    if (!l_domain.empty()) {
      // The room is now x itself, the distance from V to the target, hence R^2 - x^2 and R^2 +
      // x^2.
      Polynom const l_M = poly({l_R2, 0, -1});
      Polynom const l_N = poly({l_R2, 0, 1});
      Polynom const l_J = square(l_N) * square(l_C) - square(l_M) * l_A;
      l_domain = l_domain & ((l_C.negative() & l_M.negative()) | (l_M.negative() & l_J.negative()) |
                             (l_C.negative() & l_J.positive()));
    }
    // GeneralChecker asserts a domain that is not empty, so an empty one yields no checker.
    if (!l_domain.empty())
      a_checkers.push_back(boost::make_shared<GeneralChecker>(
          a_axis1, a_axis2, a_endVertex, a_elbowClass, l_domain, p_doc, l_key));
  }
  solve();
}

}  // namespace tw
