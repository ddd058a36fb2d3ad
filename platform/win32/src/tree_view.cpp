#include <platform/win32/window.h>

#include "window_table.h"

#include <algorithm>

namespace pf::win32::internal {

namespace {

// Each tree's handles start at a multiple of 2^32 of their own.
std::uintptr_t g_nextRange = std::uintptr_t(1) << 32;

void fillItem(Window const& p_tree, TVITEMW& p_item) {
  TreeItem const* const l_found = p_tree.items.find(key(p_item.hItem));
  if (!l_found) return;
  TreeItem const& l_src = *l_found;
  if ((p_item.mask & TVIF_TEXT) && p_item.pszText && p_item.cchTextMax > 0) {
    std::size_t l_n =
        std::min<std::size_t>(l_src.text.size(), static_cast<std::size_t>(p_item.cchTextMax - 1));
    std::copy_n(l_src.text.begin(), l_n, p_item.pszText);
    p_item.pszText[l_n] = 0;
  }
  if (p_item.mask & TVIF_IMAGE) p_item.iImage = l_src.image;
  if (p_item.mask & TVIF_SELECTEDIMAGE) p_item.iSelectedImage = l_src.selectedImage;
  if (p_item.mask & TVIF_PARAM) p_item.lParam = l_src.param;
  p_item.cChildren = static_cast<int>(l_src.children.size());
}

// The sibling list an item is in.
std::vector<std::uintptr_t>& siblingsOf(Window& p_tree, TreeItem const& p_item) {
  TreeItem* const l_parent = p_item.parent ? p_tree.items.find(p_item.parent) : nullptr;
  return l_parent ? l_parent->children : p_tree.roots;
}

void eraseItem(Window& p_tree, std::uintptr_t p_item) {
  TreeItem* const l_item = p_tree.items.find(p_item);
  if (!l_item) return;
  for (auto l_child : std::vector<std::uintptr_t>(l_item->children)) eraseItem(p_tree, l_child);
  auto& l_siblings = siblingsOf(p_tree, *l_item);
  l_siblings.erase(std::remove(l_siblings.begin(), l_siblings.end(), p_item), l_siblings.end());
  if (p_tree.selected == p_item) p_tree.selected = 0;
  p_tree.items.erase(p_item);
}

LRESULT selectItem(HWND p_wnd, Window& p_tree, std::uintptr_t p_item) {
  if (p_item && !p_tree.items.find(p_item)) return FALSE;
  if (p_tree.selected == p_item) return TRUE;
  NMTREEVIEWW l_notify;
  l_notify.hdr.hwndFrom = p_wnd;
  l_notify.hdr.idFrom = static_cast<UINT_PTR>(p_tree.id);
  l_notify.hdr.code = TVN_SELCHANGEDW;
  l_notify.itemOld.hItem = handle<HTREEITEM>(p_tree.selected);
  l_notify.itemNew.hItem = handle<HTREEITEM>(p_item);
  l_notify.itemOld.mask = l_notify.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
  fillItem(p_tree, l_notify.itemOld);
  fillItem(p_tree, l_notify.itemNew);
  p_tree.selected = p_item;
  if (p_tree.parent)
    SendMessageW(p_tree.parent, WM_NOTIFY, static_cast<WPARAM>(p_tree.id),
                 reinterpret_cast<LPARAM>(&l_notify));
  return TRUE;
}

void describe(Window const& p_tree, std::uintptr_t p_item, int p_level, std::wstring& p_out) {
  TreeItem const& l_item = *p_tree.items.find(p_item);
  p_out += std::wstring(static_cast<std::size_t>(2 * p_level), L' ') + l_item.text + L" [" +
           std::to_wstring(l_item.image) + L"," + std::to_wstring(l_item.selectedImage) + L"]\n";
  for (auto l_child : l_item.children) describe(p_tree, l_child, p_level + 1, p_out);
}

}  // namespace

TreeItem* TreeItems::find(std::uintptr_t p_key) {
  return const_cast<TreeItem*>(static_cast<TreeItems const*>(this)->find(p_key));
}

TreeItem const* TreeItems::find(std::uintptr_t p_key) const {
  if (p_key < a_first || !a_first) return nullptr;
  std::uintptr_t const l_place = p_key - a_first;
  if (l_place >= a_items.size()) return nullptr;
  TreeItem const& l_item = a_items[l_place];
  return l_item.live ? &l_item : nullptr;
}

std::uintptr_t TreeItems::nextKey() {
  if (!a_first) {
    a_first = g_nextRange;
    g_nextRange += std::uintptr_t(1) << 32;
  }
  return a_first + a_items.size();
}

std::uintptr_t TreeItems::add(TreeItem&& p_item) {
  std::uintptr_t const l_key = nextKey();
  a_items.push_back(std::move(p_item));
  a_items.back().live = true;
  ++a_live;
  return l_key;
}

void TreeItems::erase(std::uintptr_t p_key) {
  TreeItem* const l_item = find(p_key);
  if (!l_item) return;
  *l_item = TreeItem();
  l_item->live = false;
  --a_live;
}

void TreeItems::clear() {
  if (a_first) a_first += a_items.size();
  a_items.clear();
  a_live = 0;
}

LRESULT treeMessage(HWND p_wnd, Window& p_tree, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  switch (p_message) {
    case TVM_INSERTITEMW: {
      auto const* l_insert = reinterpret_cast<TVINSERTSTRUCTW const*>(p_lParam);
      std::uintptr_t l_parent = 0;
      std::vector<std::uintptr_t>* l_siblings = &p_tree.roots;
      if (l_insert->hParent && l_insert->hParent != TVI_ROOT) {
        l_parent = key(l_insert->hParent);
        TreeItem* const l_found = p_tree.items.find(l_parent);
        if (!l_found) return 0;
        l_siblings = &l_found->children;
      }
      TreeItem l_item;
      if ((l_insert->item.mask & TVIF_TEXT) && l_insert->item.pszText)
        l_item.text.assign(l_insert->item.pszText);
      if (l_insert->item.mask & TVIF_IMAGE) l_item.image = l_insert->item.iImage;
      if (l_insert->item.mask & TVIF_SELECTEDIMAGE)
        l_item.selectedImage = l_insert->item.iSelectedImage;
      if (l_insert->item.mask & TVIF_PARAM) l_item.param = l_insert->item.lParam;
      l_item.parent = l_parent;
      std::uintptr_t const l_key = p_tree.items.nextKey();
      // Listed before it is added: adding may move the parent's entry.
      std::vector<std::uintptr_t>& l_list = *l_siblings;
      if (l_insert->hInsertAfter == TVI_LAST) {
        l_list.push_back(l_key);
      } else if (l_insert->hInsertAfter == TVI_FIRST) {
        l_list.insert(l_list.begin(), l_key);
      } else {
        auto l_after = std::find(l_list.begin(), l_list.end(), key(l_insert->hInsertAfter));
        l_list.insert(l_after == l_list.end() ? l_list.end() : l_after + 1, l_key);
      }
      std::uintptr_t const l_added = p_tree.items.add(std::move(l_item));
      return static_cast<LRESULT>(l_added);
    }
    case TVM_DELETEITEM: {
      auto l_item = reinterpret_cast<HTREEITEM>(p_lParam);
      if (l_item == TVI_ROOT || !l_item) {
        p_tree.items.clear();
        p_tree.roots.clear();
        p_tree.selected = 0;
        return TRUE;
      }
      if (!p_tree.items.find(key(l_item))) return FALSE;
      eraseItem(p_tree, key(l_item));
      return TRUE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(p_tree.items.size());
    case TVM_SETIMAGELIST: {
      if (p_wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST l_old = p_tree.imageList;
      p_tree.imageList = reinterpret_cast<HIMAGELIST>(p_lParam);
      return reinterpret_cast<LRESULT>(l_old);
    }
    case TVM_GETIMAGELIST:
      return p_wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(p_tree.imageList) : 0;
    case TVM_GETNEXTITEM: {
      std::uintptr_t l_item = key(reinterpret_cast<void*>(p_lParam));
      TreeItem* const l_it = p_tree.items.find(l_item);
      switch (p_wParam) {
        case TVGN_ROOT:
          return p_tree.roots.empty() ? 0 : static_cast<LRESULT>(p_tree.roots.front());
        case TVGN_CARET:
          return static_cast<LRESULT>(p_tree.selected);
        case TVGN_CHILD:
          if (!l_item || reinterpret_cast<HTREEITEM>(p_lParam) == TVI_ROOT)
            return p_tree.roots.empty() ? 0 : static_cast<LRESULT>(p_tree.roots.front());
          if (!l_it || l_it->children.empty()) return 0;
          return static_cast<LRESULT>(l_it->children.front());
        case TVGN_PARENT:
          return l_it ? static_cast<LRESULT>(l_it->parent) : 0;
        case TVGN_NEXT: {
          if (!l_it) return 0;
          auto const& l_siblings = siblingsOf(p_tree, *l_it);
          auto l_pos = std::find(l_siblings.begin(), l_siblings.end(), l_item);
          return l_pos == l_siblings.end() || l_pos + 1 == l_siblings.end()
                     ? 0
                     : static_cast<LRESULT>(*(l_pos + 1));
        }
        default:
          return 0;
      }
    }
    case TVM_GETITEMW: {
      auto* l_item = reinterpret_cast<TVITEMW*>(p_lParam);
      if (!p_tree.items.find(key(l_item->hItem))) return FALSE;
      fillItem(p_tree, *l_item);
      return TRUE;
    }
    case TVM_SETITEMW: {
      auto const* l_item = reinterpret_cast<TVITEMW const*>(p_lParam);
      TreeItem* const l_it = p_tree.items.find(key(l_item->hItem));
      if (!l_it) return FALSE;
      if ((l_item->mask & TVIF_TEXT) && l_item->pszText) l_it->text = l_item->pszText;
      if (l_item->mask & TVIF_IMAGE) l_it->image = l_item->iImage;
      if (l_item->mask & TVIF_SELECTEDIMAGE) l_it->selectedImage = l_item->iSelectedImage;
      if (l_item->mask & TVIF_PARAM) l_it->param = l_item->lParam;
      return TRUE;
    }
    case TVM_SELECTITEM:
      if (p_wParam != TVGN_CARET) return FALSE;
      return selectItem(p_wnd, p_tree, key(reinterpret_cast<void*>(p_lParam)));
    default:
      return -1;  // not a tree message
  }
}

}  // namespace pf::win32::internal

namespace pf {
namespace win32 {

using namespace internal;

std::wstring treeText(HWND p_tree) {
  Window const& l_tree = get(p_tree);
  std::wstring l_out;
  for (auto l_root : l_tree.roots) describe(l_tree, l_root, 0, l_out);
  return l_out;
}

HTREEITEM treeSelection(HWND p_tree) { return handle<HTREEITEM>(get(p_tree).selected); }

namespace {

// The item at the path "a/b/c" of a usable tree view, 0 when none.
std::uintptr_t itemAt(Window const* p_window, std::wstring const& p_path) {
  if (!p_window || p_window->kind != Kind::Tree || !usable(*p_window)) return 0;
  std::vector<std::uintptr_t> const* l_level = &p_window->roots;
  std::uintptr_t l_found = 0;
  std::size_t l_start = 0;
  while (l_start <= p_path.size()) {
    std::size_t l_end = p_path.find(L'/', l_start);
    if (l_end == std::wstring::npos) l_end = p_path.size();
    std::wstring l_name = p_path.substr(l_start, l_end - l_start);
    l_found = 0;
    for (auto l_item : *l_level)
      if (p_window->items.find(l_item)->text == l_name) {
        l_found = l_item;
        break;
      }
    if (!l_found) return 0;
    l_level = &p_window->items.find(l_found)->children;
    l_start = l_end + 1;
  }
  return l_found;
}

}  // namespace

bool userSelectTreePath(HWND p_tree, std::wstring const& p_path) {
  Window* const l_window = find(p_tree);
  std::uintptr_t const l_item = itemAt(l_window, p_path);
  if (!l_item) return false;
  SetFocus(p_tree);
  selectItem(p_tree, *l_window, l_item);
  return true;
}

bool userDoubleClickTreePath(HWND p_tree, std::wstring const& p_path) {
  if (!userSelectTreePath(p_tree, p_path)) return false;
  Window const* const l_window = find(p_tree);  // the selection may have closed the dialog
  if (!l_window || !l_window->parent) return true;
  NMHDR l_notify;
  l_notify.hwndFrom = p_tree;
  l_notify.idFrom = static_cast<UINT_PTR>(l_window->id);
  l_notify.code = NM_DBLCLK;
  SendMessageW(l_window->parent, WM_NOTIFY, static_cast<WPARAM>(l_window->id),
               reinterpret_cast<LPARAM>(&l_notify));
  return true;
}

}  // namespace win32
}  // namespace pf
