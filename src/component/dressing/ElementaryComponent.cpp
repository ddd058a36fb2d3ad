/*
 * Fills an elementary component's keys with the a_nd of each circle, in get_circles() order, and
 * ties it to its sibling set by a weak pointer, so something else must keep that set alive.
 */
#include "component/dressing/Component.h"

#include "common/core/TW_error.h"
#include "component/Component.h"

namespace dressing {

Component::~Component() = default;

void insertElementary(Sibling& p_sibling, boost::shared_ptr<Component> const& p) {
  p_sibling.emplace(p->a_keys, p);
}

ElementaryComponent::ElementaryComponent(::component::Component* p_component, bool p_isMain)
    : a_component(p_component), a_isMain(p_isMain) {
  for (::component::Component::CirclePtr const& l_circle : p_component->get_circles())
    a_keys.push_back(l_circle->a_nd);
}

void ElementaryComponent::set_sibling(boost::shared_ptr<Sibling> const& p) {
  // A set given once stays given, even when it is gone since.
  boost::weak_ptr<Sibling> const l_none;
  // owner_before compares ownership, not expiry: expired() is also true of a set that has died,
  // and would let a second one in.
  if (a_set.owner_before(l_none) || l_none.owner_before(a_set))
    throw TW_error::TW_Exception(L"!a_sibling", TW_WIDEN(__FILE__), __LINE__);
  a_set = p;
}

boost::shared_ptr<Sibling> ElementaryComponent::get_sibling() const {
  boost::shared_ptr<Sibling> l_set = a_set.lock();
  if (!l_set) throw TW_error::TW_Exception(L"a_sibling", TW_WIDEN(__FILE__), __LINE__);
  return l_set;
}

}  // namespace dressing
