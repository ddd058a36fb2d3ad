// The pairs of the 2-D point's table: (Point, Point), which is not provided.

#include "common/core/TW_error.h"
#include "on/domain2d/Point.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<Point> Point::a_ClassId(L"on::domain2d::Point");

DomainPtr intersectPair(Ptr<Point> const&, Ptr<Point> const&) { TW_FAIL(); }

namespace {
struct PointPairsRegistration {
  PointPairsRegistration() { intersection_::registerPairs<Point, Point>(); }
} const l_pointPairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
