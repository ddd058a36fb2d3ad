#include "ConnectionCircleDrawCallBack.h"

#include "ConnectionCircle.h"
#include "PipingObjectIterator.h"

namespace tw {

void ConnectionCircleDrawCallBack::DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc& p_doc) {
  CRhinoView const* const l_view = p_viewport.ParentView();
  if (!l_view || dynamic_cast<CRhinoPageView const*>(l_view)) return;
  CRhinoDisplayPipeline* const l_pipeline = p_viewport.DisplayPipeline();
  ON_Color const l_color = p_viewport.DrawColor();
  int const l_thickness = l_pipeline ? l_pipeline->CurveThickness() : 0;
  if (l_pipeline) l_pipeline->SetCurveThickness(5);
  for (PipingObjectIt<PipingElementUD> l_it(p_doc, 2); l_it.get_object(); l_it.next())
    for (ConnectionCircle const* l_cc : l_it.get_ud()->ccs()) {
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
