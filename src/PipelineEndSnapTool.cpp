/*
 * Draws the feedback for a snapped pipeline end, using the tool's key and Rhino's tracking color,
 * under a color scope that lasts for the whole call.
 */
#include "PipelineEndSnapTool.h"

#include <platform/rhino.h>

#include "PipeSegmentDrawer.h"
#include "pick/DisplayPipeline.h"

namespace tw {

void PipelineEndSnapTool::draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                  RhinoApp().AppSettings().TrackingColor());
  drawFeedback(PipeSegmentDrawer(p_pipeline, *a_key));
}

}  // namespace tw
