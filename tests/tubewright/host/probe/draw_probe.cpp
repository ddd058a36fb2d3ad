// The pipeline polyline of the plug-in through the host:
//
//   PF_DrawPolyline "ELBOW-CLASS" DN MODE N P1 ... PN   a polyline of the size and class (free
//       angles off), each point moved onto an allowed direction, then added; prints
//       "vertex X,Y,Z" (" elbow" when it bends) per vertex, then draws it up to its last point
//       in the active viewport with the draw mode MODE (the mode is kept)
//   PF_BuildRun MODE "PIPE-CLASS" "ELBOW-CLASS" DN AXIS START END N P1 ... PN
//       a run of the size on the current layer: MODE 0 through a polyline of the points (moved
//       onto allowed directions as PF_DrawPolyline does; AXIS 1 adds its axis curve), prints
//       "ends #S I #S I"; MODE 1 along the points, joined to START and END (each "0" for none or
//       "S I", a circle by its element's serial and index). A too-short leg prints
//       "too short leg I" and fails.
//   PF_SetTolerance T   the model's absolute tolerance and the plug-in's (no scaling)
//
// The angle catalogue is 45 and 90 degrees unless something set it before.
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "AngleValues.h"
#include "Pipe.h"
#include "PipeSegmentDrawer.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "hostkit/ScriptCommand.h"
#include "info/PipeInfo.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"
#include "piping_probe.h"

namespace {

using namespace piping_probe;

void defaultAngles() {
  if (tw::getAngleValues().empty()) tw::setAngleValues({45.f, 90.f});
}

// Each point moved onto a direction the polyline can take, then added.
void addPoints(tw::pipeline::Polyline& p_polyline, int p_count) {
  for (; p_count > 0; --p_count) {
    ON_3dPoint l_point = getPoint();
    if (!p_polyline.empty()) p_polyline.checkCandidate(l_point, ON_Plane::World_xy);
    p_polyline.AddPoint(l_point);
  }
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
    addPoints(l_polyline, getInt());
    for (tw::pipeline::Polyline::Vertex const& l_vertex : l_polyline.vertices())
      print("vertex " + text(l_vertex.a_point) + (l_vertex.elbow() ? " elbow" : ""));
    tw::pipeline::drawMode() = l_mode;
    pick::DisplayPipeline l_display(pf::activeViewport());
    l_polyline.draw(tw::PipeSegmentDrawer(l_display, l_key.value()), l_polyline.lastPoint());
  }
} g_drawPolyline;

// "0" for none, else "S I".
ConnectionCircle* getOptionalCircle(CRhinoDoc& p_host) {
  unsigned const l_serial = static_cast<unsigned>(getNumber());
  if (!l_serial) return nullptr;
  PipingElementUD* const l_element = PipingElementUD::Get(objectOf(p_host, l_serial));
  if (!l_element) throw std::runtime_error("no piping data");
  return dynamic_cast<ConnectionCircle*>(l_element->getLink(getInt()));
}

// Through the plug-in's command base, so that failures reach the designer as its commands' do.
class BuildRunCommand : public hostkit::ScriptCommand {
 public:
  BuildRunCommand() : hostkit::ScriptCommand(commandId(0x41), L"PF_BuildRun") {}

 protected:
  void run(bool) override {
    CRhinoDoc& l_host = *RhinoApp().ActiveDoc();
    twtest::followDocument(l_host);
    hostkit::Doc& l_doc = get_doc();
    defaultAngles();
    int const l_mode = getInt();
    pipingStandard::pipe::Class* const l_pipeClass =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    deducedVariable::s<pipingStandard::elbow::Class*> l_class(
        pipingStandard::elbow::Class::Registry::Get_Instance(getString()));
    deducedVariable::s<nominalSize::Key> l_key(getKey());
    bool const l_axis = getInt() != 0;
    ConnectionCircle* const l_start = getOptionalCircle(l_host);
    ConnectionCircle* const l_end = getOptionalCircle(l_host);
    info::PipeData const l_data(
        const_cast<pipingStandard::pipe::Pipe*>(&l_pipeClass->get(l_key.value())));
    int const l_layer = l_doc.currentLayerIndex();
    int const l_count = getInt();
    if (l_mode == 0) {
      deducedVariable::s<bool> l_free(false);
      tw::pipeline::Polyline l_polyline(l_class, l_free, l_doc, l_key);
      addPoints(l_polyline, l_count);
      tw::Pipe::RunEnds const l_ends =
          tw::Pipe::buildFromPolyline(l_doc, l_polyline, l_axis, l_key.value(), l_layer, l_data);
      print("ends " + nameOf(l_ends.first) + " " + nameOf(l_ends.second));
      return;
    }
    std::list<ON_3dPoint> l_points;
    for (int l_n = l_count; l_n > 0; --l_n) l_points.push_back(getPoint());
    try {
      tw::Pipe::buildAlongPoints(l_doc, l_points, *l_class.value(), l_key.value(), l_start, l_end,
                                 l_layer, l_data);
    } catch (tw::DistanceTooShortException const& l_error) {
      print("too short leg " + std::to_string(l_error.a_index));
      throw hostkit::CommandException(3);
    }
  }
} g_buildRun;

class SetToleranceCommand : public PipingCommand {
 public:
  SetToleranceCommand() : PipingCommand(L"PF_SetTolerance", 0x42) {}

 protected:
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    ON_3dmUnitsAndTolerances l_units = p_host.Properties().ModelUnitsAndTolerances();
    l_units.m_absolute_tolerance = getNumber();
    p_host.Properties().SetModelUnitsAndTolerances(l_units);
    actualOptions::Tolerance::Set(l_units);
  }
} g_setTolerance;

}  // namespace
