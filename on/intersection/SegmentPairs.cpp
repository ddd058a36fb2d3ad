// The pairs of the 2-D segment's table: (Segment, Segment), which is not provided.

#include "common/core/TW_error.h"
#include "on/domain2d/Segment.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<Segment> Segment::a_ClassId(L"on::domain2d::Segment");

DomainPtr intersectPair(Ptr<Segment> const&, Ptr<Segment> const&) { TW_FAIL(); }

namespace {
struct SegmentPairsRegistration {
  SegmentPairsRegistration() { intersection_::registerPairs<Segment, Segment>(); }
} const l_segmentPairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
