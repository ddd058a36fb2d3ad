// printf-style formatting shared by ON_wString, ON_String and the host's Print.
#include <platform/on/string.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace pf {
namespace {

// The order matters: integer() uses these values as indices into its table of length letters, so
// both must change together.
enum class Length { None, Char, Short, Long, LongLong, Size, Max, PtrDiff, LongDouble };

// One conversion: %[flags][width][.precision][length]conversion.
struct Spec {
  std::string text = "%";  // "%", the flags, width and precision, as the C library takes them
  bool left = false;       // "-"
  int width = 0;
  int precision = -1;  // -1: none
  int longs = 0;       // "l" count
  int shorts = 0;      // "h" count
  Length length = Length::None;
  char32_t conversion = 0;  // 0: the format ended inside the conversion
};

// A value through the C library's printf with the conversion as written.
template <class T>
std::wstring cFormat(std::string const& p_format, T p_value) {
  char l_small[128];
  // snprintf returns the length the full text needs, even when it was cut. Text of 128 bytes or
  // more therefore takes a second pass into a buffer of the right size, with one byte for the
  // terminator.
  const int l_n = std::snprintf(l_small, sizeof l_small, p_format.c_str(), p_value);
  if (l_n < 0) return std::wstring();
  if (static_cast<std::size_t>(l_n) < sizeof l_small) return utf8ToWide(l_small);
  std::vector<char> l_large(static_cast<std::size_t>(l_n) + 1);
  std::snprintf(l_large.data(), l_large.size(), p_format.c_str(), p_value);
  return utf8ToWide(l_large.data());
}

template <typename Char>
class Formatter {
 public:
  static constexpr bool wide = std::is_same<Char, wchar_t>::value;

  // Working on a copy leaves the caller's argument list where it was. The copy needs exactly one
  // va_end, which is why the class cannot be copied.
  Formatter(const Char* p_format, va_list p_args) : a_p(p_format) { va_copy(a_args, p_args); }
  ~Formatter() { va_end(a_args); }
  Formatter(Formatter const&) = delete;
  Formatter& operator=(Formatter const&) = delete;

  // The whole format; false when a conversion is unknown or cut off.
  bool run(std::wstring& p_out) {
    bool l_applied = true;
    while (*a_p) {
      if (*a_p != '%') {
        literal();
        continue;
      }
      ++a_p;
      const Spec l_spec = readSpec();
      if (!l_spec.conversion) {
        l_applied = false;
        break;
      }
      // convert stands on the left of && so that it still runs after an earlier failure. An
      // unknown conversion thus spoils the result but not the rest of the text, whereas a format
      // cut off inside a conversion ends the loop.
      l_applied = convert(l_spec) && l_applied;
    }
    p_out.swap(a_out);
    return l_applied;
  }

 private:
  // The text up to the next "%"; a narrow format is UTF-8.
  void literal() {
    // Wide text goes one character per call, and run comes back for the next. Narrow text is
    // gathered up to the next "%" first, because a UTF-8 sequence has to be converted whole.
    if (wide) {
      a_out += static_cast<wchar_t>(*a_p++);
      return;
    }
    std::string l_run;
    while (*a_p && *a_p != '%') l_run += static_cast<char>(*a_p++);
    a_out += utf8ToWide(l_run);
  }

  bool digit() const { return *a_p >= '0' && *a_p <= '9'; }

