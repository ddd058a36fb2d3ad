/*
 * Formats a point for a property tree: (1, 2.5, 0) becomes [1, 2.5, 0] under the classic locale.
 */
#include "on/PointTranslator.h"

#include <sstream>

namespace boost {
namespace property_tree {

boost::optional<std::wstring> PointTranslator::put_value(ON_3dPoint const& p_point) const {
  std::wostringstream l_stream;
  l_stream << L"[" << p_point.x << L", " << p_point.y << L", " << p_point.z << L"]";
  return l_stream.str();
}

}  // namespace property_tree
}  // namespace boost
