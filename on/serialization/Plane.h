#pragma once
// XML forms of ON_Plane and ON_PlaneEquation.
//   ON_Plane 1 (written): "origin", "x", "y"; read back through CreateFromFrame (z axis and
//     equation recomputed; axes that make no frame throw ReadFault).
//   ON_Plane 0 (read): "origin", "equation", "x", "y", "z", taken as read.
//   ON_PlaneEquation 0: "ON_3dVector" (the coefficients a, b, c), "d".

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/plane.h>

#include "common/core/TW_error.h"
#include "on/serialization/Point.h"
#include "on/serialization/ReadFault.h"

BOOST_CLASS_VERSION(ON_Plane, 1)

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& p_archive, ON_PlaneEquation& p, unsigned int const p_version) {
  on::serialization::checkVersion("plane equation", p_version, 0, 0);
  ON_3dVector& l_vector = p;
  p_archive& boost::serialization::make_nvp("ON_3dVector", l_vector);
  p_archive& boost::serialization::make_nvp("d", p.d);
}

template <class Archive>
void save(Archive& p_archive, ON_Plane const& p, unsigned int const p_version) {
  // clang-format off
  TW_ASSERT(p_version == (unsigned int) boost::serialization::version<ON_Plane>::value);
  // clang-format on
  p_archive << boost::serialization::make_nvp("origin", p.origin);
  p_archive << boost::serialization::make_nvp("x", p.xaxis);
  p_archive << boost::serialization::make_nvp("y", p.yaxis);
}

template <class Archive>
void load(Archive& p_archive, ON_Plane& p, unsigned int const p_version) {
  on::serialization::checkVersion("plane", p_version, 0, 1);
  if (p_version == 0) {
    p_archive >> boost::serialization::make_nvp("origin", p.origin);
    p_archive >> boost::serialization::make_nvp("equation", p.plane_equation);
    p_archive >> boost::serialization::make_nvp("x", p.xaxis);
    p_archive >> boost::serialization::make_nvp("y", p.yaxis);
    p_archive >> boost::serialization::make_nvp("z", p.zaxis);
    return;
  }
  ON_3dPoint l_origin;
  ON_3dVector l_x;
  ON_3dVector l_y;
  p_archive >> boost::serialization::make_nvp("origin", l_origin);
  p_archive >> boost::serialization::make_nvp("x", l_x);
  p_archive >> boost::serialization::make_nvp("y", l_y);
  if (!p.CreateFromFrame(l_origin, l_x, l_y))
    throw on::serialization::ReadFault{"a plane whose axes x and y make no frame"};
}

template <class Archive>
void serialize(Archive& p_archive, ON_Plane& p, unsigned int const p_version) {
  boost::serialization::split_free(p_archive, p, p_version);
}

}  // namespace serialization
}  // namespace boost
