/*
 * Makes elbows out of the components of one family. Components are grouped by nominal size and,
 * within a size, by bend angle in radians; a parallel map from degrees to radians feeds the angle
 * catalogue. Adding and removing components keeps both maps in step. Building an elbow or asking
 * for a tangent length turns directions into an angle and looks up the component within the angle
 * tolerance.
 */
#include "elbow/ComponentClass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include <settingskit/actualOptions.h>
#include <boost/make_shared.hpp>
#include <boost/math/constants/constants.hpp>

#include "aster/Aster2.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "elbow/ComponentElbow.h"
#include "elbow/DirectionController.h"
#include "on/unitize.h"

namespace tw {
namespace elbow {

namespace {
std::wstring const g_componentPrefix = L"Component:";

double angleTolerance() { return actualOptions::Tolerance::Angle(); }

// The degree value of an angle (radians), rounded once to float.
float degreesOf(double p_angle) {
  // Adding and removing both compute their key here, so the same radians give the identical float:
  // half of pi becomes 90.
  return static_cast<float>(p_angle * 180.0 / boost::math::constants::pi<double>());
}
}  // namespace

// The catalogue works on raw pointers to the other two objects, so these must be declared before
// it in the class and live as long as it does.
ComponentClass::Components::Components()
    : a_angles(boost::make_shared<AngleMap>()),
      a_prefered(boost::make_shared<AngleCatalog::PreferedList>()),
      a_catalog(boost::make_shared<AngleCatalog>(a_angles.get(), a_prefered.get())) {}

// A second component at the same angle replaces the first. Two angles that round to the same
// degrees share one entry there, pointing to the one added last.
void ComponentClass::Components::add(double p_angle, ::component::Component* p) {
  a_componentsByRad[p_angle] = p;
  (*a_angles)[degreesOf(p_angle)] = p_angle;
}

// Removes p at whatever angles it is stored and returns how many entries went; 0 means it was not
// here.
std::size_t ComponentClass::Components::remove(::component::Component const* p) {
  std::size_t l_erased = 0;
  for (auto l_it = a_componentsByRad.begin(); l_it != a_componentsByRad.end();) {
    if (l_it->second != p) {
      ++l_it;
      continue;
    }
    float const l_degrees = degreesOf(l_it->first);
    l_it = a_componentsByRad.erase(l_it);
    ++l_erased;
    // The degree value goes with its last angle: to another angle of the same degrees, if any.
    a_angles->erase(l_degrees);
    // If several remaining angles share the degree value, the last one in map order is kept, as
    // each match overwrites the one before.
    for (auto const& l_left : a_componentsByRad)
      if (degreesOf(l_left.first) == l_degrees) (*a_angles)[l_degrees] = l_left.first;
  }
  return l_erased;
}

::component::Component* ComponentClass::Components::get(double p_angle) const {
  // An exact match wins; failing that, the first angle closer than the tolerance is taken. The
  // caller must ask for an angle that exists.
  auto l_it = a_componentsByRad.find(p_angle);
  if (l_it == a_componentsByRad.end())
    l_it = std::find_if(a_componentsByRad.begin(), a_componentsByRad.end(),
                        [p_angle](std::pair<double const, ::component::Component*> const& p) {
                          return std::fabs(p_angle - p.first) < angleTolerance();
                        });
  TW_ASSERT(l_it != a_componentsByRad.end());
  return l_it->second;
}

ComponentClass::ComponentClass(std::wstring const& p_familyName)
    : Extension(g_componentPrefix + p_familyName, p_familyName) {}

ComponentClass::~ComponentClass() { a_components.clear(); }

bool ComponentClass::has(nominalSize::Key const& p_key) const {
  return a_components.count(p_key) != 0;
}

pipingStandard::elbow::DirectionController* ComponentClass::makeDirectionController(
    deducedVariable::v<ON_3dVector> const& p_direction,
    deducedVariable::v<pipingStandard::elbow::PipelineVertex*> const& p_vertex,
    deducedVariable::v<double> const& p_freeLength, bool,
    deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc& p_doc) {
  return new pipingStandard::elbow::DiscreteDC(p_direction, p_vertex, p_freeLength, this, p_key,
                                               &p_doc);
}

pipingStandard::elbow::Elbow* ComponentClass::makeElbow(
    nominalSize::Key const& p_key,
    boost::shared_ptr<pipingStandard::elbow::Position> const& p_position, hostkit::Doc& p_doc) {
  ::component::Component* const l_component = component(p_key, positionAngle(*p_position));
  CRhinoInstanceDefinition const* const l_definition =
      tw::component::Model::Import(*l_component, p_doc);
  return new ComponentElbow(*this, l_component, p_position, l_definition);
}

// The size must be present. The catalogue belongs to that size's entry, so the pointer should not
// be kept beyond the removal of its last component.
AngleCatalog* ComponentClass::angleCatalog(nominalSize::Key const& p_key) const {
  auto const l_it = a_components.find(p_key);
  TW_ASSERT(l_it != a_components.end());
  return l_it->second.a_catalog.get();
}

bool ComponentClass::acceptsPipeClass(pipingStandard::pipe::Class const*) const { return true; }

bool ComponentClass::acceptsKeys(KeysAndAngles const& p_keys) const {
  double const l_tolerance = angleTolerance();
  // Angles closer than the tolerance count as equal, so the intersection pairs requested angles
  // with nearly equal available ones. Requesting 0.785 and 1.571 when only 0.7854 exists, with a
  // tolerance of 0.01, yields one common angle instead of two, and the class is refused.
  auto const l_before = [l_tolerance](double a, double b) { return a < b - l_tolerance; };
  for (auto const& l_entry : p_keys) {
    if (!has(l_entry.first)) return false;
    std::set<double> l_available;
    for (auto const& l_component : a_components.at(l_entry.first).a_componentsByRad)
      l_available.insert(l_component.first);
    std::vector<double> l_common;
    std::set_intersection(l_entry.second.begin(), l_entry.second.end(), l_available.begin(),
                          l_available.end(), std::back_inserter(l_common), l_before);
    if (l_common.size() != l_entry.second.size()) return false;
  }
  return true;
}

// The cosine is clamped so that rounding, such as 1.0000001, cannot make acos fail. A run that is
// straight within the tolerance needs no elbow and returns 0 before component(), which asserts a
// larger angle. Otherwise the length is the component's first aster coordinate.
double ComponentClass::tangentLength(nominalSize::Key const& p_key, double p_cosine) const {
  double const l_angle = std::acos(std::max(-1.0, std::min(1.0, p_cosine)));
  if (!(l_angle > angleTolerance())) return 0.0;
  return component(p_key, l_angle)->get_coordinatesInAster().front();
}

std::list<nominalSize::Key> ComponentClass::keys() const {
  std::list<nominalSize::Key> l_keys;
  for (auto const& l_entry : a_components) l_keys.push_back(l_entry.first);
  return l_keys;
}

void ComponentClass::importModels(hostkit::Doc& p_doc, nominalSize::Key const& p_key) {
  auto const l_it = a_components.find(p_key);
  TW_ASSERT(l_it != a_components.end());
  for (auto const& l_entry : l_it->second.a_componentsByRad)
    tw::component::Model::Import(*l_entry.second, p_doc);
}

// Only the first nominal size decides the group. For a further angle of a known size,
// addCurvedPipe keeps the existing curved pipe and frees the new one.
void ComponentClass::addComponent(::component::Component* p) {
  double const l_angle = asterAngle(*p->get_aster());
  nominalSize::Key const l_key = p->get_nds().front();
  a_components[l_key].add(l_angle, p);
  addCurvedPipe(l_key, new pipingStandard::elbow::CurvedPipe(this, l_key));
}

bool ComponentClass::hasComponents() const { return !a_components.empty(); }

std::size_t ComponentClass::removeComponent(::component::Component const* p) {
  // The component's own size first; the others when its sizes changed since it was added.
  auto l_it = a_components.find(p->get_nds().front());
  std::size_t l_erased = l_it == a_components.end() ? 0 : l_it->second.remove(p);
  if (l_erased == 0)
    for (l_it = a_components.begin(); l_it != a_components.end(); ++l_it)
      if ((l_erased = l_it->second.remove(p)) != 0) break;
  // After a removal l_it stands on the size that held the component, whichever search found it,
  // and that size goes once it is empty. Testing l_erased first keeps an end iterator from being
  // dereferenced.
  if (l_erased != 0 && l_it->second.a_componentsByRad.empty()) a_components.erase(l_it);
  return l_erased;
}

::component::Component* ComponentClass::component(nominalSize::Key const& p_key,
                                                  double p_angle) const {
  double const l_tol = angleTolerance();
  // A straight position has no component; tangentLength and positionAngle rule it out with the
  // same tolerance.
  TW_ASSERT(p_angle > l_tol);
  auto const l_it = a_components.find(p_key);
  TW_ASSERT(l_it != a_components.end());
  return l_it->second.get(p_angle);
}

// Both branches point away from the centre, hence the minus sign: directions (1,0) and (-1,0) give
// acos(1) = 0, a straight run, and (1,0) with (0,1) gives half of pi. The directions are not
// normalised here, so they must be unit vectors, and the aster must be an Aster2.
double asterAngle(aster::Aster const& p_aster) {
  aster::Aster2 const* const l = dynamic_cast<aster::Aster2 const*>(&p_aster);
  TW_ASSERT(l);
  aster::Aster2::Branches const& l_branches = l->get_branches();
  TW_ASSERT(l_branches.size() >= 2);
  ON_2dVector const& a = l_branches[0].direction;
  ON_2dVector const& b = l_branches[1].direction;
  double const l_dot = a.x * b.x + a.y * b.y;
  return std::acos(std::max(-1.0, std::min(1.0, -l_dot)));
}

// Both directions follow the run, so no sign is changed: (1,0,0) then (0,1,0) gives half of pi,
// comparable with asterAngle. Equal directions are refused, since no bend is left between them.
double positionAngle(pipingStandard::elbow::Position const& p_position) {
  ON_3dVector const l_d1 = on::unitize(p_position.a_firstDirection.value());
  ON_3dVector const l_d2 = on::unitize(p_position.a_secondDirection.value());
  // clang-format off
  TW_ASSERT(l_d1.IsParallelTo (l_d2, actualOptions::Tolerance::Angle()) != 1);
  // clang-format on
  double const l_return = std::acos(std::max(-1.0, std::min(1.0, ON_DotProduct(l_d1, l_d2))));
  // clang-format off
  TW_ASSERT(l_return > actualOptions::Tolerance::Angle());
  // clang-format on
  return l_return;
}

}  // namespace elbow
}  // namespace tw
