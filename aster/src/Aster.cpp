/*
 * Measures how many dimensions a list of port axes spans and builds the coordinate system and the
 * aster of that dimension. create calls AxisList::dimensions, which feeds each axis in list order
 * to two small state machines, one for directions and one for origins, then adds the origin
 * offsets to a copy of the direction result. Both machines keep the first values they met as their
 * reference, so close to a tolerance the order of the axes can matter. The archive reader at the
 * end goes through fromStrings instead and measures no list.
 */
#include "aster/Aster.h"

#include <cmath>
#include <memory>

#include <platform/on/plane.h>
#include <settingskit/actualOptions.h>

#include "aster/Aster0.h"
#include "aster/Aster1.h"
#include "aster/Aster2.h"
#include "aster/Aster3.h"
#include "aster/IO.h"
#include "aster/create.h"
#include "common/core/TW_error.h"
#include "on/numbers.h"

namespace aster {

namespace {

// The state before the first add. It cannot be 0, because OriginSpan uses 0 for a single point.
constexpr int None = -1;

// The point lies off the plane by more than the absolute tolerance.
bool leaves(ON_Plane const& p_plane, ON_3dPoint const& p_point) {
  // The value of the plane equation is signed by side, so fabs makes both sides count alike.
  return std::fabs(p_plane.plane_equation.ValueAt(p_point)) > actualOptions::Tolerance::Absolute();
}

// The dimension spanned by the directions fed so far.
class DirectionSpan {
 public:
  int state() const { return a_state; }
  void add(ON_3dVector const& p) {
    switch (a_state) {
      case None:
        a_state = 1;
        a_first = p;
        break;
      case 1:
        // IsParallelTo gives 1, -1 or 0, so an opposite direction adds no dimension either. The
        // first direction that is not parallel fixes the plane for all later tests.
        if (a_first.IsParallelTo(p, actualOptions::Tolerance::Angle()) == 0) {
          a_state = 2;
          a_plane = ON_Plane(ON_3dPoint::Origin, a_first, p);
        }
        break;
      case 2:
        // The plane passes through the world origin, so the direction taken as a point lies off it
        // by its component along the normal. The test therefore compares a length, not an angle.
        if (leaves(a_plane, ON_3dPoint(p))) a_state = 3;
        break;
      case 3:
        break;
      default:
        TW_FAIL();
    }
  }

 private:
  int a_state = None;
  ON_3dVector a_first;
  ON_Plane a_plane;
};

// The dimension spanned by the points fed so far (0 for one point).
class OriginSpan {
 public:
  int state() const { return a_state; }
  ON_3dVector const& lineDirection() const { return a_line; }
  ON_Plane const& plane() const { return a_plane; }
  void add(ON_3dPoint const& p) {
    switch (a_state) {
      case None:
        a_state = 0;
        a_base = p;
        break;
      case 0: {
        ON_3dVector const l_offset = p - a_base;
        // This step uses the fixed tolerance, not the model's: an offset of 1e-6 already turns the
        // point into a line.
        if (!l_offset.IsTiny(ExactTolerance)) {
          a_state = 1;
          a_line = l_offset;
        }
        break;
      }
      case 1: {
        ON_3dVector const l_offset = p - a_base;
        // An offset this short has no reliable direction, so it must not open a plane. One
        // parallel to the line, either way, stays on it.
        if (l_offset.IsTiny(actualOptions::Tolerance::Absolute()) ||
            a_line.IsParallelTo(l_offset, actualOptions::Tolerance::Angle()) != 0)
          break;
        a_state = 2;
        a_plane = ON_Plane(a_base, a_line, l_offset);
        break;
      }
      case 2:
        if (leaves(a_plane, p)) a_state = 3;
        break;
      case 3:
        break;
      default:
        TW_FAIL();
    }
  }

