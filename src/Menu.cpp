/*
 * Registers the plug-in's menu with the host, turns a chosen item into a scripted command and
 * shows the toolbars stored beside the plug-in file. The item ids tie two tables together:
 * MenuResource hands them to the host, and menuCommands maps the same ids to command names for
 * dispatchTWmenu. A new command item therefore needs an entry in both.
 */
#include "Menu.h"

#include <map>
#include <string>

#include <platform/afx.h>
#include <platform/win32.h>

#include "commands/Names.h"
#include "common/core/TW_error.h"

namespace tw {

namespace {

UINT const g_menuResource = 11002;

using Item = pf::ui::MenuItemResource;

Item command(UINT p_id, wchar_t const* p_text) { return Item{Item::command, p_id, p_text, {}}; }

// The menu resource of the plug-in file.
struct MenuResource {
  MenuResource() {
    // Popups and separators carry id 0 because they run no command. This popup is built first
    // since l_main nests it as its last entry.
    Item const l_catalog{
        Item::popup,
        0,
        L"Component Catalog",
        {command(32785, L"Create catalog item..."), command(32786, L"Rename catalog item..."),
         command(32787, L"Set properties..."), command(32788, L"Delete catalog item...")}};
    Item const l_main{Item::popup,
                      0,
                      L"Tubewright",
                      {command(32773, L"Create pipeline..."), command(32774, L"Add component..."),
                       command(32775, L"Change elbows..."), command(32776, L"Stretch..."),
                       command(32777, L"Slide..."), command(32778, L"Rotate..."),
                       command(32779, L"Cut..."), command(32780, L"Disconnect..."),
                       command(32781, L"Connect..."), command(32782, L"Avoidance..."),
                       command(32783, L"About"), Item{Item::separator, 0, L"", {}}, l_catalog}};
    pf::ui::registerMenuResource(g_menuResource, {l_main});
  }
  ~MenuResource() { pf::ui::unregisterMenuResource(g_menuResource); }
};
// Its constructor and destructor tie the registration to the lifetime of the module.
MenuResource g_menu;

// The command of each item.
std::map<unsigned, std::wstring> const& menuCommands() {
  // Built at the first call and then kept, so the returned reference stays valid.
  static std::map<unsigned, std::wstring> const s_table = {
      {32773, commands::names::CreatePipeline},
      {32774, commands::names::AddComponent},
      {32775, commands::names::ChangeElbows},
      {32776, commands::names::Stretch},
      {32777, commands::names::Slide},
      {32778, commands::names::Rotate},
      {32779, commands::names::Cut},
      {32780, commands::names::Disconnect},
      {32781, commands::names::Connect},
      {32782, commands::names::Avoidance},
      {32783, commands::names::About},
      {32785, commands::names::CC_CreateItem},
      {32786, commands::names::CC_RenameItem},
      {32787, commands::names::CC_SetStereotypes},
      {32788, commands::names::CC_DeleteItem},
  };
  return s_table;
}

}  // namespace

int dispatchTWmenu(unsigned p_id) {
  std::map<unsigned, std::wstring> const& l_table = menuCommands();
  auto const end = [&l_table] { return l_table.end(); };
  auto const l_it = l_table.find(p_id);
  // The id must be one of the table's keys, because the iterator is dereferenced below.
  TW_ASSERT(l_it != end());
  RhinoApp().MainWnd()->SendMessage(WM_CHAR, 33, 0);
  // In a host script "!" cancels a running command and "_" marks an English command name, so the
  // item also works in a localized host.
  std::wstring const l_script = L"!_" + l_it->second;
  RhinoApp().RunScript(l_script.c_str(), 1);
  return 1;
}

ON_wString toolbarFilePath(ON_wString const& p_plugInFile) {
  wchar_t l_drive[_MAX_DRIVE];
  wchar_t l_dir[_MAX_DIR];
  wchar_t l_name[_MAX_FNAME];
  wchar_t l_extension[_MAX_EXT];
  _wsplitpath(p_plugInFile.Array(), l_drive, l_dir, l_name, l_extension);
  ON_wString l_path;
  // _wsplitpath keeps the colon and the trailing backslash, so the parts join without separators:
  // C:\Tools\Pipe.rhp gives C:\Tools\Pipe.tb.
  l_path.Format(L"%s%s%s.tb", l_drive, l_dir, l_name);
  return l_path;
}

// Each step that fails ends the function quietly.
void loadToolbars(CRhinoPlugIn const& p_plugIn) {
  ON_wString l_file;
  if (!p_plugIn.GetPlugInFileName(l_file)) return;
  ON_wString const l_path = toolbarFilePath(l_file);
  CRhinoUiToolBarManager& l_manager = RhinoUiToolBarManager();
  if (!l_manager.ReadFile(l_path.Array(), true, true, true)) return;
  CRhinoUiToolBarCollection* const l_collection =
      l_manager.Collection(l_manager.CollectionIndex(l_path.Array(), false));
  if (!l_collection) return;
  // The names must match those in the toolbar file; one that is not found is passed over.
  for (wchar_t const* l_name : {L"Tubewright", L"Catalog"})
    if (CRhinoUiToolBar* const l_toolBar = l_collection->FindToolBar(l_name, false))
      l_manager.ShowToolBar(l_toolBar, true, false);
}

}  // namespace tw
