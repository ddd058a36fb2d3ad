#pragma once
// aster::Aster2: branches in a plane. Vector dimension 1 (parallel branches spanning the plane,
// text code "12") or 2 (code "2"). A "12" aster must have a branch off the first coordinate
// axis ("l_it0 != l_last" while its text is computed).

#include "aster/Aster_.h"

namespace aster {

class Aster2 : public Aster_<2> {
 public:
  Aster2(std::int16_t p_vectorDim, AxisList const& p_list, CoordinateSystem2 const& p_cs,
         std::vector<double>& p_coordinates, double p_unit);
  Aster2(std::int16_t p_vectorDim, Branches const& p_branches, double p_unit);

 private:
  void computeText();
};

}  // namespace aster
