#pragma once
// tw::PipelineEndSnapTool: the base of the snap tools on which a drawn pipeline can end (a free
// end, a tapping, an end plugger's arrangement). Beyond snapping, such a tool completes the
// polyline, tells where the pipeline will end and draws its preview of the last stretch. The
// pointers it keeps (last direction, last vertex, drawing key) point into the polyline and the
// picker, which outlive it.

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "elbow/Elbow.h"
#include "nominalSize/Key.h"
#include "pick/SnapZone.h"

namespace hostkit {
class Doc;
}
namespace pipingStandard {
namespace elbow {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class PipeSegmentDrawer;
namespace pipeline {
class Polyline;
}

class PipelineEndSnapTool : public pick::SnapTool {
 public:
  PipelineEndSnapTool(hostkit::Doc& p_doc, pipingStandard::elbow::Class* p_elbowClass,
                      ON_3dVector const* p_lastDirection,
                      pipingStandard::elbow::PipelineVertex* p_lastVertex,
                      nominalSize::Key const* p_key)
      : a_doc(p_doc),
        a_elbowClass(p_elbowClass),
        a_lastDirection(p_lastDirection),
        a_lastVertex(p_lastVertex),
        a_key(p_key) {}

  // drawFeedback in the host's tracking colour, with a drawer of the tool's size.
  void draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;

  // Completes the polyline.
  virtual void plug(pipeline::Polyline& p_polyline, ON_Plane const& p_plane) = 0;
  // Where the pipeline will end.
  virtual ON_3dPoint endPoint() = 0;
  virtual void drawFeedback(PipeSegmentDrawer const& p_drawer) = 0;

  hostkit::Doc& a_doc;
  pipingStandard::elbow::Class* a_elbowClass;
  ON_3dVector const* a_lastDirection;
  pipingStandard::elbow::PipelineVertex* a_lastVertex;
  nominalSize::Key const* a_key;
};

}  // namespace tw
