/*
 * Chooses and builds the object that joins the end of a polyline to a connection circle.
 * endPluggerTo collects the known directions and the free length, and makeEndPlugger picks the
 * kind with free or locked angles. The result is a raw pointer made with new, or null when there
 * is no direction to start from.
 */
#include <cmath>
#include <memory>

#include "ConnectionCircle.h"
#include "EndPluggers.h"
#include "common/core/TW_error.h"
#include "elbow/CurvatureClass.h"
#include "on/Tolerance.h"
#include "on/unitize.h"
#include "pipeline/Polyline.h"

namespace tw {
namespace pipeline {

PplEndPlugger* Polyline::endPluggerTo(bool p_imposedStart, ConnectionCircle const& p_target,
                                      hostkit::Doc& p_doc) {
  ON_3dVector const* l_start = p_imposedStart ? &a_lastDirection.value() : nullptr;
  // These locals end with the function, so a plugger may use the pointers to them only while it is
  // being constructed.
  std::unique_ptr<ON_3dVector> l_towards;
  std::unique_ptr<ON_3dVector> l_lastDirection;
  std::unique_ptr<double> l_freeLength;
  if (size() >= 2) {
    l_lastDirection = std::make_unique<ON_3dVector>(a_lastDirection.value());
    l_freeLength = std::make_unique<double>(a_freeLength.value());
    // clang-format off
    TW_ASSERT(fabs (l_lastDirection->Length() - 1.) < ON_ZERO_TOLERANCE);
    // clang-format on
  }
  // A free first vertex: the first leg leaves it straight towards the target.
  if (!l_start && !l_lastDirection && size() == 1) {
    ON_3dVector const l_leg = p_target.circle.center() - lastPoint();
    // A vertex on the centre of the circle gives no direction to unitize.
    if (l_leg.IsTiny(on::Tolerance::Absolute())) return nullptr;
    l_towards = std::make_unique<ON_3dVector>(on::unitize(l_leg));
    l_start = l_towards.get();
  }
  // Only an empty polyline without an imposed start gets here.
  if (!l_start && !l_lastDirection) return nullptr;
  return makeEndPlugger(*this, l_start, *a_lastVertex.value(), p_target, a_elbowClass,
                        l_lastDirection.get(), l_freeLength.get(), p_doc);
}

PplEndPlugger* Polyline::makeEndPlugger(
    Polyline const& p_polyline, ON_3dVector const* p_start, Vertex& p_lastVertex,
    ConnectionCircle const& p_target,
    deducedVariable::v<pipingStandard::elbow::Class*> const& p_elbowClass,
    ON_3dVector const* p_lastDirection, double const* p_freeLength, hostkit::Doc& p_doc) {
  // Free angles need a curvature class as well; with another elbow class, or none, the cast gives
  // null and the angles are locked.
  if (p_polyline.a_freeAngles.value() &&
      dynamic_cast<pipingStandard::elbow::CurvatureClass*>(p_elbowClass.value()))
    return new FreeAnglesEndPlugger(p_start, p_lastVertex, p_target, p_elbowClass, p_lastDirection,
                                    p_freeLength, p_doc);
  // The locked kind gets 0 where no free length is known, while the free kind is handed the null
  // pointer.
  double const l_free = p_freeLength ? *p_freeLength : 0.;
  return new LockedAnglesEndPlugger(p_start, p_lastVertex, p_target, p_elbowClass, p_lastDirection,
                                    &l_free, p_doc);
}

}  // namespace pipeline
}  // namespace tw
