#pragma once
// The message boxes of the stand-in: one answer "msgbox BUTTON ["CAPTION"]" from the session
// chooses a button by its name; the box is recorded with its caption, text, kind and choice.

#include <cstddef>
#include <string>
#include <vector>

namespace pf {
namespace ui {

struct MessageButton {
  wchar_t const* name;
  int result;
};

// The result of the button answered; without an answer the only button, or p_starved (then
// recorded as starved).
int askMessageBox(std::wstring const& p_text, std::wstring const& p_caption,
                  std::vector<MessageButton> const& p_buttons, char const* p_kind,
                  std::size_t p_starved);

}  // namespace ui
}  // namespace pf
