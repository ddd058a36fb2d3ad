#include "component/traceCheck.h"

#include "tracekit/File.h"

namespace component {

void traceFailure(TW_error::TW_Exception const& p) noexcept {
  try {
    traceFile() << p.message() << L"\n";
  } catch (...) {
    // The trace file cannot be opened: there is nowhere left to report to.
  }
}

}  // namespace component
