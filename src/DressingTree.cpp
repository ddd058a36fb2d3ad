/*
 * Turns the flat lists of a DressedInfo into a tree of shared dressing nodes. Each listed
 * component becomes a node together with a group of its family's matching members. The nodes
 * become the parts, and the index pairs of joints and free circles become references to those
 * nodes, all handed to CompositeComponent::Build.
 */
#include "DressingTree.h"

#include <cstddef>
#include <list>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"

namespace tw {

boost::shared_ptr<dressing::ElementaryComponent> makeElementary(
    ::component::Component* p_component, bool p_isMain,
    boost::shared_ptr<dressing::Sibling>& p_group) {
  TW_ASSERT(p_component);
  p_group = boost::make_shared<dressing::Sibling>();
  auto const l_node = boost::make_shared<dressing::ElementaryComponent>(p_component, p_isMain);
  // The component's own node goes in first, so the group has a member even without a family; the
  // loop below skips that component for the same reason.
  dressing::insertElementary(*p_group, l_node);
  l_node->set_sibling(p_group);
  ::component::Family const* const l_family = p_component->get_family();
  if (!l_family) return l_node;
  for (::component::Component* const l_other : l_family->itemList()) {
    if (l_other == p_component || !p_component->isIsoAster(*l_other)) continue;
    auto const l_member = boost::make_shared<dressing::ElementaryComponent>(l_other, p_isMain);
    dressing::insertElementary(*p_group, l_member);
    l_member->set_sibling(p_group);
  }
  return l_node;
}

boost::shared_ptr<dressing::CompositeComponent> buildDressingTree(
    ::component::DressedInfo const& p_info) {
  // Holds a reference to each group until Build has returned.
  std::list<boost::shared_ptr<dressing::Sibling>> l_groups;
  std::vector<boost::shared_ptr<dressing::Component>> l_nodes;
  dressing::CompositeComponent::Parts l_parts;
  auto const add = [&](::component::Component* l_component, bool p_isMain) {
    TW_ASSERT(l_component);
    l_groups.emplace_back();
    l_nodes.push_back(makeElementary(l_component, p_isMain, l_groups.back()));
    l_parts.push_back(l_nodes.back());
  };
  // This order fixes the numbering that ref relies on: with three dressing items, indices 0 to 2
  // are the items and 3 is the main component.
  for (::component::DressedInfo::DressingItem const& l_item : p_info.a_dressingItems)
    add(l_item.a_component, false);
  add(p_info.a_mainComponent, true);
  auto const ref = [&l_nodes](::component::DressedInfo::CircleRef const& p) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    TW_ASSERT(p.first >= 0 && static_cast<std::size_t>(p.first) < l_nodes.size());
    TW_ASSERT(p.second >= 0);
    return dressing::CompositeComponent::CircleRef(l_nodes[static_cast<std::size_t>(p.first)],
                                                   static_cast<std::size_t>(p.second));
  };
  dressing::CompositeComponent::Connections l_connections;
  for (auto const& l_joint : p_info.a_connections)
    l_connections.emplace_back(ref(l_joint.first), ref(l_joint.second));
  dressing::CompositeComponent::FreeCircles l_free;
  for (auto const& l_circle : p_info.a_freeCCs) l_free.push_back(ref(l_circle));
  return dressing::CompositeComponent::Build(l_parts, l_connections, l_free);
}

}  // namespace tw
