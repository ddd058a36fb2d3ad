#pragma once
// tw::RadiusManager: the radii the designer typed since the plug-in was loaded (model units),
// onto which picked radii are snapped; rescaled when the model unit changes with scaling.

#include <set>

namespace tw {

class RadiusManager {
 public:
  // The known radii, ascending, one process-wide set (empty at load).
  static std::set<double>& Get_Radii();
  // Every known radius multiplied by the factor; radii that become equal collapse into one.
  static void scale(double p_factor);
};

}  // namespace tw
