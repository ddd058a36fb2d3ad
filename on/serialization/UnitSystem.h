#pragma once
// XML form of ON_UnitSystem, class version 1: "scale" (the custom unit scale), "system" (the
// unit as an integer). Version 0 began with "name", the custom unit name (ON_wString form);
// version 1 no longer stores it.

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/units.h>

#include "common/core/TW_error.h"
#include "on/serialization/ReadFault.h"
#include "on/serialization/String.h"

BOOST_CLASS_VERSION(ON_UnitSystem, 1)

namespace boost {
namespace serialization {

template <class Archive>
void load(Archive& p_archive, ON_UnitSystem& p, unsigned int const p_version) {
  on::serialization::checkVersion("unit system", p_version, 0, 1);
  if (p_version == 0) p_archive >> boost::serialization::make_nvp("name", p.m_custom_unit_name);
  int l_system = 0;
  p_archive >> boost::serialization::make_nvp("scale", p.m_custom_unit_scale);
  p_archive >> boost::serialization::make_nvp("system", l_system);
  p.m_unit_system = ON::UnitSystem(l_system);
}

template <class Archive>
void save(Archive& p_archive, ON_UnitSystem const& p, unsigned int const p_version) {
  TW_ASSERT(p_version == boost::serialization::version<ON_UnitSystem>::value);
  int const l_system = static_cast<int>(p.m_unit_system);
  p_archive << boost::serialization::make_nvp("scale", p.m_custom_unit_scale);
  p_archive << boost::serialization::make_nvp("system", l_system);
}

template <class Archive>
void serialize(Archive& p_archive, ON_UnitSystem& p, unsigned int const p_version) {
  boost::serialization::split_free(p_archive, p, p_version);
}

}  // namespace serialization
}  // namespace boost
