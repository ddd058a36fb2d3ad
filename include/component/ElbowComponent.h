#pragma once
// tw::extend::ElbowComponent, the stereotype "elbow": a catalogue component that can serve as
// an elbow, two ends of one size whose aster branches start at one corner at equal distances.
// The components of a family that carry it make the family's component elbow class. One
// object, built while the plug-in library loads.

#include "common/instance/singleton.h"
#include "component/Component.h"
#include "extend/Stereotype.h"

namespace tw {
namespace extend {

class ElbowComponent : public ::extend::Stereotype<::component::Component>,
                       public instance::singleton_rough<ElbowComponent> {
 public:
  ElbowComponent();
  ~ElbowComponent() override;

  // Two circles of one size; a two-dimensional aster whose two branches start at the same
  // point and whose two coordinates differ by less than the absolute tolerance. A
  // two-dimensional aster that is not a plane one with two branches is an assertion.
  bool isSatisfiedBy(::component::Component const* p) const override;
  // The family's component elbow class (made when missing) takes the component.
  void onAdded(::component::Component* p) const override;
  // The family's class lets the component's size go, and is deleted when it has no component.
  void onRemoved(::component::Component* p) const override;

  // acos(-(a . b)) of the normals of the first and last circles of a component of the
  // stereotype (assertion "p->owns_stereotype (this)").
  double angle(::component::Component const* p) const;

  static ElbowComponent const& Get() { return *a_Instance; }
};

}  // namespace extend
}  // namespace tw
