#pragma once
// Points and vectors of the plane and of space.
//
// Points and vectors are distinct types: point - point is a vector, point + vector a point.
// vector * vector is the dot product. Comparisons are exact; the tolerant tests take their
// tolerance as an argument (lengths for IsTiny, radians for IsParallelTo / IsPerpendicularTo).
#include <platform/on/base.h>

class ON_Xform;
class ON_2dVector;
class ON_3dVector;
class ON_3dPoint;

class ON_2dPoint {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr ON_2dPoint() = default;
  constexpr ON_2dPoint(double p_x, double p_y) : x(p_x), y(p_y) {}
  // Drops z.
  explicit ON_2dPoint(ON_3dPoint const& p);
  explicit ON_2dPoint(ON_2dVector const& p);

  static const ON_2dPoint Origin;
  static const ON_2dPoint UnsetPoint;

  double& operator[](int i) { return i == 0 ? x : y; }
  double operator[](int i) const { return i == 0 ? x : y; }

  void Set(double p_x, double p_y) {
    x = p_x;
    y = p_y;
  }
  void Zero() { x = y = 0.0; }
  bool IsValid() const { return ON_IsValid(x) && ON_IsValid(y); }
  bool IsZero() const { return x == 0.0 && y == 0.0; }
  double DistanceTo(ON_2dPoint const& p) const;

  ON_2dPoint& operator+=(ON_2dVector const& v);
  ON_2dPoint& operator-=(ON_2dVector const& v);
  ON_2dPoint& operator*=(double d) {
    x *= d;
    y *= d;
    return *this;
  }
  ON_2dPoint& operator/=(double d) {
    x /= d;
    y /= d;
    return *this;
  }

  ON_2dPoint operator+(ON_2dVector const& v) const;
  ON_2dPoint operator-(ON_2dVector const& v) const;
  // Sum of points (for averages).
  ON_2dPoint operator+(ON_2dPoint const& p) const { return {x + p.x, y + p.y}; }
  ON_2dVector operator-(ON_2dPoint const& p) const;
  ON_2dPoint operator*(double d) const { return {x * d, y * d}; }
  ON_2dPoint operator/(double d) const { return {x / d, y / d}; }

  bool operator==(ON_2dPoint const& p) const { return x == p.x && y == p.y; }
  bool operator!=(ON_2dPoint const& p) const { return !(*this == p); }
  // Lexicographic: x, then y.
  bool operator<(ON_2dPoint const& p) const { return x < p.x || (x == p.x && y < p.y); }
};

class ON_2dVector {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr ON_2dVector() = default;
  constexpr ON_2dVector(double p_x, double p_y) : x(p_x), y(p_y) {}
  explicit ON_2dVector(ON_2dPoint const& p) : x(p.x), y(p.y) {}
  // Drops z.
  explicit ON_2dVector(ON_3dVector const& v);

  static const ON_2dVector ZeroVector;
  static const ON_2dVector XAxis;
  static const ON_2dVector YAxis;
  // The unit vector of world axis i (0 or 1); the zero vector for another index.
  static ON_2dVector UnitVector(int i);

  double& operator[](int i) { return i == 0 ? x : y; }
  double operator[](int i) const { return i == 0 ? x : y; }

  void Set(double p_x, double p_y) {
    x = p_x;
    y = p_y;
  }
  void Zero() { x = y = 0.0; }
  bool IsValid() const { return ON_IsValid(x) && ON_IsValid(y); }

  double Length() const;
  double LengthSquared() const { return x * x + y * y; }
  // Makes the vector unit length; false, and the vector unchanged, for a null vector.
  bool Unitize();
  ON_2dVector UnitVector() const;
  void Reverse() {
    x = -x;
    y = -y;
  }

