#pragma once
// tw::ZoneContextPicker: a context picker that is the point picker of its own snap zones. Free
// points are refused, so a picked point always lies on a zone; the zone's snap tool tells the
// command what was chosen. The dynamic preview is drawn only while the cursor snaps; typed
// numbers and options keep the pick going.
//
//   int pick() override {
//     manager().clearSnapTools();
//     addSnapTool(...);            // one zone per choice
//     return pickOnZones(&noPipe);  // noPipe throws after its alert
//   }

#include "CommandContextPicker.h"
#include "pick/PointPicker.h"

namespace tw {

class ZoneContextPicker : public CommandContextPicker, public pick::PointPicker {
 public:
  ZoneContextPicker(hostkit::Doc& p_doc, bool p_scripted);

  void setPrompt(wchar_t const* p_prompt) override;

  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  bool onAbscissa() override;
  bool onNumber() override;
  bool onOption() override;
  bool onPoint() override;

 protected:
  // The pick over the zones, with free points refused and Enter accepted: 0 cancelled, 2 a
  // point on a zone. Enter, or a point on no zone, calls p_nothing, which must throw.
  int pickOnZones(void (*p_nothing)());
};

}  // namespace tw
