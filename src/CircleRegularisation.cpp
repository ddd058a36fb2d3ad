/*
 * Straightens circles that are almost regular. regularizeCircles snaps the plane axes to tabulated
 * angles, then shifts nearly coaxial pairs onto a common axis; snapping comes first because the
 * pairing compares normals within ON_ZERO_TOLERANCE. The angle table is shared static state, built
 * on first use. orientCirclesOutward works apart from this and turns normals away from the mean
 * centre.
 */
#include "CircleRegularisation.h"

#include "common/core/TW_error.h"

#include <platform/on/base.h>
#include <platform/on/point.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace tw {

namespace {

double radians(double p_degrees) { return p_degrees * ON_PI / 180.0; }

std::vector<AngleSnap>& table() {
  static std::vector<AngleSnap> s_table;
  return s_table;
}

bool tiny(ON_3dVector const& p_vector) { return p_vector.IsTiny(ON_ZERO_TOLERANCE); }

// The axes of a plane are perpendicular within 2^-32.
bool orthogonal(ON_Plane const& p_plane) {
  return std::fabs(p_plane.xaxis * p_plane.yaxis) <= ON_ZERO_TOLERANCE &&
         std::fabs(p_plane.yaxis * p_plane.zaxis) <= ON_ZERO_TOLERANCE &&
         std::fabs(p_plane.zaxis * p_plane.xaxis) <= ON_ZERO_TOLERANCE;
}

}  // namespace

std::vector<int> const& generatingAngles() {
  static std::vector<int> const s_angles{30, 45};
  return s_angles;
}

// Generating angles 30 and 45 give entries at 0, 30, 45, 60 and 90 degrees, each with the sines at
// both edges of its window. The sine rises over this range, so a lookup can compare sines without
// computing an angle.
void buildAngleTable() {
  double const l_tolerance = radians(g_angleToleranceInDegrees);
  std::vector<AngleSnap> l_table;
  l_table.push_back({0.0, 0.0, 1.0, 0.0, std::sin(l_tolerance)});
  std::set<int> l_angles;
  for (int const l_a : generatingAngles()) {
    TW_ASSERT(l_a > 0);
    TW_ASSERT(l_a < 90);
    TW_ASSERT(90 % l_a == 0);
    for (int l_multiple = l_a; l_multiple < 90; l_multiple += l_a) l_angles.insert(l_multiple);
  }
  std::vector<int> l_deltas;
  for (auto l_it = l_angles.begin(); l_it != l_angles.end() && std::next(l_it) != l_angles.end();
       ++l_it)
    l_deltas.push_back(*std::next(l_it) - *l_it);
  TW_ASSERT(!l_deltas.empty());
  // Neighbouring windows must not overlap, or the order of the table would decide the snap.
  TW_ASSERT(*std::min_element(l_deltas.begin(), l_deltas.end()) > 2 * g_angleToleranceInDegrees);
  for (int const l_degrees : l_angles) {
    double const l_a = radians(l_degrees);
    l_table.push_back({l_a, std::sin(l_a), std::cos(l_a), std::sin(l_a - l_tolerance),
                       std::sin(l_a + l_tolerance)});
  }
  l_table.push_back({ON_PI / 2, 1.0, 0.0, std::sin(ON_PI / 2 - l_tolerance), 1.0});
  table() = l_table;
}

std::vector<AngleSnap> const& angleTable() {
  if (table().empty()) buildAngleTable();
  return table();
}

// With centres at x = 0 and x = 10 the mean is 5, so a normal along +x is reversed at 0 and kept
// at 10. A lone circle sits on the mean and is left as it is.
void orientCirclesOutward(std::list<nominalSize::Circle>& p_circles) {
  TW_ASSERT(!p_circles.empty());
  ON_3dVector l_sum(0, 0, 0);
  for (nominalSize::Circle const& l_c : p_circles) l_sum += ON_3dVector(l_c.center());
  ON_3dPoint const l_reference(l_sum / static_cast<double>(p_circles.size()));
  for (nominalSize::Circle& l_c : p_circles) {
    ON_3dVector const l_orientation = l_c.center() - l_reference;
    if (l_c.normal() * l_orientation < 0.) {
      l_c.reverse();
      TW_ASSERT(l_c.normal() * l_orientation > 0.);
    }
  }
}

