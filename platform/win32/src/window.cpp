/*
 * Answers the Win32 window calls from an in-memory table that maps handle values to Window
 * records. A call turns its handle into a record through find. Messages go from SendMessageW to
 * the procedure stored in the record, which is classProc until replaced, and on to DefWindowProcW,
 * which deals with text, fonts and the messages of each control kind. The user functions at the
 * end play a person at the keyboard or mouse: they change the record first and then tell the
 * parent by WM_COMMAND. Table, last-found window, handle counter and focus are shared by the whole
 * process.
 */
#include <platform/win32/window.h>

#include "window_table.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <stdexcept>

namespace pf::win32::internal {

namespace {
// Starts above zero, so a null handle never matches an entry.
std::uintptr_t g_nextHandle = 0x1000;
// The window found last (messages come in runs to one window); handles are never reused, so it
// is forgotten only when that window goes.
std::uintptr_t g_lastKey = 0;
// Valid only while g_lastKey is not 0: DestroyWindow resets the key and leaves this pointer as it
// was, so compare the key before reading it.
Window* g_last = nullptr;
}  // namespace

// The records are held by pointer, so a Window keeps its address while others are added or
// removed; g_last and the pointers held by callers rely on that.
std::map<std::uintptr_t, std::unique_ptr<Window>>& windows() {
  static auto* l_windows = new std::map<std::uintptr_t, std::unique_ptr<Window>>();
  return *l_windows;
}

std::uintptr_t nextHandle() { return g_nextHandle++; }

// A key of 0 must not hit the shortcut, because g_lastKey uses 0 for "nothing remembered". A
// failed search leaves the remembered window in place.
Window* find(HWND p_wnd) {
  std::uintptr_t const l_key = key(p_wnd);
  if (l_key && l_key == g_lastKey) return g_last;
  auto l_it = windows().find(l_key);
  if (l_it == windows().end()) return nullptr;
  g_lastKey = l_key;
  g_last = l_it->second.get();
  return g_last;
}

// Meant for handles that have to exist, such as those in a children list; where a bad handle is an
// ordinary answer, use find.
Window& get(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  if (!l_window) throw std::invalid_argument("not a window");
  return *l_window;
}

// The low word of wParam is the control's id, the high word the code: id 5 with EN_CHANGE (0x0300)
// gives 0x03000005. The parent's procedure runs before this returns and may change or destroy
// windows, so callers finish their own changes first.
void notifyParent(HWND p_wnd, Window const& p_window, UINT p_code) {
  if (p_window.parent)
    SendMessageW(p_window.parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<unsigned>(p_window.id), p_code),
                 static_cast<LPARAM>(key(p_wnd)));
}

// Looks at the window's own style; a disabled or hidden parent is not taken into account.
bool usable(Window const& p_window) {
  return !(p_window.style & WS_DISABLED) && (p_window.style & WS_VISIBLE);
}

}  // namespace pf::win32::internal

using namespace pf::win32::internal;

namespace {

HWND g_focus = nullptr;

// Class names match in any case, so "BUTTON" is a Button. The sizes are compared first because the
// loop indexes both strings by the length of one.
bool sameClass(std::wstring const& p_a, wchar_t const* p_b) {
  std::wstring l_b(p_b);
  if (p_a.size() != l_b.size()) return false;
  for (std::size_t l_i = 0; l_i < p_a.size(); ++l_i)
    if (std::towlower(p_a[l_i]) != std::towlower(l_b[l_i])) return false;
  return true;
}

// The procedure each new window starts with. Code that replaces it gets this address back from
// SetWindowLongPtrW and can pass messages on through CallWindowProcW.
LRESULT classProc(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  return DefWindowProcW(p_wnd, p_message, p_wParam, p_lParam);
}

// Width goes in the low word and height in the high word: 200 by 100 gives 0x006400C8.
void sendSize(HWND p_wnd, Window const& p_window) {
  SendMessageW(p_wnd, WM_SIZE, 0,
               MAKELPARAM(static_cast<unsigned>(p_window.rect.right - p_window.rect.left),
                          static_cast<unsigned>(p_window.rect.bottom - p_window.rect.top)));
}

}  // namespace

