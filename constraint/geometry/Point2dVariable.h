#pragma once
// A point of the plane whose coordinates are continuous solver variables, and the half-plane and
// line constraints on it. Each constraint narrows the coordinates through the continuous graph
// and, joined to the point, cuts the point's exact region (domain) as a convex 2-D shape.
// The caller adds the point to the graph of its coordinates (Graph::addVariable).

#include "constraint/continuous/DoubleConstOrVariable.h"

#include "on/domain2d/Domain.h"

#include <boost/noncopyable.hpp>

namespace constraint {
namespace geometry {

class Point2dVariable : public continuous::Variable, private boost::noncopyable {
 public:
  Point2dVariable(continuous::DoubleVariablePtr const& p_x,
                  continuous::DoubleVariablePtr const& p_y);
  ~Point2dVariable() override;

  // The region, computed anew at each call: the coordinates' shape cut by every geometric
  // constraint whose border is known; null when it is empty (an empty region stays empty).
  // Only finite lower bounds are represented: regions unbounded towards -x or -y assert.
  // When a coordinate holds several intervals, the shape of the last pair is used.
  on::domain2d::DomainPtr domain() const;

  continuous::DoubleVariablePtr const& x() const { return a_x; }
  continuous::DoubleVariablePtr const& y() const { return a_y; }

 private:
  continuous::DoubleVariablePtr a_x;
  continuous::DoubleVariablePtr a_y;
};

}  // namespace geometry
}  // namespace constraint
