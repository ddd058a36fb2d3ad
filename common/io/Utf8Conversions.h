#pragma once
// UTF-8 for the C library's wide and multibyte conversions, which Boost's narrow XML archives
// use for wide strings: every text file of the system is UTF-8, whatever the process's locale.
//
//   io::Utf8Conversions const l_utf8;  // then read or write the archive

#include <locale.h>

namespace io {

// While alive, the calling thread converts between wide and multibyte characters as UTF-8; the
// rest of its locale and the process's own are left as they were. Without a UTF-8 locale on
// the system nothing changes.
class Utf8Conversions {
 public:
  Utf8Conversions() {
    locale_t const l_base = ::duplocale(::uselocale(locale_t(0)));
    if (l_base == locale_t(0)) return;
    a_locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", l_base);
    if (a_locale == locale_t(0)) {
      ::freelocale(l_base);
      return;
    }
    a_previous = ::uselocale(a_locale);
  }
  ~Utf8Conversions() {
    if (a_locale == locale_t(0)) return;
    ::uselocale(a_previous);
    ::freelocale(a_locale);
  }
  Utf8Conversions(Utf8Conversions const&) = delete;
  Utf8Conversions& operator=(Utf8Conversions const&) = delete;

 private:
  locale_t a_locale = locale_t(0);
  locale_t a_previous = locale_t(0);
};

}  // namespace io
