#pragma once
// Plug-in code called as guardedCall does, without building the place's name for each call.
#include <platform/host/events.h>

#include <exception>
#include <string>

namespace pf {

// The place is named p_what and p_name, joined only when the call throws.
template <class F>
void guarded(const char* p_what, const char* p_name, F&& p_call) {
  try {
    p_call();
  } catch (std::exception const& l_error) {
    reportHostError(std::string(p_what) + p_name, l_error.what());
  } catch (...) {
    reportHostError(std::string(p_what) + p_name, "unknown exception");
  }
}

}  // namespace pf
