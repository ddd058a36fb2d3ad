#pragma once
// Tapping tests share the pipe class "Steel": DN 25 with an outside diameter of 50 mm and DN 50
// with 100 mm (outside radii 25 and 50 in millimetres), and straight pipes of it.
#include <boost/units/systems/si/length.hpp>

#include "PipeUD.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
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

// A pipe of the class's size from the origin along +x (its first circle at the origin), on a
// point; without pipe class when none is given.
inline tw::PipeUD* addPipe(hostkit::Doc& p_doc, pipingStandard::pipe::Class const* p_class,
                           double p_length, unsigned p_dn) {
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(p_dn));
  ON_3dPoint const l_from(0, 0, 0), l_to(p_length, 0, 0);
  info::PipeInfo const l_info(info::PipeData(
      p_class ? const_cast<pipingStandard::pipe::Pipe*>(&p_class->get(l_key)) : nullptr));
  return new tw::PipeUD(p_doc, l_info, p_doc.addPoint(l_from),
                        {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                         nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                        0);
}

}  // namespace tubewright_test
