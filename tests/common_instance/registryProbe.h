#pragma once
// A registered class shared by the test and the two probe libraries.

#include <string>

#include "common/instance/indexed.h"

namespace probe {

class Named : public instance::indexed<Named, std::wstring, 1, 0> {
 public:
  explicit Named(std::wstring const& p_id) : instance::indexed<Named, std::wstring, 1, 0>(p_id) {}
};

}  // namespace probe

// Entry points of each probe library (looked up with dlsym).
extern "C" {
using ProbeCount = int (*)();
using ProbeRegister = int (*)(wchar_t const*);
}
