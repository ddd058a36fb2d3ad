/*
 * Turns a component's origin circles into its circles in the document unit and, from those, into
 * keys, aligned pairs and aster data, and takes the component from filing to deletion. The
 * accessors go through Computed, which works each value out when first asked for and feeds one
 * value into the next. Both constructors end in construct, which must set the length unit before
 * the family files the component by its keys and aster. A shared map of retired components decides
 * how get_name and the destructor behave, and clearRetired empties it.
 */
#include "component/Component.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/units/systems/si/length.hpp>

#include <settingskit/actualOptions.h>

#include "aster/create.h"
#include "common/core/TW_error.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Units.h"
#include "on/Circle.h"
#include "on/unitize.h"

namespace component {

namespace {

typedef nominalSize::Length Length;

// Starts from the origin circles each time, so repeated unit changes add up no rounding. The
// factor is origin unit over document unit: inches (0.0254 m) into millimetres (0.001 m) scale by
// 25.4.
void Update_circles(Component::Circles& p_circles, Component::OriginCircles const* p_originCircles,
                    Length const& p_originUnit, Length const& p_documentUnit) {
  TW_ASSERT(p_circles.size() == p_originCircles->size());
  // A zero unit would shrink every circle to a point at the origin.
  TW_ASSERT(p_originUnit.value());
  auto l_circle = p_circles.begin();
  // Assigns to the circle objects, not to the pointers, so holders of a pointer see the new
  // values.
  for (Component::CirclePtr const& l_origin : *p_originCircles) **l_circle++ = *l_origin;
  ON_Xform const l_scale((p_originUnit / p_documentUnit).value());
  for (Component::CirclePtr const& l_circleObject : p_circles) l_circleObject->transform(l_scale);
}

Component::SortedNds Compute_sortedNds(Component::Nds const& p) {
  return Component::SortedNds(p.begin(), p.end());
}

Component::CirclesByNd Compute_circlesByNd(Component::Circles const& p) {
  Component::CirclesByNd l_byNd;
  for (Component::CirclePtr const& l_circle : p) l_byNd[l_circle->a_nd].push_back(l_circle);
  return l_byNd;
}

Component::AlignedCircles Compute_alignedCircles(Component::Circles const& p,
                                                 Length const& p_documentUnit) {
  Component::AlignedCircles l_aligned;
  // Only circles of one key are compared, and each pair once: a, b, c give (a,b), (a,c) and (b,c).
  // A key gets an entry only when a pair is found, so the keys of the result are exactly those
  // with an aligned pair.
  for (auto const& l_group : Compute_circlesByNd(p)) {
    std::list<Component::CirclePtr> const& l_circles = l_group.second;
    for (auto l_a = l_circles.begin(); l_a != l_circles.end(); ++l_a)
      for (auto l_b = std::next(l_a); l_b != l_circles.end(); ++l_b)
        if (on::areOpposite((*l_a)->plane_(), (*l_b)->plane_()))
          l_aligned[l_group.first].push_back(
              nominalSize::OppositeCircles(*l_a, *l_b, p_documentUnit));
  }
  return l_aligned;
}

Component::SortedNds Compute_ndsOfAlignedCircles(Component::AlignedCircles const& p) {
  Component::SortedNds l_keys;
  // The map yields its keys in ascending order, so the end is the right hint for each insertion.
  for (auto const& l_entry : p) l_keys.insert(l_keys.end(), l_entry.first);
  return l_keys;
}

}  // namespace

// The values derived from the origin circles, each computed on first request.
class Component::Computed {
 public:
  // Members are initialised in the order of their declaration, so each value must be declared
  // after the ones it is computed from. The lambdas read a_originUnit when they run, not now,
  // which lets compute_lengthUnit set it later. They also hold this, so the object must stay where
  // it was made.
  Computed(OriginCircles const* p_originCircles, Length const& p_originUnit)
      : a_originCircles(p_originCircles),
        a_originUnit(p_originUnit),
        a_circles(
            [this](Length const& p_documentUnit) {
              return Init_circles(a_originCircles, a_originUnit, p_documentUnit);
            },
            [this](Circles& p_circles, Length const& p_documentUnit) {
              Update_circles(p_circles, a_originCircles, a_originUnit, p_documentUnit);
            },
            nominalSize::Units::a_Unit),
        a_nds(&Compute_nds, a_circles),
        a_sortedNds(&Compute_sortedNds, a_nds),
        a_alignedCircles(&Compute_alignedCircles, a_circles, nominalSize::Units::a_Unit),
        a_ndsOfAlignedCircles(&Compute_ndsOfAlignedCircles, a_alignedCircles),
        a_circlesByNd(&Compute_circlesByNd, a_circles),
        a_asterData(&Compute_asterData, a_circles) {}
  Computed(Computed const&) = delete;
  Computed& operator=(Computed const&) = delete;

