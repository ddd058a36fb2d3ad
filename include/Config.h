#pragma once
// The plug-in's configuration, loaded once per process before anything else: four locations
// (registry values under the plug-in's key, each overridden by an environment variable), the
// first naming the configuration file, whose options give the catalog configuration file, the
// component catalog configuration file, the attribute specification file and the trace mode.
// Relative paths in the file are taken relative to its folder.

#include <exception>
#include <string>

#include <boost/filesystem/path.hpp>

namespace tw {

class Config {
 public:
  // The configuration file cannot be opened.
  class Error : public std::exception {
   public:
    explicit Error(std::string p_message) : a_message(std::move(p_message)) {}
    char const* what() const noexcept override { return a_message.c_str(); }
    std::string a_message;
  };

  // Reads the locations and the file. Errors: Error, config::Parameter::MissingParameter, the
  // program-options errors (unknown option, bad value); a second call raises the assertion
  // "!g_loaded". Required options that the file lacks are alerted; loading goes on.
  static void Load(std::wstring const& p_registryKey);

  static boost::filesystem::path Get_ComponentIconPath() { return a_ComponentIconPath; }

  static boost::filesystem::path a_ConfigFile;         // absolute
  static boost::filesystem::path a_ComponentIconPath;  // as read
  static boost::filesystem::path a_ComponentTreePath;  // as read
};

}  // namespace tw
