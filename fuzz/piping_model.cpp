// Piping models opened by the headless host with the Tubewright plug-in on a copy of the sample
// catalog (the checks of the file recomputed first, so that the damage reaches the plug-in's
// readers), then saved and opened again. Whatever the bytes hold, the host must come through:
// no crash, no escaped exception, no starvation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/host/pfhost.h>

#include "fuzz/input_file.h"
#include "fuzz/model_bytes.h"

namespace piping_model {
namespace {

namespace fs = std::filesystem;

pf::Host& host() {
  static pf::Host* const l_host = [] {
    fs::path const l_catalog = fuzz::inputFolder() / "catalog";
    fs::remove_all(l_catalog);
    fs::copy(fs::path(TW_SOURCE_DIR) / "examples" / "catalog", l_catalog,
             fs::copy_options::recursive);
    setenv("TubewrightConfig", (l_catalog / "tubewright.cfg").c_str(), 1);
    setenv("TubewrightComponentIconPath", (l_catalog / "icons").c_str(), 1);
    setenv("TubewrightComponentTreePath", l_catalog.c_str(), 1);
    setenv("TubewrightIconPath", (l_catalog / "icons").c_str(), 1);
    auto* const l_new = new pf::Host;
    pf::HostOptions l_options;
    l_options.plugins = {std::string(TW_PLUGIN_DIR) + "/Tubewright.so"};
    l_options.home = (fuzz::inputFolder() / "home").string();
    if (l_new->start(l_options) != 0) std::abort();
    std::atexit([] { host().shutdown(); });
    return l_new;
  }();
  return *l_host;
}

// An escaped exception or the starvation limit is a fault; a refused file or a failed command
// is not.
void runChecked(std::string const& p_script) {
  pf::RunResult const l_run = host().run(p_script, "fuzz.tws");
  if (l_run.exitCode == 4 || l_run.exitCode == 5) std::abort();
  host().session().clearTranscript();
  host().session().clearLogs();
}

}  // namespace
}  // namespace piping_model

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::vector<std::uint8_t> l_bytes(p_data, p_data + p_size);
  fuzz::fixChecks(l_bytes);
  std::string const l_model =
      fuzz::writeInput("model.3dm", l_bytes.data(), l_bytes.size()).string();
  std::string const l_saved = (fuzz::inputFolder() / "saved.3dm").string();
  std::filesystem::remove(l_saved);
  // Every question of the open is answered by cancelling it.
  piping_model::runChecked("-_New\n-_Open \"" + l_model + "\"\n-_Save \"" + l_saved +
                           "\"\n-_New\n-_Open \"" + l_saved + "\"\n-_New\n");
  return 0;
}
