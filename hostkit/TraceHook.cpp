// While this library is loaded, the trace lines of the libraries below the trace file
// (TW_error::traceLine, common/core/TraceHook.h) are written to the trace file.
#include "common/core/TraceHook.h"

#include "tracekit/File.h"

namespace hostkit {

namespace {

void traceToFile(std::wstring const& p_line) { traceFile() << p_line << L"\n"; }

struct TraceHookInstaller {
  TraceHookInstaller() { TW_error::Set_TraceHook(&traceToFile); }
  ~TraceHookInstaller() {
    if (TW_error::Get_TraceHook() == &traceToFile) TW_error::Set_TraceHook(nullptr);
  }
} g_traceHookInstaller;

}  // namespace

}  // namespace hostkit
