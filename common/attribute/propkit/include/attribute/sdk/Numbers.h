#pragma once
// Numbers of value texts, read and written as boost::lexical_cast does in the classic locale,
// without its streams.
//
// A double reads from the whole text: an optional sign, digits with at most one decimal point
// (at least one digit), an optional exponent ("e" or "E", an optional sign, digits); or "inf",
// "infinity", "nan" or "nan(...)" in any case after an optional sign. No blanks; a number too
// large for a double does not read, one too small reads as what the C library makes of it.
// A double is written as by printf "%.17g" in the classic locale; infinities and NaNs as
// "inf", "-inf", "nan" and "-nan".

#include <string>

namespace attribute {
namespace sdk {
namespace numbers {

// False (p_value unchanged) when the text does not read.
bool readDouble(std::wstring const& p_text, double& p_value);
std::wstring doubleText(double p_value);

}  // namespace numbers
}  // namespace sdk
}  // namespace attribute
