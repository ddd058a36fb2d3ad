// DN and NPS texts: plain, display, option and stream forms, and the inch-fraction reader.

#include <exception>
#include <sstream>
#include <string>

#include <boost/lexical_cast.hpp>
#include <functional>

#include <gtest/gtest.h>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "fixture.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/NPS.h"

using nominalSize::DN;
using nominalSize::NPS;
namespace nio = nominalSize::io;

namespace {

// The diameter value is the DN number over 1000: DN(50) gives 0.05, and the radius is half of
// that, 0.025. DN(0) is the empty size, the state clear() returns to.
TEST(DN, ValueAndSizes) {
  EXPECT_TRUE(DN(0).empty());
  EXPECT_FALSE(static_cast<bool>(DN(0)));
  EXPECT_EQ(DN(0).diameter().value(), 0.0);
  EXPECT_DOUBLE_EQ(DN(50).diameter().value(), 0.05);
  EXPECT_DOUBLE_EQ(DN(50).radius().value(), 0.025);
  // 4294967295 is the largest 32-bit unsigned value; compared as a signed int it would be -1 and
  // sort before 1.
  EXPECT_TRUE(DN(1) < DN(4294967295u));
  EXPECT_FALSE(DN(4294967295u) < DN(1));
  DN l_dn(7);
  l_dn.clear();
  EXPECT_TRUE(l_dn.empty());
}

TEST(DN, TextForms) {
  // The separator passed here leaves no trace in a DN text. The translator writes the bare number,
  // and the stream puts a space after the prefix.
  EXPECT_EQ(nio::DN::DisplayString(DN(50), L'_'), L"DN50");
  EXPECT_EQ(*nio::DN::Translator().put_value(DN(50)), L"50");
  std::wostringstream l_stream;
  l_stream << DN(50);
  EXPECT_EQ(l_stream.str(), L"DN 50");
  EXPECT_EQ(nio::DN::FromOptionString(L"DN50"), DN(50));
  EXPECT_EQ(*nio::DN::Translator().get_value(L"50"), DN(50));
}

TEST(DN, BadTexts) {
  // The plain reader takes digits and nothing else, so a prefix, a space, a unit or a sign is
  // refused, and so is 99999999999, which is above 4294967295.
  for (std::wstring const l_text : {L"DN 50", L" 50", L"50mm", L"", L"-1", L"+5", L"99999999999"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    EXPECT_THROW(nio::DN::Translator().get_value(l_text), nio::DNparseError);
  }
  for (std::wstring const l_text : {L"50", L"", L"D50", L"dn50", L"NPS_2"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    EXPECT_THROW(nio::DN::FromOptionString(l_text), nio::DNparseError);
  }
  // With the prefix matched, an empty text or -1 remains, and the failure can be caught as
  // boost::bad_lexical_cast. EXPECT_THROW also accepts a type derived from the one it names.
  EXPECT_THROW(nio::DN::FromOptionString(L"DN"), boost::bad_lexical_cast);
  EXPECT_THROW(nio::DN::FromOptionString(L"DN-1"), boost::bad_lexical_cast);
}

// A refused DN text: the text of its error names the whole text read.
TEST(DN, RefusedTextsAreNamed) {
  struct Row {
    char const* name;
    std::wstring text;
    bool option;  // read as an option text, else as the plain form
  };
  Row const l_rows[] = {
      {"plain: a unit after the number", L"50mm", false},
      {"plain: a sign", L"-1", false},
      {"option: no DN prefix", L"80", true},
      {"option: DN and no number", L"DN", true},
      {"option: a separator before the number", L"DN_80", true},
      {"option: a signed number", L"DN-50", true},
      {"option: a number past unsigned int", L"DN99999999999", true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::exception_ptr l_error;
    try {
      if (l_row.option)
        nio::DN::FromOptionString(l_row.text);
      else
        nio::DN::Translator().get_value(l_row.text);
    } catch (...) {
      l_error = std::current_exception();
    }
    // A null pointer means the text was read without an exception; the test ends here instead of
    // translating nothing.
    ASSERT_TRUE(l_error);
    EXPECT_EQ(TW_error::translate(l_error).value_or(L"(no text)"),
              L"Failed to parse DN value from '" + l_row.text + L"'.");
  }
}

// A count of eighths of an inch with its two written forms. 12 is 1 and 4/8, reduced to 1 1/2; a
// space or an underscore parts the whole from the fraction.
struct NpsRow {
  unsigned count;
  std::wstring space;
  std::wstring underscore;
};

TEST(NPS, WrittenForms) {
  NpsRow const l_rows[] = {
      {0, L"", L""},   {1, L"1/8", L"1/8"},      {4, L"1/2", L"1/2"},      {6, L"3/4", L"3/4"},
      {8, L"1", L"1"}, {10, L"1 1/4", L"1_1/4"}, {12, L"1 1/2", L"1_1/2"}, {20, L"2 1/2", L"2_1/2"},
      {24, L"3", L"3"}};
  for (NpsRow const& l_row : l_rows) {
    SCOPED_TRACE(l_row.count);
    EXPECT_EQ(*nio::NPS::Translator().put_value(NPS(l_row.count)), l_row.space);
    EXPECT_EQ(nio::NPS::DisplayString(NPS(l_row.count), L'_'), l_row.underscore);
    // Count 0 is written as an empty text, which the reader refuses, so it cannot be read back.
    if (l_row.count != 0) {
      EXPECT_EQ(nio::NPS::Translator().get_value(l_row.space)->get_val(), l_row.count);
      EXPECT_EQ(nio::NPS::FromOptionString(l_row.underscore).get_val(), l_row.count);
    }
  }
  std::wostringstream l_stream;
  l_stream << NPS(12);
  EXPECT_EQ(l_stream.str(), L"NPS 1 1/2");
}

TEST(NPS, ReaderAcceptsTheGrammar) {
  // The reader turns the value into eighths and does not ask for the reduced form: 6/8 gives 6,
  // 5/4 gives 10 and 2 0/4 gives 16.
  std::pair<std::wstring, unsigned> const l_rows[] = {
      {L"1/2", 4},  {L"3/4", 6},    {L"1 1/2", 12}, {L"1  1/2", 12}, {L"2", 16},    {L"6/8", 6},
      {L"5/4", 10}, {L"2 0/4", 16}, {L"0", 0},      {L"1 1/4", 10},  {L"2 1/2", 20}};
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.first.begin(), l_row.first.end()));
    EXPECT_EQ(nio::NPS::Translator().get_value(l_row.first)->get_val(), l_row.second);
  }
  EXPECT_EQ(nio::NPS::DisplayString(NPS(10), L' '), L"1 1/4");
}

// 1/16 is half of an eighth and 1/3 is 8/3 of one, so neither has a whole count.
TEST(NPS, ReaderRefusals) {
  // A size followed by anything, a signed size, and a text that does not begin with a size
  // (the empty text among them): NPSparseError with the whole text.
  for (std::wstring const l_text : {L"1/16", L"1/3", L"1 ", L"1-1/2", L"1_1/2", L"-1/2", L"+2",
                                    L"1 -1/2", L"-0", L"", L" 1", L"a1/2", L"/2", L"DN80"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    try {
      nio::NPS::Translator().get_value(l_text);
      ADD_FAILURE() << "accepted";
    } catch (nio::NPSparseError const& l_error) {
      EXPECT_EQ(l_error.a_text, l_text);
    }
  }
  // Each form has its own separator: the option reader refuses the space just as the translator
  // refuses 1_1/2 above.
  EXPECT_THROW(nio::NPS::FromOptionString(L"1 1/2"), nio::NPSparseError);
}

TEST(NPS, EveryCountRoundTrips) {
  // Starts at 1 because 0 is written as an empty text. 1000 eighths are 125 inches, so every
  // remainder from 0 to 7 is met with many whole parts.
  for (unsigned l_n = 1; l_n <= 1000; ++l_n) {
    std::wstring const l_space = *nio::NPS::Translator().put_value(NPS(l_n));
    ASSERT_EQ(nio::NPS::Translator().get_value(l_space)->get_val(), l_n) << l_n;
    std::wstring const l_option = nio::NPS::DisplayString(NPS(l_n), L'_');
    ASSERT_EQ(nio::NPS::FromOptionString(l_option).get_val(), l_n) << l_n;
  }
}

TEST(NPS, SampleCatalogSizesRoundTrip) {
  for (auto const& l_pair : borekitTest::sampleSizes()) {
    SCOPED_TRACE(l_pair.first);
    std::wstring const l_text = *nio::NPS::Translator().put_value(NPS(l_pair.second));
    EXPECT_EQ(nio::NPS::Translator().get_value(l_text)->get_val(), l_pair.second);
  }
}

}  // namespace
