// The work that follows a command on piping networks, against the same work on a network a
// hundred times smaller: ten changed pipes, one in each of ten runs of ten pipes, go through the
// post-command pass; the ten pipes of one run are deleted and added again as the manipulation
// watcher sees a move of that run. Networks of 100 and 10^4 pipes.
#include <platform/rhino.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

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

// Runs of ten pipes along x, one run every 100 mm along y, their ends linked.
class Network {
 public:
  explicit Network(int p_pipes) {
    static bool const l_ready = [] {
      nominalSize::Key(nominalSize::DN(50), nominalSize::NPS(2));
      nominalSize::Units::NotifyUnitChange();
      tw::registerLinkClassIds();
      return true;
    }();
    (void)l_ready;
    nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
    for (int l_i = 0; l_i < p_pipes; ++l_i) {
      int const l_run = l_i / g_run;
      ON_3dPoint const l_from(1000.0 * (l_i % g_run), 100.0 * l_run, 0);
      ON_3dPoint const l_to = l_from + ON_3dVector(1000, 0, 0);
      CRhinoObject* const l_point = a_doc.addPoint(l_from);
      auto* const l_pipe =
          new tw::PipeUD(a_doc, info::PipeInfo(info::PipeData(nullptr)), l_point,
                         {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                          nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                         0);
      if (l_i % g_run != 0)
        a_pipes.back()->get_ccs().back()->connect(l_pipe->get_ccs().front(), a_doc);
      a_pipes.push_back(l_pipe);
      a_objects.push_back(l_point);
    }
  }

  // One pipe in each of ten runs spread over the network.
  std::vector<CRhinoObject*> changed() const {
    std::vector<CRhinoObject*> l_changed;
    int const l_runs = static_cast<int>(a_objects.size()) / g_run;
    for (int l_i = 0; l_i < 10; ++l_i)
      l_changed.push_back(a_objects[(l_i * l_runs / 10) * g_run + l_i % g_run]);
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

}  // namespace

BENCHMARK(PassAndWatchers)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
