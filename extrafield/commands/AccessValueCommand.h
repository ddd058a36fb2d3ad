#pragma once
// The common base of the commands that read and write one attribute's values (XF_GetValue,
// XF_SetValue).
#include <platform/host/command.h>

namespace extrafields {

class AccessValueCommand : public CRhinoCommand {
 public:
  AccessValueCommand() : CRhinoCommand(false, false, nullptr, false) {}
};

}  // namespace extrafields
