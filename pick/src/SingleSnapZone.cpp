/*
 * Pairs a domain with the tools that act on it, and records how two such zones overlap: their
 * common part and what is left of each.
 */
#include "pick/SingleSnapZone.h"

#include "common/core/TW_error.h"
#include "on/intersection/Intersection.h"

namespace pick {

SingleSnapZone::IntersectionImpl::IntersectionImpl(ZoneDomain const& p1, ZoneDomain const& p2) {
  on::intersection_::Intersection const l_record(p1, p2);
  TW_ASSERT(*p1 != *p2);
  a_common = l_record.get_intersection();
  // Zones that do not meet get a record with no common part and empty remainders, so callers test
  // common() first.
  if (a_common) {
    a_firstRemainders = l_record.get_firstRemainders();
    a_secondRemainders = l_record.get_secondRemainders();
  }
}

SingleSnapZone::IntersectionImpl::~IntersectionImpl() = default;

Intersection::Impl* SingleSnapZone::IntersectionImpl::clone() const {
  return new IntersectionImpl(*this);
}

// The common part is the same from either side, so swapping the remainders is enough to view the
// record from the second zone.
void SingleSnapZone::IntersectionImpl::reverse() { a_firstRemainders.swap(a_secondRemainders); }

SingleSnapZone::SingleSnapZone(on::domain3d::Intersectable* p_domain, SnapToolPtr const& p_tool)
    : std::pair<ZoneDomain, SnapTools>(ZoneDomain(p_domain), SnapTools{p_tool}) {}

SingleSnapZone::SingleSnapZone(ZoneDomain const& p_domain, SnapTools const& p_tools)
    : std::pair<ZoneDomain, SnapTools>(p_domain, p_tools) {}

SingleSnapZone::~SingleSnapZone() = default;

Intersection::Impl* SingleSnapZone::intersect(boost::shared_ptr<SnapZone> p_other) const {
  SingleSnapZonePtr const l_other = boost::dynamic_pointer_cast<SingleSnapZone>(p_other);
  TW_ASSERT(l_other);
  return new IntersectionImpl(first, l_other->first);
}

}  // namespace pick
