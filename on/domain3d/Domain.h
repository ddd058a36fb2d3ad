#pragma once
// The 3-D shape domains. Varieties are a point, a line or a plane with their dimension; the
// intersectable varieties (points and the line pieces: segments and half-lines) also take part in
// the 3-D intersection family, whose result carries, besides the intersection, each operand's
// remainders: the pieces of that operand outside the intersection. Domains are held by
// boost::shared_ptr and never change after construction.

#include <list>

#include <boost/shared_ptr.hpp>

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "on/Domain.h"
#include "on/Line.h"
#include "on/intersection/Intersectable.h"

namespace on {

// A class with two interfaces as bases.
template <class A, class B>
class multiInterface2 : public A, public B {};

namespace domain3d {

template <class T>
class Domain;

template <>
class Domain<void> : public on::Domain<3> {
 public:
  virtual ~Domain();
  // False unless the other object is of the same class; then the typed comparison.
  virtual bool operator==(Domain const& p_other) const = 0;
  bool operator!=(Domain const& p_other) const { return !(*this == p_other); }
};

template <class T>
class Variety;

template <>
class Variety<void> : public virtual Domain<void> {
 public:
  virtual short dim() const = 0;
  // The host's default point, a default line and the host's default plane unless the class
  // overrides the one that fits it.
  virtual ON_3dPoint point() const;
  virtual on::Line line() const;
  virtual ON_Plane plane() const;
};

template <int N, class T>
class IntersectableVariety;

}  // namespace domain3d

namespace intersection_ {

template <>
class Intersectable<1, domain3d::Domain<void>> : public virtual domain3d::Domain<void> {
 public:
  typedef ClassId<domain3d::IntersectableVariety<1, void>> ClassIdType;

  // Moves p to the nearest point of the domain and returns the distance it moved.
  virtual double closestPoint(ON_3dPoint& p_point) const = 0;
  virtual double distanceTo(ON_3dPoint const& p_point) const = 0;
  virtual ClassIdType const* get_ClassId() const = 0;

 protected:
  Intersectable() = default;
};

}  // namespace intersection_

namespace domain3d {

// The interface of the 3-D intersection family.
template <>
class IntersectableVariety<1, void>
    : public multiInterface2<intersection_::Intersectable<1, Domain<void>>, Variety<void>> {
 public:
  typedef IntersectableVariety Interface;
  static constexpr bool WithRemainders = true;
};

typedef IntersectableVariety<1, void> Intersectable;
typedef boost::shared_ptr<Intersectable> DomainPtr;
typedef std::list<DomainPtr> Remainders;

}  // namespace domain3d
}  // namespace on
