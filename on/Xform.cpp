/*
 * Tests a 4x4 transform entry by entry; the negated comparison makes a NaN entry fail.
 */
#include "on/Xform.h"

#include <cmath>

namespace on {

bool isTiny(ON_Xform const& p_xform, double p_tolerance) {
  for (int l_i = 0; l_i < 4; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      if (!(std::fabs(p_xform.m_xform[l_i][l_j]) < p_tolerance)) return false;
  return true;
}

}  // namespace on
