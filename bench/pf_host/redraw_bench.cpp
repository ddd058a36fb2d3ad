// The redraw frame's cost: N bare DrawCircle calls through a draw callback in one redraw,
// against the same calls made straight into the viewport. Compare the pair.
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <benchmark/benchmark.h>

#include "../support/benchHost.h"
#include "../support/redraw.h"

namespace {

pf::Host& host() { return benchHost::host({"pf_probe.so"}); }
// The draw log's lines are counted.
[[maybe_unused]] bool const g_drawLog = benchHost::keepDrawLog();

// One redraw whose callback draws N circles.
void BM_RedrawBareCircles(benchmark::State& p_state) {
  host().newDocument();
  benchRedraw::BareCircles l_bare(benchRedraw::circles(static_cast<int>(p_state.range(0))));
  benchRedraw::redrawLoop(p_state, l_bare);
}
BENCHMARK(BM_RedrawBareCircles)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same circles drawn into the viewport without a frame.
void BM_DirectDrawCircles(benchmark::State& p_state) {
  host().newDocument();
  std::vector<ON_Circle> const l_circles = benchRedraw::circles(static_cast<int>(p_state.range(0)));
  CRhinoViewport& l_viewport = pf::activeViewport();
  for (auto _ : p_state) {
    for (ON_Circle const& l_circle : l_circles) l_viewport.DrawCircle(l_circle);
    p_state.PauseTiming();
    host().session().clearLogs();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * static_cast<std::int64_t>(l_circles.size()));
}
BENCHMARK(BM_DirectDrawCircles)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
