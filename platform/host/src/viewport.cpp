#include <platform/host/viewport.h>

#include "host_state.h"

#include <cmath>

pf::WindowPoint CRhinoViewport::WorldToWindow(const ON_3dPoint& p_point) const {
  pf::WindowPoint l_point;
  l_point.x = static_cast<int>(std::lround(p_point.x + Width() / 2.0));
  l_point.y = static_cast<int>(std::lround(Height() / 2.0 - p_point.y));
  return l_point;
}

void CRhinoViewport::DrawLine(const ON_3dPoint& p_from, const ON_3dPoint& p_to) {
  auto text = [](const ON_3dPoint& p) {
    return pf::numberText(p.x) + "," + pf::numberText(p.y) + "," + pf::numberText(p.z);
  };
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Draw, "line " + text(p_from) + " " + text(p_to));
}
