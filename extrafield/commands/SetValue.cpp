#include "extrafield/commands/SetValue.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

SetValue::SetValue() : AccessValueCommand() {}

SetValue::~SetValue() = default;

ON_UUID SetValue::CommandUUID() {
  return ON_UuidFromString("9BE70316-A4FD-4AC6-BD19-1E5A71F9B8EB");
}

const wchar_t* SetValue::EnglishCommandName() { return L"XF_SetValue"; }

CRhinoCommand::result SetValue::RunCommand(const CRhinoCommandContext&) {
  return notAvailable(*this);
}

namespace {
SetValue g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
