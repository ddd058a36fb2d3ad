#pragma once
// Views of the host: the drawing switch and the standard view.
//
// Drawing is one switch for the whole host (not per view), on at start. The headless host has
// its standard view "Top" open at all times; every getter works in it.
class CRhinoView;
class CRhinoViewport;

namespace pf {
// The standard view "Top".
CRhinoView& activeView();
}  // namespace pf

class CRhinoView {
 public:
  CRhinoView(CRhinoView const&) = delete;
  CRhinoView& operator=(CRhinoView const&) = delete;

  // The viewport of the view (pf::activeViewport()).
  CRhinoViewport& ActiveViewport() const;

  // Sets the switch; returns its state from before the call.
  static bool EnableDrawing(bool p_enable = true);
  static bool DrawingEnabled();

 private:
  CRhinoView() = default;
  friend CRhinoView& pf::activeView();
};
