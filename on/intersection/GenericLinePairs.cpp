// The pairs of the 3-D line pieces' table (segments and half-lines alike):
// (GenericLine, Point) and (GenericLine, GenericLine).

#include <algorithm>
#include <cmath>

#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Point.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs3d.h"
#include "on/numbers.h"

namespace on {
namespace domain3d {

intersection_::C_ClassId<GenericLine> GenericLine::a_ClassId(L"on::domain3d::GenericLine");

namespace {

// The distance between the segments [p0, p1] and [q0, q1].
double segmentDistance(ON_3dPoint const& p_p0, ON_3dPoint const& p_p1, ON_3dPoint const& p_q0,
                       ON_3dPoint const& p_q1) {
  ON_3dVector const l_u = p_p1 - p_p0;
  ON_3dVector const l_v = p_q1 - p_q0;
  ON_3dVector const l_w = p_p0 - p_q0;
  double const l_a = l_u * l_u, l_b = l_u * l_v, l_c = l_v * l_v, l_d = l_u * l_w, l_e = l_v * l_w;
  // The product of both squared lengths and the squared sine of the angle: zero when the segments
  // are parallel, and then s starts at 0 and only t is sought.
  double const l_denominator = l_a * l_c - l_b * l_b;
  auto const l_clamp = [](double p_x) { return std::min(1., std::max(0., p_x)); };
  double l_s = 0.;
  double l_t = 0.;
  if (l_a == 0. && l_c == 0.) {
  } else if (l_a == 0.) {
    l_t = l_clamp(l_e / l_c);
  } else if (l_c == 0.) {
    l_s = l_clamp(-l_d / l_a);
  } else {
    l_s = l_denominator > 0. ? l_clamp((l_b * l_e - l_c * l_d) / l_denominator) : 0.;
    l_t = (l_b * l_s + l_e) / l_c;
    // Clamping t moves the closest point, so s is solved again for the clamped t; a t already in
    // [0, 1] needs no second pass.
    if (l_t < 0. || l_t > 1.) {
      l_t = l_clamp(l_t);
      l_s = l_clamp((l_b * l_t - l_d) / l_a);
    }
  }
  return (p_p0 + l_s * l_u).DistanceTo(p_q0 + l_t * l_v);
}

// A half-line has an infinite upper bound, which gives no end point to measure from, so the
// distance test is skipped for it.
bool bounded(GenericLine const& p_line) {
  return isFiniteNumber(p_line.upper()) && isFiniteNumber(p_line.lower());
}

}  // namespace

// The point operand when it lies on the piece; the piece is split around it.
DomainPtr intersectPair(boost::shared_ptr<GenericLine> const& p1,
                        boost::shared_ptr<Point> const& p2, Remainders& p_remainders1,
                        Remainders&) {
  // The parameter is clamped to the piece, so a point beyond an end is compared with that end and
  // rejected unless it lies within the tolerance of it.
  double const l_t = p1->closestParameter(p2->get_impl());
  ON_3dPoint const l_moved = p1->get_carrier()->pointAt(l_t);
  if (!(l_moved - p2->get_impl()).IsTiny(Tolerance::Absolute())) return DomainPtr();
  p1->split(l_t, p_remainders1);
  return p2;
}

DomainPtr intersectPair(boost::shared_ptr<GenericLine> const& p1,
                        boost::shared_ptr<GenericLine> const& p2, Remainders& p_remainders1,
                        Remainders& p_remainders2) {
  double const l_tolerance = Tolerance::Absolute();
  on::Line const& l_carrier1 = *p1->get_carrier();
  on::Line const& l_carrier2 = *p2->get_carrier();
  // Pieces of finite length farther apart than the tolerance cannot meet.
  if (bounded(*p1) && bounded(*p2) &&
      segmentDistance(l_carrier1.pointAt(p1->lower()), l_carrier1.pointAt(p1->upper()),
                      l_carrier2.pointAt(p2->lower()),
                      l_carrier2.pointAt(p2->upper())) > l_tolerance)
    return DomainPtr();

  // 1 for the same direction, -1 for opposite ones and 0 otherwise; the sign goes into k below.
  int const l_rc = l_carrier1.tangent().IsParallelTo(l_carrier2.tangent(), Tolerance::Angle());
  if (l_rc != 0) {
    double l_t0 = 0.;
    ON_3dPoint const l_foot = l_carrier1.project(l_carrier2.from(), &l_t0);
    if (!(l_foot - l_carrier2.from()).IsTiny(l_tolerance)) return DomainPtr();  // distinct lines
    double const l_g = p1->parameterTolerance();
    // l2's parameters in l1's: t = t0 + k u.
    double const l_k = l_rc * l_carrier2.length() / l_carrier1.length();
    // With carriers 10 and 5 long, opposite directions and t0 = 0.8, k is -0.5 and l2's [0, 1]
    // maps to 0.8 and 0.3, hence the min and max.
    double const l_a = l_t0 + l_k * p2->lower();
    double const l_b = l_t0 + l_k * p2->upper();
    double const l_lower2 = std::min(l_a, l_b);
    double const l_upper2 = std::max(l_a, l_b);
    double const l_lower1 = p1->lower();
    double const l_upper1 = p1->upper();
    if ((l_lower1 <= l_lower2 && l_lower2 <= l_upper1) ||
        (l_lower2 <= l_lower1 && l_lower1 <= l_upper2)) {
      // For l1 over [0, 1] and l2 mapped to [0.3, 0.8], F = 0.3 and G = 0.8: l1 leaves pieces
      // below 0.3 - 2g and above 0.8 + 2g, and l2 leaves none.
      double const l_F = std::max(l_lower1, l_lower2);
      double const l_G = std::min(l_upper1, l_upper2);
      if (l_F - 2. * l_g > l_lower1)
        p_remainders1.push_back(p1->subDomain(l_lower1, l_F - 2. * l_g));
      if (l_G + 2. * l_g < l_upper1)
        p_remainders1.push_back(p1->subDomain(l_G + 2. * l_g, l_upper1));
      // Cut through p1 because these bounds are in l1's parameters; the lines coincide, so l1's
      // carrier serves for l2's pieces too.
      if (l_F - 2. * l_g > l_lower2)
        p_remainders2.push_back(p1->subDomain(l_lower2, l_F - 2. * l_g));
      if (l_G + 2. * l_g < l_upper2)
        p_remainders2.push_back(p1->subDomain(l_G + 2. * l_g, l_upper2));
      return p1->subDomain(l_F, l_G);
    }
    double l_at = 0.;
    if (std::fabs(l_lower1 - l_upper2) < l_g)
      l_at = l_lower1;
    else if (std::fabs(l_lower2 - l_upper1) < l_g)
      l_at = l_upper1;
    else
      return DomainPtr();
    p1->split(l_at, p_remainders1);
    // Inverts t = t0 + k u: with t0 = 0.8 and k = -0.5, t = 0.3 is u = 1 on l2.
    p2->split((l_at - l_t0) / l_k, p_remainders2);
    return DomainPtr(new Point(l_carrier1.pointAt(l_at)));
  }

  CommonPerpendicular const l_perpendicular(l_carrier1.from(), l_carrier1.tangent(),
                                            l_carrier2.from(), l_carrier2.tangent());
  if (!l_perpendicular.isTiny(l_tolerance)) return DomainPtr();
  double l_s1 = 0.;
  double l_s2 = 0.;
  l_carrier1.project(l_perpendicular.H1(), &l_s1);
  l_carrier2.project(l_perpendicular.H2(), &l_s2);
  // Ends that meet within the tolerance count as meeting.
  double const l_g1 = p1->parameterTolerance();
  double const l_g2 = p2->parameterTolerance();
  // With [0, 1] and g = 0.001, s = 1.0005 is accepted; the split then leaves [0, 0.9985] and no
  // upper piece.
  if (l_s1 < p1->lower() - l_g1 || l_s1 > p1->upper() + l_g1 || l_s2 < p2->lower() - l_g2 ||
      l_s2 > p2->upper() + l_g2)
    return DomainPtr();
  p1->split(l_s1, p_remainders1);
  p2->split(l_s2, p_remainders2);
  // The two feet may lie slightly apart, so the result is their midpoint, which favours neither
  // operand.
  ON_3dPoint const& l_h1 = l_perpendicular.H1();
  ON_3dPoint const& l_h2 = l_perpendicular.H2();
  return DomainPtr(new Point(
      ON_3dPoint(0.5 * (l_h1.x + l_h2.x), 0.5 * (l_h1.y + l_h2.y), 0.5 * (l_h1.z + l_h2.z))));
}

namespace {
// Stands after a_ClassId because statics of one source file are constructed in order of
// definition, and the registration fills that id's table.
struct GenericLinePairsRegistration {
  GenericLinePairsRegistration() {
    intersection_::registerPairs<GenericLine, Point, GenericLine>();
  }
} const l_genericLinePairsRegistration;
}  // namespace

}  // namespace domain3d
}  // namespace on
