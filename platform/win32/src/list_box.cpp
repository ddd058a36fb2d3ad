/*
 * Answers the LB_ messages for an in-memory list box and plays a user's clicks on its items. The
 * state is in the Window: strings and chosen run in parallel, one flag for each text, so an insert
 * or erase must be made in both at the same index. listMessage returns whether it knows the
 * message and leaves the answer in p_result. The click functions change the same flags directly
 * and then tell the parent if the style has LBS_NOTIFY; changes made by message send no notice.
 */
#include <platform/win32/listbox.h>

#include "window_table.h"

#include <algorithm>

namespace pf::win32::internal {

namespace {

// True when either multiple-choice style is set; this decides which messages are refused with
// LB_ERR.
bool several(Window const& p_list) {
  return (p_list.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// Resets the flags but keeps their number, so chosen still matches strings.
void clear(Window& p_list) { std::fill(p_list.chosen.begin(), p_list.chosen.end(), false); }

}  // namespace

// The caller picks the failure code through p_error. Without a buffer only the length is returned,
// which is how LB_GETTEXTLEN uses it.
LRESULT stringAt(Window const& p_box, WPARAM p_index, LPARAM p_buffer, LRESULT p_error) {
  auto const l_index = static_cast<LONG_PTR>(p_index);
  if (!inRange(p_box, l_index)) return p_error;
  std::wstring const& l_text = p_box.strings[static_cast<std::size_t>(l_index)];
  // No buffer size is passed, so the caller must have room for the returned length plus one for
  // the ending zero.
  if (p_buffer) {
    auto* l_out = reinterpret_cast<wchar_t*>(p_buffer);
    std::copy(l_text.begin(), l_text.end(), l_out);
    l_out[l_text.size()] = 0;
  }
  return static_cast<LRESULT>(l_text.size());
}

bool listMessage(Window& p_list, UINT p_message, WPARAM p_wParam, LPARAM p_lParam,
                 LRESULT& p_result) {
  switch (p_message) {
    case LB_ADDSTRING: {
      std::wstring const l_text = p_lParam ? reinterpret_cast<wchar_t const*>(p_lParam) : L"";
      auto l_at = p_list.strings.end();
      // Sorting is by std::wstring's own order, so case counts and "Z" comes before "a". A text
      // equal to others goes after them: adding "b" to "a", "b", "c" gives index 2.
      if (p_list.style & LBS_SORT) l_at = std::upper_bound(p_list.strings.begin(), l_at, l_text);
      // Taken before the insert, which may make l_at invalid.
      auto const l_index = l_at - p_list.strings.begin();
      p_list.strings.insert(l_at, l_text);
      p_list.chosen.insert(p_list.chosen.begin() + l_index, false);
      p_result = static_cast<LRESULT>(l_index);
      return true;
    }
    case LB_INSERTSTRING: {
      // At the index (-1: the end), never sorted.
      auto l_index = static_cast<LONG_PTR>(static_cast<int>(p_wParam));
      if (l_index == -1) l_index = count(p_list);
      // An index equal to the count is allowed and appends.
      if (l_index < 0 || l_index > count(p_list)) {
        p_result = LB_ERR;
        return true;
      }
      p_list.strings.insert(p_list.strings.begin() + l_index,
                            p_lParam ? reinterpret_cast<wchar_t const*>(p_lParam) : L"");
      p_list.chosen.insert(p_list.chosen.begin() + l_index, false);
      p_result = static_cast<LRESULT>(l_index);
      return true;
    }
    case LB_DELETESTRING: {
      auto const l_index = static_cast<LONG_PTR>(p_wParam);
      if (!inRange(p_list, l_index)) {
        p_result = LB_ERR;
        return true;
      }
      p_list.strings.erase(p_list.strings.begin() + l_index);
      p_list.chosen.erase(p_list.chosen.begin() + l_index);
      // Keeps the caret on an item that exists: with three items and the caret at 2, a deletion
      // moves it to 1. When the last item goes it becomes -1, meaning none.
      if (p_list.caret >= count(p_list)) p_list.caret = count(p_list) - 1;
      // The answer is the number of items left.
      p_result = count(p_list);
      return true;
    }
    case LB_RESETCONTENT:
      p_list.strings.clear();
      p_list.chosen.clear();
      p_list.caret = p_list.anchor = -1;
      p_result = 0;
      return true;
    case LB_GETCOUNT:
      p_result = count(p_list);
      return true;
    case LB_GETTEXTLEN:
      p_result = stringAt(p_list, p_wParam, 0, LB_ERR);
      return true;
    case LB_GETTEXT:
      p_result = stringAt(p_list, p_wParam, p_lParam, LB_ERR);
      return true;
    case LB_SETSEL: {
      // Boxes of several selections only; index -1 is every item.
      if (!several(p_list)) {
        p_result = LB_ERR;
        return true;
      }
      // Here the index is in p_lParam and p_wParam is the new state, on or off.
      auto const l_index = static_cast<LONG_PTR>(p_lParam);
      // Setting every item leaves the caret where it was; setting one item moves it there.
      if (l_index == -1) {
        std::fill(p_list.chosen.begin(), p_list.chosen.end(), p_wParam != 0);
      } else if (inRange(p_list, l_index)) {
        p_list.chosen[static_cast<std::size_t>(l_index)] = p_wParam != 0;
        p_list.caret = static_cast<int>(l_index);
      } else {
        p_result = LB_ERR;
        return true;
      }
      p_result = 0;
      return true;
    }
    case LB_SETCURSEL: {
      // Boxes of one selection only; -1 clears it.
      auto const l_index = static_cast<LONG_PTR>(static_cast<int>(p_wParam));
      if (several(p_list)) {
        p_result = LB_ERR;
        return true;
      }
      // Clearing comes before the range check, so -1 takes the selection away although the answer
      // is LB_ERR. The caret is not moved in that case.
      clear(p_list);
      if (!inRange(p_list, l_index)) {
        p_result = LB_ERR;
        return true;
      }
      p_list.chosen[static_cast<std::size_t>(l_index)] = true;
      p_list.caret = static_cast<int>(l_index);
      p_result = l_index;
      return true;
    }
    case LB_GETSEL: {
      auto const l_index = static_cast<LONG_PTR>(p_wParam);
      p_result = inRange(p_list, l_index)
                     ? (p_list.chosen[static_cast<std::size_t>(l_index)] ? 1 : 0)
                     : LB_ERR;
      return true;
    }
    case LB_GETCURSEL: {
      // Several selections: the caret, as Windows answers.
      if (several(p_list)) {
        p_result = p_list.caret;
        return true;
      }
      auto const l_it = std::find(p_list.chosen.begin(), p_list.chosen.end(), true);
      p_result = l_it == p_list.chosen.end() ? LB_ERR : l_it - p_list.chosen.begin();
      return true;
    }
    case LB_GETSELCOUNT:
      p_result =
          several(p_list) ? std::count(p_list.chosen.begin(), p_list.chosen.end(), true) : LB_ERR;
      return true;
    case LB_GETSELITEMS: {
      if (!several(p_list)) {
        p_result = LB_ERR;
        return true;
      }
      auto* l_out = reinterpret_cast<int*>(p_lParam);
      LRESULT l_n = 0;
      // p_wParam is the room in the caller's array, in items. With 1, 3 and 4 chosen and room for
      // two, it writes 1 and 3 and answers 2.
      for (int l_i = 0; l_i < count(p_list) && l_n < static_cast<LRESULT>(p_wParam); ++l_i)
        if (p_list.chosen[static_cast<std::size_t>(l_i)]) l_out[l_n++] = l_i;
      p_result = l_n;
      return true;
    }
    case LB_SETCARETINDEX: {
      auto const l_index = static_cast<LONG_PTR>(static_cast<int>(p_wParam));
      if (!inRange(p_list, l_index)) {
        p_result = LB_ERR;
        return true;
      }
      p_list.caret = static_cast<int>(l_index);
      p_result = 0;
      return true;
    }
    case LB_GETCARETINDEX:
      // The answer is 0, not -1, when no item has the caret.
      p_result = p_list.caret < 0 ? 0 : p_list.caret;
      return true;
    default:
      // p_result is left untouched, so the caller must handle the message itself.
      return false;
  }
}

}  // namespace pf::win32::internal

namespace pf {
namespace win32 {

using namespace internal;

bool userClickListItem(HWND p_list, int p_index, ListClick p_click) {
  Window* l_window = find(p_list);
  if (!l_window || l_window->kind != Kind::List || !usable(*l_window) ||
      !inRange(*l_window, p_index))
    return false;
  Window& l_w = *l_window;
  SetFocus(p_list);
  auto const l_at = static_cast<std::size_t>(p_index);
  // LBS_EXTENDEDSEL wins when both styles are set, so this plain toggle is only for
  // LBS_MULTIPLESEL alone. It ignores p_click and leaves the anchor.
  if (!(l_w.style & LBS_EXTENDEDSEL) && (l_w.style & LBS_MULTIPLESEL)) {
    l_w.chosen[l_at] = !l_w.chosen[l_at];
  } else if (!(l_w.style & LBS_EXTENDEDSEL) || p_click == ListClick::Plain) {
    clear(l_w);
    l_w.chosen[l_at] = true;
    l_w.anchor = p_index;
  } else if (p_click == ListClick::Ctrl) {
    l_w.chosen[l_at] = !l_w.chosen[l_at];
    l_w.anchor = p_index;
  } else {
    // The range runs from the anchor to the clicked item in either direction, and the anchor
    // stays: with the anchor at 2, a click on 5 chooses 2 to 5, and a next one on 0 chooses 0 to
    // 2. Without an anchor only the clicked item is chosen.
    int const l_anchor = l_w.anchor < 0 ? p_index : l_w.anchor;
    clear(l_w);
    for (int l_i = std::min(l_anchor, p_index); l_i <= std::max(l_anchor, p_index); ++l_i)
      l_w.chosen[static_cast<std::size_t>(l_i)] = true;
  }
  l_w.caret = p_index;
  // Sent after flags and caret are set, so a handler that asks the box gets the new state. It is
  // sent even if the click changed nothing.
  if (l_w.style & LBS_NOTIFY) notifyParent(p_list, l_w, LBN_SELCHANGE);
  return true;
}

bool userDoubleClickListItem(HWND p_list, int p_index) {
  if (!userClickListItem(p_list, p_index)) return false;
  Window* const l_w = find(p_list);  // the click may have closed the dialog
  if (l_w && (l_w->style & LBS_NOTIFY)) notifyParent(p_list, *l_w, LBN_DBLCLK);
  return true;
}

std::vector<int> listSelection(HWND p_list) {
  Window const& l_w = get(p_list);
  std::vector<int> l_result;
  for (int l_i = 0; l_i < count(l_w); ++l_i)
    if (l_w.chosen[static_cast<std::size_t>(l_i)]) l_result.push_back(l_i);
  return l_result;
}

// Finds the first text that matches in full, including case, or returns -1.
int listFind(HWND p_list, std::wstring const& p_text) {
  Window const& l_w = get(p_list);
  auto const l_it = std::find(l_w.strings.begin(), l_w.strings.end(), p_text);
  return l_it == l_w.strings.end() ? -1 : static_cast<int>(l_it - l_w.strings.begin());
}

}  // namespace win32
}  // namespace pf
