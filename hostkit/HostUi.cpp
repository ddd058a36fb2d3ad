#include "hostkit/HostUi.h"

#include "common/core/convert.h"

#include <platform/session/session.h>

#include <cwctype>

namespace hostkit {
namespace detail {

namespace {

bool g_drawing = true;

bool isQuotedWord(std::wstring const& p_word) {
  return p_word.size() >= 2 && p_word.front() == L'"' && p_word.back() == L'"';
}

std::wstring unquoted(std::wstring const& p_word) {
  return isQuotedWord(p_word) ? p_word.substr(1, p_word.size() - 2) : p_word;
}

bool isNumber(std::wstring const& p_word) {
  if (p_word.empty()) return false;
  for (wchar_t l_c : p_word)
    if (!std::iswdigit(l_c)) return false;
  return true;
}

// A msgbox answer fits when it names no caption or this one.
bool fitsCaption(pf::Answer const& p_answer, std::wstring const& p_caption) {
  for (std::wstring const& l_word : p_answer.words)
    if (isQuotedWord(l_word)) return unquoted(l_word) == p_caption;
  return true;
}

int okBox(std::string const& p_captionQuoted, std::string const& p_textQuoted,
          std::wstring const& p_caption) {
  pf::Session* l_session = pf::Session::current();
  if (!l_session) return 1;
  // An OK-only box needs no answer; one addressed to it is consumed all the same.
  l_session->takeAnswer(
      "msgbox", [&](pf::Answer const& p_answer) { return fitsCaption(p_answer, p_caption); });
  l_session->record("msgbox " + p_captionQuoted + " " + p_textQuoted + " OK -> OK",
                    pf::Session::RecordKind::Message);
  return 1;
}

}  // namespace

int messageBox(std::wstring const& p_text, std::wstring const& p_caption) {
  return okBox(pf::quoted(p_caption), pf::quoted(p_text), p_caption);
}

int messageBox(std::string const& p_text, std::string const& p_caption) {
  return okBox(pf::quoted(p_caption), pf::quoted(p_text), widen(p_caption));
}

DialogRun runDialog(int p_templateId, std::wstring const& p_caption, bool p_hasCancel) {
  DialogRun l_run;
  l_run.ok = !p_hasCancel;
  pf::Session* l_session = pf::Session::current();
  if (!l_session) return l_run;
  std::wstring const l_id = std::to_wstring(p_templateId);
  auto l_fits = [&](pf::Answer const& p_answer) {
    if (p_answer.words.empty()) return true;
    std::wstring const& l_first = p_answer.words.front();
    if (isNumber(l_first)) return l_first == l_id;
    if (isQuotedWord(l_first)) return unquoted(l_first) == p_caption;
    return true;
  };
  std::string l_actions;
  std::string l_end = l_run.ok ? "ok" : "cancel";
  if (auto l_answer = l_session->takeAnswer("dialog", l_fits)) {
    std::vector<std::wstring> const& l_words = l_answer->words;
    std::size_t l_i = 0;
    if (!l_words.empty() && (isNumber(l_words[0]) || isQuotedWord(l_words[0]))) l_i = 1;
    bool l_closed = false;
    for (; l_i < l_words.size(); ++l_i) {
      std::wstring const& l_word = l_words[l_i];
      if (l_word == L"ok" || l_word == L"cancel") {
        l_run.ok = l_word == L"ok";
        l_end = narrow(l_word);
        l_closed = true;
        break;
      }
      DialogRun::Action l_action;
      l_action.verb = l_word;
      if (l_i + 1 < l_words.size()) {
        std::wstring l_target = l_words[++l_i];
        std::wstring::size_type const l_eq = l_target.find(L'=');
        if (l_eq != std::wstring::npos) {
          l_action.argument = unquoted(l_target.substr(l_eq + 1));
          l_target = l_target.substr(0, l_eq);
        }
        try {
          l_action.control = std::stoi(l_target);
        } catch (std::exception const&) {
          l_action.control = -1;
        }
      }
      l_actions += " " + narrow(l_word) + " " + std::to_string(l_action.control);
      l_run.actions.push_back(l_action);
    }
    if (!l_closed) {
      // The answer ends without closing the dialog: shut it as the user would not.
      l_run.ok = false;
      l_end = "forced";
    }
  } else if (p_hasCancel) {
    l_session->starved(L"dialog " + l_id);
  }
  l_session->record("dialog " + std::to_string(p_templateId) + " " + pf::quoted(p_caption) +
                        l_actions + " -> " + l_end,
                    pf::Session::RecordKind::Message);
  return l_run;
}

void shellExecute(std::wstring const& p_verb, std::wstring const& p_program,
                  std::wstring const& p_parameter) {
  pf::Session* l_session = pf::Session::current();
  if (!l_session) return;
  std::string const l_line =
      "shell " + narrow(p_verb) + " " + narrow(p_program) + " " + pf::quoted(p_parameter);
  l_session->record(l_line, pf::Session::RecordKind::Message);
  l_session->log(pf::Session::Log::Shell, l_line);
}

bool enableDrawing(bool p_on) {
  bool const l_previous = g_drawing;
  g_drawing = p_on;
  return l_previous;
}

bool drawingEnabled() { return g_drawing; }

bool hasViews(CRhinoDoc const&) {
  // The headless host always shows its standard view "Top".
  return true;
}

}  // namespace detail
}  // namespace hostkit