 private:
  int a_state = None;
  ON_3dPoint a_base;
  ON_3dVector a_line;
  ON_Plane a_plane;
};

}  // namespace

Aster::~Aster() = default;

std::pair<Aster*, CoordinateSystem*> create(
    AxisList const& p_list, std::vector<double>& p_coordinates,
    boost::units::quantity<boost::units::si::length> const& p_unit) {
  p_coordinates.clear();
  std::int16_t l_vectorDim = 0;
  std::int16_t l_affineDim = 0;
  std::int16_t const l_dim = p_list.dimensions(l_vectorDim, l_affineDim);
  double const l_unit = p_unit.value();
  std::unique_ptr<CoordinateSystem> l_system;
  std::unique_ptr<Aster> l_aster;
  switch (l_dim) {
    case 1: {
      // The system comes first because the aster's constructor expresses the axes in it. l_cs
      // keeps the concrete type for that call and is then moved to the base pointer; if a
      // constructor throws, the unique pointers free what was already built.
      auto l_cs = std::make_unique<CoordinateSystem1>(p_list);
      l_aster = std::make_unique<Aster1>(p_list, *l_cs, p_coordinates, l_unit);
      l_system = std::move(l_cs);
      break;
    }
    case 2: {
      auto l_cs = std::make_unique<CoordinateSystem2>(p_list, l_vectorDim);
      l_aster = std::make_unique<Aster2>(l_vectorDim, p_list, *l_cs, p_coordinates, l_unit);
      l_system = std::move(l_cs);
      break;
    }
    case 3: {
      auto l_cs = std::make_unique<CoordinateSystem3>(p_list, l_vectorDim);
      l_aster = std::make_unique<Aster3>(l_vectorDim, p_list, *l_cs, p_coordinates, l_unit);
      l_system = std::move(l_cs);
      break;
    }
    case 0:
      l_system = std::make_unique<CoordinateSystem0>();
      l_aster = std::make_unique<Aster0>(l_unit);
      break;
    default:
      TW_FAIL();
  }
  return std::make_pair(l_aster.release(), l_system.release());
}

std::int16_t AxisList::dimensions(std::int16_t& p_vectorDim, std::int16_t& p_affineDim) const {
  TW_ASSERT(p_vectorDim == 0);
  TW_ASSERT(p_affineDim == 0);
  DirectionSpan l_directions;
  OriginSpan l_origins;
  for (Axis const& l_axis : *this) {
    l_origins.add(l_axis.origin);
    l_directions.add(l_axis.direction);
  }
  p_affineDim = static_cast<std::int16_t>(l_origins.state());
  p_vectorDim = static_cast<std::int16_t>(l_directions.state());
  // The copy leaves the count of the directions alone intact. Two axes along X with origins (0, 0,
  // 0) and (0, 5, 0) give 1 for the directions and 1 for the origins; adding (0, 5, 0), which is
  // not parallel to X, gives 2 in all.
  DirectionSpan l_all(l_directions);
  switch (l_origins.state()) {
    case 0:
      break;
    case 1:
      l_all.add(l_origins.lineDirection());
      break;
    case 2:
      // The two axes of the plane stand for all the offsets found in it, so no single offset has
      // to be kept.
      l_all.add(l_origins.plane().xaxis);
      l_all.add(l_origins.plane().yaxis);
      break;
    case 3:
      return 3;
    default:
      TW_FAIL();
  }
  return static_cast<std::int16_t>(l_all.state());
}

float angleDegrees(ON_2dVector const& p) {
  // p must be a unit vector, since x is read as the cosine. The sign comes from y: (0, -1) gives
  // -90, and (-1, 0) gives 180.
  float const l_degrees = static_cast<float>(on::clampedAcos(p.x) * 180. / ON_PI);
  return p.y < 0. ? -l_degrees : l_degrees;
}

void read(io::ReadBinaryArchive& p_in, boost::shared_ptr<Aster>& p) {
  std::wstring l_text;
  p_in.read(l_text);
  boost::optional<boost::shared_ptr<Aster>> const l = fromStrings(l_text);
  TW_ASSERT(l);
  p = *l;
}

}  // namespace aster
