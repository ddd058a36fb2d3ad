#pragma once
// aster::Aster3: branches spanning space. Vector dimension 1 (text code "13"), 2 ("23") or 3
// ("3").

#include "aster/Aster_.h"

namespace aster {

class Aster3 : public Aster_<3> {
 public:
  Aster3(std::int16_t p_vectorDim, AxisList const& p_list, CoordinateSystem3 const& p_cs,
         std::vector<double>& p_coordinates, double p_unit);
  Aster3(std::int16_t p_vectorDim, Branches const& p_branches, double p_unit);

 private:
  void computeText();
};

}  // namespace aster
