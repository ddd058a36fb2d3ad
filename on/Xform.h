#pragma once
// Tests on transforms.

#include <platform/on/xform.h>

namespace on {

// True when every one of the sixteen entries has |m| < tolerance (strictly).
bool isTiny(ON_Xform const& p_xform, double p_tolerance);

}  // namespace on
