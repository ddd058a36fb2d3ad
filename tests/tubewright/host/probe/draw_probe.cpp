// The pipeline polyline of the plug-in through the host:
//
//   PF_DrawPolyline "ELBOW-CLASS" DN MODE N P1 ... PN   a polyline of the size and class (free
//       angles off), each point moved onto an allowed direction, then added; prints
//       "vertex X,Y,Z" (" elbow" when it bends) per vertex, then draws it up to its last point
//       in the active viewport with the draw mode MODE (the mode is kept)
//
// The angle catalogue is 45 and 90 degrees unless something set it before.
#include <platform/rhino.h>

#include "AngleValues.h"
#include "PipeSegmentDrawer.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "pick/DisplayPipeline.h"
#include "pipeline/Polyline.h"
#include "piping_probe.h"

namespace {

using namespace piping_probe;

void defaultAngles() {
  if (tw::getAngleValues().empty()) tw::setAngleValues({45.f, 90.f});
}

class DrawPolylineCommand : public PipingCommand {
 public:
  DrawPolylineCommand() : PipingCommand(L"PF_DrawPolyline", 0x40) {}

 protected:
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    defaultAngles();
    deducedVariable::s<pipingStandard::elbow::Class*> l_class(
        pipingStandard::elbow::Class::Registry::Get_Instance(getString()));
    deducedVariable::s<nominalSize::Key> l_key(getKey());
    int const l_mode = getInt();
    deducedVariable::s<bool> l_free(false);
    tw::pipeline::Polyline l_polyline(l_class, l_free, p_doc, l_key);
    for (int l_n = getInt(); l_n > 0; --l_n) {
      ON_3dPoint l_point = getPoint();
      if (!l_polyline.empty()) l_polyline.checkCandidate(l_point, ON_Plane::World_xy);
      l_polyline.AddPoint(l_point);
    }
    for (tw::pipeline::Polyline::Vertex const& l_vertex : l_polyline.vertices())
      print("vertex " + text(l_vertex.a_point) + (l_vertex.elbow() ? " elbow" : ""));
    tw::pipeline::drawMode() = l_mode;
    pick::DisplayPipeline l_display(pf::activeViewport());
    l_polyline.draw(tw::PipeSegmentDrawer(l_display, l_key.value()), l_polyline.lastPoint());
  }
} g_drawPolyline;

}  // namespace
