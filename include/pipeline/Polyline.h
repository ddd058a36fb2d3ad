#pragma once
// tw::pipeline::Polyline: the axis of the pipeline being drawn: its vertices in order, the
// elbow of each interior vertex, and the deduced cells from which the direction controller of
// the next vertex works (last direction, free length of the last segment). The picker owns it
// for one pick; snap tools and pluggers append to it, the pipe builder reads it afterwards.
//
// Invariants: the first vertex carries no elbow; no vertex lies within the absolute tolerance
// of the one before; after each AddPoint leaving three or more vertices, the before-last one
// carries an elbow of the current size. The last vertex may carry a preview elbow.
//
// The elbow class, free-angles and size cells belong to the picker's parameters; the polyline
// shares them. Lengths are in model units.

#include <cstddef>
#include <list>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "deducedVariable/DeducedVariable.h"
#include "elbow/Elbow.h"
#include "nominalSize/Key.h"

namespace hostkit {
class Doc;
}
namespace pipingStandard {
namespace elbow {
class Class;
class DirectionController;
}  // namespace elbow
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;
class PipeSegmentDrawer;
class PplEndPlugger;

namespace pipeline {

class Polyline : boost::noncopyable {
 public:
  typedef pipingStandard::elbow::PipelineVertex Vertex;
  typedef std::list<Vertex> Vertices;
  typedef boost::shared_ptr<pipingStandard::elbow::DirectionController> Controller;

  Polyline(deducedVariable::v<pipingStandard::elbow::Class*> const& p_elbowClass,
           deducedVariable::v<bool> const& p_freeAngles, hostkit::Doc& p_doc,
           deducedVariable::v<nominalSize::Key> const& p_nd);
  ~Polyline();

  bool empty() const { return a_vertices.value().empty(); }
  std::size_t size() const { return a_vertices.value().size(); }
  Vertices const& vertices() const { return a_vertices.value(); }

  // Appends the point ("AddPoint [x,y,z]" traced): ignored within the absolute tolerance of
  // the last vertex; a point going on in the last direction, or any point when the last
  // segment has no free length left, replaces the last vertex; then the before-last vertex
  // gets the elbow of its class (or of the elbow class) for the size. A turn needs the
  // direction controller ("a_directionController.value()"), whose reach becomes the start
  // tangent of the new segment. A turn without any elbow class fails "l_class", the polyline
  // unchanged.
  void AddPoint(ON_3dPoint const& p_point);
  // The last vertex's point; "!empty()".
  ON_3dPoint& lastPoint();
  ON_3dPoint const& lastPoint() const;
  // Drops the last vertex and clears the preview elbow of the new last one; the last direction
  // becomes zero with one vertex left, unchanged with none.
  void removeLastVertex();
  // Every elbow replaced by the same elbow for the size.
  void setNominalDiameter(nominalSize::Key const& p_key);
  // Moves the candidate next point onto a direction the polyline can take: a turn through the
  // direction controller (at the plane's ortho steps when the host's ortho mode is on), a
  // point going back to the last point, a point ahead onto the last direction (the preview
  // elbow cleared). Nothing before a direction exists. Asserts that the free length is not
  // negative beyond the tolerance.
  void checkCandidate(ON_3dPoint& p_candidate, ON_Plane const& p_plane);
  // checkCandidate, then the elbow of the class that the last vertex needs to turn towards the
  // point; the output is left as it was when nothing turns or no class is set.
  void elbowTowards(ON_3dPoint& p_candidate, ON_Plane const& p_plane,
                    boost::shared_ptr<pipingStandard::elbow::Elbow>& p_elbow);
  // The pipeline and its elbows up to the end point, straight runs by the drawer.
  void draw(PipeSegmentDrawer const& p_drawer, ON_3dPoint const& p_end) const;
  // What a preview drew of the polyline: the leading vertices whose pieces (the straight run to
  // the vertex or its elbow, and the elbow) no longer change, up to the before-last vertex.
  struct Drawn {
    std::size_t a_count = 0;
    Vertices::const_iterator a_last;  // the last of them
    ON_3dPoint a_end;                 // where their pieces end
    unsigned a_changes = 0;           // changesBeforeLast() when they were drawn
    int a_mode = -1;                  // the draw mode they were drawn in
  };
  // The preview's part of draw: the pieces that no longer change and were not drawn yet, then
  // the last vertex's and the run to the end point; all again after a change before the last
  // vertex or of the draw mode.
  void drawChanged(PipeSegmentDrawer const& p_drawer, ON_3dPoint const& p_end,
                   Drawn& p_drawn) const;
  // Counts the changes of the vertices before the last one (removed, or their elbows replaced).
  unsigned changesBeforeLast() const { return a_changesBeforeLast; }

  // A new plugger (owned by the caller) joining the end to the target, previewing its elbows
  // on the last vertex; the start is imposed along the last direction when the flag is set,
  // and straight towards the target's centre from a lone vertex without one. Null when the
  // polyline is empty or its lone vertex is that centre; PlugImpossible when nothing joins.
  PplEndPlugger* endPluggerTo(bool p_imposedStart, ConnectionCircle const& p_target,
                              hostkit::Doc& p_doc);
  // Free angles with a curvature class: a free-angles plugger; otherwise a locked-angles one
  // (with a copy of the free length, 0 without one).
  static PplEndPlugger* makeEndPlugger(
      Polyline const& p_polyline, ON_3dVector const* p_start, Vertex& p_lastVertex,
      ConnectionCircle const& p_target,
      deducedVariable::v<pipingStandard::elbow::Class*> const& p_elbowClass,
      ON_3dVector const* p_lastDirection, double const* p_freeLength, hostkit::Doc& p_doc);

  deducedVariable::v<bool> a_freeAngles;
  hostkit::Doc& a_doc;
  deducedVariable::s<Vertices> a_vertices;
  deducedVariable::d<Vertex*> a_lastVertex;  // null while empty
  deducedVariable::s<ON_3dVector> a_lastDirection;
  deducedVariable::v<nominalSize::Key> a_nd;
  deducedVariable::d<double> a_lastLength;
  deducedVariable::s<double> a_startTangent;
  deducedVariable::d<double> a_freeLength;
  deducedVariable::v<pipingStandard::elbow::Class*> a_elbowClass;
  // Rebuilt when the elbow class or the free-angles flag changes.
  deducedVariable::d<Controller> a_directionController;

 private:
  Vertices& editVertices();
  unsigned a_changesBeforeLast = 0;
  // The class of the before-last vertex's elbow, else the elbow class.
  pipingStandard::elbow::Class* beforeLastClass() const;
};

// The vertex points under path.vertex1, path.vertex2, ... (point text form); their number.
std::size_t putVertices(boost::property_tree::wptree& p_tree, std::wstring const& p_path,
                        Polyline const& p_polyline);

}  // namespace pipeline
}  // namespace tw
