/*
 * Draws through a viewport's display pipeline, with colour and line thickness set for the life of
 * a scope object. The scope's constructor sets them and its destructor puts back what was there
 * before, so scopes must end in the reverse order of their start. Earlier thicknesses wait on a
 * stack in the pipeline wrapper.
 */
#include "pick/DisplayPipeline.h"

#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"
#include "nominalSize/Units.h"
#include "on/PlaneThroughLine.h"
#include "pick/XDomainLine.h"

namespace pick {

DisplayPipeline::ColorScope::ColorScope(DisplayPipeline& p_pipeline, ON_Color p_color)
    : a_pipeline(p_pipeline), a_thickness(false) {
  a_pipeline.pipeline().PushObjectColor(p_color);
  a_pipeline.viewport().SetDrawColor(p_color);
}

DisplayPipeline::ColorScope::ColorScope(DisplayPipeline& p_pipeline, ON_Color p_color,
                                        int p_thickness)
    : ColorScope(p_pipeline, p_color) {
  // The delegated constructor has finished by now, so if this call throws, the destructor still
  // runs and takes the colour back.
  a_pipeline.pushCurveThickness(p_thickness);
  a_thickness = true;
}

DisplayPipeline::ColorScope::~ColorScope() {
  a_pipeline.pipeline().PopObjectColor();
  // The colour underneath is read by popping it and pushing it back: with red over black, red
  // goes, then black is read, restored and given to the viewport.
  ON_Color const l_before = a_pipeline.pipeline().PopObjectColor();
  a_pipeline.pipeline().PushObjectColor(l_before);
  a_pipeline.viewport().SetDrawColor(l_before);
  if (a_thickness && !a_pipeline.a_curveThicknesses.empty()) a_pipeline.popCurveThickness();
}

DisplayPipeline::DisplayPipeline(CRhinoViewport& p_viewPort)
    : a_pipeline(p_viewPort.DisplayPipeline()), a_viewport(&p_viewPort) {
  TW_ASSERT(p_viewPort.DisplayPipeline());
}

DisplayPipeline::~DisplayPipeline() = default;

void DisplayPipeline::pushCurveThickness(int p_thickness) {
  a_curveThicknesses.push_back(a_pipeline->CurveThickness());
  a_pipeline->SetCurveThickness(p_thickness);
}

void DisplayPipeline::popCurveThickness() {
  TW_ASSERT(!a_curveThicknesses.empty());
  a_pipeline->SetCurveThickness(a_curveThicknesses.back());
  a_curveThicknesses.pop_back();
}

void DisplayPipeline::drawXDomainLine(XDomainLine const& p_line) {
  on::Line const l_segment = p_line.subLine(p_line.a_domain.lower(), p_line.a_domain.upper());
  a_pipeline->DrawLine(l_segment.from(), l_segment.to());
}

void DisplayPipeline::drawInstanceDefinition(CRhinoInstanceDefinition const* p_definition,
                                             ON_Xform const& p_xform) {
  double const l_scale = nominalSize::Units::ON_UnitSystem2Length(p_definition->UnitSystem()) /
                         actualOptions::Units::Get_LengthUnit();
  // The scale acts before p_xform, so the translation in p_xform is not scaled. A centimetre
  // definition in a millimetre document is enlarged by 10.
  a_pipeline->DrawInstanceDefinition(*p_definition, p_xform * ON_Xform(l_scale));
}

void drawPlaneSegment(on::PlaneThroughLine const* const& p_plane, DisplayPipeline& p_pipeline,
                      ON_2dPoint const& p_start, ON_2dPoint const& p_end) {
  p_pipeline.pipeline().DrawLine(p_plane->on2dto3d(p_start), p_plane->on2dto3d(p_end));
}

}  // namespace pick
