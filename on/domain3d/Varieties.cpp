/*
 * Exact equality of lines and planes; a dynamic cast filters out other classes before the typed
 * overload compares.
 */
#include "on/domain3d/Varieties.h"

namespace on {
namespace domain3d {

bool Line::operator==(Domain<void> const& p_other) const {
  Line const* const l_other = dynamic_cast<Line const*>(&p_other);
  return l_other != nullptr && *this == *l_other;
}

bool Line::operator==(Line const& p_other) const {
  return from() == p_other.from() && to() == p_other.to();
}

bool Plane::operator==(Domain<void> const& p_other) const {
  Plane const* const l_other = dynamic_cast<Plane const*>(&p_other);
  return l_other != nullptr && *this == *l_other;
}

bool Plane::operator==(Plane const& p_other) const {
  // The casts select ON_Plane's equality; a plain *this == p_other would call this overload again
  // without end.
  return static_cast<ON_Plane const&>(*this) == static_cast<ON_Plane const&>(p_other);
}

}  // namespace domain3d
}  // namespace on
