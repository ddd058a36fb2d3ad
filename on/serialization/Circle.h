#pragma once
// XML form of ON_Circle (class version 0, read by older catalog files): "plane", "radius".

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/circle.h>

#include "on/serialization/Plane.h"
#include "on/serialization/ReadFault.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& p_archive, ON_Circle& p, unsigned int const p_version) {
  on::serialization::checkVersion("host circle", p_version, 0, 0);
  p_archive& boost::serialization::make_nvp("plane", p.plane);
  p_archive& boost::serialization::make_nvp("radius", p.radius);
}

}  // namespace serialization
}  // namespace boost
