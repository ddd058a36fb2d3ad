/*
 * Keeps one table of angles, with degrees as keys and radians as values, in a static built on
 * first use, so initialisation order does not matter.
 */
#include "AngleValues.h"

#include <boost/math/constants/constants.hpp>

namespace tw {

namespace {
struct AngleStore {
  AngleMap a_map;
  AngleCatalog::PreferedList a_prefered;
  AngleCatalog a_catalog{&a_map, &a_prefered};
};
AngleStore& store() {
  static AngleStore s_store;
  return s_store;
}
// Built while the library loads.
[[maybe_unused]] AngleCatalog* const g_angleCatalog = angleCatalog();
}  // namespace

AngleCatalog* angleCatalog() { return &store().a_catalog; }

void setAngleValues(std::set<float> const& p_angles) {
  AngleMap& l_map = store().a_map;
  // Refilled in place because the catalog holds this map's address. An angle of 90 is stored with
  // about 1.5708.
  l_map.clear();
  double const l_pi = boost::math::constants::pi<double>();
  for (float const l_angle : p_angles)
    l_map.emplace(l_angle, static_cast<double>(l_angle) * l_pi / 180.0);
}

std::set<float> getAngleValues() {
  std::set<float> l_angles;
  for (auto const& l_entry : store().a_map) l_angles.insert(l_entry.first);
  return l_angles;
}

}  // namespace tw
