// Strings, UUIDs, arrays and unit scales.
#include <platform/on/array.h>
#include <platform/on/string.h>
#include <platform/on/units.h>
#include <platform/on/uuid.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace {
// Pins down the value types by small examples with exact results: wide and narrow strings, the
// formatter below them, UTF-16 conversion, UUIDs, the simple array and unit scales. The tests
// stand alone, and many run a table of named rows through one check, with the row's name in the
// failure message. Much of the weight is on the edges: null pointers, empty values, indexes out of
// range and malformed text. The UUID sequence is shared state, so the test that needs it sets the
// seed itself.
TEST(PfWideString, HoldsCodePointsAndConvertsUtf8BothWays) {
  const ON_wString l_w(u8"\u00e9t\u00e9 \U0001F527");
  // Length counts code points: five here, though the same text takes ten bytes in UTF-8. The last
  // one has to fit a single wchar_t.
  EXPECT_EQ(l_w.Length(), 5);
  EXPECT_EQ(l_w[4], static_cast<wchar_t>(0x1F527));
  EXPECT_EQ(ON_String(l_w), ON_String(u8"\u00e9t\u00e9 \U0001F527"));
  // A byte that is no UTF-8 stands for its Latin-1 character.
  EXPECT_EQ(ON_wString("a\xE9z"), L"a\u00e9z");
  // An empty string gives a pointer to an empty text, not null, and a null pointer makes an empty
  // string.
  EXPECT_STREQ(ON_wString().Array(), L"");
  EXPECT_STREQ(static_cast<const wchar_t*>(ON_wString(static_cast<const wchar_t*>(nullptr))), L"");
}

TEST(PfWideString, FormatTakesWideStringsForPercentS) {
  struct Row {
    const char* name;
    ON_wString result;
    const wchar_t* expected;
  };
  // Taking the arguments by value turns string literals into pointers, the form a variadic call
  // passes on. The success flag is checked here, so a row needs the text alone.
  auto format = [](auto... p_args) {
    ON_wString l_s;
    EXPECT_TRUE(l_s.Format(p_args...));
    return l_s;
  };
  // In a wide format %s and %ls both take wide text and %S takes narrow text, whereas the standard
  // wprintf reads %s as narrow.
  const Row l_rows[] = {
      {"Float", format(L"A pipe is too short ; its length misses %f.", 1.5),
       L"A pipe is too short ; its length misses 1.500000."},
      {"WideS", format(L"[%s]", L"\u00e9"), L"[\u00e9]"},
      {"WideLs", format(L"[%ls|%5d]", L"x", 42), L"[x|   42]"},
      {"NarrowS", format(L"[%S]", "abc"), L"[abc]"},
      {"Percent", format(L"50%%"), L"50%"},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.result, l_row.expected);
  }
}

TEST(PfWideString, PiecesTrimsAndComparisons) {
  ON_wString l_s(L"  Pipe 12  ");
  l_s.TrimLeftAndRight();
  EXPECT_EQ(l_s, L"Pipe 12");
  EXPECT_EQ(l_s.Left(4), L"Pipe");
  EXPECT_EQ(l_s.Right(2), L"12");
  EXPECT_EQ(l_s.Mid(5), L"12");
  // The range from -3 with length 5 covers the indexes -3 to 1; the part before the start is cut
  // off, which leaves 0 and 1, "Pi".
  EXPECT_EQ(l_s.Mid(-3, 5), L"Pi");
  EXPECT_EQ(l_s.Find(L"12"), 5);
  EXPECT_EQ(l_s.Find(L'z'), -1);
  EXPECT_EQ(l_s.CompareNoCase(L"PIPE 12"), 0);
  // Characters are compared, not numbers: '1' sorts before '2', so "Pipe 12" is less than "Pipe
  // 2".
  EXPECT_LT(l_s.Compare(L"Pipe 2"), 0);
  // The order is by code point. Compared as UTF-16 units, the first half of the pair, 0xD83D,
  // would sort below 0xFFFF and turn the result round.
  EXPECT_GT(ON_wString(L"\U0001F527").Compare(L"\uFFFF"), 0);
  // Replace changes the string in place and returns the number of replacements, not the new
  // length.
  EXPECT_EQ(l_s.Replace(L"12", L"7"), 1);
  EXPECT_EQ(l_s + L"!", L"Pipe 7!");
}

