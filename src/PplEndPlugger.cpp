/*
 * Joins the open end of a pipeline to a free connection circle through one or two vertices, or by
 * a straight run when the two already face each other on one line. The constructor reduces both
 * ends to unit axes, solve discards the checkers without a solution, and then the route is either
 * settled at once or narrowed down by picked points. Snap tools pass snapping, plugging and
 * drawing on to their shared checker, so the state of a picked route lives there.
 */
#include "PplEndPlugger.h"

#include <cmath>
#include <limits>
#include <memory>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "PipeSegmentDrawer.h"
#include "elbow/Class.h"
#include "nominalSize/Units.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "on/domain3d/GenericLine.h"
#include "on/unitize.h"
#include "pick/PointPicker.h"
#include "pipeline/Polyline.h"

namespace tw {

using pipingStandard::elbow::Elbow;
using pipingStandard::elbow::Position;

namespace {

// The part of the axis over the abscissae of the interval: a segment, or a half-line when the
// interval has no upper end, whose length value is the size's diameter.
on::domain3d::Intersectable* curveOf(aster::Axis const& p_axis,
                                     interval_::Interval const& p_interval,
                                     nominalSize::Key const& p_key) {
  // clang-format off
  TW_ASSERT(p_interval.lower() != interval_::Interval::traits_type::checking::neg_inf());
  // clang-format on
  ON_3dPoint const l_start = p_axis.origin + p_interval.lower() * p_axis.direction;
  if (std::isfinite(p_interval.upper()))
    return new on::domain3d::Segment(l_start,
                                     p_axis.origin + p_interval.upper() * p_axis.direction);
  return new on::domain3d::SemiLine(l_start, p_axis.direction,
                                    nominalSize::Units::RemoveUnit(p_key.diameter()));
}

}  // namespace

// Vertex

void PplEndPlugger::Vertex::set_x(double p_x) {
  a_x = p_x;
  a_point = a_axis->origin + p_x * a_axis->direction;
  // The elbow was shaped for the old position, so it is dropped here and updateElbows makes the
  // new one.
  a_elbow.reset();
}

// Tests the whole offset, so a point beside the axis fails even if it projects onto p_x. On the X
// axis with p_x 5, the point (5, 2, 0) leaves (0, 2, 0) and fails for a tolerance of 1.
bool PplEndPlugger::Vertex::isAt(ON_3dPoint const& p_point, double p_x, double p_tolerance) const {
  return ((p_point - a_axis->origin) - p_x * a_axis->direction).IsTiny(p_tolerance);
}

// CheckerNVertices

template <std::size_t _Count>
Elbow* PplEndPlugger::CheckerNVertices<_Count>::makeElbow(ON_3dPoint const& p_vertex,
                                                          ON_3dVector const& p_in,
                                                          ON_3dVector const& p_out) const {
  // Both directions follow the run of the pipe: p_in arrives at the vertex and p_out leaves it.
  // The caller takes ownership of the elbow.
  auto const l_position = boost::make_shared<Position>(deducedVariable::s<ON_3dPoint>(p_vertex),
                                                       deducedVariable::s<ON_3dVector>(p_in),
                                                       deducedVariable::s<ON_3dVector>(p_out));
  return a_elbowClass.value()->makeElbow(a_key, l_position, a_doc);
}

template <std::size_t _Count>
PplEndPlugger::Snap* PplEndPlugger::CheckerNVertices<_Count>::snapPoint(ON_3dPoint const& p_point,
                                                                        bool p_onFirstAxis) const {
  return new SnapPoint(a_elbowClass.value(), &a_axis1, a_endVertex, a_key, p_onFirstAxis, p_point);
}

template <std::size_t _Count>
void PplEndPlugger::CheckerNVertices<_Count>::collectVertexSnaps(std::size_t p_index,
                                                                 bool p_onFirstAxis,
                                                                 std::list<Snap*>& p_snaps) const {
  Vertex const& l_vertex = a_vertices[p_index];
  for (interval_::Interval const& l_interval : l_vertex.get_domain()) {
    // An interval narrower than the tolerance is offered as its midpoint, since the segment would
    // be too short to pick along.
    if (l_interval.upper() - l_interval.lower() < on::Tolerance::Absolute()) {
      // An isolated abscissa: its point of the vertex's axis.
      double const l_x = (l_interval.lower() + l_interval.upper()) / 2;
      p_snaps.push_back(
          snapPoint(l_vertex.a_axis->origin + l_x * l_vertex.a_axis->direction, p_onFirstAxis));
    } else {
      p_snaps.push_back(new SnapCurve(a_elbowClass.value(), &a_axis1, a_endVertex, a_key,
                                      p_onFirstAxis, curveOf(*l_vertex.a_axis, l_interval, a_key)));
    }
  }
}

template <std::size_t _Count>
void PplEndPlugger::CheckerNVertices<_Count>::plug(pipeline::Polyline& p_polyline) {
  for (Vertex const& l_vertex : a_vertices) p_polyline.AddPoint(l_vertex.a_point);
  p_polyline.AddPoint(a_axis2.origin);
}

template <std::size_t _Count>
ON_3dPoint PplEndPlugger::CheckerNVertices<_Count>::nextPoint() const {
  if constexpr (_Count == 2) {
    // With the first vertex on the pipeline's end, the first bend is kept in a_endVertex and not
    // in slot 0, so the straight run goes on to the second elbow.
    if (std::fabs(a_vertices[0].get_x()) < on::Tolerance::Absolute()) {
      TW_ASSERT(elbow(1));
      return elbow(1)->firstEnd();
    }
  }
  boost::shared_ptr<Elbow> const l_first = a_vertices[0].elbow();
  return l_first ? l_first->firstEnd() : a_vertices[0].a_point;
}

template <std::size_t _Count>
void PplEndPlugger::CheckerNVertices<_Count>::draw(PipeSegmentDrawer const& p_drawer) const {
  ON_3dPoint const& l_centre = a_axis2.origin;
  auto const l_segment = [&](ON_3dPoint const& p_from, ON_3dPoint const& p_to) {
    if (!(p_to - p_from).IsTiny()) p_drawer.draw(p_from, p_to);
  };
  if constexpr (_Count == 2) {
    if (std::fabs(a_vertices[0].get_x()) < on::Tolerance::Absolute()) {
      boost::shared_ptr<Elbow> const l_ae1 = a_vertices[1].elbow();
      TW_ASSERT(l_ae1);
      l_ae1->draw(p_drawer.display());
      l_segment(l_ae1->secondEnd(), l_centre);
      return;
    }
  }
  // l_p is where the next straight piece starts: the vertex itself, or the far end of its elbow
  // once that is drawn.
  ON_3dPoint l_p = a_vertices[0].a_point;
  if (boost::shared_ptr<Elbow> const l_ae0 = a_vertices[0].elbow()) {
    l_ae0->draw(p_drawer.display());
    l_p = l_ae0->secondEnd();
  }
  if constexpr (_Count == 2) {
    if (boost::shared_ptr<Elbow> const l_ae1 = a_vertices[1].elbow()) {
      l_segment(l_p, l_ae1->firstEnd());
      l_ae1->draw(p_drawer.display());
      l_p = l_ae1->secondEnd();
    }
  }
  l_segment(l_p, l_centre);
}

template <std::size_t _Count>
void PplEndPlugger::CheckerNVertices<_Count>::updateElbows() {
  double const l_tol = on::Tolerance::Absolute();
  ON_3dPoint const& l_end = a_endVertex.a_point;
  ON_3dVector const& l_u1 = a_axis1.direction;
  ON_3dVector const l_v = a_vertices[0].a_point - l_end;
  // An elbow that does not turn is no elbow.
  auto const l_bend = [this](ON_3dPoint const& p_vertex, ON_3dVector const& p_in,
                             ON_3dVector const& p_out) -> Elbow* {
    // IsParallelTo gives 1 for the same sense, -1 for opposite senses and 0 otherwise; the value 1
    // means that the pipe runs straight on.
    if (p_in.IsTiny() || p_out.IsTiny() || p_in.IsParallelTo(p_out, on::Tolerance::Angle()) == 1)
      return nullptr;
    return makeElbow(p_vertex, p_in, p_out);
  };
  if constexpr (_Count == 1) {
    ON_3dVector l_in = l_u1;
    // A vertex on the line of the first axis leaves the pipeline's end straight. Otherwise the end
    // itself must bend towards the vertex: with l_u1 (1, 0, 0) and l_v (3, 4, 0) it turns from the
    // first to the second, and the vertex's elbow is then entered along (3, 4, 0).
    if (l_v.IsTiny(l_tol) || l_v.IsParallelTo(l_u1, on::Tolerance::Angle()) != 0) {
      a_endVertex.a_elbow.reset();
    } else {
      a_endVertex.a_elbow.reset(l_bend(l_end, l_u1, l_v));
      l_in = l_v;
    }
    setElbow(0, l_bend(a_vertices[0].a_point, l_in, -a_axis2.direction));
  } else {
    ON_3dPoint const& l_p0 = a_vertices[0].a_point;
    ON_3dPoint const& l_p1 = a_vertices[1].a_point;
    // The first vertex has fallen onto the pipeline's end, so the first bend goes to a_endVertex.
    // Past this block the vertex must lie ahead on the first axis, and the end carries no elbow.
    if (l_v.IsTiny(l_tol)) {
      TW_ASSERT(fabs(a_vertices[0].get_x()) < l_tol);
      a_endVertex.a_elbow.reset(l_bend(l_end, l_u1, l_p1 - l_end));
      setElbow(1, l_bend(l_p1, l_p1 - l_p0, -a_axis2.direction));
      return;
    }
    // clang-format off
    TW_ASSERT(l_v.IsParallelTo (a_axis1.direction, on::Tolerance::Angle()) == 1);
    // clang-format on
    a_endVertex.a_elbow.reset();
    setElbow(0, l_bend(l_p0, l_u1, l_p1 - l_p0));
    setElbow(1, l_bend(l_p1, l_p1 - l_p0, -a_axis2.direction));
  }
}

// The member templates are defined in this source file, so each vertex count used elsewhere must
// be instantiated here to link.
template class PplEndPlugger::CheckerNVertices<1>;
template class PplEndPlugger::CheckerNVertices<2>;

// Snaps

PplEndPlugger::SnapCurve::~SnapCurve() { delete a_curve; }

namespace {
boost::shared_ptr<PplEndPlugger::SnapTool> newTool(
    PplEndPlugger::Snap const& p_snap, pick::PointPicker& p_picker,
    boost::shared_ptr<PplEndPlugger::Checker> const& p_checker) {
  return boost::make_shared<PplEndPlugger::SnapTool>(
      p_picker.document(), p_snap.a_elbowClass, &p_snap.a_axis1->direction, &p_snap.a_endVertex,
      &p_snap.a_key, p_checker, p_snap.a_onFirstAxis);
}
}  // namespace

void PplEndPlugger::SnapPoint::addTo(pick::PointPicker& p_picker,
                                     boost::shared_ptr<Checker> const& p_checker) {
  p_picker.addSnapTool(a_point, newTool(*this, p_picker, p_checker));
}

void PplEndPlugger::SnapCurve::addTo(pick::PointPicker& p_picker,
                                     boost::shared_ptr<Checker> const& p_checker) {
  // The snap lets go of the curve before handing it over, so that its destructor deletes null and
  // not a curve given to the picker. A second call would pass a null curve.
  on::domain3d::Intersectable* const l_curve = a_curve;
  a_curve = nullptr;
  p_picker.addSnapTool(l_curve, newTool(*this, p_picker, p_checker));
}

PplEndPlugger::SnapTool::~SnapTool() = default;

// Tools are the same when they share a checker, so the points and curves offered by one checker
// count as one tool.
bool PplEndPlugger::SnapTool::isSame(pick::SnapTool const* p_other) const {
  auto const* const l_other = dynamic_cast<SnapTool const*>(p_other);
  return l_other && l_other->a_checker == a_checker;
}

void PplEndPlugger::SnapTool::onSnap(ON_3dPoint const& p_point) {
  a_checker->pick(p_point, a_onFirstAxis);
}

void PplEndPlugger::SnapTool::plug(pipeline::Polyline& p_polyline, ON_Plane const&) {
  a_checker->plug(p_polyline);
}

ON_3dPoint PplEndPlugger::SnapTool::endPoint() { return a_checker->nextPoint(); }

void PplEndPlugger::SnapTool::drawFeedback(PipeSegmentDrawer const& p_drawer) {
  a_checker->draw(p_drawer);
}

// The plugger

PplEndPlugger::PplEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                             ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                             ON_3dVector const* p_lastDirection)
    : a_target(p_target), a_endVertex(p_lastVertex), a_elbowClass(p_elbowClass) {
  // clang-format off
  TW_ASSERT((!p_u1) != (!p_lastDirection));
  // clang-format on
  a_axis1 = aster::Axis(p_lastVertex.a_point, on::unitize(p_u1 ? *p_u1 : *p_lastDirection));
  a_axis2 = aster::Axis(p_target.circle.center(), on::unitize(p_target.circle.normal()));
  // Both directions are unit vectors, so these products are lengths along the axes. From the
  // origin along (1, 0, 0) to a centre (3, 4, 0) with normal (0, -1, 0): a_deltaSq is 25, a_cos 0,
  // a_p1 3 and a_p2 4, and the axes meet at (3, 0, 0).
  a_delta = a_axis2.origin - a_axis1.origin;
  a_deltaSq = a_delta * a_delta;
  a_cos = a_axis1.direction * a_axis2.direction;
  a_sinSq = 1. - a_cos * a_cos;
  a_p1 = a_delta * a_axis1.direction;
  a_p2 = (-a_delta) * a_axis2.direction;
  // clang-format off
  TW_ASSERT(fabs (a_axis2.direction.Length() - 1.) < ON_ZERO_TOLERANCE);
  // clang-format on
  double const l_tol = on::Tolerance::Absolute();
  // Opposed directions with the centre on the first axis need no vertex: a_solution stays empty
  // and plug adds just the free end. A centre further behind than the tolerance cannot be reached
  // straight and throws.
  if ((a_axis1.direction + a_axis2.direction).IsTiny() &&
      (a_delta - a_p1 * a_axis1.direction).IsTiny(l_tol)) {
    if (a_p1 < -l_tol) throw PlugImpossible("the free end lies behind the pipeline's end");
    a_noPointNeeded = true;
  }
}