  // Flags, width, precision and length after the "%", and the conversion character.
  Spec readSpec() {
    Spec l_spec;
    // The test for the terminator is needed because strchr also finds the zero that ends its own
    // string.
    while (*a_p && std::strchr("-+ #0'", static_cast<char>(*a_p))) {
      if (*a_p == '-') l_spec.left = true;
      l_spec.text += static_cast<char>(*a_p++);
    }
    if (*a_p == '*') {
      // A negative width is "-" and its size.
      const int l_width = va_arg(a_args, int);
      // The number goes into the text with its sign, so -5 reads as the flag "-" followed by width
      // 5. INT_MIN has no positive counterpart in int, so the width is capped at INT_MAX.
      l_spec.text += std::to_string(l_width);
      if (l_width < 0) l_spec.left = true;
      l_spec.width = l_width == INT_MIN ? INT_MAX : std::abs(l_width);
      ++a_p;
    }
    while (digit()) {
      l_spec.width = l_spec.width * 10 + (*a_p - '0');
      l_spec.text += static_cast<char>(*a_p++);
    }
    if (*a_p == '.') {
      ++a_p;
      int l_precision = 0;
      if (*a_p == '*') {
        // The argument is taken even if it turns out negative and is dropped, since the following
        // conversions depend on the position in the list. A lone "." means precision 0.
        l_precision = va_arg(a_args, int);
        ++a_p;
      } else
        while (digit()) l_precision = l_precision * 10 + (*a_p++ - '0');
      // A negative precision is taken as none.
      if (l_precision >= 0) {
        l_spec.precision = l_precision;
        l_spec.text += "." + std::to_string(l_precision);
      }
    }
    readLength(l_spec);
    l_spec.conversion = static_cast<char32_t>(*a_p);
    // The terminator is not stepped over, so the reader stays inside the format.
    if (*a_p) ++a_p;
    return l_spec;
  }

  void readLength(Spec& p_spec) {
    bool l_size = false;
    bool l_max = false;
    bool l_ptrdiff = false;
    bool l_longDouble = false;
    // Length letters may come in any number and order, and the chain below decides which one wins:
    // z, j, t, ll, l, hh, h, then L. The l and h counts are kept because wideArgument uses them
    // for text.
    for (; *a_p && std::strchr("hlzjtL", static_cast<char>(*a_p)); ++a_p) {
      switch (*a_p) {
        case 'h':
          ++p_spec.shorts;
          break;
        case 'l':
          ++p_spec.longs;
          break;
        case 'z':
          l_size = true;
          break;
        case 'j':
          l_max = true;
          break;
        case 't':
          l_ptrdiff = true;
          break;
        default:
          l_longDouble = true;
      }
    }
    if (l_size)
      p_spec.length = Length::Size;
    else if (l_max)
      p_spec.length = Length::Max;
    else if (l_ptrdiff)
      p_spec.length = Length::PtrDiff;
    else if (p_spec.longs >= 2)
      p_spec.length = Length::LongLong;
    else if (p_spec.longs == 1)
      p_spec.length = Length::Long;
    else if (p_spec.shorts >= 2)
      p_spec.length = Length::Char;
    else if (p_spec.shorts == 1)
      p_spec.length = Length::Short;
    else if (l_longDouble)
      p_spec.length = Length::LongDouble;
  }

  // One conversion into the output; false for an unknown one, which is kept as written.
  bool convert(Spec const& p_spec) {
    switch (p_spec.conversion) {
      case '%':
        a_out += L'%';
        return true;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        integer(p_spec);
        return true;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
        floating(p_spec);
        return true;
      case 'c':
      case 'C':
        character(p_spec);
        return true;
      case 's':
      case 'S':
        string(p_spec);
        return true;
      case 'p':
        // The argument is consumed to keep later ones aligned, but a fixed text is printed, so the
        // output does not depend on addresses.
        va_arg(a_args, void*);
        pad(L"(pointer)", p_spec);
        return true;
      default:
        // No argument is taken for the unknown letter itself. A star already shows as its value:
        // "%*k" with 5 comes out as "%5k".
        a_out += utf8ToWide(p_spec.text);
        a_out += static_cast<wchar_t>(p_spec.conversion);
        return false;
    }
  }

  void integer(Spec const& p_spec) {
    const char l_conversion = static_cast<char>(p_spec.conversion);
    const bool l_signed = l_conversion == 'd' || l_conversion == 'i';
    static const char* const s_lengths[] = {"", "hh", "h", "l", "ll", "z", "j", "t", ""};
    // The length letter is put back so that the C library reads the value with the type taken from
    // the list.
    const std::string l_format =
        p_spec.text + s_lengths[static_cast<int>(p_spec.length)] + l_conversion;
    switch (p_spec.length) {
      case Length::Size:
        a_out += cFormat(l_format, va_arg(a_args, std::size_t));
        break;
      case Length::Max:
        a_out += l_signed ? cFormat(l_format, va_arg(a_args, std::intmax_t))
                          : cFormat(l_format, va_arg(a_args, std::uintmax_t));
        break;
      case Length::PtrDiff:
        a_out += cFormat(l_format, va_arg(a_args, std::ptrdiff_t));
        break;
      case Length::LongLong:
        a_out += l_signed ? cFormat(l_format, va_arg(a_args, long long))
                          : cFormat(l_format, va_arg(a_args, unsigned long long));
        break;
      case Length::Long:
        a_out += l_signed ? cFormat(l_format, va_arg(a_args, long))
                          : cFormat(l_format, va_arg(a_args, unsigned long));
        break;
      default:
        // char and short arguments arrive promoted to int, so they are read as int and the letters
        // make printf narrow them: "%hhu" with 300 prints 44.
        a_out += l_signed ? cFormat(l_format, va_arg(a_args, int))
                          : cFormat(l_format, va_arg(a_args, unsigned int));
    }
  }

