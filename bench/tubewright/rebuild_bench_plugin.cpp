// The plug-in side of the pipe rebuild benchmark, loaded after Tubewright in the headless host:
//
//   TWB_LegacyPipes N   in the current document, N pipes of DN 50 side by side, 1000 mm long,
//                       each an open cylinder of 60.3 mm whose pipe data name no pipe (as read
//                       from an old model), the pipes-without-class flag raised; prints
//                       "objects N"
//   TWB_Timed "SCRIPT"  runs the script; prints "seconds S objects M"
//   TWB_BareRebuild     per pipe without pipe: selected, its borders duplicated by the DupBorder
//                       script and the curves deleted; then each given the pipe of ASME/Sch40
//                       and rebuilt (PipeUD::rebuild); prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace rebuild_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x5A19C3E7, 0x2B6D, 0x4E08, {0x9F, 0x41, 0xD2, 0x7A, 0x63, 0x0C, 0xB6, 0x00}};

nominalSize::Key dn50() { return nominalSize::Key::Get_Instance(nominalSize::DN(50)); }

class LegacyPipesCommand : public benchCommand::Command {
 public:
  LegacyPipesCommand() : Command(g_id, L"TWB_LegacyPipes", 1) {}
  void run(CRhinoDoc& p_host) override {
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Pipes"));
    hostkit::Doc l_doc(p_host);
    nominalSize::Key const l_key = dn50();
    for (int l_i = 0; l_i < l_count; ++l_i) {
      ON_3dPoint const l_from(0, 200.0 * l_i, 0), l_to(1000, 200.0 * l_i, 0);
      CRhinoObject* const l_object =
          p_host.AddBrepObject(ON_Brep::OpenCylinder(ON_Line(l_from, l_to), 30.15));
      new tw::PipeUD(l_doc, info::PipeInfo(), l_object,
                     {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                      nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                     0);
    }
    tw::PipeUD::a_PipesWithoutClass = true;
    RhinoApp().Print("objects %d\n", static_cast<int>(p_host.LiveObjects().size()));
  }
} g_legacyPipes;

class BareRebuildCommand : public benchCommand::Command {
 public:
  BareRebuildCommand() : Command(g_id, L"TWB_BareRebuild", 2) {}
  void run(CRhinoDoc& p_host) override {
    auto* const l_class = pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
    if (!l_class) throw std::runtime_error("the sample catalog lacks its pipe class");
    auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(dn50()));
    hostkit::Doc l_doc(p_host);
    printTime(seconds([&] {
                std::vector<tw::PipeUD*> l_pipes;
                for (tw::PipingObjectIt<tw::PipeUD> l_it; l_it.get_object(); l_it.next())
                  if (!l_it.get_ud()->get_data().a_pipe) l_pipes.push_back(l_it.get_ud());
                p_host.UnselectAll();
                for (tw::PipeUD* const l_ud : l_pipes) {
                  l_ud->get_owner()->Select(true, true, true, false);
                  if (!RhinoApp().RunScript(L"-_DupBorder", 0))
                    throw std::runtime_error("DupBorder failed");
                  for (CRhinoObject* const l_curve : p_host.SelectedObjects())
                    l_doc.deleteObject(l_curve);
                  l_ud->get_data().a_pipe = l_pipe;
                }
                for (tw::PipeUD* const l_ud : l_pipes) l_ud->rebuild(l_doc);
              }),
              p_host);
  }
} g_bareRebuild;

benchCommand::TimedCommand g_timed(g_id, 3);

class RebuildBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightRebuildBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace rebuild_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightRebuildBench", L"5A19C3E7-2B6D-4E08-9F41-D27A630CB600", "1.0",
                  L"Tubewright benchmarks")
