#pragma once
// Typed reads and writes of settings under one section of the host profile.
//
// Built on the stack for one host profile load or save; it keeps the host's context by
// reference and the section pointer (not the text). A read that finds nothing throws
// MissingProfileEntry; callers keep their own default by catching it.
#include "common/core/TW_error.h"

#include <platform/rhino.h>

#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace hostkit {

// A profile entry that is missing or cannot be read, or a refused byte write.
class MissingProfileEntry : public std::exception {};

namespace detail {
// Texts are stored as UTF-16 code units, little-endian, whatever the width of wchar_t.
std::vector<char16_t> toUtf16(std::wstring const& p_text);
std::wstring fromUtf16(char16_t const* p_units, std::size_t p_count);
std::vector<unsigned char> toLittleEndian(std::vector<char16_t> const& p_units);
std::vector<char16_t> fromLittleEndian(unsigned char const* p_bytes, std::size_t p_count);
}  // namespace detail

class ProfileContext {
 public:
  ProfileContext(CRhinoProfileContext& p_context, wchar_t const* p_section);

  void load(std::wstring const& p_entry, bool& p_value) const;
  void load(std::wstring const& p_entry, int& p_value) const;
  void load(std::wstring const& p_entry, double& p_value) const;
  void load(std::wstring const& p_entry, ON_wString& p_value) const;
  // p_size: in, the buffer's capacity in bytes; out, the bytes read.
  void load(std::wstring const& p_entry, void* p_buffer, unsigned long& p_size) const;

  // The host's result is ignored for bool, int and double.
  void save(std::wstring const& p_entry, bool const& p_value) const;
  void save(std::wstring const& p_entry, int const& p_value) const;
  void save(std::wstring const& p_entry, double const& p_value) const;
  // An empty text writes nothing and keeps the stored value; a refusal is an assertion.
  void save(std::wstring const& p_entry, ON_wString const& p_value) const;
  // A refusal throws MissingProfileEntry.
  void save(std::wstring const& p_entry, void const* p_buffer, unsigned long const& p_size) const;

  // A container of fixed-size elements: the count as an int under "<entry>#", then, when not
  // zero, the elements as one byte buffer under the entry. A wide string is stored as UTF-16
  // code units (two bytes each).
  template <class Container_>
  void saveContainer(std::wstring const& p_entry, Container_ const& p_container) const;
  // Appends the stored elements to the container (what it held stays in front). A count of
  // zero leaves it unchanged; a missing count or buffer throws MissingProfileEntry.
  template <class Container_>
  void loadContainer(std::wstring const& p_entry, Container_& p_container) const;

  void save(std::wstring const& p_entry, std::wstring const& p_value) const {
    saveContainer(p_entry, p_value);
  }
  void load(std::wstring const& p_entry, std::wstring& p_value) const {
    loadContainer(p_entry, p_value);
  }

 private:
  CRhinoProfileContext& a_Context;
  wchar_t const* a_Section;
};

template <class Container_>
void ProfileContext::saveContainer(std::wstring const& p_entry,
                                   Container_ const& p_container) const {
  using Value_ = typename Container_::value_type;
  static_assert(std::is_trivially_copyable<Value_>::value, "fixed-size elements only");
  if constexpr (std::is_same<Value_, wchar_t>::value) {
    std::vector<char16_t> const l_units =
        detail::toUtf16(std::wstring(p_container.begin(), p_container.end()));
    int const l_count = static_cast<int>(l_units.size());
    save(p_entry + L"#", l_count);
    if (l_count != 0) {
      std::vector<unsigned char> const l_bytes = detail::toLittleEndian(l_units);
      save(p_entry, l_bytes.data(), static_cast<unsigned long>(l_bytes.size()));
    }
  } else {
    std::vector<Value_> const l_values(p_container.begin(), p_container.end());
    int const l_count = static_cast<int>(l_values.size());
    save(p_entry + L"#", l_count);
    if (l_count != 0)
      save(p_entry, l_values.data(), static_cast<unsigned long>(l_count * sizeof(Value_)));
  }
}

template <class Container_>
void ProfileContext::loadContainer(std::wstring const& p_entry, Container_& p_container) const {
  using Value_ = typename Container_::value_type;
  static_assert(std::is_trivially_copyable<Value_>::value, "fixed-size elements only");
  int l_count = 0;
  load(p_entry + L"#", l_count);
  if (l_count == 0) return;
  using Unit_ =
      typename std::conditional<std::is_same<Value_, wchar_t>::value, char16_t, Value_>::type;
  std::vector<Unit_> l_units(static_cast<std::size_t>(l_count));
  unsigned long l_countU = static_cast<unsigned long>(l_units.size() * sizeof(Unit_));
  load(p_entry, l_units.data(), l_countU);
  TW_ASSERT(l_countU == l_count * sizeof(Unit_));
  if constexpr (std::is_same<Value_, wchar_t>::value) {
    std::vector<char16_t> const l_native = detail::fromLittleEndian(
        reinterpret_cast<unsigned char const*>(l_units.data()), l_units.size());
    std::wstring const l_text = detail::fromUtf16(l_native.data(), l_native.size());
    p_container.insert(p_container.end(), l_text.begin(), l_text.end());
  } else {
    p_container.insert(p_container.end(), l_units.begin(), l_units.end());
  }
}

}  // namespace hostkit
