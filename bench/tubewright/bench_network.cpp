// The work that follows a command on piping networks, against the same work on a network a
// hundred times smaller: ten changed pipes, one in each of ten runs of ten pipes, go through the
// post-command pass; the ten pipes of one run are deleted and added again as the manipulation
// watcher sees a move of that run. Networks of 100 and 10^4 pipes. PassOverOneRunSizes: the
// pass's time per pipe for ten changed pipes of one connected run of 10^3, 10^4 and 3 10^4
// pipes, by turns.
#include <platform/rhino.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "../support/sizeSeries.h"
#include "Command.h"
#include "ConnectionCircle.h"
#include "ManipulationEventWatcher.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "assembling/Links.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Key.h"
#include "nominalSize/Units.h"

namespace {

constexpr int g_run = 10;

// Runs of p_run pipes along x, one run every 100 mm along y, their ends linked.
class Network {
 public:
  explicit Network(int p_pipes, int p_run = g_run) : a_run(p_run) {
    static bool const l_ready = [] {
      nominalSize::Key(nominalSize::DN(50), nominalSize::NPS(2));
      nominalSize::Units::NotifyUnitChange();
      tw::registerLinkClassIds();
      return true;
    }();
    (void)l_ready;
    nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
    for (int l_i = 0; l_i < p_pipes; ++l_i) {
      int const l_run = l_i / p_run;
      ON_3dPoint const l_from(1000.0 * (l_i % p_run), 100.0 * l_run, 0);
      ON_3dPoint const l_to = l_from + ON_3dVector(1000, 0, 0);
      CRhinoObject* const l_point = a_doc.addPoint(l_from);
      auto* const l_pipe =
          new tw::PipeUD(a_doc, info::PipeInfo(info::PipeData(nullptr)), l_point,
                         {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                          nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                         0);
      if (l_i % p_run != 0)
        a_pipes.back()->get_ccs().back()->connect(l_pipe->get_ccs().front(), a_doc);
      a_pipes.push_back(l_pipe);
      a_objects.push_back(l_point);
    }
  }

  // Ten pipes spread over the network: one in each of ten runs, or spread over fewer runs.
  std::vector<CRhinoObject*> changed() const {
    std::vector<CRhinoObject*> l_changed;
    int const l_runs = static_cast<int>(a_objects.size()) / a_run;
    for (int l_i = 0; l_i < 10; ++l_i)
      l_changed.push_back(a_objects[(l_i * l_runs / 10) * a_run + (l_i * a_run / 10) % a_run]);
    return l_changed;
  }
  // The pipes of the middle run.
  std::vector<CRhinoObject*> moved() const {
    int const l_first = (static_cast<int>(a_objects.size()) / g_run / 2) * g_run;
    return std::vector<CRhinoObject*>(a_objects.begin() + l_first,
                                      a_objects.begin() + l_first + g_run);
  }
  CRhinoDoc& host() { return a_host; }

 private:
  int a_run;
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  std::vector<tw::PipeUD*> a_pipes;
  std::vector<CRhinoObject*> a_objects;
};

void PassAndWatchers(benchmark::State& p_state) {
  Network l_network(static_cast<int>(p_state.range(0)));
  std::vector<CRhinoObject*> const l_changed = l_network.changed();
  std::vector<CRhinoObject*> const l_moved = l_network.moved();
  tw::ManipulationEventWatcher l_watcher;
  for (auto _ : p_state) {
    hostkit::Doc l_doc(l_network.host());
    for (CRhinoObject* l_object : l_changed) l_doc.add_changedObject(l_object);
    tw::checkChangedObjects(l_doc);
    for (CRhinoObject* l_object : l_moved) l_watcher.OnDeleteObject(l_network.host(), *l_object);
    for (CRhinoObject* l_object : l_moved) l_watcher.OnAddObject(l_network.host(), *l_object);
    benchmark::DoNotOptimize(assembling::manipulatedCount());
    assembling::clearManipulated();
  }
}

void PassOverOneRunSizes(benchmark::State& p_state) {
  std::vector<int> const l_sizes = {1000, 10000, 30000};
  std::vector<std::unique_ptr<Network>> l_networks;
  for (int l_size : l_sizes) l_networks.push_back(std::make_unique<Network>(l_size, l_size));
  std::size_t l_turn = 0;
  benchSeries::sizeLoop(p_state, l_sizes, [&](int p_size) {
    Network& l_network = *l_networks[l_turn++ % l_networks.size()];
    hostkit::Doc l_doc(l_network.host());
    for (CRhinoObject* l_object : l_network.changed()) l_doc.add_changedObject(l_object);
    return benchSeries::seconds([&] { tw::checkChangedObjects(l_doc); }) / p_size;
  });
}

}  // namespace

BENCHMARK(PassOverOneRunSizes)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(PassAndWatchers)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