  // Points at the component's own list, whose contents set_originCircles may replace while its
  // address stays the same.
  OriginCircles const* const a_originCircles;
  Length a_originUnit;
  deducedVariable::InitAndUpdated<Circles> a_circles;
  deducedVariable::d<Nds> a_nds;
  deducedVariable::d<SortedNds> a_sortedNds;
  deducedVariable::d<AlignedCircles> a_alignedCircles;
  deducedVariable::d<SortedNds> a_ndsOfAlignedCircles;
  deducedVariable::d<CirclesByNd> a_circlesByNd;
  deducedVariable::d<AsterData> a_asterData;
};

Component::Component(Family* p_family, std::list<nominalSize::Circle> const& p_circles,
                     ON_UnitSystem const& p_units, std::wstring const& p_id)
    : indexed(p_id),
      a_family(nullptr),
      a_units(p_units),
      a_lengthUnit(0. * boost::units::si::meters),
      a_automaticBuilder(nullptr) {
  for (nominalSize::Circle const& l_circle : p_circles)
    a_originCircles.push_back(boost::make_shared<nominalSize::Circle>(l_circle));
  // The unit is still zero here; construct sets it before anything is computed from the circles.
  a_computed.reset(new Computed(&a_originCircles, a_lengthUnit));
  construct(p_family);
}

Component::Component(Family* p_family, OriginCircles const& p_circles,
                     DressedInfo const& p_dressedInfo, ON_UnitSystem const& p_units,
                     std::wstring const& p_id)
    : indexed(p_id),
      a_family(nullptr),
      a_originCircles(p_circles),
      a_units(p_units),
      a_lengthUnit(0. * boost::units::si::meters),
      a_dressedInfo(boost::make_shared<DressedInfo>(p_dressedInfo)),
      a_automaticBuilder(nullptr),
      a_computed(new Computed(&a_originCircles, a_lengthUnit)) {
  // If a later step throws, the Dependency base takes these links back. A component used both as
  // main and as dressing part is recorded once.
  add_supplier(a_dressedInfo->a_mainComponent);
  for (DressedInfo::DressingItem const& l_item : a_dressedInfo->a_dressingItems)
    add_supplier(l_item.a_component);
  construct(p_family);
}

// The last steps of both constructors; a failure undoes the earlier ones through the members'
// and bases' destructors.
void Component::construct(Family* p_family) {
  // Filing needs the item key, which is computed from the scaled circles, so the unit comes first.
  compute_lengthUnit();
  TW_ASSERT(p_family);
  // a_family is set only once the family has accepted the component, so it stays null when this
  // throws.
  p_family->add_item_(this);
  a_family = p_family;
}

namespace {

// The retired components, with the names of the families they left.
std::map<Component const*, std::wstring>& retired() {
  // Never destroyed: a component may outlive the static objects.
  static auto* const s_retired = new std::map<Component const*, std::wstring>;
  return *s_retired;
}

// An empty stereotype set, which a retired component takes without running hooks.
struct NoStereotypes : extend::StereotypeOwner<Component> {};

// The registry's own map (Get_Instances gives it read-only).
Component::Map& registry() { return const_cast<Component::Map&>(Component::Get_Instances()); }

}  // namespace

Component::~Component() {
  try {
    // A retired component has had its removal hooks run already, so its set is replaced by an
    // empty one instead of being cleared through them.
    auto const l_retired = retired().find(this);
    if (l_retired == retired().end()) {
      clear_stereotypes();
    } else {
      // An entry left behind would make a later component at the same address pass for a retired
      // one.
      retired().erase(l_retired);
      static_cast<extend::StereotypeOwner<Component>&>(*this) = NoStereotypes();
    }
  } catch (...) {
    // A detach hook that fails cannot stop the destruction: the rest of the set is dropped.
  }
  // Kept until the hooks have run, so that one asking for circles or keys still gets them.
  a_computed.reset();
  a_dressedInfo.reset();
}

void Component::Clear_Instances() {
  // Clients first, pass after pass, so that no component dies with clients left; a pass that
  // finds none without clients deletes the first one anyway.
  while (!Get_Instances().empty()) {
    // Gathered before deleting, because each deletion takes an entry out of the map being walked.
    // If B is made of A, the first pass deletes B, which frees A for the second.
    std::vector<Component*> l_free;
    for (auto const& l_entry : Get_Instances())
      if (!static_cast<Dependency<Component> const*>(l_entry.second)->has_client())
        l_free.push_back(l_entry.second);
    if (l_free.empty()) l_free.push_back(Get_Instances().begin()->second);
    for (Component* const l_component : l_free) {
      // The destructor does not leave the family, which would otherwise keep a pointer to a
      // deleted component.
      if (l_component->a_family) l_component->a_family->erase_item(l_component);
      delete l_component;
    }
  }
}

void Component::compute_lengthUnit() {
  // The component and its Computed each hold the unit; both are set here so that they agree.
  a_lengthUnit = nominalSize::Units::ON_UnitSystem2Length(a_units);
  a_computed->a_originUnit = a_lengthUnit;
}

Component::Computed& Component::computed() const { return *a_computed; }

std::wstring const& Component::get_name() const {
  // Looked up before the family, since a retired component's family pointer must not be followed.
  // The name returned lives in the map entry and goes when the component is deleted.
  std::map<Component const*, std::wstring> const& l_retired = retired();
  if (!l_retired.empty()) {
    auto const l_it = l_retired.find(this);
    if (l_it != l_retired.end()) return l_it->second;
  }
  return a_family->get_name();
}

std::wstring Component::NdId(Nds const& p) {
  std::wstring l_text;
  for (nominalSize::Key const& l_key : p) {
    if (!l_text.empty()) l_text += L"-";
    l_text += l_key.toWString();
  }
  return l_text;
}

std::wstring Component::ndId() const { return NdId(get_nds()); }

std::wstring Component::IdString(std::wstring const& p_nds, std::wstring const& p_aster) {
  return p_aster.empty() ? p_nds : p_nds + L"-" + p_aster;
}

std::wstring Component::idString() const { return IdString(ndId(), get_aster()->toString()); }

std::wstring Component::fullName() const { return get_name() + L"-" + ndId(); }

void Component::set_family(Family* p) {
  // A refused filing throws before a_family changes, so the component still points to its former
  // family.
  p->add_item_(this);
  a_family = p;
}

void Component::set_originCircles(OriginCircles const& p) {
  // Passing the component's own list skips the copy but still starts a fresh Computed, so origin
  // circles altered in place are taken into account.
  if (&p != &a_originCircles) a_originCircles = p;
  // Made before the old one is dropped, so a_computed is never null in between. The unit system
  // has not changed, so the known length unit serves again.
  std::unique_ptr<Computed> l_new(new Computed(&a_originCircles, a_lengthUnit));
  a_computed.swap(l_new);
}

Component::Circles const& Component::get_circles() const { return computed().a_circles.value(); }

boost::shared_ptr<nominalSize::Circle const> Component::get_circle(std::size_t p_index) const {
  Circles const& l_circles = get_circles();
  TW_ASSERT(p_index < l_circles.size());
  return l_circles[p_index];
}

Component::Nds const& Component::get_nds() const { return computed().a_nds.value(); }

Component::SortedNds const& Component::get_sortedNds() const {
  return computed().a_sortedNds.value();
}

Component::CirclesByNd const& Component::get_circlesByNd() const {
  return computed().a_circlesByNd.value();
}

std::list<Component::CirclePtr> const& Component::get_circles(nominalSize::Key const& p) const {
  CirclesByNd const& l_byNd = get_circlesByNd();
  auto const l_it = l_byNd.find(p);
  TW_ASSERT(l_it != l_byNd.end());
  return l_it->second;
}

Component::AlignedCircles const& Component::get_alignedCircles() const {
  return computed().a_alignedCircles.value();
}

Component::OppositeCirclesList const& Component::get_alignedCircles(
    nominalSize::Key const& p) const {
  AlignedCircles const& l_byNd = get_alignedCircles();
  auto const l_it = l_byNd.find(p);
  TW_ASSERT(l_it != l_byNd.end());
  return l_it->second;
}

Component::SortedNds const& Component::get_ndsOfAlignedCircles() const {
  return computed().a_ndsOfAlignedCircles.value();
}

boost::shared_ptr<aster::Aster> const& Component::get_aster() const {
  return computed().a_asterData.value().aster;
}

aster::CoordinateSystem const& Component::get_coordinateSystem() const {
  // The reference leads into aster data that is computed anew after a change of the document unit,
  // so it is not one to keep.
  return *computed().a_asterData.value().coordinateSystem;
}

std::vector<double> const& Component::get_coordinatesInAster() const {
  return computed().a_asterData.value().coordinates;
}

namespace {
// Whether two sorted sets share a key, walking both in step.
bool shareKey(Component::SortedNds const& a, Component::SortedNds const& b) {
  // The set with the smaller key steps forward. For DN 50, 80 against DN 65, 80: 50 is passed,
  // then 65, and 80 matches. An empty set gives false at once.
  auto l_a = a.begin();
  auto l_b = b.begin();
  while (l_a != a.end() && l_b != b.end()) {
    if (*l_a < *l_b)
      ++l_a;
    else if (*l_b < *l_a)
      ++l_b;
    else
      return true;
  }
  return false;
}
}  // namespace

bool Component::isCompatibleWith(SortedNds const& p_aligned, SortedNds const& p_any) const {
  // Any port will do for p_any, whereas p_aligned needs two ports of that key opposite each other.
  // With p_any {80} and p_aligned {50}, a straight DN 50 piece fits and a DN 50 elbow does not.
  if (shareKey(get_sortedNds(), p_any)) return true;
  // Saves working out the aligned pairs when nothing could match them.
  if (p_aligned.empty()) return false;
  return shareKey(get_ndsOfAlignedCircles(), p_aligned);
}

bool Component::isIsoAster(Component const& p) const {
  aster::Aster const& l_mine = *get_aster();
  aster::Aster const& l_theirs = *p.get_aster();
  if (l_mine.get_dim() != l_theirs.get_dim()) return false;
  // The tolerances are read at each call, so the answer for the same two components can change
  // with them.
  return l_mine.matches(l_theirs, actualOptions::Tolerance::Absolute(),
                        actualOptions::Tolerance::Angle());
}

Component::Circles Component::Init_circles(OriginCircles const* p_originCircles,
                                           Length const& p_originUnit,
                                           Length const& p_documentUnit) {
  Circles l_circles;
  l_circles.reserve(p_originCircles->size());
  // One separate object per origin circle, as Update_circles writes through the pointers and
  // requires equal counts. Since they are new objects, scaling them leaves the origin circles
  // alone, also those a dressed component shares.
  for (std::size_t l_i = 0; l_i != p_originCircles->size(); ++l_i)
    l_circles.push_back(boost::make_shared<nominalSize::Circle>());
  Update_circles(l_circles, p_originCircles, p_originUnit, p_documentUnit);
  return l_circles;
}

Component::Nds Component::Compute_nds(Circles const& p) {
  Nds l_nds;
  // Repeated keys stay: two DN 50 ports give two entries here and one in the sorted set.
  for (CirclePtr const& l_circle : p) l_nds.push_back(l_circle->a_nd);
  return l_nds;
}

Component::AsterData Component::Compute_asterData(Circles const& p) {
  aster::AxisList l_axes;
  // The axes go in by port order, with normals brought to length one so that only their direction
  // counts.
  for (CirclePtr const& l_circle : p)
    l_axes.push_back(aster::Axis(l_circle->center(), on::unitize(l_circle->normal())));
  AsterData l_data;
  auto const l_made =
      aster::create(l_axes, l_data.coordinates, actualOptions::Units::Get_LengthUnit());
  // create hands back two plain pointers, which the shared pointers now own.
  l_data.aster.reset(l_made.first);
  l_data.coordinateSystem.reset(l_made.second);
  return l_data;
}

void retire(Component* p) {
  // clang-format off
  TW_ASSERT(!p->has_client());
  // A second retirement would run the hooks again and use a family pointer that is no longer
  // valid.
  TW_ASSERT(!isRetired(p));
  // clang-format on
  for (Component::StereotypeType const* l_stereotype : p->get_stereotypes()) {
    // The hooks are called directly, without emptying the set, while the component is still filed
    // and registered.
    try {
      l_stereotype->onRemoved(p);
    } catch (...) {
      // As in the destructor: a failing hook stops neither the others nor the retirement.
    }
  }
  // Copied while the family can still be reached; the family may be deleted before the retired
  // component is.
  std::wstring l_name = p->get_name();
  p->get_family()->erase_item(p);
  Component::Map& l_registry = registry();
  auto const l_it = l_registry.find(p->get_id());
  // The entry goes only if it is this component's own, so another holder of the id is left in
  // place.
  if (l_it != l_registry.end() && l_it->second == p) l_registry.erase(l_it);
  retired().emplace(p, std::move(l_name));
}

bool isRetired(Component const* p) { return retired().count(p) != 0; }

void clearRetired() {
  // The destructor removes the component's entry from the map, which is what ends this loop; the
  // first entry is therefore read afresh on each pass.
  while (!retired().empty()) {
    Component* const l_component = const_cast<Component*>(retired().begin()->first);
    // Its registry base unregisters its id when it is destroyed: the component registered under
    // that id now is put back.
    Component::Map& l_registry = registry();
    auto const l_it = l_registry.find(l_component->get_id());
    Component* const l_holder = l_it == l_registry.end() ? nullptr : l_it->second;
    // Taken out before the delete, because the dying component unregisters by id and would remove
    // the holder's entry.
    if (l_holder) l_registry.erase(l_it);
    delete l_component;
    if (l_holder) l_registry.emplace(l_holder->get_id(), l_holder);
  }
}

}  // namespace component
