/*
 * Loads and unloads plug-in libraries and keeps the host's lists of what they registered. A
 * plug-in object enrols itself while dlopen runs its library's static initialisers, credited to
 * the path in HostState::loadingLibrary. The load then checks the library, starts its application
 * objects and the plug-in, and adds the plug-in to the loaded list that the lookups search. A
 * failed check ends in one refusal path, and unloading runs the steps in reverse. The lists hold
 * pointers into library memory, so they must be purged before dlclose.
 */
#include <platform/host/plugin.h>

#include "host_state.h"
#include "loader.h"

#include <platform/host/command.h>
#include <platform/host/events.h>
#include <platform/host/profile.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>
#include <platform/ui/app.h>
#include <platform/ui/menu.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

// Stores just the pointer and the library path, because the derived class is not yet constructed
// and its name and id cannot be asked for. A plug-in object made outside a library load is
// credited with an empty path.
CRhinoPlugIn::CRhinoPlugIn() {
  pf::HostState& l_state = pf::HostState::get();
  l_state.plugIns.push_back({this, l_state.loadingLibrary});
}

// Also runs when dlclose destroys a library's static plug-in object. forgetLibrary() has removed
// the entries by then, and the erasures find nothing.
CRhinoPlugIn::~CRhinoPlugIn() {
  pf::HostState& l_state = pf::HostState::get();
  auto& l_list = l_state.plugIns;
  l_list.erase(std::remove_if(l_list.begin(), l_list.end(),
                              [this](auto const& p_entry) { return p_entry.plugIn == this; }),
               l_list.end());
  l_state.loaded.erase(std::remove(l_state.loaded.begin(), l_state.loaded.end(), this),
                       l_state.loaded.end());
}

// The default must be above zero: loadPlugInLibrary() refuses a plug-in whose result is 0 or less.
int CRhinoPlugIn::OnLoadPlugIn() { return 1; }
void CRhinoPlugIn::OnUnloadPlugIn() {}
void CRhinoPlugIn::LoadProfile(const wchar_t*, CRhinoProfileContext&) {}
void CRhinoPlugIn::SaveProfile(const wchar_t*, CRhinoProfileContext&) {}
bool CRhinoPlugIn::CallWriteDocument(const CRhinoFileWriteOptions&) { return true; }
int CRhinoPlugIn::WriteDocument(CRhinoDoc&, ON_BinaryArchive&, const CRhinoFileWriteOptions&) {
  return 1;
}
int CRhinoPlugIn::ReadDocument(CRhinoDoc&, ON_BinaryArchive&, const CRhinoFileReadOptions&) {
  return 1;
}
int CRhinoPlugIn::AddToPlugInHelpMenu() const { return 0; }

void CRhinoPlugIn::AddPagesToObjectPropertiesDialog(
    ON_SimpleArray<CRhinoObjectPropertiesDialogPage*>&) {}

void CRhinoPlugIn::OnRegisterPlugIn() {}
int CRhinoPlugIn::OnRegisterPlugInDone() { return 0; }
void CRhinoPlugIn::OnDisplayPlugInHelp(HWND) const {
  pf::HostState::get().record("help " + pf::wideToUtf8(PlugInName()),
                              pf::Session::RecordKind::Message);
}
void CRhinoPlugIn::OnInitPlugInMenuPopups(WPARAM, LPARAM) {}
BOOL CRhinoPlugIn::OnPlugInMenuCommand(WPARAM) { return FALSE; }
int CRhinoPlugIn::OnPlugInMenuCommandDone() { return 0; }
void CRhinoPlugIn::AddPagesToOptionsDialog(HWND, ON_SimpleArray<CRhinoOptionsDialogPage*>&) {}

// A menu can be inserted once, whichever plug-in inserted it; a second attempt or an invalid
// handle returns false and records nothing.
bool CRhinoPlugIn::InsertPlugInMenuToRhinoMenu(HMENU p_menu, int) {
  pf::HostState& l_state = pf::HostState::get();
  if (!IsMenu(p_menu)) return false;
  for (auto const& l_entry : l_state.plugInMenus)
    if (l_entry.menu == p_menu) return false;
  l_state.plugInMenus.push_back({this, p_menu});
  l_state.record("menu insert " + pf::wideToUtf8(PlugInName()) + " " +
                     std::to_string(pf::ui::menuCommandIds(p_menu).size()),
                 pf::Session::RecordKind::Message);
  return true;
}

