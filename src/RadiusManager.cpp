/*
 * Keeps one set of accepted radii for the whole process and fits new radii to it, asking the user
 * about a radius that is neither close to a known one nor already refused.
 */
#include "RadiusManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <platform/rhino.h>

#include "common/core/TW_error.h"

namespace tw {

std::set<double>& RadiusManager::Get_Radii() {
  static std::set<double> s_radii;
  return s_radii;
}

bool RadiusManager::validate(double& p_radius, std::set<double>& p_refused, double p_tolerance) {
  // The tolerance is relative: with 100 known and a tolerance of 0.01, a radius of 100.5 differs
  // by 0.005 and becomes 100.
  for (double const l_known : Get_Radii())
    if (p_tolerance > std::fabs(l_known - p_radius) / l_known) {
      p_radius = l_known;
      return true;
    }
  for (double const l_refused : p_refused)
    if (std::fabs(l_refused - p_radius) / l_refused < ON_ZERO_TOLERANCE) return false;
  CRhinoGetNumber l_get;
  l_get.AcceptNothing(true);
  char l_text[512];
  std::snprintf(l_text, sizeof l_text, "%.20f", p_radius);
  ON_wString const l_default(l_text);
  l_get.SetCommandPromptDefault(l_default);
  switch (l_get.GetNumber()) {
    case CRhinoGet::cancel:
      p_refused.insert(p_radius);
      return false;
    case CRhinoGet::number:
      p_radius = l_get.Number();
      break;
    case CRhinoGet::nothing:
      // Enter accepts the radius shown.
      break;
    default:
      TW_FAIL();
  }
  Get_Radii().insert(p_radius);
  return true;
}

void RadiusManager::scale(double p_factor) {
  std::set<double>& l_radii = Get_Radii();
  // Scaling works from a copy, because values inserted during a walk over the set could be met and
  // scaled again.
  std::vector<double> const l_old(l_radii.begin(), l_radii.end());
  l_radii.clear();
  for (double const l_radius : l_old) l_radii.insert(l_radius * p_factor);
}

}  // namespace tw
