#pragma once
// The viewport getters report mouse moves in: the active view's viewport.
//
// Headless, there is one standard view, "Top": orthographic, looking down world z, 1000 x 800
// pixels, one unit per pixel, centred on the origin. Window points come from its world-to-screen
// transform: x to the right from the left edge, y down from the top edge.
#include <platform/on.h>

namespace pf {
// A point of a view's window, in pixels.
struct WindowPoint {
  int x = 0;
  int y = 0;
};
}  // namespace pf

class CRhinoViewport {
 public:
  CRhinoViewport() = default;
  CRhinoViewport(CRhinoViewport const&) = delete;
  CRhinoViewport& operator=(CRhinoViewport const&) = delete;

  // The viewport's name ("Top").
  const ON_wString& Name() const { return a_name; }
  // The construction plane typed points are given in: world XY unless a directive set another.
  const ON_Plane& ConstructionPlane() const { return a_cplane; }
  void SetConstructionPlane(const ON_Plane& p_plane) { a_cplane = p_plane; }
  // Window size in pixels.
  int Width() const { return 1000; }
  int Height() const { return 800; }
  // World point to window point (rounded to the nearest pixel).
  pf::WindowPoint WorldToWindow(const ON_3dPoint& p_point) const;

  // Drawing, recorded in the draw log: "line X,Y,Z X,Y,Z".
  void DrawLine(const ON_3dPoint& p_from, const ON_3dPoint& p_to);

 private:
  ON_wString a_name = L"Top";
  ON_Plane a_cplane = ON_Plane::World_xy;
};

namespace pf {
// The active viewport of the host (one per process).
CRhinoViewport& activeViewport();
}  // namespace pf
