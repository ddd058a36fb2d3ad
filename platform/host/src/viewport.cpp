/*
 * Maps points between a viewport's world and its screen, and records drawn lines as text. A
 * transform takes one of three paths: a detail uses its camera a_vp, a page flips y about the page
 * height, and any other viewport maps one unit to one pixel around the window's centre. SetVP
 * replaces a detail's camera, which later transforms then use.
 */
#include <platform/host/viewport.h>

#include "host_state.h"

#include <platform/host/view.h>

#include <cmath>

pf::WindowPoint CRhinoViewport::WorldToWindow(const ON_3dPoint& p_point) const {
  pf::WindowPoint l_point;
  // Dividing by 2.0 keeps the half pixel of an odd width: at width 801, x = 0 gives 400.5, which
  // lround takes to 401.
  l_point.x = static_cast<int>(std::lround(p_point.x + Width() / 2.0));
  l_point.y = static_cast<int>(std::lround(Height() / 2.0 - p_point.y));
  return l_point;
}

void CRhinoViewport::DrawLine(const ON_3dPoint& p_from, const ON_3dPoint& p_to) {
  auto text = [](const ON_3dPoint& p) {
    return pf::numberText(p.x) + "," + pf::numberText(p.y) + "," + pf::numberText(p.z);
  };
  if (pf::Session* l_session = pf::HostState::get().drawLog())
    l_session->log(pf::Session::Log::Draw, "line " + text(p_from) + " " + text(p_to));
}

bool CRhinoViewport::GetTransform(ON::coordinate_system p_from, ON::coordinate_system p_to,
                                  ON_Xform& p_xform) const {
  const bool l_known = [](ON::coordinate_system p_cs) {
    return p_cs == ON::world_cs || p_cs == ON::screen_cs;
  }(p_from) && (p_to == ON::world_cs || p_to == ON::screen_cs);
  if (!l_known) return false;
  p_xform.Identity();
  if (p_from == p_to) return true;
  const bool l_toScreen = p_to == ON::screen_cs;
  if (a_detail) {
    // The target goes to the centre of the detail's rectangle on the page's screen.
    const double l_pageHeight = a_detail->PageView().MainViewport().PageSettings().m_height_mm;
    const ON_2dPoint& l_low = a_detail->Corner0();
    const ON_2dPoint& l_high = a_detail->Corner1();
    // With page height 297 and corner heights 100 and 200, the centre's y is 297 - 150 = 147.
    const ON_3dPoint l_centre(0.5 * (l_low.x + l_high.x), l_pageHeight - 0.5 * (l_low.y + l_high.y),
                              0.0);
    return l_toScreen ? a_vp.GetWorldToScreen(l_centre, p_xform)
                      : a_vp.GetScreenToWorld(l_centre, p_xform);
  }
  // A page: y flipped about the page's height (the map is its own inverse). "Top": window
  // pixels, one per unit, the origin at the window's centre.
  const bool l_page = a_pageSettings.m_height_mm > 0.0;
  p_xform[1][1] = -1.0;
  if (l_page) {
    p_xform[1][3] = a_pageSettings.m_height_mm;
    return true;
  }
  const double l_dx = Width() / 2.0;
  const double l_dy = Height() / 2.0;
  // Only x changes sign with the direction: at width 800, 10 goes to 410 and back to 10, while dy
  // - y undoes itself.
  p_xform[0][3] = l_toScreen ? l_dx : -l_dx;
  p_xform[1][3] = l_dy;
  return true;
}

bool CRhinoViewport::SetVP(const ON_Viewport& p_vp, bool) {
  if (!a_detail || !p_vp.IsValidCamera()) return false;
  a_vp = p_vp;
  return true;
}
