#pragma once
// aster::Aster0: the aster of dimension 0, without branches and with an empty text. It matches
// every aster; branchVector is the assertion "0".

#include "aster/Aster.h"

namespace aster {

class Aster0 : public Aster {
 public:
  explicit Aster0(double p_unit) : Aster(0, 0, p_unit) {}

  ON_3dVector branchVector(std::size_t p_i, CoordinateSystem const& p_cs) const override;
  bool matches(Aster const& p, double const& p_absoluteTolerance,
               double const& p_angleTolerance) const override;
};

}  // namespace aster
