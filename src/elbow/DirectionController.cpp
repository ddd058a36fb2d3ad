/*
 * Moves a wanted point to the nearest place a pipeline can reach from its last vertex and sets the
 * matching elbow there. Both snap, which works in the plane of the incoming line and the point,
 * and candidates, which tries stepped directions in a given plane, consider half-lines that begin
 * where a bend would end. DiscreteDC takes its turns from the angle catalog and ContinuousDC
 * accepts any turn up to a limit; in both the bend must fit the free length. The result goes
 * through placeElbow, or through goStraightOn when no bend is possible, and both of these update
 * the vertex's elbow and a_tangentLength together.
 */
#include "elbow/DirectionController.h"

#include <algorithm>
#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "common/core/TW_error.h"
#include "elbow/CurvatureClass.h"
#include "nominalSize/Units.h"
#include "on/Direction.h"
#include "on/Line.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "on/unitize.h"

namespace pipingStandard {
namespace elbow {

namespace {
// The incoming line starts at the vertex and runs along the direction. The 2D code below relies on
// this: the vertex is (0,0) and straight on is (1,0).
on::PlaneThroughLine incomingPlane(PipelineVertex* const& p_vertex,
                                   ON_3dVector const& p_direction) {
  ON_3dPoint const& l_v = p_vertex->a_point;
  return on::PlaneThroughLine(on::Line(l_v, l_v + p_direction));
}
}  // namespace

DirectionController::DirectionController(deducedVariable::v<ON_3dVector> const& p_direction,
                                         deducedVariable::v<PipelineVertex*> const& p_vertex,
                                         deducedVariable::v<double> const& p_freeLength,
                                         Class* p_class,
                                         deducedVariable::v<nominalSize::Key> const& p_key,
                                         hostkit::Doc* p_doc)
    : a_direction(p_direction),
      a_vertex(p_vertex),
      a_freeLength(p_freeLength),
      a_plane(&incomingPlane, p_vertex, p_direction),
      a_class(p_class),
      a_key(p_key),
      a_tangentLength(0.0),
      a_doc(p_doc) {}

DirectionController::~DirectionController() = default;

// Needs a class, so a controller that may have none has to test a_class before coming here.
double DirectionController::tangent(double p_cosine) const {
  return a_class->tangentLength(a_key.value(), p_cosine);
}

ON_3dPoint const& DirectionController::vertexPoint() const { return a_vertex.value()->a_point; }

void DirectionController::goStraightOn(ON_3dPoint& p_point) {
  ON_3dPoint const& l_v = vertexPoint();
  ON_3dVector const l_d = on::unitize(a_direction.value());
  // Projects the point on the forward ray. With the vertex at the origin and direction (1,0,0),
  // the point (5,2,0) becomes (5,0,0), while (-3,2,0) lies behind and is clamped to the vertex.
  p_point = l_v + std::max(0.0, (p_point - l_v) * l_d) * l_d;
  a_vertex.value()->a_elbow.reset();
  a_tangentLength = 0.0;
}

void DirectionController::chooseInPlane(std::vector<on::SemiLine<2>> p_candidates,
                                        ON_3dPoint& p_point) {
  // Going straight on is offered too, from the vertex itself as it needs no bend. It comes last
  // and the comparison below is strict, so at equal distance a bend wins.
  p_candidates.emplace_back(ON_2dPoint(0.0, 0.0), ON_2dVector(1.0, 0.0));
  // One local copy makes both conversions, so the chosen 2D point goes back through the same plane
  // that produced l_q.
  on::PlaneThroughLine l_plane = a_plane.value();
  ON_2dPoint const l_q = l_plane.on3dto2d(p_point);
  on::SemiLine<2> const* l_nearest = nullptr;
  double l_distance = 0.0;
  for (on::SemiLine<2> const& l_candidate : p_candidates) {
    double const l_d = l_candidate.distanceTo(l_q, nullptr);
    if (!l_nearest || l_d < l_distance) {
      l_nearest = &l_candidate;
      l_distance = l_d;
    }
  }
  p_point = l_plane.on2dto3d(l_nearest->project(l_q));
  placeElbow(p_point);
}

// The counterpart of chooseInPlane for half-lines in space. Directions must have unit length,
// because the dot product with them is used as a distance.
void DirectionController::chooseInSpace(std::vector<SpaceCandidate> p_candidates,
                                        ON_3dPoint& p_point) {
  p_candidates.push_back(SpaceCandidate{vertexPoint(), a_direction.value()});
  ON_3dPoint l_nearest;
  double l_distance = 0.0;
  bool l_first = true;
  for (SpaceCandidate const& l_candidate : p_candidates) {
    // The clamp keeps the result at or beyond the candidate's origin, hence outside the bend. For
    // origin (0,50,0) and direction (0,1,0), the point (3,80,0) goes to (0,80,0), but (3,20,0)
    // goes to the origin (0,50,0).
    ON_3dPoint const l_closest =
        l_candidate.a_origin +
        std::max(0.0, (p_point - l_candidate.a_origin) * l_candidate.a_direction) *
            l_candidate.a_direction;
    double const l_d = p_point.DistanceTo(l_closest);
    if (l_first || l_d < l_distance) {
      l_nearest = l_closest;
      l_distance = l_d;
      l_first = false;
    }
  }
  p_point = l_nearest;
  placeElbow(p_point);
}

// Expects a point that has already been snapped. It does not check again that the bend fits the
// free length.
void DirectionController::placeElbow(ON_3dPoint const& p_point) {
  ON_3dPoint const& l_v = vertexPoint();
  ON_3dVector const& l_d = a_direction.value();
  ON_3dVector const l_vector = p_point - l_v;
  // IsParallelTo returns 1 for the same and -1 for the opposite direction, so a reversal is left
  // without an elbow as well, its tangent length being infinite. The length test covers a point on
  // the vertex, which has no direction to normalise.
  if (l_vector.IsTiny(on::Tolerance::Absolute()) ||
      l_vector.IsParallelTo(l_d, on::Tolerance::Angle()) != 0) {
    a_vertex.value()->a_elbow.reset();
    a_tangentLength = 0.0;
    return;
  }
  ON_3dVector const l_u = on::unitize(l_vector);
  // The elbow gets new cells holding the present values, so it is not tied to the cells this
  // controller watches.
  auto const l_position = boost::make_shared<Position>(deducedVariable::s<ON_3dPoint>(l_v),
                                                       deducedVariable::s<ON_3dVector>(l_d),
                                                       deducedVariable::s<ON_3dVector>(l_u));
  a_vertex.value()->a_elbow.reset(a_class->makeElbow(a_key.value(), l_position, *a_doc));
  // With both vectors of unit length, their dot product is the cosine of the turn.
  a_tangentLength = tangent(l_d * l_u);
}

// Visits the angles from 0 up to but excluding a full circle, so the starting direction is not
// visited twice: a step of a quarter turn gives four directions. The step must be positive, since
// with zero or less the angle never reaches the end. Multiplying by the index keeps rounding
// errors from adding up.
template <class F>
void DirectionController::forEachStep(ON_Plane const& p_plane, double p_step, F const& p_each) {
  double const l_twoPi = 2.0 * boost::math::constants::pi<double>();
  for (int l_i = 0;; ++l_i) {
    double const l_theta = l_i * p_step;
    if (!(l_theta < l_twoPi)) break;
    p_each(l_theta, on::directionAt(l_theta, p_plane.xaxis, p_plane.yaxis));
  }
}

// Discrete ------------------------------------------------------------------------------------

DiscreteDC::DiscreteDC(deducedVariable::v<ON_3dVector> const& p_direction,
                       deducedVariable::v<PipelineVertex*> const& p_vertex,
                       deducedVariable::v<double> const& p_freeLength, Class* p_class,
                       deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc* p_doc)
    : DirectionController(p_direction, p_vertex, p_freeLength, p_class, p_key, p_doc),
      a_catalog(
          [p_class](nominalSize::Key const& p) -> tw::AngleCatalog* {
            // Without a class the catalog is null, which is why snap and candidates test a_class
            // before they use it.
            return p_class ? p_class->angleCatalog(p) : nullptr;
          },
          p_key) {}

void DiscreteDC::snap(ON_3dPoint& p_point) {
  if (!a_class) return goStraightOn(p_point);
  tw::AngleMap const& l_cat = *a_catalog.value()->a_items;
  TW_ASSERT(!l_cat.empty());
  double const l_free = a_freeLength.value();
  std::vector<on::SemiLine<2>> l_candidates;
  for (auto const& l_entry : l_cat) {
    // The map's key is the angle in degrees, as the lookup of 90 in candidates shows, and its
    // value the same angle in radians.
    double const l_a = l_entry.second;
    ON_2dVector const l_dir = on::directionAt(l_a);
    double const l_t = tangent(l_dir.x);
    // A turn is offered if its tangent length fits the free length, and its half-line begins where
    // the bend ends. With radius 100, a right angle starts at (0,100) pointing along (0,1); a free
    // length of 80 would drop it.
    if (l_t <= l_free) l_candidates.emplace_back(ON_2dPoint(l_t * l_dir.x, l_t * l_dir.y), l_dir);
  }
  if (l_candidates.empty()) return goStraightOn(p_point);
  chooseInPlane(std::move(l_candidates), p_point);
}

void DiscreteDC::candidates(ON_3dPoint& p_point, ON_Plane const& p_plane, double const& p_step) {
  if (!a_class) return goStraightOn(p_point);
  tw::AngleMap const& l_cat = *a_catalog.value()->a_items;
  ON_3dPoint const& l_v = vertexPoint();
  ON_3dVector const& l_d = a_direction.value();
  double const l_free = a_freeLength.value();
  double const l_angleTolerance = on::Tolerance::Angle();
  std::vector<SpaceCandidate> l_candidates;
  // Adds a direction if its bend fits the free length. The dot product serves as the cosine of the
  // turn, so both vectors have to be unit vectors.
  auto const l_offer = [&](ON_3dVector const& p_dir) {
    double const l_c = l_d * p_dir;
    double const l_t = tangent(l_c);
    if (l_t <= l_free) l_candidates.push_back(SpaceCandidate{l_v + l_t * p_dir, p_dir});
  };
  if (p_plane.zaxis.IsParallelTo(l_d, l_angleTolerance) != 0) {
    // Perpendicular to the incoming direction: right angles only.
    if (!l_cat.count(90.0f)) return goStraightOn(p_point);
    forEachStep(p_plane, p_step, [&](double, ON_3dVector const& p_dir) { l_offer(p_dir); });
  } else {
    double const l_pi = boost::math::constants::pi<double>();
    // l_w is the incoming direction projected into the plane and l_g its length. That length
    // cannot vanish here, because the perpendicular case was taken above. l_u is the reversed
    // projection, from which the angles below are measured.
    ON_3dVector const l_w = l_d - (l_d * p_plane.zaxis) * p_plane.zaxis;
    double const l_g = l_w.Length();
    ON_3dVector const l_u = -1.0 / l_g * l_w;
    double l_thetaU = on::clampedAcos(l_u * p_plane.xaxis);
    // The arc cosine covers half a circle, so a direction below the x axis is mirrored: for l_u
    // along the negative y axis, 90 degrees becomes 270.
    if (l_u * p_plane.yaxis < 0) l_thetaU = 2.0 * l_pi - l_thetaU;
    for (auto const& l_entry : l_cat) {
      double const l_cos = std::cos(l_entry.second);
      // Directions in the plane can turn from the incoming one by no cosine larger than l_g. If
      // l_g is 0.5, turns below 60 degrees are out of reach, so a catalog angle of 45 is skipped.
      if (std::fabs(l_cos) > l_g) continue;
      // A plane direction at angle a from l_u has the cosine -l_g * cos(a) with the incoming one,
      // which is solved for a here. With l_g 1 and a 45 degree turn, a is 135 degrees from the
      // reversed direction, which is 45 from straight on.
      double const l_need = on::clampedAcos(-l_cos / l_g);
      // The direction of a step is made only when its angle matches.
      for (int l_i = 0;; ++l_i) {
        double const l_theta = l_i * p_step;
        if (!(l_theta < 2.0 * l_pi)) break;
        double l_toCheck = std::fabs(l_theta - l_thetaU);
        // Folds the difference to the shorter way round: 350 and 10 degrees differ by 340, which
        // becomes 20.
        if (l_toCheck > l_pi) l_toCheck = std::fabs(l_toCheck - 2.0 * l_pi);
        TW_ASSERT(l_toCheck >= 0.);
        TW_ASSERT(l_toCheck <= ON_PI);
        // The distance has no sign, so steps on both sides of l_u can match. A 45 degree turn in
        // the plane of the pipe, with the x axis straight on, is met at 45 and 315 degrees by a 15
        // degree step and not at all by a 30 degree one.
        if (std::fabs(l_toCheck - l_need) < l_angleTolerance)
          l_offer(on::directionAt(l_theta, p_plane.xaxis, p_plane.yaxis));
      }
    }
  }
  if (l_candidates.empty()) return goStraightOn(p_point);
  chooseInSpace(std::move(l_candidates), p_point);
}

// Continuous ----------------------------------------------------------------------------------

ContinuousDC::ContinuousDC(deducedVariable::v<ON_3dVector> const& p_direction,
                           deducedVariable::v<PipelineVertex*> const& p_vertex,
                           deducedVariable::v<double> const& p_freeLength, CurvatureClass* p_class,
                           deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc* p_doc)
    : DirectionController(p_direction, p_vertex, p_freeLength, p_class, p_key, p_doc),
      a_minimumCosine([p_class](nominalSize::Key const& p_k,
                                double const& p_b) { return minimumCosine(p_class, p_k, p_b); },
                      p_key, p_freeLength) {}

// Solves tangentLength for the cosine at which the bend uses up the whole free length; sharper
// turns do not fit. Radius 100 and free length 50 give 7500 / 12500 = 0.6, for which the tangent
// length is 50 again. Free length 0 gives 1, so only straight on remains.
double ContinuousDC::minimumCosine(Class const* p_class, nominalSize::Key const& p_key,
                                   double p_freeLength) {
  CurvatureClass const* const l_aeClass = dynamic_cast<CurvatureClass const*>(p_class);
  TW_ASSERT(l_aeClass);
  double const l_r = nominalSize::Units::RemoveUnit(l_aeClass->curvatureRadius(p_key));
  double const l_r2 = l_r * l_r;
  double const l_b2 = p_freeLength * p_freeLength;
  return (l_r2 - l_b2) / (l_r2 + l_b2);
}

void ContinuousDC::snap(ON_3dPoint& p_point) {
  on::PlaneThroughLine l_plane = a_plane.value();
  ON_2dPoint const l_q = l_plane.on3dto2d(p_point);
  ON_2dVector l_e = on::unitize(ON_2dVector(l_q.x, l_q.y));
  double const l_m = a_minimumCosine.value();
  // A turn that is too sharp is held at the limit: with limit 0, (-0.6, 0.8) becomes (0, 1). The
  // max guards the square root against a value that rounding has pushed below zero.
  if (l_e.x < l_m) l_e = ON_2dVector(l_m, std::sqrt(std::max(0.0, 1.0 - l_m * l_m)));
  double const l_t = tangent(l_e.x);
  on::SemiLine<2> const l_line(ON_2dPoint(l_t * l_e.x, l_t * l_e.y), l_e);
  // The direction already follows the point, so there is nothing to choose between; projecting on
  // the half-line just keeps the point from landing inside the bend.
  p_point = l_plane.on2dto3d(l_line.project(l_q));
  placeElbow(p_point);
}

void ContinuousDC::candidates(ON_3dPoint& p_point, ON_Plane const& p_plane, double const& p_step) {
  ON_3dPoint const& l_v = vertexPoint();
  ON_3dVector const& l_d = a_direction.value();
  double const l_m = a_minimumCosine.value();
  std::vector<SpaceCandidate> l_candidates;
  forEachStep(p_plane, p_step, [&](double, ON_3dVector const& p_dir) {
    double const l_c = l_d * p_dir;
    // Testing the cosine against the limit amounts to testing the tangent length against the free
    // length, as DiscreteDC does.
    if (l_c >= l_m)
      l_candidates.push_back(SpaceCandidate{l_v + tangent(l_c) * p_dir, on::unitize(p_dir)});
  });
  if (l_candidates.empty()) return goStraightOn(p_point);
  chooseInSpace(std::move(l_candidates), p_point);
}

}  // namespace elbow
}  // namespace pipingStandard
