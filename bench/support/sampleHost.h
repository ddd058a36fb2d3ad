#pragma once
// The headless host of a Tubewright benchmark: a private copy of the sample catalog (removed at
// exit, after the host's shutdown), the plug-in's configuration pointing at it, Tubewright and
// the benchmark's own plug-ins loaded from the build's lib folder.
//
//   pf::Host& l_host = benchSample::host({"Tubewright.so", "my_bench.so"});
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "benchHost.h"

namespace benchSample {

namespace fs = boost::filesystem;

// The copy of TW_SAMPLE_CATALOG (the program's definition), made on first use.
inline fs::path const& catalog() {
  static fs::path const l_copy = [] {
    fs::path const l_from(TW_SAMPLE_CATALOG);
    fs::path const l_to = fs::temp_directory_path() / fs::unique_path("tw-bench-%%%%-%%%%");
    for (fs::recursive_directory_iterator l_it(l_from), l_end; l_it != l_end; ++l_it) {
      fs::path const l_target = l_to / fs::relative(l_it->path(), l_from);
      if (fs::is_directory(l_it->path())) {
        fs::create_directories(l_target);
      } else {
        fs::create_directories(l_target.parent_path());
        fs::copy_file(l_it->path(), l_target);
      }
    }
    setenv("TubewrightConfig", (l_to / "tubewright.cfg").c_str(), 1);
    setenv("TubewrightComponentIconPath", (l_to / "icons").c_str(), 1);
    setenv("TubewrightComponentTreePath", l_to.c_str(), 1);
    setenv("TubewrightIconPath", (l_to / "icons").c_str(), 1);
    return l_to;
  }();
  return l_copy;
}

namespace detail {
inline void removeCatalog() {
  boost::system::error_code l_error;
  fs::remove_all(catalog(), l_error);
}
}  // namespace detail

// The host, started on first use with the plug-ins of p_plugIns.
inline pf::Host& host(std::vector<std::string> const& p_plugIns) {
  static pf::Host& l_host = [&]() -> pf::Host& {
    catalog();
    std::atexit(detail::removeCatalog);  // runs after the host's shutdown
    return benchHost::host(p_plugIns);
  }();
  return l_host;
}

}  // namespace benchSample
