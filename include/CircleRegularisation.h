#pragma once
// Regular connection circles for a new catalog component: normals turned outward, plane axes
// snapped to a small table of angles, nearly coaxial circles moved onto one axis.
//
// The angle table is process-wide: built from the generating angles (30 and 45 degrees) on the
// first regularisation and kept until the plug-in is unloaded. Angles are snapped within
// g_angleToleranceInDegrees; "tiny" below means within 2^-32 (ON_ZERO_TOLERANCE).
#include "nominalSize/Circle.h"

#include <platform/on/plane.h>

#include <list>
#include <vector>

namespace tw {

// One entry of the angle table: the angle (radians), its sine and cosine, and the bounds of
// the sines that snap to it.
struct AngleSnap {
  double a_angle;
  double a_sine;
  double a_cosine;
  double a_lowerSine;
  double a_upperSine;
};

inline constexpr double g_angleToleranceInDegrees = 2.0;

// The whole degrees whose multiples below 90 make the table: 30 then 45.
std::vector<int> const& generatingAngles();

// The table, in increasing angle: 0, then the multiples of the generating angles, then 90
// degrees (built when it does not exist yet). Assertions when a generating angle is not a
// divisor of 90 within (0, 90) or two angles lie within twice the tolerance.
std::vector<AngleSnap> const& angleTable();
// Fills the table afresh.
void buildAngleTable();

// Each circle whose normal points towards the mean of the centres is reversed; a circle at
// that mean keeps its direction. An empty list is an assertion.
void orientCirclesOutward(std::list<nominalSize::Circle>& p_circles);

// Snaps every circle's plane axes (snapPlaneAxes), then moves the centres of each pair of
// circles with equal or opposite normals whose centre offset lies within the angle tolerance
// of the normal (but not within 2^-32 radians of it) onto one axis, their midpoint kept.
void regularizeCircles(std::list<nominalSize::Circle>& p_circles);

// Snaps the coordinate pairs (y, z), (z, x), (x, y) of the x, y and z axes in turn; the origin
// is kept. When the snapped axes are no longer perpendicular, x and y are rebuilt from the
// snapped z axis (x projected across it, y = z × x).
void snapPlaneAxes(ON_Plane& p_plane);

// (u, v) turned to the table's angle whose sine bounds hold |u| / |(u, v)|, signs and length
// kept; a pair shorter than 2^-32 becomes (0, 0); without a matching angle it stays.
void snapCoordinatePair(double& p_u, double& p_v);

}  // namespace tw