namespace {
// Searches depth first. If menu A has popup B and B has popup C, holds(A, C) succeeds by way of B.
// Items without a popup give a null submenu and are skipped.
bool holds(HMENU p_menu, HMENU p_part) {
  if (p_menu == p_part) return true;
  for (int l_i = 0; l_i < GetMenuItemCount(p_menu); ++l_i)
    if (HMENU l_popup = GetSubMenu(p_menu, l_i); l_popup && holds(l_popup, p_part)) return true;
  return false;
}
}  // namespace

// Accepts the inserted menu or any popup inside it and removes the whole inserted entry either
// way. Entries of other plug-ins are passed over.
void CRhinoPlugIn::RemovePlugInMenuFromRhino(HMENU p_menu) {
  auto& l_menus = pf::HostState::get().plugInMenus;
  for (auto l_it = l_menus.begin(); l_it != l_menus.end(); ++l_it)
    if (l_it->plugIn == this && p_menu && holds(l_it->menu, p_menu)) {
      // The erasure invalidates l_it, so the function must return without advancing the loop.
      l_menus.erase(l_it);
      pf::HostState::get().record("menu remove " + pf::wideToUtf8(PlugInName()),
                                  pf::Session::RecordKind::Message);
      return;
    }
}

// False, with p_path untouched, when no library path is credited to this plug-in.
bool CRhinoPlugIn::GetPlugInFileName(ON_wString& p_path) const {
  std::string const l_library = pf::plugInLibrary(this);
  if (l_library.empty()) return false;
  p_path = pf::utf8ToWide(l_library).c_str();
  return true;
}

// The key is built from the plug-in's id, so a plug-in with a nil id has none and p_key stays as
// it was.
bool CRhinoPlugIn::GetPlugInRegistryKey(ON_wString& p_key) const {
  const ON_UUID l_id = PlugInID();
  if (ON_UuidIsNil(l_id)) return false;
  ON_wString l_text;
  ON_UuidToString(l_id, l_text);
  p_key = ON_wString(L"Software\\twhost\\PlugIns\\") + l_text;
  return true;
}

