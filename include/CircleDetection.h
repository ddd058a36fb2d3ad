#pragma once
// Connection ends of a future catalog component found in the document, for the scripted
// creation of a catalog item: one point object at the centre of each end, one line along the
// axis of each end, and the solids (breps, or block instances that explode into breps).
//
// Each end's plane (origin the point, normal along its axis line) cuts the solids with a square
// plane sized to their box, by the host's Plane and Intersect commands; the circles of the cut
// centred on the point give the end's smallest and largest radii. The squares, the cuts, the
// points and the lines stay in the document.
#include "common/instance/singleton.h"
#include "hostkit/Doc.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"

#include <platform/on/plane.h>
#include <platform/rhino.h>

#include <list>

namespace tw {

// One connection end: its plane (origin at the point object, z along the axis line), and the
// smallest and largest radii (model units) of the cut's circles centred on the origin.
struct DetectedPlane {
  ON_Plane a_plane;
  double a_smallest;
  double a_largest;
};

// The ends in the order of their points (x, then y, then z), and the solids of the component
// appended to p_objects (exploded instances give their breps). Ends the command with
// hostkit::CommandException status 3 after an alert when an object is neither a point, a
// curve, a brep nor a block instance ("Unexpected object type : CLASS."), before any script;
// without a point ("No center found."); for a point without an axis line ("No axis found for
// a circle."); for an exploded piece that is neither brep nor instance ("Unexpected
// intersection type : CLASS."); without a solid ("Failure : no brep surface has been
// found."); or when a cut gives no circle around its point (hidable "Automatic circle
// detection failed : matching DN not found"), or a plane script that adds more than one
// object ("The script "..." added more than one object."). A failed script is
// hostkit::App::ScriptError. The drawing state is restored however it ends.
void detectConnectionPlanes(std::list<DetectedPlane>& p_planes, std::list<CRhinoObject*>& p_objects,
                            hostkit::Doc& p_doc);

// Sized circles of the ends, oriented outward, by the registered DNfinder;
// pipingStandard::pipe::Class::NotFound when a size cannot be found.
std::list<nominalSize::Circle> circlesFromDetection(std::list<DetectedPlane> const& p_planes);

// The nominal-size rule of a detected end; one instance is registered while the plug-in is
// loaded.
class DNfinder : public instance::singleton<DNfinder, 0> {
 public:
  ~DNfinder() override;
  // The size for an end's smallest and largest radii (metres).
  virtual nominalSize::Key find(double p_smallest, double p_largest) const = 0;
};

// The first pipe of the default pipe class, by size, whose outside diameter exceeds twice the
// smallest radius less the absolute tolerance; the largest radius is not used.
// pipingStandard::pipe::Class::NotFound when no pipe qualifies or no class is registered.
class UpperGreaterThanLower : public DNfinder {
 public:
  nominalSize::Key find(double p_smallest, double p_largest) const override;
};

}  // namespace tw