TEST(PfNarrowString, ComparisonAndFormat) {
  ON_String l_s;
  EXPECT_TRUE(l_s.Format("%d-%s", 3, "x"));
  EXPECT_EQ(l_s, "3-x");
  // Bytes compare as unsigned: 'a' is 97 and 0xE9 is 233. As signed characters 0xE9 would be -23
  // and sort first.
  EXPECT_LT(ON_String("a").Compare("\xE9"), 0);
  EXPECT_TRUE(ON_String("ABC").EqualNoCase("abc"));
}

// The formatter through its va_list entry, over a wide or a narrow format.
template <class Char>
std::pair<bool, std::wstring> formatted(const Char* p_format, ...) {
  va_list l_args;
  va_start(l_args, p_format);
  std::wstring l_text;
  // The result is kept in a variable so that va_end runs before the function returns.
  const bool l_applied = pf::formatText(l_text, p_format, l_args);
  va_end(l_args);
  return {l_applied, l_text};
}

TEST(PfFormat, ConversionsOfTheWideAndTheNarrowForm) {
  struct Row {
    const char* name;
    std::pair<bool, std::wstring> result;
    bool applied;
    const wchar_t* expected;
  };
  // The flag and the text are checked apart because a format that fails still gives text. 70000 -
  // 65536 = 4464 and 257 - 256 = 1 show the cut to short and char. A width of 5 with a precision
  // of 2 makes "abc" into "ab" after three spaces. An unknown conversion is copied and takes no
  // argument, so the 4 goes to the %d after it.
  const Row l_rows[] = {
      {"PointerIsNoAddress", formatted(L"[%p]", static_cast<void*>(nullptr)), true, L"[(pointer)]"},
      {"CharacterWidth", formatted(L"[%3c|%-3c]", L'a', L'b'), true, L"[  a|b  ]"},
      {"StarWidthAndPrecision", formatted(L"[%*.*s|%-*d]", 5, 2, L"abc", 3, 7), true,
       L"[   ab|7  ]"},
      {"NegativePrecisionIsNone", formatted(L"[%.*s]", -1, L"abc"), true, L"[abc]"},
      {"ShortAndCharLengths", formatted(L"%hd|%hhu", 70000, 257), true, L"4464|1"},
      {"SizeMaxAndDifference",
       formatted(L"%zu|%jd|%td", std::size_t{9}, std::intmax_t{-8}, std::ptrdiff_t{7}), true,
       L"9|-8|7"},
      {"LongDouble", formatted(L"%.2Lf", 1.5L), true, L"1.50"},
      {"NarrowFormatIsUtf8", formatted(u8"\u00e9=%ls|%s|%C", L"\u00fc", "x", L'\u00e7'), true,
       L"\u00e9=\u00fc|x|\u00e7"},
      {"NullString", formatted("[%s]", static_cast<const char*>(nullptr)), true, L"[(null)]"},
      {"UnknownKeptAsWritten", formatted(L"%5q|%d", 4), false, L"%5q|4"},
      {"CutOffConversion", formatted("50%"), false, L"50"},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.result.first, l_row.applied);
    EXPECT_EQ(l_row.result.second, l_row.expected);
  }
}

TEST(PfFormat, StringsRefuseAFormatThatCannotBeApplied) {
  ON_wString l_wide(L"before");
  EXPECT_FALSE(l_wide.Format(L"%q"));
  // After a refusal the string is empty: it keeps neither its old text nor the part already
  // formatted, unlike the text pf::formatText hands back.
  EXPECT_EQ(l_wide, L"");
  ON_String l_narrow("before");
  EXPECT_FALSE(l_narrow.Format("%d%"));
  EXPECT_EQ(l_narrow, "");
  // The string can be used again after a refusal, and wide text put into a narrow string becomes
  // UTF-8.
  EXPECT_TRUE(l_narrow.Format("%ls", L"\u00e9"));
  EXPECT_EQ(l_narrow, u8"\u00e9");
}