PplEndPlugger::~PplEndPlugger() = default;

nominalSize::Key const& PplEndPlugger::targetKey() const { return a_target.circle.a_nd; }

bool PplEndPlugger::axesMeet() {
  a_commonPerpendicular = a_axis1.commonPerpendicular(a_axis2);
  return a_commonPerpendicular->isTiny(on::Tolerance::Absolute());
}

void PplEndPlugger::solve() {
  for (auto l_it = a_checkers.begin(); l_it != a_checkers.end();)
    l_it = (*l_it)->hasSolution() ? std::next(l_it) : a_checkers.erase(l_it);
  if (!a_noPointNeeded && a_checkers.empty())
    throw PlugImpossible("no elbows of the pipeline's class join its end to the free end");
  // One determined candidate needs no picking, so its vertices are stored for plug. With two left,
  // picking still has to decide between them.
  if (a_checkers.size() == 1 && a_checkers.front()->isDetermined()) {
    a_noPointNeeded = true;
    a_solution = a_checkers.front()->vertexPoints();
  }
}

void PplEndPlugger::plug(pipeline::Polyline& p_polyline) {
  TW_ASSERT(a_noPointNeeded);
  for (ON_3dPoint const& l_point : a_solution) p_polyline.AddPoint(l_point);
  p_polyline.AddPoint(a_axis2.origin);
}

