#pragma once
// tw::RadiusManager: the radii the designer typed since the plug-in was loaded (model units),
// onto which picked radii are snapped; rescaled when the model unit changes with scaling.

#include <set>

namespace tw {

class RadiusManager {
 public:
  // The known radii, ascending, one process-wide set (empty at load).
  static std::set<double>& Get_Radii();
  // Whether the radius is accepted, possibly replaced:
  // - by the first known radius k (ascending) with |k - r| / k below the relative tolerance;
  // - refused at once when within 2^-32 (relatively) of a refused radius;
  // - else the designer is asked for a number showing r with twenty decimals: the number (Enter
  //   takes the one shown) replaces r and becomes known; a cancel refuses r, which joins the
  //   refused radii.
  // Any other answer of the getter: assertion "0".
  static bool validate(double& p_radius, std::set<double>& p_refused, double p_tolerance);
  // Every known radius multiplied by the factor; radii that become equal collapse into one.
  static void scale(double p_factor);
};

}  // namespace tw
