#pragma once
// Unitizing that fails loudly: a null vector raises on::Exception.

#include <platform/on/point.h>

#include "on/Exception.h"
#include "on/Vector1d.h"

namespace on {

// +1 or -1; throws on::Exception for 0.
Vector1d unitize(Vector1d p_v);
// The host's unit vector; throws on::Exception when the host cannot unitize (a null vector).
ON_2dVector unitize(ON_2dVector p_v);
ON_3dVector unitize(ON_3dVector p_v);

}  // namespace on
