#pragma once
// Windows without a screen: a process-wide table of windows with their class, style, text,
// rectangle (in the parent's client coordinates), control id, enabled and visible state, and the
// state of the standard controls (buttons, static texts, edits, tree views). Messages are
// delivered synchronously to the window's procedure; the standard controls send their
// notifications (WM_COMMAND, WM_NOTIFY) to their parent the same way.
//
// Handles are serial numbers that are never reused, so a stale handle is simply not a window.
// Screen coordinates are the sum of the offsets from the top-level window, which stands at its
// own position.
#include <platform/win32/types.h>

#include <cstddef>
#include <string>
#include <vector>

using UINT = unsigned int;
using INT = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

struct HWND__;
using HWND = HWND__*;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
struct HMENU__;
using HMENU = HMENU__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
struct HICON__;
using HICON = HICON__*;
using HANDLE = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
using LPRECT = RECT*;
struct POINT {
  LONG x = 0;
  LONG y = 0;
};

inline WORD LOWORD(std::uintptr_t p_value) { return static_cast<WORD>(p_value & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t p_value) { return static_cast<WORD>((p_value >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(unsigned p_low, unsigned p_high) {
  return static_cast<WPARAM>((p_low & 0xFFFF) | ((p_high & 0xFFFF) << 16));
}
inline LPARAM MAKELPARAM(unsigned p_low, unsigned p_high) {
  return static_cast<LPARAM>((p_low & 0xFFFF) | ((p_high & 0xFFFF) << 16));
}

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_SYSMENU 0x00080000u
#define WS_HSCROLL 0x00100000u
#define WS_VSCROLL 0x00200000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
// Dialog styles.
#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_FIXEDSYS 0x0008u
// Button styles.
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_TYPEMASK 0xFu
#define BS_MULTILINE 0x2000u
// Static styles.
#define SS_LEFT 0x0u
// Edit styles.
#define ES_AUTOHSCROLL 0x80u
#define ES_NUMBER 0x2000u  // typed characters other than digits are dropped
// Extended styles.
#define WS_EX_RIGHT 0x1000u
// Tree view styles.
#define TVS_HASBUTTONS 0x1u
#define TVS_HASLINES 0x2u
#define TVS_LINESATROOT 0x4u
#define TVS_DISABLEDRAGDROP 0x10u
#define TVS_SHOWSELALWAYS 0x20u
#define TVS_TRACKSELECT 0x200u
#define TVS_SINGLEEXPAND 0x400u
#define TVS_FULLROWSELECT 0x1000u

// Messages.
#define WM_DESTROY 0x0002u
#define WM_SIZE 0x0005u
#define WM_SETFOCUS 0x0007u
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_CLOSE 0x0010u
#define WM_GETMINMAXINFO 0x0024u
#define WM_SETFONT 0x0030u
#define WM_GETFONT 0x0031u
#define WM_NOTIFY 0x004Eu
#define WM_NCDESTROY 0x0082u
#define WM_CHAR 0x0102u
#define WM_INITDIALOG 0x0110u
#define WM_COMMAND 0x0111u
#define WM_USER 0x0400u
// Dialogs.
#define DC_HASDEFID 0x534Bu
// Buttons.
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BST_UNCHECKED 0x0u
#define BST_CHECKED 0x1u
#define BN_CLICKED 0u
// Edits.
#define EM_GETSEL 0x00B0u
#define EM_SETSEL 0x00B1u
#define EM_SCROLLCARET 0x00B7u
#define EM_GETMODIFY 0x00B8u
#define EM_SETMODIFY 0x00B9u
#define EN_CHANGE 0x0300u
// Tree views.
#define TVM_DELETEITEM 0x1101u
#define TVM_GETCOUNT 0x1105u
#define TVM_GETIMAGELIST 0x1108u
#define TVM_SETIMAGELIST 0x1109u
#define TVM_GETNEXTITEM 0x110Au
#define TVM_SELECTITEM 0x110Bu
#define TVM_INSERTITEMW 0x1132u
#define TVM_GETITEMW 0x113Eu
#define TVM_SETITEMW 0x113Fu
#define TVSIL_NORMAL 0u
#define TVGN_ROOT 0x0u
#define TVGN_NEXT 0x1u
#define TVGN_PARENT 0x3u
#define TVGN_CHILD 0x4u
#define TVGN_CARET 0x9u
#define TVIF_TEXT 0x1u
#define TVIF_IMAGE 0x2u
#define TVIF_PARAM 0x4u
#define TVIF_HANDLE 0x10u
#define TVIF_SELECTEDIMAGE 0x20u
#define TVIF_CHILDREN 0x40u
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVN_SELCHANGEDW (0u - 451u)
// Notifications common to the controls.
#define NM_DBLCLK (0u - 3u)

// Dialog results and the ids of the standard buttons.
#define IDOK 1
#define IDCANCEL 2

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOW 5
// GetWindowLongPtrW / SetWindowLongPtrW.
#define GWLP_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
// GetWindow.
#define GW_HWNDNEXT 2u
#define GW_CHILD 5u
// SetWindowPos.
#define SWP_NOSIZE 0x1u
#define SWP_NOMOVE 0x2u
#define SWP_NOZORDER 0x4u

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct TVITEMW {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};

struct TVINSERTSTRUCTW {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEMW item;
};

struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action = 0;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};

// Creation. Known classes: "Button", "Static", "Edit", "ListBox", "ComboBox", "SysTreeView32"
// and "#32770" (dialogs); any other class throws std::invalid_argument naming it. For a child
// window, p_menu is its control id.
HWND WINAPI CreateWindowExW(DWORD p_exStyle, LPCWSTR p_className, LPCWSTR p_windowName,
                            DWORD p_style, int p_x, int p_y, int p_width, int p_height,
                            HWND p_parent, HMENU p_menu, HINSTANCE p_instance, LPVOID p_param);
// Destroys the children (last first), then sends WM_DESTROY and WM_NCDESTROY.
BOOL WINAPI DestroyWindow(HWND p_wnd);
BOOL WINAPI IsWindow(HWND p_wnd);

LRESULT WINAPI SendMessageW(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam);
// The standard handling of a message by the window's class.
LRESULT WINAPI DefWindowProcW(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam);
LRESULT WINAPI CallWindowProcW(WNDPROC p_proc, HWND p_wnd, UINT p_message, WPARAM p_wParam,
                               LPARAM p_lParam);
LONG_PTR WINAPI GetWindowLongPtrW(HWND p_wnd, int p_index);
LONG_PTR WINAPI SetWindowLongPtrW(HWND p_wnd, int p_index, LONG_PTR p_value);

HWND WINAPI GetParent(HWND p_wnd);
HWND WINAPI GetWindow(HWND p_wnd, UINT p_command);
HWND WINAPI GetDlgItem(HWND p_dialog, int p_id);
int WINAPI GetDlgCtrlID(HWND p_wnd);

BOOL WINAPI SetWindowTextW(HWND p_wnd, LPCWSTR p_text);
int WINAPI GetWindowTextW(HWND p_wnd, LPWSTR p_buffer, int p_max);
int WINAPI GetWindowTextLengthW(HWND p_wnd);

BOOL WINAPI EnableWindow(HWND p_wnd, BOOL p_enable);
BOOL WINAPI IsWindowEnabled(HWND p_wnd);
BOOL WINAPI ShowWindow(HWND p_wnd, int p_command);
BOOL WINAPI IsWindowVisible(HWND p_wnd);
HWND WINAPI SetFocus(HWND p_wnd);
HWND WINAPI GetFocus();

// A change of size sends WM_SIZE (0, MAKELPARAM(width, height)).
BOOL WINAPI MoveWindow(HWND p_wnd, int p_x, int p_y, int p_width, int p_height, BOOL p_repaint);
BOOL WINAPI SetWindowPos(HWND p_wnd, HWND p_after, int p_x, int p_y, int p_width, int p_height,
                         UINT p_flags);
BOOL WINAPI GetWindowRect(HWND p_wnd, LPRECT p_rect);
BOOL WINAPI GetClientRect(HWND p_wnd, LPRECT p_rect);

// Fonts: a face and a height in tenths of a point.
HFONT WINAPI CreatePointFontW(int p_pointSize, LPCWSTR p_face);
BOOL WINAPI DeleteObject(HGDIOBJ p_object);

// Image lists hold a count of images of one size (no pixels).
HIMAGELIST WINAPI ImageList_Create(int p_width, int p_height, UINT p_flags, int p_initial,
                                   int p_grow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST p_list);
int WINAPI ImageList_GetImageCount(HIMAGELIST p_list);
BOOL WINAPI ImageList_SetImageCount(HIMAGELIST p_list, UINT p_count);
// Replaces image p_index by the icon, or appends it when p_index is -1; the index of the image,
// -1 when refused (no such list, icon or image).
int WINAPI ImageList_ReplaceIcon(HIMAGELIST p_list, int p_index, HICON p_icon);

// Icons. An icon loads from a file (LR_LOADFROMFILE, IMAGE_ICON) when the file exists; it
// remembers the file and the size asked for. Other images and resources do not load (null).
#define IMAGE_ICON 1u
#define LR_LOADFROMFILE 0x10u
#define ILC_COLOR 0x0u
#define ILC_MASK 0x1u
HANDLE WINAPI LoadImageW(HINSTANCE p_instance, LPCWSTR p_name, UINT p_type, int p_cx, int p_cy,
                         UINT p_flags);
BOOL WINAPI DestroyIcon(HICON p_icon);

// Windows have no frame headless: the window rectangle of a client rectangle is itself.
BOOL WINAPI AdjustWindowRectEx(LPRECT p_rect, DWORD p_style, BOOL p_menu, DWORD p_exStyle);

namespace pf {
namespace win32 {

// What the table knows of a window, for tests and transcripts.
struct WindowInfo {
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  int id = 0;
  HWND parent = nullptr;
  RECT rect;  // in the parent's client coordinates
  bool enabled = true;
  bool visible = false;
  HFONT font = nullptr;
};
// Throws std::invalid_argument for a handle that is not a window.
WindowInfo windowInfo(HWND p_wnd);
// The children of a window, in creation order.
std::vector<HWND> children(HWND p_wnd);
int liveWindows();

struct FontInfo {
  std::wstring face;
  int pointSize = 0;  // tenths of a point
};
FontInfo fontInfo(HFONT p_font);  // throws std::invalid_argument for an unknown font
int liveFonts();
int liveImageLists();
int liveIcons();

// What an image list holds: the size of its images and, per image, the file of its icon.
struct ImageListInfo {
  int width = 0;
  int height = 0;
  std::vector<std::wstring> icons;
};
ImageListInfo imageListInfo(HIMAGELIST p_list);  // throws std::invalid_argument when unknown

// The smallest size the window accepts when it is resized, as WM_GETMINMAXINFO answers it
// (0, 0 when the window does not answer).
POINT minTrackSize(HWND p_wnd);

// The caret and selection of an edit.
struct Selection {
  DWORD start = 0;
  DWORD end = 0;
};

// Tree view contents, for tests: one line per item, "  " per level, "name [image,selected]".
std::wstring treeText(HWND p_tree);
HTREEITEM treeSelection(HWND p_tree);

// What the designer does. Each changes the control as a person would and sends the control's
// notification to its parent; false (and no change) when the control is disabled or hidden, or
// when the action does not apply to it.
// Types p_text over the whole text of an edit, leaving the caret at p_caret (npos: the end);
// the edit takes the focus and reports itself modified. An edit of digits only (ES_NUMBER)
// drops the other characters typed.
bool userSetText(HWND p_edit, std::wstring const& p_text, std::size_t p_caret = std::wstring::npos);
// Clicks a button: automatic check boxes toggle, automatic radio buttons become the checked one
// of their group; BN_CLICKED follows.
bool userClick(HWND p_button);
// Ticks or clears a check box or radio button (a click when the state differs).
bool userCheck(HWND p_button, bool p_checked);
// Selects the item of a tree view at the path "a/b/c" (names of the items from the top).
bool userSelectTreePath(HWND p_tree, std::wstring const& p_path);
// Selects the item at the path, then double-clicks it (NM_DBLCLK).
bool userDoubleClickTreePath(HWND p_tree, std::wstring const& p_path);

}  // namespace win32
}  // namespace pf
