#pragma once
// Where an elbow sits (Position), the elbow realised there (Elbow, abstract), and the vertex
// of a pipeline being drawn that carries it (PipelineVertex). All are held by shared pointers.

#include <platform/on/point.h>
#include <boost/shared_ptr.hpp>

#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Key.h"

class CRhinoObject;

namespace hostkit {
class Doc;
}
namespace pick {
class DisplayPipeline;
}

namespace pipingStandard {
namespace elbow {

class CurvedPipe;

// The vertex and the directions of the two pipes. Each cell forwards to a deduced variable:
// reading gives its value, setting requires a settable one (assertion "l_impl").
class Position {
 public:
  // Bound to the caller's variables.
  Position(deducedVariable::v<ON_3dPoint> const& p_vertex,
           deducedVariable::v<ON_3dVector> const& p_firstDirection,
           deducedVariable::v<ON_3dVector> const& p_secondDirection);
  // Where the two axes meet (meetingPoint), with the two directions, each in a new settable
  // variable.
  Position(ON_3dPoint const& p_p1, ON_3dVector const& p_d1, ON_3dPoint const& p_p2,
           ON_3dVector const& p_d2);

  deducedVariable::fos<ON_3dPoint> a_vertex;
  deducedVariable::fos<ON_3dVector> a_firstDirection;
  deducedVariable::fos<ON_3dVector> a_secondDirection;
};

// The point where the axes (p1, d1) and (p2, d2) meet: the foot of their common perpendicular
// on the first axis; axes further apart than the absolute tolerance raise the assertion
// "l_cp.isTiny (on::Tolerance::Absolute())".
ON_3dPoint meetingPoint(ON_3dPoint const& p_p1, ON_3dVector const& p_d1, ON_3dPoint const& p_p2,
                        ON_3dVector const& p_d2);

class Elbow {
 public:
  explicit Elbow(boost::shared_ptr<CurvedPipe> const& p_curvedPipe) : a_curvedPipe(p_curvedPipe) {}
  virtual ~Elbow() = default;

  // The same elbow for another size.
  virtual Elbow* withKey(nominalSize::Key const& p_key, hostkit::Doc& p_doc) = 0;
  virtual ON_3dPoint const& firstEnd() const = 0;
  virtual ON_3dPoint const& secondEnd() const = 0;
  virtual ON_3dVector const& firstDirection() const = 0;
  virtual ON_3dVector const& secondDirection() const = 0;
  virtual void setVertex(ON_3dPoint const& p) = 0;
  virtual void setFirstDirection(ON_3dVector const& p) = 0;
  virtual void setSecondDirection(ON_3dVector const& p) = 0;
  virtual void draw(pick::DisplayPipeline& p_display) = 0;
  // The host object made for the elbow on the layer.
  virtual CRhinoObject* addToDocument(hostkit::Doc& p_doc, int p_layer) = 0;

  // The dot product of the unitized directions.
  double cosAngle() const;

  boost::shared_ptr<CurvedPipe> a_curvedPipe;
};

class PipelineVertex {
 public:
  explicit PipelineVertex(ON_3dPoint const& p_point) : a_point(p_point) {}
  boost::shared_ptr<Elbow> elbow() const { return a_elbow; }

  ON_3dPoint a_point;
  boost::shared_ptr<Elbow> a_elbow;  // empty at the ends and where the pipeline goes straight
};

}  // namespace elbow
}  // namespace pipingStandard
