#pragma once
// A one-dimensional vector with the operations of the host's 2-D and 3-D vectors, for
// one-dimensional coordinate systems.

namespace on {

struct Vector1d {
  Vector1d() {}
  Vector1d(double const& p_x) : x(p_x) {}
  Vector1d(Vector1d const&) = default;
  Vector1d& operator=(Vector1d const&) = default;

  // The coordinate; the index must be 0.
  double& operator[](int p_i);
  double const& operator[](int p_i) const;

  Vector1d operator-(Vector1d const& p_other) const { return Vector1d(x - p_other.x); }
  // The dot product.
  double operator*(Vector1d const& p_other) const { return x * p_other.x; }

  // 0 when either coordinate is exactly 0, +1 for the same sign, -1 otherwise. The angle
  // tolerance is not used.
  int IsParallelTo(Vector1d const& p_other, double p_angleTolerance = 0.) const;
  // |x| < tolerance; the tolerance must be positive.
  bool IsTiny(double const& p_absoluteTolerance) const;
  // False (value unchanged) for 0; otherwise x becomes +1 or -1 and the result is true.
  bool Unitize();

  double x;
};

}  // namespace on
