/*
 * Draws the preview of one straight segment, as points and a line or as a cylinder, depending on
 * the current draw mode.
 */
#include "PipeSegmentDrawer.h"

#include <memory>

#include <platform/rhino.h>

#include "Pipe.h"
#include "PipelineDrawMode.h"
#include "pick/DisplayPipeline.h"

namespace tw {

void PipeSegmentDrawer::draw(ON_3dPoint const& p_from, ON_3dPoint const& p_to) const {
  CRhinoDisplayPipeline& l_pipeline = a_display.pipeline();
  switch (pipeline::drawMode()) {
    case Axes:
      l_pipeline.DrawPoint(p_from);
      l_pipeline.DrawPoint(p_to);
      l_pipeline.DrawLine(p_from, p_to);
      break;
    case PipesAndBents:
      // When previewCylinder returns null, nothing is drawn for this segment.
      if (std::unique_ptr<ON_Cylinder> const l_cylinder{Pipe::previewCylinder(p_from, p_to, a_key)})
        l_pipeline.DrawCylinder(*l_cylinder);
      break;
    default:
      break;
  }
}

}  // namespace tw
