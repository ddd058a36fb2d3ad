/*
 * Builds the candidate elbow arrangements that join a pipeline end to a target circle when the
 * elbow angles must come from the catalogue. The constructor sorts the two axes into parallel,
 * meeting or skew, tries catalogue angles or pairs of them, and appends a checker for each
 * arrangement it keeps; solve() then runs on that list. Two-elbow checkers for coplanar axes keep
 * one degree of freedom, held as a domain of abscissae per vertex and a linear relation between
 * the two. The skew checker has both vertices settled by the geometry and only answers queries
 * about them.
 */
#include "EndPluggers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/constants/constants.hpp>

#include "AngleValues.h"
#include "ConnectionCircle.h"
#include "MeetingPointChecker.h"
#include "elbow/Class.h"
#include "interval_/Arithmetic.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"

namespace tw {

namespace {

using namespace plugger;
using interval_::IntervalList;

double const g_infinity = std::numeric_limits<double>::infinity();
double const g_pi = boost::math::constants::pi<double>();

// The half-line from p_lower upwards, used for a least abscissa and for a least segment length.
IntervalList from(double p_lower) { return IntervalList(interval_::Interval(p_lower, g_infinity)); }

// Two vertices tied by a linear relation of their abscissae: vertex 0 slides on the first axis,
// vertex 1 on the second; the designer places either.
class Checker2Vertices : public PplEndPlugger::CheckerNVertices<2> {
 public:
  // p_T0 and p_T1 are the tangent lengths of the two elbows; p_L is how far the first tangent may
  // reach back behind the origin of the first axis.
  Checker2Vertices(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                   PipelineVertex& p_endVertex, ClassCell const& p_cell, double p_T0, double p_T1,
                   double p_L, hostkit::Doc& p_doc, nominalSize::Key const& p_key)
      : CheckerNVertices<2>(p_axis1, p_axis2, p_endVertex, p_cell, p_doc, p_key),
        a_T0(p_T0),
        a_T1(p_T1),
        a_L(p_L) {
    // The first tangent begins at x0 - T0, which may lie at most L behind the origin, while the
    // vertex itself may not go below 0. With T0 = 30 and L = 10 the domain starts at 20; with L =
    // 50 it starts at 0.
    a_vertices[0].a_domain = from(std::max(0., p_T0 - p_L));
    // No free length is granted on the target side, so the whole second tangent must fit between
    // the origin and the vertex.
    a_vertices[1].a_domain = from(std::max(0., p_T1));
  }

  // The two relations must be inverses of each other: setFromPoint uses one or the other depending
  // on the axis picked, and hasSolution maps the domains by the same relation.
  virtual double secondFromFirst(double p_x0) const = 0;
  virtual double firstFromSecond(double p_x1) const = 0;

  void collectSnaps(std::list<Snap*>& p_snaps) override {
    if (!a_vertices[0].a_fixed) collectVertexSnaps(0, true, p_snaps);
    if (!a_vertices[1].a_fixed) collectVertexSnaps(1, false, p_snaps);
  }

  // Tries the first axis before the second, so a point that fits both is taken for vertex 0.
  // Fixing a vertex shrinks its domain to one value, and hasSolution then carries that value
  // through the relation into the other domain. Its result is not used here; the return value
  // tells only whether a vertex was fixed.
  bool locate(ON_3dPoint const& p_point, bool& p_onFirstAxis) override {
    bool l_located = false;
    p_onFirstAxis = fixNear(0, p_point);
    l_located = p_onFirstAxis || fixNear(1, p_point);
    hasSolution();
    return l_located;
  }

  // Projects the point on the chosen axis and derives the other vertex from the relation. The dot
  // product is an abscissa only for a unit direction. The domains are not consulted, so keeping
  // the point inside them is up to the caller.
  void setFromPoint(ON_3dPoint const& p_point, bool p_onFirstAxis) override {
    std::size_t const l_i = p_onFirstAxis ? 0 : 1;
    aster::Axis const& l_axis = *a_vertices[l_i].a_axis;
    double const l_x = (p_point - l_axis.origin) * l_axis.direction;
    a_vertices[l_i].set_x(l_x);
    // clang-format off
    TW_ASSERT(a_vertices[l_i].isAt (p_point, l_x, on::Tolerance::Absolute()));
    // clang-format on
    if (p_onFirstAxis)
      a_vertices[1].set_x(secondFromFirst(l_x));
    else
      a_vertices[0].set_x(firstFromSecond(l_x));
  }

