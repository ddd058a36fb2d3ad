#pragma once
// The dressing tree of a dressed description: one elementary node per part (the dressing items
// in item order, then the main component), each with its sibling group: the other components
// of its family with the same aster; the composite holds the description's joints and free
// circles. Its variants are the other sizes of the dressed component.

#include <boost/shared_ptr.hpp>

#include "component/dressing/Component.h"

namespace component {
class Component;
class DressedInfo;
}  // namespace component

namespace tw {

// The composite of the description (assertion "!p_connections.empty()" without a joint; a
// description without main component or with an item without component: "l_component").
boost::shared_ptr<dressing::CompositeComponent> buildDressingTree(
    ::component::DressedInfo const& p_info);

// The node of the component and its new sibling group (returned in p_group, which the caller
// holds until a composite is built of the node): the node first, then a node for every other
// component of its family that is iso-aster with it, in item order.
boost::shared_ptr<dressing::ElementaryComponent> makeElementary(
    ::component::Component* p_component, bool p_isMain,
    boost::shared_ptr<dressing::Sibling>& p_group);

}  // namespace tw
