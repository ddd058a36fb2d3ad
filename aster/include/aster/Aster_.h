#pragma once
// aster::Aster_<N>: an aster of dimension N (1, 2 or 3) with one branch per port, in port order.
// A branch is an origin and a unit direction in the coordinates of the aster's system
// (aster::Point1d and on::Vector1d, or the host's 2-D or 3-D point and vector); the origin is
// the canonical point of the branch line (always 0 in one dimension), in the aster's unit.
// Built from axes, the first branch is origin 0 with direction +1 along the first axis.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "aster/Aster.h"
#include "aster/Axis.h"
#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "on/unitize.h"

namespace aster {

template <int N>
struct ConcreteSystem;
template <>
struct ConcreteSystem<1> {
  typedef CoordinateSystem1 type;
};
template <>
struct ConcreteSystem<2> {
  typedef CoordinateSystem2 type;
};
template <>
struct ConcreteSystem<3> {
  typedef CoordinateSystem3 type;
};

template <int N>
class Aster_ : public Aster {
 public:
  typedef typename Coordinates<N>::Point Point;
  typedef typename Coordinates<N>::Vector Vector;
  struct Branch {
    Point origin;
    Vector direction;
  };
  typedef std::vector<Branch> Branches;

  Branches const& get_branches() const { return a_branches; }

  ON_3dVector branchVector(std::size_t p_i, CoordinateSystem const& p_cs) const override {
    TW_ASSERT(p_i < a_branches.size());
    return dynamic_cast<typename ConcreteSystem<N>::type const&>(p_cs).toVector(
        a_branches[p_i].direction);
  }

  bool matches(Aster const& p, double const& p_absoluteTolerance,
               double const& p_angleTolerance) const override {
    // clang-format off
    TW_ASSERT(p.a_dim == a_dim);
    // clang-format on
    Aster_ const& l_other = dynamic_cast<Aster_ const&>(p);
    if (l_other.a_branches.size() != a_branches.size()) return false;
    double const l_scale = a_unit / l_other.a_unit;
    for (std::size_t l_i = 0; l_i != a_branches.size(); ++l_i) {
      Branch const& l_mine = a_branches[l_i];
      Branch const& l_theirs = l_other.a_branches[l_i];
      if (!(l_mine.origin * l_scale - l_theirs.origin).IsTiny(p_absoluteTolerance)) return false;
      if (l_mine.direction.IsParallelTo(l_theirs.direction, p_angleTolerance) != 1) return false;
    }
    return true;
  }

 protected:
  // From axes: each branch is the axis in the system's coordinates, its direction made unit and
  // its origin moved to the line's canonical point; p_coordinates gets, per axis, the signed
  // distance (model units) from the branch origin to the axis origin along the direction.
  Aster_(std::int16_t p_vectorDim, AxisList const& p_list, CoordinateSystem_<N> const& p_cs,
         std::vector<double>& p_coordinates, double p_unit)
      : Aster(N, p_vectorDim, p_unit) {
    a_branches.resize(p_list.size());
    auto l_branch = a_branches.begin();
    for (Axis const& l_axis : p_list) {
      Vector const l_direction = on::unitize(p_cs.vectorCoordinates(l_axis.direction));
      Point const l_point = p_cs.pointCoordinates(l_axis.origin);
      Point l_origin = l_point;
      canonical(l_origin, l_direction);
      l_branch->origin = l_origin;
      l_branch->direction = l_direction;
      p_coordinates.push_back((l_point - l_origin) * l_direction);
      ++l_branch;
    }
  }
  // From branches (the readers): copied as they are.
  Aster_(std::int16_t p_vectorDim, Branches const& p_branches, double p_unit)
      : Aster(N, p_vectorDim, p_unit), a_branches(p_branches) {}

  // The branches with their origins in metres, for the identifier text.
  Branches branchesInMetres() const {
    Branches l_branches(a_branches);
    for (Branch& l_branch : l_branches) l_branch.origin = l_branch.origin * a_unit;
    return l_branches;
  }

  Branches a_branches;

 private:
  static void canonical(Point1d& p_point, on::Vector1d const&) { p_point = Point1d(0.); }
  template <class P, class V>
  static void canonical(P& p_point, V const& p_direction) {
    projectOnHyperPlane(p_point, p_direction);
  }
};

namespace detail {

// A direction code of a text: 1 or -1.
inline int directionCode(std::wstring const& p) {
  long long const l = boost::lexical_cast<int>(p);
  TW_ASSERT(l * l == 1);
  return static_cast<int>(l);
}

// A number field of a text read as a float; a text that is no finite number throws
// boost::bad_lexical_cast.
inline float floatField(std::wstring const& p) {
  float const l_value = boost::lexical_cast<float>(p);
  if (!std::isfinite(l_value)) throw boost::bad_lexical_cast(typeid(std::wstring), typeid(float));
  return l_value;
}

// An angle of a text is near a right angle: ||a| - 90| below the angle tolerance in degrees.
bool nearRightAngle(double p_degrees);

// The in-plane origins of the further branches of a "2" or "23" text: each value, paired with
// the angle of the same position, is the origin's first coordinate when that angle is near a
// right angle, else its second one. Every value must be used.
template <class It>
std::vector<ON_2dPoint> planeOrigins(std::vector<float> const& p_angles, It p_it, It p_last) {
  std::vector<ON_2dPoint> l_origins;
  for (float const l_angle : p_angles) {
    if (p_it == p_last) break;
    double const l_value = floatField(*p_it);
    ++p_it;
    l_origins.push_back(nearRightAngle(l_angle) ? ON_2dPoint(l_value, 0.)
                                                : ON_2dPoint(0., l_value));
  }
  TW_ASSERT(p_it == p_last);
  return l_origins;
}

}  // namespace detail

}  // namespace aster
