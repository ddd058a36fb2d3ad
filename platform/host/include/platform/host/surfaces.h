#pragma once
// Surfaces the host makes from curves.
#include <platform/on/curve.h>
#include <platform/on/interval.h>
#include <platform/on/line.h>
#include <platform/on/surface.h>

// The curve turned about the axis line (right-handed, from its from point towards its to point)
// over the angle interval (radians): a new ON_RevSurface holding a copy of the curve, owned by
// the caller. p_deformable asks for a surface editable by control points, which the headless
// host does not make: the exact surface is returned either way. Null for a missing or invalid
// curve, an axis of zero length, or an interval that is not increasing or is longer than 2 pi.
ON_Surface* RhinoRevolve(const ON_Curve* p_curve, const ON_Line& p_axis,
                         const ON_Interval& p_angles, bool p_deformable);
