/*
 * Holds two string classes, one over std::wstring and one over std::string read as UTF-8, together
 * with the conversions between UTF-8, wide text and UTF-16. The class methods mostly check their
 * arguments and pass the stored text to templates shared by both classes for comparing, cutting,
 * trimming and replacing. In constructors, assignments and comparisons a null pointer counts as
 * empty text, and searches report -1 when nothing is found. Lengths and positions count wide
 * characters in one class and bytes in the other. Case changes and the default trimming know ASCII
 * only.
 */
#include <platform/on/string.h>
#include <platform/on/utf16.h>

#include <boost/locale/utf.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace utf = boost::locale::utf;

namespace pf {
// Never fails: what does not decode is taken byte by byte. The bytes 61 E9 62 become a, U+00E9, b,
// because E9 opens a sequence that 62 does not continue. Each character uses at least one byte, so
// the reserved room is enough.
std::wstring utf8ToWide(const std::string& p_text) {
  std::wstring l_out;
  l_out.reserve(p_text.size());
  const char* l_it = p_text.data();
  const char* const l_end = l_it + p_text.size();
  while (l_it != l_end) {
    const char* l_start = l_it;
    const utf::code_point l_c = utf::utf_traits<char>::decode(l_it, l_end);
    if (l_c == utf::illegal || l_c == utf::incomplete) {
      // Not UTF-8: the byte stands for itself (Latin-1).
      l_out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*l_start)));
      // The decoder has moved l_it past the bytes it looked at. Going back to the one after the
      // bad byte keeps the following characters from being lost.
      l_it = l_start + 1;
    } else
      l_out.push_back(static_cast<wchar_t>(l_c));
  }
  return l_out;
}

std::string wideToUtf8(const std::wstring& p_text) {
  std::string l_out;
  l_out.reserve(p_text.size());
  auto l_inserter = std::back_inserter(l_out);
  for (wchar_t l_c : p_text) {
    const utf::code_point l_cp = static_cast<utf::code_point>(l_c);
    // Surrogates and values above 0x10FFFF are left out without notice, so the result can hold
    // fewer characters than the input. wideToUtf16 refuses such text instead. A negative wchar_t
    // becomes a huge value in the cast and is left out too.
    if (utf::is_valid_codepoint(l_cp)) l_inserter = utf::utf_traits<char>::encode(l_cp, l_inserter);
  }
  return l_out;
}

// An error number of 0 means that no cause is known: "read" then gives "read: unknown failure".
std::string systemFailure(const std::string& p_text, int p_errno) {
  return p_text + ": " + (p_errno ? std::strerror(p_errno) : "unknown failure");
}

// Returns false when a character has no UTF-16 form, and p_units then keeps its old content.
bool wideToUtf16(const std::wstring& p_text, std::u16string& p_units) {
  // Below the surrogates every character is its own unit.
  if (std::all_of(p_text.begin(), p_text.end(),
                  [](wchar_t p_c) { return p_c >= 0 && p_c < 0xD800; })) {
    p_units.assign(p_text.begin(), p_text.end());
    return true;
  }
  // Built apart and swapped in at the end, so that a failure halfway leaves p_units alone.
  // Characters from 0x10000 up take two units, for example U+1F600 becomes D83D DE00, and the text
  // may outgrow the reserved room.
  std::u16string l_out;
  l_out.reserve(p_text.size());
  auto l_inserter = std::back_inserter(l_out);
  for (wchar_t l_c : p_text) {
    const utf::code_point l_cp = static_cast<utf::code_point>(l_c);
    if (!utf::is_valid_codepoint(l_cp)) return false;
    l_inserter = utf::utf_traits<char16_t>::encode(l_cp, l_inserter);
  }
  p_units.swap(l_out);
  return true;
}

bool utf16ToWide(const std::u16string& p_units, std::wstring& p_text) {
  // Units from 0xE000 up are single characters as well, but they go through the decoder below,
  // which returns them unchanged.
  if (std::all_of(p_units.begin(), p_units.end(), [](char16_t p_u) { return p_u < 0xD800; })) {
    p_text.assign(p_units.begin(), p_units.end());
    return true;
  }
  std::wstring l_out;
  l_out.reserve(p_units.size());
  const char16_t* l_it = p_units.data();
  const char16_t* const l_end = l_it + p_units.size();
  while (l_it != l_end) {
    const utf::code_point l_c = utf::utf_traits<char16_t>::decode(l_it, l_end);
    // A surrogate without its partner fails the whole text; there is no replacement as in
    // utf8ToWide. p_text is not touched.
    if (l_c == utf::illegal || l_c == utf::incomplete) return false;
    l_out.push_back(static_cast<wchar_t>(l_c));
  }
  p_text.swap(l_out);
  return true;
}

