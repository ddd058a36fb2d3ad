/*
 * Recognises two-ended components whose axis bends with equal legs, and groups them by family name
 * in elbow::ComponentClass objects. isSatisfiedBy makes the geometric test, onAdded and onRemoved
 * keep the group of a family in step with its components, and angle reads the bend from the circle
 * normals. No pointer to a group is kept here: each call finds it again in the registry by family
 * name.
 */
#include "component/ElbowComponent.h"

#include <algorithm>
#include <cmath>

#include <settingskit/actualOptions.h>

#include "aster/Aster2.h"
#include "common/core/TW_error.h"
#include "elbow/ComponentClass.h"

namespace tw {
namespace extend {

namespace {
typedef elbow::ComponentClass::Extension::FamilyRegistry FamilyRegistry;

// Built while the library loads.
ElbowComponent const g_elbowComponent;

elbow::ComponentClass* classOf(std::wstring const& p_family) {
  auto const& l_classes = FamilyRegistry::Get_Instances();
  auto const l_it = l_classes.find(p_family);
  return l_it == l_classes.end() ? nullptr : static_cast<elbow::ComponentClass*>(l_it->second);
}
}  // namespace

ElbowComponent::ElbowComponent() : ::extend::Stereotype<::component::Component>(L"elbow") {}

ElbowComponent::~ElbowComponent() = default;

bool ElbowComponent::isSatisfiedBy(::component::Component const* p) const {
  if (p->get_circles().size() != 2 || p->get_sortedNds().size() != 1) return false;
  if (p->get_aster()->get_dim() != 2) return false;
  aster::Aster2 const* const l = dynamic_cast<aster::Aster2 const*>(p->get_aster().get());
  // Dimension 2 was checked above, so the cast is expected to hold from here on.
  TW_ASSERT(l);
  aster::Aster2::Branches const& l_sticks = l->get_branches();
  TW_ASSERT(l_sticks.size() == 2);
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  // Both branches have to start from one point; otherwise there is no common corner to bend
  // around.
  if (!(l_sticks[0].origin - l_sticks[1].origin).IsTiny(l_tolerance)) return false;
  std::vector<double> const& p_coordinates = p->get_coordinatesInAster();
  TW_ASSERT(p_coordinates.size() == 2);
  // Equal coordinates on the two branches mean legs of equal length: 50 and 50 pass, 50 and 60 do
  // not.
  return std::fabs(p_coordinates[0] - p_coordinates[1]) < l_tolerance;
}

void ElbowComponent::onAdded(::component::Component* p) const {
  elbow::ComponentClass* l_class = classOf(p->get_name());
  if (!l_class) l_class = new elbow::ComponentClass(p->get_name());
  l_class->addComponent(p);
}

void ElbowComponent::onRemoved(::component::Component* p) const {
  elbow::ComponentClass* const l_class = classOf(p->get_name());
  if (!l_class) return;
  l_class->removeComponent(p);
  if (!l_class->hasComponents()) delete l_class;
}

double ElbowComponent::angle(::component::Component const* p) const {
  // clang-format off
  TW_ASSERT(p->owns_stereotype (this));
  // clang-format on
  ON_3dVector const a = p->get_circles().front()->normal();
  ON_3dVector const b = p->get_circles().back()->normal();
  // The sign is turned so that a straight piece gives 0: normals (1,0,0) and (-1,0,0) have the
  // product -1, and acos(1) is 0. Perpendicular normals give pi/2. The clamp keeps a product such
  // as 1.0000000002 from making acos return NaN.
  return std::acos(std::max(-1.0, std::min(1.0, -ON_DotProduct(a, b))));
}

}  // namespace extend
}  // namespace tw
