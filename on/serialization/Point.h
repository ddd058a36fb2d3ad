/*
 * One template per type both saves and loads, as operator& writes or reads according to the
 * archive; the order of the calls therefore fixes the element order.
 */
#pragma once
// XML forms of ON_3dPoint and ON_3dVector (class version 0): the elements "x", "y", "z".

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/point.h>

#include "on/serialization/ReadFault.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& p_archive, ON_3dPoint& p, unsigned int const p_version) {
  // Checked before any coordinate is read, so a version 1 record throws ReadFault with the point
  // unchanged.
  on::serialization::checkVersion("point", p_version, 0, 0);
  p_archive& boost::serialization::make_nvp("x", p.x);
  p_archive& boost::serialization::make_nvp("y", p.y);
  p_archive& boost::serialization::make_nvp("z", p.z);
}

template <class Archive>
void serialize(Archive& p_archive, ON_3dVector& p, unsigned int const p_version) {
  on::serialization::checkVersion("vector", p_version, 0, 0);
  // A load that fails at "y" has already replaced x.
  p_archive& boost::serialization::make_nvp("x", p.x);
  p_archive& boost::serialization::make_nvp("y", p.y);
  p_archive& boost::serialization::make_nvp("z", p.z);
}

}  // namespace serialization
}  // namespace boost