// p_bytes must hold 2 * p_count readable bytes, in the byte order of the machine. Returns false
// for a broken surrogate pair, and p_text then keeps its old content.
bool storedUnitsToWide(const unsigned char* p_bytes, std::uint32_t p_count, ON_wString& p_text) {
  // Below the surrogates each unit is its own character: decoded from where the bytes lie into
  // the target's room. Both loops without an early exit, so that they run on vectors.
  std::uint16_t l_largest = 0;
  for (std::uint32_t l_i = 0; l_i < p_count; ++l_i) {
    std::uint16_t l_unit;
    // Copied with memcpy because the bytes may lie at an odd address, where reading them through a
    // 16-bit pointer is undefined. The cast to size_t comes before the doubling, which could
    // overflow in 32 bits.
    std::memcpy(&l_unit, p_bytes + 2 * std::size_t(l_i), 2);
    l_largest = std::max(l_largest, l_unit);
  }
  // The largest unit decides for the whole text: one unit of 0xD800 or more sends all of it
  // through the decoder.
  if (l_largest < 0xD800) {
    p_text.SetLength(static_cast<int>(p_count));
    // An empty text has no first character whose address the loop could write through.
    if (p_count == 0) return true;
    wchar_t* const l_to = &p_text[0];
    for (std::uint32_t l_i = 0; l_i < p_count; ++l_i) {
      char16_t l_unit;
      std::memcpy(&l_unit, p_bytes + 2 * std::size_t(l_i), 2);
      l_to[l_i] = static_cast<wchar_t>(l_unit);
    }
    return true;
  }
  // At least one unit is present here, since an empty input has a largest unit of 0 and has
  // already returned.
  std::u16string l_units(p_count, u'\0');
  std::memcpy(&l_units[0], p_bytes, std::size_t(p_count) * 2);
  std::wstring l_text;
  if (!utf16ToWide(l_units, l_text)) return false;
  p_text = std::move(l_text);
  return true;
}
}  // namespace pf

