/*
 * Supplies the one fixed text with which the null-vector error is constructed.
 */
#include "on/Exception.h"

namespace on {

std::string const& Exception::Message() {
  static std::string const l_message("Attempt to unitize a null vector.");
  return l_message;
}

Exception::Exception() : std::logic_error(Message()) {}

Exception::~Exception() = default;

}  // namespace on
