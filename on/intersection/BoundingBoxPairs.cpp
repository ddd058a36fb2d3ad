// The pairs of the box's table: (BoundingBox, BoundingBox); two boxes are never intersected.

#include "common/core/TW_error.h"
#include "on/domain2d/BoundingBox.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<BoundingBox> BoundingBox::a_ClassId(L"on::domain2d::BoundingBox");

DomainPtr intersectPair(Ptr<BoundingBox> const&, Ptr<BoundingBox> const&) { TW_FAIL(); }

namespace {
struct BoundingBoxPairsRegistration {
  BoundingBoxPairsRegistration() { intersection_::registerPairs<BoundingBox, BoundingBox>(); }
} const l_boundingBoxPairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
