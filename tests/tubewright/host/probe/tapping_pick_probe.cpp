// The probe's tapping pick commands (strings quoted, points x,y,z, objects by runtime serial,
// circles by index in their element):
//   TWP_StartTapping S I X,Y,Z DN   the start picker of the automatic class of the pipe's
//                                   class on that pipe end at the point, for a branch of the
//                                   size; prints "tapping DEGREES end I direction X,Y,Z"
#include <cmath>

#include "hostkit/Command.h"
#include "hostkit/ScriptCommand.h"
#include "piping_probe.h"
#include "tapping/AutomaticClass.h"
#include "tapping/StartPicker.h"

namespace {

using namespace piping_probe;

ON_UUID pickCommandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x1A, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

class StartTappingCommand : public hostkit::ScriptCommand {
 public:
  StartTappingCommand() : hostkit::ScriptCommand(pickCommandId(1), L"TWP_StartTapping") {}

 protected:
  void run(bool) override {
    CRhinoDoc& l_host = *RhinoApp().ActiveDoc();
    twtest::followDocument(l_host);
    ConnectionCircle* const l_end = getCircle(l_host);
    ON_3dPoint const l_point = getPoint();
    nominalSize::Key const l_branch = getKey();
    tw::tapping::Tapping::StartPicker l_picker(
        tw::tapping::AutomaticClass::instanceFor(l_end->get_element()->pipeClass()));
    l_picker.pick(l_end, l_point, l_branch, get_doc());
    boost::shared_ptr<tw::tapping::Tapping> const l_tapping = l_picker.result();
    print("tapping " + text(std::round(l_tapping->angle() * 180 / ON_PI * 1e6) / 1e6) + " end " +
          std::to_string(l_tapping->pipeEnd()->getIndex()) + " direction " +
          text(l_tapping->direction()));
  }
} g_startTapping;

}  // namespace
