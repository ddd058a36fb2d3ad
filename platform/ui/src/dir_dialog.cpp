/*
 * Picks a folder from the session's queued "folder" answers instead of a window: DoModal takes
 * one, running directives if none is queued, records the outcome, and leaves the chosen path in
 * a_path.
 */
#include <platform/ui/dir_dialog.h>

#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include <optional>

CRhinoUiDirDialog::CRhinoUiDirDialog(const wchar_t* p_title, const wchar_t*,
                                     const wchar_t* p_startFolder, CWnd*)
    : a_title(p_title ? p_title : L""), a_startFolder(p_startFolder ? p_startFolder : L"") {}

CRhinoUiDirDialog::~CRhinoUiDirDialog() = default;

INT_PTR CRhinoUiDirDialog::DoModal() {
  a_path.Empty();
  pf::Session* const l_session = pf::Session::current();
  if (!l_session) return IDCANCEL;
  std::string const l_head = "folder " + pf::quoted(a_startFolder) + " -> ";
  std::optional<pf::Answer> l_answer = l_session->takeAnswer("folder");
  // None queued: the directive lines that follow may queue one.
  if (!l_answer && pf::ui::runDirectives()) l_answer = l_session->takeAnswer("folder");
  if (!l_answer) {
    l_session->record(l_head + "cancel", pf::Session::RecordKind::Message);
    l_session->starved(a_title.empty() ? a_startFolder : a_title);
    return IDCANCEL;
  }
  // An answer without words counts as cancel, which also keeps front() off an empty list.
  std::wstring l_word = l_answer->words.empty() ? L"cancel" : l_answer->words.front();
  if (l_word == L"cancel") {
    l_session->record(l_head + "cancel", pf::Session::RecordKind::Message);
    return IDCANCEL;
  }
  // The size test keeps a single quote mark from passing as both ends; the quoted answer "C:\my
  // dir" ends up as C:/my dir after the next loop.
  if (l_word.size() >= 2 && l_word.front() == L'"' && l_word.back() == L'"')
    l_word = l_word.substr(1, l_word.size() - 2);
  for (wchar_t& l_char : l_word)
    if (l_char == L'\\') l_char = L'/';
  l_session->record(l_head + pf::quoted(l_word), pf::Session::RecordKind::Message);
  a_path = l_word.c_str();
  return IDOK;
}
