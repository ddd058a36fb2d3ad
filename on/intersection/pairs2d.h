#pragma once
// The pair routines of the 2-D family, one order per pair: the first operand is of the class
// that owns the table, the dispatch exchanges operands given the other way round. Callers use
// on::intersection_::intersect, not these.

#include <boost/shared_ptr.hpp>

#include "on/domain2d/Domain.h"

namespace on {
namespace domain2d {

class BoundingBox;
class ConvexInfinitePolyline;
class ConvexPolygon;
class HalfPlane;
class Line;
class Point;
class Segment;
class SemiLine;

template <class T>
using Ptr = boost::shared_ptr<T>;

DomainPtr intersectPair(Ptr<BoundingBox> const&, Ptr<BoundingBox> const&);

DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const&, Ptr<Line> const&);
DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const&, Ptr<HalfPlane> const&);
DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const&, Ptr<ConvexInfinitePolyline> const&);

DomainPtr intersectPair(Ptr<ConvexPolygon> const&, Ptr<Line> const&);
DomainPtr intersectPair(Ptr<ConvexPolygon> const&, Ptr<HalfPlane> const&);
DomainPtr intersectPair(Ptr<ConvexPolygon> const&, Ptr<ConvexPolygon> const&);

DomainPtr intersectPair(Ptr<HalfPlane> const&, Ptr<SemiLine> const&);
DomainPtr intersectPair(Ptr<HalfPlane> const&, Ptr<Segment> const&);
DomainPtr intersectPair(Ptr<HalfPlane> const&, Ptr<Point> const&);
DomainPtr intersectPair(Ptr<HalfPlane> const&, Ptr<BoundingBox> const&);
DomainPtr intersectPair(Ptr<HalfPlane> const&, Ptr<HalfPlane> const&);

DomainPtr intersectPair(Ptr<Segment> const&, Ptr<Segment> const&);

DomainPtr intersectPair(Ptr<Line> const&, Ptr<SemiLine> const&);
DomainPtr intersectPair(Ptr<Line> const&, Ptr<Segment> const&);
DomainPtr intersectPair(Ptr<Line> const&, Ptr<Point> const&);
DomainPtr intersectPair(Ptr<Line> const&, Ptr<BoundingBox> const&);
DomainPtr intersectPair(Ptr<Line> const&, Ptr<Line> const&);

DomainPtr intersectPair(Ptr<Point> const&, Ptr<Point> const&);

DomainPtr intersectPair(Ptr<SemiLine> const&, Ptr<SemiLine> const&);

}  // namespace domain2d
}  // namespace on
