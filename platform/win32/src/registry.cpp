// The registry stand-in: an in-process tree of keys with a text-file form.
#include <platform/win32/registry.h>

#include <platform/on/string.h>

#include <cstring>
#include <cwctype>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

// What a handle from newHandle points to. It holds the key's name and not a pointer to the Key, so
// an open handle can still be looked up after load() or clear() has replaced the tree.
struct HKEY__ {
  std::wstring path;  // lower-case full name, the store's key
  REGSAM access = 0;
};

namespace {
struct Value {
  std::wstring name;  // as written
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Keys have no links to parents or children; the tree is only in the names, whose levels are
// joined by backslashes.
struct Key {
  std::wstring name;                     // full name as written
  std::map<std::wstring, Value> values;  // by lower-case name
  // Set by denyAccess() and checked by open() on the key asked for, not on its parents. It is not
  // written by save().
  bool denied = false;
};

struct Store {
  std::map<std::wstring, Key> keys;  // by lower-case full name
  // Handles given out and not yet closed. RegCloseKey takes them out and deletes them.
  std::set<HKEY> handles;
};

Store& store() {
  static Store s_store;
  return s_store;
}

// Folds ASCII letters only, so names that differ in the case of other letters stay different keys.
std::wstring lower(const std::wstring& p_text) {
  std::wstring l_result = p_text;
  for (wchar_t& l_c : l_result)
    if (l_c < 128) l_c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(l_c)));
  return l_result;
}

// Returns nullptr for a handle that is not one of the four roots. Callers ask this before they
// read through a handle, because the root constants do not point to an HKEY__.
const wchar_t* rootName(HKEY p_key) {
  if (p_key == HKEY_CLASSES_ROOT) return L"HKEY_CLASSES_ROOT";
  if (p_key == HKEY_CURRENT_USER) return L"HKEY_CURRENT_USER";
  if (p_key == HKEY_LOCAL_MACHINE) return L"HKEY_LOCAL_MACHINE";
  if (p_key == HKEY_USERS) return L"HKEY_USERS";
  return nullptr;
}

