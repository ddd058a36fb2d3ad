#pragma once
// Objects that the library creates on demand and never destroys stay reachable from here
// until the process ends (the registries that list them own nothing).

namespace attribute {
namespace sdk {
namespace detail {

void keepAlive(void const* p);

}  // namespace detail
}  // namespace sdk
}  // namespace attribute
