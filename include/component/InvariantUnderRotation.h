#pragma once
// tw::extend::InvariantUnderRotation, the stereotype "invariant-under-rotation": a catalog
// component whose ends all lie on one axis, so that turning it about that axis changes
// nothing. One object, made by the plug-in's static registrations.

#include "common/instance/singleton.h"
#include "component/Component.h"
#include "extend/Stereotype.h"

namespace tw {
namespace extend {

class InvariantUnderRotation : public ::extend::Stereotype<::component::Component>,
                               public instance::singleton_rough<InvariantUnderRotation> {
 public:
  InvariantUnderRotation();
  ~InvariantUnderRotation() override;

  // The component's aster has dimension 1.
  bool isSatisfiedBy(::component::Component const* p) const override;

  static InvariantUnderRotation const& Get() { return *a_Instance; }
};

}  // namespace extend
}  // namespace tw
