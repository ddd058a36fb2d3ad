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
//   PF_PlugTo "ELBOW-CLASS" DN FREE "ANGLES" IMPOSED [DIRECTION] S I N P1 ... PN
//       the end of a polyline of the points (FREE 1: free angles) plugged to the circle I of
//       element S with the angle catalogue "A,B,..." (for this command); IMPOSED 1 sets the
//       last direction to DIRECTION (a start circle's) and imposes it. Prints "plugger free|locked"
//       ("plugger none", "plug impossible"), "checker V determined|open" per arrangement and,
//       when no point is needed, "solution P ..."; else each snap target ("snap point P
//       first|second", "snap segment A B ...", "snap half-line O D ...") and picks points
//       (the snap tools draw their arrangement in the Axes mode while the cursor moves),
//       printing "picked P remaining N" per point, until one arrangement is left and plugged.
//       Ends with the polyline's vertices.
//
// The angle catalogue is 45 and 90 degrees unless something set it before.
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include <boost/algorithm/string.hpp>

#include "AngleValues.h"
#include "EndPluggers.h"
#include "Pipe.h"
#include "PipeSegmentDrawer.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "hostkit/ScriptCommand.h"
#include "info/PipeInfo.h"
#include "on/Line.h"
#include "on/domain3d/GenericLine.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"
#include "piping_probe.h"

namespace {

using namespace piping_probe;

void defaultAngles() {
  if (tw::getAngleValues().empty()) tw::setAngleValues({45.f, 90.f});
}

void printVertices(tw::pipeline::Polyline const& p_polyline) {
  for (tw::pipeline::Polyline::Vertex const& l_vertex : p_polyline.vertices())
    print("vertex " + text(l_vertex.a_point) + (l_vertex.elbow() ? " elbow" : ""));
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
    printVertices(l_polyline);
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

std::string snapText(tw::PplEndPlugger::Snap const& p_snap) {
  std::string const l_axis = p_snap.a_onFirstAxis ? " first" : " second";
  if (auto const* const l_point = dynamic_cast<tw::PplEndPlugger::SnapPoint const*>(&p_snap))
    return "snap point " + text(l_point->a_point) + l_axis;
  auto const& l_curve = dynamic_cast<tw::PplEndPlugger::SnapCurve const&>(p_snap);
  if (auto const* const l_half = dynamic_cast<on::domain3d::SemiLine const*>(l_curve.a_curve))
    return "snap half-line " + text(l_half->get_origin()) + " " + text(l_half->get_direction()) +
           l_axis;
  on::Line const l_line = l_curve.a_curve->line();
  return "snap segment " + text(l_line.from()) + " " + text(l_line.to()) + l_axis;
}

// The designer's picks on the snap targets of an open plugger, the end tools drawing as the
// cursor moves.
class PlugPicker : public pick::PointPicker {
 public:
  PlugPicker(hostkit::Doc& p_doc, tw::PplEndPlugger& p_plugger, tw::pipeline::Polyline& p_polyline)
      : pick::PointPicker(p_doc), a_plugger(p_plugger), a_polyline(p_polyline) {
    a_plugger.addSnapTools(*this);
  }
  bool onMouseMove(ON_3dPoint const&, ON_3dmConstructionPlane const&,
                   pf::WindowPoint const*) override {
    return true;
  }
  bool onPoint() override {
    ON_3dPoint const l_point = getter().currentPoint();
    bool const l_more = a_plugger.pick(l_point);
    print("picked " + text(l_point) + " remaining " + std::to_string(a_plugger.a_checkers.size()));
    if (l_more) {
      manager().clearSnapTools();
      a_plugger.addSnapTools(*this);
      return true;
    }
    auto const l_tool = boost::dynamic_pointer_cast<tw::PplEndPlugger::SnapTool>(currentSnapTool());
    if (!a_plugger.a_checkers.empty() && l_tool &&
        l_tool->a_checker == a_plugger.a_checkers.front())
      l_tool->plug(a_polyline, ON_Plane::World_xy);
    return false;
  }

 private:
  tw::PplEndPlugger& a_plugger;
  tw::pipeline::Polyline& a_polyline;
};

class PlugToCommand : public PipingCommand {
 public:
  PlugToCommand() : PipingCommand(L"PF_PlugTo", 0x43) {}

 protected:
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    defaultAngles();
    deducedVariable::s<pipingStandard::elbow::Class*> l_class(
        pipingStandard::elbow::Class::Registry::Get_Instance(getString()));
    deducedVariable::s<nominalSize::Key> l_key(getKey());
    deducedVariable::s<bool> l_free(getInt() != 0);
    std::vector<std::wstring> l_texts;
    boost::split(l_texts, getString(), boost::is_any_of(L","));
    std::set<float> l_angles;
    for (std::wstring const& l_text : l_texts) l_angles.insert(std::stof(l_text));
    struct Angles {
      std::set<float> a_saved = tw::getAngleValues();
      ~Angles() { tw::setAngleValues(a_saved); }
    } const l_savedAngles;
    tw::setAngleValues(l_angles);
    bool const l_imposed = getInt() != 0;
    ON_3dVector const l_direction = l_imposed ? ON_3dVector(getPoint()) : ON_3dVector(0, 0, 0);
    ConnectionCircle* const l_target = getCircle(p_host);
    tw::pipeline::Polyline l_polyline(l_class, l_free, p_doc, l_key);
    addPoints(l_polyline, getInt());
    if (l_imposed) l_polyline.a_lastDirection.set(l_direction);
    std::unique_ptr<tw::PplEndPlugger> l_plugger;
    try {
      l_plugger.reset(l_polyline.endPluggerTo(l_imposed, *l_target, p_doc));
    } catch (tw::PlugImpossible const&) {
      print("plug impossible");
      return;
    }
    if (!l_plugger) {
      print("plugger none");
      return;
    }
    print(std::string("plugger ") +
          (dynamic_cast<tw::FreeAnglesEndPlugger*>(l_plugger.get()) ? "free" : "locked"));
    for (auto const& l_checker : l_plugger->a_checkers)
      print("checker " + std::to_string(l_checker->vertexCount()) +
            (l_checker->isDetermined() ? " determined" : " open"));
    if (l_plugger->a_noPointNeeded) {
      std::string l_solution = "solution";
      for (ON_3dPoint const& l_point : l_plugger->solution()) l_solution += " " + text(l_point);
      print(l_solution);
      l_plugger->plug(l_polyline);
    } else {
      for (auto const& l_checker : l_plugger->a_checkers) {
        std::list<tw::PplEndPlugger::Snap*> l_snaps;
        l_checker->collectSnaps(l_snaps);
        for (tw::PplEndPlugger::Snap* const l_snap : l_snaps) {
          print(snapText(*l_snap));
          delete l_snap;
        }
      }
      struct Mode {
        int a_saved = tw::pipeline::drawMode();
        ~Mode() { tw::pipeline::drawMode() = a_saved; }
      } const l_mode;
      tw::pipeline::drawMode() = tw::Axes;
      PlugPicker l_picker(p_doc, *l_plugger, l_polyline);
      l_picker.pick(L"Plug");
    }
    printVertices(l_polyline);
  }
} g_plugTo;

}  // namespace
