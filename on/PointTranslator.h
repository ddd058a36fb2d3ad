#pragma once
// The text form of a point in property trees: "[" x ", " y ", " z "]", each coordinate as a
// wide stream writes a double by default (general notation, six significant digits).
// Reading a point back is not provided here.

#include <string>

#include <boost/optional.hpp>

#include <platform/on/point.h>

namespace boost {
namespace property_tree {

struct PointTranslator {
  typedef std::wstring internal_type;
  typedef ON_3dPoint external_type;

  // Always set.
  boost::optional<std::wstring> put_value(ON_3dPoint const& p_point) const;
};

}  // namespace property_tree
}  // namespace boost
