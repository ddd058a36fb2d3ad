#include <platform/host/view.h>

namespace {
bool g_drawingEnabled = true;
}

bool CRhinoView::EnableDrawing(bool p_enable) {
  const bool l_previous = g_drawingEnabled;
  g_drawingEnabled = p_enable;
  return l_previous;
}

bool CRhinoView::DrawingEnabled() { return g_drawingEnabled; }
