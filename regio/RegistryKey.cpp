/*
 * Opens a registry key level by level and reads string values from it. The path constructor goes
 * through openPath, which calls openLevel for each component and keeps one handle open at a time;
 * the last one becomes a_key, which the destructor closes.
 */
#include "regio/RegistryKey.h"

#include <vector>

#include "common/core/TW_error.h"

namespace regio {

namespace {

HKEY openLevel(HKEY p_parent, std::wstring const& p_subKey) {
  HKEY l_key = nullptr;
  LSTATUS const l_status = RegOpenKeyExW(p_parent, p_subKey.c_str(), 0, KEY_READ, &l_key);
  if (l_status == ERROR_FILE_NOT_FOUND) throw RegistryError(2);
  if (l_status != ERROR_SUCCESS) TW_FAIL();
  return l_key;
}

HKEY openPath(HKEY p_root, boost::filesystem::path const& p_keyPath) {
  // A rooted path would yield its root as the first component, which is not a subkey name.
  TW_ASSERT(!p_keyPath.has_root_path());
  auto l_it = p_keyPath.begin();
  auto const l_last = p_keyPath.end();
  TW_ASSERT(l_it != l_last);
  HKEY l_key = openLevel(p_root, l_it->wstring());
  for (++l_it; l_it != l_last; ++l_it) {
    HKEY l_next = nullptr;
    try {
      l_next = openLevel(l_key, l_it->wstring());
    } catch (...) {
      // openLevel has thrown and l_key is still the parent opened here, so it must be closed
      // before the exception leaves or the handle leaks.
      RegCloseKey(l_key);
      throw;
    }
    RegCloseKey(l_key);
    l_key = l_next;
  }
  return l_key;
}

}  // namespace

RegistryKey::RegistryKey(HKEY p_root, boost::filesystem::path const& p_keyPath)
    : a_key(openPath(p_root, p_keyPath)) {}

RegistryKey::RegistryKey(HKEY p_parent, std::wstring const& p_subKey)
    : a_key(openLevel(p_parent, p_subKey)) {}

RegistryKey::RegistryKey(RegistryKey const& p_parent, std::wstring const& p_subKey)
    : a_key(openLevel(p_parent.a_key, p_subKey)) {}

RegistryKey::~RegistryKey() { RegCloseKey(a_key); }

std::wstring RegistryKey::readString(std::wstring const& p_valueName) const {
  DWORD l_type = 0;
  DWORD l_size = 0;
  LSTATUS l_status =
      RegQueryValueExW(a_key, p_valueName.c_str(), nullptr, &l_type, nullptr, &l_size);
  if (l_status == ERROR_FILE_NOT_FOUND) throw RegistryError(2);
  if (l_status != ERROR_SUCCESS) TW_FAIL();
  if (l_type != REG_SZ) throw BadTypeError(l_type);

  // One character more than reported, so that the text always ends with a null.
  std::vector<wchar_t> l_buffer(l_size / sizeof(wchar_t) + 1, L'\0');
  // The size passed in covers the spare character: "ab" stored with its null reports 6 bytes,
  // giving a buffer of 4 characters and 8 bytes.
  DWORD l_bytes = static_cast<DWORD>(l_buffer.size() * sizeof(wchar_t));
  l_status = RegQueryValueExW(a_key, p_valueName.c_str(), nullptr, &l_type,
                              reinterpret_cast<LPBYTE>(l_buffer.data()), &l_bytes);
  TW_ASSERT(l_status == ERROR_SUCCESS);
  std::size_t const l_read = l_bytes / sizeof(wchar_t);
  std::wstring const l_text(l_buffer.data(), l_read < l_buffer.size() ? l_read : l_buffer.size());
  // Stored text may or may not carry its null; cutting at the first one handles both, since find
  // returns npos when there is none.
  return l_text.substr(0, l_text.find(L'\0'));
}

}  // namespace regio
