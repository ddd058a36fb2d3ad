/*
 * Writes the identifier text of an aster in space, in one of three forms chosen by the dimension
 * of its directions. The first branch is the reference and is not written. Fields are grouped by
 * kind, except the origin values of the "3" form, which go branch by branch. The forms place their
 * separators differently, and these are part of the text.
 */
#include "aster/Aster3.h"

#include <sstream>

#include <settingskit/actualOptions.h>

#include "aster/IO.h"

namespace aster {

Aster3::Aster3(std::int16_t p_vectorDim, AxisList const& p_list, CoordinateSystem3 const& p_cs,
               std::vector<double>& p_coordinates, double p_unit)
    : Aster_<3>(p_vectorDim, p_list, p_cs, p_coordinates, p_unit) {
  computeText();
}

Aster3::Aster3(std::int16_t p_vectorDim, Branches const& p_branches, double p_unit)
    : Aster_<3>(p_vectorDim, p_branches, p_unit) {
  computeText();
}

void Aster3::computeText() {
  TW_ASSERT(!a_branches.empty());
  Branches const l_branches = branchesInMetres();
  Branch const& l_first = l_branches.front();
  std::size_t const l_n = l_branches.size();
  std::wostringstream l_out;
  if (a_vectorDim == 1) {
    l_out << L"13_";
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_out << l_branches[l_i].direction.IsParallelTo(l_first.direction,
                                                      actualOptions::Tolerance::Angle())
            << L"_";
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_out << detail::numberText(static_cast<float>(detail::clamped(l_branches[l_i].origin.y)))
            << L"_";
    // The second branch gets no z value: in the frame of asterPlane it lies on the first axis or
    // is the one that y points to, so its z is 0 within tolerance. Three branches along x with y
    // offsets 0.1 and 0 and a last z of 0.2 give "13_1_1_0.1_0_0.2".
    for (std::size_t l_i = 2; l_i < l_n; ++l_i)
      l_out << (l_i == 2 ? L"" : L"_") << detail::numberText(l_branches[l_i].origin.z);
  } else if (a_vectorDim == 2) {
    l_out << L"23_";
    std::vector<float> l_angles;
    for (std::size_t l_i = 1; l_i < l_n; ++l_i) {
      ON_3dVector const l_d = detail::clampedDirection(l_branches[l_i].direction);
      // The directions span only the xy plane of the frame, so one angle describes each and z is
      // left out.
      l_angles.push_back(angleDegrees(ON_2dVector(l_d.x, l_d.y)));
      l_out << detail::numberText(l_angles.back()) << L"_";
    }
    for (std::size_t l_i = 1; l_i < l_n; ++l_i) {
      ON_3dPoint const& l_origin = l_branches[l_i].origin;
      double const l_value = detail::nearRightAngle(l_angles[l_i - 1]) ? l_origin.x : l_origin.y;
      l_out << detail::numberText(static_cast<float>(detail::clamped(l_value))) << L"_";
    }
    // Each branch runs parallel to the xy plane, so a single z gives the height of its whole line.
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_out << detail::numberText(static_cast<float>(l_branches[l_i].origin.z)) << L"_";
  } else if (a_vectorDim == 3) {
    l_out << L"3_";
    std::vector<std::pair<float, float>> l_angles;
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_angles.push_back(sphericalAngles(detail::clampedDirection(l_branches[l_i].direction)));
    // All azimuths come before all elevations. Further branches along y from (0, 0, 0.1) and along
    // z from (0.2, 0.3, 0) give "3_90_90_0_90__0_0.1_0.2_0.3"; the double separator marks where
    // the origin values begin.
    for (auto const& l_angle : l_angles) l_out << detail::numberText(l_angle.first) << L"_";
    for (auto const& l_angle : l_angles) l_out << detail::numberText(l_angle.second) << L"_";
    // Two origin values per further branch, branch after branch.
    for (std::size_t l_i = 1; l_i < l_n; ++l_i) {
      ON_3dPoint const& l_o = l_branches[l_i].origin;
      double const l_x = detail::clamped(l_o.x);
      double const l_y = detail::clamped(l_o.y);
      double const l_z = detail::clamped(l_o.z);
      std::pair<float, float> const& l_angle = l_angles[l_i - 1];
      double l_a = 0.;
      double l_b = 0.;
      // A branch with this elevation runs along z and is placed by where it crosses the xy plane.
      if (detail::nearRightAngle(l_angle.second)) {
        l_a = l_x;
        l_b = l_y;
      } else {
        // The azimuth picks the other value: a branch heading along y never crosses the yz plane
        // at one point, so x places it instead of y.
        l_a = detail::nearRightAngle(l_angle.first) ? l_x : l_y;
        l_b = l_z;
      }
      l_out << L"_" << detail::numberText(l_a) << L"_" << detail::numberText(l_b);
    }
  } else {
    TW_FAIL();
  }
  a_string = l_out.str();
}

}  // namespace aster
