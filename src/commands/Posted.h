#pragma once
// The commands the plug-in posts or runs by itself, reached from outside their sources.
#include "ScriptCommand.h"

namespace commands {

// The commands that rebuild the components that miss their piping data and the pipes without
// a pipe class (RebuildComponents.cpp, RebuildPipes.cpp).
tw::ScriptCommand* rebuildComponentsCommand();
tw::ScriptCommand* rebuildPipesCommand();
// The command that removes the blanks of component names (Util_FixComponentsNames.cpp).
tw::ScriptCommand* fixComponentsNamesCommand();

}  // namespace commands
