/*
 * Converts between text and double independently of the process locale. readDouble tries the
 * special words first, then checks the text against a decimal grammar of its own, and only then
 * lets the C library compute the value; on failure p_value is left untouched. doubleText writes
 * enough digits for readDouble to get the same number back.
 */
#include "attribute/sdk/Numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace attribute {
namespace sdk {
namespace numbers {

namespace {

// The classic locale of the C library, for strtod_l.
locale_t classicLocale() {
  // Made once and kept until the process ends, as each decimal conversion needs it.
  static locale_t const l_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return l_locale;
}

// The letters of p_lower in either case (ASCII only).
bool sameLetters(wchar_t const* p_text, char const* p_lower, std::size_t p_count) {
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    wchar_t const l_lower = static_cast<wchar_t>(p_lower[l_i]);
    if (p_text[l_i] != l_lower && p_text[l_i] != l_lower - (L'a' - L'A')) return false;
  }
  return true;
}

// "inf", "infinity", "nan" or "nan(...)" after an optional sign.
bool readInfinityOrNan(wchar_t const* p_begin, wchar_t const* p_end, double& p_value) {
  if (p_begin == p_end) return false;
  bool const l_minus = *p_begin == L'-';
  if (l_minus || *p_begin == L'+') ++p_begin;
  std::size_t const l_size = static_cast<std::size_t>(p_end - p_begin);
  if (l_size < 3) return false;
  if (sameLetters(p_begin, "nan", 3)) {
    // Either bare "nan" or at least "nan()", which is 5 characters; what stands in the brackets is
    // not looked at. "nan(" is refused.
    if (l_size > 3 && (l_size < 5 || p_begin[3] != L'(' || p_end[-1] != L')')) return false;
    double const l_nan = std::numeric_limits<double>::quiet_NaN();
    p_value = l_minus ? -l_nan : l_nan;
    return true;
  }
  if ((l_size == 3 && sameLetters(p_begin, "inf", 3)) ||
      (l_size == 8 && sameLetters(p_begin, "infinity", 8))) {
    double const l_infinity = std::numeric_limits<double>::infinity();
    p_value = l_minus ? -l_infinity : l_infinity;
    return true;
  }
  return false;
}

bool isDigit(wchar_t p_c) { return p_c >= L'0' && p_c <= L'9'; }

}  // namespace

bool readDouble(std::wstring const& p_text, double& p_value) {
  wchar_t const* const l_begin = p_text.data();
  wchar_t const* const l_end = l_begin + p_text.size();
  if (readInfinityOrNan(l_begin, l_end, p_value)) return true;
  // The grammar first, so that the C library sees only what reads.
  wchar_t const* l_at = l_begin;
  if (l_at != l_end && (*l_at == L'+' || *l_at == L'-')) ++l_at;
  std::size_t l_digits = 0;
  for (; l_at != l_end && isDigit(*l_at); ++l_at) ++l_digits;
  if (l_at != l_end && *l_at == L'.')
    for (++l_at; l_at != l_end && isDigit(*l_at); ++l_at) ++l_digits;
  // A digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
  if (l_digits == 0) return false;
  if (l_at != l_end && (*l_at == L'e' || *l_at == L'E')) {
    ++l_at;
    if (l_at != l_end && (*l_at == L'+' || *l_at == L'-')) ++l_at;
    wchar_t const* const l_exponent = l_at;
    for (; l_at != l_end && isDigit(*l_at); ++l_at) {
    }
    // An exponent needs a digit, so "1e" and "1e+" are refused.
    if (l_at == l_exponent) return false;
  }
  if (l_at != l_end) return false;
  std::string l_ascii(p_text.size(), '\0');
  // The grammar has let through only ASCII characters, so narrowing loses nothing.
  for (std::size_t l_i = 0; l_i < p_text.size(); ++l_i)
    l_ascii[l_i] = static_cast<char>(p_text[l_i]);
  double const l_value = strtod_l(l_ascii.c_str(), nullptr, classicLocale());
  // A written infinity has returned above, so an infinite result means overflow, as for "1e999".
  if (std::isinf(l_value)) return false;
  p_value = l_value;
  return true;
}

std::wstring doubleText(double p_value) {
  if (std::isnan(p_value)) return std::signbit(p_value) ? L"-nan" : L"nan";
  if (std::isinf(p_value)) return p_value < 0 ? L"-inf" : L"inf";
  char l_text[64];
  // 17 significant digits identify a double exactly: 0.1 becomes 0.10000000000000001. to_chars
  // writes no terminating zero, hence the use of its end pointer below.
  std::to_chars_result const l_result =
      std::to_chars(l_text, l_text + sizeof l_text, p_value, std::chars_format::general, 17);
  return std::wstring(l_text, l_result.ptr);
}

}  // namespace numbers
}  // namespace sdk
}  // namespace attribute
