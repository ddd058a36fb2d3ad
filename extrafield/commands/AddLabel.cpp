#include "extrafield/commands/AddLabel.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

AddLabel::AddLabel() : CRhinoCommand(false, false, nullptr, false) {}

AddLabel::~AddLabel() = default;

ON_UUID AddLabel::CommandUUID() {
  return ON_UuidFromString("B96F3E52-93B8-4E9B-BB83-BC0328897683");
}

const wchar_t* AddLabel::EnglishCommandName() { return L"XF_AddLabel"; }

CRhinoCommand::result AddLabel::RunCommand(const CRhinoCommandContext&) {
  return notAvailable(*this);
}

namespace {
AddLabel g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
