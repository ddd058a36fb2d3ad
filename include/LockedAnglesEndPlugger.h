#pragma once
// tw::LockedAnglesEndPlugger: the end plugger of the bend angles of the class's angle catalogue for
// the target's size: two elbows between parallel axes, one or two where they meet, two between skew
// axes. Made by the polyline's factory only.

#include "PplEndPlugger.h"

namespace tw {

class LockedAnglesEndPlugger : public PplEndPlugger {
 public:
  // The start direction or the last direction (one of them), the free length of the last
  // segment (null: none). PlugImpossible when no arrangement exists.
  LockedAnglesEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                         ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                         ON_3dVector const* p_lastDirection, double const* p_freeLength,
                         hostkit::Doc& p_doc);
};

}  // namespace tw
