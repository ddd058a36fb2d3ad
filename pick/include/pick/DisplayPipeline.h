#pragma once
// The drawing context of one dynamic draw: the view's host display pipeline with a stack of
// curve thicknesses and scoped colours, the domain of an abscissa line and block definitions
// drawn at the model's unit. Colour scopes end in reverse order of their start.

#include <deque>

#include <platform/rhino.h>

namespace on {
class PlaneThroughLine;
}

namespace pick {

class XDomainLine;

class DisplayPipeline {
 public:
  // Sets a colour (and a curve thickness) for its lifetime.
  class ColorScope {
   public:
    ColorScope(DisplayPipeline& p_pipeline, ON_Color p_color);
    ColorScope(DisplayPipeline& p_pipeline, ON_Color p_color, int p_thickness);
    ColorScope(ColorScope const&) = delete;
    ColorScope& operator=(ColorScope const&) = delete;
    // Restores the colour in force before the scope, and the thickness when it set one.
    ~ColorScope();

   private:
    DisplayPipeline& a_pipeline;
    bool a_thickness;
  };

  // The view's pipeline must exist ("p_viewPort.DisplayPipeline()").
  explicit DisplayPipeline(CRhinoViewport& p_viewPort);
  DisplayPipeline(DisplayPipeline const&) = delete;
  DisplayPipeline& operator=(DisplayPipeline const&) = delete;
  // Saved thicknesses are not restored.
  ~DisplayPipeline();

  void pushCurveThickness(int p_thickness);
  // "!a_curveThicknesses.empty()" with nothing pushed.
  void popCurveThickness();
  // The segment of the line over its domain, in the colour and thickness in force.
  void drawXDomainLine(XDomainLine const& p_line);
  // The definition under the transform times a uniform scale about the origin from the
  // definition's unit to the model's length unit.
  void drawInstanceDefinition(CRhinoInstanceDefinition const* p_definition,
                              ON_Xform const& p_xform);

  CRhinoDisplayPipeline& pipeline() { return *a_pipeline; }
  CRhinoViewport& viewport() { return *a_viewport; }

 private:
  CRhinoDisplayPipeline* a_pipeline;
  CRhinoViewport* a_viewport;
  std::deque<int> a_curveThicknesses;
};

// The segment between two points given in the plane's two-dimensional coordinates, drawn in the
// colour and thickness in force.
void drawPlaneSegment(on::PlaneThroughLine const* const& p_plane, DisplayPipeline& p_pipeline,
                      ON_2dPoint const& p_start, ON_2dPoint const& p_end);

}  // namespace pick
