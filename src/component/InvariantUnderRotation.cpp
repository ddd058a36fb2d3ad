#include "component/InvariantUnderRotation.h"

namespace tw {
namespace extend {

namespace {
// Built while the library loads.
InvariantUnderRotation const g_invariantUnderRotation;
}  // namespace

InvariantUnderRotation::InvariantUnderRotation()
    : ::extend::Stereotype<::component::Component>(L"invariant-under-rotation") {}

InvariantUnderRotation::~InvariantUnderRotation() = default;

bool InvariantUnderRotation::isSatisfiedBy(::component::Component const* p) const {
  return p->get_aster()->get_dim() == 1;
}

}  // namespace extend
}  // namespace tw
