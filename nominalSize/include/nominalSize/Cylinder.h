#pragma once
// nominalSize::Cylinder: the cylinder that previews or represents a straight pipe: a base
// circle (centre, axis, size), the outside and inside diameters and the height, all in the
// caller's unit (model units).

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include <platform/on/circle.h>

#include "nominalSize/Circle.h"
#include "nominalSize/PipeDiameter.h"

namespace nominalSize {

class Cylinder {
 public:
  // The thickness of the diameter is not kept.
  Cylinder(Circle const& p_circle, GenericPipeDiameter<double> const& p_diameter,
           double const& p_height)
      : a_circle(p_circle),
        a_outsideD(p_diameter.outsideD()),
        a_insideD(p_diameter.insideD()),
        a_height(p_height) {}

  // The host cylinder on the circle's plane with radius outside diameter / 2 (the size of the
  // circle is not used) and the height.
  ON_Cylinder outCylinder() const;

  Circle a_circle;
  double a_outsideD;
  double a_insideD;
  double a_height;
};

}  // namespace nominalSize

namespace tree {
template <class T>
void put(boost::property_tree::wptree& p_tree, std::wstring const& p_prefix, T const& p);

// Writes "<prefix>.origin", ".direction" (points in the "[x, y, z]" form), ".outside-diameter",
// ".inside-diameter" and ".height".
template <>
void put<nominalSize::Cylinder>(boost::property_tree::wptree& p_tree, std::wstring const& p_prefix,
                                nominalSize::Cylinder const& p);
}  // namespace tree
