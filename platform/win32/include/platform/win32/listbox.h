#pragma once
// List boxes: messages, styles, notifications, and what the designer does with them.
#include <platform/win32/window.h>

#include <string>
#include <vector>

#define LB_ERR (-1)
#define LB_ADDSTRING 0x0180u
#define LB_INSERTSTRING 0x0181u
#define LB_DELETESTRING 0x0182u
#define LB_RESETCONTENT 0x0184u
#define LB_SETSEL 0x0185u
#define LB_SETCURSEL 0x0186u
#define LB_GETSEL 0x0187u
#define LB_GETCURSEL 0x0188u
#define LB_GETTEXT 0x0189u
#define LB_GETTEXTLEN 0x018Au
#define LB_GETCOUNT 0x018Bu
#define LB_GETSELCOUNT 0x0190u
#define LB_GETSELITEMS 0x0191u
#define LB_SETCARETINDEX 0x019Eu
#define LB_GETCARETINDEX 0x019Fu

#define LBS_NOTIFY 0x0001u
#define LBS_SORT 0x0002u
#define LBS_MULTIPLESEL 0x0008u
#define LBS_NOINTEGRALHEIGHT 0x0100u
#define LBS_EXTENDEDSEL 0x0800u

#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

namespace pf {
namespace win32 {

// How an item is clicked: alone, with Shift (from the anchor to it) or with Ctrl (toggled).
enum class ListClick { Plain, Shift, Ctrl };

// Clicks item p_index of a list box as the designer would (the caret moves to it; a box with
// one selection selects it whatever the keys); LBN_SELCHANGE follows when the box notifies.
bool userClickListItem(HWND p_list, int p_index, ListClick p_click = ListClick::Plain);
// A plain click on the item, then LBN_DBLCLK.
bool userDoubleClickListItem(HWND p_list, int p_index);
// The selected indices, ascending, for tests.
std::vector<int> listSelection(HWND p_list);
// The index of the first item with exactly that text, -1 when none (combo boxes too).
int listFind(HWND p_list, std::wstring const& p_text);

}  // namespace win32
}  // namespace pf