  // Puts vertex 0 as near to its origin as the domain allows and lets vertex 1 follow. The lower
  // bound is finite because the constructor starts it at 0 or more and the later steps only narrow
  // it.
  void setDefault() override {
    TW_ASSERT(!a_vertices[0].get_domain().empty());
    double const l_x0 = a_vertices[0].get_domain().lower();
    a_vertices[0].set_x(l_x0);
    a_vertices[1].set_x(secondFromFirst(l_x0));
  }

  double a_T0;
  double a_T1;
  double a_L;

 private:
  // The vertex fixed at the point's abscissa moved into its domain, when the point then lies
  // on its axis.
  bool fixNear(std::size_t p_index, ON_3dPoint const& p_point) {
    PplEndPlugger::Vertex& l_vertex = a_vertices[p_index];
    if (l_vertex.get_domain().empty()) return false;
    double l_x = (p_point - l_vertex.a_axis->origin) * l_vertex.a_axis->direction;
    // Snapping comes before the distance test, so a point slightly outside the domain still counts
    // when the nearest allowed abscissa is close enough to it. On failure the vertex is left
    // untouched.
    l_vertex.get_domain().snap(l_x);
    if (!l_vertex.isAt(p_point, l_x)) return false;
    l_vertex.set_x(l_x);
    l_vertex.a_domain.assign(l_x);
    l_vertex.a_fixed = true;
    return true;
  }
};

// Parallel axes: an offset (opposite directions, both elbows of one angle) or a return (the
// same direction, an angle and its supplement).
class ParallelAxesChecker : public Checker2Vertices {
 public:
  ParallelAxesChecker(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                      PipelineVertex& p_endVertex, ClassCell const& p_cell, double p_T0,
                      double p_T1, double p_L, hostkit::Doc& p_doc, nominalSize::Key const& p_key,
                      double p_p1, double p_a, double p_c)
      : Checker2Vertices(p_axis1, p_axis2, p_endVertex, p_cell, p_T0, p_T1, p_L, p_doc, p_key),
        a_p1(p_p1),
        a_a(p_a),
        a_c(p_c) {}

  // Vertex 1 lies a further along the first axis than vertex 0; p1 moves the count to the second
  // origin and c turns it to that axis's sense. With p1 = 10, a = 4 and c = -1, x0 = 1 gives 5. As
  // c is its own inverse, the way back multiplies by it again.
  double secondFromFirst(double p_x0) const override { return (p_x0 - a_p1 + a_a) * a_c; }
  double firstFromSecond(double p_x1) const override { return a_c * p_x1 + a_p1 - a_a; }

  // Cuts each domain by the image of the other; the second step needs the l_d1 already narrowed by
  // the first. With p1 = 10, a = 4, c = -1 and domains starting at 0 and 2, vertex 1 gets [2, 6]
  // and then vertex 0 gets [0, 4].
  bool hasSolution() override {
    IntervalList& l_d0 = a_vertices[0].a_domain;
    IntervalList& l_d1 = a_vertices[1].a_domain;
    l_d1 = interval_::intersection(l_d1, a_c * ((l_d0 - a_p1) + a_a));
    l_d0 = interval_::intersection(l_d0, (a_c * l_d1 + a_p1) - a_a);
    return !l_d0.empty() && !l_d1.empty();
  }

  // Abscissa of the second axis's origin measured along the first axis.
  double a_p1;
  double a_a;  // the advance of the middle segment along the first axis
  double a_c;  // +1 or -1
};

// Two elbows of catalogue angles in the plane of meeting axes: x0 = h1 - m k0 / s2,
// x1 = h2 - m k1 / s2 for a middle segment of length m.
class SecantAxes2Checker : public Checker2Vertices {
 public:
  // Neither p_k0 nor p_k1 may be zero, since the relation divides by one or the other; the plugger
  // skips such pairs beforehand.
  SecantAxes2Checker(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                     PipelineVertex& p_endVertex, ClassCell const& p_cell, double p_T0, double p_T1,
                     double p_L, hostkit::Doc& p_doc, nominalSize::Key const& p_key, double p_h1,
                     double p_h2, double p_s2, double p_k1, double p_k0)
      : Checker2Vertices(p_axis1, p_axis2, p_endVertex, p_cell, p_T0, p_T1, p_L, p_doc, p_key),
        a_h1(p_h1),
        a_h2(p_h2),
        a_s2(p_s2),
        a_k1(p_k1),
        a_k0(p_k0) {}

