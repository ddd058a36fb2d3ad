#pragma once
// tw::Pipe: the operations that put single piping elements into the host document (through
// the host's own commands run as scripts) and build the shapes that preview them. Lengths are
// numbers in model units.
//
// Port order of the elements made here: the first connection circle at the start of the
// element's path, its normal pointing backwards out of the element; the second at its end, its
// normal pointing forwards.

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "nominalSize/Circle.h"
#include "nominalSize/Cylinder.h"
#include "nominalSize/Key.h"

namespace fillet {
class Fillet;
}
namespace hostkit {
class Doc;
}
namespace info {
class ElbowInfo;
class PipeInfo;
struct PipeData;
}  // namespace info
namespace pipingStandard {
namespace elbow {
class CurvatureCurvedPipe;
}
namespace elbow {
class Class;
}
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;
class PipeUD;
class PipingElementUD;
namespace pipeline {
class Polyline;
}

// A leg of a run along points is too short for its elbows; leg 0 runs from the first point to
// the second.
struct DistanceTooShortException : std::exception {
  explicit DistanceTooShortException(std::uint16_t p_index) : a_index(p_index) {}
  char const* what() const noexcept override { return "DistanceTooShortException"; }
  std::uint16_t a_index;
};

class Pipe {
 public:
  // The designer refused the tolerance proposed for a pipe wall not thicker than the absolute
  // tolerance.
  struct TooThick : std::exception {};

  // The two connection circles of a new element, in port order.
  typedef std::list<nominalSize::Circle> Circles;
  // Makes the piping user data of a new pipe or elbow solid from the document, the type
  // information (taken), the solid, its circles and the layer index: the user data attaches
  // itself to the solid and moves it to the layer. The piping data model sets both when the
  // plug-in loads; until then the operations that need one fail with std::logic_error, the
  // solid taken back.
  typedef std::function<void(hostkit::Doc&, info::PipeInfo*, CRhinoObject*, Circles const&, int)>
      PipeDataMaker;
  typedef std::function<void(hostkit::Doc&, info::ElbowInfo*, CRhinoObject*, Circles const&, int)>
      ElbowDataMaker;
  static void Set_PipeDataMaker(PipeDataMaker const& p_maker);
  static PipeDataMaker const& Get_PipeDataMaker();
  static void Set_ElbowDataMaker(ElbowDataMaker const& p_maker);
  static ElbowDataMaker const& Get_ElbowDataMaker();

  // The tube solid of the cylinder, made by the host's Tube command in the active construction
  // plane, with the numbers written to read back exactly. A wall not thicker than the
  // absolute tolerance first asks to lower the tolerance (TooThick when refused). A failed
  // script throws hostkit::App::ScriptError with the context "create-pipe" {"cylinder"}; a
  // script that added several objects throws AdditionDetector::SeveralObjectsAdded and one
  // that added none fails "!a_objects.empty()", what it added deleted first.
  static CRhinoObject* addTubeObject(nominalSize::Cylinder const& p_cylinder);
  // A tube of the pipe class's pipe of the circle's size along the circle's normal, without
  // piping data. The assertion "p_length > on::Tolerance::Absolute()"; a size the class lacks
  // throws pipingStandard::pipe::Class::NotFound before anything is added.
  static CRhinoObject* addTube(nominalSize::Circle const& p_start, double p_length,
                               pipingStandard::pipe::Class const& p_class);
  // addTube from the first point towards the second, as long as their distance.
  static CRhinoObject* addTubeBetweenPoints(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                            nominalSize::Key const& p_key,
                                            pipingStandard::pipe::Class const& p_class);

  // A straight pipe with its piping user data: the tube of addTube, its first circle the start
  // circle flipped, its second the start circle moved by the length along its normal, its type
  // information the class's pipe of the size with the next pipe name. The same failures as
  // addTube, all before anything is added.
  static CRhinoObject* addPipe(hostkit::Doc& p_doc, nominalSize::Circle const& p_start,
                               double p_length, int p_layer,
                               pipingStandard::pipe::Class const& p_class);
  // The pipe of a cylinder (start circle, diameters in model units, length).
  static CRhinoObject* addPipeSolid(hostkit::Doc& p_doc, nominalSize::Cylinder const& p_cylinder,
                                    int p_layer, pipingStandard::pipe::Class const& p_class);
  // addPipe from the first point towards the second: its first circle lies at the first point,
  // its second at the second one.
  static CRhinoObject* addPipeBetweenPoints(hostkit::Doc& p_doc, ON_3dPoint const& p_from,
                                            ON_3dPoint const& p_to, nominalSize::Key const& p_key,
                                            int p_layer,
                                            pipingStandard::pipe::Class const& p_class);

