/*
 * Delegates line queries to the stored equation and adds the tolerance test that decides whether a
 * point or segment lies on the line.
 */
#include "on/domain2d/Line.h"

#include <cmath>

#include "on/Tolerance.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"

namespace on {
namespace domain2d {

bool Line::contains(ON_2dPoint const& p_point) const {
  return std::fabs(a_equation.equationAt(p_point)) < Tolerance::Absolute();
}

bool Line::contains(Segment const& p_segment) const {
  // Testing the ends is enough: the equation varies linearly along the segment, so its absolute
  // value in between cannot exceed the larger end value.
  return contains(p_segment.first) && contains(p_segment.second);
}

std::unique_ptr<ON_2dPoint> Line::cross(Segment const& p_segment) const {
  return a_equation.cross(static_cast<Segment2d const&>(p_segment));
}

std::unique_ptr<ON_2dPoint> Line::cross(SemiLine const& p_semiLine) const {
  return a_equation.cross(static_cast<on::SemiLine<2> const&>(p_semiLine));
}

double Line::closestPoint(ON_2dPoint& p_point) const { return a_equation.projectOn(p_point); }

}  // namespace domain2d
}  // namespace on
