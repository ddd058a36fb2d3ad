// The plug-in side of the pipeline-creation benchmark, loaded after Tubewright in the headless
// host:
//
//   TWB_BuildRun N, TWB_KeepScripts N, TWB_BareScripts   the zigzag's (benchCommand::RunCommands)
//   TWB_PipingRoot      the piping root layer made current, without the notice of a first run
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include "../support/benchCommand.h"
#include "hostkit/Layer.h"

namespace {

ON_UUID const g_id = {0x8B41D0E2, 0x5C37, 0x4E18, {0xB2, 0x6A, 0x90, 0x1F, 0x7E, 0x33, 0xC4, 0x00}};

class PipingRootCommand : public benchCommand::Command {
 public:
  explicit PipingRootCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_PipingRoot", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    l_doc.layers().SetCurrentLayerIndex(hostkit::Layer::GetPipingRoot(l_doc).index(), false);
  }
};

benchCommand::RunCommands const g_run(g_id);
PipingRootCommand const g_root(g_id);

class CreateBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightCreateBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightCreateBench", L"8B41D0E2-5C37-4E18-B26A-901F7E33C400", "1.0",
                  L"Tubewright benchmarks")
