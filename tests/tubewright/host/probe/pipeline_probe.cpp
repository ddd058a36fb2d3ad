// The pipeline picker through the host, as TW_CreatePipeline runs it:
//
//   PF_DrawPipeline ...   the creating command's picker, pick and build, printing what was
//       picked before the build: "vertex X,Y,Z" (" elbow" when it bends) per vertex, then
//       "start tapping DEGREES X,Y,Z" and "end tapping DEGREES X,Y,Z" for the tappings.
#include <platform/rhino.h>

#include <cmath>

#include "hostkit/ScriptCommand.h"
#include "pipeline/Picker.h"
#include "piping_probe.h"
#include "src/commands/CreatePipeline.h"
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
    std::unique_ptr<tw::pipeline::Picker> const l_picker =
        commands::CreatePipeline::makePicker(l_doc, a_freeAngles, a_keepAxisLine, p_scripted);
    tw::pipeline::Polyline const& l_polyline = commands::CreatePipeline::pickPipeline(*l_picker);
    for (tw::pipeline::Polyline::Vertex const& l_vertex : l_polyline.vertices())
      print("vertex " + text(l_vertex.a_point) + (l_vertex.elbow() ? " elbow" : ""));
    if (l_picker->a_startTapping) print("start tapping " + tappingText(*l_picker->a_startTapping));
    if (l_picker->a_endTapping) print("end tapping " + tappingText(*l_picker->a_endTapping));
    commands::CreatePipeline::build(l_doc, *l_picker);
  }

 private:
  deducedVariable::s<bool> a_freeAngles{true};
  deducedVariable::s<bool> a_keepAxisLine{false};
} g_drawPipeline;

}  // namespace
