// Numbers of value texts read and written as boost::lexical_cast does: the same texts read, to
// the same bits, and the same texts written, over a table of edge cases and random doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <boost/lexical_cast.hpp>

#include "attribute/sdk/Numbers.h"
#include "attribute/sdk/Quantities.h"

using namespace attribute::sdk;

namespace {

// Same result and same bits (NaNs by their sign).
void expectReadsAsLexicalCast(std::wstring const& p_text) {
  // Narrowing each character loses its upper bits, so U+0661 shows up as "a". This affects only
  // the trace printed on failure; the text under test stays wide.
  SCOPED_TRACE(std::string(p_text.begin(), p_text.end()));
  double l_expected = 0.;
  bool l_expectedReads = true;
  // lexical_cast reports a refused text by throwing; the flag turns that into the bool that
  // readDouble returns, so that acceptance can be compared first.
  try {
    l_expected = boost::lexical_cast<double>(p_text);
  } catch (boost::bad_lexical_cast const&) {
    l_expectedReads = false;
  }
  double l_read = 0.;
  // A failed ASSERT leaves only this helper, not the test that called it, so callers that want to
  // stop must check for failures themselves.
  ASSERT_EQ(numbers::readDouble(p_text, l_read), l_expectedReads);
  // For a text that both refuse there is no number to compare, and what l_read holds then is left
  // open.
  if (!l_expectedReads) return;
  // NaN is unequal even to itself, and its remaining bits are not compared, only its sign.
  if (std::isnan(l_expected)) {
    EXPECT_TRUE(std::isnan(l_read));
    EXPECT_EQ(std::signbit(l_read), std::signbit(l_expected));
  } else {
    // Compares bytes because == would accept 0. for -0.; with the text "-0" the sign bit has to
    // match too.
    EXPECT_EQ(std::memcmp(&l_read, &l_expected, sizeof l_read), 0) << l_read << " " << l_expected;
  }
}

// Copies the bits instead of casting the pointer, which would break the aliasing rules. Any 64-bit
// pattern is accepted, including those of infinities, NaNs and subnormals.
double fromBits(std::uint64_t p_bits) {
  double l_value = 0.;
  std::memcpy(&l_value, &p_bits, sizeof l_value);
  return l_value;
}

}  // namespace

TEST(PropkitNumbers, TextsReadAsLexicalCastReadsThem) {
  // The table gives no expected results, since lexical_cast decides for each text. A new edge case
  // is just one more entry. Among the numbers, 1.7976931348623157e308 is the largest double and
  // the entry ending in 159 lies just beyond it, while 4.9e-324 is the smallest subnormal.
  for (wchar_t const* l_text : {L"1",
                                L"-1",
                                L"+1",
                                L"007",
                                L"-0",
                                L"1.5",
                                L".5",
                                L"5.",
                                L"+.5",
                                L".",
                                L"",
                                L"-",
                                L"+",
                                L"--1",
                                L"+-1",
                                L"1e5",
                                L"1E5",
                                L"1.e5",
                                L"1e+5",
                                L"1e-5",
                                L"1e",
                                L"1e+",
                                L"1e-",
                                L"e5",
                                L".e5",
                                L"1e5.5",
                                L"1.5.",
                                L"1..5",
                                L"1,5",
                                L" 1",
                                L"1 ",
                                L"1\u00a0",
                                L"\u0661",
                                L"0x10",
                                L"0x1p3",
                                L"1e400",
                                L"-1e400",
                                L"1e-400",
                                L"4.9e-324",
                                L"2.2250738585072014e-308",
                                L"1.7976931348623157e308",
                                L"1.7976931348623159e308",
                                L"123456789012345678901234567890.5",
                                L"inf",
                                L"INF",
                                L"-inf",
                                L"+Inf",
                                L"infinity",
                                L"-INFINITY",
                                L"infin",
                                L"infinityy",
                                L"nan",
                                L"-nan",
                                L"NaN",
                                L"nan(123)",
                                L"nan()",
                                L"nan(",
                                L"nanx",
                                L"in"})
    expectReadsAsLexicalCast(l_text);
}

TEST(PropkitNumbers, DoublesWrittenAsLexicalCastWritesThem) {
  double const l_infinity = std::numeric_limits<double>::infinity();
  double const l_nan = std::numeric_limits<double>::quiet_NaN();
  // The powers of ten sit on both sides of the switch to exponent form. With 17 significant digits
  // 1e16 is still written out in full and 1e17 is not; at the small end the switch lies between
  // 1e-4 and 1e-5.
  for (double l_value :
       {0.,       -0.,           1.,         0.1,         0.3,   2. / 3., -1.5,  100.,
        1e15,     1e16,          1e17,       1e21,        1e-4,  1e-5,    1e300, -1e-300,
        4.9e-324, 123456789.125, l_infinity, -l_infinity, l_nan, -l_nan}) {
    SCOPED_TRACE(l_value);
    // Texts are compared, so NaN and -0. need no special case here.
    EXPECT_EQ(valueText(l_value), boost::lexical_cast<std::wstring>(l_value));
  }
}

TEST(PropkitNumbers, RandomDoublesRoundTripAsLexicalCast) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937_64 l_random(5);
  for (int l_i = 0; l_i < 20000; ++l_i) {
    // Random bits spread the values over all exponents, unlike a uniform range of numbers. About
    // one pattern in 2048 has all exponent bits set, so some 10 of the 20000 are infinities or
    // NaNs.
    double const l_value = fromBits(l_random());
    std::wstring const l_text = valueText(l_value);
    ASSERT_EQ(l_text, boost::lexical_cast<std::wstring>(l_value));
    // Reads back the text just written, so both directions are checked on the same value.
    expectReadsAsLexicalCast(l_text);
    // Failures inside the helper do not end this loop; without this check one fault could be
    // reported thousands of times.
    if (::testing::Test::HasFailure()) return;
  }
}
