#include "nominalSize/io/NPS.h"

#include <cstdint>
#include <limits>

#include <boost/integer/common_factor_rt.hpp>
#include <boost/lexical_cast.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"

namespace nominalSize {
namespace io {

namespace {

TW_error::TextOf<NPSparseError> const g_npsParseErrorText{
    [](NPSparseError const& p) { return L"Failed to parse NPS value from '" + p.a_text + L"'."; }};

// The reader of inch texts. Its grammar, without any skipping of blanks:
//   integer     = digits (a value that fits an int)
//   denominator = "2" | "4" | "8"
//   fraction    = integer "/" denominator
//   size        = fraction | integer (separator+ fraction)?
// The value is an exact number of eighths.
class InchReader {
 public:
  InchReader(std::wstring const& p_text, wchar_t p_separator)
      : a_text(p_text), a_separator(p_separator) {}

  // The eighths of the size at the start of the text and the position after it; false when
  // no size begins the text.
  bool size(std::size_t& p_end, std::int64_t& p_eighths) const {
    if (fraction(0, p_end, p_eighths)) return true;
    std::int64_t l_whole = 0;
    std::size_t l_pos = 0;
    if (!integer(0, l_pos, l_whole)) return false;
    p_end = l_pos;
    p_eighths = l_whole * 8;
    std::size_t l_after = l_pos;
    while (l_after < a_text.size() && a_text[l_after] == a_separator) ++l_after;
    std::size_t l_fractionEnd = 0;
    std::int64_t l_fraction = 0;
    if (l_after > l_pos && fraction(l_after, l_fractionEnd, l_fraction)) {
      p_end = l_fractionEnd;
      p_eighths += l_fraction;
    }
    return true;
  }

 private:
  bool integer(std::size_t p_begin, std::size_t& p_end, std::int64_t& p_value) const {
    std::size_t l_pos = p_begin;
    std::int64_t l_value = 0;
    while (l_pos < a_text.size() && a_text[l_pos] >= L'0' && a_text[l_pos] <= L'9') {
      l_value = l_value * 10 + (a_text[l_pos] - L'0');
      if (l_value > std::numeric_limits<int>::max()) return false;
      ++l_pos;
    }
    if (l_pos == p_begin) return false;
    p_end = l_pos;
    p_value = l_value;
    return true;
  }

  bool fraction(std::size_t p_begin, std::size_t& p_end, std::int64_t& p_eighths) const {
    std::size_t l_pos = 0;
    std::int64_t l_numerator = 0;
    if (!integer(p_begin, l_pos, l_numerator)) return false;
    if (l_pos >= a_text.size() || a_text[l_pos] != L'/') return false;
    ++l_pos;
    if (l_pos >= a_text.size()) return false;
    int l_denominator = 0;
    switch (a_text[l_pos]) {
      case L'2':
        l_denominator = 2;
        break;
      case L'4':
        l_denominator = 4;
        break;
      case L'8':
        l_denominator = 8;
        break;
      default:
        return false;
    }
    p_end = l_pos + 1;
    p_eighths = l_numerator * (8 / l_denominator);
    return true;
  }

  std::wstring const& a_text;
  wchar_t a_separator;
};

}  // namespace

std::wstring NPS::DisplayString(nominalSize::NPS const& p, wchar_t p_separator) {
  unsigned int const l_n = p.get_val();
  std::wstring l_text;
  if (l_n >= 8) l_text += boost::lexical_cast<std::wstring>(l_n / 8);
  unsigned int const l_r = l_n % 8;
  if (l_n >= 8 && l_r != 0) l_text += p_separator;
  if (l_r != 0) {
    unsigned int const l_g = boost::integer::gcd(l_r, 8u);
    l_text += boost::lexical_cast<std::wstring>(l_r / l_g) + L"/" +
              boost::lexical_cast<std::wstring>(8 / l_g);
  }
  return l_text;
}

nominalSize::NPS NPS::Read(std::wstring const& p, wchar_t p_separator) {
  // A signed size is refused as a whole.
  if (!p.empty() && (p[0] == L'+' || p[0] == L'-')) throw NPSparseError{p};
  InchReader const l_reader(p, p_separator);
  std::size_t l_end = 0;
  std::int64_t l_eighths = 0;
  // A text that does not begin with a size (the empty text among them) is refused too.
  if (!l_reader.size(l_end, l_eighths) || l_end != p.size()) throw NPSparseError{p};
  if (l_eighths > std::numeric_limits<unsigned int>::max()) throw NPSparseError{p};
  return nominalSize::NPS(static_cast<unsigned int>(l_eighths));
}

nominalSize::NPS NPS::FromOptionString(std::wstring const& p) { return Read(p, L'_'); }

boost::optional<nominalSize::NPS> NPS::Translator::get_value(std::wstring const& p) const {
  return Read(p, L' ');
}

boost::optional<std::wstring> NPS::Translator::put_value(nominalSize::NPS const& p) const {
  return DisplayString(p, L' ');
}

}  // namespace io

std::wostream& operator<<(std::wostream& p_stream, NPS const& p) {
  return p_stream << L"NPS " << *io::NPS::Translator().put_value(p);
}

}  // namespace nominalSize
