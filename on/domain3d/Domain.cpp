/*
 * Holds the out-of-line destructor and the fallback point, line and plane, each a
 * default-constructed value.
 */
#include "on/domain3d/Domain.h"

namespace on {
namespace domain3d {

Domain<void>::~Domain() = default;

ON_3dPoint Variety<void>::point() const { return ON_3dPoint(); }

on::Line Variety<void>::line() const { return on::Line(); }

ON_Plane Variety<void>::plane() const { return ON_Plane(); }

}  // namespace domain3d
}  // namespace on
