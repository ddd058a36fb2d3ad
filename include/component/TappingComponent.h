#pragma once
// tw::extend::TappingComponent, the stereotype "tapping": a catalog component that can serve
// as a tapping, a run of two opposite ends of one size and a branch end whose axis meets the
// run's axis. One object, made by the plug-in's static registrations.

#include "common/instance/singleton.h"
#include "component/Component.h"
#include "extend/Stereotype.h"

namespace tw {
namespace extend {

class TappingComponent : public ::extend::Stereotype<::component::Component>,
                         public instance::singleton_rough<TappingComponent> {
 public:
  TappingComponent();
  ~TappingComponent() override;

  // Three circles; the first two of one size with opposite normals; the third normal neither
  // parallel nor opposite to them; the branch axis meets the axis of the first circle (within
  // 2^-32).
  bool isSatisfiedBy(::component::Component const* p) const override;
  // When the first and the last circle face the same side (the branch leans towards the first
  // run end), the first two circles are exchanged, the component filed again in its family
  // under its new key (a clash throws ::component::ComponentAlreadyExisting and restores the
  // circles), and the hidable alert "The angle was greater than 90°. The two first circles
  // have been swapped." is shown. A component that no tapping builder made then joins the
  // component tapping class of its family, made when missing.
  void onAdded(::component::Component* p) const override;
  // Leaves the family's component tapping class, destroyed when it has no component left.
  void onRemoved(::component::Component* p) const override;

  // The stereotype object.
  static TappingComponent const& Get() { return *a_Instance; }
};

}  // namespace extend
}  // namespace tw
