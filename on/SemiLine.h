#pragma once
// on::SemiLine<2>: a half-line of the plane, an origin and a unit direction. Abscissae are
// lengths along the direction from the origin.

#include <platform/on/point.h>

namespace on {

template <int N>
class SemiLine;

template <>
class SemiLine<2> {
 public:
  // Both as the host types' default construction leaves them.
  SemiLine();
  // The direction is unitized by the host; a null direction stays null, without an error.
  SemiLine(ON_2dPoint const& p_origin, ON_2dVector const& p_direction);
  SemiLine(SemiLine const&) = default;
  SemiLine& operator=(SemiLine const&) = default;

  ON_2dPoint const& get_origin() const { return a_origin; }
  ON_2dVector const& get_direction() const { return a_direction; }

  // Exact equality of the origins and of the directions.
  bool operator==(SemiLine const& p_other) const;

  // (p - origin) . direction
  double abscissa(ON_2dPoint const& p_point) const;
  // origin + a . direction
  ON_2dPoint pointAt(double p_abscissa) const;
  // The point at p's abscissa, clamped below at 0 unless unbounded; writes the abscissa used.
  ON_2dPoint project(ON_2dPoint const& p_point, double* p_abscissa = nullptr,
                     bool p_unbounded = false) const;
  // Moves p to project(p) and returns the distance it moved.
  double closestPoint(ON_2dPoint& p_point, double* p_abscissa = nullptr,
                      bool p_unbounded = false) const;
  // The distance from p to the half-line (abscissa clamped at 0, written where asked).
  double distanceTo(ON_2dPoint const& p_point, double* p_abscissa) const;

 private:
  ON_2dPoint a_origin;
  ON_2dVector a_direction;
};

}  // namespace on