TEST(PfUtf16, SurrogatePairsAndInvalidValues) {
  std::u16string l_units;
  ASSERT_TRUE(pf::wideToUtf16(L"a\U0001F527", l_units));
  EXPECT_EQ(l_units, u"a\U0001F527");
  // One unit for the letter and two for the pair 0xD83D, 0xDD27.
  EXPECT_EQ(l_units.size(), 3u);
  std::wstring l_back;
  ASSERT_TRUE(pf::utf16ToWide(l_units, l_back));
  EXPECT_EQ(l_back, L"a\U0001F527");
  // 0x110000 is one above the last code point, 0x10FFFF.
  EXPECT_FALSE(pf::wideToUtf16(std::wstring(1, static_cast<wchar_t>(0x110000)), l_units));
  // The second half of a pair on its own is refused, and the target keeps what the earlier
  // conversion put there.
  EXPECT_FALSE(pf::utf16ToWide(std::u16string(1, u'\xDC00'), l_back));
  EXPECT_EQ(l_back, L"a\U0001F527");
}

TEST(PfUuid, TextFormIsUpperCaseAnd36Characters) {
  const ON_UUID l_u = {
      0x051851FC, 0x092E, 0x46BF, {0x8D, 0x04, 0xAE, 0x63, 0x01, 0xDC, 0xAC, 0x62}};
  // 32 hexadecimal digits, four hyphens and the terminating zero.
  wchar_t l_text[37];
  EXPECT_STREQ(ON_UuidToString(l_u, l_text), L"051851FC-092E-46BF-8D04-AE6301DCAC62");
  ON_String l_narrow;
  EXPECT_STREQ(ON_UuidToString(l_u, l_narrow), "051851FC-092E-46BF-8D04-AE6301DCAC62");
  struct Row {
    const char* text;
    bool valid;
  };
  // Lower case and surrounding braces are accepted. A missing digit, another separator, a letter
  // that is no hexadecimal digit and an empty text are not.
  const Row l_rows[] = {{"051851FC-092E-46BF-8D04-AE6301DCAC62", true},
                        {"051851fc-092e-46bf-8d04-ae6301dcac62", true},
                        {"{051851FC-092E-46BF-8D04-AE6301DCAC62}", true},
                        {"051851FC-092E-46BF-8D04-AE6301DCAC6", false},
                        {"051851FC+092E-46BF-8D04-AE6301DCAC62", false},
                        {"051851FC-092E-46BF-8D04-AE6301DCAC6G", false},
                        {"", false}};
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.text);
    EXPECT_EQ(ON_UuidFromString(l_row.text) == l_u, l_row.valid);
    // Text that cannot be read gives the nil UUID, so a caller cannot tell it from the text of the
    // nil UUID itself. This line goes through the wide overload, the one above through the narrow
    // one.
    EXPECT_EQ(ON_UuidIsNil(ON_UuidFromString(ON_wString(l_row.text))), !l_row.valid);
  }
  EXPECT_TRUE(ON_UuidIsNil(ON_UuidFromString(static_cast<const char*>(nullptr))));
}

