/*
 * Compares circles and planes by position and normal direction, using the tolerances of the model.
 */
#include "on/Circle.h"

#include <cmath>

#include "on/Tolerance.h"

namespace on {
namespace Circle {

CompareStatus Compare(ON_Circle const& p_a, ON_Circle const& p_b) {
  double const l_rA = p_a.Radius();
  double const l_rB = p_b.Radius();
  // Dividing by the first radius makes the limit relative: with a tolerance of 0.001, radii 100
  // and 100.05 pass at 0.0005.
  if (std::fabs((l_rA - l_rB) / l_rA) > Tolerance::Absolute()) return Different;
  return CompareCenterAndNormal(p_a.plane, p_b.plane, l_rA);
}

CompareStatus CompareCenterAndNormal(ON_Plane const& p_a, ON_Plane const& p_b, double p_scale) {
  ON_3dVector const l_offset = (p_a.origin - p_b.origin) / p_scale;
  if (!l_offset.IsTiny(Tolerance::Absolute())) return Different;
  switch (p_a.zaxis.IsParallelTo(p_b.zaxis, Tolerance::Angle())) {
    case 1:
      return Same;
    case -1:
      return Opposite;
    default:
      return Different;
  }
}

}  // namespace Circle

bool areOpposite(ON_Plane const& p_a, ON_Plane const& p_b) {
  // Unlike Opposite above, this expects separate origins, and the distance between them does not
  // matter.
  return p_a.zaxis.IsParallelTo(p_b.zaxis, Tolerance::Angle()) == -1 &&
         (p_b.origin - p_a.origin).IsParallelTo(p_a.zaxis, Tolerance::Angle()) != 0;
}

}  // namespace on
