/*
 * Answers the shell calls for choosing a folder and opening a file from the current session,
 * without showing a window. The folder picker takes a queued answer, records the outcome and
 * returns a heap-allocated item. The path functions copy the path out of such an item, and
 * CoTaskMemFree deletes it. Opening a file only records and logs a line.
 */
#include <platform/ui/shell.h>

#include <platform/on/string.h>
#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include <algorithm>
#include <cwchar>
#include <string>

// A folder item holds its path.
struct ITEMIDLIST {
  std::wstring path;
};

// The caller owns the returned item and must pass it to CoTaskMemFree. Without a session, an
// answer or a folder, the result is null.
PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(BROWSEINFOW* p_info) {
  pf::Session* l_session = pf::Session::current();
  std::string l_head = "folder " + pf::quoted(std::wstring());
  std::optional<pf::Answer> l_answer;
  if (l_session) l_answer = l_session->takeAnswer("folder");
  // None queued: the directive lines that follow may queue one.
  if (l_session && !l_answer && pf::ui::runDirectives()) l_answer = l_session->takeAnswer("folder");
  if (!l_answer) {
    if (l_session) {
      l_session->record(l_head + " -> cancel", pf::Session::RecordKind::Message);
      l_session->starved(p_info && p_info->lpszTitle ? p_info->lpszTitle : L"");
    }
    return nullptr;
  }
  std::wstring l_word = l_answer->words.empty() ? L"cancel" : l_answer->words.front();
  if (l_word == L"cancel") {
    if (l_session) l_session->record(l_head + " -> cancel", pf::Session::RecordKind::Message);
    return nullptr;
  }
  // The size check keeps a lone quote from counting as both ends of a pair.
  if (l_word.size() >= 2 && l_word.front() == L'"' && l_word.back() == L'"')
    l_word = l_word.substr(1, l_word.size() - 2);
  if (l_session)
    l_session->record(l_head + " -> " + pf::quoted(l_word), pf::Session::RecordKind::Message);
  if (p_info && p_info->pszDisplayName) {
    std::wstring l_name = l_word;
    std::size_t l_slash = l_name.find_last_of(L'/');
    // "/a/b" gives the display name "b"; "/a/" ends in the separator and stays whole.
    if (l_slash != std::wstring::npos && l_slash + 1 < l_name.size())
      l_name = l_name.substr(l_slash + 1);
    // One place is kept for the terminating null, as the buffer is taken to hold MAX_PATH
    // characters.
    l_name.resize(std::min<std::size_t>(l_name.size(), MAX_PATH - 1));
    std::wcscpy(p_info->pszDisplayName, l_name.c_str());
  }
  return new ITEMIDLIST{l_word};
}

BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE p_item, LPWSTR p_path, DWORD p_size, int) {
  if (!p_item || !p_path || p_size == 0) return FALSE;
  // A path as long as p_size is refused too, since the null needs a place: size 10 takes at most 9
  // characters.
  if (p_item->path.empty() || p_item->path.size() >= p_size) {
    p_path[0] = 0;
    return FALSE;
  }
  std::wcscpy(p_path, p_item->path.c_str());
  return TRUE;
}

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE p_item, LPWSTR p_path) {
  return SHGetPathFromIDListEx(p_item, p_path, MAX_PATH, 0);
}

void WINAPI CoTaskMemFree(LPVOID p_memory) { delete static_cast<ITEMIDLIST*>(p_memory); }

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR p_verb, LPCWSTR p_file, LPCWSTR p_parameters, LPCWSTR,
                               int) {
  std::string l_line = "shell " + pf::wideToUtf8(p_verb ? p_verb : L"open") + " " +
                       pf::wideToUtf8(p_file ? p_file : L"") + " " +
                       pf::quoted(std::wstring(p_parameters ? p_parameters : L""));
  if (pf::Session* l_session = pf::Session::current()) {
    l_session->record(l_line, pf::Session::RecordKind::Message);
    l_session->log(pf::Session::Log::Shell, l_line);
  }
  // ShellExecute reports success by a value above 32, so 42 tells the caller that the file was
  // opened.
  return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
}
