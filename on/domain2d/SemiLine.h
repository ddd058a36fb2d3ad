#pragma once
// A half-line of the plane as a 2-D domain.

#include "on/SemiLine.h"
#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class SemiLine : public Intersectable, public on::SemiLine<2> {
 public:
  static intersection_::C_ClassId<SemiLine> a_ClassId;

  // The direction is unitized by the host (a null one stays null).
  SemiLine(ON_2dPoint const& p_origin, ON_2dVector const& p_direction)
      : on::SemiLine<2>(p_origin, p_direction) {}
  SemiLine(SemiLine const&) = default;
  SemiLine& operator=(SemiLine const&) = default;

  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }
};

}  // namespace domain2d
}  // namespace on