  void floating(Spec const& p_spec) {
    const char l_conversion = static_cast<char>(p_spec.conversion);
    // A float arrives as double, so L is the one length that changes the type read; the others are
    // left out of the format.
    if (p_spec.length == Length::LongDouble)
      a_out += cFormat(p_spec.text + 'L' + l_conversion, va_arg(a_args, long double));
    else
      a_out += cFormat(p_spec.text + l_conversion, va_arg(a_args, double));
  }

  // A wide format takes %c and %s as wide, %hc, %hs, %C and %S as narrow; a narrow format takes
  // %c and %s as narrow, %lc, %ls, %C and %S as wide.
  bool wideArgument(Spec const& p_spec, char p_upper) const {
    const bool l_upper = p_spec.conversion == static_cast<char32_t>(p_upper);
    return wide ? !(p_spec.shorts > 0 || l_upper) : (p_spec.longs > 0 || l_upper);
  }

  void character(Spec const& p_spec) {
    // Both kinds of character are promoted when passed and are read as int. The narrow one goes
    // through unsigned char, so a negative char such as -23 becomes 233 and not a huge wide value.
    const int l_value = va_arg(a_args, int);
    const wchar_t l_char = wideArgument(p_spec, 'C')
                               ? static_cast<wchar_t>(l_value)
                               : static_cast<wchar_t>(static_cast<unsigned char>(l_value));
    pad(std::wstring(1, l_char), p_spec);
  }

  void string(Spec const& p_spec) {
    std::wstring l_text;
    if (wideArgument(p_spec, 'S')) {
      const wchar_t* l_arg = va_arg(a_args, const wchar_t*);
      l_text = l_arg ? l_arg : L"(null)";
    } else {
      const char* l_arg = va_arg(a_args, const char*);
      l_text = utf8ToWide(l_arg ? l_arg : "(null)");
    }
    // The precision counts wide characters after conversion, so it cannot cut a UTF-8 sequence in
    // half: "%.3s" turns "abcdef" into "abc". The argument is read to its end first and must be
    // terminated even with a precision.
    if (p_spec.precision >= 0 && l_text.size() > static_cast<std::size_t>(p_spec.precision))
      l_text.resize(static_cast<std::size_t>(p_spec.precision));
    pad(l_text, p_spec);
  }

  // Text within the width, on the left with "-".
  void pad(std::wstring const& p_text, Spec const& p_spec) {
    // The width is a minimum, so longer text is kept whole. Filling is done with spaces whatever
    // the other flags say: "%-5s" with "ab" gives "ab" and three spaces.
    const std::size_t l_width = static_cast<std::size_t>(p_spec.width);
    if (p_text.size() >= l_width) {
      a_out += p_text;
      return;
    }
    const std::wstring l_pad(l_width - p_text.size(), L' ');
    a_out += p_spec.left ? p_text + l_pad : l_pad + p_text;
  }

  const Char* a_p;
  va_list a_args;
  std::wstring a_out;
};

}  // namespace

bool formatText(std::wstring& p_out, const wchar_t* p_format, va_list p_args) {
  // The output is replaced, not appended to, and a null format leaves it empty. When run returns
  // false, the output still holds the text produced up to that point.
  p_out.clear();
  if (!p_format) return false;
  return Formatter<wchar_t>(p_format, p_args).run(p_out);
}

bool formatText(std::wstring& p_out, const char* p_format, va_list p_args) {
  p_out.clear();
  if (!p_format) return false;
  return Formatter<char>(p_format, p_args).run(p_out);
}

}  // namespace pf
