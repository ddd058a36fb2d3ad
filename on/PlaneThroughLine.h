#pragma once
// on::PlaneThroughLine: a line together with a plane that contains it, chosen for a point, and
// the mapping between space and the 2-D coordinates of that plane (x along the line's tangent
// from its `from`, y across it). A chosen plane object never changes: every new choice makes a
// new one, so get_plane may hand it out and copies may share it.

#include <boost/shared_ptr.hpp>

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "on/Line.h"

namespace on {

class PlaneThroughLine {
 public:
  explicit PlaneThroughLine(Line const& p_line);
  // Copies the plane into a new object.
  PlaneThroughLine(PlaneThroughLine const& p_other);
  // Shares the other's plane object.
  PlaneThroughLine& operator=(PlaneThroughLine const& p_other);
  ~PlaneThroughLine();

  Line const& get_line() const { return a_line; }
  // Null before the first choice.
  boost::shared_ptr<ON_Plane const> get_plane() const { return a_plane; }

  // Chooses the plane through the line and P; returns (abscissa of P, distance of P from the
  // line), the second never negative.
  ON_2dPoint on3dto2d(ON_3dPoint const& p_point);
  // Chooses, among the planes through the line at multiples of the angular step (radians,
  // positive) around it from the reference plane's x axis, the one nearest to P (the earlier on
  // a tie) and returns the coordinates of P's projection on it, with y >= 0.
  ON_2dPoint on3dto2d(ON_3dPoint const& p_point, ON_Plane const& p_reference,
                      double const& p_angularStep);
  // from + x . xaxis + y . yaxis of the chosen plane; requires a chosen plane.
  ON_3dPoint on2dto3d(ON_2dPoint const& p_point) const;

  // Reverses the line and drops the plane.
  void swap();

 private:
  Line a_line;
  boost::shared_ptr<ON_Plane const> a_plane;
};

}  // namespace on
