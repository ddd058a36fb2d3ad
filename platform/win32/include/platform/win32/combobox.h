#pragma once
// Combo boxes: messages, styles, notifications, and what the designer does with them.
#include <platform/win32/window.h>

#include <string>
#include <vector>

#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143u
#define CB_DELETESTRING 0x0144u
#define CB_GETCOUNT 0x0146u
#define CB_GETCURSEL 0x0147u
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
#define CB_FINDSTRING 0x014Cu
#define CB_SETCURSEL 0x014Eu
#define CB_FINDSTRINGEXACT 0x0158u

#define CBS_DROPDOWN 0x0002u
#define CBS_DROPDOWNLIST 0x0003u
#define CBS_SORT 0x0100u

#define CBN_SELCHANGE 1
#define CBN_SELENDOK 9

namespace pf {
namespace win32 {

// Chooses item p_index in the drop-down list of a combo box as the designer would: the item
// becomes the current one, then CBN_SELCHANGE and CBN_SELENDOK follow. False (no change) for a
// box that is disabled or hidden, or an index out of range.
bool userChooseComboItem(HWND p_combo, int p_index);
// The index of the first item with exactly that text, -1 when none.
int comboFind(HWND p_combo, std::wstring const& p_text);
// The items and the current index (-1: none), for tests.
std::vector<std::wstring> comboItems(HWND p_combo);
int comboCurrent(HWND p_combo);

}  // namespace win32
}  // namespace pf
