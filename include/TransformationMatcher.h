#pragma once
// tw::TransformationMatcher: the placements of the parts of one variant of a dressed component,
// relative to the variant's main component. The group's placements are carried over through
// the parts' aster coordinate systems (rotations), then each part is moved so that its joined
// circle meets the circle it is joined to, walking the joints from the main component; joints
// that close a loop must agree.
//
// Corresponding parts of the origin composite and of the variant have the same position in
// their lists of parts; the last part of each is its main component.

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <platform/on/xform.h>

#include "component/dressing/Component.h"

namespace aster {
class CoordinateSystem;
}
namespace component {
class DressedInfo;
}

namespace tw {

class TransformationMatcher {
 public:
  typedef dressing::CompositeComponent::CircleRef End;
  // By origin part (identity).
  typedef std::map<dressing::Component const*, ON_Xform> Placements;

  // Both last parts must be main parts (assertions "a_originMain->a_isMain",
  // "a_main->a_isMain"); p_originMatrices: the origin description's placement of each origin
  // dressing part.
  TransformationMatcher(dressing::CompositeComponent const& p_origin,
                        dressing::CompositeComponent const& p_variant,
                        Placements const& p_originMatrices);

  // D.transformFrom(C) x M x A.transformFrom(B): the rotation that carries the origin part's
  // placement over to the variant part (A, B: the origin's and the variant's part systems;
  // C, D: their main components' systems).
  static ON_Xform initialPlacement(aster::CoordinateSystem const& p_a,
                                   aster::CoordinateSystem const& p_b, ON_Xform const& p_m,
                                   aster::CoordinateSystem const& p_c,
                                   aster::CoordinateSystem const& p_d);
  // The placement of the variant part of p_to: the carried-over rotation, then the translation
  // that brings its circle's centre onto the circle of p_from (placed as computed so far).
  // Assertions: "!l_toComponent->a_isMain", "l_it != l_last" (a part not of the origin),
  // "l_it != a_originMatrices.end()", "(l_toNormal + l_fromNormal).IsTiny()" (circles that do
  // not face each other), "l_status" (a plane that cannot be transformed).
  ON_Xform matchConnection(End const& p_from, End const& p_to) const;
  // Stores the part's placement, or checks it against the one stored: rotations within 2^-32
  // per coefficient, translations within the absolute tolerance (assertion "sameTransformation
  // (l_previousIt->second, p_transformation)").
  void record(dressing::Component const* p_node, ON_Xform const& p_transformation);
  // The placements of the variant's dressing parts in part order (assertions
  // "l_c.second.a_component == a_originMain", "l_it != a_remainingConnections.end()" for a
  // joint the walk from the main part cannot reach, "l_it != a_computedTransformations.end()").
  std::vector<ON_Xform> computeTransformations();

  // Whether the two placements agree: rotation coefficients within 2^-32, translations within
  // the tolerance.
  static bool sameTransformation(ON_Xform const& p_a, ON_Xform const& p_b, double p_tolerance);

 private:
  // The variant part at the position of the origin part.
  dressing::ElementaryComponent const& variantOf(dressing::Component const* p_origin) const;

  dressing::CompositeComponent const& a_origin;
  dressing::CompositeComponent const& a_variant;
  dressing::ElementaryComponent const* a_originMain;
  dressing::ElementaryComponent const* a_main;
  Placements a_originMatrices;
  Placements a_computedTransformations;
  dressing::CompositeComponent::Connections a_remainingConnections;
};

// The dressed description of the variant: its main component, its dressing parts placed by a
// TransformationMatcher over the origin tree, the origin description's joints and free circles
// (assertion "!l_sub->a_isMain" for a main part among the dressing parts).
::component::DressedInfo buildVariantInfo(dressing::CompositeComponent const& p_origin,
                                          dressing::CompositeComponent const& p_variant,
                                          ::component::DressedInfo const& p_info);

}  // namespace tw
