/*
 * Exercises the error and text helpers: assertion exceptions and their messages, conversion
 * between UTF-8 and wide strings, turning exceptions into text, and the trace hook. Translators
 * are registered by objects and withdrawn when these are destroyed, so the translation test works
 * with nested scopes. The hook is global state, which is why its tests use a fixture that sets it
 * before and clears it after each one.
 */
#include <gtest/gtest.h>

#include "common/core/TW_error.h"
#include "common/core/TraceHook.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"

#include <stdexcept>
#include <vector>

namespace {

TEST(TW_Exception, MessageNamesFileLineAndExpression) {
  TW_error::TW_Exception l_e(L"p_version == a_version", L"src/Chunk", 24);
  EXPECT_EQ(l_e.message(),
            L"Assertion failed in file 'src/Chunk', line 24 : p_version == a_version");
  TW_error::TW_Exception l_neg(L"x", L"f", -3);
  EXPECT_EQ(l_neg.message(), L"Assertion failed in file 'f', line -3 : x");
  TW_error::TW_Exception l_copy(l_e);
  EXPECT_EQ(l_copy.message(), l_e.message());
}

TEST(TW_Exception, MacroEvaluatesOnceAndGivesRelativePath) {
  int l_calls = 0;
  // The counter shows whether the macro evaluates its argument again, for instance while building
  // the message.
  auto l_check = [&] {
    ++l_calls;
    return false;
  };
  try {
    TW_ASSERT(l_check());
    FAIL();
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_calls, 1);
    EXPECT_EQ(l_e.expression(), L"l_check()");
    EXPECT_EQ(l_e.file(), L"tests/core/core_test.cpp");
  }
  EXPECT_NO_THROW(TW_ASSERT(1 + 1 == 2));
}

TEST(Convert, Table) {
  struct Row {
    char const* name;
    std::string narrow;
    std::wstring wide;
  };
  // The astral row turns four UTF-8 bytes into the one code point U+1F600, which fits in a single
  // element only where wchar_t is wide enough.
  Row const l_rows[] = {
      {"empty", "", L""},
      {"ascii", "abc", L"abc"},
      {"latin", "caf\xc3\xa9", L"caf\u00e9"},
      {"astral", "\xf0\x9f\x98\x80", L"\U0001F600"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(widen(l_row.narrow), l_row.wide);
    EXPECT_EQ(toWString(l_row.narrow), l_row.wide);
    EXPECT_EQ(narrow(l_row.wide), l_row.narrow);
  }
}

TEST(Convert, InvalidUtf8BytesBecomeLatin1) {
  // E9 opens a three-byte sequence, but z cannot continue it, so the byte alone becomes U+00E9 and
  // z is kept.
  EXPECT_EQ(widen("a\xe9z"), L"a\u00e9z");
  // The explicit length of 3 keeps the zero byte inside the string; a bare literal would end at
  // it.
  EXPECT_EQ(widen(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_EQ(widen("\xc3"), L"\u00c3");
}

TEST(Convert, NarrowRefusesWhatUtf8CannotHold) {
  // In turn a zero character, a lone surrogate and the value just past U+10FFFF. Zero is refused
  // here although widen accepts it, so the two functions are not full inverses.
  for (std::wstring const& l_bad : {std::wstring(L"a\0b", 3), std::wstring(1, wchar_t(0xD800)),
                                    std::wstring(1, wchar_t(0x110000))}) {
    EXPECT_THROW(narrow(l_bad), TW_error::TW_Exception);
  }
}

}  // namespace

namespace {

struct PlainFailure {
  int a_code;
};
struct DerivedFailure : PlainFailure {};
struct OtherFailure {};

std::wstring plainText(PlainFailure const& p) { return L"plain " + std::to_wstring(p.a_code); }

template <class E>
std::optional<std::wstring> textOf(E const& p_exception) {
  // The stored copy has the static type E, so a DerivedFailure arrives as such and is not cut down
  // to its base.
  return TW_error::translate(std::make_exception_ptr(p_exception));
}

TEST(Translation, RegisteredTextsWhileTheirObjectsLive) {
  EXPECT_FALSE(textOf(PlainFailure{1}));
  {
    TW_error::TextOf<PlainFailure> const l_plain(&plainText);
    EXPECT_EQ(textOf(PlainFailure{1}), L"plain 1");
    EXPECT_EQ(textOf(DerivedFailure{}), L"plain 0") << "a derived class takes its base's text";
    EXPECT_FALSE(textOf(OtherFailure{}));
    EXPECT_FALSE(TW_error::translate(std::exception_ptr()));
    {
      // The latest registration is asked first.
      TW_error::TextOf<DerivedFailure> const l_derived(
          [](DerivedFailure const&) { return std::wstring(L"derived"); });
      // Both registrations match this type, so the answer depends on their order; the PlainFailure
      // below does not match the inner one and falls through to the outer.
      EXPECT_EQ(textOf(DerivedFailure{}), L"derived");
      EXPECT_EQ(textOf(PlainFailure{2}), L"plain 2");
    }
    EXPECT_EQ(textOf(DerivedFailure{}), L"plain 0");
  }
  EXPECT_FALSE(textOf(PlainFailure{1}));
  // Once every text is withdrawn, a new registration is asked as before.
  TW_error::TextOf<PlainFailure> const l_again(&plainText);
  EXPECT_EQ(textOf(PlainFailure{3}), L"plain 3");
}

std::vector<std::wstring> g_lines;
void keepLine(std::wstring const& p_line) { g_lines.push_back(p_line); }
void refuseLine(std::wstring const&) { throw std::runtime_error("trace refused"); }

// The hook a test sets is taken back when the test ends.
struct TraceHookTest : ::testing::Test {
  void SetUp() override {
    g_lines.clear();
    TW_error::Set_TraceHook(&keepLine);
  }
  void TearDown() override { TW_error::Set_TraceHook(nullptr); }
};

TEST_F(TraceHookTest, LinesReachTheHookAndAFailingHookIsIgnored) {
  TW_error::traceLine(L"first");
  EXPECT_EQ(g_lines, std::vector<std::wstring>{L"first"});
  TW_error::Set_TraceHook(&refuseLine);
  EXPECT_NO_THROW(TW_error::traceLine(L"lost"));
  TW_error::Set_TraceHook(nullptr);
  EXPECT_NO_THROW(TW_error::traceLine(L"dropped"));
  EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(TraceHookTest, AnUnraisedCheckIsTracedOnce) {
  int l_calls = 0;
  auto l_check = [&] {
    ++l_calls;
    return false;
  };
  // This must stay on the line directly above the macro, because the expected number is this line
  // plus one.
  int const l_line = __LINE__ + 1;
  EXPECT_NO_THROW(TW_TRACE_UNLESS(l_check()));
  EXPECT_EQ(l_calls, 1);
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0], L"Not raised: Assertion failed in file 'tests/core/core_test.cpp', line " +
                            std::to_wstring(l_line) + L" : l_check()");
  TW_TRACE_UNLESS(l_calls == 1);
  EXPECT_EQ(g_lines.size(), 1u) << "a check that holds writes nothing";
}

}  // namespace
