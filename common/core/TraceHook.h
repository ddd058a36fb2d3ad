#pragma once
// Trace lines of the libraries that sit below the trace file (chunks, solver, geometry): they go
// to the hook the host adaptation sets when it loads, and are dropped while none is set.

#include "common/core/TW_error.h"

#include <string>

namespace TW_error {

// Writes one line (given without its line feed) to the trace.
using TraceHook = void (*)(std::wstring const& p_line);

void Set_TraceHook(TraceHook p_hook);
TraceHook Get_TraceHook();

// Hands the line to the hook; a failing hook is ignored.
void traceLine(std::wstring const& p_line) noexcept;
// A failed check that must not be raised (a destructor that runs while another exception is on
// its way out, or that may not throw): "Not raised: " and the assertion text.
void traceUnraised(TW_Exception const& p_failure) noexcept;

}  // namespace TW_error

// Traces the condition's failure instead of raising it; the condition is evaluated once.
#define TW_TRACE_UNLESS(cond)                                                       \
  do {                                                                              \
    if (!(cond))                                                                    \
      ::TW_error::traceUnraised(                                                    \
          ::TW_error::TW_Exception(TW_WIDEN(#cond), TW_WIDEN(__FILE__), __LINE__)); \
  } while (false)
