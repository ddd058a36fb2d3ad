/*
 * Converts between UTF-8 and wide text, tolerating bad input when widening and refusing it when
 * narrowing.
 */
#include "common/core/convert.h"

#include <boost/locale/utf.hpp>

#include "common/core/TW_error.h"

namespace utf = boost::locale::utf;

std::wstring widen(std::string const& p) {
  std::wstring l_result;
  l_result.reserve(p.size());
  auto l_it = p.begin();
  while (l_it != p.end()) {
    auto l_start = l_it;
    utf::code_point l_cp = utf::utf_traits<char>::decode(l_it, p.end());
    if (l_cp == utf::illegal || l_cp == utf::incomplete) {
      // decode may have moved l_it past several bytes, so only the first is consumed: C3 41 gives
      // U+00C3 and then 'A'.
      l_it = l_start + 1;
      l_cp = static_cast<unsigned char>(*l_start);
    }
    l_result.push_back(static_cast<wchar_t>(l_cp));
  }
  return l_result;
}

std::wstring toWString(std::string const& p) { return widen(p); }

std::string narrow(std::wstring const& p) {
  std::string l_result;
  l_result.reserve(p.size());
  std::size_t l_status = 0;
  for (wchar_t l_c : p) {
    auto l_cp = static_cast<utf::code_point>(l_c);
    if (l_c == 0 || !utf::is_valid_codepoint(l_cp)) break;
    utf::utf_traits<char>::encode(l_cp, std::back_inserter(l_result));
    ++l_status;
  }
  // An early break leaves l_status short: for 'a', null, 'b' it is 1 against a length of 3.
  TW_ASSERT(l_status == p.length());
  return l_result;
}
