#pragma once
// XML form of ON_Xform, class version 0: "xform", the 4x4 matrix as a fixed-size array ("count"
// then one "item" per row, each row a "count" and its "item"s), row index first. A stored
// matrix with fewer rows or columns leaves the other cells as they were; more is refused by the
// archive.

#include <boost/serialization/array.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/xform.h>

#include "on/serialization/ReadFault.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& p_archive, ON_Xform& p, unsigned int const p_version) {
  on::serialization::checkVersion("transformation", p_version, 0, 0);
  p_archive& boost::serialization::make_nvp("xform", p.m_xform);
}

}  // namespace serialization
}  // namespace boost
