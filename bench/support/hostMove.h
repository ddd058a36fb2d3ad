#pragma once
// Pieces of benchmarks that drive a point getter as the host's mouse would:
//
//   benchMove::ActiveDocument   a document made active for a scope (the former one after)
//   benchMove::move             the host's mouse move to a world point: the point constrained,
//                               OnMouseMove, then DynamicDraw where it left the point
#include <platform/rhino.h>

namespace benchMove {

class ActiveDocument {
 public:
  explicit ActiveDocument(CRhinoDoc& p_doc) : a_before(pf::activeDocument()) {
    pf::setActiveDocument(&p_doc);
  }
  ~ActiveDocument() { pf::setActiveDocument(a_before); }
  ActiveDocument(ActiveDocument const&) = delete;
  ActiveDocument& operator=(ActiveDocument const&) = delete;

 private:
  CRhinoDoc* a_before;
};

inline void move(CRhinoGetPoint& p_getter, ON_3dPoint const& p_world) {
  CRhinoViewport& l_viewport = pf::activeViewport();
  p_getter.setCurrentPoint(p_getter.ConstrainedPoint(p_world));
  ON_3dPoint const l_moved = p_getter.currentPoint();
  pf::WindowPoint const l_window = l_viewport.WorldToWindow(l_moved);
  p_getter.OnMouseMove(l_viewport, 0, l_moved, &l_window);
  p_getter.DynamicDraw(nullptr, l_viewport, p_getter.currentPoint());
}

}  // namespace benchMove
