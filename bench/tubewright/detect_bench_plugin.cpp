// The plug-in side of the detection benchmark, loaded after Tubewright in the headless host:
//
//   TWB_DetectEnds               the connection ends of the document found (tw::
//                                detectConnectionPlanes, then their sizes)
//   TWB_BareCuts "SCRIPT"... _Enter
//                                each plane script run bare, its square and the document's
//                                solids (the breps there before the run) selected, then Intersect
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "CircleDetection.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"

namespace {

// The same id is written out as text in PF_PLUGIN_EXPORTS below, so a change here has to be made
// there too.
ON_UUID const g_id = {0x8B41D0E2, 0x5C37, 0x4E18, {0xB2, 0x6A, 0x90, 0x1F, 0x7E, 0x33, 0xD7, 0x00}};

class DetectEndsCommand : public benchCommand::Command {
 public:
  explicit DetectEndsCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_DetectEnds", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::list<tw::DetectedPlane> l_planes;
    std::list<CRhinoObject*> l_solids;
    tw::detectConnectionPlanes(l_planes, l_solids, l_doc);
    // Sizing the ends is part of the timed work. The command fails when the number of circles
    // differs from the number of planes; how many ends were found is not checked here.
    if (tw::circlesFromDetection(l_planes).size() != l_planes.size())
      throw std::runtime_error("ends without a size");
  }
};

class BareCutsCommand : public benchCommand::Command {
 public:
  explicit BareCutsCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_BareCuts", 2) {}
  void run(CRhinoDoc& p_host) override {
    std::vector<std::wstring> l_scripts;
    // Any result but a string ends the reading, and the scripts read so far still run. The
    // benchmark passes ten quoted scripts, then _Enter.
    for (;;) {
      CRhinoGetString l_get;
      l_get.SetCommandPrompt(L"Plane script");
      l_get.AcceptNothing(true);
      if (l_get.GetString() != CRhinoGet::string) break;
      l_scripts.emplace_back(l_get.String());
    }
    // Gathered before the first script runs, so that no square added later counts as a solid: with
    // 200 tubes, each Intersect gets the same 200 and one square. The pointers are kept across all
    // scripts, which must therefore leave these objects in place.
    std::vector<CRhinoObject*> l_solids;
    for (CRhinoObject* l_object : p_host.LiveObjects())
      if (CRhinoBrepObject::Cast(l_object)) l_solids.push_back(l_object);
    hostkit::App const l_app;
    for (std::wstring const& l_script : l_scripts) {
      l_app.runScript(l_script, 1);
      // Relies on the script having just added its square as the last live object.
      CRhinoObject* const l_square = p_host.LiveObjects().back();
      // Anything still selected from the script or the previous round would otherwise go into this
      // Intersect.
      p_host.UnselectAll();
      l_square->Select(true, true, true, false);
      for (CRhinoObject* l_solid : l_solids) l_solid->Select(true, true, true, false);
      l_app.runScript(L"-_Intersect", 1);
    }
  }
};

DetectEndsCommand const g_detect(g_id);
BareCutsCommand const g_bare(g_id);

class DetectBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightDetectBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightDetectBench", L"8B41D0E2-5C37-4E18-B26A-901F7E33D700", "1.0",
                  L"Tubewright benchmarks")
