#pragma once
// The circular arc of radius r tangent to two straight legs meeting at a corner P: the axis of a
// bent pipe between two straight pipes. Inputs and results are deduced values: changing an input
// (through a settable implementation) makes the results stale; each is recomputed on its next read.
// A null direction raises on::Exception "Attempt to unitize a null vector." when a result that
// depends on it is read. Opposite legs (k = -1) give an infinite tangent length and centre.

#include "deducedVariable/DeducedVariable.h"

#include <platform/on/arc.h>
#include <platform/on/point.h>

namespace fillet {

class Fillet {
 public:
  struct Results {
    Results(Fillet const& p_fillet);
    // u1, u2: the directions unitized.
    deducedVariable::d<ON_3dVector> a_firstUnit;
    deducedVariable::d<ON_3dVector> a_secondUnit;
    // k = u1 . u2, kept within [-1, 1].
    deducedVariable::d<double> a_cosAngle;
    // The deflection between the legs, in radians.
    deducedVariable::d<double> a_angle;
    // r tan(angle / 2): from the corner to each tangent point.
    deducedVariable::d<double> a_tangentLength;
    deducedVariable::d<ON_3dPoint> a_center;
    // Turns about u1 x u2 from the tangent point on the first leg to the one on the second.
    deducedVariable::d<ON_Arc> a_arc;
    // The tangent points on the first and the second leg, t from the corner: the arc's ends.
    deducedVariable::d<ON_3dPoint> a_start;
    deducedVariable::d<ON_3dPoint> a_end;
  };

  // p_firstDirection: travel along the first leg towards the corner; p_secondDirection: along the
  // second leg away from it. Nothing is computed yet.
  Fillet(boost::shared_ptr<deducedVariable::detail::Variable_impl<double>> const& p_radius,
         boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dPoint>> const& p_corner,
         boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>> const&
             p_firstDirection,
         boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>> const&
             p_secondDirection);
  virtual ~Fillet();

  deducedVariable::fos<double> a_radius;
  deducedVariable::fos<ON_3dPoint> a_corner;
  deducedVariable::fos<ON_3dVector> a_firstDirection;
  deducedVariable::fos<ON_3dVector> a_secondDirection;
  Results a_results;
};

}  // namespace fillet
