/*
 * Lets a component be placed by picking a point, with its definition drawn as a preview. Each
 * mapped point is turned into a translation kept in the picking data; the preview and the final
 * insertion both read that one transform, so the instance lands where it was last drawn.
 * addComponent therefore has to come after a pick that has set the transform.
 */
#include "ComponentPositionPicker.h"

#include <platform/host/selection_color.h>

#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "hostkit/Doc.h"
#include "pick/DisplayPipeline.h"

namespace tw {

boost::optional<ON_3dPoint> ComponentPositionPicker::PickingData::mapFromReference(
    ON_3dPoint const& p_point, ON_3dPoint const&, ON_Plane const&) {
  // The offset is taken from the world origin: a pick at (2, 3, 0) moves the definition by (2, 3,
  // 0).
  a_xform.Translation(p_point - ON_3dPoint(0, 0, 0));
  ::component::Component const* const l_component = componentContext().a_component;
  set_statusBarMessage(l_component ? l_component->ndId() : std::wstring());
  return p_point;
}

void ComponentPositionPicker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline,
                                                      ON_3dPoint const&, ON_3dPoint const&) {
  Context const& l_context = componentContext();
  // Without a component or a definition nothing is previewed, but the point can still be picked.
  if (!l_context.a_component || !l_context.a_definition) return;
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
  p_pipeline.drawInstanceDefinition(l_context.a_definition, a_xform);
}

ComponentPositionPicker::ComponentPositionPicker(::component::Component const* p_component,
                                                 CRhinoInstanceDefinition const* p_definition,
                                                 hostkit::Doc& p_doc)
    : PipelineChangePicker(p_doc, std::make_unique<Context>(p_component, p_definition),
                           std::make_unique<PickingData>(p_doc)) {
  a_refPoint = std::make_unique<ON_3dPoint>(ON_3dPoint(0, 0, 0));
  setPrompt(L"position");
}

ComponentPositionPicker::~ComponentPositionPicker() = default;

CRhinoObject* ComponentPositionPicker::addComponent(hostkit::Doc& p_doc) {
  Context const& l_context = static_cast<Context const&>(context());
  TW_ASSERT(l_context.a_component);
  return component::Model::AddInstance(*l_context.a_component, p_doc,
                                       static_cast<PickingData&>(pickingData()).a_xform, true,
                                       p_doc.currentLayerIndex());
}

}  // namespace tw
