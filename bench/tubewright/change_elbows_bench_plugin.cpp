// The plug-in side of the TW_ChangeElbows benchmark, loaded after Tubewright in the headless host:
//
//   TWB_Network N C  in the current document, a staircase of N right-angled elbows of the class
//                    C (0 SR, 1 LR of ASME/Sch40, DN 50) on corners 1000 mm apart, a pipe
//                    before, between and after them; all joined end to end; prints "objects M"
//   TWB_Elbows       prints "elbows N long L free F": L the elbows of the LR tangent length, F
//                    the free circles of the document
//   TWB_Timed "SCRIPT"   runs the script; prints "seconds S objects M"
//   TWB_BareRebuild  every pipe and elbow of the document rebuilt in place; prints "seconds S
//                    objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Key.h"

namespace change_elbows_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x5E2A91C7, 0x3B48, 0x4D06, {0x9F, 0x61, 0x27, 0xC8, 0x4A, 0xD3, 0x6E, 0x00}};

double const g_leg = 1000;

pipingStandard::elbow::CurvatureClass& elbowClass(bool p_long) {
  auto* const l_class = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
      pipingStandard::elbow::Class::Registry::Get_Instance(
          p_long ? L"CurvatureFactor:1.5xDN:ASME/Sch40" : L"CurvatureFactor:1.0xDN:ASME/Sch40"));
  if (!l_class) throw std::runtime_error("the sample catalog lacks its elbow class");
  return *l_class;
}

class NetworkCommand : public benchCommand::Command {
 public:
  NetworkCommand() : Command(g_id, L"TWB_Network", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_elbows = static_cast<int>(benchCommand::getNumber(L"Elbows"));
    bool const l_long = benchCommand::getNumber(L"Class") != 0;
    nominalSize::Key const l_key = benchNetwork::dn50();
    pipingStandard::elbow::CurvatureClass& l_class = elbowClass(l_long);
    double const l_tangent = l_class.tangentLength(l_key, 0);
    info::ElbowInfo const l_elbow(info::ElbowData(l_class.curvedPipe(l_key), l_tangent));
    benchNetwork::Builder l_builder(l_doc, p_host.LayerTable().CurrentLayerIndex());
    ON_3dPoint l_corner(0, 0, 0);
    ON_3dVector l_in(1, 0, 0);
    l_builder.pipe(l_corner - g_leg * l_in, l_corner - l_tangent * l_in);
    for (int l_k = 0; l_k < l_elbows; ++l_k) {
      ON_3dVector const l_out = l_builder.elbow(l_elbow, l_tangent, l_corner, l_in);
      ON_3dPoint const l_elbowOut = l_corner + l_tangent * l_out;
      l_in = l_out;
      l_corner = l_corner + g_leg * l_in;
      l_builder.pipe(l_elbowOut, l_k + 1 < l_elbows ? l_corner - l_tangent * l_in : l_corner);
    }
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_builder.count());
  }
} g_network;

template <class UD>
std::vector<UD*> elements(CRhinoDoc& p_host) {
  std::vector<UD*> l_elements;
  for (tw::PipingObjectIt<UD> l_it(p_host, 0); l_it.get_object(); l_it.next())
    l_elements.push_back(l_it.get_ud());
  return l_elements;
}

class ElbowsCommand : public benchCommand::Command {
 public:
  ElbowsCommand() : Command(g_id, L"TWB_Elbows", 2) {}
  void run(CRhinoDoc& p_host) override {
    double const l_long = elbowClass(true).tangentLength(benchNetwork::dn50(), 0);
    std::vector<tw::ElbowUD*> const l_elbows = elements<tw::ElbowUD>(p_host);
    int l_longs = 0;
    for (tw::ElbowUD* const l_elbow : l_elbows)
      l_longs += std::fabs(l_elbow->get_data().a_tangentLength - l_long) < 1e-6;
    int l_free = 0;
    for (tw::PipingElementUD* const l_element : elements<tw::PipingElementUD>(p_host))
      for (tw::ConnectionCircle* const l_cc : l_element->ccs()) l_free += !l_cc->isLinked();
    RhinoApp().Print("elbows %d long %d free %d\n", static_cast<int>(l_elbows.size()), l_longs,
                     l_free);
  }
} g_elbows;

benchCommand::TimedCommand g_timed(g_id, 3);

class BareRebuildCommand : public benchCommand::Command {
 public:
  BareRebuildCommand() : Command(g_id, L"TWB_BareRebuild", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::PipeUD*> const l_pipes = elements<tw::PipeUD>(p_host);
    std::vector<tw::ElbowUD*> const l_elbows = elements<tw::ElbowUD>(p_host);
    bool l_unconnected = false;
    double const l_seconds = seconds([&] {
      for (tw::PipeUD* const l_pipe : l_pipes) l_pipe->rebuild(l_doc);
      for (tw::ElbowUD* const l_elbow : l_elbows) l_elbow->rebuild(l_doc, l_unconnected);
    });
    if (l_unconnected) throw std::runtime_error("a rebuilt elbow was left free");
    printTime(l_seconds, p_host);
  }
} g_bareRebuild;

class ChangeElbowsBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightChangeElbowsBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace change_elbows_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightChangeElbowsBench", L"5E2A91C7-3B48-4D06-9F61-27C84AD36E00", "1.0",
                  L"Tubewright benchmarks")
