/*
 * Looks a value up first in the current user's registry and then in the environment, whose result
 * replaces the first. A source that lacks the value is skipped, and MissingParameter is thrown
 * when both do.
 */
#include "config/Parameter.h"

#include "common/core/convert.h"
#include "config/Env.h"
#include "regio/RegistryKey.h"

namespace config {

Parameter::MissingParameter::MissingParameter(Parameter const& p_parameter)
    : std::logic_error("The register key named '" +
                       narrow((p_parameter.keyPath() / p_parameter.valueName()).wstring()) +
                       "' doesn't exist and the environment variable '" +
                       p_parameter.variableName() + "' is not defined.") {}

Parameter::Parameter(boost::filesystem::path p_keyPath, std::wstring p_valueName,
                     std::string p_variableName)
    : a_keyPath(std::move(p_keyPath)),
      a_valueName(std::move(p_valueName)),
      a_variableName(std::move(p_variableName)) {}

std::string Parameter::value() const {
  std::string l_result;
  // Kept apart from the text, because an empty string is a valid value.
  bool l_found = false;
  try {
    regio::RegistryKey const l_key(HKEY_CURRENT_USER, a_keyPath);
    l_result = narrow(l_key.readString(a_valueName));
    l_found = true;
  } catch (regio::RegistryError const&) {
  }
  try {
    // When the variable is missing, the throw comes before the assignment and the registry value
    // stays.
    l_result = Env::get(a_variableName);
    l_found = true;
  } catch (Env::MissingVar const&) {
  }
  if (!l_found) throw MissingParameter(*this);
  return l_result;
}

}  // namespace config