  // The bent pipe of a curvature elbow along the fillet's arc, made by the host's Pipe command
  // on the arc (added for it, selected alone, deleted afterwards; the designer's selection is
  // restored), with its elbow user data: first circle at the arc's start facing back along the
  // incoming direction, second at its end along the outgoing one; its type information the
  // curved pipe and the leg length (corner to first end). The turn is checked first
  // (checkElbowTurn), then the assertion "l_delta.IsTiny()" (the fillet's centre off its
  // arc's). A curved pipe whose pipe class lacks its size alerts "Elbow class '…' does not fit
  // to diameter '…'." and ends the command (hostkit::CommandException 3), as does a script
  // that added several objects (alerted). A failed script throws hostkit::App::ScriptError with
  // the context "create-elbow" {"curvature", "DN", "class"}. On every failure what was added
  // is deleted first.
  // Whether an elbow can turn from the first direction (travel along the first leg towards the
  // corner) to the second (along the second leg away from it); otherwise its alert, and the
  // command ends (hostkit::CommandException 3) before anything is added: a null or undefined
  // direction, a turn within the angle tolerance of 0 degrees (the legs go straight on) or of
  // 180 degrees (the second leg turns back on the first). Every operation that adds an elbow
  // calls it first.
  static void checkElbowTurn(ON_3dVector const& p_first, ON_3dVector const& p_second);

  static CRhinoObject* addCurvedElbow(
      hostkit::Doc& p_doc, fillet::Fillet const& p_fillet, int p_layer,
      boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe);

  // While one lives, the designer's selection is set aside (given back when it ends) and the
  // scripts it runs select nothing: addCurvedElbow selects its arc alone without walking the
  // document, as a long rebuild needs.
  class SelectionSetAside {
   public:
    explicit SelectionSetAside(hostkit::Doc& p_doc);
    ~SelectionSetAside();
    SelectionSetAside(SelectionSetAside const&) = delete;
    SelectionSetAside& operator=(SelectionSetAside const&) = delete;
    static bool Active() { return a_Count > 0; }

   private:
    hostkit::Doc& a_doc;
    std::vector<CRhinoObject const*> a_selection;
    static int a_Count;
  };

  // The surface of a bent pipe, for drawing: the key's circle at the arc's start, normal to the
  // incoming direction, turned about the arc's centre and incoming x outgoing by the angle
  // (radians). The caller owns it.
  static ON_Surface* bendSurface(nominalSize::Key const& p_key, ON_Arc const& p_arc,
                                 ON_3dVector const& p_incoming, ON_3dVector const& p_outgoing,
                                 double p_angle);
  // The circle revolved by the host about the line from the point along the direction, over
  // [0, angle]; the assertion "l_return" when the host refuses. The caller owns it.
  static ON_Surface* revolveCircle(nominalSize::Circle const& p_circle,
                                   ON_3dPoint const& p_axisPoint,
                                   ON_3dVector const& p_axisDirection, double p_angle);
  // A new cylinder of the key's circle from one point to the other, for dynamic drawing (the
  // caller owns it); null when the points coincide within the absolute tolerance.
  static ON_Cylinder* previewCylinder(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                      nominalSize::Key const& p_key);

  // The outside cylinder of an existing pipe: its first circle flipped (the normal along the
  // pipe), the outside diameter of its class's pipe of that size, its length. The assertion
  // "p->get_data().get_pipe()" for a pipe without pipe data; a class without the size throws
  // pipingStandard::pipe::Class::NotFound.
  static ON_Cylinder outerCylinder(PipeUD const* p);

  // Runs: chains of pipes and elbows joined element to element. Their ends: the first and the
  // last free circle (null before the first element).
  typedef std::pair<ConnectionCircle*, ConnectionCircle*> RunEnds;
  // The pipes and elbows of the drawn polyline (every pipe of the data's pipe class and of the
  // size, on the layer), joined in order, and with the flag its axis as a curve. Gaps within
  // the absolute tolerance get no pipe. A failed script gets the context "create-pipeline"
  // {"polyline": the vertices}; a refused join throws ImpossibleConnectionException.
  static RunEnds buildFromPolyline(hostkit::Doc& p_doc, pipeline::Polyline const& p_polyline,
                                   bool p_drawAxis, nominalSize::Key const& p_key, int p_layer,
                                   info::PipeData const& p_data);
  // A run along the points with the class's elbows at the interior points where the direction
  // changes, joined to the start and end circles when given. Every leg is checked before
  // anything is added: one too short for its elbows throws DistanceTooShortException with its
  // index. A refused join (the connecting code has said why) throws
  // ImpossibleConnectionException; a piece or a join that fails leaves none of the run.
  static void buildAlongPoints(hostkit::Doc& p_doc, std::list<ON_3dPoint> const& p_polyline,
                               pipingStandard::elbow::Class& p_class, nominalSize::Key const& p_key,
                               ConnectionCircle* p_start, ConnectionCircle* p_end, int p_layer,
                               info::PipeData const& p_data);
  // Joins the element's first circle to the previous one and moves the run on to its last.
  static void connectNext(ConnectionCircle*& p_previous, PipingElementUD& p_element,
                          hostkit::Doc& p_doc, RunEnds& p_ends);
};

}  // namespace tw
