#pragma once
// An infinite line a.x + b.y = c as a 2-D domain. A point is on it when the absolute value of the
// equation there is below the absolute tolerance.

#include <memory>

#include "on/Line2dEquation.h"
#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class Segment;
class SemiLine;

class Line : public Intersectable {
 public:
  static intersection_::C_ClassId<Line> a_ClassId;

  // The equation's checks apply (finite coefficients, (a, b) not null).
  Line(double const& p_a, double const& p_b, double const& p_c) : a_equation(p_a, p_b, p_c) {}
  Line(Line const&) = default;

  Line2dEquation const& get_equation() const { return a_equation; }
  double equationAt(ON_2dPoint const& p_point) const { return a_equation.equationAt(p_point); }
  ON_2dVector const& direction() const { return a_equation.direction(); }

  bool contains(ON_2dPoint const& p_point) const;
  // Both ends contained.
  bool contains(Segment const& p_segment) const;

  std::unique_ptr<ON_2dPoint> cross(Segment const& p_segment) const;
  std::unique_ptr<ON_2dPoint> cross(SemiLine const& p_semiLine) const;
  ON_2dPoint cross(ON_2dPoint const& p_point, ON_2dVector const& p_vector) const {
    return a_equation.cross(p_point, p_vector);
  }

  // Moves p onto the line.
  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  ON_2dVector const& normal() const { return a_equation.normal(); }

  Line2dEquation a_equation;
};

}  // namespace domain2d
}  // namespace on
