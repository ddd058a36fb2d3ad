#pragma once
// The headless host a fuzz target runs its inputs in: one per process, started on first use
// with its home in the input folder, shut down at exit.
#include <cstdlib>

#include <platform/host/pfhost.h>

#include "fuzz/input_file.h"

namespace fuzz {

inline pf::Host& host() {
  static pf::Host* const l_host = [] {
    auto* l_new = new pf::Host;
    pf::HostOptions l_options;
    l_options.home = (inputFolder() / "home").string();
    l_new->start(l_options);
    std::atexit([] { host().shutdown(); });
    return l_new;
  }();
  return *l_host;
}

}  // namespace fuzz
