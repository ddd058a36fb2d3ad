#pragma once
// The geometry error raised when a null vector is unitized.

#include <stdexcept>
#include <string>

namespace on {

class Exception : public std::logic_error {
 public:
  Exception();
  ~Exception() override;
  // "Attempt to unitize a null vector.", one process-wide string made on first use.
  static std::string const& Message();
};

}  // namespace on
