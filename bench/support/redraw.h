#pragma once
// One redraw of the active document through the draw callbacks, the baseline of redraw
// benchmarks: a callback that makes N bare DrawCircle calls in each standard view.
//
//   benchRedraw::BareCircles l_bare(benchRedraw::circles(20000));
//   benchRedraw::redrawLoop(p_state, l_bare);   // one timed redraw per iteration
//
//   benchRedraw::pairedRedrawLoop(p_state, l_network, l_bare);   // both, turn about
//
// Each redraw appends its frame to the draw log; the log is emptied untimed between redraws.
#include <platform/rhino.h>
#include <platform/session/session.h>

#include "paired.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace benchRedraw {

// p_count circles of radius 25 to 75 spread over the plane z = 0, always the same.
inline std::vector<ON_Circle> circles(int p_count) {
  std::vector<ON_Circle> l_circles;
  l_circles.reserve(static_cast<std::size_t>(p_count));
  for (int l_i = 0; l_i < p_count; ++l_i)
    l_circles.emplace_back(ON_3dPoint(100.0 * (l_i % 100), 100.0 * (l_i / 100), 0),
                           25.0 + (l_i % 3) * 25.0);
  return l_circles;
}

// Draws its circles in every view that is no page view, in the viewport's draw colour.
class BareCircles : public CRhinoDrawCallback {
 public:
  explicit BareCircles(std::vector<ON_Circle> p_circles) : a_circles(std::move(p_circles)) {}
  void DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc&) override {
    CRhinoView* const l_view = p_viewport.ParentView();
    if (!l_view || dynamic_cast<CRhinoPageView*>(l_view)) return;
    for (ON_Circle const& l_circle : a_circles) p_viewport.DrawCircle(l_circle);
  }
  std::size_t count() const { return a_circles.size(); }

 private:
  std::vector<ON_Circle> a_circles;
};

// One redraw of the active document per iteration with p_callback added (and only it of the
// benchmark's own); items are the draw log lines of a frame.
inline void redrawLoop(benchmark::State& p_state, CRhinoDrawCallback& p_callback) {
  CRhinoDoc* const l_doc = pf::activeDocument();
  pf::Session* const l_session = pf::Session::current();
  if (!l_doc || !l_session) {
    p_state.SkipWithError("no host document");
    return;
  }
  CRhinoView::AddDrawCallback(&p_callback);
  std::size_t l_lines = 0;
  for (auto _ : p_state) {
    l_doc->Redraw();
    p_state.PauseTiming();
    l_lines = l_session->logLines(pf::Session::Log::Draw).size();
    l_session->clearLogs();
    p_state.ResumeTiming();
  }
  CRhinoView::RemoveDrawCallback(&p_callback);
  p_state.SetItemsProcessed(p_state.iterations() * static_cast<std::int64_t>(l_lines));
}

namespace detail {

// The processor time of one redraw with p_callback added alone; the log emptied afterwards.
inline double timedRedraw(CRhinoDoc& p_doc, pf::Session& p_session,
                          CRhinoDrawCallback& p_callback) {
  CRhinoView::AddDrawCallback(&p_callback);
  double const l_seconds = benchPaired::seconds([&] { p_doc.Redraw(); });
  CRhinoView::RemoveDrawCallback(&p_callback);
  p_session.clearLogs();
  return l_seconds;
}

}  // namespace detail

// Per iteration one redraw with p_measured, then one with p_bare, so that both meet the same
// load of the machine; counters: the median processor time of each (ms) and the median of the
// iterations' ratios.
inline void pairedRedrawLoop(benchmark::State& p_state, CRhinoDrawCallback& p_measured,
                             CRhinoDrawCallback& p_bare) {
  CRhinoDoc* const l_doc = pf::activeDocument();
  pf::Session* const l_session = pf::Session::current();
  if (!l_doc || !l_session) {
    p_state.SkipWithError("no host document");
    return;
  }
  benchPaired::pairedLoop(
      p_state, [&] { return detail::timedRedraw(*l_doc, *l_session, p_measured); },
      [&] { return detail::timedRedraw(*l_doc, *l_session, p_bare); });
}

}  // namespace benchRedraw
