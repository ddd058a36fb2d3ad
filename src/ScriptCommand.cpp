/*
 * Builds a script command from a textual id and a name, and checks the document's changed objects
 * in postRun.
 */
#include "ScriptCommand.h"

#include <platform/on/uuid.h>

#include "Command.h"
#include "TubewrightPlugIn.h"

namespace tw {

ScriptCommand::ScriptCommand(char const* p_id, wchar_t const* p_englishName)
    : hostkit::ScriptCommand(ON_UuidFromString(p_id), p_englishName, TubewrightPlugIn::a_Instance) {
}

void ScriptCommand::postRun() { checkChangedObjects(get_doc()); }

}  // namespace tw
