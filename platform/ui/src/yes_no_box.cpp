// The host's yes/no message box.
#include <platform/ui/rhino_ui.h>

#include <vector>

#include "message_box.h"

int RhinoYesNoMessageBox(const wchar_t* p_text, const wchar_t* p_title, int p_buttons,
                         UINT p_icon) {
  static_cast<void>(p_icon);
  // A result number belongs to its label in every set: No is 3 with or without YesToAll.
  std::vector<pf::ui::MessageButton> l_buttons = {{L"Yes", 1}, {L"No", 3}};
  char const* l_kind = "YesNo";
  // Values other than 21 and 31 leave the plain Yes and No pair.
  if (p_buttons == 21) {
    l_buttons.push_back({L"Cancel", 5});
    l_kind = "YesNoCancel";
  } else if (p_buttons == 31) {
    l_buttons = {{L"Yes", 1}, {L"YesToAll", 2}, {L"No", 3}, {L"NoToAll", 4}, {L"Cancel", 5}};
    l_kind = "YesNoAll";
  }
  // Unanswered: Cancel when offered, else No.
  std::size_t const l_starved = l_buttons.size() > 2 ? l_buttons.size() - 1 : 1;
  // l_starved is a position in l_buttons, not a result: 1, 2 or 4 for two, three or five buttons.
  return pf::ui::askMessageBox(p_text ? p_text : L"", p_title ? p_title : L"", l_buttons, l_kind,
                               l_starved);
}
