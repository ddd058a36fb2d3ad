#pragma once
// tw::Pipe: the operations that put single piping elements into the host document (through
// the host's own commands run as scripts) and build the shapes that preview them. Lengths are
// numbers in model units.

#include <exception>

#include <platform/rhino.h>

#include "nominalSize/Circle.h"
#include "nominalSize/Cylinder.h"
#include "nominalSize/Key.h"

namespace pipingStandard {
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class Pipe {
 public:
  // The designer refused the tolerance proposed for a pipe wall not thicker than the absolute
  // tolerance.
  struct TooThick : std::exception {};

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
  // A new cylinder of the key's circle from one point to the other, for dynamic drawing (the
  // caller owns it); null when the points coincide within the absolute tolerance.
  static ON_Cylinder* previewCylinder(ON_3dPoint const& p_from, ON_3dPoint const& p_to,
                                      nominalSize::Key const& p_key);
};

}  // namespace tw
