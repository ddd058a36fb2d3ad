#include "ScriptCommand.h"

#include <platform/on/uuid.h>

#include "Command.h"

namespace tw {

ScriptCommand::ScriptCommand(char const* p_id, wchar_t const* p_englishName)
    : hostkit::ScriptCommand(ON_UuidFromString(p_id), p_englishName) {}

void ScriptCommand::postRun() { checkChangedObjects(get_doc()); }

}  // namespace tw
