// The plug-in side of the pipe-run benchmark, loaded after Tubewright in the headless host:
// TWB_BuildRun N, TWB_KeepScripts N and TWB_BareScripts (benchCommand::RunCommands).
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include "../support/benchCommand.h"

namespace {

ON_UUID const g_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x2B, 0x00}};

benchCommand::RunCommands const g_commands(g_id);

class RunBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightRunBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightRunBench", L"5D3A7C10-2E4B-4A61-9C17-3B8E64D22B00", "1.0",
                  L"Tubewright benchmarks")
