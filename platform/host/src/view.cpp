#include <platform/host/view.h>

#include "host_state.h"

bool CRhinoView::EnableDrawing(bool p_enable) {
  bool& l_enabled = pf::HostState::get().drawingEnabled;
  const bool l_previous = l_enabled;
  l_enabled = p_enable;
  return l_previous;
}

bool CRhinoView::DrawingEnabled() { return pf::HostState::get().drawingEnabled; }
