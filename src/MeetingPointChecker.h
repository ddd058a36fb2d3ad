#pragma once
// The arrangement of one elbow where the two axes of an end plugger meet: its vertex on the
// first axis at the meeting point, determined (no pick needed). Shared by the free-angles and
// locked-angles pluggers.

#include "PplEndPlugger.h"

namespace tw {
namespace plugger {

typedef PplEndPlugger::PipelineVertex PipelineVertex;
typedef PplEndPlugger::ClassCell ClassCell;
typedef PplEndPlugger::Snap Snap;

class MeetingPointChecker : public PplEndPlugger::CheckerNVertices<1> {
 public:
  // The vertex at the abscissa h1 of the meeting point along the first axis.
  MeetingPointChecker(aster::Axis const& p_axis1, aster::Axis const& p_axis2,
                      PipelineVertex& p_endVertex, ClassCell const& p_cell, double p_h1,
                      hostkit::Doc& p_doc, nominalSize::Key const& p_key)
      : CheckerNVertices<1>(p_axis1, p_axis2, p_endVertex, p_cell, p_doc, p_key) {
    a_vertices[0].set_x(p_h1);
  }

  bool hasSolution() override { return true; }
  bool isDetermined() const override { return true; }
  void collectSnaps(std::list<Snap*>& p_snaps) override {
    p_snaps.push_back(snapPoint(a_vertices[0].a_point, true));
  }
  bool locate(ON_3dPoint const& p_point, bool& p_onFirstAxis) override {
    p_onFirstAxis = true;
    return a_vertices[0].isAt(p_point);
  }
  // The point must be the vertex.
  void setFromPoint(ON_3dPoint const& p_point, bool) override {
    TW_ASSERT(a_vertices[0].isAt(p_point));
    setDefault();
  }
  void setDefault() override {}
  std::list<ON_3dPoint> vertexPoints() const override { return {a_vertices[0].a_point}; }
};

}  // namespace plugger
}  // namespace tw
