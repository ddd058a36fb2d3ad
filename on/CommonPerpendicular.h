#pragma once
// on::CommonPerpendicular: the common perpendicular of two lines of space, each given by a point
// and a UNIT direction (nothing is normalised here). Parallel or antiparallel lines give values
// that are not finite: callers test parallelism first.

#include <platform/on/point.h>

namespace on {

class CommonPerpendicular {
 public:
  CommonPerpendicular(ON_3dPoint const& p_P1, ON_3dVector const& p_D1, ON_3dPoint const& p_P2,
                      ON_3dVector const& p_D2);

  // The feet on the first and on the second line.
  ON_3dPoint const& H1() const { return a_H1; }
  ON_3dPoint const& H2() const { return a_H2; }
  // The parameters (lengths along the directions) of the feet.
  double const& h1() const { return a_h1; }
  double const& h2() const { return a_h2; }
  // V . D1 and (P1 - P2) . D2, with V = P2 - P1.
  double const& p1() const { return a_p1; }
  double const& p2() const { return a_p2; }

  // Of H2 - H1, computed as V + h2 D2 - h1 D1 so that they do not depend on where the lines lie.
  double lengthSquared() const;
  double length() const;
  // The host's tiny test of H2 - H1 (computed as above).
  bool isTiny(double const& p_tolerance) const;

 private:
  ON_3dVector a_V;
  double a_p1;
  double a_p2;
  double a_c;
  double a_d;
  double a_h1;
  double a_h2;
  ON_3dPoint a_H1;
  ON_3dPoint a_H2;
  ON_3dVector a_gap;  // H2 - H1 from V and the feet's parameters
};

}  // namespace on
