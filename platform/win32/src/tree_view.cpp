/*
 * Keeps the items of a tree view, answers the TVM_ messages for them and plays a user's clicks by
 * item path. A handle is a number made of the tree's start value and the item's place, and
 * TreeItems turns it back into an item; 0 stands for no item, or for the root as a parent. Items
 * are linked by such numbers to parent, siblings and first and last child. Messages and clicks
 * both change the selection through selectItem, which notifies the parent window.
 */
#include <platform/win32/window.h>

#include "window_table.h"

#include <algorithm>

namespace pf::win32::internal {

namespace {

// Each tree's handles start at a multiple of 2^32 of their own.
std::uintptr_t g_nextRange = std::uintptr_t(1) << 32;

// Fills in what the mask asks for, and the child count whatever the mask says. An unknown handle
// leaves p_item as it was.
void fillItem(Window const& p_tree, TVITEMW& p_item) {
  TreeItem const* const l_found = p_tree.items.find(key(p_item.hItem));
  if (!l_found) return;
  TreeItem const& l_src = *l_found;
  if ((p_item.mask & TVIF_TEXT) && p_item.pszText && p_item.cchTextMax > 0) {
    // Leaves room for the ending zero, which the stored text does not have: a buffer of 4 gets
    // "Lay" from "Layers".
    std::size_t l_n =
        std::min<std::size_t>(l_src.text.size(), static_cast<std::size_t>(p_item.cchTextMax - 1));
    std::copy_n(l_src.text.begin(), l_n, p_item.pszText);
    p_item.pszText[l_n] = 0;
  }
  if (p_item.mask & TVIF_IMAGE) p_item.iImage = l_src.image;
  if (p_item.mask & TVIF_SELECTEDIMAGE) p_item.iSelectedImage = l_src.selectedImage;
  if (p_item.mask & TVIF_PARAM) p_item.lParam = l_src.param;
  p_item.cChildren = l_src.children;
}

// An item of 0 takes the selection away. An unknown item is refused.
LRESULT selectItem(HWND p_wnd, Window& p_tree, std::uintptr_t p_item) {
  if (p_item && !p_tree.items.find(p_item)) return FALSE;
  // Choosing the selected item again succeeds without a notice.
  if (p_tree.selected == p_item) return TRUE;
  NMTREEVIEWW l_notify;
  l_notify.hdr.hwndFrom = p_wnd;
  l_notify.hdr.idFrom = static_cast<UINT_PTR>(p_tree.id);
  l_notify.hdr.code = TVN_SELCHANGEDW;
  l_notify.itemOld.hItem = handle<HTREEITEM>(p_tree.selected);
  l_notify.itemNew.hItem = handle<HTREEITEM>(p_item);
  // The text is not asked for, so fillItem needs no buffer here.
  l_notify.itemOld.mask = l_notify.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
  fillItem(p_tree, l_notify.itemOld);
  fillItem(p_tree, l_notify.itemNew);
  // Set before the message is sent, so a handler that asks for the selection gets the new item.
  // Nothing reads p_tree after the send, as the handler may close the window.
  p_tree.selected = p_item;
  if (p_tree.parent)
    SendMessageW(p_tree.parent, WM_NOTIFY, static_cast<WPARAM>(p_tree.id),
                 reinterpret_cast<LPARAM>(&l_notify));
  return TRUE;
}

// Writes an item and then its children, two spaces deeper for each level, as text followed by
// [image,selectedImage]. p_item must exist.
void describe(Window const& p_tree, std::uintptr_t p_item, int p_level, std::wstring& p_out) {
  TreeItem const& l_item = *p_tree.items.find(p_item);
  p_out.append(static_cast<std::size_t>(2 * p_level), L' ');
  p_out.append(l_item.text);
  p_out +=
      L" [" + std::to_wstring(l_item.image) + L"," + std::to_wstring(l_item.selectedImage) + L"]\n";
  for (std::uintptr_t l_child = l_item.first; l_child; l_child = p_tree.items.find(l_child)->next)
    describe(p_tree, l_child, p_level + 1, p_out);
}

}  // namespace

TreeItem* TreeItems::find(std::uintptr_t p_key) {
  return const_cast<TreeItem*>(static_cast<TreeItems const*>(this)->find(p_key));
}

// The place of an item is its key minus a_first: with a_first at 2^32, the key 2^32 + 2 is place
// 2. Erased items keep their place but are no longer live, so their keys find nothing.
TreeItem const* TreeItems::find(std::uintptr_t p_key) const {
  // Key 0 ends here, as do keys from before the last clear(), which are below a_first.
  if (p_key < a_first || !a_first) return nullptr;
  std::uintptr_t const l_place = p_key - a_first;
  if (l_place >= a_count) return nullptr;
  TreeItem const& l_item = a_blocks[l_place / k_blockItems][l_place % k_blockItems];
  return l_item.live ? &l_item : nullptr;
}

// Copies a text into storage that lives until clear(), so the returned view stays good while items
// are added or erased. It has no ending zero.
std::wstring_view TreeItems::keep(std::wstring_view p_text) {
  if (p_text.empty()) return {};
  wchar_t* l_start = nullptr;
  // The shared block stays in use for later short texts.
  if (p_text.size() > k_blockText / 4) {  // a long text keeps a block of its own
    a_texts.push_back(std::unique_ptr<wchar_t[]>(new wchar_t[p_text.size()]));
    l_start = a_texts.back().get();
  } else {
    // The rest of the old block is given up; it is less than a quarter of a block, as longer texts
    // do not get here.
    if (p_text.size() > a_textLeft) {
      a_texts.push_back(std::unique_ptr<wchar_t[]>(new wchar_t[k_blockText]));
      a_textEnd = a_texts.back().get();
      a_textLeft = k_blockText;
    }
    l_start = a_textEnd;
    a_textEnd += p_text.size();
    a_textLeft -= p_text.size();
  }
  std::copy(p_text.begin(), p_text.end(), l_start);
  return std::wstring_view(l_start, p_text.size());
}

std::uintptr_t TreeItems::add(TreeItem p_item, std::wstring_view p_text, std::uintptr_t p_parent,
                              std::uintptr_t p_after) {
  // Checked first, so an unknown parent adds nothing and returns 0.
  TreeItem* const l_parent = parent(p_parent);
  if (!l_parent) return 0;
  // The sibling the item follows; 0: none, it comes first.
  std::uintptr_t l_previous = 0;
  if (p_after != key(TVI_FIRST)) {
    TreeItem const* const l_after = p_after == key(TVI_LAST) ? nullptr : find(p_after);
    // If p_after is TVI_LAST or is not a child of this parent, the item goes to the end.
    l_previous = l_after && l_after->parent == p_parent ? p_after : l_parent->last;
  }
  if (!a_first) {
    // A tree takes its range with its first item. Ranges lie 2^32 apart, so the keys of two trees
    // do not meet as long as each adds fewer items than that.
    a_first = g_nextRange;
    g_nextRange += std::uintptr_t(1) << 32;
  }
  // A new block is added when the last is full. Existing blocks do not move, so l_parent and other
  // pointers to items stay good.
  if (a_count % k_blockItems == 0) a_blocks.push_back(std::make_unique<TreeItem[]>(k_blockItems));
  std::uintptr_t const l_key = a_first + a_count;
  TreeItem& l_item = a_blocks.back()[a_count % k_blockItems];
  ++a_count;
  ++a_live;
  l_item = p_item;
  l_item.text = keep(p_text);
  // The links and count that came with p_item are overwritten from here on; only its other fields
  // are kept.
  l_item.parent = p_parent;
  l_item.first = l_item.last = 0;
  l_item.children = 0;
  l_item.live = true;
  l_item.previous = l_previous;
  // Links the item in after l_previous, or as first child. For children A and C, adding B after A
  // sets A's next to B, B's next to C and C's previous to B.
  if (l_previous) {
    TreeItem& l_before = *find(l_previous);
    l_item.next = l_before.next;
    l_before.next = l_key;
  } else {
    l_item.next = l_parent->first;
    l_parent->first = l_key;
  }
  if (l_item.next)
    find(l_item.next)->previous = l_key;
  else
    l_parent->last = l_key;
  ++l_parent->children;
  return l_key;
}

// Takes the item out of its parent's list and count. Its own links stay, and its children still
// hang on it, so drop() can walk them.
void TreeItems::unlink(TreeItem& p_item) {
  TreeItem& l_parent = *parent(p_item.parent);
  if (p_item.previous)
    find(p_item.previous)->next = p_item.next;
  else
    l_parent.first = p_item.next;
  if (p_item.next)
    find(p_item.next)->previous = p_item.previous;
  else
    l_parent.last = p_item.previous;
  --l_parent.children;
}

// Ends the item and all below it. Links to siblings and parent are not mended, so erase() must
// call unlink() first.
void TreeItems::drop(std::uintptr_t p_key) {
  TreeItem& l_item = *find(p_key);
  for (std::uintptr_t l_child = l_item.first; l_child;) {
    // Read before the child is dropped, since that wipes its links.
    std::uintptr_t const l_next = find(l_child)->next;
    drop(l_child);
    l_child = l_next;
  }
  // The place is not used again and the text stays in its block; both are given back by clear().
  l_item = TreeItem();
  l_item.live = false;
  --a_live;
}

void TreeItems::erase(std::uintptr_t p_key) {
  TreeItem* const l_item = find(p_key);
  if (!l_item) return;
  // Must come before drop(), which resets the links that unlink() needs.
  unlink(*l_item);
  drop(p_key);
}

void TreeItems::clear() {
  // Moves the start past the keys already given, so old handles do not find new items: after three
  // items, 2^32 becomes 2^32 + 3.
  if (a_first) a_first += a_count;
  a_count = 0;
  a_live = 0;
  a_root = TreeItem();
  a_blocks.clear();
  a_texts.clear();
  a_textEnd = nullptr;
  a_textLeft = 0;
}

LRESULT treeMessage(HWND p_wnd, Window& p_tree, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  switch (p_message) {
    case TVM_INSERTITEMW: {
      auto const* l_insert = reinterpret_cast<TVINSERTSTRUCTW const*>(p_lParam);
      // Null and TVI_ROOT both mean the top level, which TreeItems knows as 0.
      std::uintptr_t const l_parent =
          l_insert->hParent && l_insert->hParent != TVI_ROOT ? key(l_insert->hParent) : 0;
      TreeItem l_item;
      std::wstring_view l_text;
      if ((l_insert->item.mask & TVIF_TEXT) && l_insert->item.pszText)
        l_text = l_insert->item.pszText;
      if (l_insert->item.mask & TVIF_IMAGE) l_item.image = l_insert->item.iImage;
      if (l_insert->item.mask & TVIF_SELECTEDIMAGE)
        l_item.selectedImage = l_insert->item.iSelectedImage;
      if (l_insert->item.mask & TVIF_PARAM) l_item.param = l_insert->item.lParam;
      return static_cast<LRESULT>(
          p_tree.items.add(l_item, l_text, l_parent, key(l_insert->hInsertAfter)));
    }
    case TVM_DELETEITEM: {
      auto l_item = reinterpret_cast<HTREEITEM>(p_lParam);
      if (l_item == TVI_ROOT || !l_item) {
        p_tree.items.clear();
        p_tree.selected = 0;
        return TRUE;
      }
      if (!p_tree.items.find(key(l_item))) return FALSE;
      p_tree.items.erase(key(l_item));
      // The selected item may have been below the erased one. The selection is then dropped
      // without a notice to the parent.
      if (!p_tree.items.find(p_tree.selected)) p_tree.selected = 0;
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
      // TVGN_ROOT and TVGN_CARET do not look at the item passed in; the other relations give 0 for
      // an unknown one.
      switch (p_wParam) {
        case TVGN_ROOT:
          return static_cast<LRESULT>(p_tree.items.root().first);
        case TVGN_CARET:
          return static_cast<LRESULT>(p_tree.selected);
        case TVGN_CHILD:
          if (!l_item || reinterpret_cast<HTREEITEM>(p_lParam) == TVI_ROOT)
            return static_cast<LRESULT>(p_tree.items.root().first);
          return l_it ? static_cast<LRESULT>(l_it->first) : 0;
        case TVGN_PARENT:
          // 0 for a top-level item.
          return l_it ? static_cast<LRESULT>(l_it->parent) : 0;
        case TVGN_NEXT:
          return l_it ? static_cast<LRESULT>(l_it->next) : 0;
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
      // A mask that asks for text with a null pointer leaves the old text.
      if ((l_item->mask & TVIF_TEXT) && l_item->pszText)
        p_tree.items.setText(*l_it, l_item->pszText);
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

// Gives the whole tree as text through describe(), one top-level item after the other.
std::wstring treeText(HWND p_tree) {
  Window const& l_tree = get(p_tree);
  std::wstring l_out;
  for (std::uintptr_t l_root = l_tree.items.root().first; l_root;
       l_root = l_tree.items.find(l_root)->next)
    describe(l_tree, l_root, 0, l_out);
  return l_out;
}

HTREEITEM treeSelection(HWND p_tree) { return handle<HTREEITEM>(get(p_tree).selected); }

namespace {

// The item among the children of p_level at the path's rest from p_start: one whose text is
// the next name, else one whose text holds "/" and matches up to a "/" or the end; 0 when none.
std::uintptr_t itemUnder(TreeItems const& p_items, TreeItem const& p_level,
                         std::wstring const& p_path, std::size_t p_start) {
  // Finds the end of the next name, which is the path's end when no slash follows.
  std::size_t l_end = p_path.find(L'/', p_start);
  if (l_end == std::wstring::npos) l_end = p_path.size();
  // The first pass compares a single name, the second allows for slashes inside a text. Path "1/2
  // inch/x" first looks for "1"; then "1/2 inch" matches in the second pass, as a slash follows
  // its 8 characters, and "x" is sought below it.
  for (int l_pass = 0; l_pass < 2; ++l_pass)
    for (std::uintptr_t l_item = p_level.first; l_item; l_item = p_items.find(l_item)->next) {
      std::wstring_view const l_text = p_items.find(l_item)->text;
      std::size_t const l_after = p_start + l_text.size();
      bool const l_matches =
          l_pass == 0 ? p_path.compare(p_start, l_end - p_start, l_text) == 0
                      : l_text.find(L'/') != std::wstring::npos && l_after <= p_path.size() &&
                            p_path.compare(p_start, l_text.size(), l_text) == 0 &&
                            (l_after == p_path.size() || p_path[l_after] == L'/');
      if (!l_matches) continue;
      std::size_t const l_next = l_pass == 0 ? l_end : l_after;
      // The path is used up, so this item is the answer.
      if (l_next >= p_path.size()) return l_item;
      std::uintptr_t const l_found = itemUnder(p_items, *p_items.find(l_item), p_path, l_next + 1);
      // When the rest is not found below this item the loop goes on, so a second sibling with the
      // same text gets its turn.
      if (l_found) return l_found;
    }
  return 0;
}

// The item at the path "a/b/c" of a usable tree view, 0 when none.
std::uintptr_t itemAt(Window const* p_window, std::wstring const& p_path) {
  if (!p_window || p_window->kind != Kind::Tree || !usable(*p_window)) return 0;
  return itemUnder(p_window->items, p_window->items.root(), p_path, 0);
}

}  // namespace

// Returns false, with focus and selection untouched, if the path has no item or the tree can't be
// used.
bool userSelectTreePath(HWND p_tree, std::wstring const& p_path) {
  Window* const l_window = find(p_tree);
  std::uintptr_t const l_item = itemAt(l_window, p_path);
  if (!l_item) return false;
  SetFocus(p_tree);
  selectItem(p_tree, *l_window, l_item);
  return true;
}

bool userDoubleClickTreePath(HWND p_tree, std::wstring const& p_path) {
  // Selects first, so the parent gets TVN_SELCHANGEDW, if the selection changes, before NM_DBLCLK.
  if (!userSelectTreePath(p_tree, p_path)) return false;
  Window const* const l_window = find(p_tree);  // the selection may have closed the dialog
  // The click itself was done, so the answer is true even with no one left to notify.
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
