/*
 * Offers the tappings of one component family from a map keyed by main and branch key, where an
 * entry holds a component and its allowed angles. addComponent derives those angles from the
 * component's circles. It must have registered a key pair before newTapping, lengths or
 * buildComponent is called for it, since they assert that the entry exists. The acceptance tests
 * and angleTable can also be asked about an absent pair.
 */
#include "tapping/ComponentClass.h"

#include <cmath>

#include "ConnectionCircle.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "on/numbers.h"
#include "tapping/ComponentTapping.h"

namespace tw {
namespace tapping {

namespace {

ComponentClass::KeyPair keysOf(::component::Component const* p) {
  ::component::Component::Nds const& l_nds = p->get_nds();
  // The first size is the main key and the last the branch key: sizes 200, 200, 100 give {200,
  // 100}.
  return {l_nds.front(), l_nds.back()};
}

}  // namespace

ComponentClass::ComponentClass(std::wstring const& p_familyName)
    : extension::componentClass<ComponentClass, Class>(L"Component:" + p_familyName, p_familyName) {
}

// Drops the map entries; the components they point to are not deleted here.
ComponentClass::~ComponentClass() { a_components.clear(); }

bool ComponentClass::acceptsMainPipeClass(PipeClass const*) const { return true; }

Tapping* ComponentClass::newTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                    Key const& p_branch, hostkit::Doc& p_doc) const {
  ::component::Component const* const l_component = component(p_pipeEnd->circle.a_nd, p_branch);
  return new ComponentTapping(p_pipeEnd, p_point, p_branch, this, l_component,
                              tw::component::Model::Get_Definition(l_component->get_id(), p_doc));
}

bool ComponentClass::acceptsBranchPipeClass(PipeClass const*) const { return true; }

ComponentClass::Components::const_iterator ComponentClass::entry(Key const& p_main,
                                                                 Key const& p_branch) const {
  auto const l_it = a_components.find({p_main, p_branch});
  // clang-format off
  TW_ASSERT(l_it != a_components.end());
  // clang-format on
  return l_it;
}

::component::Component* ComponentClass::component(Key const& p_main, Key const& p_branch) const {
  return entry(p_main, p_branch)->second.first;
}

Lengths ComponentClass::lengths(double p_angle, Key const& p_main, Key const& p_branch) const {
  std::vector<double> const& l_coords = component(p_main, p_branch)->get_coordinatesInAster();
  // clang-format off
  TW_ASSERT(l_coords.size() == 3);
  // clang-format on
  if (p_angle > 0.5 * ON_PI + ON_ZERO_TOLERANCE)
    return Lengths(l_coords[2], l_coords[1], l_coords[0]);
  // The coordinates are stored for the angle up to 90 degrees. Coordinates 40, 60, 100 give L =
  // 100, L1 = 40, L2 = 60 here, and above a right angle L1 = 60, L2 = 40, as the branch leans the
  // other way.
  return Lengths(l_coords[2], l_coords[0], l_coords[1]);
}

Class::Angles const& ComponentClass::angleTable(Key const& p_main, Key const& p_branch) const {
  static Angles const s_none;
  auto const l_it = a_components.find({p_main, p_branch});
  // An unknown pair gets the empty table instead of an assertion, so Class::angles returns nothing
  // for it and Class::allowedAngle throws NoAngle.
  return l_it == a_components.end() ? s_none : l_it->second.second;
}

bool ComponentClass::acceptsOnCircle(nominalSize::Circle const& p_pipeEnd,
                                     Key const& p_branch) const {
  return acceptsKeys(p_pipeEnd.a_nd, p_branch);
}

bool ComponentClass::acceptsKeys(Key const& p_main, Key const& p_branch) const {
  return a_components.count({p_main, p_branch}) != 0;
}

bool ComponentClass::acceptsBranchKey(Key const& p_branch) const {
  for (auto const& l_entry : a_components)
    if (l_entry.first.second == p_branch) return true;
  return false;
}

std::list<Class::Key> ComponentClass::keys() const {
  // The set merges branches that occur with several main keys and puts them in order.
  std::set<Key> l_branches;
  for (auto const& l_entry : a_components) l_branches.insert(l_entry.first.second);
  return std::list<Key>(l_branches.begin(), l_branches.end());
}

void ComponentClass::importModels(hostkit::Doc& p_doc) const {
  for (auto const& l_entry : a_components)
    tw::component::Model::Import(*l_entry.second.first, p_doc);
}

::component::Component* ComponentClass::buildComponent(Key const& p_main, Key const& p_branch,
                                                       double, hostkit::Doc&) const {
  // Returns the registered component itself, whatever the angle; nothing is created.
  return component(p_main, p_branch);
}

void ComponentClass::addComponent(::component::Component* p) {
  ::component::Component::Circles const& l_circles = p->get_circles();
  TW_ASSERT(l_circles.size() == 3);
  double const l_angle =
      on::clampedAcos(ON_DotProduct(l_circles[1]->normal(), l_circles[2]->normal()));
  // clang-format off
  TW_ASSERT(l_angle <= 0.5 * ON_PI + ON_ZERO_TOLERANCE);
  TW_ASSERT(l_angle > 0.);
  // clang-format on
  Angles l_angles = {l_angle};
  // A component at 45 degrees also serves 135, used from the pipe's other end. A right angle is
  // its own supplement, and the test keeps a near duplicate of it out of the set.
  if (std::fabs(l_angle - 0.5 * ON_PI) > ON_ZERO_TOLERANCE) l_angles.insert(ON_PI - l_angle);
  // A component with the same key pair replaces the earlier entry.
  a_components[keysOf(p)] = {p, l_angles};
}

std::size_t ComponentClass::removeComponent(::component::Component const* p) {
  return a_components.erase(keysOf(p));
}

}  // namespace tapping
}  // namespace tw
