#include <platform/host/viewport.h>

#include <cmath>

pf::WindowPoint CRhinoViewport::WorldToWindow(const ON_3dPoint& p_point) const {
  pf::WindowPoint l_point;
  l_point.x = static_cast<int>(std::lround(p_point.x + Width() / 2.0));
  l_point.y = static_cast<int>(std::lround(Height() / 2.0 - p_point.y));
  return l_point;
}

namespace pf {
CRhinoViewport& activeViewport() {
  static CRhinoViewport* s_viewport = new CRhinoViewport;
  return *s_viewport;
}
}  // namespace pf
