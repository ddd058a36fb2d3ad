#pragma once
// The coordinate systems of asters: a line (dimension 1), a plane (2) or a frame (3) built from
// an axis list, converting model vectors and points into coordinates of that dimension and
// back, and giving the rigid motion that carries another system of the same dimension onto
// this one. A system never changes after construction; clone() gives a new copy owned by the
// caller. Lengths are in model units; the tests read the model's tolerances when they run.

#include <cstdint>

#include <platform/on/plane.h>
#include <platform/on/point.h>
#include <platform/on/xform.h>

#include "aster/Axis.h"
#include "aster/Point1d.h"
#include "on/Vector1d.h"

namespace aster {

class CoordinateSystem0;
class CoordinateSystem1;
class CoordinateSystem2;
class CoordinateSystem3;

class CoordinateSystem {
 public:
  virtual ~CoordinateSystem() = default;
  // A new copy of the same class.
  virtual CoordinateSystem* clone() const = 0;
  // The transformation that maps the frame of p (a system of this dimension) onto this one.
  virtual ON_Xform transformFrom(CoordinateSystem const& p) const = 0;

  std::int16_t get_dim() const { return a_dim; }

 protected:
  explicit CoordinateSystem(std::int16_t p_dim) : a_dim(p_dim) {}
  CoordinateSystem(CoordinateSystem const&) = default;
  CoordinateSystem& operator=(CoordinateSystem const&) = delete;

  friend class CoordinateSystem1;
  friend class CoordinateSystem2;
  friend class CoordinateSystem3;
  std::int16_t a_dim;
};

// The coordinate types of dimension N: those of aster branches.
template <int N>
struct Coordinates;
template <>
struct Coordinates<1> {
  typedef on::Vector1d Vector;
  typedef Point1d Point;
};
template <>
struct Coordinates<2> {
  typedef ON_2dVector Vector;
  typedef ON_2dPoint Point;
};
template <>
struct Coordinates<3> {
  typedef ON_3dVector Vector;
  typedef ON_3dPoint Point;
};

template <int N>
class CoordinateSystem_ : public CoordinateSystem {
 public:
  typedef typename Coordinates<N>::Vector Vector;
  typedef typename Coordinates<N>::Point Point;

  // The coordinates of a model vector or point that lies in the system (see each class).
  virtual Vector vectorCoordinates(ON_3dVector const& p) const = 0;
  virtual Point pointCoordinates(ON_3dPoint const& p) const = 0;
  // The model vector or point of coordinates.
  virtual ON_3dVector toVector(Vector const& p) const = 0;
  virtual ON_3dPoint toPoint(Point const& p) const = 0;

 protected:
  CoordinateSystem_() : CoordinateSystem(N) {}
  CoordinateSystem_(CoordinateSystem_ const&) = default;
};

// Dimension 0: no coordinates; transformFrom is the assertion "0".
class CoordinateSystem0 : public CoordinateSystem {
 public:
  CoordinateSystem0() : CoordinateSystem(0) {}
  CoordinateSystem* clone() const override;
  ON_Xform transformFrom(CoordinateSystem const& p) const override;
};

// The line of the list's first axis (origin and unit direction d). Every axis of the list must
// have d or -d as its direction within 2^-32 per component ("l_a.hasSameDirection (a_axis)").
// Vectors and points must lie along the line (Axis::contains), else "a_axis.contains (p)".
// transformFrom turns about the line to carry a world reference axis, the first of X, Y, Z
// that is neither direction (up to sign), onto the same side.
class CoordinateSystem1 : public CoordinateSystem_<1> {
 public:
  explicit CoordinateSystem1(AxisList const& p_list);
  CoordinateSystem* clone() const override;
  ON_Xform transformFrom(CoordinateSystem const& p) const override;

  Vector vectorCoordinates(ON_3dVector const& p) const override;
  Point pointCoordinates(ON_3dPoint const& p) const override;
  ON_3dVector toVector(Vector const& p) const override;
  ON_3dPoint toPoint(Point const& p) const override;

  Axis const a_axis;
};

// The plane of a list whose directions span p_vectorDim dimensions (1 to 3): x along the first
// axis; for parallel directions the origin is the first axis origin and y points towards the
// first axis that is offset from it, otherwise the origin is the foot on the first axis of its
// common perpendicular with the first axis of another direction, and y lies along that
// direction. A list without such an axis is the assertion "l_second != p_list.end()".
// Vectors must be perpendicular to the plane normal within the angle tolerance; a point within
// the absolute tolerance of the origin has coordinates (0, 0).
class CoordinateSystem2 : public CoordinateSystem_<2> {
 public:
  CoordinateSystem2(AxisList const& p_list, std::int16_t p_vectorDim);
  CoordinateSystem* clone() const override;
  ON_Xform transformFrom(CoordinateSystem const& p) const override;

  Vector vectorCoordinates(ON_3dVector const& p) const override;
  Point pointCoordinates(ON_3dPoint const& p) const override;
  ON_3dVector toVector(Vector const& p) const override;
  ON_3dPoint toPoint(Point const& p) const override;

  ON_Plane const a_plane;
};

// The frame of the same plane as CoordinateSystem2, with its z axis as third axis; no checks.
class CoordinateSystem3 : public CoordinateSystem_<3> {
 public:
  CoordinateSystem3(AxisList const& p_list, std::int16_t p_vectorDim);
  CoordinateSystem* clone() const override;
  ON_Xform transformFrom(CoordinateSystem const& p) const override;

  Vector vectorCoordinates(ON_3dVector const& p) const override;
  Point pointCoordinates(ON_3dPoint const& p) const override;
  ON_3dVector toVector(Vector const& p) const override;
  ON_3dPoint toPoint(Point const& p) const override;

  ON_Plane const a_plane;
};

// The plane of CoordinateSystem2 and CoordinateSystem3.
ON_Plane asterPlane(AxisList const& p_list, std::int16_t p_vectorDim);
// The rigid motion that carries plane p_from (origin and axes) onto p_to.
ON_Xform planeToPlane(ON_Plane const& p_from, ON_Plane const& p_to);

}  // namespace aster
