#pragma once
// Exceptions shared by the attribute library and its callers.

#include <exception>
#include <string>

#include "common/core/Translation.h"

namespace attribute {
namespace sdk {

// A text that is not a value of its type. Thrown by value, caught by reference; not a
// std::exception, so handlers of standard exceptions let it through.
struct Error {
  std::wstring a_message;
  std::wstring const& message() const { return a_message; }
};

namespace io {
// A catalog or attribute file that could not be loaded; the message names the file. The reason
// (when not empty) is the innermost cause with its file and line, on one line.
struct LoadingError {
  std::wstring a_message;
  std::wstring a_reason = std::wstring();
  std::wstring const& message() const { return a_message; }
};
}  // namespace io

namespace spec {
// A failure of the attribute specification reported through what() (narrow, UTF-8).
class Error : public std::exception {
 public:
  explicit Error(std::string p_what) : a_what(std::move(p_what)) {}
  char const* what() const noexcept override { return a_what.c_str(); }

 private:
  std::string a_what;
};
}  // namespace spec

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<Error> const g_errorText{
    [](Error const& p) { return p.message(); }};
TW_MODULE_LOCAL inline TW_error::TextOf<io::LoadingError> const g_loadingErrorText{
    [](io::LoadingError const& p) { return p.message(); }};
}  // namespace detail

}  // namespace sdk
}  // namespace attribute
