// The viewport's drawing of arcs and surfaces, recorded in the draw log.
#include <platform/host/viewport.h>

#include "host_state.h"

#include <cstdio>
#include <string>

namespace {

// Negative zeros are written as 0.
std::string text(double p) { return pf::numberText(p + 0.0); }
// Each coordinate goes through the overload for doubles, so a point's negative zeros are dropped
// too: -0.0 + 0.0 is 0.0.
std::string text(const ON_3dPoint& p) { return text(p.x) + "," + text(p.y) + "," + text(p.z); }
std::string text(const ON_3dVector& p) { return text(p.x) + "," + text(p.y) + "," + text(p.z); }

// The line of p_text() when the draw log is kept.
template <class Text>
void log(Text&& p_text) {
  // The callable runs only once a log is found, so drawing without one builds no text.
  if (pf::Session* l_session = pf::HostState::get().drawLog())
    l_session->log(pf::Session::Log::Draw, p_text());
}

// " color 0xBBGGRR thickness N": the viewport's draw colour and its pipeline's curve thickness.
std::string penText(CRhinoViewport& p_viewport) {
  char l_color[16];
  // The mask drops the top byte, so %06X gives exactly six digits, and the nine characters with
  // the closing null fit l_color.
  std::snprintf(l_color, sizeof l_color, "0x%06X",
                static_cast<unsigned int>(p_viewport.DrawColor()) & 0xFFFFFFu);
  return std::string(" color ") + l_color + " thickness " +
         std::to_string(p_viewport.DisplayPipeline()->CurveThickness());
}

std::string profileText(const ON_Curve* p_curve) {
  // Cast gives null for a null curve or another curve type; those, and arcs short of a full
  // circle, are written as just "curve".
  const ON_ArcCurve* const l_arc = ON_ArcCurve::Cast(p_curve);
  if (!l_arc || !l_arc->IsCircle()) return "curve";
  return "circle " + text(l_arc->m_arc.Center()) + " " + text(l_arc->m_arc.Normal()) + " " +
         text(l_arc->m_arc.Radius());
}

}  // namespace

void CRhinoViewport::DrawArc(const ON_Arc& p_arc) {
  // Capturing by reference works because log calls the lambda before it returns.
  log([&] {
    return "arc " + text(p_arc.StartPoint()) + " " + text(p_arc.MidPoint()) + " " +
           text(p_arc.EndPoint()) + " radius " + text(p_arc.Radius()) + penText(*this);
  });
}

void CRhinoViewport::DrawSurface(const ON_Surface& p_surface, int p_isoCurves) {
  log([&] {
    std::string l_line;
    if (const ON_RevSurface* l_revolved = ON_RevSurface::Cast(&p_surface)) {
      l_line = "surface revolve axis " + text(l_revolved->m_axis.from) + " " +
               text(l_revolved->m_axis.to) + " angles " + text(l_revolved->m_angle[0]) + " " +
               text(l_revolved->m_angle[1]) + " profile " + profileText(l_revolved->Curve());
    } else {
      // Other surfaces leave only their box in the log, so two different shapes with equal boxes,
      // isocurve counts and pens give the same line.
      ON_BoundingBox const l_box = p_surface.BoundingBox();
      l_line = "surface box " + text(l_box.m_min) + " " + text(l_box.m_max);
    }
    return l_line + " isocurves " + std::to_string(p_isoCurves) + penText(*this);
  });
}
