#pragma once
// The process-wide table of windows, shared by the window calls, the tree view control and the
// GDI handles.
#include <platform/win32/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf::win32::internal {

enum class Kind { Dialog, Button, Static, Edit, Tree, List, Combo };

struct TreeItem {
  std::wstring_view text;  // kept by the tree's texts
  int image = 0;
  int selectedImage = 0;
  LPARAM param = 0;
  // Handles; 0 for none. The parent 0 is the root.
  std::uintptr_t parent = 0;
  std::uintptr_t previous = 0;
  std::uintptr_t next = 0;
  std::uintptr_t first = 0;  // first and last child
  std::uintptr_t last = 0;
  int children = 0;
  bool live = true;
};

// A tree view's items in insertion order, an item's handle its place after the tree's first
// handle; siblings are linked. Each tree takes its own range of handles, and a handle is never
// given twice: after a clear the numbering goes on. Items and texts are kept in blocks.
class TreeItems {
 public:
  // The live item of the handle, or null.
  TreeItem* find(std::uintptr_t p_key);
  TreeItem const* find(std::uintptr_t p_key) const;
  // The item of a parent handle: the root's links for 0, else as find.
  TreeItem* parent(std::uintptr_t p_key) { return p_key ? find(p_key) : &a_root; }
  TreeItem const& root() const { return a_root; }
  // Adds the item under p_parent (0: the root), after p_after (TVI_FIRST first; TVI_LAST, or a
  // handle that is no child of p_parent, last); the text is copied. Its handle, or 0 when
  // p_parent is no item.
  std::uintptr_t add(TreeItem p_item, std::wstring_view p_text, std::uintptr_t p_parent,
                     std::uintptr_t p_after);
  // A new text for the item.
  void setText(TreeItem& p_item, std::wstring_view p_text) { p_item.text = keep(p_text); }
  // Removes the item and its sub-items; their handles find nothing any more.
  void erase(std::uintptr_t p_key);
  void clear();
  std::size_t size() const { return a_live; }

 private:
  static std::size_t const k_blockItems = 256;
  static std::size_t const k_blockText = 4096;

  std::wstring_view keep(std::wstring_view p_text);
  void unlink(TreeItem& p_item);
  void drop(std::uintptr_t p_key);

  std::uintptr_t a_first = 0;  // the handle of the first item; 0 before the first item
  std::size_t a_count = 0;     // items added since the last clear
  std::size_t a_live = 0;
  TreeItem a_root;
  std::vector<std::unique_ptr<TreeItem[]>> a_blocks;
  std::vector<std::unique_ptr<wchar_t[]>> a_texts;
  wchar_t* a_textEnd = nullptr;  // the room left in the block of texts being filled
  std::size_t a_textLeft = 0;
};

struct Window {
  Kind kind = Kind::Dialog;
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent = nullptr;
  RECT rect;
  std::vector<HWND> children;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HFONT font = nullptr;
  // Controls.
  UINT check = BST_UNCHECKED;
  bool modified = false;
  DWORD selStart = 0;
  DWORD selEnd = 0;
  TreeItems items;
  std::uintptr_t selected = 0;
  HIMAGELIST imageList = nullptr;
  // List boxes: the strings, their selection, the caret and the anchor of Shift-clicks.
  std::vector<std::wstring> strings;
  std::vector<bool> chosen;
  int caret = -1;
  int anchor = -1;
  // Combo boxes: the strings above and the current item.
  int current = -1;
};

// Never destroyed: windows may be released by static objects at exit.
std::map<std::uintptr_t, std::unique_ptr<Window>>& windows();
// A fresh handle value; windows, fonts and image lists share the serial, never reused.
std::uintptr_t nextHandle();

inline std::uintptr_t key(void const* p_handle) {
  return reinterpret_cast<std::uintptr_t>(p_handle);
}
template <class H>
H handle(std::uintptr_t p_key) {
  return reinterpret_cast<H>(p_key);
}

// The window of a handle, or null.
Window* find(HWND p_wnd);
// The window of a handle; throws std::invalid_argument for a handle that is no window.
Window& get(HWND p_wnd);
// Sends WM_COMMAND with p_code to the window's parent.
void notifyParent(HWND p_wnd, Window const& p_window, UINT p_code);
// Enabled and visible: the user can reach it.
bool usable(Window const& p_window);

// A tree view's own messages; -1 for a message that is none of them.
LRESULT treeMessage(HWND p_wnd, Window& p_tree, UINT p_message, WPARAM p_wParam, LPARAM p_lParam);
// The number of strings of a list or combo box, and whether an index names one of them.
inline int count(Window const& p_box) { return static_cast<int>(p_box.strings.size()); }
inline bool inRange(Window const& p_box, LONG_PTR p_index) {
  return p_index >= 0 && p_index < count(p_box);
}
// The length of the string at p_index of a list or combo box, copied into the buffer when one
// is given; p_error when there is no such string.
LRESULT stringAt(Window const& p_box, WPARAM p_index, LPARAM p_buffer, LRESULT p_error);

// A list box's own messages: false for a message that is none of them.
bool listMessage(Window& p_list, UINT p_message, WPARAM p_wParam, LPARAM p_lParam,
                 LRESULT& p_result);
// A combo box's own messages: false for a message that is none of them.
bool comboMessage(Window& p_combo, UINT p_message, WPARAM p_wParam, LPARAM p_lParam,
                  LRESULT& p_result);

}  // namespace pf::win32::internal
