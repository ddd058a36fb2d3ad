// TW_Rotate's choice of the axis with the plug-in in the headless host on the sample catalog, in
// a pipeline of 10^4 elements (bench/support/pipingChain.h) with nothing selected, so that every
// element offers its zones; each pair run by turns (bench/support/paired.h):
//   - mouse moves of the context pick, as the host makes them (the point constrained to the
//     zones, the picker's move, the highlight of the zone's tool drawn), against the bare zone
//     match over the same zones: a loop over every zone in order, the first within the
//     tolerance, else the nearest (the host's constraint also looks at every zone);
//   - the picker's own part of the same moves (the host's constraint left out: the move given
//     the point on the zone), against the same bare match.
// The counter "indexed" gives the same match through the zone index, for comparison.
#include <platform/rhino.h>
#include <platform/session/session.h>
#include <settingskit/actualOptions.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "../support/hostMove.h"
#include "../support/paired.h"
#include "../support/pipingChain.h"
#include "CommandContextPicker.h"
#include "assembling/Links.h"
#include "pick/PointPicker.h"
#include "pick/SingleSnapZone.h"
#include "pick/ZoneIndex.h"
#include "src/commands/Rotate.h"

namespace rotate_bench {

namespace {

// The chain, the axis pick with its zones built (the pick itself ends at once: no script runs),
// the cursors and the bare index over the picker's zones.
class Choosing {
 public:
  explicit Choosing(int p_elements) : a_chain(p_elements) {
    benchPiping::Chain::Active const l_active(a_chain);
    a_picker = commands::newRotationContextPicker(a_chain.a_doc, true);
    a_picker->setPrompt(L"Select object to rotate");
    if (a_picker->pick() != 0) throw std::runtime_error("the axis pick did not end at once");
    a_points = dynamic_cast<pick::PointPicker*>(a_picker.get());
    if (!a_points) throw std::runtime_error("the context picker is no point picker");
    for (pick::SnapZonePtr const& l_zone : a_points->manager().snapZones())
      a_domains.push_back(static_cast<pick::SingleSnapZone const*>(l_zone.get())->domain().get());
    if (a_domains.empty()) throw std::runtime_error("no zone was built");
    a_index = std::make_unique<pick::ZoneIndex>(a_domains, actualOptions::Tolerance::Absolute());
    // Near a circle of sixteen elements spread along the chain, off its axis.
    for (int l_i = 0; l_i < 16; ++l_i) {
      std::size_t const l_at = static_cast<std::size_t>(l_i) * a_chain.size() / 16 + 3;
      tw::ConnectionCircle const* const l_cc = a_chain.element(l_at)->ccs().front();
      a_cursors.push_back(l_cc->circle.center() - 20 * l_cc->circle.normal() +
                          ON_3dVector(0, 0, 5.0 * (l_i % 3)));
    }
  }
  ~Choosing() {
    benchPiping::Chain::Active const l_active(a_chain);
    a_picker.reset();
  }
  Choosing(Choosing const&) = delete;
  Choosing& operator=(Choosing const&) = delete;

  // The processor time of a move to every cursor: as the host makes it, or the picker's part
  // alone (the point given on its zone); the draw log emptied after.
  double moves(bool p_withHost) {
    benchPiping::Chain::Active const l_active(a_chain);
    CRhinoGetPoint& l_getter = a_points->getter();
    CRhinoViewport& l_viewport = pf::activeViewport();
    double const l_seconds = benchPaired::seconds([&] {
      for (std::size_t l_i = 0; l_i < a_cursors.size(); ++l_i) {
        if (p_withHost) {
          benchMove::move(l_getter, a_cursors[l_i]);
          continue;
        }
        ON_3dPoint const& l_onZone = a_onZones[l_i];
        pf::WindowPoint const l_window = l_viewport.WorldToWindow(l_onZone);
        l_getter.setCurrentPoint(l_onZone);
        l_getter.OnMouseMove(l_viewport, 0, l_onZone, &l_window);
        l_getter.DynamicDraw(nullptr, l_viewport, l_getter.currentPoint());
      }
    });
    if (!a_points->currentSnapTool()) throw std::runtime_error("no zone under the cursor");
    pf::Session::current()->clearLogs();
    return l_seconds;
  }
  // The bare match of every cursor: every zone looked at in order.
  double bare() {
    double const l_tolerance = actualOptions::Tolerance::Absolute();
    return benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors) {
        int l_found = -1;
        int l_nearest = -1;
        double l_nearestDistance = 0;
        for (std::size_t l_i = 0; l_i < a_domains.size(); ++l_i) {
          double const l_distance = a_domains[l_i]->distanceTo(l_cursor);
          if (l_distance < l_tolerance) {
            l_found = static_cast<int>(l_i);
            break;
          }
          if (l_nearest < 0 || l_distance < l_nearestDistance) {
            l_nearest = static_cast<int>(l_i);
            l_nearestDistance = l_distance;
          }
        }
        benchmark::DoNotOptimize(l_found < 0 ? l_nearest : l_found);
      }
    });
  }
  // The same match through the zone index.
  double indexed() {
    return benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors) {
        int l_found = a_index->firstWithin(l_cursor);
        if (l_found < 0) l_found = a_index->nearest(l_cursor);
        benchmark::DoNotOptimize(l_found);
      }
    });
  }
  // The cursors as the host's constraint puts them on the zones.
  void projectCursors() {
    benchPiping::Chain::Active const l_active(a_chain);
    a_onZones.clear();
    for (ON_3dPoint const& l_cursor : a_cursors)
      a_onZones.push_back(a_points->getter().ConstrainedPoint(l_cursor));
  }

  benchPiping::Chain a_chain;
  std::unique_ptr<tw::CommandContextPicker> a_picker;
  pick::PointPicker* a_points = nullptr;
  std::unique_ptr<pick::ZoneIndex> a_index;
  std::vector<on::domain3d::Intersectable const*> a_domains;
  std::vector<ON_3dPoint> a_cursors;
  std::vector<ON_3dPoint> a_onZones;
};

void withoutRecording() {
  static bool const s_off = (assembling::Manipulation::Set_Recording(false), true);
  benchmark::DoNotOptimize(s_off);
}

// Arg: 1 the moves as the host makes them, 0 the picker's part alone. Counters in ms per turn
// of 16 moves; the zones of the pick.
void RotateAxisMoveIn10kAgainstBareMatch(benchmark::State& p_state) {
  withoutRecording();
  bool const l_withHost = p_state.range(0) != 0;
  Choosing l_choosing(10000);
  l_choosing.projectCursors();
  benchPaired::pairedLoop(
      p_state, [&] { return l_choosing.moves(l_withHost); }, [&] { return l_choosing.bare(); });
  p_state.counters["zones"] = static_cast<double>(l_choosing.a_domains.size());
  l_choosing.indexed();  // the index files its cells at its first query
  p_state.counters["indexed_ms"] = 1e3 * l_choosing.indexed();
}
BENCHMARK(RotateAxisMoveIn10kAgainstBareMatch)
    ->ArgName("host")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

}  // namespace rotate_bench
