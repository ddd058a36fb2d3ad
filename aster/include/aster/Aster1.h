#pragma once
// aster::Aster1: branches on one line (vector dimension 1). Its text is "1" followed by the
// direction code (1 or -1) of each further branch against the first: a straight two-port part
// whose ports face away from each other is "1_-1".

#include "aster/Aster_.h"

namespace aster {

class Aster1 : public Aster_<1> {
 public:
  Aster1(AxisList const& p_list, CoordinateSystem1 const& p_cs, std::vector<double>& p_coordinates,
         double p_unit);
  Aster1(Branches const& p_branches, double p_unit);

 private:
  void computeText();
};

}  // namespace aster
