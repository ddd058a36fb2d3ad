#pragma once
// The aster factory: the aster of an axis list (one axis per port, in port order), the
// coordinate system it is expressed in, and one coordinate per port.

#include <utility>
#include <vector>

#include <boost/units/quantity.hpp>
#include <boost/units/systems/si/length.hpp>

#include "aster/Aster.h"
#include "aster/Axis.h"
#include "aster/CoordinateSystem.h"

namespace aster {

// Measures the dimension of the list (AxisList::dimensions), builds the coordinate system and
// the aster of that dimension, and returns both, newly allocated and owned by the caller.
// p_coordinates is cleared first and gets, per axis, the signed distance of the port along its
// own branch (model units). p_unit is the length of one model unit; the aster's text is in
// metres whatever the unit. An empty list is the assertion "0"; the coordinate systems refuse
// axes they cannot express (their assertions, or on::Exception for a null direction). After a
// failure p_coordinates holds what was appended before it.
std::pair<Aster*, CoordinateSystem*> create(
    AxisList const& p_list, std::vector<double>& p_coordinates,
    boost::units::quantity<boost::units::si::length> const& p_unit);

}  // namespace aster
