#pragma once
// Tapping tests share the pipe class "Steel": DN 25 with an outside diameter of 50 mm and DN 50
// with 100 mm (outside radii 25 and 50 in millimetres).
#include <boost/units/systems/si/length.hpp>

#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace tubewright_test {

inline nominalSize::PipeDiameter section(double p_od, double p_thickness) {
  using boost::units::si::meters;
  return nominalSize::PipeDiameter(p_od * 0.001 * meters, (p_od - 2 * p_thickness) * 0.001 * meters,
                                   p_thickness * 0.001 * meters);
}

inline pipingStandard::pipe::Class* newSteelClass() {
  auto* const l_steel = new pipingStandard::pipe::Class(L"Steel");
  l_steel->add(nominalSize::Key::Get_Instance(nominalSize::DN(25)), section(50, 3));
  l_steel->add(nominalSize::Key::Get_Instance(nominalSize::DN(50)), section(100, 4));
  return l_steel;
}

}  // namespace tubewright_test