namespace {
// A fixed ASCII set that does not depend on the locale; a no-break space is not in it.
template <class C>
bool isSpace(C p_c) {
  return p_c == ' ' || p_c == '\t' || p_c == '\n' || p_c == '\r' || p_c == '\v' || p_c == '\f';
}

// Changes A to Z only. Accented letters and the bytes of UTF-8 sequences pass through unchanged.
template <class C>
C foldAscii(C p_c) {
  return (p_c >= 'A' && p_c <= 'Z') ? static_cast<C>(p_c - 'A' + 'a') : p_c;
}

template <class S, class C>
int compareOrdinal(const S& p_a, const C* p_b) {
  // p_b ends at its first null character while p_a is compared in full, so a p_a with a null
  // inside is greater than the same text cut off there.
  const S l_b = p_b ? S(p_b) : S();
  const int l_r = p_a.compare(l_b);
  // Callers may rely on exactly -1, 0 or 1, which the library's compare does not promise.
  return l_r < 0 ? -1 : (l_r > 0 ? 1 : 0);
}

template <class S, class C>
int compareNoCase(const S& p_a, const C* p_b) {
  const S l_b = p_b ? S(p_b) : S();
  // The common part decides first, then the length: "ab" against "ABC" agrees on two characters
  // and gives -1 because it is shorter.
  const std::size_t l_n = std::min(p_a.size(), l_b.size());
  for (std::size_t l_i = 0; l_i < l_n; ++l_i) {
    // Compare as unsigned values so that the order is the code point order.
    using U = std::make_unsigned_t<C>;
    // Letters are compared in lower case, so an underscore (0x5F) sorts before every letter here,
    // while in compareOrdinal it sorts after the capitals.
    const U l_x = static_cast<U>(foldAscii(p_a[l_i]));
    const U l_y = static_cast<U>(foldAscii(l_b[l_i]));
    if (l_x != l_y) return l_x < l_y ? -1 : 1;
  }
  return p_a.size() < l_b.size() ? -1 : (p_a.size() > l_b.size() ? 1 : 0);
}

template <class S>
S clampedSub(const S& p_s, int p_first, int p_count) {
  // The part of the range before the start is cut off, not shifted: first -2 with count 5 becomes
  // first 0 with count 3.
  if (p_first < 0) {
    p_count += p_first;
    p_first = 0;
  }
  // substr throws when the start lies beyond the end, so that case is answered here. A count
  // reaching past the end is cut by substr itself.
  if (p_count <= 0 || static_cast<std::size_t>(p_first) >= p_s.size()) return S();
  return p_s.substr(static_cast<std::size_t>(p_first), static_cast<std::size_t>(p_count));
}

template <class S, class C>
void trim(S& p_s, const C* p_chars, bool p_left, bool p_right) {
  auto l_trimmed = [p_chars](C p_c) {
    // A null p_chars means whitespace; otherwise p_chars is a set of single characters in no
    // particular order, not a prefix or suffix.
    if (!p_chars) return isSpace(p_c);
    for (const C* l_p = p_chars; *l_p; ++l_p)
      if (*l_p == p_c) return true;
    return false;
  };
  // With the end cut first, erase has fewer characters to move. A text of nothing but trimmed
  // characters is already empty when the left side is reached.
  if (p_right) {
    std::size_t l_n = p_s.size();
    while (l_n > 0 && l_trimmed(p_s[l_n - 1])) --l_n;
    p_s.resize(l_n);
  }
  if (p_left) {
    std::size_t l_i = 0;
    while (l_i < p_s.size() && l_trimmed(p_s[l_i])) ++l_i;
    p_s.erase(0, l_i);
  }
}

template <class S, class C>
int replaceAll(S& p_s, const C* p_old, const C* p_new) {
  // An empty pattern is found at every position, and the loop below would not end.
  if (!p_old || !*p_old) return 0;
  // Both arguments are copied first, as they may point into the text that is being changed.
  const S l_old(p_old);
  const S l_new = p_new ? S(p_new) : S();
  int l_count = 0;
  std::size_t l_at = 0;
  while ((l_at = p_s.find(l_old, l_at)) != S::npos) {
    p_s.replace(l_at, l_old.size(), l_new);
    // The search goes on after the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" by "aa" turns "aba" into "aabaa" and counts 2.
    l_at += l_new.size();
    ++l_count;
  }
  return l_count;
}

template <class S, class C>
int removeAll(S& p_s, C p_c) {
  const std::size_t l_before = p_s.size();
  // remove moves the kept characters forward in one pass and erase drops the rest: "banana"
  // without a becomes "bnn", and the size difference gives 3.
  p_s.erase(std::remove(p_s.begin(), p_s.end(), p_c), p_s.end());
  return static_cast<int>(l_before - p_s.size());
}

// The unnamed argument serves only to deduce S, whose npos is compared.
template <class S>
int findIndex(const S&, std::size_t p_at) {
  return p_at == S::npos ? -1 : static_cast<int>(p_at);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ON_wString

ON_wString::ON_wString(const wchar_t* p_text) : a_text(p_text ? p_text : L"") {}
// Takes exactly p_length characters, nulls included, so the caller must have that many readable. A
// null pointer or a length below 1 gives empty text.
ON_wString::ON_wString(const wchar_t* p_text, int p_length) {
  if (p_text && p_length > 0) a_text.assign(p_text, static_cast<std::size_t>(p_length));
}
ON_wString::ON_wString(wchar_t p_c, int p_repeat) {
  if (p_repeat > 0) a_text.assign(static_cast<std::size_t>(p_repeat), p_c);
}
// Decodes with the byte fallback of utf8ToWide, so Latin-1 input is accepted too.
ON_wString::ON_wString(const char* p_utf8)
    : a_text(p_utf8 ? pf::utf8ToWide(p_utf8) : std::wstring()) {}
ON_wString::ON_wString(const ON_String& p_utf8) : a_text(pf::utf8ToWide(p_utf8.Std())) {}
ON_wString::ON_wString(const std::wstring& p_text) : a_text(p_text) {}
ON_wString::ON_wString(std::wstring&& p_text) : a_text(std::move(p_text)) {}

ON_wString& ON_wString::operator=(const wchar_t* p_text) {
  a_text = p_text ? p_text : L"";
  return *this;
}
ON_wString& ON_wString::operator=(const char* p_utf8) {
  a_text = p_utf8 ? pf::utf8ToWide(p_utf8) : std::wstring();
  return *this;
}
ON_wString& ON_wString::operator=(const ON_String& p_utf8) {
  a_text = pf::utf8ToWide(p_utf8.Std());
  return *this;
}
ON_wString& ON_wString::operator=(const std::wstring& p_text) {
  a_text = p_text;
  return *this;
}

// An index outside the text is ignored and never makes the text longer.
void ON_wString::SetAt(int p_index, wchar_t p_c) {
  if (p_index >= 0 && p_index < Length()) a_text[static_cast<std::size_t>(p_index)] = p_c;
}
// Returns 0 outside the text, which cannot be told from a stored null character.
wchar_t ON_wString::GetAt(int p_index) const {
  return (p_index >= 0 && p_index < Length()) ? a_text[static_cast<std::size_t>(p_index)] : 0;
}
// Added characters are null and count towards the length; a negative length empties the text.
void ON_wString::SetLength(int p_length) {
  a_text.resize(p_length > 0 ? static_cast<std::size_t>(p_length) : 0u);
}

ON_wString& ON_wString::operator+=(const ON_wString& p_text) {
  a_text += p_text.a_text;
  return *this;
}
ON_wString& ON_wString::operator+=(const wchar_t* p_text) {
  if (p_text) a_text += p_text;
  return *this;
}
ON_wString& ON_wString::operator+=(wchar_t p_c) {
  a_text.push_back(p_c);
  return *this;
}
void ON_wString::Append(const wchar_t* p_text, int p_count) {
  if (p_text && p_count > 0) a_text.append(p_text, static_cast<std::size_t>(p_count));
}

int ON_wString::Compare(const wchar_t* p_text) const { return compareOrdinal(a_text, p_text); }
int ON_wString::CompareNoCase(const wchar_t* p_text) const { return compareNoCase(a_text, p_text); }

bool ON_wString::Format(const wchar_t* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  // The result is kept until va_end has run, which must happen before the function returns.
  const bool l_ok = FormatVargs(p_format, l_args);
  va_end(l_args);
  return l_ok;
}

bool ON_wString::FormatVargs(const wchar_t* p_format, va_list p_args) {
  // The text is emptied before the arguments are read, so no argument may point into it. If
  // formatting fails, it stays empty.
  a_text.clear();
  std::wstring l_text;
  if (!pf::formatText(l_text, p_format, p_args)) return false;
  a_text.swap(l_text);
  return true;
}

ON_wString ON_wString::Left(int p_count) const {
  return ON_wString(clampedSub(a_text, 0, p_count));
}
ON_wString ON_wString::Right(int p_count) const {
  // Limiting the count to the length keeps the start from going negative, where clampedSub would
  // shorten the piece: Right(9) of "abc" takes 3 characters from position 0.
  const int l_n = std::min(std::max(p_count, 0), Length());
  return ON_wString(clampedSub(a_text, Length() - l_n, l_n));
}
ON_wString ON_wString::Mid(int p_first, int p_count) const {
  return ON_wString(clampedSub(a_text, p_first, p_count));
}
ON_wString ON_wString::Mid(int p_first) const {
  // The full length is enough as a count from any start, since clampedSub stops at the end.
  return ON_wString(clampedSub(a_text, p_first, Length()));
}
int ON_wString::Find(wchar_t p_c) const { return findIndex(a_text, a_text.find(p_c)); }
int ON_wString::Find(const wchar_t* p_text) const {
  return p_text ? findIndex(a_text, a_text.find(p_text)) : -1;
}
int ON_wString::ReverseFind(wchar_t p_c) const { return findIndex(a_text, a_text.rfind(p_c)); }

// ASCII only, like foldAscii, so the length never changes.
void ON_wString::MakeUpper() {
  for (wchar_t& l_c : a_text)
    if (l_c >= L'a' && l_c <= L'z') l_c = static_cast<wchar_t>(l_c - L'a' + L'A');
}
void ON_wString::MakeLower() {
  for (wchar_t& l_c : a_text) l_c = foldAscii(l_c);
}
void ON_wString::TrimLeft(const wchar_t* p_chars) { trim(a_text, p_chars, true, false); }
void ON_wString::TrimRight(const wchar_t* p_chars) { trim(a_text, p_chars, false, true); }
void ON_wString::TrimLeftAndRight(const wchar_t* p_chars) { trim(a_text, p_chars, true, true); }
// Returns the number of replacements. A null p_new deletes each match, and a null or empty p_old
// changes nothing.
int ON_wString::Replace(const wchar_t* p_old, const wchar_t* p_new) {
  return replaceAll(a_text, p_old, p_new);
}
int ON_wString::Replace(wchar_t p_old, wchar_t p_new) {
  int l_count = 0;
  for (wchar_t& l_c : a_text)
    if (l_c == p_old) {
      l_c = p_new;
      ++l_count;
    }
  return l_count;
}
int ON_wString::Remove(wchar_t p_c) { return removeAll(a_text, p_c); }

ON_wString operator+(const ON_wString& p_a, const ON_wString& p_b) {
  return ON_wString(p_a.Std() + p_b.Std());
}
// A null p_b adds nothing, because operator+= skips it.
ON_wString operator+(const ON_wString& p_a, const wchar_t* p_b) {
  ON_wString l_r(p_a);
  l_r += p_b;
  return l_r;
}
ON_wString operator+(const wchar_t* p_a, const ON_wString& p_b) {
  ON_wString l_r(p_a);
  l_r += p_b;
  return l_r;
}
ON_wString operator+(const ON_wString& p_a, wchar_t p_b) {
  ON_wString l_r(p_a);
  l_r += p_b;
  return l_r;
}
// Compares the full stored texts, nulls inside them included, whereas the pointer versions go
// through Compare and read the pointer only up to its first null.
bool operator==(const ON_wString& p_a, const ON_wString& p_b) { return p_a.Std() == p_b.Std(); }
bool operator==(const ON_wString& p_a, const wchar_t* p_b) { return p_a.Compare(p_b) == 0; }
bool operator==(const wchar_t* p_a, const ON_wString& p_b) { return p_b.Compare(p_a) == 0; }
bool operator!=(const ON_wString& p_a, const ON_wString& p_b) { return !(p_a == p_b); }
bool operator!=(const ON_wString& p_a, const wchar_t* p_b) { return !(p_a == p_b); }
bool operator!=(const wchar_t* p_a, const ON_wString& p_b) { return !(p_a == p_b); }
bool operator<(const ON_wString& p_a, const ON_wString& p_b) { return p_a.Std() < p_b.Std(); }
// The remaining orderings are all derived from operator<, so a change there carries over to them.
bool operator>(const ON_wString& p_a, const ON_wString& p_b) { return p_b < p_a; }
bool operator<=(const ON_wString& p_a, const ON_wString& p_b) { return !(p_b < p_a); }
bool operator>=(const ON_wString& p_a, const ON_wString& p_b) { return !(p_a < p_b); }

// ---------------------------------------------------------------------------------------------
// ON_String

ON_String::ON_String(const char* p_text) : a_text(p_text ? p_text : "") {}
ON_String::ON_String(const char* p_text, int p_length) {
  if (p_text && p_length > 0) a_text.assign(p_text, static_cast<std::size_t>(p_length));
}
ON_String::ON_String(char p_c, int p_repeat) {
  if (p_repeat > 0) a_text.assign(static_cast<std::size_t>(p_repeat), p_c);
}
// Characters without a valid code point are dropped on the way to UTF-8, as wideToUtf8 does.
ON_String::ON_String(const wchar_t* p_text)
    : a_text(p_text ? pf::wideToUtf8(p_text) : std::string()) {}
ON_String::ON_String(const ON_wString& p_text) : a_text(pf::wideToUtf8(p_text.Std())) {}
ON_String::ON_String(const std::string& p_text) : a_text(p_text) {}
ON_String::ON_String(std::string&& p_text) : a_text(std::move(p_text)) {}

ON_String& ON_String::operator=(const char* p_text) {
  a_text = p_text ? p_text : "";
  return *this;
}
ON_String& ON_String::operator=(const wchar_t* p_text) {
  a_text = p_text ? pf::wideToUtf8(p_text) : std::string();
  return *this;
}
ON_String& ON_String::operator=(const ON_wString& p_text) {
  a_text = pf::wideToUtf8(p_text.Std());
  return *this;
}
ON_String& ON_String::operator=(const std::string& p_text) {
  a_text = p_text;
  return *this;
}

// Counts bytes, so shortening can cut through a character of several bytes.
void ON_String::SetLength(int p_length) {
  a_text.resize(p_length > 0 ? static_cast<std::size_t>(p_length) : 0u);
}
ON_String& ON_String::operator+=(const ON_String& p_text) {
  a_text += p_text.a_text;
  return *this;
}
ON_String& ON_String::operator+=(const char* p_text) {
  if (p_text) a_text += p_text;
  return *this;
}
ON_String& ON_String::operator+=(char p_c) {
  a_text.push_back(p_c);
  return *this;
}
void ON_String::Append(const char* p_text, int p_count) {
  if (p_text && p_count > 0) a_text.append(p_text, static_cast<std::size_t>(p_count));
}

// Byte order, as unsigned values (the order of the char traits).
int ON_String::Compare(const char* p_text) const { return compareOrdinal(a_text, p_text); }
// Bytes are compared as unsigned, which for valid UTF-8 is also the order of the code points.
int ON_String::CompareNoCase(const char* p_text) const { return compareNoCase(a_text, p_text); }

bool ON_String::Format(const char* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  const bool l_ok = FormatVargs(p_format, l_args);
  va_end(l_args);
  return l_ok;
}

bool ON_String::FormatVargs(const char* p_format, va_list p_args) {
  a_text.clear();
  std::wstring l_text;
  if (!pf::formatText(l_text, p_format, p_args)) return false;
  // Formatting is done in wide characters for both classes; here the result is converted to UTF-8
  // afterwards. As in the wide class, the text is emptied first and stays so on failure.
  a_text = pf::wideToUtf8(l_text);
  return true;
}

// The count is in bytes: Left(1) of a text starting with U+00E9, stored as C3 A9, returns the lone
// byte C3.
ON_String ON_String::Left(int p_count) const { return ON_String(clampedSub(a_text, 0, p_count)); }
ON_String ON_String::Right(int p_count) const {
  const int l_n = std::min(std::max(p_count, 0), Length());
  return ON_String(clampedSub(a_text, Length() - l_n, l_n));
}
ON_String ON_String::Mid(int p_first, int p_count) const {
  return ON_String(clampedSub(a_text, p_first, p_count));
}
ON_String ON_String::Mid(int p_first) const {
  return ON_String(clampedSub(a_text, p_first, Length()));
}
// The position is a byte offset, which fits the other methods of this class but not those of the
// wide one once a character beyond ASCII comes before it.
int ON_String::Find(char p_c) const { return findIndex(a_text, a_text.find(p_c)); }
int ON_String::Find(const char* p_text) const {
  return p_text ? findIndex(a_text, a_text.find(p_text)) : -1;
}
int ON_String::ReverseFind(char p_c) const { return findIndex(a_text, a_text.rfind(p_c)); }
// Bytes of 0x80 and above lie outside a to z and stay as they are, so UTF-8 sequences remain
// whole.
void ON_String::MakeUpper() {
  for (char& l_c : a_text)
    if (l_c >= 'a' && l_c <= 'z') l_c = static_cast<char>(l_c - 'a' + 'A');
}
void ON_String::MakeLower() {
  for (char& l_c : a_text) l_c = foldAscii(l_c);
}
// A p_chars beyond ASCII is matched byte by byte, so its single bytes can also match parts of
// other characters.
void ON_String::TrimLeft(const char* p_chars) { trim(a_text, p_chars, true, false); }
void ON_String::TrimRight(const char* p_chars) { trim(a_text, p_chars, false, true); }
void ON_String::TrimLeftAndRight(const char* p_chars) { trim(a_text, p_chars, true, true); }
int ON_String::Replace(const char* p_old, const char* p_new) {
  return replaceAll(a_text, p_old, p_new);
}
// Removes one byte value, so it suits ASCII characters only.
int ON_String::Remove(char p_c) { return removeAll(a_text, p_c); }

ON_String operator+(const ON_String& p_a, const ON_String& p_b) {
  return ON_String(p_a.Std() + p_b.Std());
}
ON_String operator+(const ON_String& p_a, const char* p_b) {
  ON_String l_r(p_a);
  l_r += p_b;
  return l_r;
}
ON_String operator+(const char* p_a, const ON_String& p_b) {
  ON_String l_r(p_a);
  l_r += p_b;
  return l_r;
}
bool operator==(const ON_String& p_a, const ON_String& p_b) { return p_a.Std() == p_b.Std(); }
// A null p_b equals an empty text, as Compare treats it.
bool operator==(const ON_String& p_a, const char* p_b) { return p_a.Compare(p_b) == 0; }
bool operator==(const char* p_a, const ON_String& p_b) { return p_b.Compare(p_a) == 0; }
bool operator!=(const ON_String& p_a, const ON_String& p_b) { return !(p_a == p_b); }
bool operator!=(const ON_String& p_a, const char* p_b) { return !(p_a == p_b); }
bool operator!=(const char* p_a, const ON_String& p_b) { return !(p_a == p_b); }
bool operator<(const ON_String& p_a, const ON_String& p_b) { return p_a.Compare(p_b) < 0; }