  // Every coordinate's absolute value at most p_tolerance.
  bool IsTiny(double p_tolerance = ON_ZERO_TOLERANCE) const;
  // Every coordinate exactly 0.
  bool IsZero() const { return x == 0.0 && y == 0.0; }
  bool IsUnitVector() const;
  // +1 when the angle between the vectors is at most p_angle (radians), -1 when the angle
  // with the opposite vector is, 0 otherwise and whenever one vector is null.
  int IsParallelTo(ON_2dVector const& v, double p_angle = ON_DEFAULT_ANGLE_TOLERANCE) const;
  // True when the angle differs from a right angle by at most p_angle; false for a null vector.
  bool IsPerpendicularTo(ON_2dVector const& v, double p_angle = ON_DEFAULT_ANGLE_TOLERANCE) const;
  // Sets this to v turned a quarter turn counter-clockwise (-v.y, v.x); false when v is null.
  bool PerpendicularTo(ON_2dVector const& v);

  ON_2dVector operator-() const { return {-x, -y}; }
  ON_2dVector& operator+=(ON_2dVector const& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  ON_2dVector& operator-=(ON_2dVector const& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  ON_2dVector& operator*=(double d) {
    x *= d;
    y *= d;
    return *this;
  }
  ON_2dVector& operator/=(double d) {
    x /= d;
    y /= d;
    return *this;
  }
  ON_2dVector operator+(ON_2dVector const& v) const { return {x + v.x, y + v.y}; }
  ON_2dVector operator-(ON_2dVector const& v) const { return {x - v.x, y - v.y}; }
  ON_2dPoint operator+(ON_2dPoint const& p) const { return {x + p.x, y + p.y}; }
  ON_2dVector operator*(double d) const { return {x * d, y * d}; }
  ON_2dVector operator/(double d) const { return {x / d, y / d}; }
  // Dot product.
  double operator*(ON_2dVector const& v) const { return x * v.x + y * v.y; }

  bool operator==(ON_2dVector const& v) const { return x == v.x && y == v.y; }
  bool operator!=(ON_2dVector const& v) const { return !(*this == v); }
  bool operator<(ON_2dVector const& v) const { return x < v.x || (x == v.x && y < v.y); }
};

class ON_3dPoint {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr ON_3dPoint() = default;
  constexpr ON_3dPoint(double p_x, double p_y, double p_z) : x(p_x), y(p_y), z(p_z) {}
  // z = 0.
  explicit constexpr ON_3dPoint(ON_2dPoint const& p) : x(p.x), y(p.y), z(0.0) {}
  explicit ON_3dPoint(ON_3dVector const& v);
  explicit constexpr ON_3dPoint(double const* p) : x(p[0]), y(p[1]), z(p[2]) {}

  static const ON_3dPoint Origin;
  static const ON_3dPoint UnsetPoint;

  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  void Set(double p_x, double p_y, double p_z) {
    x = p_x;
    y = p_y;
    z = p_z;
  }
  void Zero() { x = y = z = 0.0; }
  bool IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }
  bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
  double DistanceTo(ON_3dPoint const& p) const;
  // Index (0, 1, 2) of the coordinate of largest absolute value, the lowest on ties.
  int MaximumCoordinateIndex() const;
  double MaximumCoordinate() const;
  int MinimumCoordinateIndex() const;
  double MinimumCoordinate() const;
  // Applies the transform (homogeneous, divided by w).
  void Transform(ON_Xform const& p_xform);

  ON_3dPoint& operator+=(ON_3dVector const& v);
  ON_3dPoint& operator-=(ON_3dVector const& v);
  ON_3dPoint& operator+=(ON_3dPoint const& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
  }
  ON_3dPoint& operator*=(double d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  ON_3dPoint& operator/=(double d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }

  ON_3dPoint operator+(ON_3dVector const& v) const;
  ON_3dPoint operator-(ON_3dVector const& v) const;
  // Sum of points (for averages).
  ON_3dPoint operator+(ON_3dPoint const& p) const { return {x + p.x, y + p.y, z + p.z}; }
  ON_3dVector operator-(ON_3dPoint const& p) const;
  ON_3dPoint operator*(double d) const { return {x * d, y * d, z * d}; }
  ON_3dPoint operator/(double d) const { return {x / d, y / d, z / d}; }

  bool operator==(ON_3dPoint const& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(ON_3dPoint const& p) const { return !(*this == p); }
  // Lexicographic: x, then y, then z.
  bool operator<(ON_3dPoint const& p) const;
  bool operator>(ON_3dPoint const& p) const { return p < *this; }
  bool operator<=(ON_3dPoint const& p) const { return !(p < *this); }
  bool operator>=(ON_3dPoint const& p) const { return !(*this < p); }
};

class ON_3dVector {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr ON_3dVector() = default;
  constexpr ON_3dVector(double p_x, double p_y, double p_z) : x(p_x), y(p_y), z(p_z) {}
  explicit constexpr ON_3dVector(ON_3dPoint const& p) : x(p.x), y(p.y), z(p.z) {}
  // z = 0.
  explicit constexpr ON_3dVector(ON_2dVector const& v) : x(v.x), y(v.y), z(0.0) {}
  explicit constexpr ON_3dVector(double const* p) : x(p[0]), y(p[1]), z(p[2]) {}

  static const ON_3dVector ZeroVector;
  static const ON_3dVector XAxis;
  static const ON_3dVector YAxis;
  static const ON_3dVector ZAxis;
  // The unit vector of world axis i (0, 1, 2); the zero vector for another index.
  static ON_3dVector UnitVector(int i);

  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  void Set(double p_x, double p_y, double p_z) {
    x = p_x;
    y = p_y;
    z = p_z;
  }
  void Zero() { x = y = z = 0.0; }
  bool IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }

  double Length() const;
  double LengthSquared() const { return x * x + y * y + z * z; }
  // Makes the vector unit length; false, and the vector unchanged, for a null vector.
  bool Unitize();
  // A unit copy; the zero vector for a null vector.
  ON_3dVector UnitVector() const;
  void Reverse() {
    x = -x;
    y = -y;
    z = -z;
  }

  // Every coordinate's absolute value at most p_tolerance.
  bool IsTiny(double p_tolerance = ON_ZERO_TOLERANCE) const;
  // Every coordinate exactly 0.
  bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
  bool IsUnitVector() const;
  // +1 when the angle between the vectors is at most p_angle (radians), -1 when the angle
  // with the opposite vector is, 0 otherwise and whenever one vector is null.
  int IsParallelTo(ON_3dVector const& v, double p_angle = ON_DEFAULT_ANGLE_TOLERANCE) const;
  // True when the angle differs from a right angle by at most p_angle; false for a null vector.
  bool IsPerpendicularTo(ON_3dVector const& v, double p_angle = ON_DEFAULT_ANGLE_TOLERANCE) const;
  // Sets this to a unit vector perpendicular to v: unit(e - (e.u)u), u = unit(v), e the world
  // axis with the smallest |u.e| (lowest index first). False, and this unchanged, when v is null.
  bool PerpendicularTo(ON_3dVector const& v);

  // Index (0, 1, 2) of the coordinate of largest absolute value, the lowest on ties.
  int MaximumCoordinateIndex() const;
  // The largest absolute value of a coordinate.
  double MaximumCoordinate() const;
  int MinimumCoordinateIndex() const;
  double MinimumCoordinate() const;
  // Applies the linear part of the transform (no translation).
  void Transform(ON_Xform const& p_xform);
  // Right-hand rotation by p_angle (radians) about p_axis. False, and this unchanged, for a
  // null axis.
  bool Rotate(double p_angle, ON_3dVector const& p_axis);
  bool Rotate(double p_sin, double p_cos, ON_3dVector const& p_axis);

  ON_3dVector operator-() const { return {-x, -y, -z}; }
  ON_3dVector& operator+=(ON_3dVector const& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  ON_3dVector& operator-=(ON_3dVector const& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  ON_3dVector& operator*=(double d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  ON_3dVector& operator/=(double d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }
  ON_3dVector operator+(ON_3dVector const& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ON_3dVector operator-(ON_3dVector const& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ON_3dPoint operator+(ON_3dPoint const& p) const { return {x + p.x, y + p.y, z + p.z}; }
  ON_3dVector operator*(double d) const { return {x * d, y * d, z * d}; }
  ON_3dVector operator/(double d) const { return {x / d, y / d, z / d}; }
  // Dot product.
  double operator*(ON_3dVector const& v) const { return x * v.x + y * v.y + z * v.z; }

  bool operator==(ON_3dVector const& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(ON_3dVector const& v) const { return !(*this == v); }
  // Lexicographic: x, then y, then z.
  bool operator<(ON_3dVector const& v) const;
};

inline constexpr ON_2dPoint ON_2dPoint::Origin{0.0, 0.0};
inline constexpr ON_2dPoint ON_2dPoint::UnsetPoint{ON_UNSET_VALUE, ON_UNSET_VALUE};
inline constexpr ON_2dVector ON_2dVector::ZeroVector{0.0, 0.0};
inline constexpr ON_2dVector ON_2dVector::XAxis{1.0, 0.0};
inline constexpr ON_2dVector ON_2dVector::YAxis{0.0, 1.0};
inline constexpr ON_3dPoint ON_3dPoint::Origin{0.0, 0.0, 0.0};
inline constexpr ON_3dPoint ON_3dPoint::UnsetPoint{ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE};
inline constexpr ON_3dVector ON_3dVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr ON_3dVector ON_3dVector::XAxis{1.0, 0.0, 0.0};
inline constexpr ON_3dVector ON_3dVector::YAxis{0.0, 1.0, 0.0};
inline constexpr ON_3dVector ON_3dVector::ZAxis{0.0, 0.0, 1.0};

// World origin and axes.
inline constexpr ON_3dPoint ON_origin{0.0, 0.0, 0.0};
inline constexpr ON_3dVector ON_xaxis{1.0, 0.0, 0.0};
inline constexpr ON_3dVector ON_yaxis{0.0, 1.0, 0.0};
inline constexpr ON_3dVector ON_zaxis{0.0, 0.0, 1.0};

inline ON_2dPoint::ON_2dPoint(ON_3dPoint const& p) : x(p.x), y(p.y) {}
inline ON_2dPoint::ON_2dPoint(ON_2dVector const& v) : x(v.x), y(v.y) {}
inline ON_2dVector::ON_2dVector(ON_3dVector const& v) : x(v.x), y(v.y) {}
inline ON_3dPoint::ON_3dPoint(ON_3dVector const& v) : x(v.x), y(v.y), z(v.z) {}

inline ON_2dPoint& ON_2dPoint::operator+=(ON_2dVector const& v) {
  x += v.x;
  y += v.y;
  return *this;
}
inline ON_2dPoint& ON_2dPoint::operator-=(ON_2dVector const& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}
inline ON_2dPoint ON_2dPoint::operator+(ON_2dVector const& v) const { return {x + v.x, y + v.y}; }
inline ON_2dPoint ON_2dPoint::operator-(ON_2dVector const& v) const { return {x - v.x, y - v.y}; }
inline ON_2dVector ON_2dPoint::operator-(ON_2dPoint const& p) const { return {x - p.x, y - p.y}; }

inline ON_3dPoint& ON_3dPoint::operator+=(ON_3dVector const& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
inline ON_3dPoint& ON_3dPoint::operator-=(ON_3dVector const& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}
inline ON_3dPoint ON_3dPoint::operator+(ON_3dVector const& v) const {
  return {x + v.x, y + v.y, z + v.z};
}
inline ON_3dPoint ON_3dPoint::operator-(ON_3dVector const& v) const {
  return {x - v.x, y - v.y, z - v.z};
}
inline ON_3dVector ON_3dPoint::operator-(ON_3dPoint const& p) const {
  return {x - p.x, y - p.y, z - p.z};
}

inline ON_2dPoint operator*(double d, ON_2dPoint const& p) { return p * d; }
inline ON_2dVector operator*(double d, ON_2dVector const& v) { return v * d; }
inline ON_3dPoint operator*(double d, ON_3dPoint const& p) { return p * d; }
inline ON_3dVector operator*(double d, ON_3dVector const& v) { return v * d; }

double ON_DotProduct(ON_2dVector const& a, ON_2dVector const& b);
double ON_DotProduct(ON_3dVector const& a, ON_3dVector const& b);
// The z component is a.x b.y - a.y b.x; x and y are 0.
ON_3dVector ON_CrossProduct(ON_2dVector const& a, ON_2dVector const& b);
ON_3dVector ON_CrossProduct(ON_3dVector const& a, ON_3dVector const& b);
// a . (b x c).
double ON_TripleProduct(ON_3dVector const& a, ON_3dVector const& b, ON_3dVector const& c);
