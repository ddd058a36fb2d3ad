#pragma once
// component::NoComponentFound: no catalog component fits what was asked (no text).

namespace component {

struct NoComponentFound {};

}  // namespace component
