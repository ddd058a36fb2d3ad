/*
 * Carries out the application object's calls against the shared host state: printed text and
 * status bar panes become session entries, and the active document and view are looked up there.
 * Script text runs on the session's own stack of token streams. RunScript first decides whether to
 * refuse, postpone or run, then pushes a quiet level and a stream, and takes both off again
 * whether the runner returns or throws.
 */
#include <platform/host/app.h>

#include "host_state.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/script.h>
#include <platform/host/view.h>
#include <platform/on/string.h>
#include <platform/ui/wnd.h>

#include <cstdarg>

namespace pf {
namespace {

// Records one message per line. "a\nb\n" gives "a" and "b": after the second line the start is 4,
// the text's size, so the final newline adds no empty message, while a blank line in the middle is
// recorded as one. Empty text records nothing.
void printText(std::wstring const& p_text) {
  std::size_t l_start = 0;
  while (l_start < p_text.size()) {
    std::size_t l_end = p_text.find(L'\n', l_start);
    if (l_end == std::wstring::npos) l_end = p_text.size();
    HostState::get().record("print " + pf::quoted(p_text.substr(l_start, l_end - l_start)),
                            Session::RecordKind::Message);
    // Done on the first pass only, with the whole text, so a message of several lines stays one
    // reason.
    if (l_start == 0 && HostState::get().session)
      HostState::get().session->setReason(pf::wideToUtf8(p_text));
    l_start = l_end + 1;
  }
}

}  // namespace

}  // namespace pf

CRhinoApp& RhinoApp() {
  // Allocated and never deleted, so the reference stays valid even while static objects are
  // destroyed at exit.
  static CRhinoApp* s_app = new CRhinoApp;
  return *s_app;
}

CRhinoDoc* CRhinoApp::ActiveDoc() const { return pf::activeDocument(); }

CRhinoAppSettings& CRhinoApp::AppSettings() const { return pf::HostState::get().appSettings; }

void CRhinoApp::Print(const wchar_t* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  std::wstring l_text;
  pf::formatText(l_text, p_format, l_args);
  va_end(l_args);
  pf::printText(l_text);
}

void CRhinoApp::Print(const char* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  std::wstring l_text;
  pf::formatText(l_text, p_format, l_args);
  va_end(l_args);
  pf::printText(l_text);
}

void CRhinoApp::SetStatusBarMessagePane(const wchar_t* p_text) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status,
                   "message " + pf::quoted(std::wstring(p_text ? p_text : L"")));
}

void CRhinoApp::SetStatusBarNumberPane(double p_number) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status, "number " + pf::numberText(p_number));
}

void CRhinoApp::SetStatusBarDistancePane(double p_distance, bool p_showUnits) {
  if (pf::Session* l_session = pf::HostState::get().session)
    l_session->log(pf::Session::Log::Status,
                   "distance " + pf::numberText(p_distance) + (p_showUnits ? " units" : ""));
}

int CRhinoApp::ExeVersion() const { return pf::HostState::get().exeVersion; }
int CRhinoApp::SdkVersion() const { return pf::HostState::get().sdkVersion; }

bool CRhinoApp::InCommand() const { return !pf::HostState::get().commandStack.empty(); }

CRhinoView* CRhinoApp::ActiveView() const {
  // Null stands for the standard view, which is why SetActiveView stores null for it.
  CRhinoView* l_view = pf::HostState::get().activeView;
  return l_view ? l_view : &pf::activeView();
}

bool CRhinoApp::SetActiveView(CRhinoView* p_view) {
  pf::HostState& l_state = pf::HostState::get();
  if (p_view == &pf::activeView()) {
    l_state.activeView = nullptr;
    return true;
  }
  CRhinoDoc* l_doc = l_state.activeDocument;
  if (!p_view || !l_doc) return false;
  ON_SimpleArray<CRhinoView*> l_pages;
  l_doc->GetViewList(l_pages, false, true);
  // The pointer is only compared with the active document's views, so a page of another document
  // is refused.
  for (int l_i = 0; l_i < l_pages.Count(); ++l_i)
    if (l_pages[l_i] == p_view) {
      l_state.activeView = p_view;
      return true;
    }
  return false;
}

bool CRhinoApp::RunScript(const wchar_t* p_script, int p_echoMode) {
  pf::HostState& l_state = pf::HostState::get();
  pf::Session* l_session = l_state.session;
  if (!l_session || !l_state.running || !pf::activeDocument()) return false;
  const bool l_closed = !l_state.commandStack.empty();
  if (l_closed && l_state.menuCommand) {
    // The script is queued with its echo mode, and true here means accepted, not yet run.
    l_state.postedScripts.push_back({p_script ? p_script : L"", p_echoMode});
    return true;
  }
  // The host's own commands let their event handlers run scripts (an insert at end-open).
  if (l_closed && !dynamic_cast<CRhinoScriptCommand*>(l_state.commandStack.back()) &&
      !pf::commandLibrary(l_state.commandStack.back()).empty()) {
    l_session->note(
        "RunScript refused: " + pf::wideToUtf8(l_state.commandStack.back()->EnglishCommandName()) +
        " is not a script command");
    return false;
  }
  std::wstring l_text = p_script ? p_script : L"";
  if (l_closed) {
    std::size_t l_first = l_text.find_first_not_of(L" \t\r\n");
    // Within a command, a "!" standing alone is dropped: "! _Line" becomes " _Line", but "!_Line"
    // is left for the command name parser.
    if (l_first != std::wstring::npos && l_text[l_first] == L'!' &&
        (l_first + 1 == l_text.size() || l_text[l_first + 1] == L' ' ||
         l_text[l_first + 1] == L'\t' || l_text[l_first + 1] == L'\n'))
      l_text.erase(0, l_first + 1);
  }
  if (p_echoMode != 0) {
    l_session->record("script " + pf::quoted(p_script ? std::wstring(p_script) : std::wstring()));
  }
  // Pushed in both echo modes, so the popQuiet on either way out always has its partner.
  l_session->pushQuiet(p_echoMode == 0);
  // Streams above this depth are popped afterwards, which makes the caller's stream the innermost
  // again even when the run stopped early.
  const std::size_t l_depth = l_session->depth();
  l_session->push(std::make_unique<pf::TokenStream>(
      "script", pf::wideToUtf8(l_text),
      l_closed ? pf::TokenStream::Kind::Closed : pf::TokenStream::Kind::Typed));
  bool l_ok = false;
  try {
    l_ok = pf::ScriptRunner::runStream(*l_session);
  } catch (...) {
    while (l_session->depth() > l_depth) l_session->pop();
    l_session->popQuiet();
    throw;
  }
  while (l_session->depth() > l_depth) l_session->pop();
  l_session->popQuiet();
  return l_ok;
}
