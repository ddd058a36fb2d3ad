/*
 * Encodes wide characters as UTF-8 for an output file buffer, one code point at a time and with no
 * state kept between calls. do_out reports how far it got in source and target, and the stream
 * continues from there; the input side refuses.
 */
#include "tracekit/Utf8Facet.h"

namespace logging {
namespace detail {

Utf8OutFacet::result Utf8OutFacet::do_out(std::mbstate_t&, wchar_t const* p_from,
                                          wchar_t const* p_fromEnd, wchar_t const*& p_fromNext,
                                          char* p_to, char* p_toEnd, char*& p_toNext) const {
  while (p_from != p_fromEnd) {
    auto l_c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(*p_from));
    if (l_c > 0x10FFFF || (l_c >= 0xD800 && l_c <= 0xDFFF)) l_c = 0xFFFD;
    char l_bytes[4];
    int l_n;
    if (l_c < 0x80) {
      l_bytes[0] = static_cast<char>(l_c);
      l_n = 1;
    } else if (l_c < 0x800) {
      l_bytes[0] = static_cast<char>(0xC0 | (l_c >> 6));
      l_bytes[1] = static_cast<char>(0x80 | (l_c & 0x3F));
      l_n = 2;
    } else if (l_c < 0x10000) {
      // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
      l_bytes[0] = static_cast<char>(0xE0 | (l_c >> 12));
      l_bytes[1] = static_cast<char>(0x80 | ((l_c >> 6) & 0x3F));
      l_bytes[2] = static_cast<char>(0x80 | (l_c & 0x3F));
      l_n = 3;
    } else {
      l_bytes[0] = static_cast<char>(0xF0 | (l_c >> 18));
      l_bytes[1] = static_cast<char>(0x80 | ((l_c >> 12) & 0x3F));
      l_bytes[2] = static_cast<char>(0x80 | ((l_c >> 6) & 0x3F));
      l_bytes[3] = static_cast<char>(0x80 | (l_c & 0x3F));
      l_n = 4;
    }
    // Only whole sequences are stored: when the bytes do not fit, both positions stay before this
    // character and the result is partial, so the caller can go on with more room.
    if (p_toEnd - p_to < l_n) break;
    for (int l_i = 0; l_i < l_n; ++l_i) *p_to++ = l_bytes[l_i];
    ++p_from;
  }
  p_fromNext = p_from;
  p_toNext = p_to;
  return p_from == p_fromEnd ? ok : partial;
}

// Output only: reading is not supported.
Utf8OutFacet::result Utf8OutFacet::do_in(std::mbstate_t&, char const* p_from, char const*,
                                         char const*& p_fromNext, wchar_t* p_to, wchar_t*,
                                         wchar_t*& p_toNext) const {
  p_fromNext = p_from;
  p_toNext = p_to;
  return error;
}

// Zero agrees with do_in, which consumes nothing.
int Utf8OutFacet::do_length(std::mbstate_t&, char const*, char const*, std::size_t) const {
  return 0;
}

}  // namespace detail
}  // namespace logging
