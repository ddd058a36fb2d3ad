/*
 * Places an elbow at the point where its two axis lines meet and gets the cosine of its angle from
 * the two directions.
 */
#include "common/core/TW_error.h"
#include "elbow/Elbow.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "on/unitize.h"

namespace pipingStandard {
namespace elbow {

namespace {
template <class T>
deducedVariable::fos<T> settable(T const& p) {
  return deducedVariable::fos<T>(deducedVariable::newSetted(p));
}
}  // namespace

Position::Position(deducedVariable::v<ON_3dPoint> const& p_vertex,
                   deducedVariable::v<ON_3dVector> const& p_firstDirection,
                   deducedVariable::v<ON_3dVector> const& p_secondDirection)
    : a_vertex(p_vertex.impl()),
      a_firstDirection(p_firstDirection.impl()),
      a_secondDirection(p_secondDirection.impl()) {}

// The directions are kept at the length they came with, so meetingPoint and cosAngle each unitize
// them for themselves.
Position::Position(ON_3dPoint const& p_p1, ON_3dVector const& p_d1, ON_3dPoint const& p_p2,
                   ON_3dVector const& p_d2)
    : a_vertex(settable(meetingPoint(p_p1, p_d1, p_p2, p_d2))),
      a_firstDirection(settable(p_d1)),
      a_secondDirection(settable(p_d2)) {}

ON_3dPoint meetingPoint(ON_3dPoint const& p_p1, ON_3dVector const& p_d1, ON_3dPoint const& p_p2,
                        ON_3dVector const& p_d2) {
  // With a unit direction h1 is a distance along the first line: (0,0,0) along (2,0,0) and (5,1,0)
  // along (0,3,0) give h1 = 5 and the point (5,0,0). The assertion demands that the lines meet
  // within the absolute tolerance.
  ON_3dVector const l_d1 = on::unitize(p_d1);
  on::CommonPerpendicular const l_cp(p_p1, l_d1, p_p2, on::unitize(p_d2));
  // clang-format off
  TW_ASSERT(l_cp.isTiny (on::Tolerance::Absolute()));
  // clang-format on
  return p_p1 + l_cp.h1() * l_d1;
}

double Elbow::cosAngle() const {
  // Unitizing keeps lengths out of the result: (2,0,0) and (3,0,0) give 1, not 6.
  return on::unitize(firstDirection()) * on::unitize(secondDirection());
}

}  // namespace elbow
}  // namespace pipingStandard
