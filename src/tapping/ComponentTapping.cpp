/*
 * Draws a tapping whose branch is a component. The component's instance definition is drawn at a
 * placement computed afresh from the tapping's current point and directions.
 */
#include "tapping/ComponentTapping.h"

#include <platform/rhino.h>

#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "pick/DisplayPipeline.h"

namespace tw {
namespace tapping {

ComponentTapping::ComponentTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point,
                                   Key const& p_nd, Class const* p_class,
                                   ::component::Component const* p_component,
                                   CRhinoInstanceDefinition const* p_definition)
    : Tapping(p_pipeEnd, p_point, p_nd, p_class),
      a_component(p_component),
      a_definition(p_definition) {}

ComponentTapping::~ComponentTapping() = default;

ON_Xform ComponentTapping::placement() const {
  aster::CoordinateSystem2 const* const l_cs =
      dynamic_cast<aster::CoordinateSystem2 const*>(&a_component->get_coordinateSystem());
  // The cast has to succeed, since the source plane below is read from a CoordinateSystem2.
  TW_ASSERT(l_cs);
  ON_Xform l_xform;
  // Carries the component's own plane onto one at the tapping point, with its x axis against the
  // main direction and its y axis on the branch side.
  l_xform.Rotation(l_cs->a_plane, ON_Plane(point(), -mainDirection(), direction()));
  return l_xform;
}

void ComponentTapping::draw(pick::DisplayPipeline& p_display) {
  p_display.drawInstanceDefinition(a_definition, placement());
}

}  // namespace tapping
}  // namespace tw
