#include "extrafield/commands/Label.h"

#include <platform/on/uuid.h>

#include "extrafield/commands/Pending.h"

namespace extrafields {
namespace command {

Label::Label() : CRhinoCommand(false, false, nullptr, false) {}

Label::~Label() = default;

ON_UUID Label::CommandUUID() { return ON_UuidFromString("C13A5BF2-FDF3-4E46-AEF7-00A493C44740"); }

const wchar_t* Label::EnglishCommandName() { return L"XF_Label"; }

CRhinoCommand::result Label::RunCommand(const CRhinoCommandContext&) { return notAvailable(*this); }

namespace {
Label g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
