/*
 * Builds the refusal from the command's own English name, so one function can serve several
 * commands.
 */
#include "extrafield/commands/Pending.h"

#include <platform/host/app.h>

namespace extrafields {
namespace command {

CRhinoCommand::result notAvailable(CRhinoCommand& p_command) {
  RhinoApp().Print(L"%ls is not available in this build.\n", p_command.EnglishCommandName());
  return CRhinoCommand::failure;
}

}  // namespace command
}  // namespace extrafields
