/*
 * Reads a process variable through std::getenv and copies it at once, as later environment changes
 * may invalidate the returned pointer.
 */
#include "config/Env.h"

#include <cstdlib>

namespace config {

Env::MissingVar::MissingVar(std::string const& p_name)
    : std::logic_error("Missing environment variable " + p_name), a_name(p_name) {}

std::string Env::get(std::string const& p_name) {
  char const* const l_value = std::getenv(p_name.c_str());
  if (!l_value) throw MissingVar(p_name);
  return l_value;
}

}  // namespace config
