#pragma once
// The pair routines of the 3-D family, one order per pair; each appends to the remainder lists
// of its own operands, in argument order. Callers use on::intersection_::Intersection.

#include <boost/shared_ptr.hpp>

#include "on/domain3d/Domain.h"

namespace on {
namespace domain3d {

class GenericLine;
class Point;

DomainPtr intersectPair(boost::shared_ptr<Point> const&, boost::shared_ptr<Point> const&,
                        Remainders&, Remainders&);
DomainPtr intersectPair(boost::shared_ptr<GenericLine> const&, boost::shared_ptr<Point> const&,
                        Remainders&, Remainders&);
DomainPtr intersectPair(boost::shared_ptr<GenericLine> const&,
                        boost::shared_ptr<GenericLine> const&, Remainders&, Remainders&);

}  // namespace domain3d
}  // namespace on