  // Eliminating m from the two formulas leaves x1 - h2 = (x0 - h1) k1 / k0. With h1 = h2 = 100, k0
  // = 1 and k1 = 0.5, x0 = 60 gives x1 = 80.
  double secondFromFirst(double p_x0) const override {
    return (p_x0 - a_h1) * (a_k1 / a_k0) + a_h2;
  }
  double firstFromSecond(double p_x1) const override {
    return (p_x1 - a_h2) * (a_k0 / a_k1) + a_h1;
  }

  bool hasSolution() override {
    IntervalList l_d0 = a_vertices[0].a_domain;
    IntervalList l_d1 = a_vertices[1].a_domain;
    // The middle segment must hold both tangents, which bounds each vertex on one side. With h1 =
    // 100, k0 / s2 = 2 and T0 + T1 = 30, vertex 0 may reach at most 40; with k0 / s2 = -2 it must
    // be at least 160.
    IntervalList const l_m = from(a_T0 + a_T1);
    l_d0 = interval_::intersection(l_d0, a_h1 - (a_k0 / a_s2) * l_m);
    l_d1 = interval_::intersection(l_d1, a_h2 - (a_k1 / a_s2) * l_m);
    l_d0 = interval_::intersection(l_d0, a_h1 + (a_k0 / a_k1) * (l_d1 - a_h2));
    // Uses the l_d0 just narrowed, so the two domains end as images of each other.
    l_d1 = interval_::intersection(l_d1, a_h2 + (a_k1 / a_k0) * (l_d0 - a_h1));
    a_vertices[0].a_domain = l_d0;
    a_vertices[1].a_domain = l_d1;
    return !l_d0.empty() && !l_d1.empty();
  }

  double a_h1;
  double a_h2;
  double a_s2;
  double a_k1;
  double a_k0;
};

// Two elbows between skew axes, placed at construction.
class AxisNotOnSamePlaneChecker : public PplEndPlugger::CheckerNVertices<2> {
 public:
  AxisNotOnSamePlaneChecker(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                            PipelineVertex& p_endVertex, ClassCell const& p_cell,
                            hostkit::Doc& p_doc, nominalSize::Key const& p_key, double p_x0,
                            double p_x1)
      : CheckerNVertices<2>(p_axis1, p_axis2, p_endVertex, p_cell, p_doc, p_key) {
    // Two given angles between skew axes leave no freedom, so these abscissae are final; the
    // plugger has tested them before it creates the checker.
    a_vertices[0].set_x(p_x0);
    a_vertices[1].set_x(p_x1);
  }

