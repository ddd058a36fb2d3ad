// The pairs of the 3-D point's table: (Point, Point).

#include "on/Tolerance.h"
#include "on/domain3d/Point.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs3d.h"

namespace on {
namespace domain3d {

intersection_::C_ClassId<Point> Point::a_ClassId(L"on::domain3d::Point");

// Points within the tolerance give the first operand itself; no remainders either way.
DomainPtr intersectPair(boost::shared_ptr<Point> const& p1, boost::shared_ptr<Point> const& p2,
                        Remainders&, Remainders&) {
  if ((p1->get_impl() - p2->get_impl()).IsTiny(Tolerance::Absolute())) return p1;
  return DomainPtr();
}

namespace {
struct Point3dPairsRegistration {
  Point3dPairsRegistration() { intersection_::registerPairs<Point, Point>(); }
} const l_point3dPairsRegistration;
}  // namespace

}  // namespace domain3d
}  // namespace on
