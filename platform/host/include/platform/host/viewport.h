#pragma once
// The viewport getters report mouse moves in: the active view's viewport.
//
// Headless, there is one standard view, "Top": orthographic, looking down world z, 1000 x 800
// pixels, one unit per pixel, centred on the origin. Window points come from its world-to-screen
// transform: x to the right from the left edge, y down from the top edge.
//
// A page's main viewport has the page as its world (millimetres, origin at the lower left) and
// page millimetres as screen units, y down from the page's top edge. A detail's viewport maps
// the model through its ON_Viewport onto the page's screen: the target lands on the centre of
// the detail's rectangle, scaled by the viewport's scale (page mm per model unit).
#include <platform/host/display.h>
#include <platform/on.h>
#include <platform/on/surface.h>

#include <memory>

class CRhinoView;
class CRhinoDetailViewObject;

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
  // "arc START MID END radius R"; "surface revolve axis F T angles A0 A1 profile P isocurves N"
  // with the profile "circle CENTRE NORMAL RADIUS" or "curve", else "surface box MIN MAX
  // isocurves N"; each followed by " color 0xBBGGRR thickness N" as for circles
  // (viewport_surfaces.cpp).
  void DrawArc(const ON_Arc& p_arc);
  void DrawSurface(const ON_Surface& p_surface, int p_isoCurves);
  // The viewport's display pipeline (one per viewport, kept for its life).
  CRhinoDisplayPipeline* DisplayPipeline() { return a_pipeline.get(); }
  // The colour of the viewport's own drawing; black until set.
  void SetDrawColor(const ON_Color& p_color) { a_drawColor = p_color; }
  const ON_Color& DrawColor() const { return a_drawColor; }

  // The world-to-screen transform or its inverse (from and to are ON::world_cs or
  // ON::screen_cs; the same system gives the identity); both directions are built exactly from
  // the viewing frame. False for another system.
  bool GetTransform(ON::coordinate_system p_from, ON::coordinate_system p_to,
                    ON_Xform& p_xform) const;
  // The viewing frame. Only a detail's viewport takes a new one: SetVP is false, and nothing
  // changes, for another viewport or a camera whose direction and up vector are parallel.
  const ON_Viewport& VP() const { return a_vp; }
  bool SetVP(const ON_Viewport& p_vp, bool p_markModified);
  // A page's main viewport: the page size; other viewports: 0 x 0.
  const ON_3dmPageSettings& PageSettings() const { return a_pageSettings; }
  // The detail whose viewport this is, or null.
  CRhinoDetailViewObject* Detail() const { return a_detail; }

  // The view showing this viewport ("Top" or a page view); null for a viewport of no view.
  CRhinoView* ParentView() const { return a_parent; }
  // Recorded in the draw log, in the draw colour and the display pipeline's curve thickness:
  // "circle X,Y,Z normal X,Y,Z radius R color 0xBBGGRR thickness N".
  void DrawCircle(const ON_Circle& p_circle);

 private:
  friend class CRhinoView;
  friend class CRhinoPageView;
  friend class CRhinoDetailViewObject;
  CRhinoView* a_parent = nullptr;
  CRhinoDetailViewObject* a_detail = nullptr;
  ON_3dmPageSettings a_pageSettings;
  ON_Viewport a_vp;
  ON_wString a_name = L"Top";
  ON_Plane a_cplane = ON_Plane::World_xy;
  std::unique_ptr<CRhinoDisplayPipeline> a_pipeline = std::make_unique<CRhinoDisplayPipeline>();
  ON_Color a_drawColor;
};

namespace pf {
// The active viewport of the host (one per process).
CRhinoViewport& activeViewport();
}  // namespace pf
