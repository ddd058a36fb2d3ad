#include <platform/ui/rhino_ui.h>

#include <platform/on/string.h>
#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include <utility>
#include <vector>

CRhinoDialog::CRhinoDialog(UINT p_templateId, CWnd* p_parent) : CDialog(p_templateId, p_parent) {}
CRhinoDialog::~CRhinoDialog() = default;

namespace {

struct Button {
  wchar_t const* name;
  int result;
};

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

int RhinoMessageBox(const wchar_t* p_text, const wchar_t* p_caption, UINT p_flags) {
  std::wstring const l_text = p_text ? p_text : L"";
  std::wstring const l_caption = p_caption ? p_caption : L"";
  char const* l_kind = "OK";
  std::vector<Button> const l_buttons = buttonsOf(p_flags, l_kind);
  pf::Session* l_session = pf::Session::current();
  auto l_fits = [&l_caption](pf::Answer const& p_answer) {
    return p_answer.words.size() < 2 || unquote(p_answer.words[1]) == l_caption;
  };
  Button const* l_chosen = nullptr;
  while (l_session && !l_chosen) {
    std::optional<pf::Answer> l_answer = l_session->takeAnswer("msgbox", l_fits);
    // None fits a box that needs one: the directive lines that follow may queue it.
    if (!l_answer && l_buttons.size() > 1 && pf::ui::runDirectives())
      l_answer = l_session->takeAnswer("msgbox", l_fits);
    if (!l_answer) break;
    std::wstring const l_word = l_answer->words.empty() ? L"" : l_answer->words.front();
    for (Button const& l_button : l_buttons)
      if (l_word == l_button.name) l_chosen = &l_button;
    if (!l_chosen) l_session->refused(l_word, l_caption);
  }
  bool l_starved = false;
  if (!l_chosen) {
    if (l_buttons.size() == 1) {
      l_chosen = &l_buttons.front();
    } else {
      l_starved = true;
      for (Button const& l_button : l_buttons)
        if (l_button.result == IDCANCEL) l_chosen = &l_button;
      if (!l_chosen)
        for (Button const& l_button : l_buttons)
          if (l_button.result == IDNO) l_chosen = &l_button;
      if (!l_chosen) l_chosen = &l_buttons.back();
    }
  }
  if (l_session) {
    l_session->record("msgbox " + pf::quoted(l_caption) + " " + pf::quoted(l_text) + " " + l_kind +
                          " -> " + pf::wideToUtf8(l_chosen->name),
                      pf::Session::RecordKind::Message);
    if (l_starved) l_session->starved(l_caption);
  }
  return l_chosen->result;
}

int RhinoMessageBox(const char* p_text, const char* p_caption, UINT p_flags) {
  return RhinoMessageBox(pf::utf8ToWide(p_text ? p_text : "").c_str(),
                         pf::utf8ToWide(p_caption ? p_caption : "").c_str(), p_flags);
}
