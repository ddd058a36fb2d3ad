/*
 * Asks the user for a point that must lie on a snap zone. A result of 0 is passed through, a point
 * gives 2, and an answer without a usable point goes to the callback p_nothing.
 */
#include "ZoneContextPicker.h"

#include "common/core/TW_error.h"

namespace tw {

ZoneContextPicker::ZoneContextPicker(hostkit::Doc& p_doc, bool p_scripted)
    : CommandContextPicker(p_scripted), pick::PointPicker(p_doc) {}

void ZoneContextPicker::setPrompt(wchar_t const* p_prompt) {
  pick::PointPicker::setPrompt(p_prompt);
}

bool ZoneContextPicker::onMouseMove(ON_3dPoint const&, ON_3dmConstructionPlane const&,
                                    pf::WindowPoint const*) {
  return static_cast<bool>(currentSnapTool());
}
bool ZoneContextPicker::onAbscissa() { return true; }
bool ZoneContextPicker::onNumber() { return true; }
bool ZoneContextPicker::onOption() { return true; }
bool ZoneContextPicker::onPoint() { return false; }

int ZoneContextPicker::pickOnZones(void (*p_nothing)()) {
  manager().setFreePointsAllowed(false);
  // Lets Enter end the pick without a point.
  getter().AcceptNothing(true);
  switch (pick::PointPicker::pick(nullptr)) {
    case 0:
      return 0;
    case 1:
      // p_nothing must not return here: the line after it fails.
      p_nothing();
      TW_FAIL();
    case 4:
      // A point on no zone picks nothing.
      if (!currentSnapTool()) p_nothing();
      return 2;
    default:
      TW_FAIL();
  }
}

}  // namespace tw
