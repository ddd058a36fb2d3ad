/*
 * Answers message boxes from the session's queued "msgbox" answers. RhinoMessageBox turns the
 * flags into a button list and picks the button to fall back on; askMessageBox then takes answers
 * until one names a button, or uses the fallback when they run out. With a session present the box
 * is recorded along with the choice, and the chosen button's result is returned. The narrow
 * overload converts its UTF-8 texts and calls the wide one.
 */
#include <platform/ui/rhino_ui.h>

#include <platform/on/string.h>
#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include "message_box.h"

#include <utility>
#include <vector>

CRhinoDialog::CRhinoDialog(UINT p_templateId, CWnd* p_parent) : CDialog(p_templateId, p_parent) {}
CRhinoDialog::~CRhinoDialog() = default;

namespace {

using Button = pf::ui::MessageButton;

// Types without a case get a single OK button, so the list is never empty, which RhinoMessageBox
// relies on when it subtracts one from its size.
std::vector<Button> buttonsOf(UINT p_flags, char const*& p_kind) {
  switch (p_flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      p_kind = "OKCancel";
      return {{L"OK", IDOK}, {L"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      p_kind = "AbortRetryIgnore";
      return {{L"Abort", IDABORT}, {L"Retry", IDRETRY}, {L"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      p_kind = "YesNoCancel";
      return {{L"Yes", IDYES}, {L"No", IDNO}, {L"Cancel", IDCANCEL}};
    case MB_YESNO:
      p_kind = "YesNo";
      return {{L"Yes", IDYES}, {L"No", IDNO}};
    case MB_RETRYCANCEL:
      p_kind = "RetryCancel";
      return {{L"Retry", IDRETRY}, {L"Cancel", IDCANCEL}};
    default:
      p_kind = "OK";
      return {{L"OK", IDOK}};
  }
}

std::wstring unquote(std::wstring const& p_word) {
  return p_word.size() >= 2 && p_word.front() == L'"' && p_word.back() == L'"'
             ? p_word.substr(1, p_word.size() - 2)
             : p_word;
}

}  // namespace

namespace pf {
namespace ui {

int askMessageBox(std::wstring const& p_text, std::wstring const& p_caption,
                  std::vector<MessageButton> const& p_buttons, char const* p_kind,
                  std::size_t p_starved) {
  pf::Session* l_session = pf::Session::current();
  // An answer of one word fits a box with any caption; a second word, quoted or not, ties it to
  // the box with that caption.
  auto l_fits = [&p_caption](pf::Answer const& p_answer) {
    return p_answer.words.size() < 2 || unquote(p_answer.words[1]) == p_caption;
  };
  MessageButton const* l_chosen = nullptr;
  while (l_session && !l_chosen) {
    std::optional<pf::Answer> l_answer = l_session->takeAnswer("msgbox", l_fits);
    // None fits a box that needs one: the directive lines that follow may queue it.
    if (!l_answer && p_buttons.size() > 1 && pf::ui::runDirectives())
      l_answer = l_session->takeAnswer("msgbox", l_fits);
    if (!l_answer) break;
    std::wstring const l_word = l_answer->words.empty() ? L"" : l_answer->words.front();
    for (MessageButton const& l_button : p_buttons)
      if (l_word == l_button.name) l_chosen = &l_button;
    // A word matching no button, such as "yes" for "Yes", is refused and the next answer is tried.
    if (!l_chosen) l_session->refused(l_word, p_caption);
  }
  // Worked out before the fallback fills l_chosen; a single button needs no answer and so does not
  // count as starved.
  bool const l_starved = !l_chosen && p_buttons.size() > 1;
  // p_buttons must not be empty, and p_starved must be a valid index when there are several.
  if (!l_chosen) l_chosen = &p_buttons[p_buttons.size() > 1 ? p_starved : 0];
  if (l_session) {
    l_session->record("msgbox " + pf::quoted(p_caption) + " " + pf::quoted(p_text) + " " + p_kind +
                          " -> " + pf::wideToUtf8(l_chosen->name),
                      pf::Session::RecordKind::Message);
    l_session->setReason(pf::wideToUtf8(p_text));
    if (l_starved) l_session->starved(p_caption);
  }
  return l_chosen->result;
}

}  // namespace ui
}  // namespace pf

int RhinoMessageBox(const wchar_t* p_text, const wchar_t* p_caption, UINT p_flags) {
  char const* l_kind = "OK";
  std::vector<Button> const l_buttons = buttonsOf(p_flags, l_kind);
  // Unanswered: Cancel when offered, else No, else the last button.
  std::size_t l_starved = l_buttons.size() - 1;
  // The later loop wins: YesNoCancel goes from 2 to 1 for No, then back to 2 for Cancel; YesNo
  // gives 1, and AbortRetryIgnore stays at 2, Ignore.
  for (std::size_t l_i = l_buttons.size(); l_i-- > 0;)
    if (l_buttons[l_i].result == IDNO) l_starved = l_i;
  for (std::size_t l_i = l_buttons.size(); l_i-- > 0;)
    if (l_buttons[l_i].result == IDCANCEL) l_starved = l_i;
  return pf::ui::askMessageBox(p_text ? p_text : L"", p_caption ? p_caption : L"", l_buttons,
                               l_kind, l_starved);
}

int RhinoMessageBox(const char* p_text, const char* p_caption, UINT p_flags) {
  return RhinoMessageBox(pf::utf8ToWide(p_text ? p_text : "").c_str(),
                         pf::utf8ToWide(p_caption ? p_caption : "").c_str(), p_flags);
}
