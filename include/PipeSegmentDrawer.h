#pragma once
// tw::PipeSegmentDrawer: what snap tools, pluggers and the polyline draw the pipeline being
// picked with: the display pipeline of the dynamic draw (elbows and tappings draw themselves
// into it) and the size of the pipe. Lives for one draw; keeps a reference to the pipeline.

#include <platform/on/point.h>

#include "nominalSize/Key.h"

namespace pick {
class DisplayPipeline;
}

namespace tw {

class PipeSegmentDrawer {
 public:
  PipeSegmentDrawer(pick::DisplayPipeline& p_display, nominalSize::Key const& p_key)
      : a_display(p_display), a_key(p_key) {}

  // The pipe from one point to the other by the pipelines' draw mode: Axes, the two points and
  // the line between them; PipesAndBents, the preview cylinder of the size (nothing when the
  // points coincide within the absolute tolerance); nothing in any other mode.
  void draw(ON_3dPoint const& p_from, ON_3dPoint const& p_to) const;

  pick::DisplayPipeline& display() const { return a_display; }
  nominalSize::Key const& key() const { return a_key; }

 private:
  pick::DisplayPipeline& a_display;
  nominalSize::Key a_key;
};

}  // namespace tw
