#pragma once
// tw::tapping::ComponentClass: the tapping class of a catalog family ("Component:" + the family
// name), whose tappings are the family's components of the "tapping" stereotype that no
// tapping builder made: one component per pair of main and branch sizes. The angle of a
// component is the angle between its second main end and its branch (at most a right angle);
// its supplement is offered too, measured from the other end. Made and destroyed by the
// stereotype as the family gains its first and loses its last such component.

#include <map>
#include <string>
#include <utility>

#include "extension/componentClass.h"
#include "tapping/Class.h"

namespace tw {
namespace tapping {

class ComponentClass : public extension::componentClass<ComponentClass, Class> {
 public:
  typedef std::pair<Key, Key> KeyPair;  // main, branch
  typedef std::map<KeyPair, std::pair<::component::Component*, Angles>> Components;

  explicit ComponentClass(std::wstring const& p_familyName);
  ~ComponentClass() override;

  bool acceptsMainPipeClass(PipeClass const* p_pipeClass) const override;
  // A new tw::tapping::ComponentTapping with the pair's component and its definition in the
  // document (imported before).
  Tapping* newTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_branch,
                      hostkit::Doc& p_doc) const override;
  // From the component's coordinates in its aster: L the branch's, L1 and L2 the main ends'
  // (exchanged above a right angle). A pair without component is the assertion
  // "l_it != a_components.end()"; coordinates other than three "l_coords.size() == 3".
  Lengths lengths(double p_angle, Key const& p_main, Key const& p_branch) const override;
  // The pair's angles; none for a pair without component.
  Angles const& angleTable(Key const& p_main, Key const& p_branch) const override;
  bool acceptsOnCircle(nominalSize::Circle const& p_pipeEnd, Key const& p_branch) const override;
  bool acceptsBranchPipeClass(PipeClass const* p_pipeClass) const override;
  bool acceptsKeys(Key const& p_main, Key const& p_branch) const override;
  bool acceptsBranchKey(Key const& p_branch) const override;
  // The branch sizes, each once, ascending.
  std::list<Key> keys() const override;
  // The definitions of every component, in key order.
  void importModels(hostkit::Doc& p_doc) const override;
  // The pair's component (angle and document are not used).
  ::component::Component* buildComponent(Key const& p_main, Key const& p_branch, double p_angle,
                                         hostkit::Doc& p_doc) const override;

  // Files the component under (first, last) of its sizes, replacing the pair's former one. Its
  // angle must be positive ("l_angle > 0.") and at most a right angle ("l_angle <= 0.5 *
  // ON_PI + ON_ZERO_TOLERANCE").
  void addComponent(::component::Component* p) override;
  bool hasComponents() const override { return !a_components.empty(); }
  // Erases the entry of the component's pair.
  std::size_t removeComponent(::component::Component const* p) override;

  // The pair's component ("l_it != a_components.end()" without).
  ::component::Component* component(Key const& p_main, Key const& p_branch) const;
  Components const& components() const { return a_components; }

 private:
  Components::const_iterator entry(Key const& p_main, Key const& p_branch) const;

  Components a_components;
};

}  // namespace tapping
}  // namespace tw