bool isRootName(const std::wstring& p_name) {
  for (HKEY l_root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
    if (lower(p_name) == lower(rootName(l_root))) return true;
  return false;
}

// The full name of an open handle (as written, when known), or false for an unknown handle.
bool nameOf(HKEY p_key, std::wstring& p_name) {
  if (const wchar_t* l_root = rootName(p_key)) {
    p_name = l_root;
    return true;
  }
  Store& l_store = store();
  // The set is searched by pointer value, so a closed or foreign handle is refused before
  // p_key->path is read.
  if (!l_store.handles.count(p_key)) return false;
  auto l_it = l_store.keys.find(p_key->path);
  // If the key is gone from the store, the lower-case path is all that is left of its name.
  p_name = l_it == l_store.keys.end() ? p_key->path : l_it->second.name;
  return true;
}

std::vector<std::wstring> levels(const wchar_t* p_subKey) {
  std::vector<std::wstring> l_levels;
  if (!p_subKey) return l_levels;
  std::wstring l_level;
  for (const wchar_t* l_c = p_subKey; *l_c; ++l_c) {
    if (*l_c == L'\\') {
      if (!l_level.empty()) l_levels.push_back(l_level);
      l_level.clear();
    } else
      l_level += *l_c;
  }
  if (!l_level.empty()) l_levels.push_back(l_level);
  return l_levels;
}

// Creates the key of that full name and its parents below the root.
Key& makeKey(const std::wstring& p_fullName) {
  // The name must hold at least one level, otherwise l_key stays null and there is nothing to
  // return.
  std::vector<std::wstring> l_levels = levels(p_fullName.c_str());
  std::wstring l_name = l_levels.empty() ? std::wstring() : l_levels.front();
  Store& l_store = store();
  Key* l_key = nullptr;
  for (std::size_t l_i = 0; l_i < l_levels.size(); ++l_i) {
    if (l_i > 0) l_name += L"\\" + l_levels[l_i];
    Key& l_entry = l_store.keys[lower(l_name)];
    // Only a new entry takes the name, so the spelling first used is kept. For HKEY_USERS\A\B the
    // loop visits HKEY_USERS, then HKEY_USERS\A, then the full name, and fills in what is absent.
    if (l_entry.name.empty()) l_entry.name = l_name;
    l_key = &l_entry;
  }
  return *l_key;
}

// The name must already have gone through lower().
Key* findKey(const std::wstring& p_lowerFullName) {
  auto l_it = store().keys.find(p_lowerFullName);
  return l_it == store().keys.end() ? nullptr : &l_it->second;
}

HKEY newHandle(const std::wstring& p_fullName, REGSAM p_access) {
  HKEY l_handle = new HKEY__{lower(p_fullName), p_access};
  store().handles.insert(l_handle);
  return l_handle;
}

// Shared by RegOpenKeyExW and RegCreateKeyExW, which differ in p_create. It joins the name of
// p_key with the levels of p_subKey, so a null or empty subkey opens the same key again under a
// new handle.
LSTATUS open(HKEY p_key, LPCWSTR p_subKey, REGSAM p_access, PHKEY p_result, bool p_create,
             LPDWORD p_disposition) {
  if (!p_result) return ERROR_INVALID_PARAMETER;
  std::wstring l_name;
  if (!nameOf(p_key, l_name)) return ERROR_INVALID_HANDLE;
  for (const std::wstring& l_level : levels(p_subKey)) l_name += L"\\" + l_level;
  Key* l_key = findKey(lower(l_name));
  // A root can be opened even when the store has no entry for it; l_key is then null and l_name is
  // used for the handle.
  bool const l_isRoot = isRootName(l_name);
  if (!l_key && !l_isRoot) {
    if (!p_create) return ERROR_FILE_NOT_FOUND;
    l_key = &makeKey(l_name);
    if (p_disposition) *p_disposition = REG_CREATED_NEW_KEY;
  } else if (p_disposition)
    *p_disposition = REG_OPENED_EXISTING_KEY;
  // A refused key gives no handle, and *p_result is left as it was.
  if (l_key && l_key->denied) return ERROR_ACCESS_DENIED;
  *p_result = newHandle(l_key ? l_key->name : l_name, p_access);
  return ERROR_SUCCESS;
}

std::string utf8(const std::wstring& p_text) { return ON_String(ON_wString(p_text)).Array(); }

std::wstring fromUtf8(const std::string& p_text) { return ON_wString(p_text.c_str()).Std(); }

// Puts a backslash before quotes and backslashes so that unquote() gets the same text back: a\b is
// written as "a\\b".
std::wstring quoted(const std::wstring& p_text) {
  std::wstring l_result = L"\"";
  for (wchar_t l_c : p_text) {
    if (l_c == L'"' || l_c == L'\\') l_result += L'\\';
    l_result += l_c;
  }
  return l_result + L"\"";
}

// Reads a quoted text at p_pos (after the opening quote's position), moving p_pos past it.
bool unquote(const std::wstring& p_line, std::size_t& p_pos, std::wstring& p_text) {
  if (p_pos >= p_line.size() || p_line[p_pos] != L'"') return false;
  p_text.clear();
  for (++p_pos; p_pos < p_line.size(); ++p_pos) {
    wchar_t l_c = p_line[p_pos];
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // text.
    if (l_c == L'\\' && p_pos + 1 < p_line.size()) {
      p_text += p_line[++p_pos];
      continue;
    }
    if (l_c == L'"') {
      ++p_pos;
      return true;
    }
    p_text += l_c;
  }
  // The line ended before a closing quote; p_text may hold part of the text.
  return false;
}

// The data includes the ending zero, so its size is the length plus one, times sizeof(wchar_t).
std::vector<BYTE> stringData(const std::wstring& p_text) {
  std::vector<BYTE> l_data((p_text.size() + 1) * sizeof(wchar_t), 0);
  std::memcpy(l_data.data(), p_text.c_str(), p_text.size() * sizeof(wchar_t));
  return l_data;
}

std::wstring dataString(const std::vector<BYTE>& p_data) {
  std::wstring l_text(p_data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(&l_text[0], p_data.data(), l_text.size() * sizeof(wchar_t));
  // Cuts at the first zero, and takes the whole text when the data has none.
  return l_text.substr(0, l_text.find(L'\0'));
}
}  // namespace

LSTATUS WINAPI RegOpenKeyExW(HKEY p_key, LPCWSTR p_subKey, DWORD, REGSAM p_access, PHKEY p_result) {
  return open(p_key, p_subKey, p_access, p_result, false, nullptr);
}

LSTATUS WINAPI RegCreateKeyExW(HKEY p_key, LPCWSTR p_subKey, DWORD, LPWSTR, DWORD, REGSAM p_access,
                               const void*, PHKEY p_result, LPDWORD p_disposition) {
  return open(p_key, p_subKey, p_access, p_result, true, p_disposition);
}

LSTATUS WINAPI RegQueryValueExW(HKEY p_key, LPCWSTR p_valueName, LPDWORD, LPDWORD p_type,
                                LPBYTE p_data, LPDWORD p_size) {
  std::wstring l_name;
  if (!nameOf(p_key, l_name)) return ERROR_INVALID_HANDLE;
  // Data can be copied only when the caller says how large the buffer is.
  if (p_data && !p_size) return ERROR_INVALID_PARAMETER;
  Key* l_key = findKey(lower(l_name));
  if (!l_key) return ERROR_FILE_NOT_FOUND;
  auto l_it = l_key->values.find(lower(p_valueName ? p_valueName : L""));
  if (l_it == l_key->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& l_value = l_it->second;
  if (p_type) *p_type = l_value.type;
  DWORD const l_size = static_cast<DWORD>(l_value.data.size());
  // A call without a buffer asks for the size in bytes, so the caller can allocate and call again.
  if (!p_data) {
    if (p_size) *p_size = l_size;
    return ERROR_SUCCESS;
  }
  // Nothing is copied when the buffer is too small; the needed size is reported, and the type has
  // already been set.
  if (*p_size < l_size) {
    *p_size = l_size;
    return ERROR_MORE_DATA;
  }
  if (l_size) std::memcpy(p_data, l_value.data.data(), l_size);
  *p_size = l_size;
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExW(HKEY p_key, LPCWSTR p_valueName, DWORD, DWORD p_type,
                              const BYTE* p_data, DWORD p_size) {
  std::wstring l_name;
  if (!nameOf(p_key, l_name)) return ERROR_INVALID_HANDLE;
  // Root handles carry no access mask and may be written to. Other handles need KEY_SET_VALUE from
  // the time they were opened.
  if (!rootName(p_key) && !(p_key->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (p_size && !p_data) return ERROR_INVALID_PARAMETER;
  // Creates the entry if it is absent, as for a root not yet stored or a key dropped by clear()
  // while its handle was open.
  Key& l_key = makeKey(l_name);
  std::wstring const l_valueName = p_valueName ? p_valueName : L"";
  Value& l_value = l_key.values[lower(l_valueName)];
  // A later write under another spelling replaces the value and also its written name.
  l_value.name = l_valueName;
  l_value.type = p_type;
  l_value.data.assign(p_data, p_data + p_size);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY p_key) {
  if (rootName(p_key)) return ERROR_SUCCESS;
  Store& l_store = store();
  // Leaving the set comes first, so a handle that is not open is reported and not deleted.
  if (!l_store.handles.erase(p_key)) return ERROR_INVALID_HANDLE;
  delete p_key;
  return ERROR_SUCCESS;
}

namespace pf {
namespace registry {
// Replaces the whole tree by the one in the file; a file that can't be opened gives an empty tree.
// Parsing fills l_keys, and the store is changed only at the end, so a line that throws leaves the
// old tree in place.
void load(const std::filesystem::path& p_file) {
  std::map<std::wstring, Key> l_keys;
  std::ifstream l_in(p_file, std::ios::binary);
  if (l_in.is_open()) {
    std::string l_bytes;
    int l_number = 0;
    Key* l_current = nullptr;
    // Throws with the file name and line number, so the code after a call to it runs only for a
    // good line.
    auto l_fail = [&](const char* p_reason) {
      std::ostringstream l_text;
      l_text << p_file.string() << ":" << l_number << ": " << p_reason;
      throw std::runtime_error(l_text.str());
    };
    auto l_keyOf = [&](const std::wstring& p_name) -> Key& {
      // The key and its parents.
      std::vector<std::wstring> l_levels = levels(p_name.c_str());
      std::wstring l_path;
      Key* l_key = nullptr;
      for (const std::wstring& l_level : l_levels) {
        l_path += (l_path.empty() ? L"" : L"\\") + l_level;
        Key& l_entry = l_keys[lower(l_path)];
        if (l_entry.name.empty()) l_entry.name = l_path;
        l_key = &l_entry;
      }
      return *l_key;
    };
    while (std::getline(l_in, l_bytes)) {
      ++l_number;
      // Drops a UTF-8 byte order mark, which would otherwise hide the first character of the line
      // from the tests below.
      if (l_number == 1 && l_bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) l_bytes.erase(0, 3);
      std::wstring l_line = fromUtf8(l_bytes);
      while (!l_line.empty() && std::iswspace(static_cast<wint_t>(l_line.back())))
        l_line.pop_back();
      std::size_t l_start = 0;
      while (l_start < l_line.size() && std::iswspace(static_cast<wint_t>(l_line[l_start])))
        ++l_start;
      l_line.erase(0, l_start);
      if (l_line.empty() || l_line[0] == L';' || l_line[0] == L'#') continue;
      if (l_line[0] == L'[') {
        // A line of just "[" also fails here, so the name below can be cut out with size minus 2.
        if (l_line.back() != L']') l_fail("a key line must end with ']'");
        std::wstring const l_name = l_line.substr(1, l_line.size() - 2);
        std::vector<std::wstring> l_levels = levels(l_name.c_str());
        if (l_levels.empty() || !isRootName(l_levels.front())) l_fail("unknown root key");
        // The pointer stays good while more keys are added, since std::map does not move its
        // entries. A key that appears twice goes on filling the same entry.
        l_current = &l_keyOf(l_name);
        continue;
      }
      if (!l_current) l_fail("a value before any key");
      std::size_t l_pos = 0;
      std::wstring l_name;
      if (!unquote(l_line, l_pos, l_name)) l_fail("expected a quoted value name");
      if (l_pos >= l_line.size() || l_line[l_pos] != L'=') l_fail("expected '=' after the name");
      ++l_pos;
      Value l_value;
      l_value.name = l_name;
      if (l_line.compare(l_pos, 3, L"sz:") == 0) {
        l_pos += 3;
        std::wstring l_text;
        if (!unquote(l_line, l_pos, l_text) || l_pos != l_line.size())
          l_fail("expected a quoted text after sz:");
        l_value.type = REG_SZ;
        l_value.data = stringData(l_text);
      } else if (l_line.compare(l_pos, 6, L"dword:") == 0) {
        std::wstring const l_digits = l_line.substr(l_pos + 6);
        std::size_t l_used = 0;
        unsigned long long l_number64 = 0;
        try {
          // Base 0 lets the prefix decide: 16 and 0x10 are the same number, and 010 is 8. Empty or
          // far too large input throws and is reported as a bad line.
          l_number64 = std::stoull(l_digits, &l_used, 0);
        } catch (const std::exception&) {
          l_fail("expected a number after dword:");
        }
        // std::stoull accepts a minus sign and wraps the number around, so it is refused here.
        // Comparing l_used with the length refuses text after the digits, as in 12x.
        if (l_used != l_digits.size() || l_digits.empty() || l_digits[0] == L'-' ||
            l_number64 > 0xFFFFFFFFull)
          l_fail("expected a 32-bit unsigned number after dword:");
        DWORD const l_dword = static_cast<DWORD>(l_number64);
        l_value.type = REG_DWORD;
        l_value.data.resize(sizeof(DWORD));
        std::memcpy(l_value.data.data(), &l_dword, sizeof(DWORD));
      } else
        l_fail("expected sz: or dword:");
      // If a name comes twice under one key, the last line wins.
      l_current->values[lower(l_name)] = l_value;
    }
  }
  // Open handles are kept and find their keys by name in the new tree.
  store().keys = std::move(l_keys);
}

// Writes the form that load() reads, in the order of the lower-case names, which puts a parent
// before its children.
void save(const std::filesystem::path& p_file) {
  std::ofstream l_out(p_file, std::ios::binary | std::ios::trunc);
  for (const auto& l_entry : store().keys) {
    const Key& l_key = l_entry.second;
    l_out << "[" << utf8(l_key.name) << "]\n";
    for (const auto& l_valueEntry : l_key.values) {
      const Value& l_value = l_valueEntry.second;
      // Only REG_SZ and four-byte REG_DWORD values have a text form; others are left out of the
      // file.
      if (l_value.type == REG_SZ)
        l_out << utf8(quoted(l_value.name)) << "=sz:" << utf8(quoted(dataString(l_value.data)))
              << "\n";
      else if (l_value.type == REG_DWORD && l_value.data.size() == sizeof(DWORD)) {
        DWORD l_dword = 0;
        std::memcpy(&l_dword, l_value.data.data(), sizeof(DWORD));
        // Written in decimal without leading zeros, so that load() does not take it for octal.
        l_out << utf8(quoted(l_value.name)) << "=dword:" << l_dword << "\n";
      }
    }
  }
  // Also catches a file that could not be opened, because the stream has been in a failed state
  // since then.
  if (!l_out.flush()) throw std::runtime_error(p_file.string() + ": write error");
}

// Drops the keys but not the open handles, which openHandles() still counts.
void clear() { store().keys.clear(); }

// Creates the key if it is absent, so p_fullKey needs at least one level. Handles already open are
// not affected, as the flag is read only when a key is opened.
void denyAccess(const std::wstring& p_fullKey, bool p_denied) {
  makeKey(p_fullKey).denied = p_denied;
}

int openHandles() { return static_cast<int>(store().handles.size()); }
}  // namespace registry
}  // namespace pf
