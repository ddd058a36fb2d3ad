#pragma once
// nominalSize::CurvatureFactor: a named ratio of the bend radius of an elbow to its nominal
// diameter.

#include <string>

#include "common/io/Chunk.h"
#include "nominalSize/Key.h"

namespace nominalSize {

class CurvatureFactor {
 public:
  // The chunk version of a curvature factor in model files (read only from exactly this one).
  static ::io::Version const a_Version;

  CurvatureFactor(std::wstring const& p_name = std::wstring(), double const& p_factor = 0.0)
      : a_name(p_name), a_factor(p_factor) {}

  // The same object, or equal names and equal factors.
  bool operator==(CurvatureFactor const& p) const {
    return this == &p || (a_name == p.a_name && a_factor == p.a_factor);
  }
  // By the factors alone.
  bool operator<(CurvatureFactor const& p) const { return a_factor < p.a_factor; }

  // DN x 0.001 m x factor; the key must not be empty.
  Length curvature(Key const& p_key) const {
    return p_key.get_DN().get_val() * 0.001 * a_factor * boost::units::si::meters;
  }

  std::wstring a_name;
  double a_factor;
};

}  // namespace nominalSize