// Drops the candidates that refuse the point, and returns true while more than one is left to tell
// apart.
bool PplEndPlugger::pick(ON_3dPoint const& p_point) {
  for (auto l_it = a_checkers.begin(); l_it != a_checkers.end();)
    l_it = (*l_it)->accept(p_point) ? std::next(l_it) : a_checkers.erase(l_it);
  for (boost::shared_ptr<Checker> const& l_checker : a_checkers) {
    if (l_checker->isComplete()) {
      // The copy keeps the checker alive while assign replaces the list element that l_checker
      // refers to; the loop must then stop.
      boost::shared_ptr<Checker> const l_complete = l_checker;
      a_checkers.assign(1, l_complete);
      break;
    }
  }
  return a_checkers.size() > 1;
}

// Null means a straight run when no point is needed, and otherwise that no candidate is left.
// Among several, the fewest vertices win and a tie goes to the earlier one.
boost::shared_ptr<PplEndPlugger::Checker> PplEndPlugger::bestChecker() {
  if (a_noPointNeeded)
    return a_checkers.size() == 1 ? a_checkers.front() : boost::shared_ptr<Checker>();
  boost::shared_ptr<Checker> l_best;
  for (boost::shared_ptr<Checker> const& l_checker : a_checkers)
    if (!l_best || l_checker->vertexCount() < l_best->vertexCount()) l_best = l_checker;
  if (l_best) l_best->pickDefault();
  return l_best;
}

void PplEndPlugger::addSnapTools(pick::PointPicker& p_picker) {
  for (boost::shared_ptr<Checker> const& l_checker : a_checkers) {
    std::list<Snap*> l_snaps;
    l_checker->collectSnaps(l_snaps);
    // collectSnaps hands out raw pointers. Wrapped here, the snaps are deleted at the end of each
    // round, after addTo has used them.
    std::list<std::unique_ptr<Snap>> l_owned(l_snaps.begin(), l_snaps.end());
    for (std::unique_ptr<Snap> const& l_snap : l_owned) l_snap->addTo(p_picker, l_checker);
  }
}

}  // namespace tw
