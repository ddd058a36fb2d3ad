/*
 * Takes a dressed component whose parts have known placements and computes where the parts of a
 * variant go, so that they join in the same way. Origin and variant are paired by position in
 * their part lists, with the main part last in each. Starting from the main part, which stays in
 * place, the matcher follows the connections and sets each part against one already placed.
 * buildVariantInfo feeds it the origin's placements and packs the results into a new DressedInfo.
 */
#include "TransformationMatcher.h"

#include <cmath>
#include <iterator>
#include <utility>

#include <platform/on/plane.h>

#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "on/Tolerance.h"
#include "on/Xform.h"

namespace tw {

namespace {

// Rotations are compared at this bound per coefficient.
double const g_rotationBound = 1.0 / 4294967296.0;

dressing::ElementaryComponent const* elementary(dressing::Component const* p) {
  auto const* const l_elementary = dynamic_cast<dressing::ElementaryComponent const*>(p);
  TW_ASSERT(l_elementary);
  return l_elementary;
}

}  // namespace

TransformationMatcher::TransformationMatcher(dressing::CompositeComponent const& p_origin,
                                             dressing::CompositeComponent const& p_variant,
                                             Placements const& p_originMatrices)
    : a_origin(p_origin),
      a_variant(p_variant),
      a_originMain(nullptr),
      a_main(nullptr),
      a_originMatrices(p_originMatrices),
      a_remainingConnections(p_origin.a_connections) {
  TW_ASSERT(!a_origin.a_subs.empty());
  // variantOf walks the two lists side by side, and equal sizes keep it from running past the
  // variant's end.
  TW_ASSERT(a_origin.a_subs.size() == a_variant.a_subs.size());
  a_originMain = elementary(a_origin.a_subs.back().get());
  a_main = elementary(a_variant.a_subs.back().get());
  TW_ASSERT(a_originMain->a_isMain);
  TW_ASSERT(a_main->a_isMain);
}

ON_Xform TransformationMatcher::initialPlacement(aster::CoordinateSystem const& p_a,
                                                 aster::CoordinateSystem const& p_b,
                                                 ON_Xform const& p_m,
                                                 aster::CoordinateSystem const& p_c,
                                                 aster::CoordinateSystem const& p_d) {
  // The rightmost factor acts first: from the variant part to the origin part, then the origin's
  // placement, then from the origin main to the variant main.
  return p_d.transformFrom(p_c) * p_m * p_a.transformFrom(p_b);
}

dressing::ElementaryComponent const& TransformationMatcher::variantOf(
    dressing::Component const* p_origin) const {
  auto l_it = a_origin.a_subs.begin();
  auto const l_last = a_origin.a_subs.end();
  auto l_variant = a_variant.a_subs.begin();
  while (l_it != l_last && l_it->get() != p_origin) {
    ++l_it;
    ++l_variant;
  }
  TW_ASSERT(l_it != l_last);
  return *elementary(l_variant->get());
}

// Gives the transformation that seats the variant of p_to against the variant of p_from. The
// rotation comes from the origin's placement carried over to the variant, the position from making
// the two circle centres coincide. p_from must be the main part or one already placed, and p_to
// must not be the main part.
ON_Xform TransformationMatcher::matchConnection(End const& p_from, End const& p_to) const {
  dressing::ElementaryComponent const* const l_toComponent = elementary(p_to.first.get());
  TW_ASSERT(!l_toComponent->a_isMain);
  dressing::ElementaryComponent const& l_fromV = variantOf(p_from.first.get());
  dressing::ElementaryComponent const& l_toV = variantOf(p_to.first.get());
  auto const l_it = a_originMatrices.find(p_to.first.get());
  TW_ASSERT(l_it != a_originMatrices.end());
  ON_Xform const l_t0 = initialPlacement(l_toComponent->a_component->get_coordinateSystem(),
                                         l_toV.a_component->get_coordinateSystem(), l_it->second,
                                         a_originMain->a_component->get_coordinateSystem(),
                                         a_main->a_component->get_coordinateSystem());

  auto const l_fromCircle = l_fromV.a_component->get_circle(p_from.second);
  ON_3dPoint l_fromCentre = l_fromCircle->center();
  ON_3dVector l_fromNormal = l_fromCircle->normal();
  // A placed part's circle is still in its own coordinates and has to be moved; the main part's is
  // not, because the placements are relative to it.
  if (!elementary(p_from.first.get())->a_isMain) {
    auto const l_placed = a_computedTransformations.find(p_from.first.get());
    if (l_placed != a_computedTransformations.end()) {
      l_fromCentre = l_placed->second * l_fromCentre;
      l_fromNormal = l_placed->second * l_fromNormal;
    }
  }
  auto const l_toCircle = l_toV.a_component->get_circle(p_to.second);
  ON_3dPoint const l_toCentre = l_toCircle->center();
  ON_3dVector const l_toNormal = l_t0 * l_toCircle->normal();
  TW_ASSERT((l_toNormal + l_fromNormal).IsTiny());

  ON_Plane l_plane0 = ON_Plane::World_xy;
  l_plane0.SetOrigin(l_toCentre);
  ON_Plane l_plane1 = ON_Plane::World_xy;
  bool const l_status = l_plane1.Transform(l_t0);
  TW_ASSERT(l_status);
  // Replaces the translation of l_t0 and keeps its rotation: with no rotation, a centre at (10, 0,
  // 0) and a target at (0, 0, 5) give a shift of (-10, 0, 5).
  l_plane1.SetOrigin(l_fromCentre);
  ON_Xform l_result;
  l_result.Rotation(l_plane0, l_plane1);
  return l_result;
}

bool TransformationMatcher::sameTransformation(ON_Xform const& p_a, ON_Xform const& p_b,
                                               double p_tolerance) {
  for (int l_row = 0; l_row < 4; ++l_row)
    for (int l_column = 0; l_column < 4; ++l_column) {
      // The first three rows of the last column hold the translation, a length, and take the
      // caller's tolerance; the other coefficients take 2^-32.
      double const l_bound = l_column == 3 && l_row < 3 ? p_tolerance : g_rotationBound;
      // The negated test also fails on NaN, which a plain >= would let through.
      if (!(std::fabs(p_a.m_xform[l_row][l_column] - p_b.m_xform[l_row][l_column]) < l_bound))
        return false;
    }
  return true;
}

void TransformationMatcher::record(dressing::Component const* p_node,
                                   ON_Xform const& p_transformation) {
  auto const l_previousIt = a_computedTransformations.find(p_node);
  if (l_previousIt == a_computedTransformations.end()) {
    a_computedTransformations.emplace(p_node, p_transformation);
    return;
  }
  // In a closed loop of connections a part is reached twice; the first placement stays and the
  // second must agree with it.
  TW_ASSERT(sameTransformation(l_previousIt->second, p_transformation, on::Tolerance::Absolute()));
}

std::vector<ON_Xform> TransformationMatcher::computeTransformations() {
  // Connections that touch the main part go first, because the main part is never recorded and
  // placed() would not find it.
  dressing::CompositeComponent::Connections l_fromMain;
  for (auto l_it = a_remainingConnections.begin(); l_it != a_remainingConnections.end();) {
    if (l_it->first.first.get() == a_originMain || l_it->second.first.get() == a_originMain) {
      l_fromMain.push_back(*l_it);
      l_it = a_remainingConnections.erase(l_it);
    } else {
      ++l_it;
    }
  }
  for (auto const& l_c : l_fromMain) {
    if (l_c.first.first.get() == a_originMain) {
      record(l_c.second.first.get(), matchConnection(l_c.first, l_c.second));
    } else {
      TW_ASSERT(l_c.second.first.get() == a_originMain);
      record(l_c.first.first.get(), matchConnection(l_c.second, l_c.first));
    }
  }
  auto const placed = [this](End const& p) {
    return a_computedTransformations.count(p.first.get()) != 0;
  };
  while (!a_remainingConnections.empty()) {
    auto l_it = a_remainingConnections.begin();
    // With main-A, A-B and B-C, A is placed above, then B from A and C from B, whatever the order
    // of the list.
    while (l_it != a_remainingConnections.end() && !placed(l_it->first) && !placed(l_it->second))
      ++l_it;
    // Some end must be placed, or the remaining parts have no path to the main one and the loop
    // could not go on.
    TW_ASSERT(l_it != a_remainingConnections.end());
    if (placed(l_it->first))
      record(l_it->second.first.get(), matchConnection(l_it->first, l_it->second));
    else
      record(l_it->first.first.get(), matchConnection(l_it->second, l_it->first));
    a_remainingConnections.erase(l_it);
  }
  TW_ASSERT(a_remainingConnections.empty());
  std::vector<ON_Xform> l_result;
  // Stops before the last part, the main one, so the result has one entry fewer than a_subs.
  for (auto l_sub = a_origin.a_subs.begin(); std::next(l_sub) != a_origin.a_subs.end(); ++l_sub) {
    auto const l_it = a_computedTransformations.find(l_sub->get());
    TW_ASSERT(l_it != a_computedTransformations.end());
    l_result.push_back(l_it->second);
  }
  return l_result;
}

::component::DressedInfo buildVariantInfo(dressing::CompositeComponent const& p_origin,
                                          dressing::CompositeComponent const& p_variant,
                                          ::component::DressedInfo const& p_info) {
  // The main part has no dressing item: three parts go with two items.
  TW_ASSERT(p_origin.a_subs.size() == p_info.a_dressingItems.size() + 1);
  TransformationMatcher::Placements l_originMatrices;
  auto l_item = p_info.a_dressingItems.begin();
  for (auto l_sub = p_origin.a_subs.begin(); l_item != p_info.a_dressingItems.end();
       ++l_sub, ++l_item)
    l_originMatrices.emplace(l_sub->get(), l_item->a_transformation);
  TransformationMatcher l_matcher(p_origin, p_variant, l_originMatrices);
  std::vector<ON_Xform> const l_placements = l_matcher.computeTransformations();
  ::component::DressedInfo::DressingItems l_items;
  auto l_placement = l_placements.begin();
  for (auto l_it = p_variant.a_subs.begin(); l_placement != l_placements.end();
       ++l_it, ++l_placement) {
    dressing::ElementaryComponent const* const l_sub = elementary(l_it->get());
    TW_ASSERT(!l_sub->a_isMain);
    l_items.emplace_back(l_sub->a_component, *l_placement);
  }
  // The connections and a_freeCCs are carried over unchanged; the main component and the items
  // come from the variant.
  return ::component::DressedInfo(elementary(p_variant.a_subs.back().get())->a_component, l_items,
                                  p_info.a_connections, p_info.a_freeCCs);
}

}  // namespace tw
