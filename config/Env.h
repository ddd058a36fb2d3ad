#pragma once
// config::Env: environment variables of the process.

#include <stdexcept>
#include <string>

namespace config {

class Env {
 public:
  class MissingVar : public std::logic_error {
   public:
    explicit MissingVar(std::string const& p_name);
    std::string const& name() const { return a_name; }

   private:
    std::string a_name;
  };

  // The variable's value (an empty value counts as defined); MissingVar when it is not defined.
  static std::string get(std::string const& p_name);
};

}  // namespace config