// Fills a record completely before it enters the table, and sends no message while doing so. An
// unsupported class throws, whereas a parent handle that is no window gives a null result. The
// instance and the creation parameter are ignored.
HWND WINAPI CreateWindowExW(DWORD p_exStyle, LPCWSTR p_className, LPCWSTR p_windowName,
                            DWORD p_style, int p_x, int p_y, int p_width, int p_height,
                            HWND p_parent, HMENU p_menu, HINSTANCE, LPVOID) {
  std::wstring l_class = p_className ? p_className : L"";
  auto l_window = std::make_unique<Window>();
  if (sameClass(l_class, L"Button"))
    l_window->kind = Kind::Button;
  else if (sameClass(l_class, L"Static"))
    l_window->kind = Kind::Static;
  else if (sameClass(l_class, L"Edit"))
    l_window->kind = Kind::Edit;
  else if (sameClass(l_class, L"SysTreeView32"))
    l_window->kind = Kind::Tree;
  else if (sameClass(l_class, L"ListBox"))
    l_window->kind = Kind::List;
  else if (sameClass(l_class, L"ComboBox"))
    l_window->kind = Kind::Combo;
  else if (sameClass(l_class, L"#32770"))
    l_window->kind = Kind::Dialog;
  else {
    // The exception text is narrow, so characters outside ASCII are shown as '?'.
    std::string l_name;
    for (wchar_t l_c : l_class) l_name += l_c < 0x80 ? static_cast<char>(l_c) : '?';
    throw std::invalid_argument("CreateWindowExW: unsupported window class '" + l_name + "'");
  }
  // Checked before the table or the parent changes, so a refused window leaves no trace.
  if (p_parent && !find(p_parent)) return nullptr;
  l_window->className = l_class;
  l_window->text = p_windowName ? p_windowName : L"";
  l_window->style = p_style;
  l_window->exStyle = p_exStyle;
  l_window->parent = p_parent;
  // For a child window the menu argument carries the control id; other windows get id 0.
  l_window->id = (p_style & WS_CHILD) ? static_cast<int>(key(p_menu)) : 0;
  // Stored as edges relative to the parent: x 10 and width 80 give left 10 and right 90.
  l_window->rect = RECT{p_x, p_y, p_x + p_width, p_y + p_height};
  l_window->proc = &classProc;
  HWND l_wnd = handle<HWND>(nextHandle());
  // l_window is empty after the move, so from here on the window is reached by its handle.
  windows().emplace(key(l_wnd), std::move(l_window));
  // Creation order becomes sibling order, which GetWindow, GetDlgItem and the radio groups in
  // userClick depend on.
  if (p_parent) get(p_parent).children.push_back(l_wnd);
  return l_wnd;
}

// Takes the children down first, newest to oldest, then sends the window its two farewell messages
// while its record still exists, and removes the record last.
BOOL WINAPI DestroyWindow(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  if (!l_window) return FALSE;
  // A copy, because each destroyed child erases itself from the parent's own list during the loop.
  std::vector<HWND> l_children = l_window->children;
  for (auto l_it = l_children.rbegin(); l_it != l_children.rend(); ++l_it) DestroyWindow(*l_it);
  SendMessageW(p_wnd, WM_DESTROY, 0, 0);
  SendMessageW(p_wnd, WM_NCDESTROY, 0, 0);
  // The procedure may have destroyed this very window while handling the messages, which would
  // leave the old pointer dangling; hence the second search.
  l_window = find(p_wnd);
  if (!l_window) return TRUE;
  if (Window* l_parent = find(l_window->parent)) {
    auto& l_list = l_parent->children;
    l_list.erase(std::remove(l_list.begin(), l_list.end(), p_wnd), l_list.end());
  }
  if (g_focus == p_wnd) g_focus = nullptr;
  // The record is about to be freed, so the shortcut in find must forget it. A window without a
  // parent is normally still the remembered one here, as the search above found it last.
  if (g_lastKey == key(p_wnd)) g_lastKey = 0;
  windows().erase(key(p_wnd));
  return TRUE;
}

BOOL WINAPI IsWindow(HWND p_wnd) { return find(p_wnd) ? TRUE : FALSE; }

// Runs the procedure directly and returns its answer; there is no queue. A handle that is no
// window gives 0, the same as a message nobody handles.
LRESULT WINAPI SendMessageW(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  Window* l_window = find(p_wnd);
  if (!l_window) return 0;
  return CallWindowProcW(l_window->proc, p_wnd, p_message, p_wParam, p_lParam);
}