  bool hasSolution() override { return true; }
  bool isDetermined() const override { return true; }
  void collectSnaps(std::list<Snap*>& p_snaps) override {
    for (std::size_t l_i = 0; l_i < 2; ++l_i)
      p_snaps.push_back(snapPoint(a_vertices[l_i].a_point, l_i == 0));
  }
  // Accepts only a point that coincides with a vertex, by abscissa and then by distance, trying
  // vertex 0 first. On false p_onFirstAxis keeps its former value.
  bool locate(ON_3dPoint const& p_point, bool& p_onFirstAxis) override {
    double const l_tol = on::Tolerance::Absolute();
    for (std::size_t l_i = 0; l_i < 2; ++l_i) {
      PplEndPlugger::Vertex& l_vertex = a_vertices[l_i];
      double const l_x = (p_point - l_vertex.a_axis->origin) * l_vertex.a_axis->direction;
      if (std::fabs(l_vertex.get_x() - l_x) <= l_tol &&
          l_vertex.isAt(p_point, l_vertex.get_x(), l_tol)) {
        l_vertex.a_domain.assign(l_vertex.get_x());
        l_vertex.a_fixed = true;
        p_onFirstAxis = l_i == 0;
        return true;
      }
    }
    return false;
  }
  // The point is ignored because it cannot move either vertex.
  void setFromPoint(ON_3dPoint const&, bool) override { fixVertices(); }
  void setDefault() override { fixVertices(); }
  std::list<ON_3dPoint> vertexPoints() const override {
    return {a_vertices[0].a_point, a_vertices[1].a_point};
  }
};

// The catalogue's angles in degrees with their radians, without 0 and 180 (no bend, or no way
// back).
std::map<float, double> usableAngles(pipingStandard::elbow::Class const& p_class,
                                     nominalSize::Key const& p_key) {
  // Stays empty when the class has no catalogue for this size, and then no arrangement is built.
  // The degree keys serve to look up partner angles, the radians serve the trigonometry.
  std::map<float, double> l_angles;
  if (AngleCatalog const* const l_catalog = p_class.angleCatalog(p_key))
    for (auto const& l_entry : *l_catalog->a_items)
      if (l_entry.first > 0.f && l_entry.first < 180.f) l_angles.insert(l_entry);
  return l_angles;
}

// Whether alpha, beta and phi close in the plane of the axes.
bool closeInPlane(double p_alpha, double p_beta, double p_phi) {
  double const l_tol = on::Tolerance::Angle();
  for (double const l_sigma : {-1., 1.})
    for (double const l_tau : {-1., 1.}) {
      // In a plane beta must equal 180 degrees plus or minus phi plus or minus alpha, up to a full
      // turn. For phi = 90 and alpha = 120 one sum is 390, so beta = 30 passes through the 2 pi
      // test.
      double const l_gap = p_beta - (l_sigma * p_phi + g_pi + l_tau * p_alpha);
      if (std::fabs(l_gap) < l_tol || std::fabs(l_gap + 2 * g_pi) < l_tol) return true;
    }
  return false;
}

}  // namespace

LockedAnglesEndPlugger::LockedAnglesEndPlugger(ON_3dVector const* p_u1,
                                               PipelineVertex& p_lastVertex,
                                               ConnectionCircle const& p_target,
                                               ClassCell const& p_elbowClass,
                                               ON_3dVector const* p_lastDirection,
                                               double const* p_freeLength, hostkit::Doc& p_doc)
    : PplEndPlugger(p_u1, p_lastVertex, p_target, p_elbowClass, p_lastDirection) {
  if (a_noPointNeeded) return;
  pipingStandard::elbow::Class* const l_class = a_elbowClass.value();
  if (!l_class) return;
  nominalSize::Key const& l_key = targetKey();
  double const l_L = p_freeLength ? *p_freeLength : 0.;
  double const l_c = a_cos;
  std::map<float, double> const l_angles = usableAngles(*l_class, l_key);
  auto const l_T = [&](double p_cos) { return l_class->tangentLength(l_key, p_cos); };

  // IsParallelTo gives 1 or -1 for equal or opposed directions, so both kinds come here and the
  // sign of l_c tells them apart.
  if (a_axis1.direction.IsParallelTo(a_axis2.direction, on::Tolerance::Angle()) != 0) {
    float const l_sigma = l_c > 0 ? 1.f : -1.f;
    double const l_e2 = a_deltaSq - a_p1 * a_p1;
    for (auto const& l_alpha : l_angles) {
      // The second elbow needs 180 - alpha when the axes point the same way and alpha itself when
      // they are opposed: 45 asks for 135 or for 45.
      float const l_partner = l_sigma * 90.f + 90.f - l_sigma * l_alpha.first;
      if (!l_angles.count(l_partner)) continue;
      double const l_ca = std::cos(l_alpha.second);
      double const l_T0 = l_T(l_ca), l_T1 = l_T(-l_ca * l_c);
      double const l_sin2 = 1 - l_ca * l_ca;
      // The middle segment is sqrt(l_e2 / l_sin2) long and must hold both tangents; the test
      // compares squares. l_sin2 cannot be zero because usableAngles leaves out 0 and 180.
      if (l_e2 < l_sin2 * (l_T0 + l_T1) * (l_T0 + l_T1)) continue;
      a_checkers.push_back(boost::make_shared<ParallelAxesChecker>(
          a_axis1, a_axis2, a_endVertex, a_elbowClass, l_T0, l_T1, l_L, p_doc, l_key, a_p1,
          std::sqrt(l_e2 / l_sin2) * l_ca, l_c > 0 ? 1. : -1.));
    }
  } else if (axesMeet()) {
    double const l_h1 = a_commonPerpendicular->h1(), l_h2 = a_commonPerpendicular->h2();
    float const l_phiD = static_cast<float>(std::acos(l_c) * 180. / g_pi);
    // One elbow at the meeting point needs the catalogue angle 180 - phi: axes 60 degrees apart
    // ask for 120. Its tangent is the same on both sides, so l_T1 serves both room tests, with the
    // free length granted on the first axis only.
    if (l_angles.count(180.f - l_phiD)) {
      double const l_T1 = l_T(-l_c);
      if (l_h1 >= std::max(l_T1 - l_L, 0.) && l_h2 >= std::max(l_T1, 0.))
        a_checkers.push_back(boost::make_shared<MeetingPointChecker>(
            a_axis1, a_axis2, a_endVertex, a_elbowClass, l_h1, p_doc, l_key));
    }
    double const l_phi = std::acos(l_c);
    for (auto const& l_alpha : l_angles) {
      double const l_T0 = l_T(std::cos(l_alpha.second));
      for (auto const& l_beta : l_angles) {
        if (!closeInPlane(l_alpha.second, l_beta.second, l_phi)) continue;
        double const l_k1 = l_c * std::cos(l_alpha.second) + std::cos(l_beta.second);
        double const l_k0 = l_c * std::cos(l_beta.second) + std::cos(l_alpha.second);
        // Relations that do not tie the two vertices.
        if (std::fabs(l_k0) < ON_ZERO_TOLERANCE || std::fabs(l_k1) < ON_ZERO_TOLERANCE) continue;
        a_checkers.push_back(boost::make_shared<SecantAxes2Checker>(
            a_axis1, a_axis2, a_endVertex, a_elbowClass, l_T0, l_T(std::cos(l_beta.second)), l_L,
            p_doc, l_key, l_h1, l_h2, a_sinSq, l_k1, l_k0));
      }
    }
  } else {
    double const l_phi = std::acos(l_c);
    double const l_h1 = a_commonPerpendicular->h1(), l_h2 = a_commonPerpendicular->h2();
    double const l_delta = a_commonPerpendicular->length();
    double const l_s = std::sqrt(a_sinSq);
    for (auto const& l_alpha : l_angles) {
      double const l_cos1 = std::cos(l_alpha.second);
      double const l_T0 = l_T(l_cos1);
      for (auto const& l_beta : l_angles) {
        // A pair that closes in a plane makes l_D zero, which would stretch the middle segment to
        // infinity between skew axes.
        if (closeInPlane(l_alpha.second, l_beta.second, l_phi)) continue;
        double const l_cos2 = std::cos(l_beta.second);
        double const l_T1 = l_T(l_cos2);
        double const l_k0 = l_cos1 + l_c * l_cos2;
        double const l_k1 = l_c * l_cos1 + l_cos2;
        double const l_D = (1. - l_cos1 * l_cos1) * a_sinSq - l_k1 * l_k1;
        if (!(l_D > ON_ZERO_TOLERANCE)) continue;
        // The same quantity the other way must agree; a pair where it does not is skipped.
        if (!((1. - l_cos2 * l_cos2) * a_sinSq - l_k0 * l_k0 > ON_ZERO_TOLERANCE)) continue;
        // The segment must span the common perpendicular. For perpendicular axes 100 apart and two
        // 60 degree angles, l_D = 0.75 - 0.25 = 0.5, so l_m is about 141.4 and each vertex lies
        // about 70.7 before the foot of the perpendicular on its axis.
        double const l_m = l_delta * l_s / std::sqrt(l_D);
        if (l_m < l_T0 + l_T1) continue;
        double const l_x0 = l_h1 - l_m * l_k0 / a_sinSq;
        // The same limits as the starting domains of Checker2Vertices, tested here because the
        // skew checker has no domain to narrow.
        if (l_x0 < 0 || l_x0 < l_T0 - l_L) continue;
        double const l_x1 = l_h2 - l_m * l_k1 / a_sinSq;
        if (l_x1 < l_T1) continue;
        a_checkers.push_back(boost::make_shared<AxisNotOnSamePlaneChecker>(
            a_axis1, a_axis2, a_endVertex, a_elbowClass, p_doc, l_key, l_x0, l_x1));
      }
    }
  }
  solve();
}

}  // namespace tw
