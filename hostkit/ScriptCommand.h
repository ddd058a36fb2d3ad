#pragma once
// The base of every command of the plug-in: a Command whose adapter is a host script command,
// so that it may run host commands as scripts, plus the posted commands.
//
// A posted command must run before the next command: the pre-run of every command derived
// from this class runs the posted ones first, in the order posted, with undo recording off,
// on the running command's document.
#include "hostkit/Command.h"

#include <list>
#include <string>

namespace hostkit {

class ScriptCommand : public Command {
 public:
  ~ScriptCommand() override;

  // Posts a command (once) and tells the designer. A null command is an assertion.
  static void Add_RequiredCommand(ScriptCommand* p_command);
  static bool Has_RequiredCommand();
  // Forgets the posted commands without running them.
  static void Clear_RequiredCommands();

 protected:
  // p_plugIn: the plug-in the command belongs to; null for the library that constructs it.
  ScriptCommand(ON_UUID const& p_id, wchar_t const* p_englishName,
                CRhinoPlugIn const* p_plugIn = nullptr);

  // Runs the posted commands.
  void preRun(bool p_scripted) override;

  // Runs "-_" (dashed) or "_" followed by the command text as a host script. With
  // p_alertFailure every failure is shown in an alert and the call returns; otherwise the
  // failure (App::ScriptError for a refused script) reaches the caller.
  static void RunCommand(std::wstring const& p_command, bool p_dashed, bool p_alertFailure);
  // The host's Delete command on the selection, failures alerted.
  static void Run_delete();

  // The command that runs the posted commands on demand; named in the posting message.
  static ScriptCommand* a_RunPostedCommands;

 private:
  static std::list<ScriptCommand*>& a_RequiredCommands;
};

}  // namespace hostkit
