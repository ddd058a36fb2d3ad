/*
 * Files components under a two-level key, first their nds and then their aster, and answers
 * lookups, listings and dependency queries over them. The family owns its components: the
 * destructor and Delete() both delete them. Aster keys compare with the tolerances and length unit
 * in force at the moment of comparison, so the order of filed entries can shift when these
 * settings change. The static methods work on the instance registry, and the archive functions at
 * the end store and load an aster key.
 */
#include "component/Family.h"

#include <cmath>

#include <boost/filesystem/path.hpp>

#include <settingskit/actualOptions.h>

#include "aster/Aster_.h"
#include "aster/IO.h"
#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "component/Component.h"

namespace component {

std::list<std::wstring> Family::a_LastAdded;

namespace {

TW_error::TextOf<ComponentAlreadyExisting> const g_alreadyExistingText{
    [](ComponentAlreadyExisting const&) {
      return std::wstring(
          L"The family already holds a component of the same sizes and port pattern.");
    }};
TW_error::TextOf<Family::FamilyInUse> const g_inUseText{[](Family::FamilyInUse const& p) {
  std::wstring l_text = L"The family '" + (p.a_family ? p.a_family->get_name() : std::wstring()) +
                        L"' won't be deleted as it is used by the following families:";
  for (Family const* l_client : p.a_clients) l_text += L"\n\t- " + l_client->get_name();
  return l_text + L".";
}};
TW_error::TextOf<Family::ComponentLookupFailure> const g_lookupFailureText{
    [](Family::ComponentLookupFailure const& p) {
      aster::Aster const* const l_aster = p.a_key.second.get_aster().get();
      std::wstring const l_id =
          Component::IdString(Component::NdId(p.a_key.first), l_aster ? l_aster->toString() : L"");
      return L"The family '" + (p.a_family ? p.a_family->get_name() : std::wstring()) +
             L"' holds no component '" + l_id + L"'.";
    }};

// a < b for asters of dimension N.
template <int N>
bool branchesLess(aster::Aster const& a, aster::Aster const& b) {
  // The order is lexicographic: number of branches first, then branch by branch the origin and the
  // direction. Differences within tolerance count as equal and leave the decision to the next
  // coordinate. Both asters must have dimension N, which the switch in AsterKey::operator<
  // ensures.
  auto const* const l1 = dynamic_cast<aster::Aster_<N> const*>(&a);
  auto const* const l2 = dynamic_cast<aster::Aster_<N> const*>(&b);
  TW_ASSERT(l1 && l2);
  // Turning a unit vector by a small angle t moves a coordinate by at most about sin t, so the
  // angle tolerance becomes a coordinate tolerance: 1 degree gives about 0.0175.
  double const l_coordinateTolerance = std::sin(actualOptions::Tolerance::Angle());
  TW_ASSERT(l_coordinateTolerance > 0.);
  double const l_lengthTolerance = actualOptions::Tolerance::Absolute();
  auto const& l_branches1 = l1->get_branches();
  auto const& l_branches2 = l2->get_branches();
  if (l_branches1.size() < l_branches2.size()) return true;
  if (l_branches1.size() > l_branches2.size()) return false;
  double const l_modelUnit = actualOptions::Units::Get_LengthUnit().value();
  // Origins are brought to the model unit before comparing: with an aster unit of 0.001 and a
  // model unit of 1, the scale is 0.001 and a coordinate of 50 becomes 0.05.
  double const l_scale1 = l1->get_unit() / l_modelUnit;
  double const l_scale2 = l2->get_unit() / l_modelUnit;
  for (std::size_t l_i = 0; l_i != l_branches1.size(); ++l_i) {
    auto const& l_b1 = l_branches1[l_i];
    auto const& l_b2 = l_branches2[l_i];
    for (int l_j = 0; l_j != N; ++l_j) {
      double const l_x = static_cast<float>(l_b1.origin[l_j] * l_scale1);
      double const l_y = static_cast<float>(l_b2.origin[l_j] * l_scale2);
      // With a tolerance of 0.01, 1.0 against 1.005 decides nothing and the loop goes on; 1.0
      // against 1.02 returns true, as 1.01 > 1.0.
      if (l_y - l_lengthTolerance > l_x) return true;
      if (l_x - l_lengthTolerance > l_y) return false;
    }
    for (int l_j = 0; l_j != N; ++l_j) {
      double const l_x = static_cast<float>(l_b1.direction[l_j]);
      double const l_y = static_cast<float>(l_b2.direction[l_j]);
      if (l_y - l_coordinateTolerance > l_x) return true;
      if (l_x - l_coordinateTolerance > l_y) return false;
    }
  }
  return false;
}

}  // namespace

bool Family::AsterKey::operator<(AsterKey const& p) const {
  TW_ASSERT(a_aster && p.a_aster);
  std::int16_t const l_da = a_aster->get_dim();
  std::int16_t const l_db = p.a_aster->get_dim();
  // Dimensions are compared first, so that branchesLess receives two asters of the same dimension.
  if (l_da < l_db) return true;
  if (l_da > l_db) return false;
  switch (l_da) {
    case 0:
      return false;
    case 1:
      return branchesLess<1>(*a_aster, *p.a_aster);
    case 2:
      return branchesLess<2>(*a_aster, *p.a_aster);
    case 3:
      return branchesLess<3>(*a_aster, *p.a_aster);
    default:
      TW_FAIL();
  }
}

bool Family::AsterKey::operator==(AsterKey const& p) const {
  if (this == &p) return true;
  // Equality is derived from the order, so it includes the same tolerances: two keys are equal
  // when neither comes before the other.
  return !(*this < p) && !(p < *this);
}

Family::~Family() {
  // Each component leaves the items, then is deleted; the entry is found by position, so a
  // component whose key changed while filed still goes.
  while (!a_items.empty()) {
    auto const l_outer = a_items.begin();
    auto const l_inner = l_outer->second.begin();
    Component* const l_component = l_inner->second;
    l_outer->second.erase(l_inner);
    if (l_outer->second.empty()) a_items.erase(l_outer);
    delete l_component;
  }
}

void Family::Delete(Family* p) {
  TW_ASSERT(p);
  std::list<Family*> l_users = p->get_clients();
  // Components of one family may use each other, which makes the family its own client; that must
  // not block the deletion. A refusal comes before anything has been deleted.
  l_users.remove(p);
  if (!l_users.empty()) throw FamilyInUse{p, l_users};
  // Within the family, clients go before their suppliers.
  while (!p->a_items.empty()) {
    Component* l_free = nullptr;
    // Each round starts from a fresh list, since deleting a client can free its supplier: if A
    // uses B, the first round takes A and the next B. If the remaining components use each other
    // in a cycle, none is free and the assertion below fails.
    for (Component* l_component : p->itemList())
      if (!static_cast<Dependency<Component> const*>(l_component)->has_client()) {
        l_free = l_component;
        break;
      }
    TW_ASSERT(l_free);
    // Must precede the delete, because erase_item computes the key from the component itself.
    p->erase_item(l_free);
    delete l_free;
  }
  delete p;
}

Family::ItemKey Family::itemKey(Component const* p) {
  return ItemKey(p->get_nds(), AsterKey(p->get_aster()));
}

void Family::add_item_(Component* p) {
  ItemKey const l_key = itemKey(p);
  auto const l_it = a_items.find(l_key.first);
  // A duplicate is refused before anything is inserted. As asters compare within tolerance, a
  // component with the same nds and a nearly identical aster counts as one.
  if (l_it != a_items.end() && l_it->second.find(l_key.second) != l_it->second.end())
    throw ComponentAlreadyExisting();
  a_items[l_key.first].emplace(l_key.second, p);
}

void Family::erase_item(Component const* p) {
  // Aster keys compare in the model unit and tolerance: after a unit change a component's key
  // may find another component's entry, or none. The entry is the one that holds p.
  auto const erase = [this](Items::iterator p_nds, AsterItems::iterator p_entry) {
    p_nds->second.erase(p_entry);
    if (p_nds->second.empty()) a_items.erase(p_nds);
  };
  ItemKey const l_key = itemKey(p);
  auto const l_it = a_items.find(l_key.first);
  if (l_it != a_items.end()) {
    auto const l_it2 = l_it->second.find(l_key.second);
    if (l_it2 != l_it->second.end() && l_it2->second == p) return erase(l_it, l_it2);
  }
  for (auto l_nds = a_items.begin(); l_nds != a_items.end(); ++l_nds)
    for (auto l_entry = l_nds->second.begin(); l_entry != l_nds->second.end(); ++l_entry)
      if (l_entry->second == p) return erase(l_nds, l_entry);
  // Reached only when no entry holds p: the component to erase must be filed in this family.
  TW_FAIL();
}

// Throws ComponentLookupFailure, carrying the key, when nothing is filed under it; has_item makes
// the same search without throwing.
Component* Family::get_item(ItemKey const& p) const {
  auto const l_it = a_items.find(p.first);
  if (l_it != a_items.end()) {
    auto const l_it2 = l_it->second.find(p.second);
    if (l_it2 != l_it->second.end()) return l_it2->second;
  }
  throw ComponentLookupFailure{this, p};
}

bool Family::has_item(Nds const& p_nds, AsterKey const& p_aster) const {
  auto const l_it = a_items.find(p_nds);
  return l_it != a_items.end() && l_it->second.find(p_aster) != l_it->second.end();
}

bool Family::has_item_that(Predicate const& p) const {
  for (auto const& l_outer : a_items)
    for (auto const& l_inner : l_outer.second)
      if (p(l_inner.second)) return true;
  return false;
}

std::list<Component*> Family::itemList() const {
  std::list<Component*> l_list;
  for (auto const& l_outer : a_items)
    for (auto const& l_inner : l_outer.second) l_list.push_back(l_inner.second);
  return l_list;
}

std::map<std::wstring, Family::ItemKey> Family::get_ids() const {
  std::map<std::wstring, ItemKey> l_ids;
  for (auto const& l_outer : a_items)
    for (auto const& l_inner : l_outer.second) {
      // Only the last path element of the id string serves as the name, so it must be unique
      // within the family; a clash fails the assertion below. The key stored with it is the filed
      // one and can be passed to get_item.
      std::wstring const l_name =
          boost::filesystem::path(l_inner.second->idString()).filename().wstring();
      bool const l_status = l_ids.emplace(l_name, ItemKey(l_outer.first, l_inner.first)).second;
      TW_ASSERT(l_status);
    }
  return l_ids;
}

Family::Stereotypes Family::stereotypes() const {
  Stereotypes l_stereotypes;
  for (auto const& l_outer : a_items)
    for (auto const& l_inner : l_outer.second) {
      Component const* const l_component = l_inner.second;
      if (l_component->get_stereotypes().empty()) continue;
      l_stereotypes[l_outer.first][l_component->get_aster()->toString()] =
          l_component->get_stereotypes();
    }
  return l_stereotypes;
}

// Collects the families of the components that use one of this family's, through a map by name: a
// family is listed once, in name order, however many of its components are clients. This family is
// listed too when its own components use each other.
std::list<Family*> Family::get_clients() const {
  std::map<std::wstring, Family*> l_byName;
  for (auto const& l_outer : a_items)
    for (auto const& l_inner : l_outer.second)
      for (Dependency<Component>* l_client : l_inner.second->get_clients()) {
        Family* const l_family = dynamic_cast<Component&>(*l_client).get_family();
        l_byName.emplace(l_family->get_name(), l_family);
      }
  std::list<Family*> l_clients;
  for (auto const& l_entry : l_byName) l_clients.push_back(l_entry.second);
  return l_clients;
}

// Clients within the family count too, so this can be true for a family that Delete would accept.
bool Family::has_client() const {
  return has_item_that([](Component const* p) {
    return static_cast<Dependency<Component> const*>(p)->has_client();
  });
}

std::set<std::wstring> Family::Get_names() {
  std::set<std::wstring> l_names;
  for (auto const& l_entry : Get_Instances()) l_names.insert(l_names.end(), l_entry.first);
  return l_names;
}

std::set<std::wstring> Family::Get_names_if(Predicate const& p) {
  std::set<std::wstring> l_names;
  for (auto const& l_entry : Get_Instances()) {
    Predicate const l_copy(p);
    if (l_entry.second->has_item_that(l_copy)) l_names.insert(l_names.end(), l_entry.first);
  }
  return l_names;
}

bool Family::Has_Instance(std::wstring const& p_name) {
  return Get_Instances().find(p_name) != Get_Instances().end();
}

void Family::Clear_Instances() {
  Component::Clear_Instances();
  Registry::Clear_Instances();
}

std::list<Family*> Family::InstanceList() {
  std::list<Family*> l_families;
  for (auto const& l_entry : Get_Instances()) l_families.push_back(l_entry.second);
  return l_families;
}

}  // namespace component

namespace io {

template <>
void WriteBinaryArchive::write<component::Family::AsterKey>(component::Family::AsterKey const& p) {
  TW_ASSERT(p.get_aster());
  if (!a_archive.WriteString(ON_wString(p.get_aster()->toString()))) throw WriteError();
}

template <>
void Access::Read<component::Family::AsterKey>(ReadBinaryArchive& p_in,
                                               component::Family::AsterKey& p) {
  boost::shared_ptr<aster::Aster> l_aster;
  // p is assigned only after the aster has been read, so a read that throws leaves the old key in
  // place.
  aster::read(p_in, l_aster);
  p = component::Family::AsterKey(l_aster);
}

}  // namespace io
