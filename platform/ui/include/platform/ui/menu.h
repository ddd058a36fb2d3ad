#pragma once
// Menus. A library's menu resources are C++ tables registered under their ids (like its dialog
// resources); loading one builds a menu in a process-wide table of menu handles. A handle names
// its menu until DestroyMenu, which also destroys its popups; a stale handle is no menu.
//
// CMenu owns the menu it is attached to: its destructor destroys it. GetSubMenu gives a
// framework-kept object for the popup, which stays owned by its parent menu.
#include <platform/ui/object.h>

#include <string>
#include <vector>

namespace pf {
namespace ui {

// An item of a menu resource: a command (id and text), a separator, or a popup with its items.
struct MenuItemResource {
  enum Kind { command, separator, popup };
  Kind kind = command;
  UINT id = 0;
  std::wstring text;
  std::vector<MenuItemResource> items;
};
// Registers a menu (a menu bar's items) under its resource id, replacing an earlier one.
void registerMenuResource(UINT p_id, std::vector<MenuItemResource> p_items);
void unregisterMenuResource(UINT p_id);

// The command ids of a menu and its popups, depth first (separators and popups left out).
std::vector<UINT> menuCommandIds(HMENU p_menu);

}  // namespace ui
}  // namespace pf

#define MF_BYCOMMAND 0x0000u
#define MF_STRING 0x0000u
#define MF_POPUP 0x0010u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u

// A new menu from a registered resource; null when there is none.
HMENU LoadMenuW(HINSTANCE p_instance, UINT p_id);
BOOL IsMenu(HMENU p_menu);
BOOL DestroyMenu(HMENU p_menu);
// -1 for a handle that is no menu.
int GetMenuItemCount(HMENU p_menu);
// The id of the item at a position: 0 for a separator, (UINT)-1 for a popup or no item.
UINT GetMenuItemID(HMENU p_menu, int p_position);
// The popup at a position; null when the item is no popup.
HMENU GetSubMenu(HMENU p_menu, int p_position);
// The text of an item (MF_BYCOMMAND: searched in popups too, or MF_BYPOSITION) into the buffer;
// its length, 0 when there is no such item.
int GetMenuStringW(HMENU p_menu, UINT p_item, LPTSTR p_buffer, int p_max, UINT p_flags);

class CMenu : public CObject {
 public:
  CMenu();
  ~CMenu() override;
  CMenu(CMenu const&) = delete;
  CMenu& operator=(CMenu const&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  // The object kept for a handle by the framework (null for a null handle).
  static CMenu* PASCAL FromHandle(HMENU p_menu);

  // Loads the registered resource and attaches the new menu; FALSE when there is none or this
  // object holds a menu already.
  BOOL LoadMenu(UINT p_id);
  BOOL Attach(HMENU p_menu);
  HMENU Detach();
  BOOL DestroyMenu();

  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int p_position) const;
  CMenu* GetSubMenu(int p_position) const;
  int GetMenuString(UINT p_item, LPTSTR p_buffer, int p_max, UINT p_flags) const;
};
