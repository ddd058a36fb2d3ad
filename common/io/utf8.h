#pragma once
// UTF-8 for wide file streams: every text file of the system (XML, configuration, CSV,
// templates, reports) is UTF-8. Input skips a byte-order mark; output writes none. Only the
// conversion facet is changed: numbers keep the classic locale of the stream.

#include <codecvt>
#include <locale>

namespace io {

// The locale to imbue into a wide stream that reads UTF-8 (a leading byte-order mark skipped).
inline std::locale const& utf8InputLocale() {
  static std::locale const l_locale(
      std::locale::classic(),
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

}  // namespace io
