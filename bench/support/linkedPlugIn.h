#pragma once
// The headless host of a benchmark program that links the plug-in's library to call its code:
// the host's loader refuses a library that is already loaded, so the host starts on the copy of
// the sample catalog without plug-ins and the plug-in's start-up is run here; the settings then
// follow the host's document.
//
//   pf::Host& l_host = benchSample::linkedPlugInHost();
#include <stdexcept>

#include "../../tests/support/FollowDocument.h"
#include "TubewrightPlugIn.h"
#include "sampleHost.h"

namespace benchSample {

inline pf::Host& linkedPlugInHost() {
  static bool const s_loaded = [] {
    pf::Host& l_host = host({});
    bool const l_loaded =
        instance::singleton_rough<tw::TubewrightPlugIn>::a_Instance->OnLoadPlugIn() == 1;
    twtest::followDocument(*l_host.doc());
    return l_loaded;
  }();
  if (!s_loaded) throw std::runtime_error("the plug-in refused to load");
  return host({});
}

}  // namespace benchSample
