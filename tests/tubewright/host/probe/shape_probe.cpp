// The probe's commands on components' shape files:
//   TWP_ShapeAxes "ID"                 the axes of the catalog component, in its own units, as
//                                      selected lines: one from each port's centre to the point
//                                      nearest to every port axis (the middle of the ports for
//                                      coaxial ones); prints "axes N"
//   TWP_ImportComponent "ID" x,y,z     the component's shape imported from its shape file
//                                      (tw::component::Model::Import) and placed with its piping
//                                      data, moved to the point; prints "component #S"
//   TWP_ExportShape "ID"               the component's shape file written again from its block
//                                      (tw::component::io::Component::exportShape); prints
//                                      "exported"
// Failures print "error ..." and fail.
#include <cmath>
#include <stdexcept>
#include <string>

#include "component/Component.h"
#include "component/Model.h"
#include "component/io/Component.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

ON_UUID shapeCommandId(unsigned char p_n) { return commandId(0x41, p_n); }

::component::Component const& getComponent() {
  return *::component::Component::Get_Instances().at(getString());
}

// The point nearest to the port axes (least squares); none when they are all parallel.
bool nearestToAxes(::component::Component::OriginCircles const& p, ON_3dPoint& p_point) {
  double l_m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  double l_b[3] = {0, 0, 0};
  for (auto const& l_circle : p) {
    ON_3dPoint const l_c = l_circle->center();
    ON_3dVector l_n = l_circle->normal();
    l_n.Unitize();
    double const l_nc = l_n.x * l_c.x + l_n.y * l_c.y + l_n.z * l_c.z;
    for (int l_i = 0; l_i < 3; ++l_i) {
      for (int l_j = 0; l_j < 3; ++l_j)
        l_m[l_i][l_j] += (l_i == l_j ? 1.0 : 0.0) - l_n[l_i] * l_n[l_j];
      l_b[l_i] += l_c[l_i] - l_n[l_i] * l_nc;
    }
  }
  auto const det = [](double const(&m)[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  double const l_det = det(l_m);
  if (std::fabs(l_det) < 1e-9) return false;
  for (int l_k = 0; l_k < 3; ++l_k) {
    double l_mk[3][3];
    for (int l_i = 0; l_i < 3; ++l_i)
      for (int l_j = 0; l_j < 3; ++l_j) l_mk[l_i][l_j] = l_j == l_k ? l_b[l_i] : l_m[l_i][l_j];
    p_point[l_k] = det(l_mk) / l_det;
  }
  return true;
}

struct AxesCommand : PipingCommand {
  AxesCommand() : PipingCommand(L"TWP_ShapeAxes", 0) {}
  ON_UUID CommandUUID() override { return shapeCommandId(1); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    ::component::Component::OriginCircles const& l_ports = getComponent().get_originCircles();
    if (l_ports.empty()) throw std::runtime_error("no ports");
    ON_3dPoint l_centre(0, 0, 0);
    if (!nearestToAxes(l_ports, l_centre)) {
      for (auto const& l_circle : l_ports) l_centre += l_circle->center();
      l_centre = l_centre * (1.0 / static_cast<double>(l_ports.size()));
    }
    p_host.UnselectAll();
    for (auto const& l_circle : l_ports) {
      CRhinoObject* const l_axis = p_host.AddCurveObject(ON_Line(l_circle->center(), l_centre));
      if (!l_axis) throw std::runtime_error("no axis");
      l_axis->Select(true);
    }
    print("axes " + std::to_string(l_ports.size()));
  }
} g_axes;

struct ImportCommand : PipingCommand {
  ImportCommand() : PipingCommand(L"TWP_ImportComponent", 0) {}
  ON_UUID CommandUUID() override { return shapeCommandId(2); }
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    ::component::Component const& l_component = getComponent();
    ON_3dPoint const l_at = getPoint();
    tw::component::Model::Import(l_component, p_doc);
    ON_Xform l_move;
    l_move.Translation(ON_3dVector(l_at));
    CRhinoObject* const l_object = tw::component::Model::AddInstance(
        l_component, p_doc, l_move, true, p_doc.currentLayerIndex());
    print("component #" + std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_import;

struct ExportCommand : PipingCommand {
  ExportCommand() : PipingCommand(L"TWP_ExportShape", 0) {}
  ON_UUID CommandUUID() override { return shapeCommandId(3); }
  void run(CRhinoDoc&, hostkit::Doc&) override {
    tw::component::io::Component::exportShape(tw::component::io::Component(getComponent()));
    print("exported");
  }
} g_export;

}  // namespace
}  // namespace piping_probe
