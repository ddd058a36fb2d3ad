/*
 * Keeps menus in memory behind the HMENU interface. Registered resources act as templates:
 * LoadMenuW copies one into a fresh tree of HMENU__ nodes, and the address of each node goes into
 * liveMenus. The handle functions test a handle against that set before reading through it, so one
 * that is not in the set fails instead of being dereferenced. CMenu wraps a handle and destroys
 * the menu along with itself, while FromHandle hands out wrappers that stay in keptObjects until
 * their menu is destroyed.
 */
#include <platform/ui/menu.h>

#include <map>
#include <memory>
#include <set>

struct HMENU__ {
  struct Item {
    UINT id = 0;
    std::wstring text;
    bool separator = false;
    // Owned by this item: DestroyMenu on the containing menu destroys its popups first.
    HMENU popup = nullptr;
  };
  std::vector<Item> items;
};

namespace {

// Never destroyed: menus may be destroyed by static objects at exit.
std::map<UINT, std::vector<pf::ui::MenuItemResource>>& menuResources() {
  static auto* s_resources = new std::map<UINT, std::vector<pf::ui::MenuItemResource>>;
  return *s_resources;
}
std::set<HMENU>& liveMenus() {
  static auto* s_menus = new std::set<HMENU>;
  return *s_menus;
}
std::map<HMENU, std::unique_ptr<CMenu>>& keptObjects() {
  static auto* s_objects = new std::map<HMENU, std::unique_ptr<CMenu>>;
  return *s_objects;
}

HMENU live(HMENU p_menu) { return liveMenus().count(p_menu) ? p_menu : nullptr; }

// Recursion gives each popup its own live handle, so a popup can be queried like a top menu.
HMENU build(std::vector<pf::ui::MenuItemResource> const& p_items) {
  HMENU l_menu = new HMENU__;
  liveMenus().insert(l_menu);
  for (pf::ui::MenuItemResource const& l_resource : p_items) {
    HMENU__::Item l_item;
    l_item.id = l_resource.id;
    l_item.text = l_resource.text;
    l_item.separator = l_resource.kind == pf::ui::MenuItemResource::separator;
    if (l_resource.kind == pf::ui::MenuItemResource::popup) l_item.popup = build(l_resource.items);
    l_menu->items.push_back(l_item);
  }
  return l_menu;
}

// By position, looks just at the given menu; by command id, searches depth first, passing over
// separators and the popups' own ids. The pointer stays good until the menu holding the item is
// destroyed.
HMENU__::Item const* findItem(HMENU p_menu, UINT p_item, UINT p_flags) {
  if (!live(p_menu)) return nullptr;
  if (p_flags & MF_BYPOSITION)
    return p_item < p_menu->items.size() ? &p_menu->items[p_item] : nullptr;
  for (HMENU__::Item const& l_item : p_menu->items) {
    if (l_item.popup) {
      if (HMENU__::Item const* l_found = findItem(l_item.popup, p_item, p_flags)) return l_found;
    } else if (!l_item.separator && l_item.id == p_item) {
      return &l_item;
    }
  }
  return nullptr;
}

void collectIds(HMENU p_menu, std::vector<UINT>& p_ids) {
  for (HMENU__::Item const& l_item : p_menu->items)
    if (l_item.popup)
      collectIds(l_item.popup, p_ids);
    else if (!l_item.separator)
      p_ids.push_back(l_item.id);
}

}  // namespace

namespace pf {
namespace ui {

void registerMenuResource(UINT p_id, std::vector<MenuItemResource> p_items) {
  menuResources()[p_id] = std::move(p_items);
}
void unregisterMenuResource(UINT p_id) { menuResources().erase(p_id); }

std::vector<UINT> menuCommandIds(HMENU p_menu) {
  std::vector<UINT> l_ids;
  if (live(p_menu)) collectIds(p_menu, l_ids);
  return l_ids;
}

}  // namespace ui
}  // namespace pf

// Each successful call builds a separate tree that the caller must destroy; unregistering the
// resource later leaves it intact.
HMENU LoadMenuW(HINSTANCE, UINT p_id) {
  auto l_it = menuResources().find(p_id);
  return l_it == menuResources().end() ? nullptr : build(l_it->second);
}