void snapCoordinatePair(double& p_u, double& p_v) {
  double const l_length = std::sqrt(p_u * p_u + p_v * p_v);
  if (l_length < ON_ZERO_TOLERANCE) {
    p_u = p_v = 0.0;
    return;
  }
  // The sine of the angle from the v axis. For (-1, 1.001) it is about 0.7068; if the 45 degree
  // window covers that, the pair becomes about (-1.0005, 1.0005), with signs and length kept.
  // Outside the windows nothing changes.
  double const l_ratio = std::fabs(p_u) / l_length;
  for (AngleSnap const& l_entry : angleTable()) {
    if (l_entry.a_lowerSine <= l_ratio && l_ratio <= l_entry.a_upperSine) {
      // A coordinate of exactly 0 counts as positive.
      p_u = (p_u < 0 ? -1.0 : 1.0) * l_length * l_entry.a_sine;
      p_v = (p_v < 0 ? -1.0 : 1.0) * l_length * l_entry.a_cosine;
      return;
    }
  }
}

void snapPlaneAxes(ON_Plane& p_plane) {
  ON_3dVector* const l_axes[3] = {&p_plane.xaxis, &p_plane.yaxis, &p_plane.zaxis};
  for (int const l_pair : {1, 2, 0}) {  // (y, z), (z, x), (x, y)
    int const l_first = l_pair;
    int const l_second = (l_pair + 1) % 3;
    for (ON_3dVector* l_axis : l_axes) snapCoordinatePair((*l_axis)[l_first], (*l_axis)[l_second]);
  }
  if (orthogonal(p_plane)) {
    p_plane.UpdateEquation();
    return;
  }
  // Snapping the axes one by one can spoil their right angles. The z direction is kept, x loses
  // its part along z, and y is rebuilt from both.
  ON_3dVector const l_z = p_plane.zaxis.UnitVector();
  ON_3dVector l_x = p_plane.xaxis - l_z * (p_plane.xaxis * l_z);
  l_x.Unitize();
  p_plane.xaxis = l_x;
  p_plane.yaxis = ON_CrossProduct(l_z, l_x);
  p_plane.zaxis = l_z;
  p_plane.UpdateEquation();
}

void regularizeCircles(std::list<nominalSize::Circle>& p_circles) {
  angleTable();
  for (nominalSize::Circle& l_c : p_circles) snapPlaneAxes(l_c.plane_());
  double const l_tolerance = radians(g_angleToleranceInDegrees);
  for (auto l_i = p_circles.begin(); l_i != p_circles.end(); ++l_i)
    for (auto l_j = std::next(l_i); l_j != p_circles.end(); ++l_j) {
      ON_3dVector const l_n = l_i->normal();
      if (!tiny(l_n - l_j->normal()) && !tiny(l_n + l_j->normal())) continue;
      ON_3dVector const l_d = l_j->center() - l_i->center();
      if (tiny(l_d) || l_d.IsParallelTo(l_n, l_tolerance) == 0 ||
          l_d.IsParallelTo(l_n, ON_ZERO_TOLERANCE) != 0)
        continue;
      // The offset across the normal, halved so that both circles move equally. Centres (0, 0, 0)
      // and (0.02, 0, 10) with normals along z give (0.01, 0, 0), and both end at x = 0.01. Later
      // pairs work with the moved centres.
      ON_3dVector const l_e = (l_d - l_n * (l_d * l_n)) / 2.0;
      l_i->translate(l_e);
      l_j->translate(-l_e);
    }
}

}  // namespace tw
