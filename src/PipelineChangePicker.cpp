/*
 * Runs a two-stage point pick for a pipeline change, first a reference point and then a target.
 * The picker owns a Context with the objects concerned and a PickingData that maps points and
 * draws. Whether a_refPoint is set decides the stage, and both mapping and drawing branch on it.
 * After run succeeds, the caller uses prepare and then commit; the hooks here are mostly neutral
 * defaults.
 */
#include "PipelineChangePicker.h"

#include <utility>

#include <platform/host/selection_color.h>
#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "pick/DisplayPipeline.h"

namespace tw {

// ---- Context ----

PipelineChangePicker::Context::~Context() = default;
void PipelineChangePicker::Context::duplicateObjects(hostkit::Doc&) {}
void PipelineChangePicker::Context::refreshObjects(hostkit::Doc&) {}

// ---- PickingData ----

PipelineChangePicker::PickingData::~PickingData() = default;

// Returning none instead of a point refuses it, and onMouseMove then reports false.
boost::optional<ON_3dPoint> PipelineChangePicker::PickingData::mapPoint(ON_3dPoint const& p_point) {
  return p_point;
}

void PipelineChangePicker::PickingData::drawPreview(pick::DisplayPipeline&, ON_3dPoint const&) {}

void PipelineChangePicker::PickingData::drawChange(pick::DisplayPipeline&, ON_3dPoint const&,
                                                   ON_3dPoint const&) {}

void PipelineChangePicker::PickingData::set_context(Context* p_context) {
  TW_ASSERT(p_context);
  // The context may be set again only to the same object. It is not owned here.
  if (a_context) TW_ASSERT(a_context == p_context);
  a_context = p_context;
}

void PipelineChangePicker::PickingData::set_statusBarMessage(std::wstring const& p_text) {
  TW_ASSERT(a_statusBarMessage);
  *a_statusBarMessage = p_text;
  RhinoApp().SetStatusBarMessagePane(p_text.empty() ? nullptr : p_text.c_str());
}

// ---- PipelineChangePicker ----

PipelineChangePicker::PipelineChangePicker(hostkit::Doc& p_doc, std::unique_ptr<Context> p_context,
                                           std::unique_ptr<PickingData> p_pickingData)
    : pick::PointPicker(p_doc),
      a_context(std::move(p_context)),
      a_pickingData(std::move(p_pickingData)) {
  TW_ASSERT(a_context);
  TW_ASSERT(a_pickingData);
  // The picking data works on the picker's own members through these pointers, so it must not be
  // used after the picker is gone.
  a_pickingData->set_context(a_context.get());
  a_pickingData->a_point = &a_currentPoint;
  a_pickingData->a_abscissaSpec = &a_abscissaSpec;
  a_pickingData->a_statusBarMessage = &a_statusBarMessage;
}

PipelineChangePicker::~PipelineChangePicker() = default;

boost::optional<ON_3dPoint> PipelineChangePicker::mapped(ON_3dPoint const& p_point,
                                                         ON_Plane const& p_plane) {
  // The construction plane matters only once a reference exists.
  return a_refPoint ? a_pickingData->mapFromReference(p_point, *a_refPoint, p_plane)
                    : a_pickingData->mapPoint(p_point);
}

void PipelineChangePicker::drawDynamic(pick::DisplayPipeline& p_pipeline,
                                       ON_3dPoint const& p_point) {
  pick::PointPicker::drawDynamic(p_pipeline, p_point);
  if (!a_refPoint) {
    drawPreview(p_pipeline);
    return;
  }
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
  // drawChange reads the point from the getter and not from a parameter, so it has to be stored
  // first.
  getter().setCurrentPoint(p_point);
  drawChange(p_pipeline);
}

bool PipelineChangePicker::onMouseMove(ON_3dPoint const& p_point,
                                       ON_3dmConstructionPlane const& p_plane,
                                       pf::WindowPoint const*) {
  boost::optional<ON_3dPoint> const l_point = mapped(p_point, p_plane.m_plane);
  if (l_point) getter().setCurrentPoint(*l_point);
  return static_cast<bool>(l_point);
}

bool PipelineChangePicker::onAbscissa() {
  a_pickedPoint = getter().currentPoint();
  // The result is inverted: ending on the abscissa returns false, as onPoint does for a picked
  // point.
  return !endOnAbscissa();
}

bool PipelineChangePicker::onNumber() { return !endOnNumber(); }

bool PipelineChangePicker::onPoint() {
  // a_pickedPoint keeps the point as picked, and acceptReferencePoint uses that one. The mapped
  // point goes to the getter only.
  a_pickedPoint = getter().currentPoint();
  boost::optional<ON_3dPoint> const l_point = mapped(a_pickedPoint, plane());
  if (l_point) getter().setCurrentPoint(*l_point);
  return false;
}

void PipelineChangePicker::commit(hostkit::Doc&) {}

void PipelineChangePicker::prepare(hostkit::Doc& p_doc) {
  // Duplication comes first, so that the refresh can look up the objects as they stand afterwards.
  a_context->duplicateObjects(p_doc);
  a_context->refreshObjects(p_doc);
}

int PipelineChangePicker::run(wchar_t const* p_referencePrompt, wchar_t const* p_targetPrompt) {
  int const l_reference = pickUntilAccepted(p_referencePrompt);
  // Only 4, an accepted reference, leads on to the target pick. Other results go straight back to
  // the caller.
  if (l_reference != 4) return l_reference;
  return pick(p_targetPrompt);
}

void PipelineChangePicker::drawPreview(pick::DisplayPipeline& p_pipeline) {
  a_pickingData->drawPreview(p_pipeline, getter().currentPoint());
}

void PipelineChangePicker::drawChange(pick::DisplayPipeline& p_pipeline) {
  a_pickingData->drawChange(p_pipeline, refPoint(), getter().currentPoint());
}

bool PipelineChangePicker::acceptReferencePoint() {
  TW_ASSERT(a_refPoint == nullptr);
  a_refPoint.reset(new ON_3dPoint(a_pickedPoint));
  return true;
}

bool PipelineChangePicker::endOnAbscissa() { return false; }
bool PipelineChangePicker::endOnNumber() { return false; }

int PipelineChangePicker::pickUntilAccepted(wchar_t const* p_prompt) {
  if (p_prompt) setPrompt(p_prompt);
  // A reference set beforehand skips the first stage without asking the user.
  if (a_refPoint) return 4;
  for (;;) {
    switch (pick()) {
      case 0:
        return 0;
      case 2:
        // A number read as an abscissa along the line gave a point.
        if (!(a_abscissaSpec.is_enabled() && a_abscissaSpec.get_line())) return 2;
        [[fallthrough]];
      case 4:
        // An override that returns false makes the loop pick again; the base version accepts at
        // once.
        if (acceptReferencePoint()) return 4;
        break;
      default:
        TW_FAIL();
    }
  }
}

ON_3dPoint const& PipelineChangePicker::refPoint() const {
  TW_ASSERT(a_refPoint);
  return *a_refPoint;
}

}  // namespace tw
