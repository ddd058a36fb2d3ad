#pragma once
// component::DressedInfo: how a dressed component is made of other catalog components: a main
// component (placed with the identity) and dressing parts placed relative to it, the circle
// pairs joined inside the assembly, and the circles that stay free (the dressed component's
// ports, in port order). A plain value; the components are not owned.
//
// A circle reference is (item index, circle index): the item index of a dressing part, or the
// number of dressing parts for the main component; the circle index of one of its circles.

#include <list>
#include <utility>

#include <boost/shared_ptr.hpp>

#include <platform/on/xform.h>

#include "nominalSize/Circle.h"

namespace component {

class Component;

class DressedInfo {
 public:
  class DressingItem {
   public:
    DressingItem() : a_component(nullptr) {}
    DressingItem(Component* p_component, ON_Xform const& p_transformation)
        : a_component(p_component), a_transformation(p_transformation) {}
    // The same component object and exactly the same transformation.
    bool operator==(DressingItem const& p) const;

    Component* a_component;
    ON_Xform a_transformation;
  };

  typedef std::pair<int, int> CircleRef;
  typedef std::list<DressingItem> DressingItems;
  typedef std::list<std::pair<CircleRef, CircleRef>> Connections;
  typedef std::list<CircleRef> CircleRefs;

  DressedInfo() : a_mainComponent(nullptr) {}
  DressedInfo(Component* p_mainComponent, DressingItems const& p_dressingItems,
              Connections const& p_connections, CircleRefs const& p_freeCCs)
      : a_mainComponent(p_mainComponent),
        a_dressingItems(p_dressingItems),
        a_connections(p_connections),
        a_freeCCs(p_freeCCs) {}

  // The same main component, and pairwise equal items, connections and free circles in order.
  bool operator==(DressedInfo const& p) const;

  // New circles: the free circles in the main component's coordinates, in order.
  std::list<boost::shared_ptr<nominalSize::Circle>> circles() const;
  // A new circle: the referenced circle placed in the main component's coordinates. An item
  // index beyond the main component is the assertion "l_itemIndex <= a_dressingItems.size()",
  // an item without component "l_component".
  boost::shared_ptr<nominalSize::Circle> nc(CircleRef const& p) const;

  Component* a_mainComponent;
  DressingItems a_dressingItems;
  Connections a_connections;
  CircleRefs a_freeCCs;
};

}  // namespace component
