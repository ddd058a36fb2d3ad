#pragma once
// regio::RegistryKey: a registry key opened with read access, closed when the object is
// destroyed (the keys opened on the way down a path are closed as soon as the next level is
// open).
//
// Failures: a key or value that does not exist throws regio::RegistryError (reason 2); a value
// that is not a string throws regio::BadTypeError; any other registry failure (access denied)
// raises the assertion "0".

#include <exception>
#include <string>

#include <boost/filesystem/path.hpp>

#include <platform/win32/registry.h>

#include "common/core/Translation.h"

namespace regio {

class RegistryError : public std::exception {
 public:
  explicit RegistryError(int p_reason) : a_reason(p_reason) {}
  int reason() const { return a_reason; }

 private:
  int a_reason;
};

class BadTypeError : public std::exception {
 public:
  explicit BadTypeError(unsigned int p_type) : a_reason(1), a_type(p_type) {}
  int reason() const { return a_reason; }
  // The value's actual registry type (REG_DWORD...).
  unsigned int type() const { return a_type; }

 private:
  int a_reason;
  unsigned int a_type;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<RegistryError> const g_registryErrorText{
    [](RegistryError const& p) {
      if (p.reason() == 2) return std::wstring(L"The registry key or value does not exist.");
      return L"The registry cannot be read (reason " + std::to_wstring(p.reason()) + L").";
    }};
TW_MODULE_LOCAL inline TW_error::TextOf<BadTypeError> const g_badTypeErrorText{
    [](BadTypeError const& p) {
      return L"The registry value is not a string (registry type " + std::to_wstring(p.type()) +
             L").";
    }};
}  // namespace detail

class RegistryKey {
 public:
  // Opens the key path (relative, at least one level) below the root key, level by level.
  RegistryKey(HKEY p_root, boost::filesystem::path const& p_keyPath);
  // Opens one level below a root key or an open key.
  RegistryKey(HKEY p_parent, std::wstring const& p_subKey);
  RegistryKey(HKEY p_parent, wchar_t const* p_subKey)
      : RegistryKey(p_parent, std::wstring(p_subKey)) {}
  RegistryKey(RegistryKey const& p_parent, std::wstring const& p_subKey);
  virtual ~RegistryKey();
  RegistryKey(RegistryKey const&) = delete;
  RegistryKey& operator=(RegistryKey const&) = delete;

  // The string value (its text up to the first null character).
  std::wstring readString(std::wstring const& p_valueName) const;

  HKEY handle() const { return a_key; }

 private:
  HKEY a_key;
};

}  // namespace regio
