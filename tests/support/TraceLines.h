#pragma once
// Test helper: the lines that the libraries below the trace file hand to their trace hook,
// captured while the object lives; the previous hook comes back afterwards.
#include <string>
#include <vector>

#include "common/core/TraceHook.h"

namespace twtest {

class TraceLines {
 public:
  TraceLines() : a_previous(TW_error::Get_TraceHook()) {
    lines().clear();
    TW_error::Set_TraceHook(&capture);
  }
  ~TraceLines() { TW_error::Set_TraceHook(a_previous); }
  TraceLines(TraceLines const&) = delete;
  TraceLines& operator=(TraceLines const&) = delete;

  std::vector<std::wstring> const& get() const { return lines(); }

 private:
  static std::vector<std::wstring>& lines() {
    static std::vector<std::wstring> l_lines;
    return l_lines;
  }
  static void capture(std::wstring const& p_line) { lines().push_back(p_line); }

  TW_error::TraceHook a_previous;
};

}  // namespace twtest
