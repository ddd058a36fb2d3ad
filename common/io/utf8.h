#pragma once
// UTF-8 for wide file streams: every text file of the system (XML, configuration, CSV,
// templates, reports) is UTF-8. Input skips a byte-order mark; output writes none. Only the
// conversion facet is changed: numbers keep the classic locale of the stream.

#include <codecvt>
#include <cstddef>
#include <locale>
#include <string>

namespace io {

// The locale to imbue into a wide stream that reads UTF-8 (a leading byte-order mark skipped).
inline std::locale const& utf8InputLocale() {
  static std::locale const l_locale(std::locale::classic(),
                                    new std::codecvt_utf8<wchar_t, 0x10FFFF, std::consume_header>);
  return l_locale;
}

// The locale to imbue into a wide stream that writes UTF-8 (no byte-order mark).
inline std::locale const& utf8OutputLocale() {
  static std::locale const l_locale(std::locale::classic(), new std::codecvt_utf8<wchar_t>);
  return l_locale;
}

// Imbues a wide file stream (before anything is read or written).
template <class Stream>
Stream& imbueUtf8Input(Stream& p_stream) {
  p_stream.imbue(utf8InputLocale());
  return p_stream;
}
template <class Stream>
Stream& imbueUtf8Output(Stream& p_stream) {
  p_stream.imbue(utf8OutputLocale());
  return p_stream;
}

// Strict reading of UTF-8 bytes (a leading byte-order mark skipped), each code point handed to
// p_each in turn: false, with the offset of the first byte that is not part of valid UTF-8,
// when the bytes are not UTF-8 text.
template <class Each>
bool eachUtf8(std::string const& p_bytes, Each&& p_each, std::size_t& p_badOffset) {
  std::size_t l_i = p_bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (l_i < p_bytes.size()) {
    unsigned char const l_lead = static_cast<unsigned char>(p_bytes[l_i]);
    int l_extra = 0;
    char32_t l_code = 0, l_min = 0;
    if (l_lead < 0x80) {
      l_code = l_lead;
    } else if ((l_lead & 0xE0) == 0xC0) {
      l_extra = 1, l_code = l_lead & 0x1F, l_min = 0x80;
    } else if ((l_lead & 0xF0) == 0xE0) {
      l_extra = 2, l_code = l_lead & 0x0F, l_min = 0x800;
    } else if ((l_lead & 0xF8) == 0xF0) {
      l_extra = 3, l_code = l_lead & 0x07, l_min = 0x10000;
    } else {
      p_badOffset = l_i;
      return false;
    }
    if (l_i + l_extra >= p_bytes.size() && l_extra > 0) {
      p_badOffset = l_i;
      return false;
    }
    for (int l_k = 1; l_k <= l_extra; ++l_k) {
      unsigned char const l_next = static_cast<unsigned char>(p_bytes[l_i + l_k]);
      if ((l_next & 0xC0) != 0x80) {
        p_badOffset = l_i;
        return false;
      }
      l_code = (l_code << 6) | (l_next & 0x3F);
    }
    if (l_code < l_min || l_code > 0x10FFFF || (l_code >= 0xD800 && l_code <= 0xDFFF)) {
      p_badOffset = l_i;
      return false;
    }
    p_each(l_code);
    l_i += 1 + l_extra;
  }
  return true;
}

// The text of UTF-8 bytes, read as eachUtf8 reads them.
inline bool decodeUtf8(std::string const& p_bytes, std::wstring& p_text, std::size_t& p_badOffset) {
  p_text.clear();
  return eachUtf8(
      p_bytes, [&p_text](char32_t p_code) { p_text += static_cast<wchar_t>(p_code); }, p_badOffset);
}

// Whether the bytes are UTF-8 text (as decodeUtf8 reads them), without decoding them.
inline bool isUtf8(std::string const& p_bytes, std::size_t& p_badOffset) {
  return eachUtf8(
      p_bytes, [](char32_t) {}, p_badOffset);
}

}  // namespace io