BOOL IsMenu(HMENU p_menu) { return live(p_menu) != nullptr; }

BOOL DestroyMenu(HMENU p_menu) {
  if (!live(p_menu)) return FALSE;
  for (HMENU__::Item const& l_item : p_menu->items)
    if (l_item.popup) DestroyMenu(l_item.popup);
  // The handle leaves liveMenus before its kept CMenu is erased: that object's destructor calls
  // DestroyMenu again, and the nested call must find the handle dead, or the node would be deleted
  // twice.
  liveMenus().erase(p_menu);
  keptObjects().erase(p_menu);
  delete p_menu;
  return TRUE;
}

int GetMenuItemCount(HMENU p_menu) {
  return live(p_menu) ? static_cast<int>(p_menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU p_menu, int p_position) {
  if (!live(p_menu) || p_position < 0 ||
      static_cast<std::size_t>(p_position) >= p_menu->items.size())
    return static_cast<UINT>(-1);
  HMENU__::Item const& l_item = p_menu->items[static_cast<std::size_t>(p_position)];
  if (l_item.popup) return static_cast<UINT>(-1);
  return l_item.separator ? 0 : l_item.id;
}

HMENU GetSubMenu(HMENU p_menu, int p_position) {
  if (!live(p_menu) || p_position < 0 ||
      static_cast<std::size_t>(p_position) >= p_menu->items.size())
    return nullptr;
  return p_menu->items[static_cast<std::size_t>(p_position)].popup;
}

int GetMenuStringW(HMENU p_menu, UINT p_item, LPTSTR p_buffer, int p_max, UINT p_flags) {
  HMENU__::Item const* l_item = findItem(p_menu, p_item, p_flags);
  if (!l_item) return 0;
  if (p_buffer && p_max > 0) {
    // One place is kept for the terminator: with p_max 3, "Open" is copied as "Op".
    std::wstring const l_text = l_item->text.substr(0, static_cast<std::size_t>(p_max - 1));
    std::copy(l_text.begin(), l_text.end(), p_buffer);
    p_buffer[l_text.size()] = L'\0';
  }
  return static_cast<int>(l_item->text.size());
}

CMenu::CMenu() = default;

CMenu::~CMenu() {
  if (m_hMenu) ::DestroyMenu(Detach());
}

CMenu* PASCAL CMenu::FromHandle(HMENU p_menu) {
  if (!live(p_menu)) return nullptr;
  // Repeated calls for one live handle return the same object, owned by this map; callers must not
  // delete it.
  std::unique_ptr<CMenu>& l_kept = keptObjects()[p_menu];
  if (!l_kept) {
    l_kept = std::make_unique<CMenu>();
    l_kept->m_hMenu = p_menu;
  }
  return l_kept.get();
}

BOOL CMenu::LoadMenu(UINT p_id) {
  // Tested before loading, as a tree built for an occupied CMenu would have no owner.
  if (m_hMenu) return FALSE;
  return Attach(::LoadMenuW(nullptr, p_id));
}

BOOL CMenu::Attach(HMENU p_menu) {
  if (m_hMenu || !live(p_menu)) return FALSE;
  m_hMenu = p_menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU const l_menu = m_hMenu;
  m_hMenu = nullptr;
  return l_menu;
}

// Detach runs first because destroying the menu may delete this very object, if it is the one
// FromHandle keeps; nothing of it is read afterwards.
BOOL CMenu::DestroyMenu() { return m_hMenu ? ::DestroyMenu(Detach()) : FALSE; }

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int p_position) const { return ::GetMenuItemID(m_hMenu, p_position); }
CMenu* CMenu::GetSubMenu(int p_position) const {
  return FromHandle(::GetSubMenu(m_hMenu, p_position));
}
int CMenu::GetMenuString(UINT p_item, LPTSTR p_buffer, int p_max, UINT p_flags) const {
  return GetMenuStringW(m_hMenu, p_item, p_buffer, p_max, p_flags);
}
