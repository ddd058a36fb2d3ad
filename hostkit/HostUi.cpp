#include "hostkit/HostUi.h"

namespace hostkit {
namespace detail {

namespace {
bool g_drawing = true;
}

bool enableDrawing(bool p_on) {
  bool const l_previous = g_drawing;
  g_drawing = p_on;
  return l_previous;
}

bool drawingEnabled() { return g_drawing; }

bool hasViews(CRhinoDoc const&) { return true; }

}  // namespace detail
}  // namespace hostkit
