/*
 * Keeps three lengths, of which L1 and L2 must be zero or more: both are checked on construction
 * and again by their getters.
 */
#include "tapping/Lengths.h"

#include "common/core/TW_error.h"

namespace tw {
namespace tapping {

// clang-format off
Lengths::Lengths(double p_L, double p_L1, double p_L2) : a_L(p_L), a_L1(p_L1), a_L2(p_L2) {
  TW_ASSERT(a_L1 >= 0.);
  TW_ASSERT(a_L2 >= 0.);
}

double Lengths::L1() const {
  TW_ASSERT(a_L1 >= 0.);
  return a_L1;
}

double Lengths::L2() const {
  TW_ASSERT(a_L2 >= 0.);
  return a_L2;
}
// clang-format on

}  // namespace tapping
}  // namespace tw
