#pragma once
// tw::FreeAnglesEndPlugger: the end plugger of any bend angle of a curvature class (free angles):
// one elbow where the axes meet, or a turn at the end towards a vertex on the target axis chosen
// among the abscissae where both elbows fit. Made by the polyline's factory only.

#include "PplEndPlugger.h"

namespace tw {

class FreeAnglesEndPlugger : public PplEndPlugger {
 public:
  // The start direction or the last direction (one of them), the free length of the last
  // segment (null: none). PlugImpossible when no arrangement exists.
  FreeAnglesEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                       ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                       ON_3dVector const* p_lastDirection, double const* p_freeLength,
                       hostkit::Doc& p_doc);
};

}  // namespace tw