LRESULT WINAPI CallWindowProcW(WNDPROC p_proc, HWND p_wnd, UINT p_message, WPARAM p_wParam,
                               LPARAM p_lParam) {
  if (!p_proc) return 0;
  return p_proc(p_wnd, p_message, p_wParam, p_lParam);
}

// Messages common to all kinds are answered first, then those of the window's own kind. Whatever
// is left gives 0.
LRESULT WINAPI DefWindowProcW(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  Window* l_window = find(p_wnd);
  if (!l_window) return 0;
  Window& l_w = *l_window;
  switch (p_message) {
    case WM_SETTEXT:
      l_w.text = p_lParam ? reinterpret_cast<wchar_t const*>(p_lParam) : L"";
      // Text set by the program counts as unmodified and puts the caret at the start, unlike text
      // from userSetText; the parent hears EN_CHANGE in both cases.
      if (l_w.kind == Kind::Edit) {
        l_w.modified = false;
        l_w.selStart = l_w.selEnd = 0;
        notifyParent(p_wnd, l_w, EN_CHANGE);
      }
      return TRUE;
    case WM_GETTEXT: {
      // A size of 0 has no room for the terminator, and p_wParam - 1 below would wrap round to a
      // huge count.
      if (p_wParam == 0 || !p_lParam) return 0;
      auto* l_buffer = reinterpret_cast<wchar_t*>(p_lParam);
      // One place is kept for the terminator: "hello" with a size of 4 copies "hel" and returns 3.
      std::size_t l_n = std::min<std::size_t>(l_w.text.size(), p_wParam - 1);
      std::copy_n(l_w.text.begin(), l_n, l_buffer);
      l_buffer[l_n] = 0;
      return static_cast<LRESULT>(l_n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(l_w.text.size());
    case WM_SETFONT:
      l_w.font = reinterpret_cast<HFONT>(p_wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(l_w.font);
    default:
      break;
  }
  if (l_w.kind == Kind::Button) {
    if (p_message == BM_GETCHECK) return static_cast<LRESULT>(l_w.check);
    if (p_message == BM_SETCHECK) {
      l_w.check = static_cast<UINT>(p_wParam);
      return 0;
    }
  }
  if (l_w.kind == Kind::Edit) {
    switch (p_message) {
      case EM_GETMODIFY:
        return l_w.modified ? TRUE : FALSE;
      case EM_SETMODIFY:
        l_w.modified = p_wParam != 0;
        return 0;
      case EM_GETSEL:
        // Either pointer may be null. The return value packs both positions into 16-bit words, so
        // larger positions come whole only through the pointers.
        if (p_wParam) *reinterpret_cast<DWORD*>(p_wParam) = l_w.selStart;
        if (p_lParam) *reinterpret_cast<DWORD*>(p_lParam) = l_w.selEnd;
        return static_cast<LRESULT>(MAKELPARAM(l_w.selStart, l_w.selEnd));
      case EM_SETSEL: {
        auto l_size = static_cast<LONG_PTR>(l_w.text.size());
        // A negative position or one past the text means its end: with five characters, 0 and -1
        // select 0 to 5, and -1 twice puts the caret at 5.
        auto l_clamp = [l_size](LONG_PTR p_pos) {
          return static_cast<DWORD>(p_pos < 0 || p_pos > l_size ? l_size : p_pos);
        };
        l_w.selStart = l_clamp(static_cast<LONG_PTR>(p_wParam));
        l_w.selEnd = l_clamp(p_lParam);
        // Keeps selStart at or before selEnd, whichever way round the caller gave them.
        if (l_w.selStart > l_w.selEnd) std::swap(l_w.selStart, l_w.selEnd);
        return 0;
      }
      case EM_SCROLLCARET:
        return TRUE;
      default:
        break;
    }
  }
  if (l_w.kind == Kind::Tree) {
    // Here -1 means "not a tree message". Lists and combo boxes report that by a bool instead,
    // since -1 is a real answer of theirs (LB_ERR, CB_ERR).
    LRESULT l_result = treeMessage(p_wnd, l_w, p_message, p_wParam, p_lParam);
    if (l_result != -1) return l_result;
  }
  if (l_w.kind == Kind::List) {
    LRESULT l_result = 0;
    if (listMessage(l_w, p_message, p_wParam, p_lParam, l_result)) return l_result;
  }
  if (l_w.kind == Kind::Combo) {
    LRESULT l_result = 0;
    if (comboMessage(l_w, p_message, p_wParam, p_lParam, l_result)) return l_result;
  }
  return 0;
}

// An unknown index or handle gives 0, which cannot be told from a stored 0.
LONG_PTR WINAPI GetWindowLongPtrW(HWND p_wnd, int p_index) {
  Window* l_window = find(p_wnd);
  if (!l_window) return 0;
  switch (p_index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(l_window->proc);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(l_window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(l_window->exStyle);
    case GWLP_USERDATA:
      return l_window->userData;
    case GWLP_ID:
      return l_window->id;
    default:
      return 0;
  }
}

// Returns the value from before the change, which a caller replacing the procedure needs for
// chaining to the old one. An unknown index changes nothing.
LONG_PTR WINAPI SetWindowLongPtrW(HWND p_wnd, int p_index, LONG_PTR p_value) {
  Window* l_window = find(p_wnd);
  if (!l_window) return 0;
  LONG_PTR l_old = GetWindowLongPtrW(p_wnd, p_index);
  switch (p_index) {
    case GWLP_WNDPROC:
      l_window->proc = reinterpret_cast<WNDPROC>(p_value);
      break;
    case GWL_STYLE:
      l_window->style = static_cast<DWORD>(p_value);
      break;
    case GWL_EXSTYLE:
      l_window->exStyle = static_cast<DWORD>(p_value);
      break;
    case GWLP_USERDATA:
      l_window->userData = p_value;
      break;
    case GWLP_ID:
      l_window->id = static_cast<int>(p_value);
      break;
    default:
      return 0;
  }
  return l_old;
}

HWND WINAPI GetParent(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  return l_window ? l_window->parent : nullptr;
}

// Siblings are walked in creation order: start with GW_CHILD, then repeat GW_HWNDNEXT until null.
// A window without a parent has no next one, because there is no list to look in.
HWND WINAPI GetWindow(HWND p_wnd, UINT p_command) {
  Window* l_window = find(p_wnd);
  if (!l_window) return nullptr;
  if (p_command == GW_CHILD)
    return l_window->children.empty() ? nullptr : l_window->children.front();
  if (p_command == GW_HWNDNEXT) {
    Window* l_parent = find(l_window->parent);
    if (!l_parent) return nullptr;
    auto& l_list = l_parent->children;
    auto l_it = std::find(l_list.begin(), l_list.end(), p_wnd);
    return l_it == l_list.end() || l_it + 1 == l_list.end() ? nullptr : *(l_it + 1);
  }
  return nullptr;
}

// Searches direct children, not deeper ones; when ids repeat, the child created first wins.
// DestroyWindow keeps the list free of dead handles, so get does not throw here.
HWND WINAPI GetDlgItem(HWND p_dialog, int p_id) {
  Window* l_window = find(p_dialog);
  if (!l_window) return nullptr;
  for (HWND l_child : l_window->children)
    if (get(l_child).id == p_id) return l_child;
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  return l_window ? l_window->id : 0;
}

// Goes through the window's procedure, so a replaced one sees the change and may alter it.
BOOL WINAPI SetWindowTextW(HWND p_wnd, LPCWSTR p_text) {
  if (!find(p_wnd)) return FALSE;
  return static_cast<BOOL>(SendMessageW(p_wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(p_text)));
}

int WINAPI GetWindowTextW(HWND p_wnd, LPWSTR p_buffer, int p_max) {
  // A negative size would turn into an enormous unsigned one in WM_GETTEXT.
  if (p_max <= 0) return 0;
  return static_cast<int>(SendMessageW(p_wnd, WM_GETTEXT, static_cast<WPARAM>(p_max),
                                       reinterpret_cast<LPARAM>(p_buffer)));
}

// Leaves out the terminator, so a buffer for GetWindowTextW needs one more character.
int WINAPI GetWindowTextLengthW(HWND p_wnd) {
  return static_cast<int>(SendMessageW(p_wnd, WM_GETTEXTLENGTH, 0, 0));
}

// The result tells whether the window was disabled before, not whether the call succeeded.
BOOL WINAPI EnableWindow(HWND p_wnd, BOOL p_enable) {
  Window* l_window = find(p_wnd);
  if (!l_window) return FALSE;
  BOOL l_wasDisabled = (l_window->style & WS_DISABLED) ? TRUE : FALSE;
  if (p_enable)
    l_window->style &= ~WS_DISABLED;
  else
    l_window->style |= WS_DISABLED;
  return l_wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  return l_window && !(l_window->style & WS_DISABLED) ? TRUE : FALSE;
}

// Every command other than SW_HIDE just makes the window visible. The result is the earlier
// visibility.
BOOL WINAPI ShowWindow(HWND p_wnd, int p_command) {
  Window* l_window = find(p_wnd);
  if (!l_window) return FALSE;
  BOOL l_wasVisible = (l_window->style & WS_VISIBLE) ? TRUE : FALSE;
  if (p_command == SW_HIDE)
    l_window->style &= ~WS_VISIBLE;
  else
    l_window->style |= WS_VISIBLE;
  return l_wasVisible;
}

BOOL WINAPI IsWindowVisible(HWND p_wnd) {
  Window* l_window = find(p_wnd);
  return l_window && (l_window->style & WS_VISIBLE) ? TRUE : FALSE;
}

// Null clears the focus, while a handle that is no window leaves it where it was. No focus message
// is sent.
HWND WINAPI SetFocus(HWND p_wnd) {
  HWND l_old = g_focus;
  if (!p_wnd || find(p_wnd)) g_focus = p_wnd;
  return l_old;
}

HWND WINAPI GetFocus() { return find(g_focus) ? g_focus : nullptr; }

BOOL WINAPI MoveWindow(HWND p_wnd, int p_x, int p_y, int p_width, int p_height, BOOL) {
  return SetWindowPos(p_wnd, nullptr, p_x, p_y, p_width, p_height, SWP_NOZORDER);
}

// The insert-after window is ignored, so the order among siblings stays as created.
BOOL WINAPI SetWindowPos(HWND p_wnd, HWND, int p_x, int p_y, int p_width, int p_height,
                         UINT p_flags) {
  Window* l_window = find(p_wnd);
  if (!l_window) return FALSE;
  RECT& l_r = l_window->rect;
  // The size is taken before left and top move; otherwise a plain move would change it.
  LONG l_width = l_r.right - l_r.left;
  LONG l_height = l_r.bottom - l_r.top;
  bool l_resized = false;
  if (!(p_flags & SWP_NOMOVE)) {
    l_r.left = p_x;
    l_r.top = p_y;
  }
  if (!(p_flags & SWP_NOSIZE)) {
    l_resized = p_width != l_width || p_height != l_height;
    l_width = std::max(0, p_width);
    l_height = std::max(0, p_height);
  }
  l_r.right = l_r.left + l_width;
  l_r.bottom = l_r.top + l_height;
  // Sent once the rectangle is final, since the handler may read it, and l_window is not used
  // afterwards, since the handler may also destroy the window.
  if (l_resized) sendSize(p_wnd, *l_window);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND p_wnd, LPRECT p_rect) {
  Window* l_window = find(p_wnd);
  if (!l_window || !p_rect) return FALSE;
  RECT l_rect = l_window->rect;
  // Each rectangle is relative to its parent, so the origins of all ancestors are added: left 10
  // in a parent at 100 whose own parent is at 20 gives 130.
  for (Window* l_parent = find(l_window->parent); l_parent; l_parent = find(l_parent->parent)) {
    l_rect.left += l_parent->rect.left;
    l_rect.right += l_parent->rect.left;
    l_rect.top += l_parent->rect.top;
    l_rect.bottom += l_parent->rect.top;
  }
  *p_rect = l_rect;
  return TRUE;
}

// No border or caption is taken off: the client area is the full size moved to the origin.
BOOL WINAPI GetClientRect(HWND p_wnd, LPRECT p_rect) {
  Window* l_window = find(p_wnd);
  if (!l_window || !p_rect) return FALSE;
  *p_rect = RECT{0, 0, l_window->rect.right - l_window->rect.left,
                 l_window->rect.bottom - l_window->rect.top};
  return TRUE;
}

namespace pf {
namespace win32 {

WindowInfo windowInfo(HWND p_wnd) {
  Window const& l_w = get(p_wnd);
  WindowInfo l_info;
  l_info.className = l_w.className;
  l_info.text = l_w.text;
  l_info.style = l_w.style;
  l_info.id = l_w.id;
  l_info.parent = l_w.parent;
  l_info.rect = l_w.rect;
  l_info.enabled = !(l_w.style & WS_DISABLED);
  l_info.visible = (l_w.style & WS_VISIBLE) != 0;
  l_info.font = l_w.font;
  return l_info;
}

// Returns a copy, so the caller may destroy children while going through it.
std::vector<HWND> children(HWND p_wnd) { return get(p_wnd).children; }

int liveWindows() { return static_cast<int>(windows().size()); }

// The window's procedure writes its limit into l_info; the message is handled before SendMessageW
// returns, so a local structure will do.
POINT minTrackSize(HWND p_wnd) {
  MINMAXINFO l_info;
  SendMessageW(p_wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&l_info));
  return l_info.ptMinTrackSize;
}

// Plays typing into an edit control. It writes the record directly because WM_SETTEXT would clear
// the modified flag and send the caret to the start.
bool userSetText(HWND p_edit, std::wstring const& p_text, std::size_t p_caret) {
  Window* l_window = find(p_edit);
  if (!l_window || l_window->kind != Kind::Edit || !usable(*l_window)) return false;
  SetFocus(p_edit);
  std::wstring l_typed = p_text;
  if (l_window->style & ES_NUMBER) {
    std::wstring l_digits;
    for (std::size_t l_i = 0; l_i < p_text.size(); ++l_i) {
      if (std::iswdigit(p_text[l_i]))
        l_digits += p_text[l_i];
      else if (l_i < p_caret)
        --p_caret;
    }
    l_typed = l_digits;
  }
  l_window->text = l_typed;
  l_window->modified = true;
  DWORD l_caret = static_cast<DWORD>(std::min(p_caret, l_typed.size()));
  l_window->selStart = l_window->selEnd = l_caret;
  // Comes last, so a parent that reads the control in its handler finds the new text and caret.
  notifyParent(p_edit, *l_window, EN_CHANGE);
  return true;
}

// Plays a mouse click. Hidden or disabled buttons and group boxes refuse it without taking the
// focus; a plain push button keeps its check state and just notifies the parent.
bool userClick(HWND p_button) {
  Window* l_window = find(p_button);
  if (!l_window || l_window->kind != Kind::Button || !usable(*l_window)) return false;
  DWORD l_type = l_window->style & BS_TYPEMASK;
  if (l_type == BS_GROUPBOX) return false;
  SetFocus(p_button);
  if (l_type == BS_AUTOCHECKBOX) {
    l_window->check = l_window->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (l_type == BS_AUTORADIOBUTTON) {
    // The group: from the last WS_GROUP sibling at or before the button to the next one.
    if (Window* l_parent = find(l_window->parent)) {
      auto& l_list = l_parent->children;
      auto l_pos = std::find(l_list.begin(), l_list.end(), p_button);
      auto l_first = l_pos;
      while (l_first != l_list.begin() && !(get(*l_first).style & WS_GROUP)) --l_first;
      // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on B goes back to A, clears the
      // radio buttons among A, B and C, and stops at D.
      for (auto l_it = l_first; l_it != l_list.end(); ++l_it) {
        Window& l_sibling = get(*l_it);
        if (l_it != l_first && (l_sibling.style & WS_GROUP)) break;
        // The kind is tested too, because the same style bits mean something else for other
        // controls.
        if (l_sibling.kind == Kind::Button && (l_sibling.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          l_sibling.check = BST_UNCHECKED;
      }
    }
    // Has to follow the loop, which cleared this button along with its group.
    l_window->check = BST_CHECKED;
  }
  notifyParent(p_button, *l_window, BN_CLICKED);
  return true;
}

// Brings a check box or radio button to the wanted state by at most one click. A radio button
// cannot be cleared by clicking it, so that request is refused.
bool userCheck(HWND p_button, bool p_checked) {
  Window* l_window = find(p_button);
  if (!l_window || l_window->kind != Kind::Button || !usable(*l_window)) return false;
  DWORD l_type = l_window->style & BS_TYPEMASK;
  if (l_type != BS_AUTOCHECKBOX && l_type != BS_AUTORADIOBUTTON) return false;
  if (l_type == BS_AUTORADIOBUTTON && !p_checked) return false;
  // Already as wanted: success, but the parent gets no BN_CLICKED.
  if ((l_window->check == BST_CHECKED) == p_checked) return true;
  return userClick(p_button);
}

}  // namespace win32
}  // namespace pf
