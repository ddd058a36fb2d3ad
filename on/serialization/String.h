#pragma once
// XML form of ON_wString (class version 0, read by older component files): "content", the
// text as a wide standard string.

#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <platform/on/string.h>

#include "common/core/TW_error.h"
#include "on/serialization/ReadFault.h"

namespace boost {
namespace serialization {

template <class Archive>
void load(Archive& p_archive, ON_wString& p, unsigned int const p_version) {
  on::serialization::checkVersion("text", p_version, 0, 0);
  std::wstring l_content;
  p_archive >> boost::serialization::make_nvp("content", l_content);
  p = ON_wString(l_content);
}

template <class Archive>
void save(Archive& p_archive, ON_wString const& p, unsigned int const p_version) {
  TW_ASSERT(p_version == boost::serialization::version<ON_wString>::value);
  std::wstring const l_content = p.Std();
  p_archive << boost::serialization::make_nvp("content", l_content);
}

template <class Archive>
void serialize(Archive& p_archive, ON_wString& p, unsigned int const p_version) {
  boost::serialization::split_free(p_archive, p, p_version);
}

}  // namespace serialization
}  // namespace boost
