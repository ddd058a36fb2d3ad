/*
 * Offers tappings between two tubes of one pipe class: the lengths come from the outside
 * diameters, the angles from a table of 45, 90 and 135 degrees. buildComponent folds the angle to
 * at most a right angle and looks in the family for a component with the same keys and aster;
 * failing that, createComponent models two tubes, exports them and saves the catalogue. A failure
 * on that path discards what was made before the exception goes on. The angle table and the asters
 * are shared by all instances and filled on first use.
 */
#include "tapping/AutomaticClass.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/ptree.hpp>

#include <settingskit/actualOptions.h>

#include "Pipe.h"
#include "TappingBuilder.h"
#include "aster/Axis.h"
#include "aster/CoordinateSystem.h"
#include "aster/create.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Model.h"
#include "component/TappingComponent.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "on/Tolerance.h"
#include "on/Uuid.h"
#include "pipe/Class.h"
#include "tapping/AutomaticTapping.h"

namespace tw {
namespace tapping {

namespace {

struct AngleTables {
  std::map<float, double> a_degrees;  // degrees to radians
  Class::Angles a_radians;
  bool a_done = false;
};

AngleTables& tables() {
  // Never deleted, so references handed out stay valid until the process ends, static destructors
  // included.
  static auto* s_tables = new AngleTables;
  return *s_tables;
}

std::map<double, boost::shared_ptr<aster::Aster>>& asters() {
  static auto* s_asters = new std::map<double, boost::shared_ptr<aster::Aster>>;
  return *s_asters;
}

}  // namespace

AutomaticClass::AutomaticClass(pipingStandard::pipe::Class* p_pipeClass)
    : Class(L"Automatic:" + p_pipeClass->id()),
      instance::indexed<AutomaticClass, pipingStandard::pipe::Class*>(p_pipeClass),
      a_pipeClass(p_pipeClass) {}

AutomaticClass::~AutomaticClass() = default;

std::wstring AutomaticClass::familyName() const { return L"Tapping/" + a_pipeClass->id(); }

AutomaticClass* AutomaticClass::instanceFor(pipingStandard::pipe::Class* p_pipeClass) {
  return ByPipeClass::Get_Instance(p_pipeClass);
}

bool AutomaticClass::acceptsMainPipeClass(PipeClass const* p_pipeClass) const {
  return p_pipeClass == a_pipeClass;
}

Tapping* AutomaticClass::newTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                    Key const& p_branch, hostkit::Doc&) const {
  return new AutomaticTapping(p_pipeEnd, p_point, p_branch, this);
}

bool AutomaticClass::acceptsBranchPipeClass(PipeClass const* p_pipeClass) const {
  return acceptsMainPipeClass(p_pipeClass);
}

Lengths AutomaticClass::lengths(double p_angle, Key const& p_main, Key const& p_branch) const {
  // clang-format off
  TW_ASSERT(fabs (p_angle) > on::Tolerance::Angle());
  // clang-format on
  // One angle for both: the cosine is even.
  double const l_angle = std::fabs(p_angle);
  double const l_cos = std::cos(l_angle);
  double const l_sin = std::sin(l_angle);
  actualOptions::Units::Length const& l_unit = actualOptions::Units::Get_LengthUnit();
  double const l_rb = a_pipeClass->get(p_branch).a_diameter.outsideD() / l_unit / 2.0;
  double const l_rm = a_pipeClass->get(p_main).a_diameter.outsideD() / l_unit / 2.0;
  // L puts the branch's end face just clear of the main tube. At distance L the face's centre is
  // L*sin above the main axis and its lowest edge |cos|*rb below that, so the edge lies exactly at
  // height rm. The division needs a non-zero sine, hence the assertion on the angle.
  double const l_L = (std::fabs(l_cos) * l_rb + l_rm) / l_sin;
  double l_L1 = l_rb * l_sin;
  double l_L2 = l_L1;
  // On the side the branch leans to, the main tube reaches as far as the end face, L*|cos| +
  // rb*sin; on the other side rb*sin covers the foot. With rm = 100, rb = 50 and 45 degrees, L =
  // 191.42, L1 = 35.36 and L2 = 170.71; at 135 degrees L1 and L2 change places.
  if (l_cos > 0)
    l_L2 += l_L * l_cos;
  else
    l_L1 -= l_L * l_cos;
  return Lengths(l_L, l_L1, l_L2);
}

Class::Angles const& AutomaticClass::angleTable(Key const&, Key const&) const {
  return AllowedAngles();
}

bool AutomaticClass::acceptsOnCircle(nominalSize::Circle const& p_pipeEnd,
                                     Key const& p_branch) const {
  // Equal keys pass: a branch may match the main key but not exceed it, as in acceptsKeys.
  return !(p_pipeEnd.a_nd < p_branch);
}

bool AutomaticClass::acceptsKeys(Key const& p_main, Key const& p_branch) const {
  return !(p_main < p_branch);
}

bool AutomaticClass::acceptsBranchKey(Key const&) const { return true; }

std::list<Class::Key> AutomaticClass::keys() const { return a_pipeClass->keys(); }

::component::Component* AutomaticClass::buildComponent(Key const& p_main, Key const& p_branch,
                                                       double p_angle, hostkit::Doc& p_doc) const {
  // An obtuse angle becomes its supplement, 135 degrees giving 45, so both share one component; an
  // angle within the tolerance above 90 degrees stays as it is. The caller has to swap the main
  // ends to match, as Class::createInDocument does with otherCC().
  double const l_angle =
      0.5 * ON_PI - p_angle < -on::Tolerance::Angle() ? ON_PI - p_angle : p_angle;
  // Same order as the circles in createComponent: both main ends, then the branch.
  std::list<Key> const l_keys = {p_main, p_main, p_branch};
  std::wstring const l_family = familyName();
  if (::component::Family::Has_Instance(l_family)) {
    ::component::Family const* const l_items = ::component::Family::Get_Instance(l_family);
    ::component::Family::AsterKey const l_key(Get_Aster(l_angle));
    if (l_items->has_item(l_keys, l_key))
      return l_items->get_item(::component::Family::ItemKey(l_keys, l_key));
  }
  return createComponent(p_main, p_branch, l_angle, p_doc, on::Uuid::Create());
}

namespace {

// What a generation made, taken back by a failure: the tubes, the shape file, the component.
struct Generated {
  hostkit::Doc& a_doc;
  std::list<CRhinoObject*> a_tubes;
  ::component::Component* a_component = nullptr;
  boost::filesystem::path a_shape;

