#pragma once
// A command whose work belongs to a part of the plug-in that is not built yet: it is registered
// under its GUID and English name like every command, and its run fails, naming what is missing.
#include "ScriptCommand.h"

namespace commands {

class PendingCommand : public tw::ScriptCommand {
 protected:
  // p_part: what the command's work belongs to ("the pipeline commands").
  PendingCommand(char const* p_id, wchar_t const* p_englishName, wchar_t const* p_part);

 private:
  // Prints "<name> is not available yet: <part> are not built." and ends with a failure.
  void run(bool p_scripted) override;

  wchar_t const* a_Part;
};

// The commands that rebuild the components that miss their piping data and the pipes without
// a pipe class (RebuildComponents.cpp, RebuildPipes.cpp).
tw::ScriptCommand* rebuildComponentsCommand();
tw::ScriptCommand* rebuildPipesCommand();
// The command that removes the blanks of component names (Util_FixComponentsNames.cpp).
tw::ScriptCommand* fixComponentsNamesCommand();

}  // namespace commands
