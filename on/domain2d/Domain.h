#pragma once
// The 2-D shape domains: regions of the plane that can tell the distance from a point, move a
// point onto themselves, and be intersected pairwise through the dispatch of
// on/intersection/Intersection.h. Domains never change after construction and are held by
// boost::shared_ptr; an intersection is a new domain, one of its operands itself, or null.

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "on/Domain.h"
#include "on/intersection/Intersectable.h"

namespace on {
namespace domain2d {

class Domain : public on::Domain<2> {
 public:
  virtual ~Domain() = default;
  // Moves p to the nearest point of the domain and returns the distance it moved (0 for a
  // point of the domain, which is left unchanged).
  virtual double closestPoint(ON_2dPoint& p_point) const = 0;
};

}  // namespace domain2d

namespace intersection_ {

// The interface of the 2-D family.
template <>
class Intersectable<0, domain2d::Domain> : public virtual domain2d::Domain {
 public:
  typedef Intersectable Interface;
  typedef ClassId<Intersectable> ClassIdType;
  static constexpr bool WithRemainders = false;

  // closestPoint on a copy of the point: the caller's point never moves.
  virtual double distanceTo(ON_2dPoint const& p_point) const {
    ON_2dPoint l_copy(p_point);
    return closestPoint(l_copy);
  }
  // The class id of the object's concrete class.
  virtual ClassIdType const* get_ClassId() const = 0;

 protected:
  Intersectable() = default;
};

}  // namespace intersection_

namespace domain2d {

typedef intersection_::Intersectable<0, Domain> Intersectable;
typedef boost::shared_ptr<Intersectable> DomainPtr;

}  // namespace domain2d
}  // namespace on
