#pragma once
// The closed half-plane a.x + b.y >= c, widened by the absolute tolerance T: with n the unit
// normal (a, b)/|(a, b)| and c' = c/|(a, b)|, it holds every point p with n.p - c' > -T. The
// inside is the side the normal points to; walking along direction() = (n.y, -n.x) the inside
// lies on the left.

#include <memory>

#include "on/Line2dEquation.h"
#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class SemiLine;

class HalfPlane : public Intersectable {
 public:
  static intersection_::C_ClassId<HalfPlane> a_ClassId;

  // The equation's checks apply (finite coefficients, (a, b) not null).
  HalfPlane(double const& p_a, double const& p_b, double const& p_c) : a_equation(p_a, p_b, p_c) {}
  HalfPlane(HalfPlane const&) = default;
  virtual ~HalfPlane();

  Line2dEquation const& get_equation() const { return a_equation; }
  // The unit normal, pointing inside.
  ON_2dVector const& normal() const { return a_equation.normal(); }
  // The border direction (n.y, -n.x).
  ON_2dVector const& direction() const { return a_equation.direction(); }

  bool contains(ON_2dPoint const& p_point) const;
  // The crossing of the border with the line through P along V (not parallel to the border).
  ON_2dPoint cross(ON_2dPoint const& p_point, ON_2dVector const& p_vector) const {
    return a_equation.cross(p_point, p_vector);
  }
  // The border's crossing with the half-line, or null.
  std::unique_ptr<ON_2dPoint> cross(SemiLine const& p_semiLine) const;

  // 0 for a point inside (left unchanged); else its foot on the border and the distance.
  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  Line2dEquation a_equation;
};

}  // namespace domain2d
}  // namespace on
