#pragma once
// nominalSize::OppositeCircles: two facing ports of a component and the length of one unit of
// their coordinates. The circles are shared with their owner and never changed here.

#include <boost/shared_ptr.hpp>

#include "nominalSize/Circle.h"

namespace nominalSize {

class OppositeCircles {
 public:
  OppositeCircles(boost::shared_ptr<Circle const> p_first, boost::shared_ptr<Circle const> p_second,
                  Length const& p_unit)
      : a_first(p_first), a_second(p_second), a_unit(p_unit) {}

  // The distance between the centres times the unit.
  Length length() const { return a_first->center().DistanceTo(a_second->center()) * a_unit; }

  boost::shared_ptr<Circle const> a_first;
  boost::shared_ptr<Circle const> a_second;
  Length a_unit;
};

}  // namespace nominalSize
