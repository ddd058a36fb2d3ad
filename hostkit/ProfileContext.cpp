/*
 * Converts text between wide strings and UTF-16 bytes, and passes typed values to and from the
 * host profile under a fixed section. For a wide string, the container templates chain toUtf16,
 * toLittleEndian and the byte-buffer save; loading runs the byte-buffer load, fromLittleEndian and
 * fromUtf16. The load overloads turn a false result from the host into MissingProfileEntry, while
 * the save overloads differ in how they treat a refusal.
 */
#include "hostkit/ProfileContext.h"

namespace hostkit {

namespace detail {

// Code points above 0xFFFF become a surrogate pair: for 0x1F600, l_v is 0xF600, giving 0xD83D and
// 0xDE00. Where wchar_t has 16 bits, the text already consists of code units and each one passes
// through unchanged.
std::vector<char16_t> toUtf16(std::wstring const& p_text) {
  std::vector<char16_t> l_units;
  l_units.reserve(p_text.size());
  for (wchar_t l_c : p_text) {
    std::uint32_t const l_code = static_cast<std::uint32_t>(l_c);
    if (l_code >= 0x10000 && l_code <= 0x10FFFF) {
      std::uint32_t const l_v = l_code - 0x10000;
      l_units.push_back(static_cast<char16_t>(0xD800 + (l_v >> 10)));
      l_units.push_back(static_cast<char16_t>(0xDC00 + (l_v & 0x3FF)));
    } else if (l_code > 0x10FFFF) {
      // Values beyond the Unicode range have no UTF-16 form, so the replacement character takes
      // their place.
      l_units.push_back(u'\xFFFD');
    } else {
      l_units.push_back(static_cast<char16_t>(l_code));
    }
  }
  return l_units;
}

std::wstring fromUtf16(char16_t const* p_units, std::size_t p_count) {
  std::wstring l_text;
  l_text.reserve(p_count);
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    std::uint32_t const l_unit = p_units[l_i];
    // A pair is joined only when a low surrogate directly follows a high one. The bound is tested
    // before the next unit is read, and an unpaired surrogate is copied as it stands.
    if (l_unit >= 0xD800 && l_unit < 0xDC00 && l_i + 1 < p_count && p_units[l_i + 1] >= 0xDC00 &&
        p_units[l_i + 1] < 0xE000) {
      // The increment consumes the low surrogate, so the loop does not add it a second time.
      std::uint32_t const l_low = p_units[++l_i];
      l_text.push_back(
          static_cast<wchar_t>(0x10000 + ((l_unit - 0xD800) << 10) + (l_low - 0xDC00)));
    } else {
      l_text.push_back(static_cast<wchar_t>(l_unit));
    }
  }
  return l_text;
}

// Splitting by mask and shift gives the same byte order on every machine: 0x20AC is stored as AC,
// 20.
std::vector<unsigned char> toLittleEndian(std::vector<char16_t> const& p_units) {
  std::vector<unsigned char> l_bytes;
  l_bytes.reserve(p_units.size() * 2);
  for (char16_t l_unit : p_units) {
    l_bytes.push_back(static_cast<unsigned char>(l_unit & 0xFF));
    l_bytes.push_back(static_cast<unsigned char>(l_unit >> 8));
  }
  return l_bytes;
}

// p_count counts code units, not bytes, so p_bytes must hold twice that many bytes.
std::vector<char16_t> fromLittleEndian(unsigned char const* p_bytes, std::size_t p_count) {
  std::vector<char16_t> l_units(p_count);
  for (std::size_t l_i = 0; l_i < p_count; ++l_i)
    l_units[l_i] = static_cast<char16_t>(p_bytes[2 * l_i] | (p_bytes[2 * l_i + 1] << 8));
  return l_units;
}

}  // namespace detail

ProfileContext::ProfileContext(CRhinoProfileContext& p_context, wchar_t const* p_section)
    : a_Context(p_context), a_Section(p_section) {}

void ProfileContext::load(std::wstring const& p_entry, bool& p_value) const {
  if (!a_Context.LoadProfileBool(a_Section, p_entry.c_str(), p_value)) throw MissingProfileEntry();
}

void ProfileContext::load(std::wstring const& p_entry, int& p_value) const {
  if (!a_Context.LoadProfileInt(a_Section, p_entry.c_str(), p_value)) throw MissingProfileEntry();
}

void ProfileContext::load(std::wstring const& p_entry, double& p_value) const {
  if (!a_Context.LoadProfileDouble(a_Section, p_entry.c_str(), p_value))
    throw MissingProfileEntry();
}

void ProfileContext::load(std::wstring const& p_entry, ON_wString& p_value) const {
  if (!a_Context.LoadProfileString(a_Section, p_entry.c_str(), p_value))
    throw MissingProfileEntry();
}

// The host updates p_size through the reference; loadContainer compares it afterwards with the
// size it expected.
void ProfileContext::load(std::wstring const& p_entry, void* p_buffer,
                          unsigned long& p_size) const {
  if (!a_Context.LoadProfileBuffer(a_Section, p_entry.c_str(), p_buffer, p_size))
    throw MissingProfileEntry();
}

void ProfileContext::save(std::wstring const& p_entry, bool const& p_value) const {
  a_Context.SaveProfileBool(a_Section, p_entry.c_str(), p_value);
}

void ProfileContext::save(std::wstring const& p_entry, int const& p_value) const {
  a_Context.SaveProfileInt(a_Section, p_entry.c_str(), p_value);
}

void ProfileContext::save(std::wstring const& p_entry, double const& p_value) const {
  a_Context.SaveProfileDouble(a_Section, p_entry.c_str(), p_value);
}

void ProfileContext::save(std::wstring const& p_entry, ON_wString const& p_value) const {
  // An emptied text therefore cannot be recorded through this overload. The std::wstring overload
  // differs: it stores a count of zero.
  if (p_value.Length() == 0) return;
  bool const l_status = a_Context.SaveProfileString(a_Section, p_entry.c_str(), p_value.Array());
  TW_ASSERT(l_status);
}

void ProfileContext::save(std::wstring const& p_entry, void const* p_buffer,
                          unsigned long const& p_size) const {
  // Unlike the numeric overloads, a refusal is reported here, and saveContainer lets the exception
  // pass on to its caller.
  if (!a_Context.SaveProfileBuffer(a_Section, p_entry.c_str(), p_buffer, p_size))
    throw MissingProfileEntry();
}

}  // namespace hostkit
