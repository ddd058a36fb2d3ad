/*
 * Builds tapping components for one pipe class, where a branch leaves a main run at an angle. A
 * request comes as three sizes plus an aster, or as three circles that are first turned into
 * these. The family named by the builder's id is searched first, and on a miss the pipe class's
 * AutomaticClass makes the component. In the size triples the first two places hold the main size
 * and the last the branch, so the code reads front() and back().
 */
#include "TappingBuilder.h"

#include <cmath>
#include <iterator>

#include <settingskit/actualOptions.h>

#include "aster/Aster2.h"
#include "common/core/TW_error.h"
#include "component/Family.h"
#include "on/Uuid.h"
#include "on/numbers.h"
#include "pipe/Class.h"
#include "tapping/AutomaticClass.h"

namespace tw {

namespace {

std::wstring builderName(pipingStandard::pipe::Class* p_pipeClass) {
  return L"Tapping/" + p_pipeClass->id();
}

}  // namespace

TappingBuilder::TappingBuilder(pipingStandard::pipe::Class* p_pipeClass)
    : ::component::Builder(builderName(p_pipeClass)), ByPipeClass(p_pipeClass) {}

TappingBuilder::~TappingBuilder() = default;

TappingBuilder const* TappingBuilder::instanceFor(pipingStandard::pipe::Class* p_pipeClass) {
  return ByPipeClass::Get_Instance(p_pipeClass);
}

double TappingBuilder::angleOf(boost::shared_ptr<aster::Aster> const& p_aster) {
  aster::Aster2 const* const l_aster = dynamic_cast<aster::Aster2 const*>(p_aster.get());
  // clang-format off
  TW_ASSERT(l_aster);
  // clang-format on
  aster::Aster2::Branches const& l_sticks = l_aster->get_branches();
  // clang-format off
  TW_ASSERT(l_sticks.size() == 3);
  // clang-format on
  ON_2dVector const& l_main = l_sticks[1].direction;
  ON_2dVector const& l_branch = l_sticks[2].direction;
  // The dot product equals the cosine only if both directions have unit length: (1, 0) and (0.5,
  // 0.866) give 0.5, so 60 degrees, in radians.
  return on::clampedAcos(l_main.x * l_branch.x + l_main.y * l_branch.y);
}

::component::Component* TappingBuilder::build(Nds const& p_nds,
                                              boost::shared_ptr<aster::Aster> const& p_aster,
                                              hostkit::Doc& p_doc, bool* p_built,
                                              std::wstring const& p_name) const {
  std::wstring const& l_family = id();
  if (::component::Family::Has_Instance(l_family)) {
    ::component::Family* const l_items = ::component::Family::Get_Instance(l_family);
    ::component::Family::AsterKey const l_key(p_aster);
    if (l_items->has_item(p_nds, l_key)) {
      // The out flag is optional; false tells the caller that the component already existed.
      if (p_built) *p_built = false;
      return l_items->get_item(::component::Family::ItemKey(p_nds, l_key));
    }
  }
  if (p_built) *p_built = true;
  double const l_angle = angleOf(p_aster);
  return tapping::AutomaticClass::instanceFor(pipeClass())
      ->createComponent(p_nds.front(), p_nds.back(), l_angle, p_doc, p_name);
}

std::vector<double> TappingBuilder::coordinates(
    Nds const& p_nds, boost::shared_ptr<aster::Aster> const& p_aster) const {
  double const l_angle = angleOf(p_aster);
  tapping::Lengths const l_lengths = tapping::AutomaticClass::instanceFor(pipeClass())
                                         ->lengths(l_angle, p_nds.front(), p_nds.back());
  return {l_lengths.L1(), l_lengths.L2(), l_lengths.L()};
}

void TappingBuilder::buildAll(hostkit::Doc& p_doc) const {
  tapping::AutomaticClass const* const l_class = tapping::AutomaticClass::instanceFor(pipeClass());
  // clang-format off
  TW_ASSERT(l_class);
  // clang-format on
  std::list<nominalSize::Key> const l_keys = l_class->keys();
  // The tolerance keeps a right angle whose stored value lies slightly above pi/2 after rounding.
  double const l_right = 0.5 * ON_PI + actualOptions::Tolerance::Angle();
  // The main starts at the branch's own position, so with keys in ascending order the branch is
  // never larger than the main; three keys give six pairs.
  for (auto l_branch = l_keys.begin(); l_branch != l_keys.end(); ++l_branch)
    for (auto l_main = l_branch; l_main != l_keys.end(); ++l_main)
      for (double const l_angle : l_class->angleTable(*l_main, *l_branch))
        // A larger angle is the component of its supplement, seen from the other end.
        if (l_angle <= l_right)
          l_class->createComponent(*l_main, *l_branch, l_angle, p_doc, on::Uuid::Create());
}

std::list<TappingBuilder::Nds> TappingBuilder::availableKeys(
    boost::shared_ptr<aster::Aster> const&, std::set<nominalSize::Key> const& p_keys) const {
  std::list<Nds> l_lists;
  pipingStandard::pipe::Class const* const l_class = pipeClass();
  for (auto l_main = p_keys.begin(); l_main != p_keys.end(); ++l_main) {
    if (!l_class->has(*l_main)) continue;
    // The range ends just past the main itself, so equal sizes are included: for sizes A < B the
    // list is AAA, BBA, BBB.
    for (auto l_branch = p_keys.begin(); l_branch != std::next(l_main); ++l_branch)
      if (l_class->has(*l_branch)) l_lists.push_back(Nds{*l_main, *l_main, *l_branch});
  }
  return l_lists;
}

::component::Component* TappingBuilder::buildFromCircles(
    std::list<nominalSize::Circle> const& p_circles, hostkit::Doc& p_doc, bool* p_built,
    std::wstring const& p_name) const {
  // clang-format off
  TW_ASSERT(p_circles.size() == 3);
  // clang-format on
  auto l_it = p_circles.begin();
  nominalSize::Circle const& l_first = *l_it;
  ON_3dVector const l_u = l_first.normal();
  ON_3dPoint const l_O1 = l_first.center();
  double const l_angleTol = actualOptions::Tolerance::Angle();
  nominalSize::Key const l_mainND = l_first.a_nd;
  ++l_it;
  // clang-format off
  TW_ASSERT(l_mainND == l_it->a_nd);
  // A result of -1 means opposite directions. The two main ends must face away from each other,
  // and the first normal must point away from the second centre, so the circles have to come in
  // the order main, main, branch.
  TW_ASSERT(l_u.IsParallelTo (l_it->normal(), l_angleTol) == -1);
  TW_ASSERT(l_u.IsParallelTo (l_it->center() - l_O1, l_angleTol) == -1);
  // clang-format on
  nominalSize::Key const l_outlet = l_it->a_nd;
  ++l_it;
  // The absolute value folds the angle into 0 to 90 degrees, so it does not matter which main end
  // came first: a dot product of -0.5 gives 60 degrees, not 120.
  double const l_angle = on::clampedAcos(std::fabs(ON_DotProduct(l_u, l_it->normal())));
  Nds const l_keys = {l_mainND, l_outlet, l_it->a_nd};
  return build(l_keys, tapping::AutomaticClass::Get_Aster(l_angle), p_doc, p_built, p_name);
}

}  // namespace tw
