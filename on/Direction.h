#pragma once
// Unit vectors from angles that keep right angles on the axes.

#include <platform/on/point.h>

namespace on {

// The unit vector at p_angle (radians) from the x axis towards the y axis: (cos, sin), except that
// an angle within the model's angle tolerance of a multiple of a right angle gives that axis
// exactly, so that right turns built from angles stay on the axes.
ON_2dVector directionAt(double p_angle);
// The same direction in the frame of two perpendicular unit axes of a plane.
ON_3dVector directionAt(double p_angle, ON_3dVector const& p_x, ON_3dVector const& p_y);

}  // namespace on
