/*
 * Maps points between space and a plane held on a line. Either form of on3dto2d first chooses and
 * stores a plane, then returns coordinates in it; on2dto3d uses the most recently stored plane, so
 * a choice must come before it. Converting another point replaces the plane, and coordinates
 * obtained earlier then no longer belong to it.
 */
#include "on/PlaneThroughLine.h"

#include <cmath>
#include <list>

#include "common/core/TW_error.h"

namespace on {

namespace {

ON_Plane planeFromFrame(ON_3dPoint const& p_origin, ON_3dVector const& p_x,
                        ON_3dVector const& p_y) {
  ON_Plane l_plane;
  l_plane.CreateFromFrame(p_origin, p_x, p_y);
  return l_plane;
}

}  // namespace

PlaneThroughLine::PlaneThroughLine(Line const& p_line) : a_line(p_line) {}

PlaneThroughLine::PlaneThroughLine(PlaneThroughLine const& p_other)
    : a_line(p_other.a_line),
      a_plane(p_other.a_plane ? boost::shared_ptr<ON_Plane const>(new ON_Plane(*p_other.a_plane))
                              : boost::shared_ptr<ON_Plane const>()) {}

PlaneThroughLine& PlaneThroughLine::operator=(PlaneThroughLine const& p_other) {
  a_line = p_other.a_line;
  a_plane = p_other.a_plane;
  return *this;
}

PlaneThroughLine::~PlaneThroughLine() = default;

ON_2dPoint PlaneThroughLine::on3dto2d(ON_3dPoint const& p_point) {
  ON_3dVector const& l_t = a_line.tangent();
  ON_3dVector const l_v = p_point - a_line.from();
  double const l_a = l_t * l_v;
  // Removing the part along the tangent leaves the perpendicular offset, whose length must be read
  // before it is unitized. For a line along x from the origin, (3, 4, 0) gives l_a = 3, l_b = 4
  // and a y axis of (0, 1, 0).
  ON_3dVector l_w = l_v - l_a * l_t;
  double const l_b = l_w.Length();
  l_w.Unitize();  // a point on the line leaves w null
  a_plane.reset(new ON_Plane(planeFromFrame(a_line.from(), l_t, l_w)));
  return ON_2dPoint(l_a, l_b);
}

ON_2dPoint PlaneThroughLine::on3dto2d(ON_3dPoint const& p_point, ON_Plane const& p_reference,
                                      double const& p_angularStep) {
  // A step that is not positive would never complete the turn.
  TW_ASSERT(p_angularStep > 0.);
  double const l_fullTurn = 6.283185307179586;
  std::list<ON_Plane> l_allowedPlanes;
  for (int l_k = 0;; ++l_k) {
    // Multiplying by the index avoids the rounding drift of repeated addition. A step of pi/2
    // gives four candidates, at 0, 1, 2 and 3 steps; the fourth multiple reaches the full turn and
    // is left out.
    double const l_theta = l_k * p_angularStep;
    if (!(l_theta < l_fullTurn)) break;
    ON_3dVector const l_u =
        std::cos(l_theta) * p_reference.xaxis + std::sin(l_theta) * p_reference.yaxis;
    l_allowedPlanes.push_back(planeFromFrame(a_line.from(), a_line.tangent(), l_u));
  }
  TW_ASSERT(!l_allowedPlanes.empty());
  auto l_best = l_allowedPlanes.begin();
  double l_bestDistance = std::fabs(l_best->DistanceTo(p_point));
  for (auto l_it = std::next(l_allowedPlanes.begin()); l_it != l_allowedPlanes.end(); ++l_it) {
    double const l_distance = std::fabs(l_it->DistanceTo(p_point));
    // The strict comparison keeps the earlier candidate on a tie, which matters because half a
    // turn apart the candidates describe the same plane with opposite y axes.
    if (l_distance < l_bestDistance) {
      l_bestDistance = l_distance;
      l_best = l_it;
    }
  }
  ON_Plane l_plane = *l_best;
  ON_3dVector const l_f = l_plane.ClosestPointTo(p_point) - l_plane.origin;
  double const l_x = l_f * l_plane.xaxis;
  double l_y = l_f * l_plane.yaxis;
  // Negating both the coordinate and its axis leaves the point in space unchanged: y = -2 becomes
  // 2 along the reversed axis, so on2dto3d still returns the projection.
  if (l_y < 0.) {
    l_y = -l_y;
    l_plane = planeFromFrame(l_plane.origin, l_plane.xaxis, -l_plane.yaxis);
  }
  a_plane.reset(new ON_Plane(l_plane));
  return ON_2dPoint(l_x, l_y);
}

ON_3dPoint PlaneThroughLine::on2dto3d(ON_2dPoint const& p_point) const {
  TW_ASSERT(a_plane);
  return a_line.from() + p_point.x * a_plane->xaxis + p_point.y * a_plane->yaxis;
}

void PlaneThroughLine::swap() {
  a_line.swap();
  // The stored x axis follows the old tangent, so a new plane must be chosen before on2dto3d is
  // used again.
  a_plane.reset();
}

}  // namespace on
