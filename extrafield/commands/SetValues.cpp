#include "extrafield/commands/SetValues.h"

#include <platform/host/get.h>
#include <platform/on/uuid.h>

#include "extrafield/src/Alert.h"

namespace extrafields {
namespace command {

SetValues::SetValues() : CRhinoCommand(false, false, nullptr, false) {}

SetValues::~SetValues() = default;

ON_UUID SetValues::CommandUUID() {
  return ON_UuidFromString("C8CC885F-43BD-452C-99FC-AF407BA7A8B2");
}

const wchar_t* SetValues::EnglishCommandName() { return L"XF_SetValues"; }

CRhinoCommand::result SetValues::RunCommand(const CRhinoCommandContext& p_context) {
  if (p_context.IsInteractive()) {
    alert(L"This command is expected to be run only by script.");
    return failure;
  }
  try {
    bool l_oldSelection = false;
    CRhinoGetPoint l_get;
    l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"OldSelection"),
                                 CRhinoCommandOptionValue(L"No"), CRhinoCommandOptionValue(L"Yes"),
                                 l_oldSelection, &l_oldSelection);
    l_get.AcceptNothing(true);
    l_get.GetPoint();
    // The values to write are those of the Attributes page, which this build does not show.
    alert(L"No change to write.");
    return failure;
  } catch (...) {
    alertUnknownException();
    return failure;
  }
}

namespace {
SetValues g_command;
}  // namespace

}  // namespace command
}  // namespace extrafields
