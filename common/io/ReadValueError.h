#pragma once
// io::ReadValueError: a value read from a model that the model cannot hold, what the writer
// refuses (a number that is not finite) or what has no meaning where it lies (a normal of zero
// length, a coordinate beyond the model's reach, a size out of order). Its text names the value;
// the reader of the record names the object.

#include <cmath>
#include <exception>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

#include "common/core/Translation.h"

namespace io {

class ReadValueError : public std::exception {
 public:
  explicit ReadValueError(std::wstring p_text) : a_text(std::move(p_text)) {}
  char const* what() const noexcept override { return "io::ReadValueError"; }
  std::wstring a_text;
};

// The largest magnitude of a coordinate or length the readers take: beyond it a double no
// longer holds a thousandth of a unit.
constexpr double g_largestCoordinate = 1.0e12;

// The number as the messages write it: the stream's default form in the classic locale
// ("114.3", "1e+300", "nan", "inf").
inline std::wstring numberText(double p) {
  std::wostringstream l_text;
  l_text.imbue(std::locale::classic());
  l_text << p;
  return l_text.str();
}

// p when it is finite and at most g_largestCoordinate in size; ReadValueError naming it (p_what:
// "The length", "The curvature factor") otherwise.
inline double checkedNumber(double p, wchar_t const* p_what) {
  if (std::isfinite(p) && std::fabs(p) <= g_largestCoordinate) return p;
  throw ReadValueError(std::wstring(p_what) + L" " + numberText(p) +
                       (std::isfinite(p) ? L" is out of range (at most " +
                                               numberText(g_largestCoordinate) + L" in size)."
                                         : std::wstring(L" is not finite.")));
}

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ReadValueError> const g_readValueErrorText{
    [](ReadValueError const& p) { return p.a_text; }};
}  // namespace detail

}  // namespace io
