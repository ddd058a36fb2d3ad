#include <platform/host/view.h>

#include "host_state.h"

#include <platform/host/viewport.h>

bool CRhinoView::EnableDrawing(bool p_enable) {
  bool& l_enabled = pf::HostState::get().drawingEnabled;
  const bool l_previous = l_enabled;
  l_enabled = p_enable;
  return l_previous;
}

bool CRhinoView::DrawingEnabled() { return pf::HostState::get().drawingEnabled; }

CRhinoViewport& CRhinoView::ActiveViewport() const { return pf::activeViewport(); }

namespace pf {
CRhinoView& activeView() {
  static CRhinoView* s_view = new CRhinoView;
  return *s_view;
}
}  // namespace pf