TEST(PfUuid, TheSeedRepeatsTheSequenceAndAFaultFailsOneCall) {
  // Setting the seed starts the sequence anew, so two draws with the same seed have to agree in
  // all three UUIDs.
  auto draw = [](std::uint64_t p_seed) {
    pf::setUuidSeed(p_seed);
    std::vector<ON_UUID> l_ids(3);
    for (ON_UUID& l_id : l_ids) EXPECT_TRUE(ON_CreateUuid(l_id));
    return l_ids;
  };
  const auto l_first = draw(0);
  const auto l_second = draw(0);
  const auto l_other = draw(7);
  EXPECT_TRUE(std::equal(l_first.begin(), l_first.end(), l_second.begin()));
  EXPECT_NE(l_first[0], l_other[0]);
  EXPECT_EQ(std::set<ON_UUID>(l_first.begin(), l_first.end()).size(), 3u);
  // The version is in the top four bits of Data3.
  EXPECT_EQ(l_first[0].Data3 >> 12, 4);  // random (version 4) UUIDs

  pf::failNextUuid();
  // Starts from a UUID that is not nil, so the nil result shows that the failed call overwrites
  // its argument.
  ON_UUID l_id = l_first[0];
  EXPECT_FALSE(ON_CreateUuid(l_id));
  EXPECT_TRUE(ON_UuidIsNil(l_id));
  // The fault is used up by one call; the next one succeeds without a new seed.
  EXPECT_TRUE(ON_CreateUuid(l_id));
  EXPECT_TRUE(ON_UuidIsNotNil(l_id));
}

TEST(PfUuid, OrderIsFieldByField) {
  const ON_UUID l_a = ON_UuidFromString("00000001-0000-0000-0000-000000000000");
  const ON_UUID l_b = ON_UuidFromString("00000000-FFFF-0000-0000-000000000000");
  const ON_UUID l_c = ON_UuidFromString("00000000-0000-0000-0000-000000000001");
  // Data1 decides first: 1 against 0 outweighs the 0xFFFF that the other UUID has in Data2. The
  // result is -1, 0 or 1, and a null pointer sorts before a UUID.
  EXPECT_EQ(ON_UuidCompare(l_a, l_b), 1);
  EXPECT_EQ(ON_UuidCompare(l_b, l_a), -1);
  EXPECT_EQ(ON_UuidCompare(&l_c, &l_c), 0);
  EXPECT_EQ(ON_UuidCompare(nullptr, &l_c), -1);
  EXPECT_TRUE(ON_nil_uuid < l_c && l_c < l_b && l_b < l_a);
}

TEST(PfSimpleArray, AppendInsertRemoveAndBounds) {
  ON_SimpleArray<int> l_a;
  // An array that has held nothing has no storage, so this is null, unlike the pointer from an
  // empty string.
  EXPECT_EQ(l_a.Array(), nullptr);
  l_a.Append(1);
  l_a.Append(3);
  l_a.Insert(1, 2);
  l_a.Insert(9, 99);  // out of range: ignored
  ASSERT_EQ(l_a.Count(), 3);
  EXPECT_EQ(l_a[std::size_t(2)], 3);
  EXPECT_EQ(l_a.Search(2), 1);
  // At gives null for an index just past the end, so the result can be tested before use.
  EXPECT_EQ(l_a.At(3), nullptr);
  l_a.Remove(0);
  EXPECT_EQ(*l_a.First(), 2);
  // Subtracting the first from the second sorts in descending order: the 2 and 3 left after Remove
  // become 3, 2.
  l_a.QuickSort([](const int* x, const int* y) { return *y - *x; });
  EXPECT_EQ(*l_a.First(), 3);
  // With no elements left, Last gives null.
  l_a.SetCount(0);
  EXPECT_EQ(l_a.Last(), nullptr);
}

struct Scale {
  const char* name;
  ON::unit_system from;
  ON::unit_system to;
  double expected;  // exactly
};

class PfUnitScale : public ::testing::TestWithParam<Scale> {};

TEST_P(PfUnitScale, IsExactAndItsReverseAsWell) {
  const Scale& l_row = GetParam();
  // Equality without tolerance: a factor that is off by its last bit fails. Both overloads, for
  // the enumerators and for ON_UnitSystem, have to give the same value.
  EXPECT_EQ(ON_UnitScale(l_row.from, l_row.to), l_row.expected);
  EXPECT_EQ(ON_UnitScale(ON_UnitSystem(l_row.from), ON_UnitSystem(l_row.to)), l_row.expected);
  // The reverse factor is often not representable, so the product of the two may miss 1 by 1e-15.
  // Rows with a factor of 1 skip this step.
  if (l_row.expected != 1.0) {
    EXPECT_NEAR(ON_UnitScale(l_row.to, l_row.from) * l_row.expected, 1.0, 1e-15);
  }
}

