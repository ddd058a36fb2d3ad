// Curvature and component elbows of the plug-in's elbow classes at a vertex, through the
// plug-in's command base:
//
//   TWP_Elbow "CLASS" DN VX VY VZ AX AY AZ BX BY BZ        the class's elbow of the size at the
//       vertex V, coming along A and leaving along B, added on the current layer; prints
//       "elbow #SERIAL"
//   TWP_DrawElbow "CLASS" DN VX VY VZ AX AY AZ BX BY BZ MODE   the same elbow drawn in the
//       active viewport with the pipelines' draw mode MODE (the mode is kept)
//   TWP_PipeBetween "CLASS" DN FX FY FZ TX TY TZ   a pipe of the pipe class from F to T on the
//       current layer; prints "pipe #SERIAL"
//   TWP_TightClass "ID" "PIPE-CLASS" DN RADIUS   a curvature class of one bend of the radius (mm)
//       on the pipe class, however tight
//
// The first command installs makers of pipe and elbow data that print "pipe|elbow data layer L
// circle C N circle C N", then hand over to the plug-in's makers when it has them.
#include <platform/rhino.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "../../../support/FollowDocument.h"
#include "Pipe.h"
#include "PipelineDrawMode.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/CurvatureClass.h"
#include "elbow/CurvatureElbow.h"
#include "elbow/Elbow.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"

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

// Prints what the maker receives, then hands it to the next maker (or deletes the info).
template <class Info>
std::function<void(hostkit::Doc&, Info*, CRhinoObject*, tw::Pipe::Circles const&, int)> printing(
    char const* p_kind,
    std::function<void(hostkit::Doc&, Info*, CRhinoObject*, tw::Pipe::Circles const&, int)> const&
        p_next) {
  return [p_kind, p_next](hostkit::Doc& p_doc, Info* p_info, CRhinoObject* p_object,
                          tw::Pipe::Circles const& p_circles, int p_layer) {
    std::string l_line = std::string(p_kind) + " data layer " + std::to_string(p_layer);
    for (nominalSize::Circle const& l_circle : p_circles)
      l_line += " circle " + text(l_circle.center()) + " " + text(ON_3dPoint(l_circle.normal()));
    RhinoApp().Print("%s\n", l_line.c_str());
    if (p_next)
      p_next(p_doc, p_info, p_object, p_circles, p_layer);
    else
      delete p_info;
  };
}

void installDataMakers() {
  static bool s_installed = false;
  if (s_installed) return;
  s_installed = true;
  tw::Pipe::Set_PipeDataMaker(printing<info::PipeInfo>("pipe", tw::Pipe::Get_PipeDataMaker()));
  tw::Pipe::Set_ElbowDataMaker(printing<info::ElbowInfo>("elbow", tw::Pipe::Get_ElbowDataMaker()));
}

class ElbowCommand : public hostkit::ScriptCommand {
 public:
  ElbowCommand(wchar_t const* p_name, unsigned char p_id, bool p_draw)
      : hostkit::ScriptCommand(commandId(p_id), p_name), a_draw(p_draw) {}

 protected:
  void run(bool) override {
    twtest::followDocument(*RhinoApp().ActiveDoc());
    installDataMakers();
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

class PipeBetweenCommand : public hostkit::ScriptCommand {
 public:
  PipeBetweenCommand() : hostkit::ScriptCommand(commandId(4), L"TWP_PipeBetween") {}

 protected:
  void run(bool) override {
    twtest::followDocument(*RhinoApp().ActiveDoc());
    installDataMakers();
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_key =
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(getNumber())));
    ON_3dPoint const l_from = getPoint(), l_to = getPoint();
    CRhinoObject* const l_object = tw::Pipe::addPipeBetweenPoints(
        get_doc(), l_from, l_to, l_key, get_doc().currentLayerIndex(), *l_class);
    RhinoApp().Print("pipe #%u\n", l_object->RuntimeSerialNumber());
  }
} g_pipeBetween;

class TightClass : public pipingStandard::elbow::CurvatureClass {
 public:
  using CurvatureClass::CurvatureClass;
  pipingStandard::elbow::Elbow* makeElbow(
      nominalSize::Key const& p_key,
      boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
      hostkit::Doc&) override {
    return tw::elbow::makeCurvatureElbow(*this, p_key, *p_position);
  }
};

class TightClassCommand : public hostkit::ScriptCommand {
 public:
  TightClassCommand() : hostkit::ScriptCommand(commandId(3), L"TWP_TightClass") {}

 protected:
  void run(bool) override {
    std::wstring const l_id = getString();
    auto* const l_class =
        new TightClass(l_id, pipingStandard::pipe::Class::Registry::Get_Instance(getString()));
    nominalSize::Key const l_key =
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(getNumber())));
    l_class->addCurvedPipe(l_key,
                           new pipingStandard::elbow::CurvatureCurvedPipe(
                               l_class, l_key, getNumber() * 0.001 * boost::units::si::meters));
  }
} g_tightClass;

}  // namespace
