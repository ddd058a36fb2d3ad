#pragma once
// A wide-to-UTF-8 conversion facet for output streams that never fails: a value that is not a
// Unicode scalar value (a surrogate, or above U+10FFFF) is written as U+FFFD.
#include <cwchar>
#include <locale>

namespace logging {
namespace detail {

class Utf8OutFacet : public std::codecvt<wchar_t, char, std::mbstate_t> {
 public:
  explicit Utf8OutFacet(std::size_t p_refs = 0)
      : std::codecvt<wchar_t, char, std::mbstate_t>(p_refs) {}

 protected:
  result do_out(std::mbstate_t& p_state, wchar_t const* p_from, wchar_t const* p_fromEnd,
                wchar_t const*& p_fromNext, char* p_to, char* p_toEnd,
                char*& p_toNext) const override;
  result do_in(std::mbstate_t& p_state, char const* p_from, char const* p_fromEnd,
               char const*& p_fromNext, wchar_t* p_to, wchar_t* p_toEnd,
               wchar_t*& p_toNext) const override;
  result do_unshift(std::mbstate_t&, char* p_to, char*, char*& p_toNext) const override {
    p_toNext = p_to;
    return noconv;
  }
  int do_encoding() const noexcept override { return 0; }
  bool do_always_noconv() const noexcept override { return false; }
  int do_length(std::mbstate_t&, char const* p_from, char const* p_end,
                std::size_t p_max) const override;
  int do_max_length() const noexcept override { return 4; }
};

}  // namespace detail
}  // namespace logging
