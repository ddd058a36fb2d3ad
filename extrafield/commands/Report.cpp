#include "extrafield/commands/Report.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

Report::Report() : CRhinoCommand(false, false, nullptr, false) {}

Report::~Report() = default;

ON_UUID Report::CommandUUID() { return ON_UuidFromString("578A8055-EC15-4E27-8CA0-783D0DEA67CE"); }

const wchar_t* Report::EnglishCommandName() { return L"XF_Report"; }

CRhinoCommand::result Report::RunCommand(const CRhinoCommandContext&) {
  return notAvailable(*this);
}

namespace {
Report g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
