#pragma once
// on::Line2dEquation: the line a.x + b.y = c of the plane, normalised so that its normal is a
// unit vector. Its value at a point is the signed distance from the line, positive on the side
// the normal points to. The direction is (n.y, -n.x), computed on first use and kept.

#include <memory>

#include <platform/on/point.h>

#include "on/SemiLine.h"

namespace on {

class Segment2d;

class Line2dEquation {
 public:
  // Each coefficient must be finite and (a, b) not null; failures are assertions.
  Line2dEquation(double const& p_a, double const& p_b, double const& p_c);
  Line2dEquation(Line2dEquation const& p_other);
  Line2dEquation& operator=(Line2dEquation const& p_other);
  ~Line2dEquation();

  // n . p - c'
  double equationAt(ON_2dPoint const& p_point) const;
  double equationAt(double p_x, double p_y) const;

  ON_2dVector const& normal() const { return a_normal; }
  // c divided by the length of (a, b).
  double border() const { return a_border; }
  ON_2dVector const& direction() const;

  // Moves p onto the line and returns the distance it moved.
  double projectOn(ON_2dPoint& p_point) const;

  // Where the line through P along V meets this line; V must not be parallel to it.
  ON_2dPoint cross(ON_2dPoint const& p_point, ON_2dVector const& p_vector) const;
  // A copy of an end within the absolute tolerance of the line, else the crossing when the
  // ends lie strictly on opposite sides, else null. A segment lying on the line (both ends
  // within the tolerance) fails an assertion: it has no single crossing.
  std::unique_ptr<ON_2dPoint> cross(Segment2d const& p_segment) const;
  // The crossing with the half-line, or null when the half-line is parallel to the line within
  // the angle tolerance or the crossing lies behind its origin.
  std::unique_ptr<ON_2dPoint> cross(SemiLine<2> const& p_semiLine) const;
  // The point common to both lines; the lines must not be parallel.
  ON_2dPoint cross(Line2dEquation const& p_other) const;

  double const& initialXCoeff() const { return a_initial_xCoeff; }
  double const& initialYCoeff() const { return a_initial_yCoeff; }
  double const& initialBorder() const { return a_initial_border; }

 private:
  double equationAtV(double p_x, double p_y) const;
  double xAt(double p_y) const;
  double yAt(double p_x) const;
  ON_2dVector* compute_direction() const;

  double a_initial_xCoeff;
  double a_initial_yCoeff;
  double a_initial_border;
  ON_2dVector a_normal;
  double a_border;
  mutable std::unique_ptr<ON_2dVector> a_direction;
};

}  // namespace on
