// The pipeline picker through the host, as the creating command runs it:
//
//   PF_DrawPipeline ...   the picker on the current piping layer (prompt "Pick first point",
//       Enter refused until two points); Escape ends the command (status 1). Then prints
//       "vertex X,Y,Z" (" elbow" when it bends) per vertex, "start tapping DEGREES X,Y,Z" and
//       "end tapping DEGREES X,Y,Z" for the tappings, builds the pipes and elbows along the
//       polyline ("Guide" as the axis flag), joins the run's ends to the free end it started
//       from and the one it was plugged to, and prints "ends #S I #S I".
//
// The drawing settings load and save with the command's own settings, as the creating
// command's do.
#include <platform/rhino.h>

#include <cmath>

#include <boost/optional.hpp>

#include "ConnectCircles.h"
#include "Pipe.h"
#include "PplEndPlugger.h"
#include "hostkit/Layer.h"
#include "hostkit/ScriptCommand.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipeline/Picker.h"
#include "pipeline/Settings.h"
#include "piping_probe.h"
#include "tapping/Tapping.h"

namespace {

using namespace piping_probe;

std::string tappingText(tw::tapping::Tapping const& p_tapping) {
  return text(std::round(p_tapping.angle() * 180 / ON_PI * 1e6) / 1e6) + " " +
         text(p_tapping.point());
}

class DrawPipelineCommand : public hostkit::ScriptCommand {
 public:
  DrawPipelineCommand() : hostkit::ScriptCommand(commandId(0x60), L"PF_DrawPipeline") {}

 protected:
  void run(bool p_scripted) override {
    CRhinoDoc& l_host = *RhinoApp().ActiveDoc();
    twtest::followDocument(l_host);
    hostkit::Doc& l_doc = get_doc();
    if (!hostkit::Layer::CurrentIsPiping(l_doc)) throw hostkit::CommandException(3);
    tw::pipeline::Picker l_picker(a_freeAngles, a_keepAxisLine, l_doc, p_scripted);
    l_picker.setPrompt(L"Pick first point");
    l_picker.a_layerIndex = l_doc.currentLayerIndex();
    l_picker.getter().AcceptNothing(false);
    if (l_picker.pick() == 0) throw hostkit::CommandException(1);
    tw::pipeline::Polyline& l_polyline = l_picker.a_filletPolyline;
    if (!l_polyline.empty()) l_polyline.a_lastVertex.value()->a_elbow.reset();
    for (tw::pipeline::Polyline::Vertex const& l_vertex : l_polyline.vertices())
      print("vertex " + text(l_vertex.a_point) + (l_vertex.elbow() ? " elbow" : ""));
    if (l_picker.a_startTapping) print("start tapping " + tappingText(*l_picker.a_startTapping));
    if (l_picker.a_endTapping) print("end tapping " + tappingText(*l_picker.a_endTapping));
    nominalSize::Key const l_key = l_picker.nd();
    info::PipeData const l_data(const_cast<pipingStandard::pipe::Pipe*>(
        &l_picker.a_parameters->a_pipeParam.current()->get(l_key)));
    int const l_layer =
        l_picker.a_layerIndex >= 0 ? l_picker.a_layerIndex : l_doc.currentLayerIndex();
    tw::Pipe::RunEnds const l_ends = tw::Pipe::buildFromPolyline(
        l_doc, l_polyline, a_keepAxisLine.value(), l_key, l_layer, l_data);
    tw::ConnectionCircle* const l_start = l_picker.a_startCC;
    tw::ConnectionCircle* l_end = const_cast<tw::ConnectionCircle*>(l_picker.endCircle());
    tw::ConnectionCircle* l_first = l_ends.first;
    tw::ConnectionCircle* l_last = l_ends.second;
    if (l_start && l_ends.first) {
      tw::ConnectionCircle* const l_startOther = l_start->otherCC();
      tw::ConnectionCircle* const l_firstOther = l_ends.first->otherCC();
      boost::optional<tw::CirclePair> const l_merged =
          tw::connectCircles(l_doc, l_start, l_ends.first, false);
      // A merge replaced both pipes: their far ends are the merged pipe's.
      if (l_merged) {
        if (l_end && l_end == l_startOther) l_end = l_merged->first;
        if (l_last == l_firstOther) l_last = l_merged->second;
        l_first = l_merged->first;
      }
    }
    if (l_end && l_last) tw::connectCircles(l_doc, l_end, l_last, false);
    print("ends " + (l_first ? nameOf(l_first) : std::string("none")) + " " +
          (l_last ? nameOf(l_last) : std::string("none")));
  }

 private:
  void load(hostkit::ProfileContext& p_context) override {
    tw::pipeline::loadSettings(p_context, cells());
  }
  void save(hostkit::ProfileContext& p_context) override {
    tw::pipeline::saveSettings(p_context, cells());
  }
  tw::pipeline::CommandCells cells() { return {&a_freeAngles, &a_keepAxisLine}; }

  deducedVariable::s<bool> a_freeAngles{true};
  deducedVariable::s<bool> a_keepAxisLine{false};
} g_drawPipeline;

}  // namespace
