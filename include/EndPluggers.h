#pragma once
// The two end pluggers, made by the polyline's factory only. Each takes the start direction or
// the last direction (one of them) and the free length of the last segment (null: none), and
// throws PlugImpossible when no arrangement exists.
//
//   FreeAnglesEndPlugger    any bend angle of a curvature class: one elbow where the axes meet,
//                           or a turn at the end towards a vertex on the target axis chosen
//                           among the abscissae where both elbows fit.
//   LockedAnglesEndPlugger  the angles of the class's angle catalogue for the target's size:
//                           two elbows between parallel axes, one or two where they meet, two
//                           between skew axes; without an elbow class, no arrangement at all.

#include "PplEndPlugger.h"

namespace tw {

class FreeAnglesEndPlugger : public PplEndPlugger {
 public:
  FreeAnglesEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                       ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                       ON_3dVector const* p_lastDirection, double const* p_freeLength,
                       hostkit::Doc& p_doc);
};

class LockedAnglesEndPlugger : public PplEndPlugger {
 public:
  LockedAnglesEndPlugger(ON_3dVector const* p_u1, PipelineVertex& p_lastVertex,
                         ConnectionCircle const& p_target, ClassCell const& p_elbowClass,
                         ON_3dVector const* p_lastDirection, double const* p_freeLength,
                         hostkit::Doc& p_doc);
};

}  // namespace tw
