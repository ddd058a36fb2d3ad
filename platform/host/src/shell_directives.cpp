// Directives about what the plug-ins registered with the host:
//
//   @commands [PLUGIN]   one record per registered command, in registration order:
//                        `command NAME {UUID} PLUGIN` (PLUGIN "host" for the host's own);
//                        with a name, only the commands of that plug-in
//   @menu ITEM           OnPlugInMenuCommand(ITEM) of the plug-in whose inserted menu holds
//                        the item (else of the first plug-in that inserted one), recorded as
//                        `menu ITEM PLUGIN -> RESULT`; a script the menu command runs while a
//                        command waits is posted and runs typed after that command
#include "shell_directives.h"

#include "host_state.h"

#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/events.h>
#include <platform/host/plugin.h>
#include <platform/host/script.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>
#include <platform/ui/menu.h>

#include <algorithm>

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

void menuCommand(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  double l_number = 0;
  if (p_words.size() != 1 || !parseNumber(p_words[0], l_number) || l_number < 0 ||
      l_number != static_cast<double>(static_cast<UINT>(l_number)))
    throw ScriptSyntaxError(p_where, "@menu takes a menu item id");
  UINT const l_item = static_cast<UINT>(l_number);
  HostState& l_state = HostState::get();
  if (l_state.plugInMenus.empty()) throw ScriptSyntaxError(p_where, "@menu: no plug-in menu");
  CRhinoPlugIn* l_owner = l_state.plugInMenus.front().plugIn;
  for (auto const& l_entry : l_state.plugInMenus) {
    std::vector<UINT> const l_ids = ui::menuCommandIds(l_entry.menu);
    if (std::find(l_ids.begin(), l_ids.end(), l_item) != l_ids.end()) {
      l_owner = l_entry.plugIn;
      break;
    }
  }
  BOOL l_result = FALSE;
  l_state.menuCommand = true;
  guardedCall("OnPlugInMenuCommand", [&] { l_result = l_owner->OnPlugInMenuCommand(l_item); });
  l_state.menuCommand = false;
  l_state.record("menu " + std::to_string(l_item) + " " + wideToUtf8(l_owner->PlugInName()) +
                     " -> " + std::to_string(l_result),
                 Session::RecordKind::Message);
  if (l_state.commandStack.empty()) runPostedScripts();
}

}  // namespace

void runPostedScripts() {
  HostState& l_state = HostState::get();
  l_state.cancelRequested = false;
  while (!l_state.postedScripts.empty()) {
    HostState::PostedScript const l_script = l_state.postedScripts.front();
    l_state.postedScripts.erase(l_state.postedScripts.begin());
    RhinoApp().RunScript(l_script.text.c_str(), l_script.echo);
  }
}

void registerShellDirectives() {
  registerDirective("commands", listCommands);
  registerDirective("menu", menuCommand);
}

}  // namespace pf
