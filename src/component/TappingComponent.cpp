/*
 * Recognises components with a straight run and a branch whose axis meets it, and groups them by
 * family name in tapping::ComponentClass objects. isSatisfiedBy makes the geometric test. onAdded
 * first brings the run ends into a fixed order, which can file the component again in its family,
 * and then adds it to its group; onRemoved takes it out and deletes a group left empty.
 */
#include "component/TappingComponent.h"

#include <iterator>

#include <settingskit/actualOptions.h>

#include "TappingBuilder.h"
#include "aster/Axis.h"
#include "common/core/TW_error.h"
#include "component/Family.h"
#include "hostkit/alert.h"
#include "on/CommonPerpendicular.h"
#include "tapping/ComponentClass.h"

namespace tw {
namespace extend {

namespace {

// The component tapping class of the family, null when it has none.
tapping::ComponentClass* classOf(std::wstring const& p_family) {
  auto const& l_classes = tapping::ComponentClass::FamilyRegistry::Get_Instances();
  auto const l_it = l_classes.find(p_family);
  return l_it == l_classes.end() ? nullptr : static_cast<tapping::ComponentClass*>(l_it->second);
}

// When the first and the last circle face the same side, the first two are exchanged and the
// component filed again under its new key.
void exchangeMainEnds(::component::Component* p) {
  ::component::Component::OriginCircles const l_old = p->get_originCircles();
  if (l_old.size() < 2) return;
  // With first normal (1,0,0) and last normal (0.5,0,0.87) the product is 0.5, so the ends are
  // exchanged; the new first normal (-1,0,0) gives -0.5. A perpendicular branch gives 0 and is
  // left alone.
  if (!(ON_DotProduct(l_old.front()->normal(), l_old.back()->normal()) > ON_ZERO_TOLERANCE)) return;
  ::component::Component::OriginCircles l_swapped = l_old;
  std::iter_swap(l_swapped.begin(), std::next(l_swapped.begin()));
  // The family finds its items by the key of their current circles: out, changed, in again.
  ::component::Family* const l_family = p->get_family();
  if (l_family) l_family->erase_item(p);
  p->set_originCircles(l_swapped);
  if (l_family) {
    try {
      l_family->add_item_(p);
    } catch (::component::ComponentAlreadyExisting const&) {
      // Another component already has the new key. The old circles are restored before filing
      // again, so the family ends up as it was, and the caller learns of the clash.
      p->set_originCircles(l_old);
      l_family->add_item_(p);
      throw;
    }
  }
  // One alert object is made on the first exchange and used for all later ones.
  static hostkit::HidableAlert* const s_alert = new hostkit::HidableAlert(
      L"The angle was greater than 90°. The two first circles have been swapped.");
  s_alert->show();
}

}  // namespace

TappingComponent::TappingComponent() : ::extend::Stereotype<::component::Component>(L"tapping") {}

TappingComponent::~TappingComponent() = default;

bool TappingComponent::isSatisfiedBy(::component::Component const* p) const {
  ::component::Component::Circles const& l_circles = p->get_circles();
  if (l_circles.size() != 3) return false;
  nominalSize::Circle const& l_c1 = *l_circles[0];
  nominalSize::Circle const& l_c2 = *l_circles[1];
  nominalSize::Circle const& l_c3 = *l_circles[2];
  // The first two circles are the ends of the run and need equal a_nd values; the third is the
  // branch.
  if (!(l_c1.a_nd == l_c2.a_nd)) return false;
  double const l_angleTolerance = actualOptions::Tolerance::Angle();
  // IsParallelTo returns 1 for the same direction, -1 for opposite ones and 0 otherwise. The run
  // ends must face away from each other, and the branch must not lie along the run.
  if (l_c1.normal().IsParallelTo(l_c2.normal(), l_angleTolerance) != -1) return false;
  if (l_c3.normal().IsParallelTo(l_c1.normal(), l_angleTolerance) != 0) return false;
  // clang-format off
  TW_ASSERT(!l_c2.normal().IsParallelTo (l_c3.normal(), l_angleTolerance));
  // clang-format on
  aster::Axis const l_run(l_c1.center(), l_c1.normal());
  aster::Axis const l_branch(l_c3.center(), l_c3.normal());
  boost::shared_ptr<on::CommonPerpendicular> const l_perpendicular =
      l_run.commonPerpendicular(l_branch);
  // H1 and H2 are the feet of the common perpendicular on the two axes. They coincide just when
  // the axes meet, so a branch set off sideways is refused.
  return (l_perpendicular->H2() - l_perpendicular->H1()).IsTiny(ON_ZERO_TOLERANCE);
}

void TappingComponent::onAdded(::component::Component* p) const {
  // Runs first, so the group receives the component with its final circle order; if it throws,
  // nothing is added.
  exchangeMainEnds(p);
  // Components with a TappingBuilder as automatic builder join no group.
  if (dynamic_cast<TappingBuilder const*>(p->get_automaticBuilder())) return;
  tapping::ComponentClass* l_class = classOf(p->get_name());
  if (!l_class) l_class = new tapping::ComponentClass(p->get_name());
  l_class->addComponent(p);
}

void TappingComponent::onRemoved(::component::Component* p) const {
  tapping::ComponentClass* const l_class = classOf(p->get_name());
  // A family may have no group, for example when its components were passed over in onAdded.
  if (!l_class) return;
  l_class->removeComponent(p);
  if (!l_class->hasComponents()) delete l_class;
}

}  // namespace extend
}  // namespace tw

namespace tw {
namespace extend {
namespace {
TappingComponent g_tapping;
}  // namespace
}  // namespace extend
}  // namespace tw
