#include "RadiusManager.h"

#include <vector>

namespace tw {

std::set<double>& RadiusManager::Get_Radii() {
  static std::set<double> s_radii;
  return s_radii;
}

void RadiusManager::scale(double p_factor) {
  std::set<double>& l_radii = Get_Radii();
  std::vector<double> const l_old(l_radii.begin(), l_radii.end());
  l_radii.clear();
  for (double const l_radius : l_old) l_radii.insert(l_radius * p_factor);
}

}  // namespace tw
