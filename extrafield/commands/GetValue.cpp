#include "extrafield/commands/GetValue.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

GetValue::GetValue() : AccessValueCommand() {}

GetValue::~GetValue() = default;

ON_UUID GetValue::CommandUUID() {
  return ON_UuidFromString("F1815FBD-3C0E-4292-8EC5-BCEEDE89B29F");
}

const wchar_t* GetValue::EnglishCommandName() { return L"XF_GetValue"; }

CRhinoCommand::result GetValue::RunCommand(const CRhinoCommandContext&) {
  return notAvailable(*this);
}

namespace {
GetValue g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
