/*
 * Answers the messages of a combo box from its window record and plays a person's choice of an
 * item. The state is the list of strings and the index current, which comboMessage keeps at -1 or
 * on an existing item while strings come and go. comboMessage sends the parent no notification;
 * userChooseComboItem is the path that does. A false return from comboMessage means the message
 * was not handled here, while a refused request returns true with CB_ERR in p_result.
 */
#include <platform/win32/combobox.h>
#include <platform/win32/listbox.h>

#include "window_table.h"

#include <algorithm>

namespace pf::win32::internal {

namespace {

std::wstring textOf(LPARAM p_lParam) {
  return p_lParam ? reinterpret_cast<wchar_t const*>(p_lParam) : L"";
}

// The first item from after p_start on (wrapping; -1: from the top) whose text equals the
// text, or starts with it.
LRESULT findFrom(Window const& p_combo, WPARAM p_start, std::wstring const& p_text, bool p_exact) {
  int const l_count = count(p_combo);
  int const l_start = static_cast<int>(static_cast<INT_PTR>(p_start));
  for (int l_n = 0; l_n < l_count; ++l_n) {
    // The item at p_start itself is tried last: with 3 items and p_start 2 the order is 0, 1, 2.
    // An empty list never enters the loop, so the modulo has no zero divisor.
    int const l_i = ((l_start < 0 ? -1 : l_start) + 1 + l_n) % l_count;
    std::wstring const& l_item = p_combo.strings[static_cast<std::size_t>(l_i)];
    // compare stops at the end of a shorter item, so such an item cannot match a longer text. An
    // empty text matches the first item tried unless p_exact is set.
    if (p_exact ? l_item == p_text : l_item.compare(0, p_text.size(), p_text) == 0) return l_i;
  }
  return CB_ERR;
}

}  // namespace

bool comboMessage(Window& p_combo, UINT p_message, WPARAM p_wParam, LPARAM p_lParam,
                  LRESULT& p_result) {
  switch (p_message) {
    case CB_ADDSTRING: {
      std::wstring const l_text = textOf(p_lParam);
      auto l_at = p_combo.strings.end();
      // A text equal to existing items goes after them. The search relies on the strings being in
      // order already, and CB_INSERTSTRING places its text without regard to CBS_SORT.
      if (p_combo.style & CBS_SORT) l_at = std::upper_bound(p_combo.strings.begin(), l_at, l_text);
      auto const l_index = l_at - p_combo.strings.begin();
      p_combo.strings.insert(l_at, l_text);
      // Keeps the same item selected: with current 2, an insertion at 1 gives 3. Without a
      // selection, -1 is below every index and stays.
      if (p_combo.current >= l_index) ++p_combo.current;
      p_result = static_cast<LRESULT>(l_index);
      return true;
    }
    case CB_INSERTSTRING: {
      // Narrowed to int so that a -1 passed as 32 bits still reads as -1, which means append.
      auto l_index = static_cast<LONG_PTR>(static_cast<int>(p_wParam));
      if (l_index == -1) l_index = count(p_combo);
      if (l_index < 0 || l_index > count(p_combo)) {
        p_result = CB_ERR;
        return true;
      }
      p_combo.strings.insert(p_combo.strings.begin() + l_index, textOf(p_lParam));
      if (p_combo.current >= l_index) ++p_combo.current;
      p_result = static_cast<LRESULT>(l_index);
      return true;
    }
    case CB_DELETESTRING: {
      auto const l_index = static_cast<LONG_PTR>(p_wParam);
      if (!inRange(p_combo, l_index)) {
        p_result = CB_ERR;
        return true;
      }
      p_combo.strings.erase(p_combo.strings.begin() + l_index);
      // Deleting the selected item clears the selection; deleting an earlier one shifts it, so
      // current 3 becomes 2.
      if (p_combo.current == l_index)
        p_combo.current = -1;
      else if (p_combo.current > l_index)
        --p_combo.current;
      p_result = count(p_combo);
      return true;
    }
    case CB_RESETCONTENT:
      p_combo.strings.clear();
      p_combo.current = -1;
      p_result = 0;
      return true;
    case CB_GETCOUNT:
      p_result = count(p_combo);
      return true;
    case CB_GETCURSEL:
      p_result = p_combo.current < 0 ? CB_ERR : p_combo.current;
      return true;
    case CB_SETCURSEL: {
      // -1 clears the selection and answers CB_ERR, as an index out of range does.
      auto const l_index = static_cast<LONG_PTR>(static_cast<int>(p_wParam));
      p_combo.current = inRange(p_combo, l_index) ? static_cast<int>(l_index) : -1;
      p_result = p_combo.current < 0 ? CB_ERR : p_combo.current;
      return true;
    }
    case CB_GETLBTEXTLEN:
      p_result = stringAt(p_combo, p_wParam, 0, CB_ERR);
      return true;
    case CB_GETLBTEXT:
      p_result = stringAt(p_combo, p_wParam, p_lParam, CB_ERR);
      return true;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      p_result = findFrom(p_combo, p_wParam, textOf(p_lParam), p_message == CB_FINDSTRINGEXACT);
      return true;
    default:
      return false;
  }
}

}  // namespace pf::win32::internal

namespace pf {
namespace win32 {

using namespace internal;

bool userChooseComboItem(HWND p_combo, int p_index) {
  Window* const l_window = find(p_combo);
  if (!l_window || l_window->kind != Kind::Combo || !usable(*l_window) ||
      !inRange(*l_window, p_index))
    return false;
  SetFocus(p_combo);
  l_window->current = p_index;
  notifyParent(p_combo, *l_window, CBN_SELCHANGE);
  // The parent may destroy the combo while handling CBN_SELCHANGE, so the window is looked up
  // again before the second notification.
  if (Window const* const l_still = find(p_combo)) notifyParent(p_combo, *l_still, CBN_SELENDOK);
  return true;
}

int comboFind(HWND p_combo, std::wstring const& p_text) { return listFind(p_combo, p_text); }

std::vector<std::wstring> comboItems(HWND p_combo) { return get(p_combo).strings; }

int comboCurrent(HWND p_combo) { return get(p_combo).current; }

}  // namespace win32
}  // namespace pf