  void discard() {
    for (CRhinoObject* const l_tube : a_tubes) a_doc.deleteObject(l_tube);
    a_tubes.clear();
    if (!a_shape.empty()) {
      boost::system::error_code l_error;
      // The error_code overload reports a failure without throwing, so the exception being handled
      // is not replaced and the component is still discarded.
      boost::filesystem::remove(a_shape, l_error);
    }
    // The family must forget the component before the delete, or it would keep a dangling pointer.
    if (a_component) {
      if (::component::Family* const l_family = a_component->get_family())
        l_family->erase_item(a_component);
      delete a_component;
      a_component = nullptr;
    }
  }
};

void selectTube(CRhinoObject* p_tube) {
  bool const l_status = p_tube->Select(true, true, true, false) != 0;
  TW_ASSERT(l_status);
}

}  // namespace

::component::Component* AutomaticClass::createComponent(Key const& p_main, Key const& p_branch,
                                                        double p_angle, hostkit::Doc& p_doc,
                                                        std::wstring const& p_id) const {
  Lengths const l_lengths = lengths(p_angle, p_main, p_branch);
  double const l_L1 = l_lengths.L1();
  double const l_L2 = l_lengths.L2();
  ON_3dPoint const l_origin(0, 0, 0);
  ON_3dVector const l_X(1, 0, 0), l_Y(0, 1, 0), l_Z(0, 0, 1);
  ON_3dVector const l_direction(std::cos(p_angle), std::sin(p_angle), 0);
  ON_3dPoint const l_P1 = l_origin - l_L1 * l_X;
  ON_3dPoint const l_P2 = l_origin + l_L2 * l_X;
  ON_3dPoint const l_P3 = l_origin + l_lengths.L() * l_direction;
  // The normals point out of the tapping: Z x Y gives -X at P1, Y x Z gives +X at P2, and the
  // branch end faces along its own direction.
  std::list<nominalSize::Circle> const l_circles = {
      nominalSize::Circle(ON_Plane(l_P1, l_Z, l_Y), p_main),
      nominalSize::Circle(ON_Plane(l_P2, l_Y, l_Z), p_main),
      nominalSize::Circle(ON_Plane(l_P3, l_direction), p_branch)};
  Generated l_made{p_doc, {}, nullptr, {}};
  try {
    // Stored in l_made at once, as the tubes are, so that a later throw in this block leaves it to
    // discard().
    l_made.a_component = new ::component::Component(::component::Family::Get_Instance(familyName()),
                                                    l_circles, p_doc.modelUnits(), p_id);
    l_made.a_component->set_automaticBuilder(TappingBuilder::instanceFor(a_pipeClass));
    l_made.a_component->add_stereotype(&extend::TappingComponent::Get());
    l_made.a_tubes.push_back(Pipe::addTube(nominalSize::Circle(ON_Plane(l_P1, l_P2 - l_P1), p_main),
                                           l_P1.DistanceTo(l_P2), *a_pipeClass));
    l_made.a_tubes.push_back(
        Pipe::addTube(nominalSize::Circle(ON_Plane(l_origin, l_P3 - l_origin), p_branch),
                      l_origin.DistanceTo(l_P3), *a_pipeClass));
    p_doc.unselectAll();
    for (CRhinoObject* const l_tube : l_made.a_tubes) selectTube(l_tube);
    // Noted before the export, so that a file left by an export that fails halfway is removed too.
    l_made.a_shape = tw::component::Model::FilePath(*l_made.a_component);
    tw::component::Model::Export(*l_made.a_component, p_doc, false);
    for (CRhinoObject* const l_tube : l_made.a_tubes) p_doc.deleteObject(l_tube);
    // Emptied at once: if saveCatalog throws, discard() must not delete the same tubes again,
    // while the component and the shape file are still undone.
    l_made.a_tubes.clear();
    tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
  } catch (hostkit::App::ScriptError& l_error) {
    l_made.discard();
    boost::property_tree::wptree l_data;
    l_data.put(L"pipe-class", a_pipeClass->id());
    // Caught by reference, so the context added here travels on with the bare throw.
    l_error.add_context(L"create-automatic-tapping", l_data);
    throw;
  } catch (...) {
    l_made.discard();
    throw;
  }
  return l_made.a_component;
}

// Fills both tables once: 45 and 90 degrees are given, 135 is added as the supplement of 45, and
// the radians follow as pi/4, pi/2 and 3*pi/4. 90 stays out of l_below because it is its own
// supplement.
void AutomaticClass::InitAngles() {
  AngleTables& l_tables = tables();
  if (l_tables.a_done) return;
  std::map<float, double>& l_degrees = l_tables.a_degrees;
  // clang-format off
  TW_ASSERT(l_degrees.empty());
  // clang-format on
  for (float const l_value : {45.f, 90.f}) l_degrees.emplace(l_value, l_value * ON_PI / 180.0);
  // clang-format off
  TW_ASSERT(l_degrees.empty() || l_degrees.begin()->first > 0);
  // clang-format on
  std::vector<float> l_below;
  for (auto const& l_entry : l_degrees)
    if (l_entry.first < 90.f) l_below.push_back(l_entry.first);
  for (float const l_value : l_below) {
    float const l_supplement = 180.f - l_value;
    l_degrees.emplace(l_supplement, l_supplement * ON_PI / 180.0);
  }
  for (auto const& l_entry : l_degrees) l_tables.a_radians.insert(l_entry.second);
  l_tables.a_done = true;
}

Class::Angles const& AutomaticClass::AllowedAngles() {
  static Angles const& s_radians = (InitAngles(), tables().a_radians);
  return s_radians;
}

boost::shared_ptr<aster::Aster> AutomaticClass::Get_Aster(double p_angle) {
  // Snapping to a table entry first makes the map's exact comparison of doubles reliable: 44.9 and
  // 45.1 degrees both become the entry pi/4 and find the same aster.
  double const l_angle = NearestAngle(p_angle, AllowedAngles());
  auto& l_cache = asters();
  auto const l_it = l_cache.find(l_angle);
  if (l_it != l_cache.end()) return l_it->second;
  aster::AxisList const l_sticks = {
      aster::Axis(ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)),
      aster::Axis(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)),
      aster::Axis(ON_3dPoint(0, 0, 0), ON_3dVector(std::cos(l_angle), std::sin(l_angle), 0))};
  std::vector<double> l_coordinates;
  std::pair<aster::Aster*, aster::CoordinateSystem*> const l_made =
      aster::create(l_sticks, l_coordinates, actualOptions::Units::Get_LengthUnit());
  // aster::create returns two raw pointers: the coordinate system is freed on leaving, while the
  // aster lives on in the cache and in the returned pointer.
  std::unique_ptr<aster::CoordinateSystem> const l_system(l_made.second);
  boost::shared_ptr<aster::Aster> const l_aster(l_made.first);
  l_cache.emplace(l_angle, l_aster);
  return l_aster;
}

}  // namespace tapping
}  // namespace tw
