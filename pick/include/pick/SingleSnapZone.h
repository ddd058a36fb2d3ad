#pragma once
// The one kind of snap zone: a point, line, half-line or segment and the set of tools acting on
// it. The tool set is ordered by when the tools were made; that order only breaks ties.

#include <set>
#include <utility>

#include "on/domain3d/Domain.h"
#include "pick/SnapZone.h"

namespace pick {

typedef on::domain3d::DomainPtr ZoneDomain;
typedef std::set<SnapToolPtr, SnapToolOrder> SnapTools;

class SingleSnapZone : public SnapZone, public std::pair<ZoneDomain, SnapTools> {
 public:
  // The record of two zones' domains: the common part (empty when they do not meet) and the
  // pieces of each outside the other (both empty when they do not meet).
  class IntersectionImpl : public Intersection::Impl {
   public:
    // Equal domains are refused ("*p1 != *p2"): the partition merges them first.
    IntersectionImpl(ZoneDomain const& p1, ZoneDomain const& p2);
    IntersectionImpl(IntersectionImpl const&) = default;
    IntersectionImpl& operator=(IntersectionImpl const&) = default;
    ~IntersectionImpl() override;
    Intersection::Impl* clone() const override;
    void reverse() override;

    ZoneDomain const& common() const { return a_common; }
    on::domain3d::Remainders const& firstRemainders() const { return a_firstRemainders; }
    on::domain3d::Remainders const& secondRemainders() const { return a_secondRemainders; }

   private:
    on::domain3d::Remainders a_firstRemainders;
    on::domain3d::Remainders a_secondRemainders;
    ZoneDomain a_common;
  };

  // Takes ownership of the domain; one tool.
  SingleSnapZone(on::domain3d::Intersectable* p_domain, SnapToolPtr const& p_tool);
  SingleSnapZone(ZoneDomain const& p_domain, SnapTools const& p_tools);
  ~SingleSnapZone() override;

  ZoneDomain domain() const { return first; }
  SnapTools const& tools() const { return second; }
  SnapTools& tools() { return second; }

  // The other zone must be a SingleSnapZone.
  Intersection::Impl* intersect(boost::shared_ptr<SnapZone> p_other) const override;
};

typedef boost::shared_ptr<SingleSnapZone> SingleSnapZonePtr;

}  // namespace pick
