/*
 * Passes trace lines to one process-wide hook and keeps exceptions from reaching the caller.
 */
#include "common/core/TraceHook.h"

namespace TW_error {

namespace {
TraceHook g_hook = nullptr;
}  // namespace

void Set_TraceHook(TraceHook p_hook) { g_hook = p_hook; }

TraceHook Get_TraceHook() { return g_hook; }

void traceLine(std::wstring const& p_line) noexcept {
  if (!g_hook) return;
  try {
    g_hook(p_line);
  } catch (...) {
  }
}

void traceUnraised(TW_Exception const& p_failure) noexcept {
  // Building the message can itself throw, before traceLine's own handler applies.
  try {
    traceLine(L"Not raised: " + p_failure.message());
  } catch (...) {
  }
}

}  // namespace TW_error
