#pragma once
// Views of the host: the drawing switch.
//
// Drawing is one switch for the whole host (not per view), on at start. The headless host has
// its standard view "Top" open at all times.
class CRhinoView {
 public:
  // Sets the switch; returns its state from before the call.
  static bool EnableDrawing(bool p_enable = true);
  static bool DrawingEnabled();
};
