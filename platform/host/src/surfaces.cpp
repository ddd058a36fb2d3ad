/*
 * Revolves a duplicate of the curve about an axis; the caller owns the result, or gets null when
 * curve or surface is invalid.
 */
#include <platform/host/surfaces.h>

#include <memory>

ON_Surface* RhinoRevolve(const ON_Curve* p_curve, const ON_Line& p_axis,
                         const ON_Interval& p_angles, bool) {
  if (!p_curve || !p_curve->IsValid()) return nullptr;
  auto l_surface = std::make_unique<ON_RevSurface>();
  l_surface->SetCurve(p_curve->Duplicate());
  l_surface->m_axis = p_axis;
  l_surface->m_angle = p_angles;
  if (!l_surface->IsValid()) return nullptr;
  return l_surface.release();
}
