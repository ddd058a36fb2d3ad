/*
 * Each overload normalises its own by-value copy, so the caller's vector stays unchanged even on a
 * throw.
 */
#include "on/unitize.h"

namespace on {

Vector1d unitize(Vector1d p_v) {
  if (!p_v.Unitize()) throw Exception();
  return p_v;
}

ON_2dVector unitize(ON_2dVector p_v) {
  if (!p_v.Unitize()) throw Exception();
  return p_v;
}

ON_3dVector unitize(ON_3dVector p_v) {
  if (!p_v.Unitize()) throw Exception();
  return p_v;
}

}  // namespace on
