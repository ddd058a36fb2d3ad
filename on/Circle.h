#pragma once
// Comparison of circles and of circle planes within the model's absolute and angle tolerances.
// Both comparisons are relative to a scale: the radius difference is divided by the first
// radius, the centre distance by the scale, and the quotient compared with the absolute
// tolerance.

#include <platform/on/circle.h>
#include <platform/on/plane.h>

namespace on {
namespace Circle {

enum CompareStatus { Different = 0, Same = 1, Opposite = 2 };

// Different when the radii differ (relatively), else CompareCenterAndNormal of the planes with
// the first radius as scale.
CompareStatus Compare(ON_Circle const& p_a, ON_Circle const& p_b);
// Different unless the centres coincide (relatively to the scale); then Same for parallel
// normals, Opposite for antiparallel ones, Different otherwise.
CompareStatus CompareCenterAndNormal(ON_Plane const& p_a, ON_Plane const& p_b, double p_scale);

}  // namespace Circle

// True when the normals are antiparallel and the origin of B lies on A's normal line through
// A's origin (B.origin - A.origin parallel or antiparallel to A's normal), within the angle
// tolerance. Equal origins give false: a null vector is parallel to nothing.
bool areOpposite(ON_Plane const& p_a, ON_Plane const& p_b);

}  // namespace on
