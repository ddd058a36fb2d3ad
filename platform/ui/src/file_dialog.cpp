/*
 * Answers file open and save prompts from the session's queued "file" answers. DoModal takes an
 * answer, turns it into a path and records it, then either returns IDOK with a_path set or, if a
 * required file is absent, notes that and tries the next answer. The loop ends at an accepted
 * path, at a cancel, or when running directives brings no further answer.
 */
#include <platform/ui/file_dialog.h>

#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include <filesystem>
#include <optional>
#include <system_error>

CRhinoUiFileDialog::CRhinoUiFileDialog(BOOL p_openFileDialog, const wchar_t* p_defaultExtension,
                                       const wchar_t* p_fileName, DWORD p_flags,
                                       const wchar_t* p_filter, CWnd*)
    : a_open(p_openFileDialog != FALSE),
      a_defaultExtension(p_defaultExtension ? p_defaultExtension : L""),
      a_fileName(p_fileName ? p_fileName : L""),
      a_flags(p_flags),
      a_filter(p_filter ? p_filter : L"") {}

CRhinoUiFileDialog::~CRhinoUiFileDialog() = default;

INT_PTR CRhinoUiFileDialog::DoModal() {
  a_path.Empty();
  pf::Session* const l_session = pf::Session::current();
  if (!l_session) return IDCANCEL;
  std::string const l_head =
      std::string(a_open ? "file open " : "file save ") + pf::quoted(a_filter) + " -> ";
  for (;;) {
    std::optional<pf::Answer> l_answer = l_session->takeAnswer("file");
    // None queued: the directive lines that follow may queue one.
    if (!l_answer && pf::ui::runDirectives()) l_answer = l_session->takeAnswer("file");
    if (!l_answer) {
      l_session->record(l_head + "cancel", pf::Session::RecordKind::Message);
      l_session->starved(a_filter);
      return IDCANCEL;
    }
    std::wstring l_word = l_answer->words.empty() ? L"cancel" : l_answer->words.front();
    if (l_word == L"cancel") {
      l_session->record(l_head + "cancel", pf::Session::RecordKind::Message);
      return IDCANCEL;
    }
    // OK on what the dialog proposes.
    if (l_word == L"ok") l_word = a_fileName;
    // Quotes go before the extension test, since a closing quote would otherwise become part of
    // the file name.
    if (l_word.size() >= 2 && l_word.front() == L'"' && l_word.back() == L'"')
      l_word = l_word.substr(1, l_word.size() - 2);
    for (wchar_t& l_char : l_word)
      if (l_char == L'\\') l_char = L'/';
    // Saving with default extension "txt" turns "plan" into "plan.txt", while "plan.v2" already
    // counts as having an extension and stays as it is.
    if (!a_open && !a_defaultExtension.empty() &&
        !std::filesystem::path(pf::wideToUtf8(l_word)).filename().has_extension())
      l_word += L"." + a_defaultExtension;
    l_session->record(l_head + pf::quoted(l_word), pf::Session::RecordKind::Message);
    // The error_code overload makes a failed lookup count as "not a regular file" rather than
    // throw.
    std::error_code l_error;
    if (!(a_flags & OFN_FILEMUSTEXIST) ||
        std::filesystem::is_regular_file(std::filesystem::path(pf::wideToUtf8(l_word)), l_error)) {
      a_path = l_word.c_str();
      return IDOK;
    }
    l_session->note("the file " + pf::wideToUtf8(l_word) + " does not exist");
  }
}
