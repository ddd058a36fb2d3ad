// The plug-in side of the TW_Connect benchmark, loaded after Tubewright in the headless host:
//
//   TWB_Pairs P     in the current document, P pairs of straight pipes (DN 50, ASME/Sch40),
//                   each pair two pipes of 1000 mm end to end along x, free, one pair per row
//                   300 mm apart; prints "objects N"
//   TWB_Timed "SCRIPT"   runs the script; prints "seconds S objects M"
//   TWB_BarePairs   the centres of the document's free circles sorted, then each pair's facing
//                   ends joined by connectCircles; prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "hostkit/Doc.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace connect_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x3C0E71A2, 0x94D5, 0x4B6F, {0x8A, 0x13, 0x5E, 0xC2, 0x07, 0xD9, 0x61, 0x00}};

class PairsCommand : public benchCommand::Command {
 public:
  PairsCommand() : Command(g_id, L"TWB_Pairs", 1) {}
  void run(CRhinoDoc& p_host) override {
    int const l_pairs = static_cast<int>(benchCommand::getNumber(L"Pairs"));
    hostkit::Doc l_doc(p_host);
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
    nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
    int const l_layer = l_doc.currentLayerIndex();
    for (int l_i = 0; l_i < l_pairs; ++l_i) {
      double const l_y = 300. * l_i;
      tw::Pipe::addPipeBetweenPoints(l_doc, ON_3dPoint(0, l_y, 0), ON_3dPoint(1000, l_y, 0), l_key,
                                     l_layer, *l_class);
      tw::Pipe::addPipeBetweenPoints(l_doc, ON_3dPoint(1000, l_y, 0), ON_3dPoint(2000, l_y, 0),
                                     l_key, l_layer, *l_class);
    }
    RhinoApp().Print("objects %d\n", static_cast<int>(p_host.LiveObjects().size()));
  }
} g_pairs;

benchCommand::TimedCommand g_timed(g_id, 2);

bool lexicographic(ON_3dPoint const& p_a, ON_3dPoint const& p_b) {
  if (p_a.x != p_b.x) return p_a.x < p_b.x;
  if (p_a.y != p_b.y) return p_a.y < p_b.y;
  return p_a.z < p_b.z;
}

class BarePairsCommand : public benchCommand::Command {
 public:
  BarePairsCommand() : Command(g_id, L"TWB_BarePairs", 3) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::PipeUD*> l_pipes;
    for (tw::PipingObjectIt<tw::PipeUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
      l_pipes.push_back(l_it.get_ud());
    if (l_pipes.empty() || l_pipes.size() % 2) throw std::runtime_error("no pairs of pipes");
    // The facing ends of each pair: the first pipe's end at x 1000 and the second's.
    std::vector<tw::CirclePair> l_pairs;
    for (std::size_t l_i = 0; l_i < l_pipes.size(); l_i += 2) {
      tw::CirclePair l_pair;
      for (tw::ConnectionCircle* const l_a : l_pipes[l_i]->get_ccs())
        for (tw::ConnectionCircle* const l_b : l_pipes[l_i + 1]->get_ccs())
          if (l_a->circle.center().DistanceTo(l_b->circle.center()) < 1e-6) l_pair = {l_a, l_b};
      if (!l_pair.first) throw std::runtime_error("a pair without facing ends");
      l_pairs.push_back(l_pair);
    }
    double const l_seconds = seconds([&] {
      std::vector<ON_3dPoint> l_centres;
      for (tw::PipingObjectIt<tw::PipeUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
        for (tw::ConnectionCircle const* const l_circle : l_it.get_ud()->ccs())
          if (!l_circle->isLinked()) l_centres.push_back(l_circle->circle.center());
      std::sort(l_centres.begin(), l_centres.end(), &lexicographic);
      for (tw::CirclePair const& l_pair : l_pairs)
        tw::connectCircles(l_doc, l_pair.first, l_pair.second, false);
    });
    printTime(l_seconds, p_host);
  }
} g_barePairs;

class ConnectBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightConnectBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace connect_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightConnectBench", L"3C0E71A2-94D5-4B6F-8A13-5EC207D96100", "1.0",
                  L"Tubewright benchmarks")
