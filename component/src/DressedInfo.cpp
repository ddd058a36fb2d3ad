/*
 * Compares dressed descriptions and turns circle references into circles placed by a
 * transformation. A reference is a pair: its first part picks the main component or a dressing
 * item, its second a circle of that component. circles() resolves each free reference through
 * nc(), so both hand out fresh copies.
 */
#include "component/DressedInfo.h"

#include <iterator>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "component/Component.h"

namespace component {

bool DressedInfo::DressingItem::operator==(DressingItem const& p) const {
  if (this == &p) return true;
  return a_component == p.a_component && a_transformation.Compare(p.a_transformation) == 0;
}

bool DressedInfo::operator==(DressedInfo const& p) const {
  if (this == &p) return true;
  return a_mainComponent == p.a_mainComponent && a_dressingItems == p.a_dressingItems &&
         a_connections == p.a_connections && a_freeCCs == p.a_freeCCs;
}

std::list<boost::shared_ptr<nominalSize::Circle>> DressedInfo::circles() const {
  std::list<boost::shared_ptr<nominalSize::Circle>> l_circles;
  for (CircleRef const& l_ref : a_freeCCs) l_circles.push_back(nc(l_ref));
  return l_circles;
}

boost::shared_ptr<nominalSize::Circle> DressedInfo::nc(CircleRef const& p) const {
  // With two dressing items, 0 and 1 select an item, 2 (the size of the list) the main component,
  // and 3 fails the assertion.
  std::size_t const l_itemIndex = static_cast<std::size_t>(static_cast<unsigned>(p.first));
  TW_ASSERT(l_itemIndex <= a_dressingItems.size());
  Component const* l_component = a_mainComponent;
  ON_Xform l_transformation;
  if (l_itemIndex < a_dressingItems.size()) {
    DressingItem const& l_item =
        *std::next(a_dressingItems.begin(), static_cast<std::ptrdiff_t>(l_itemIndex));
    l_component = l_item.a_component;
    l_transformation = l_item.a_transformation;
  }
  TW_ASSERT(l_component);
  // Copied before transforming, so that the component's own circle keeps its place.
  auto l_circle = boost::make_shared<nominalSize::Circle>(
      *l_component->get_circle(static_cast<std::size_t>(static_cast<unsigned>(p.second))));
  l_circle->transform(l_transformation);
  return l_circle;
}

}  // namespace component
