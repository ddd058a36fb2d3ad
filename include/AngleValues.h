#pragma once
// The "angle" catalogue: the bend angles offered to the designer, degrees (float) to radians
// (double), one for the whole process, empty at load. The elbow classes offer it for every size.

#include <map>
#include <set>

#include "nominalSize/Catalog.h"

namespace tw {

typedef std::map<float, double> AngleMap;
typedef nominalSize::Catalog<AngleMap> AngleCatalog;

// The process-wide catalogue (its map and prefered list live as long as the process).
AngleCatalog* angleCatalog();

// Replaces every entry by the angles of the set, each x as x * pi / 180 radians (multiplied
// first); the prefered list is left as it is.
void setAngleValues(std::set<float> const& p_angles);
// The degree values of the catalogue.
std::set<float> getAngleValues();

}  // namespace tw
