#pragma once
// New UUIDs in the host's text form.

#include <string>

namespace on {

struct Uuid {
  // 36 characters: hexadecimal digits in groups of 8, 4, 4, 4 and 12 separated by hyphens,
  // without braces. Fails "l_status" when the host cannot create one.
  static std::wstring Create();
};

}  // namespace on
