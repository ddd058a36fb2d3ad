// The probe's command on the connection ends found in the document:
//   TWP_DetectEnds    runs the detection and prints, per end, "end X,Y,Z normal A,B,C radii R1
//                     R2", then "solids N", then, per sized and oriented circle, "circle X,Y,Z
//                     normal A,B,C ND"; a size that cannot be found prints "error no pipe".
// Other failures print "error ..." and fail.
#include <list>
#include <string>

#include "CircleDetection.h"
#include "pipe/Class.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

struct DetectEndsCommand : PipingCommand {
  DetectEndsCommand() : PipingCommand(L"TWP_DetectEnds", 0) {}
  ON_UUID CommandUUID() override { return commandId(0xA5, 1); }
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::list<tw::DetectedPlane> l_planes;
    std::list<CRhinoObject*> l_solids;
    tw::detectConnectionPlanes(l_planes, l_solids, p_doc);
    for (tw::DetectedPlane const& l_plane : l_planes)
      print("end " + text(l_plane.a_plane.origin) + " normal " + text(l_plane.a_plane.zaxis) +
            " radii " + text(l_plane.a_smallest) + " " + text(l_plane.a_largest));
    print("solids " + std::to_string(l_solids.size()));
    try {
      for (nominalSize::Circle const& l_circle : tw::circlesFromDetection(l_planes))
        print("circle " + text(l_circle.center()) + " normal " + text(l_circle.normal()) + " " +
              narrowOf(l_circle.a_nd.toWString()));
    } catch (pipingStandard::pipe::Class::NotFound const&) {
      print("error no pipe");
    }
  }
} g_detectEnds;

}  // namespace
}  // namespace piping_probe
