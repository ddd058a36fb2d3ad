#pragma once
// The registry: RegOpenKeyExW, RegQueryValueExW, RegCloseKey, and RegCreateKeyExW and
// RegSetValueExW for fixtures, over an in-process key store.
//
// Keys and value names compare without regard to ASCII letter case; a key exists with all its
// parents. String values (REG_SZ) hold wchar_t units with a terminating null; their size is in
// bytes, null included. A handle opened without KEY_SET_VALUE refuses RegSetValueExW
// (ERROR_ACCESS_DENIED). Opened handles stay valid until RegCloseKey.
//
// The store is loaded from and saved to a text file (the host's "registry.txt"), UTF-8:
//   [HKEY_CURRENT_USER\Software\twhost\PlugIns\{ID}]
//   "ConfigFile"=sz:"/path/to/config.cfg"
//   "Count"=dword:12
// Inside quotes, \" and \\ stand for " and \. Blank lines and lines starting with ";" or "#"
// are ignored. pf::registry::load replaces the whole store with the file's keys; the host calls
// it with its registry file at start. Nothing is written back unless pf::registry::save is
// called.
#include <platform/win32/types.h>

#include <filesystem>
#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

// Access rights.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Opens an existing key below p_key (p_subKey may hold several levels separated by "\"; null or
// empty opens p_key again). ERROR_FILE_NOT_FOUND when it does not exist, ERROR_ACCESS_DENIED for
// a key marked denied, ERROR_INVALID_HANDLE for a closed or unknown p_key.
LSTATUS WINAPI RegOpenKeyExW(HKEY p_key, LPCWSTR p_subKey, DWORD p_options, REGSAM p_access,
                             PHKEY p_result);
// Opens a key, creating it and its missing parents.
LSTATUS WINAPI RegCreateKeyExW(HKEY p_key, LPCWSTR p_subKey, DWORD p_reserved, LPWSTR p_class,
                               DWORD p_options, REGSAM p_access, const void* p_security,
                               PHKEY p_result, LPDWORD p_disposition);
// Type and data of a value (null or empty name: the unnamed value). Without a data buffer the
// size alone is reported; a buffer smaller than the data gives ERROR_MORE_DATA and the size
// needed. ERROR_FILE_NOT_FOUND for a missing value.
LSTATUS WINAPI RegQueryValueExW(HKEY p_key, LPCWSTR p_valueName, LPDWORD p_reserved, LPDWORD p_type,
                                LPBYTE p_data, LPDWORD p_size);
LSTATUS WINAPI RegSetValueExW(HKEY p_key, LPCWSTR p_valueName, DWORD p_reserved, DWORD p_type,
                              const BYTE* p_data, DWORD p_size);
LSTATUS WINAPI RegCloseKey(HKEY p_key);

namespace pf {
namespace registry {

// Replaces the store with the keys of the file; a missing file gives an empty store. A line
// that cannot be read throws std::runtime_error "FILE:LINE: REASON" (the store is unchanged).
void load(const std::filesystem::path& p_file);
// Writes the store in the same form, keys and values in name order.
void save(const std::filesystem::path& p_file);
// Empties the store (the root keys stay).
void clear();
// Marks a key (full name, from its root: "HKEY_CURRENT_USER\Software\X") so that opening it
// fails with ERROR_ACCESS_DENIED; false lifts the mark. The key is created when missing.
void denyAccess(const std::wstring& p_fullKey, bool p_denied = true);
// Handles opened and not yet closed (root keys not counted).
int openHandles();

}  // namespace registry
}  // namespace pf
