// Curvature and component elbows of the plug-in's elbow classes at a vertex, through the
// plug-in's command base:
//
//   TWP_Elbow "CLASS" DN VX VY VZ AX AY AZ BX BY BZ        the class's elbow of the size at the
//       vertex V, coming along A and leaving along B, added on the current layer; prints
//       "elbow #SERIAL"
//   TWP_DrawElbow "CLASS" DN VX VY VZ AX AY AZ BX BY BZ MODE   the same elbow drawn in the
//       active viewport with the pipelines' draw mode MODE (the mode is kept)
//
// The first elbow installs a maker of elbow data that prints "elbow data layer L circle C N
// circle C N", then hands over to the plug-in's maker when it has one.
#include <platform/rhino.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "../../../support/FollowDocument.h"
#include "Pipe.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/Elbow.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "info/ElbowInfo.h"
#include "pick/DisplayPipeline.h"

namespace {

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0E, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// Rounded to 10^-9.
std::string text(ON_3dPoint const& p) {
  auto const l_round = [](double p_value) { return std::round(p_value * 1e9) / 1e9 + 0.0; };
  char l_buffer[128];
  std::snprintf(l_buffer, sizeof l_buffer, "%.12g,%.12g,%.12g", l_round(p.x), l_round(p.y),
                l_round(p.z));
  return l_buffer;
}

std::wstring getString() {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Text");
  if (l_get.GetString() != CRhinoGet::string) throw hostkit::CommandException(1);
  return l_get.String();
}

double getNumber() {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(L"Number");
  if (l_get.GetNumber() != CRhinoGet::number) throw hostkit::CommandException(1);
  return l_get.Number();
}

ON_3dPoint getPoint() {
  double const l_x = getNumber(), l_y = getNumber();
  return ON_3dPoint(l_x, l_y, getNumber());
}

void installDataMaker() {
  static bool s_installed = false;
  if (s_installed) return;
  s_installed = true;
  tw::Pipe::ElbowDataMaker const l_next = tw::Pipe::Get_ElbowDataMaker();
  tw::Pipe::Set_ElbowDataMaker([l_next](hostkit::Doc& p_doc, info::ElbowInfo* p_info,
                                        CRhinoObject* p_object, tw::Pipe::Circles const& p_circles,
                                        int p_layer) {
    std::string l_line = "elbow data layer " + std::to_string(p_layer);
    for (nominalSize::Circle const& l_circle : p_circles)
      l_line += " circle " + text(l_circle.center()) + " " + text(ON_3dPoint(l_circle.normal()));
    RhinoApp().Print("%s\n", l_line.c_str());
    if (l_next)
      l_next(p_doc, p_info, p_object, p_circles, p_layer);
    else
      delete p_info;
  });
}

class ElbowCommand : public hostkit::ScriptCommand {
 public:
  ElbowCommand(wchar_t const* p_name, unsigned char p_id, bool p_draw)
      : hostkit::ScriptCommand(commandId(p_id), p_name), a_draw(p_draw) {}

 protected:
  void run(bool) override {
    twtest::followDocument(*RhinoApp().ActiveDoc());
    installDataMaker();
    pipingStandard::elbow::Class* const l_class =
        pipingStandard::elbow::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_key =
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(getNumber())));
    ON_3dPoint const l_vertex = getPoint(), l_first = getPoint(), l_second = getPoint();
    auto const l_position = boost::make_shared<pipingStandard::elbow::Position>(
        deducedVariable::s<ON_3dPoint>(l_vertex),
        deducedVariable::s<ON_3dVector>(ON_3dVector(l_first)),
        deducedVariable::s<ON_3dVector>(ON_3dVector(l_second)));
    std::unique_ptr<pipingStandard::elbow::Elbow> const l_elbow(
        l_class->makeElbow(l_key, l_position, get_doc()));
    if (a_draw) {
      tw::pipeline::drawMode() = static_cast<int>(getNumber());
      pick::DisplayPipeline l_display(pf::activeViewport());
      l_elbow->draw(l_display);
      return;
    }
    CRhinoObject* const l_object = l_elbow->addToDocument(get_doc(), get_doc().currentLayerIndex());
    RhinoApp().Print("elbow #%u\n", l_object->RuntimeSerialNumber());
  }

 private:
  bool a_draw;
};

ElbowCommand g_elbow(L"TWP_Elbow", 1, false);
ElbowCommand g_drawElbow(L"TWP_DrawElbow", 2, true);

}  // namespace
