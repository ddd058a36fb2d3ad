/*
 * Builds a run of pipes and elbows in the document and joins neighbouring pieces at their
 * connection circles. One route follows a polyline whose vertices may already carry elbows; the
 * other plans the elbows from bare points and checks that they fit. Both place the pieces in path
 * order and join the front circle of each piece to the back circle of the one before. The document
 * changes sit inside an EditRollback that is committed as the last step, so an exception on the
 * way leaves the commit undone.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "Pipe.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "elbow/Class.h"
#include "elbow/Elbow.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "on/Tolerance.h"
#include "on/numbers.h"
#include "on/unitize.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"

namespace tw {

namespace {

// The run is at the elbow's second end.
void checkElbowEnd(nominalSize::Circle const* p_out, ON_3dPoint const& p_end) {
  ON_3dPoint const& l_previous = p_end;
  // Without an argument, IsTiny uses the library's fixed zero tolerance, not the model tolerance
  // that decides whether a gap gets a pipe.
  TW_ASSERT((l_previous - p_out->center()).IsTiny());
}

PipingElementUD& elementOf(CRhinoObject* p_object) {
  PipingElementUD* const l_element = PipingElementUD::Get(p_object);
  TW_ASSERT(l_element);
  return *l_element;
}

// What a run along points adds, in order: a pipe between two points, or an elbow at a position.
struct Piece {
  // An elbow piece stores its corner in both points, but the build loop reads them for pipes only.
  ON_3dPoint a_from;
  ON_3dPoint a_to;
  boost::shared_ptr<pipingStandard::elbow::Position> a_elbow;  // null for a pipe
};

}  // namespace

// Appends one element to the run. A null p_previous marks the first piece, which is joined to
// nothing and supplies the run's first end. After each call p_previous and p_ends.second are the
// circle where the next piece attaches.
void Pipe::connectNext(ConnectionCircle*& p_previous, PipingElementUD& p_element,
                       hostkit::Doc& p_doc, RunEnds& p_ends) {
  PipingElementUD::CCs const l_ccs = p_element.get_ccs();
  if (p_previous) {
    if (boost::optional<CirclePair> const l_merged =
            connectCircles(p_doc, p_previous, l_ccs.front(), false)) {
      // When connectCircles returns a pair, its second circle is the new end of the run, so the
      // element's own back circle is not used.
      p_previous = l_merged->second;
      if (!p_ends.first) p_ends.first = l_merged->first;
      p_ends.second = l_merged->second;
      return;
    }
  }
  if (!p_ends.first) p_ends.first = l_ccs.front();
  p_previous = l_ccs.back();
  p_ends.second = p_previous;
}

// Walks the vertices with l_current as the point reached so far: a pipe fills the gap up to an
// elbow, the elbow follows, and l_current moves to its second end. Vertices without an elbow are
// passed over, so three of them at 0, 5 and 9 on a line give one pipe of length 9. The polyline
// needs at least one vertex.
Pipe::RunEnds Pipe::buildFromPolyline(hostkit::Doc& p_doc, pipeline::Polyline const& p_polyline,
                                      bool p_drawAxis, nominalSize::Key const& p_key, int p_layer,
                                      info::PipeData const& p_data) {
  // A piece that cannot be built or joined takes the run's other pieces with it.
  EditRollback l_rollback(p_doc);
  try {
    pipingStandard::pipe::Class const& l_class = *p_data.get_class();
    double const l_tol = on::Tolerance::Absolute();
    RunEnds l_ends(nullptr, nullptr);
    ConnectionCircle* l_previous = nullptr;
    ON_3dPoint l_current = p_polyline.vertices().front().a_point;
    for (pipeline::Polyline::Vertex const& l_vertex : p_polyline.vertices()) {
      boost::shared_ptr<pipingStandard::elbow::Elbow> const l_elbow = l_vertex.elbow();
      if (!l_elbow) continue;
      ON_3dPoint const l_start = l_elbow->firstEnd();
      // Where two elbows meet within the tolerance, the second is joined straight to the first.
      if (!(l_start - l_current).IsTiny(l_tol)) {
        connectNext(
            l_previous,
            elementOf(addPipeBetweenPoints(p_doc, l_current, l_start, p_key, p_layer, l_class)),
            p_doc, l_ends);
        l_current = l_ends.second->circle.center();
      }
      connectNext(l_previous, elementOf(l_elbow->addToDocument(p_doc, p_layer)), p_doc, l_ends);
      l_current = l_elbow->secondEnd();
      checkElbowEnd(&l_previous->circle, l_current);
    }
    ON_3dPoint const& l_last = p_polyline.lastPoint();
    // A gap within the tolerance is no pipe.
    if (!(l_last - l_current).IsTiny(l_tol)) {
      // The plane's normal sets the pipe's direction. The gap test above keeps that vector from
      // being zero.
      nominalSize::Circle const l_start(ON_Plane(l_current, l_last - l_current), p_key);
      connectNext(
          l_previous,
          elementOf(addPipe(p_doc, l_start, l_current.DistanceTo(l_last), p_layer, l_class)), p_doc,
          l_ends);
    }
    if (p_drawAxis) {
      ON_Polyline l_axis;
      for (pipeline::Polyline::Vertex const& l_vertex : p_polyline.vertices())
        l_axis.Append(l_vertex.a_point);
      CRhinoObject* const l_polylineObj = p_doc.addCurveObject(l_axis);
      TW_ASSERT(l_polylineObj);
    }
    // The axis curve is added before this point, so it is rolled back together with the pieces.
    l_rollback.commit();
    // Both ends are still null if no piece was added.
    return l_ends;
  } catch (hostkit::App::ScriptError& l_error) {
    // The error is caught by reference and rethrown with a bare throw, so callers get the same
    // exception with the vertices attached.
    boost::property_tree::wptree l_tree;
    pipeline::putVertices(l_tree, L"polyline", p_polyline);
    l_error.add_context(L"create-pipeline", l_tree);
    throw;
  }
}

// Plans all pieces first, then adds them, then joins them in a separate pass. It expects at least
// two points; p_start and p_end may each be null, which leaves that end of the run unattached.
void Pipe::buildAlongPoints(hostkit::Doc& p_doc, std::list<ON_3dPoint> const& p_polyline,
                            pipingStandard::elbow::Class& p_class, nominalSize::Key const& p_key,
                            ConnectionCircle* p_start, ConnectionCircle* p_end, int p_layer,
                            info::PipeData const& p_data) {
  TW_ASSERT(!p_polyline.empty());
  auto const l_last = p_polyline.end();
  auto l_it2 = std::next(p_polyline.begin());
  TW_ASSERT(l_it2 != l_last);
  double const l_tol = on::Tolerance::Absolute();

  // Every leg is measured before anything is added.
  std::vector<Piece> l_pieces;
  // Length at the start of the current leg already taken by the elbow before it.
  double l_l = 0.;
  // Zero-based number of the leg, handed to the exception so the caller can tell which one is too
  // short.
  std::uint16_t l_i = 0;
  auto l_a = p_polyline.begin();
  // Looks at three consecutive points at a time and stops with l_a on the last but one, ready for
  // the final leg. With two points the body never runs.
  for (; std::next(l_it2) != l_last; ++l_a, ++l_it2, ++l_i) {
    ON_3dPoint const& l_A = *l_a;
    ON_3dPoint const& l_P = *l_it2;
    ON_3dPoint const& l_B = *std::next(l_it2);
    ON_3dVector const l_d1 = on::unitize(l_P - l_A), l_d2 = on::unitize(l_B - l_P);
    bool const l_turns = !(l_d2 - l_d1).IsTiny();
    // The product of the two unit vectors is the cosine of the turn, 0 for a right angle.
    double const l_u = l_turns ? p_class.tangentLength(p_key, l_d1 * l_d2) : 0.;
    // On a leg of 10 with 2 taken by the elbow before and 3 by this one, 5 remain and the pipe
    // runs from 2 to 7.
    double const l_remain = l_A.DistanceTo(l_P) - (l_u + l_l);
    // clang-format off
    TW_ASSERT(on::isFiniteNumber (l_remain));
    // clang-format on
    if (l_remain < -l_tol) throw DistanceTooShortException(l_i);
    if (l_remain > l_tol) l_pieces.push_back(Piece{l_A + l_l * l_d1, l_P - l_u * l_d1, nullptr});
    if (l_turns)
      l_pieces.push_back(
          Piece{l_P, l_P,
                boost::make_shared<pipingStandard::elbow::Position>(
                    deducedVariable::s<ON_3dPoint>(l_P), deducedVariable::s<ON_3dVector>(l_d1),
                    deducedVariable::s<ON_3dVector>(l_d2))});
    // A straight point starts the next leg with no elbow to make room for.
    l_l = l_turns ? l_u : 0.;
  }
  ON_3dPoint const& l_A = *l_a;
  ON_3dPoint const& l_Z = p_polyline.back();
  double const l_remain = l_A.DistanceTo(l_Z) - l_l;
  if (l_remain < -l_tol) throw DistanceTooShortException(l_i);
  // The direction is computed only when some length remains, so coinciding last points are never
  // unitized.
  if (l_remain > l_tol) l_pieces.push_back(Piece{l_A + l_l * on::unitize(l_Z - l_A), l_Z, nullptr});

  pipingStandard::pipe::Class const& l_pipeClass = *p_data.get_class();
  // A piece or a join that fails leaves none of the run.
  EditRollback l_rollback(p_doc);
  std::vector<CRhinoObject*> l_objects;
  for (Piece const& l_piece : l_pieces) {
    CRhinoObject* l_added = nullptr;
    if (l_piece.a_elbow) {
      std::unique_ptr<pipingStandard::elbow::Elbow> const l_elbow(
          p_class.makeElbow(p_key, l_piece.a_elbow, p_doc));
      l_added = l_elbow->addToDocument(p_doc, p_layer);
      TW_ASSERT(l_added);
    } else {
      l_added =
          addPipeBetweenPoints(p_doc, l_piece.a_from, l_piece.a_to, p_key, p_layer, l_pipeClass);
      TW_ASSERT(l_added);
      // clang-format off
      TW_ASSERT(PipingElementUD::Get (l_added));
      // clang-format on
    }
    l_objects.push_back(l_added);
  }

  ConnectionCircle* l_previous = p_start;
  for (CRhinoObject* const l_object : l_objects) {
    PipingElementUD* l_currentData = PipingElementUD::Get(l_object);
    TW_ASSERT(l_currentData);
    if (l_previous) {
      // After a merge, the element that owns the returned second circle takes over, and its back
      // circle carries the run on.
      if (boost::optional<CirclePair> const l_merged =
              connectCircles(p_doc, l_previous, l_currentData->get_ccs().front(), false))
        l_currentData = l_merged->second->get_element();
    }
    l_previous = l_currentData->get_ccs().back();
  }
  // If every leg was too short for a piece, this joins p_start directly to p_end.
  if (p_end) {
    TW_ASSERT(l_previous);
    connectCircles(p_doc, l_previous, p_end, false);
  }
  l_rollback.commit();
}

}  // namespace tw
