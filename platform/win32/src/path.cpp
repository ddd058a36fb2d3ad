/*
 * Splits a path into drive, directory, name and extension: C:\a\b.txt gives C:, \a\, b and .txt.
 */
#include <platform/win32/path.h>

#include <string>

namespace {

void copyPart(std::wstring const& p_part, wchar_t* p_buffer, std::size_t p_size) {
  if (!p_buffer) return;
  // A longer part is cut to leave room for the ending zero, so p_size must be at least 1.
  std::size_t const l_count = p_part.size() < p_size ? p_part.size() : p_size - 1;
  p_part.copy(p_buffer, l_count);
  p_buffer[l_count] = L'\0';
}

}  // namespace

void _wsplitpath(const wchar_t* p_path, wchar_t* p_drive, wchar_t* p_dir, wchar_t* p_fname,
                 wchar_t* p_ext) {
  std::wstring l_rest = p_path ? p_path : L"";
  std::wstring l_drive;
  if (l_rest.size() >= 2 && l_rest[1] == L':') {
    l_drive = l_rest.substr(0, 2);
    l_rest.erase(0, 2);
  }
  std::size_t const l_slash = l_rest.find_last_of(L"/\\");
  std::wstring const l_dir = l_slash == std::wstring::npos ? L"" : l_rest.substr(0, l_slash + 1);
  std::wstring const l_file = l_slash == std::wstring::npos ? l_rest : l_rest.substr(l_slash + 1);
  // The last dot counts, so a.tar.gz gives a.tar and .gz. Searching only the file part keeps dots
  // in directories out.
  std::size_t const l_dot = l_file.rfind(L'.');
  copyPart(l_drive, p_drive, _MAX_DRIVE);
  copyPart(l_dir, p_dir, _MAX_DIR);
  copyPart(l_dot == std::wstring::npos ? l_file : l_file.substr(0, l_dot), p_fname, _MAX_FNAME);
  copyPart(l_dot == std::wstring::npos ? L"" : l_file.substr(l_dot), p_ext, _MAX_EXT);
}
