#pragma once
// The run of a command whose work this build does not hold yet: says so on the command line and
// fails.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

CRhinoCommand::result notAvailable(CRhinoCommand& p_command);

}  // namespace command
}  // namespace extrafields
