#include "ConnectionCircleDrawCallBack.h"

#include <vector>

#include "ConnectionCircle.h"
#include "PipingObjectIterator.h"

namespace tw {

namespace {

// How many circles ahead of the drawing their memory is asked for.
constexpr std::size_t g_ahead = 8;

// The circle's first three cache lines: its link, its position and radius, its marking.
void prefetch(ConnectionCircle const* p) {
  char const* const l_bytes = reinterpret_cast<char const*>(p);
  __builtin_prefetch(l_bytes);
  __builtin_prefetch(l_bytes + 64);
  __builtin_prefetch(l_bytes + 128);
}

}  // namespace

void ConnectionCircleDrawCallBack::DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc& p_doc) {
  CRhinoView const* const l_view = p_viewport.ParentView();
  if (!l_view || dynamic_cast<CRhinoPageView const*>(l_view)) return;
  CRhinoDisplayPipeline* const l_pipeline = p_viewport.DisplayPipeline();
  ON_Color const l_color = p_viewport.DrawColor();
  int const l_thickness = l_pipeline ? l_pipeline->CurveThickness() : 0;
  if (l_pipeline) l_pipeline->SetCurveThickness(5);
  // The circles are gathered first and then drawn, each circle's memory asked for a few
  // circles ahead: the walk over elements spread in memory does not wait on them one by one.
  std::vector<ConnectionCircle const*> l_circles;
  for (PipingObjectIt<PipingElementUD> l_it(p_doc, 2); l_it.get_object(); l_it.next())
    for (ConnectionCircle const* l_cc : l_it.get_ud()->ccs()) l_circles.push_back(l_cc);
  std::size_t const l_count = l_circles.size();
  for (std::size_t l_i = 0; l_i < l_count; ++l_i) {
    if (l_i + g_ahead < l_count) prefetch(l_circles[l_i + g_ahead]);
    ConnectionCircle const* const l_cc = l_circles[l_i];
    // Each pair once, through the circle at the lower address; a linked end is always a
    // circle, so its partner is compared as a link.
    assembling::ObjectLink const* const l_opposite = l_cc->ObjectLink::get_opposite();
    if (!l_opposite)
      p_viewport.SetDrawColor(a_freeColor);
    else if (l_opposite < static_cast<assembling::ObjectLink const*>(l_cc))
      continue;
    else
      p_viewport.SetDrawColor(l_cc->a_marked ? a_markedColor : a_linkedColor);
    p_viewport.DrawCircle(l_cc->circle.onCircle());
  }
  p_viewport.SetDrawColor(l_color);
  if (l_pipeline) l_pipeline->SetCurveThickness(l_thickness);
}

}  // namespace tw
