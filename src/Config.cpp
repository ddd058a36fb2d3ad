/*
 * Finds the configuration file and the icon and tree folders from the registry key or named
 * variables, then reads the catalog paths and the trace option from that file. Options are first
 * declared in a Description, which also remembers where each path is stored; parsing fills those
 * places through notifiers, and relative paths are resolved last. Load runs once, and its results
 * live in static members and in the Path() of each configurable type.
 */
#include "Config.h"

#include <algorithm>
#include <fstream>
#include <list>
#include <map>
#include <set>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/program_options.hpp>

#include "CatalogConfiguration.h"
#include "attribute/sdk/spec/Parse.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/io/Configurable.h"
#include "config/Parameter.h"
#include "hostkit/alert.h"
#include "tracekit/File.h"
#include "widgetkit/Directories.h"

namespace tw {
namespace component {
// The tag of the option "component-catalog-config-file".
struct LayerSpec;
}  // namespace component
}  // namespace tw

namespace io {
template <>
char const* const Configurable<tw::component::LayerSpec>::a_OptionID =
    "component-catalog-config-file";
template <>
char const* const Configurable<tw::component::LayerSpec>::a_OptionDescription =
    "Component catalog configuration file path";
}  // namespace io

namespace tw {

namespace fs = boost::filesystem;
namespace po = boost::program_options;

fs::path Config::a_ConfigFile;
fs::path Config::a_ComponentIconPath;
fs::path Config::a_ComponentTreePath;

namespace {

bool g_loaded = false;

// A path as written in the file, "\" read as a separator.
fs::path pathOf(std::string p_text) {
  std::replace(p_text.begin(), p_text.end(), '\\', '/');
  return fs::path(p_text);
}

struct Description {
  po::options_description a_options;
  std::list<fs::path*> a_paths;  // resolved against the file's folder
  std::set<std::string> a_optional;
  std::map<std::string, std::string> a_help;

  template <class T>
  void addPath() {
    // The notifier and a_paths keep the same address: po::notify writes the raw path there, and
    // the end of Load rewrites it in place. It must therefore refer to storage that outlives this
    // call.
    fs::path* const l_target = &io::Configurable<T>::Path();
    a_options.add_options()(io::Configurable<T>::a_OptionID,
                            po::value<std::string>()->notifier(
                                [l_target](std::string const& p) { *l_target = pathOf(p); }),
                            io::Configurable<T>::a_OptionDescription);
    a_paths.push_back(l_target);
    a_help[io::Configurable<T>::a_OptionID] = io::Configurable<T>::a_OptionDescription;
  }
};

std::string location(std::wstring const& p_key, wchar_t const* p_value, char const* p_variable) {
  return config::Parameter(narrow(p_key), p_value, p_variable).value();
}

}  // namespace

void Config::Load(std::wstring const& p_registryKey) {
  TW_ASSERT(!g_loaded);
  Description l_description;
  l_description.addPath<CatalogConfiguration>();
  l_description.addPath<component::LayerSpec>();
  l_description.a_options.add_options()("incremental-trace",
                                        po::value<bool>(&logging::trace::File::Incremental()),
                                        "incremental trace");
  l_description.a_optional.insert("incremental-trace");
  l_description.addPath<attribute::sdk::spec::Parse>();

  // Made absolute before its parent is taken, because that folder is the base for the relative
  // paths and the trace files, and must not depend on later changes of the working directory.
  a_ConfigFile = fs::absolute(pathOf(location(p_registryKey, L"ConfigFile", "TubewrightConfig")));
  logging::trace::File::a_Path = a_ConfigFile.parent_path();
  a_ComponentIconPath =
      pathOf(location(p_registryKey, L"ComponentIconPath", "TubewrightComponentIconPath"));
  a_ComponentTreePath =
      pathOf(location(p_registryKey, L"ComponentTreePath", "TubewrightComponentTreePath"));
  gui::Directories::a_IconsDir = pathOf(location(p_registryKey, L"IconPath", "TubewrightIconPath"));

  fs::ifstream l_file(a_ConfigFile);
  if (!l_file.good()) throw Error("Config file not found : '" + a_ConfigFile.string() + "'");
  po::variables_map l_values;
  // The false argument makes an option that was not declared above an error, so a misspelt name
  // throws here. Values reach their targets only at notify.
  po::store(po::parse_config_file(l_file, l_description.a_options, false), l_values);
  po::notify(l_values);

  std::wstring l_missing;
  // Only options added by addPath have an entry in a_help, so only paths can be listed. They are
  // gathered into one alert, and loading goes on without them.
  for (auto const& l_option : l_description.a_help)
    if (!l_values.count(l_option.first) && !l_description.a_optional.count(l_option.first))
      l_missing += L"\n\t- " + widen(l_option.first) + L" (" + widen(l_option.second) + L")";
  if (!l_missing.empty())
    hostkit::alert((L"The following config parameters are missing :" + l_missing +
                    L".\n\nCheck config file '" + a_ConfigFile.wstring() + L"'.\n")
                       .c_str());

  fs::path const l_folder = a_ConfigFile.parent_path();
  // With the file in C:/cfg, the value "cat\main.xml" is stored as "cat/main.xml" and becomes
  // "C:/cfg/cat/main.xml". An empty path stays empty, as joining it would yield the folder itself.
  for (fs::path* l_path : l_description.a_paths)
    if (!l_path->empty() && !l_path->is_absolute()) *l_path = l_folder / *l_path;
  // Set last, so that a load ended by an exception can be tried again without tripping the
  // assertion at the top.
  g_loaded = true;
}

}  // namespace tw
