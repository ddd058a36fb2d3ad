#include "extrafield/commands/SetValues.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

SetValues::SetValues() : CRhinoCommand(false, false, nullptr, false) {}

SetValues::~SetValues() = default;

ON_UUID SetValues::CommandUUID() {
  return ON_UuidFromString("C8CC885F-43BD-452C-99FC-AF407BA7A8B2");
}

const wchar_t* SetValues::EnglishCommandName() { return L"XF_SetValues"; }

CRhinoCommand::result SetValues::RunCommand(const CRhinoCommandContext&) {
  return notAvailable(*this);
}

namespace {
SetValues g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
