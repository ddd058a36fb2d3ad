/*
 * Holds the vertices of a pipeline being drawn and places an elbow at each corner. The last leg's
 * direction, its free length and the direction controller are kept beside the vertex list, and
 * checkCandidate uses them to move a candidate to where an elbow can take the pipeline. AddPoint
 * then commits a point, either extending the last leg or turning from it, and builds the elbow at
 * the vertex before. Changes behind the last vertex raise a counter that tells drawChanged to draw
 * from the start again.
 */
#include "pipeline/Polyline.h"

#include <cmath>
#include <iterator>

#include <platform/rhino.h>

#include "PipeSegmentDrawer.h"
#include "PipelineDrawMode.h"
#include "common/core/TW_error.h"
#include "elbow/Class.h"
#include "elbow/DirectionController.h"
#include "hostkit/Doc.h"
#include "on/PointTranslator.h"
#include "on/Tolerance.h"
#include "on/unitize.h"
#include "tracekit/File.h"

namespace tw {
namespace pipeline {

using pipingStandard::elbow::Class;
using pipingStandard::elbow::DirectionController;
using pipingStandard::elbow::Elbow;
using pipingStandard::elbow::Position;

namespace {

// The derived value gets the list as const, yet lastPoint() and checkCandidate() change the vertex
// through this pointer, hence the cast. An empty list gives null, so callers must check that
// first.
Polyline::Vertex* lastOf(Polyline::Vertices const& p_vertices) {
  return p_vertices.empty() ? nullptr : const_cast<Polyline::Vertex*>(&p_vertices.back());
}

double lastLengthOf(Polyline::Vertices const& p_vertices) {
  if (p_vertices.size() < 2) return 0.0;
  auto l_last = p_vertices.rbegin();
  return l_last->a_point.DistanceTo(std::next(l_last)->a_point);
}

boost::shared_ptr<Position> newPosition(ON_3dPoint const& p_vertex, ON_3dVector const& p_first,
                                        ON_3dVector const& p_second) {
  return boost::make_shared<Position>(deducedVariable::s<ON_3dPoint>(p_vertex),
                                      deducedVariable::s<ON_3dVector>(p_first),
                                      deducedVariable::s<ON_3dVector>(p_second));
}

Class* classOf(Elbow const& p_elbow) {
  return p_elbow.a_curvedPipe ? p_elbow.a_curvedPipe->a_class : nullptr;
}

// Beyond 2^-32.
bool apart(ON_3dPoint const& p_a, ON_3dPoint const& p_b) { return !(p_b - p_a).IsTiny(); }

}  // namespace

// The free length is the last leg less the part its starting elbow uses up: a leg of 100 whose
// elbow takes 38 leaves 62 for the next elbow.
Polyline::Polyline(deducedVariable::v<Class*> const& p_elbowClass,
                   deducedVariable::v<bool> const& p_freeAngles, hostkit::Doc& p_doc,
                   deducedVariable::v<nominalSize::Key> const& p_nd)
    : a_freeAngles(p_freeAngles),
      a_doc(p_doc),
      a_vertices(Vertices()),
      a_lastVertex(&lastOf, a_vertices),
      a_lastDirection(ON_3dVector(0, 0, 0)),
      a_nd(p_nd),
      a_lastLength(&lastLengthOf, a_vertices),
      a_startTangent(0.0),
      a_freeLength(a_lastLength - a_startTangent),
      a_elbowClass(p_elbowClass),
      a_directionController(
          [this](Class* const& p_class, bool const& p_free) -> Controller {
            // The class supplies the controller that limits how the pipeline may turn. Without a
            // class a discrete controller stands in, so the variable still yields one.
            if (p_class)
              return Controller(p_class->makeDirectionController(
                  a_lastDirection, a_lastVertex, a_freeLength, p_free, a_nd, a_doc));
            return Controller(new pipingStandard::elbow::DiscreteDC(
                a_lastDirection, a_lastVertex, a_freeLength, nullptr, a_nd, &a_doc));
          },
          a_elbowClass, a_freeAngles) {}

Polyline::~Polyline() = default;

Polyline::Vertices& Polyline::editVertices() { return a_vertices.impl()->value(); }

ON_3dPoint& Polyline::lastPoint() {
  TW_ASSERT(!empty());
  return a_lastVertex.value()->a_point;
}

ON_3dPoint const& Polyline::lastPoint() const {
  TW_ASSERT(!empty());
  return a_vertices.value().back().a_point;
}

void Polyline::AddPoint(ON_3dPoint const& p_point) {
  traceFile() << L"AddPoint " << p_point << L'\n';
  if (empty()) {
    editVertices().emplace_back(p_point);
    return;
  }
  // A point on top of the last one would give a leg of no length and no direction.
  if ((p_point - lastPoint()).IsTiny(on::Tolerance::Absolute())) return;

  // What the addition changes, to be put back: the last vertex when it is replaced.
  Vertices l_replaced;
  ON_3dVector const l_directionBefore = a_lastDirection.value();
  double const l_tangentBefore = a_startTangent.value();
  if (size() >= 2) {
    double const l_free = a_freeLength.value();
    bool l_turn = false;
    // Decides between a new corner and a longer last leg. With free length left and a direction
    // outside the angle tolerance, the last vertex stays and becomes the corner; otherwise the new
    // point replaces it. After (0,0,0) and (10,0,0), the point (25,0,0) leaves two vertices, while
    // (10,20,0) makes three.
    if (std::fabs(l_free) >= on::Tolerance::Absolute()) {
      ON_3dVector const l_u = on::unitize(p_point - lastPoint());
      l_turn = a_lastDirection.value().IsParallelTo(l_u, on::Tolerance::Angle()) != 1;
    }
    if (l_turn) {
      Controller const& l_controller = a_directionController.value();
      // clang-format off
      TW_ASSERT(a_directionController.value());
      // clang-format on
      a_startTangent.set(l_controller->a_tangentLength);
    } else {
      Vertices& l_vertices = editVertices();
      l_replaced.splice(l_replaced.end(), l_vertices, std::prev(l_vertices.end()));
    }
  }
  a_lastDirection.set(on::unitize(p_point - lastPoint()));
  editVertices().emplace_back(p_point);
  if (size() < 3) return;
  Class* const l_class = beforeLastClass();
  if (!l_class) {
    // No class can make the elbow, so the new vertex, the replaced one, the direction and the
    // tangent are all put back before the assertion reports it.
    editVertices().pop_back();
    editVertices().splice(editVertices().end(), l_replaced);
    ++a_changesBeforeLast;
    a_lastDirection.set(l_directionBefore);
    a_startTangent.set(l_tangentBefore);
  }
  TW_ASSERT(l_class);
  Vertices& l_vertices = editVertices();
  auto l_last = l_vertices.rbegin();
  Vertex& l_b = *std::next(l_last);
  Vertex const& l_a = *std::next(l_last, 2);
  l_b.a_elbow.reset(l_class->makeElbow(
      a_nd.value(),
      newPosition(l_b.a_point, l_b.a_point - l_a.a_point, l_last->a_point - l_b.a_point), a_doc));
}

Class* Polyline::beforeLastClass() const {
  // Needs two vertices at least, the new point being already in the list. A corner that has an
  // elbow keeps that elbow's class even if another has been chosen since; a new corner takes the
  // current choice.
  Vertex const& l_b = *std::next(a_vertices.value().rbegin());
  Class* const l_class = l_b.a_elbow ? classOf(*l_b.a_elbow) : nullptr;
  return l_class ? l_class : a_elbowClass.value();
}

void Polyline::removeLastVertex() {
  if (empty()) return;
  ++a_changesBeforeLast;
  Vertices& l_vertices = editVertices();
  l_vertices.pop_back();
  if (l_vertices.empty()) return;
  // The vertex that is now last was a corner, and with no leg after it there is nothing to turn
  // into.
  l_vertices.back().a_elbow.reset();
  if (l_vertices.size() == 1) {
    a_lastDirection.set(ON_3dVector(0, 0, 0));
  } else {
    auto l_last = l_vertices.rbegin();
    a_lastDirection.set(on::unitize(l_last->a_point - std::next(l_last)->a_point));
  }
}

void Polyline::setNominalDiameter(nominalSize::Key const& p_key) {
  // The elbows are remade for the new diameter, so those already drawn are out of date.
  ++a_changesBeforeLast;
  for (Vertex& l_vertex : editVertices())
    if (l_vertex.a_elbow) l_vertex.a_elbow.reset(l_vertex.a_elbow->withKey(p_key, a_doc));
}

void Polyline::checkCandidate(ON_3dPoint& p_candidate, ON_Plane const& p_plane) {
  ON_3dPoint const& l_last = lastPoint();
  ON_3dVector const l_vector = p_candidate - l_last;
  if (l_vector.IsTiny()) return;
  ON_3dVector const l_u = on::unitize(l_vector);
  ON_3dVector const& l_direction = a_lastDirection.value();
  if (l_direction.IsTiny(on::Tolerance::Absolute())) return;
  int const l_parallel = l_direction.IsParallelTo(l_u, on::Tolerance::Angle());
  if (l_parallel == 0) {
    CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
    Controller const& l_controller = a_directionController.value();
    // In ortho mode the turn follows multiples of the user's ortho angle, which the settings give
    // in degrees: 90 becomes about 1.571 radians.
    if (l_settings.OrthoMode())
      l_controller->candidates(p_candidate, p_plane, l_settings.OrthoAngle() * ON_PI / 180.0);
    else
      l_controller->snap(p_candidate);
  } else {
    if (l_parallel == -1) p_candidate = l_last;
    a_lastVertex.value()->a_elbow.reset();
    ON_3dVector const l_d = l_direction;
    // Projects the candidate on the last leg's line, which removes the small deviation the angle
    // tolerance allows: from the origin along (1,0,0), (10,0.001,0) becomes (10,0,0). A candidate
    // pointing backwards was first set to the last point, so it stays there.
    p_candidate = l_last + ((p_candidate - l_last) * l_d) * l_d;
  }
  double const l_dbg = a_freeLength.value();
  // clang-format off
  TW_ASSERT(l_dbg > - on::Tolerance::Absolute());
  // clang-format on
}

void Polyline::elbowTowards(ON_3dPoint& p_candidate, ON_Plane const& p_plane,
                            boost::shared_ptr<Elbow>& p_elbow) {
  // The candidate is corrected first, so the elbow is made for the direction the pipeline would
  // really take. On every early return p_elbow keeps what the caller put in it.
  checkCandidate(p_candidate, p_plane);
  Class* const l_class = a_elbowClass.value();
  if (!l_class) return;
  ON_3dVector const l_vector = p_candidate - lastPoint();
  ON_3dVector const& l_direction = a_lastDirection.value();
  if (l_vector.IsTiny(on::Tolerance::Absolute()) || l_direction.IsTiny() ||
      l_vector.IsParallelTo(l_direction, on::Tolerance::Angle()) != 0)
    return;
  auto const l_position =
      boost::make_shared<Position>(deducedVariable::s<ON_3dPoint>(lastPoint()), a_lastDirection,
                                   deducedVariable::s<ON_3dVector>(l_vector));
  p_elbow.reset(l_class->makeElbow(a_nd.value(), l_position, a_doc));
}

namespace {

// The pieces of a vertex after the first from p_current: the straight run to the vertex or to
// its elbow, and the elbow; p_current becomes where they end.
void drawVertex(PipeSegmentDrawer const& p_drawer, Polyline::Vertex const& p_vertex,
                ON_3dPoint& p_current) {
  double const l_tol = on::Tolerance::Absolute();
  boost::shared_ptr<Elbow> const& l_elbow = p_vertex.a_elbow;
  if (!l_elbow) {
    // Within tolerance nothing is drawn and p_current stays, so the next run starts from the last
    // end really drawn and small gaps add up instead of being lost.
    if (p_current.DistanceTo(p_vertex.a_point) > l_tol) {
      if (apart(p_current, p_vertex.a_point)) p_drawer.draw(p_current, p_vertex.a_point);
      p_current = p_vertex.a_point;
    }
    return;
  }
  if (p_current.DistanceTo(l_elbow->firstEnd()) > l_tol) {
    if (apart(p_current, l_elbow->firstEnd())) p_drawer.draw(p_current, l_elbow->firstEnd());
    p_current = l_elbow->firstEnd();
  }
  l_elbow->draw(p_drawer.display());
  p_current = l_elbow->secondEnd();
}

void drawEnd(PipeSegmentDrawer const& p_drawer, ON_3dPoint const& p_current,
             ON_3dPoint const& p_end) {
  if (p_current.DistanceTo(p_end) > on::Tolerance::Absolute() && apart(p_current, p_end))
    p_drawer.draw(p_current, p_end);
}

}  // namespace

void Polyline::draw(PipeSegmentDrawer const& p_drawer, ON_3dPoint const& p_end) const {
  Vertices const& l_vertices = a_vertices.value();
  if (l_vertices.empty()) return;
  auto l_it = l_vertices.begin();
  boost::shared_ptr<Elbow> const l_f = l_it->elbow();
  TW_ASSERT(!l_f);
  ON_3dPoint l_current = l_it->a_point;
  for (++l_it; l_it != l_vertices.end(); ++l_it) drawVertex(p_drawer, *l_it, l_current);
  drawEnd(p_drawer, l_current, p_end);
}

void Polyline::drawChanged(PipeSegmentDrawer const& p_drawer, ON_3dPoint const& p_end,
                           Drawn& p_drawn) const {
  Vertices const& l_vertices = a_vertices.value();
  if (l_vertices.empty()) {
    p_drawn = Drawn();
    return;
  }
  int const l_mode = static_cast<int>(drawMode());
  // Starts over when nothing was drawn yet, the counter moved, the draw mode changed or the list
  // got shorter. p_drawn.a_last is a list iterator, so code that erases a vertex it may refer to
  // must raise the counter.
  if (p_drawn.a_count == 0 || p_drawn.a_changes != a_changesBeforeLast ||
      p_drawn.a_mode != l_mode || p_drawn.a_count > l_vertices.size()) {
    boost::shared_ptr<Elbow> const l_f = l_vertices.front().elbow();
    TW_ASSERT(!l_f);
    p_drawn.a_count = 1;
    p_drawn.a_last = l_vertices.begin();
    p_drawn.a_end = l_vertices.front().a_point;
    p_drawn.a_changes = a_changesBeforeLast;
    p_drawn.a_mode = l_mode;
  }
  // Draws each settled vertex once and remembers where it ended. The last vertex is left out
  // because the next point may still replace it: with four vertices the first call counts up to
  // three, and later calls draw just the fourth and the run to p_end.
  while (p_drawn.a_count + 1 < l_vertices.size()) {
    ++p_drawn.a_last;
    drawVertex(p_drawer, *p_drawn.a_last, p_drawn.a_end);
    ++p_drawn.a_count;
  }
  ON_3dPoint l_current = p_drawn.a_end;
  for (auto l_it = std::next(p_drawn.a_last); l_it != l_vertices.end(); ++l_it)
    drawVertex(p_drawer, *l_it, l_current);
  drawEnd(p_drawer, l_current, p_end);
}

std::size_t putVertices(boost::property_tree::wptree& p_tree, std::wstring const& p_path,
                        Polyline const& p_polyline) {
  // Numbering starts at 1: for the path "line" and two vertices the keys are line.vertex1 and
  // line.vertex2, and 2 is returned. An empty polyline writes nothing and returns 0.
  std::size_t l_n = 0;
  for (Polyline::Vertex const& l_vertex : p_polyline.vertices())
    p_tree.put(p_path + L".vertex" + std::to_wstring(++l_n), l_vertex.a_point,
               boost::property_tree::PointTranslator());
  return l_n;
}

}  // namespace pipeline
}  // namespace tw
