/*
 * Computes the region of a point from the current state of the solver. The coordinates give a
 * starting shape, whose kind depends on which of them have values and which intervals are open
 * upwards. The constraints that the graph lists for the point then cut it one after another.
 */
#include "constraint/geometry/Point2dVariable.h"

#include "constraint/geometry/GeometricConstraint.h"

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/BoundingBox.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Intersection.h"
#include "on/numbers.h"

#include <boost/make_shared.hpp>

namespace constraint {
namespace geometry {

namespace {

using on::domain2d::DomainPtr;

// The shape of one pair of coordinate intervals, x free.
DomainPtr pairShape(interval_::Interval const& p_x, interval_::Interval const& p_y) {
  double const xl = p_x.lower(), xu = p_x.upper(), yl = p_y.lower(), yu = p_y.upper();
  if (!on::isFiniteNumber(xl)) TW_FAIL();
  if (on::isFiniteNumber(xu)) {
    if (!on::isFiniteNumber(yl)) TW_FAIL();
    if (on::isFiniteNumber(yu))
      return boost::make_shared<on::domain2d::BoundingBox>(on::Interval(xl, xu),
                                                           on::Interval(yl, yu));
    // A strip open upwards needs some width: x in [0, 4] with y from 1 gives the corners (0, 1)
    // and (4, 1). One narrower than the tolerance becomes a half-line at the middle of x.
    if (xu - xl >= on::Tolerance::Absolute())
      return boost::make_shared<on::domain2d::ConvexInfinitePolyline>(
          ON_2dVector(0, 1), std::list<ON_2dPoint>{ON_2dPoint(xl, yl), ON_2dPoint(xu, yl)},
          ON_2dVector(0, 1));
    return boost::make_shared<on::domain2d::SemiLine>(ON_2dPoint((xl + xu) / 2, yl),
                                                      ON_2dVector(0, 1));
  }
  if (!on::isFiniteNumber(yl)) TW_FAIL();
  // Here x is open to the right, which is supported only when y is open upwards too.
  if (on::isFiniteNumber(yu)) TW_FAIL();
  return boost::make_shared<on::domain2d::ConvexInfinitePolyline>(
      ON_2dVector(1, 0), std::list<ON_2dPoint>{ON_2dPoint(xl, yl)}, ON_2dVector(0, 1));
}

// The shape of x pinned at p_x over one interval of y: a vertical segment (a point when the
// interval is narrower than the tolerance) or half-line.
DomainPtr verticalShape(double p_x, interval_::Interval const& p_y) {
  double const yl = p_y.lower(), yu = p_y.upper();
  if (!on::isFiniteNumber(yl)) TW_FAIL();
  if (on::isFiniteNumber(yu)) {
    if (yu - yl < on::Tolerance::Absolute())
      return boost::make_shared<on::domain2d::Point>(p_x, (yl + yu) / 2);
    return boost::make_shared<on::domain2d::Segment>(ON_2dPoint(p_x, yl), ON_2dPoint(p_x, yu));
  }
  return boost::make_shared<on::domain2d::SemiLine>(ON_2dPoint(p_x, yl), ON_2dVector(0, 1));
}

}  // namespace

Point2dVariable::Point2dVariable(continuous::DoubleVariablePtr const& p_x,
                                 continuous::DoubleVariablePtr const& p_y)
    : a_x(p_x), a_y(p_y) {}

Point2dVariable::~Point2dVariable() = default;

on::domain2d::DomainPtr Point2dVariable::domain() const {
  DomainPtr l_shape;
  // x is tested first, so y's value is read only when both are assigned; with x free, an assigned
  // y still enters through its domain. An empty domain leaves the shape null.
  if (!a_x->isAssigned()) {
    for (interval_::Interval const& l_x : a_x->domain())
      for (interval_::Interval const& l_y : a_y->domain()) l_shape = pairShape(l_x, l_y);
  } else if (!a_y->isAssigned()) {
    for (interval_::Interval const& l_y : a_y->domain()) l_shape = verticalShape(a_x->value(), l_y);
  } else {
    l_shape = boost::make_shared<on::domain2d::Point>(a_x->value(), a_y->value());
  }
  if (!a_graph) return l_shape;
  for (boost::shared_ptr<continuous::Constraint> const& l_constraint : a_graph->constraints(this)) {
    GeometricConstraint const* const l_lCstr =
        dynamic_cast<GeometricConstraint const*>(l_constraint.get());
    TW_ASSERT(l_lCstr);
    // A constraint with an unknown border is left out, so the region may be larger than the final
    // one; calling shape() on it would assert.
    if (!l_lCstr->borderIsAssigned()) continue;
    // Once empty, the region stays empty.
    if (!l_shape) return l_shape;
    // Intervals alone cannot express a slanted border: with x and y both in [2, 4] and x + y >= 6,
    // the square is cut down to the triangle (2, 4), (4, 2), (4, 4).
    l_shape = on::intersection_::intersect(l_shape, l_lCstr->shape());
  }
  return l_shape;
}

}  // namespace geometry
}  // namespace constraint