// Quotients such as 1.0 / 25.4 are left to the compiler, which gives the nearest double. Having no
// unit on one side means a factor of 1, not an error. The row's name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, PfUnitScale,
    ::testing::Values(Scale{"MmToM", ON::millimeters, ON::meters, 0.001},
                      Scale{"MToMm", ON::meters, ON::millimeters, 1000.0},
                      Scale{"MmToKm", ON::millimeters, ON::kilometers, 1e-6},
                      Scale{"MicronToNm", ON::microns, ON::nanometers, 1000.0},
                      Scale{"CmToDm", ON::centimeters, ON::decimeters, 0.1},
                      Scale{"InchToMm", ON::inches, ON::millimeters, 25.4},
                      Scale{"MmToInch", ON::millimeters, ON::inches, 1.0 / 25.4},
                      Scale{"FootToInch", ON::feet, ON::inches, 12.0},
                      Scale{"YardToFoot", ON::yards, ON::feet, 3.0},
                      Scale{"MileToFoot", ON::miles, ON::feet, 5280.0},
                      Scale{"FootToM", ON::feet, ON::meters, 0.3048},
                      Scale{"MilToInch", ON::mils, ON::inches, 0.001},
                      Scale{"PointToInch", ON::printer_point, ON::inches, 1.0 / 72.0},
                      Scale{"PicaToPoint", ON::printer_pica, ON::printer_point, 12.0},
                      Scale{"NauticalMileToM", ON::nautical_mile, ON::meters, 1852.0},
                      Scale{"ParsecToM", ON::parsecs, ON::meters, 3.0856775813e16},
                      Scale{"NoneToMm", ON::no_unit_system, ON::millimeters, 1.0},
                      Scale{"Same", ON::feet, ON::feet, 1.0}),
    [](const ::testing::TestParamInfo<Scale>& p) { return std::string(p.param.name); });

TEST(PfUnitSystem, CustomUnitsUseTheirScale) {
  ON_UnitSystem l_custom;
  // A scale of zero is refused and leaves the object as it was, in millimetres.
  EXPECT_FALSE(l_custom.SetCustomUnitSystem(L"bad", 0.0));
  EXPECT_EQ(l_custom.m_unit_system, ON::millimeters);
  // The scale is the number of custom units in a metre: with 2.0 one unit is 0.5 m, and a metre is
  // 2 units.
  ASSERT_TRUE(l_custom.SetCustomUnitSystem(L"half metre", 2.0));
  EXPECT_EQ(ON_UnitScale(l_custom, ON_UnitSystem(ON::meters)), 0.5);
  EXPECT_EQ(ON_UnitScale(ON::meters, l_custom), 2.0);
  // Going back to a standard unit also clears the custom scale and name, so nothing of the old
  // unit is left.
  l_custom.SetUnitSystem(ON::feet);
  EXPECT_EQ(l_custom.m_custom_unit_scale, 1.0);
  EXPECT_TRUE(l_custom.m_custom_unit_name.IsEmpty());
  // A number outside the enumeration becomes "no unit system", while 11 is the custom one.
  EXPECT_EQ(ON::UnitSystem(26), ON::no_unit_system);
  EXPECT_EQ(ON::UnitSystem(11), ON::custom_unit_system);
  EXPECT_EQ(ON::UnitSystemMetres(ON::inches), 0.0254);
  EXPECT_STREQ(ON::UnitSystemName(ON::meters), L"Meters");
  const ON_3dmUnitsAndTolerances l_model;
  EXPECT_EQ(l_model.m_unit_system.m_unit_system, ON::millimeters);
  EXPECT_EQ(l_model.m_absolute_tolerance, 0.001);
}
}  // namespace
