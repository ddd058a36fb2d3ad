// The plug-in side of the model benchmark, loaded after Tubewright in the headless host:
//
//   TWB_PipeChain N   N pipes of DN 50 of the default pipe class in the active document, each
//                     linked to the next: point objects carrying the pipes' piping data
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <stdexcept>

#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"

namespace {

// Constructing the static g_pipeChain below is what makes the command known to the host, so the
// object must exist when the plug-in loads.
class PipeChainCommand : public CRhinoScriptCommand {
 public:
  ON_UUID CommandUUID() override {
    return {0x7A41C2E8, 0x5B19, 0x4D7F, {0x8E, 0x20, 0x6C, 0x93, 0x1F, 0xA4, 0x57, 0x01}};
  }
  const wchar_t* EnglishCommandName() override { return L"TWB_PipeChain"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Pipes");
    // Anything but an entered number, a cancel for instance, ends the command before the document
    // is touched.
    if (l_get.GetNumber() != CRhinoGet::number) return failure;
    // Exceptions from chain, such as the missing pipe class, end here as a failure result and do
    // not reach the host.
    try {
      chain(p_context.m_doc, static_cast<int>(l_get.Number()));
      return success;
    } catch (...) {
      RhinoApp().Print("error\n");
    }
    return failure;
  }

 private:
  static void chain(CRhinoDoc& p_host, int p_count) {
    hostkit::Doc l_doc(p_host);
    pipingStandard::pipe::Class* const l_class = pipingStandard::pipe::Class::Default();
    if (!l_class) throw std::runtime_error("no pipe class");
    nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
    // All the pipes share this one catalog definition; the cast is there because the class is read
    // through a const reference.
    auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_key));
    tw::PipeUD* l_previous = nullptr;
    // Pipe 0 runs from x = 0 to 1000, pipe 1 from 1000 to 2000, so neighbours meet at the same
    // point. A count of zero or less makes none.
    for (int l_i = 0; l_i < p_count; ++l_i) {
      ON_3dPoint const l_from(1000.0 * l_i, 0, 0);
      ON_3dPoint const l_to(1000.0 * (l_i + 1), 0, 0);
      auto* const l_new =
          new tw::PipeUD(l_doc, info::PipeInfo(info::PipeData(l_pipe)), l_doc.addPoint(l_from),
                         {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                          nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                         p_host.LayerTable().CurrentLayerIndex());
      // The first pipe has no predecessor, so N pipes get N - 1 links.
      if (l_previous) l_previous->get_ccs().back()->connect(l_new->get_ccs().front(), l_doc);
      l_previous = l_new;
    }
  }
} g_pipeChain;

class ModelBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightModelBench"; }
  ON_UUID PlugInID() const override {
    return {0x7A41C2E8, 0x5B19, 0x4D7F, {0x8E, 0x20, 0x6C, 0x93, 0x1F, 0xA4, 0x57, 0x00}};
  }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

// Name, id and version repeat what ModelBenchPlugIn returns; change them together.
PF_PLUGIN_EXPORTS(L"TubewrightModelBench", L"7A41C2E8-5B19-4D7F-8E20-6C931FA45700", "1.0",
                  L"Tubewright benchmarks")