namespace pf {

// Returns a copy, so a caller's loop survives changes to the host's list. The pointers in it still
// die with their libraries.
std::vector<CRhinoPlugIn*> loadedPlugIns() { return HostState::get().loaded; }

// Compares names without regard to case and returns the first match in load order. A plug-in still
// inside OnLoadPlugIn is not found, since it joins the list after that succeeds.
CRhinoPlugIn* findPlugIn(const std::wstring& p_name) {
  for (CRhinoPlugIn* l_plugIn : HostState::get().loaded)
    if (ON_wString(l_plugIn->PlugInName()).EqualNoCase(p_name.c_str())) return l_plugIn;
  return nullptr;
}

CRhinoPlugIn* findPlugIn(const ON_UUID& p_id) {
  for (CRhinoPlugIn* l_plugIn : HostState::get().loaded)
    if (l_plugIn->PlugInID() == p_id) return l_plugIn;
  return nullptr;
}

// Searches the enrolled plug-ins rather than the loaded ones, so it also answers while a plug-in
// is still loading. Empty means unknown or not from a library.
std::string plugInLibrary(const CRhinoPlugIn* p_plugIn) {
  for (auto const& l_entry : HostState::get().plugIns)
    if (l_entry.plugIn == p_plugIn) return l_entry.library;
  return std::string();
}

namespace {

// "a/b.so" gives "b.so"; a path without a slash comes back whole.
std::string baseName(std::string const& p_path) {
  const std::size_t l_slash = p_path.find_last_of('/');
  return l_slash == std::string::npos ? p_path : p_path.substr(l_slash + 1);
}

// Drops every registration credited to the library.
void forgetLibrary(std::string const& p_library) {
  HostState& l_state = HostState::get();
  auto& l_commands = l_state.commands;
  l_commands.erase(
      std::remove_if(l_commands.begin(), l_commands.end(),
                     [&](auto const& p_entry) { return p_entry.library == p_library; }),
      l_commands.end());
  // Menu entries name a plug-in, not a library, so this step needs the plugIns list still filled.
  auto& l_menus = l_state.plugInMenus;
  l_menus.erase(std::remove_if(l_menus.begin(), l_menus.end(),
                               [&](auto const& p_entry) {
                                 return plugInLibrary(p_entry.plugIn) == p_library;
                               }),
                l_menus.end());
  for (auto const& l_entry : l_state.plugIns)
    if (l_entry.library == p_library)
      l_state.loaded.erase(
          std::remove(l_state.loaded.begin(), l_state.loaded.end(), l_entry.plugIn),
          l_state.loaded.end());
  // Must come last: the menu and loaded-list steps above both look up the library through these
  // entries.
  auto& l_plugIns = l_state.plugIns;
  l_plugIns.erase(std::remove_if(l_plugIns.begin(), l_plugIns.end(),
                                 [&](auto const& p_entry) { return p_entry.library == p_library; }),
                  l_plugIns.end());
}

// The names the library was linked against (its DT_NEEDED entries), in order.
std::vector<std::string> neededLibraries(void* p_handle) {
  // An empty result also covers the case where the link map cannot be read, so the caller then
  // sees no dependencies.
  std::vector<std::string> l_names;
  struct link_map* l_map = nullptr;
  if (dlinfo(p_handle, RTLD_DI_LINKMAP, &l_map) != 0 || !l_map || !l_map->l_ld) return l_names;
  // The names are stored as offsets into the string table, whose entry may follow the DT_NEEDED
  // ones; hence one pass to find the table and a second to read the names. With a load address of
  // 0x5000, a table value of 0x400 becomes 0x5400, while 0x5400 stays as it is.
  ElfW(Addr) l_strings = 0;
  for (const ElfW(Dyn)* l_entry = l_map->l_ld; l_entry->d_tag != DT_NULL; ++l_entry)
    if (l_entry->d_tag == DT_STRTAB) l_strings = l_entry->d_un.d_ptr;
  if (!l_strings) return l_names;
  // Where the loader left the address unrelocated, it is an offset from the load address.
  if (l_strings < l_map->l_addr) l_strings += l_map->l_addr;
  for (const ElfW(Dyn)* l_entry = l_map->l_ld; l_entry->d_tag != DT_NULL; ++l_entry)
    if (l_entry->d_tag == DT_NEEDED)
      l_names.emplace_back(reinterpret_cast<const char*>(l_strings + l_entry->d_un.d_val));
  return l_names;
}

// Loading and saving both build the section name here, so a command finds its settings again.
// Plug-in "Tools" with command "Trim" gives "Tools\Trim".
std::string commandSection(CRhinoPlugIn& p_plugIn, CRhinoCommand& p_command) {
  return wideToUtf8(p_plugIn.PlugInName()) + "\\" + wideToUtf8(p_command.EnglishCommandName());
}

}  // namespace

std::vector<CRhinoCommand*> commandsOf(const CRhinoPlugIn* p_plugIn) {
  std::vector<CRhinoCommand*> l_list;
  const std::string l_library = plugInLibrary(p_plugIn);
  // A command counts if it names the plug-in itself or is credited to the same library. The empty
  // path is excluded, or commands without a library would match plug-ins without one.
  for (auto const& l_entry : HostState::get().commands)
    if (l_entry.command->PlugIn() == p_plugIn ||
        (!l_library.empty() && l_entry.library == l_library))
      l_list.push_back(l_entry.command);
  return l_list;
}

// On refusal the result keeps its path, but handle and plugIn are null, which is how a caller
// recognises it.
LoadedLibrary loadPlugInLibrary(std::string const& p_path) {
  HostState& l_state = HostState::get();
  LoadedLibrary l_library;
  l_library.path = p_path;
  std::string l_display = baseName(p_path);

  // The single way out for a failed load. l_display is captured by reference, so the messages use
  // the plug-in's own name once it has been read. If the plug-in gave an explanation, that comes
  // first and p_reason follows in brackets.
  auto refuse = [&](std::string const& p_reason, void* p_handle,
                    std::string const& p_told = std::string()) {
    l_state.record("plugin refused " + l_display + " " + pf::quoted(p_reason),
                   Session::RecordKind::Message);
    l_state.errorLine(p_path + ": plug-in " + l_display +
                      " refused: " + (p_told.empty() ? p_reason : p_told + " (" + p_reason + ")"));
    // Remembered so that libraries loaded later and linked against this one are refused too.
    l_state.refusedLibraries.push_back(p_path);
    // Must precede dlclose, which unmaps the commands and plug-in objects these entries point to.
    forgetLibrary(p_path);
    if (p_handle) dlclose(p_handle);
    l_state.raiseExit(3);
    l_library.handle = nullptr;
    l_library.plugIn = nullptr;
    return l_library;
  };

  // Set just for the duration of dlopen, so that objects constructed by static initialisers are
  // credited to this path; both ways out clear it again.
  l_state.loadingLibrary = p_path;
  // Taken before the load so that the applications this library adds can be told from earlier
  // ones.
  std::vector<CWinApp*> const l_appsBefore = pf::ui::applications();
  void* l_handle = nullptr;
  try {
    // RTLD_NOW makes an unresolved function fail here rather than in the middle of a later call.
    // RTLD_GLOBAL offers the library's symbols to those loaded after it.
    l_handle = dlopen(p_path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  } catch (...) {
    l_state.loadingLibrary.clear();
    reportHostError("load " + l_display, "exception during static initialisation");
    return refuse("static initialisation failed", nullptr);
  }
  l_state.loadingLibrary.clear();
  if (!l_handle) {
    // Read once and kept, because dlerror() clears the message it returns.
    const char* l_error = dlerror();
    return refuse(l_error ? l_error : "cannot be loaded", nullptr);
  }

  // A library linked against a refused plug-in would run that plug-in's code unloaded: refused.
  for (std::string const& l_needed : neededLibraries(l_handle))
    for (std::string const& l_refused : l_state.refusedLibraries)
      if (baseName(l_needed) == baseName(l_refused))
        return refuse("it needs " + baseName(l_refused) + ", a plug-in that was refused", l_handle);

  // Exports.
  using IntFunction = int (*)();
  auto l_sdk = reinterpret_cast<IntFunction>(dlsym(l_handle, "RhinoPlugInSdkVersion"));
  // The null test guards the call, and the number must match exactly: higher and lower values are
  // refused alike.
  if (!l_sdk || l_sdk() != 201103035)
    return refuse("RhinoPlugInSdkVersion is not 201103035", l_handle);
  auto l_release = reinterpret_cast<IntFunction>(dlsym(l_handle, "RhinoPlugInSdkServiceRelease"));
  if (!l_release || l_release() != 201406095)
    return refuse("RhinoPlugInSdkServiceRelease is not 201406095", l_handle);
  static const char* const s_required[] = {
      "RhinoPlugInName",
      "RhinoPlugInId",
      "RhinoPlugInVersion",
      "RhinoPlugInDeveloperOrganization",
      "RhinoPlugInDeveloperAddress",
      "RhinoPlugInDeveloperCountry",
      "RhinoPlugInDeveloperPhone",
      "RhinoPlugInDeveloperFax",
      "RhinoPlugInDeveloperEmail",
      "RhinoPlugInDeveloperWebsite",
      "RhinoPlugInUpdateURL",
  };
  // These exports are tested for presence and not called.
  for (const char* l_symbol : s_required)
    if (!dlsym(l_handle, l_symbol))
      return refuse(std::string("missing export ") + l_symbol, l_handle);

  CRhinoPlugIn* l_plugIn = nullptr;
  int l_count = 0;
  // Counts what the static initialisers enrolled under this path: none and two are both refused,
  // so l_plugIn is not null afterwards.
  for (auto const& l_entry : l_state.plugIns)
    if (l_entry.library == p_path) {
      l_plugIn = l_entry.plugIn;
      ++l_count;
    }
  if (l_count != 1)
    return refuse(l_count ? "more than one plug-in object" : "no plug-in object", l_handle);
  {
    ON_wString l_name;
    // If the call throws or the name is empty, messages go on using the file name.
    guardedCall("PlugInName " + l_display, [&] { l_name = l_plugIn->PlugInName(); });
    if (l_name.IsNotEmpty()) l_display = wideToUtf8(l_name.Std());
  }

  // The application objects the library made start before the plug-in does.
  for (CWinApp* l_app : pf::ui::applications()) {
    if (std::find(l_appsBefore.begin(), l_appsBefore.end(), l_app) != l_appsBefore.end()) continue;
    BOOL l_started = FALSE;
    // An exception and a FALSE result are treated alike: either refuses the library before
    // OnLoadPlugIn is reached.
    if (!guardedCall("InitInstance " + l_display, [&] { l_started = l_app->InitInstance(); }) ||
        !l_started)
      return refuse("InitInstance failed", l_handle);
  }

  int l_result = 0;
  // Clears earlier messages so that the reasons read after the call belong to this plug-in.
  if (l_state.session) l_state.session->clearReason();
  // An exception counts as result 0 and so leads to refusal.
  if (!guardedCall("OnLoadPlugIn " + l_display, [&] { l_result = l_plugIn->OnLoadPlugIn(); }))
    l_result = 0;
  // What the plug-in told the designer while it loaded (its alerts, its lines) are start-up
  // problems: each first line on stderr; a refusal's line names the last.
  std::vector<std::string> l_told;
  if (l_state.session) l_told = l_state.session->reasons();
  // With the messages "a" and "b" and result 0, "a" gets its own error line and "b" heads the
  // refusal line, so neither is printed twice.
  if (l_result <= 0) {
    std::string const l_last = l_told.empty() ? std::string() : l_told.back();
    if (!l_told.empty()) l_told.pop_back();
    for (std::string const& l_text : l_told)
      l_state.errorLine(p_path + ": plug-in " + l_display + ": " + l_text);
    return refuse("OnLoadPlugIn returned " + std::to_string(l_result), l_handle, l_last);
  }
  for (std::string const& l_text : l_told)
    l_state.errorLine(p_path + ": plug-in " + l_display + ": " + l_text);

  // Listed before the profile is read, so code run by LoadProfile can already find the plug-in.
  l_state.loaded.push_back(l_plugIn);
  l_state.record("plugin load " + l_display, Session::RecordKind::Message);
  l_library.handle = l_handle;
  l_library.plugIn = l_plugIn;
  l_library.name = l_display;

  // Settings go to the plug-in first and then to its commands. A failure in one of these calls is
  // reported but does not undo the load.
  if (l_state.profile) {
    CRhinoProfileContext& l_profile = *l_state.profile;
    guardedCall("LoadProfile " + l_display,
                [&] { l_plugIn->LoadProfile(l_plugIn->PlugInName(), l_profile); });
    for (CRhinoCommand* l_command : commandsOf(l_plugIn)) {
      const std::wstring l_section = utf8ToWide(commandSection(*l_plugIn, *l_command));
      guardedCall("LoadProfile " + wideToUtf8(l_section),
                  [&] { l_command->LoadProfile(l_section.c_str(), l_profile); });
    }
  }
  return l_library;
}

// Works on a refused library too: with plugIn and handle null it just purges the lists. Both are
// null at the end, so a repeated call does not close the library twice.
void unloadPlugInLibrary(LoadedLibrary& p_library) {
  HostState& l_state = HostState::get();
  CRhinoPlugIn* l_plugIn = p_library.plugIn;
  if (l_plugIn) {
    // Settings are saved before OnUnloadPlugIn, while the plug-in still has its state, and before
    // the purge below, since commandsOf() reads the registrations.
    if (l_state.profile) {
      CRhinoProfileContext& l_profile = *l_state.profile;
      for (CRhinoCommand* l_command : commandsOf(l_plugIn)) {
        const std::wstring l_section = utf8ToWide(commandSection(*l_plugIn, *l_command));
        guardedCall("SaveProfile " + wideToUtf8(l_section),
                    [&] { l_command->SaveProfile(l_section.c_str(), l_profile); });
      }
      guardedCall("SaveProfile " + p_library.name,
                  [&] { l_plugIn->SaveProfile(l_plugIn->PlugInName(), l_profile); });
    }
    guardedCall("OnUnloadPlugIn " + p_library.name, [&] { l_plugIn->OnUnloadPlugIn(); });
    l_state.record("plugin unload " + p_library.name, Session::RecordKind::Message);
  }
  forgetLibrary(p_library.path);
  if (p_library.handle) dlclose(p_library.handle);
  p_library.handle = nullptr;
  p_library.plugIn = nullptr;
}

}  // namespace pf
