#pragma once
// The base of every command of the plug-in: a host script command built from its GUID (text,
// braces allowed) and its English name, known to the host from construction on as a command of
// the plug-in, whichever library constructs it.
#include "hostkit/ScriptCommand.h"

namespace tw {

class ScriptCommand : public hostkit::ScriptCommand {
 protected:
  ScriptCommand(char const* p_id, wchar_t const* p_englishName);

  // The post-command pass over the objects the run changed (only after a normal end).
  void postRun() override;
};

}  // namespace tw
