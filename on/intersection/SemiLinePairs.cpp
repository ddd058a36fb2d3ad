// The pairs of the 2-D half-line's table: (SemiLine, SemiLine), which is not provided.

#include "common/core/TW_error.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<SemiLine> SemiLine::a_ClassId(L"on::domain2d::SemiLine");

DomainPtr intersectPair(Ptr<SemiLine> const&, Ptr<SemiLine> const&) { TW_FAIL(); }

namespace {
struct SemiLinePairsRegistration {
  SemiLinePairsRegistration() { intersection_::registerPairs<SemiLine, SemiLine>(); }
} const l_semiLinePairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
