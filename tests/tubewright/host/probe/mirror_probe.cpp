// The probe's piping of mirror runs:
//   TWP_Cross "CLASS" DN X,Y,Z   pipe data on a point with four circles 100 mm around the centre,
//                                facing -x, +x, +y and +z: ports that span three dimensions;
//                                prints "cross #SERIAL"
#include "PipeUD.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

struct CrossCommand : PipingCommand {
  CrossCommand() : PipingCommand(L"TWP_Cross", 0) {}
  ON_UUID CommandUUID() override { return commandId(0x57, 1); }
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(getString());
    nominalSize::Key const l_key = getKey();
    ON_3dPoint const l_centre = getPoint();
    tw::PipingElementUD::Circles l_ports;
    for (ON_3dVector const& l_normal :
         {ON_3dVector(-1, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1)})
      l_ports.push_back(nominalSize::Circle(ON_Plane(l_centre + 100 * l_normal, l_normal), l_key));
    CRhinoObject* const l_point = p_doc.addPoint(l_centre);
    new tw::PipeUD(p_doc,
                   info::PipeInfo(info::PipeData(
                       const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(l_key)))),
                   l_point, l_ports, 0);
    print("cross #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_cross;

}  // namespace
}  // namespace piping_probe
