// Directives about what the plug-ins registered with the host:
//
//   @commands [PLUGIN]   one record per registered command, in registration order:
//                        `command NAME {UUID} PLUGIN` (PLUGIN "host" for the host's own);
//                        with a name, only the commands of that plug-in
#include "shell_directives.h"

#include "host_state.h"

#include <platform/host/command.h>
#include <platform/host/plugin.h>
#include <platform/host/script.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>

namespace pf {

namespace {

// The name of the plug-in a command belongs to ("host" for the host's own).
std::wstring plugInOf(CRhinoCommand* p_command) {
  if (CRhinoPlugIn const* l_plugIn = p_command->PlugIn()) return l_plugIn->PlugInName();
  std::string const l_library = commandLibrary(p_command);
  if (l_library.empty()) return L"host";
  for (auto const& l_entry : HostState::get().plugIns)
    if (l_entry.library == l_library) return l_entry.plugIn->PlugInName();
  return utf8ToWide(l_library);
}

void listCommands(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  if (p_words.size() > 1) throw ScriptSyntaxError(p_where, "@commands takes at most a plug-in");
  std::wstring const l_filter = p_words.empty() ? std::wstring() : unquote(p_words[0]);
  for (CRhinoCommand* l_command : registeredCommands()) {
    std::wstring const l_plugIn = plugInOf(l_command);
    if (!l_filter.empty() && !ON_wString(l_plugIn.c_str()).EqualNoCase(l_filter.c_str())) continue;
    ON_wString l_id;
    ON_UuidToString(l_command->CommandUUID(), l_id);
    HostState::get().record("command " + wideToUtf8(l_command->EnglishCommandName()) + " {" +
                                wideToUtf8(l_id.Std()) + "} " + wideToUtf8(l_plugIn),
                            Session::RecordKind::Message);
  }
}

}  // namespace

void registerShellDirectives() { registerDirective("commands", listCommands); }

}  // namespace pf
