#pragma once
// The one assertion-failure exception of every library and plug-in, and the macro that raises it.
// Checks stay active in every build; a failed check throws, it never aborts.

#include <exception>
#include <string>

namespace TW_error {

class TW_Exception : public std::exception {
 public:
  TW_Exception(wchar_t const* p_expression, wchar_t const* p_file, int p_line);
  TW_Exception(TW_Exception const&) = default;
  TW_Exception& operator=(TW_Exception const&) = default;
  ~TW_Exception() override;

  // "Assertion failed in file '<file>', line <line> : <expression>"
  std::wstring message() const;

  std::wstring const& expression() const { return a_expression; }
  std::wstring const& file() const { return a_file; }
  int line() const { return a_line; }

 private:
  std::wstring a_expression;
  std::wstring a_file;
  int a_line;
};

}  // namespace TW_error

#define TW_WIDEN_2(x) L##x
#define TW_WIDEN(x) TW_WIDEN_2(x)

// Evaluates the condition once; throws TW_error::TW_Exception with its source text when false.
#define TW_ASSERT(cond)                                                                         \
  do {                                                                                          \
    if (!(cond)) throw ::TW_error::TW_Exception(TW_WIDEN(#cond), TW_WIDEN(__FILE__), __LINE__); \
  } while (false)

// An unconditional failure on a branch that must not be reached.
#define TW_FAIL() throw ::TW_error::TW_Exception(L"0", TW_WIDEN(__FILE__), __LINE__)
