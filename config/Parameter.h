#pragma once
// config::Parameter: one configuration value, found as a string value under a registry key of
// the current user or, overriding it, as an environment variable.
//
//   config::Parameter l_config(l_pluginKey, L"ConfigFile", "TubewrightConfig");
//   std::string const l_file = l_config.value();  // narrow (UTF-8) text
//
// value() throws config::Parameter::MissingParameter when neither exists; a registry value of
// another type than string throws regio::BadTypeError (the environment is then not consulted).

#include <stdexcept>
#include <string>

#include <boost/filesystem/path.hpp>

namespace config {

class Parameter {
 public:
  class MissingParameter : public std::logic_error {
   public:
    explicit MissingParameter(Parameter const& p_parameter);
  };

  // The key path is relative to HKEY_CURRENT_USER.
  Parameter(boost::filesystem::path p_keyPath, std::wstring p_valueName,
            std::string p_variableName);

  std::string value() const;

  boost::filesystem::path const& keyPath() const { return a_keyPath; }
  std::wstring const& valueName() const { return a_valueName; }
  std::string const& variableName() const { return a_variableName; }

 private:
  boost::filesystem::path a_keyPath;
  std::wstring a_valueName;
  std::string a_variableName;
};

}  // namespace config
