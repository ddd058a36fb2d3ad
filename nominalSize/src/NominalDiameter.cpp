/*
 * Converts a DN, counted in millimetres, to metres: DN 40 gives diameter 0.04 and radius 0.02.
 */
#include "nominalSize/NominalDiameter.h"

namespace nominalSize {

Length DN::diameter() const {
  return static_cast<double>(a_val) * 0.001 * boost::units::si::meters;
}

Length DN::radius() const {
  return static_cast<double>(a_val) * 0.001 * boost::units::si::meters * 0.5;
}

}  // namespace nominalSize
