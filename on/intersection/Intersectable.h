#pragma once
// The interface of every domain of an intersection family: N is 0 for the 2-D family (over
// on::domain2d::Domain) and 1 for the 3-D family (over on::domain3d::Domain<void>). The
// specialisations live with their families (on/domain2d/Domain.h, on/domain3d/Domain.h).

namespace on {
namespace intersection_ {

template <int N, class D>
class Intersectable;

template <class I>
class ClassId;

}  // namespace intersection_
}  // namespace on
