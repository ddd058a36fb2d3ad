/*
 * Writes the identifier text of an aster in a plane, from branches converted to metres. The first
 * branch is the reference and is not written. Parallel branches give direction codes and then y
 * offsets; otherwise all the angles come first and then one origin value per branch.
 */
#include "aster/Aster2.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <settingskit/actualOptions.h>

#include "aster/IO.h"

namespace aster {

Aster2::Aster2(std::int16_t p_vectorDim, AxisList const& p_list, CoordinateSystem2 const& p_cs,
               std::vector<double>& p_coordinates, double p_unit)
    : Aster_<2>(p_vectorDim, p_list, p_cs, p_coordinates, p_unit) {
  computeText();
}

Aster2::Aster2(std::int16_t p_vectorDim, Branches const& p_branches, double p_unit)
    : Aster_<2>(p_vectorDim, p_branches, p_unit) {
  computeText();
}

void Aster2::computeText() {
  TW_ASSERT(!a_branches.empty());
  Branches const l_branches = branchesInMetres();
  Branch const& l_first = l_branches.front();
  std::wostringstream l_out;
  if (a_vectorDim == 1) {
    // Parallel branches span a plane only when one of them is off the first axis.
    auto const l_it0 = std::find_if(l_branches.begin(), l_branches.end(), [](Branch const& p) {
      return std::fabs(p.origin.y) > ExactTolerance;
    });
    auto const l_last = l_branches.end();
    TW_ASSERT(l_it0 != l_last);
    l_out << L"12_";
    for (std::size_t l_i = 1; l_i < l_branches.size(); ++l_i)
      l_out << l_branches[l_i].direction.IsParallelTo(l_first.direction,
                                                      actualOptions::Tolerance::Angle())
            << L"_";
    for (std::size_t l_i = 1; l_i < l_branches.size(); ++l_i)
      l_out << detail::numberText(static_cast<float>(detail::clamped(l_branches[l_i].origin.y)))
            << L"_";
  } else if (a_vectorDim == 2) {
    l_out << L"2_";
    std::vector<float> l_angles;
    for (std::size_t l_i = 1; l_i < l_branches.size(); ++l_i) {
      ON_2dVector const& l_d = l_branches[l_i].direction;
      // Clamping comes before the angle because the sign of y decides the sign of the angle: (-1,
      // -1e-12) would give -180, but with y taken as 0 it gives 180.
      l_angles.push_back(angleDegrees(ON_2dVector(detail::clamped(l_d.x), detail::clamped(l_d.y))));
      l_out << detail::numberText(l_angles.back()) << L"_";
    }
    for (std::size_t l_i = 1; l_i < l_branches.size(); ++l_i) {
      ON_2dPoint const& l_origin = l_branches[l_i].origin;
      // A branch at 90 degrees runs parallel to the y axis, so only an x value can place its line.
      // Any other line crosses the y axis, so a y value can place it.
      double const l_value = detail::nearRightAngle(l_angles[l_i - 1]) ? l_origin.x : l_origin.y;
      l_out << detail::numberText(static_cast<float>(detail::clamped(l_value))) << L"_";
    }
  } else {
    TW_FAIL();
  }
  // The last separator stays in the text, as in "2_90_0.1_"; removing it would change the
  // identifiers.
  a_string = l_out.str();
}

}  // namespace aster
