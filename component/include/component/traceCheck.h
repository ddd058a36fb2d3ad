#pragma once
// Checks made where nothing may throw (destructors): a failed check writes the assertion's
// message as a line of the trace file, and the caller goes on.

#include "common/core/TW_error.h"

namespace component {

// Writes p.message() and a line end to the trace file; a trace file that cannot be written is
// passed over.
void traceFailure(TW_error::TW_Exception const& p) noexcept;

}  // namespace component

// Evaluates the condition once; when false, traces the assertion failure of its source text.
#define TW_TRACE_CHECK(cond)                                                        \
  do {                                                                              \
    if (!(cond))                                                                    \
      ::component::traceFailure(                                                    \
          ::TW_error::TW_Exception(TW_WIDEN(#cond), TW_WIDEN(__FILE__), __LINE__)); \
  } while (false)
