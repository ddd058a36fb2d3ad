// The plug-in side of the TW_ReplaceDiameters benchmark, loaded after Tubewright in the
// headless host:
//
//   TWB_Network N V C  in the current document, a DN 50 network of ASME/Sch40 pipes with N
//                      right-angled short radius elbows on corners 1000 mm apart, V of its legs
//                      holding a ball valve in their middle; C 0: a staircase (two free ends),
//                      C 1: a closed ring (a square wave closed by one long leg); prints
//                      "objects M"
//   TWB_Timed "SCRIPT" runs the script; prints "seconds S objects M"
//   TWB_BareReplace    the network of the last TWB_Network deleted and built again at DN 80
//                      where the solver puts it, with the same pipe, elbow and valve adds and
//                      joins; prints "seconds S objects M"
//   TWB_Sizes          prints "sizes ..." of the document's circles and "free F"
//   TWB_Filter N S     N piping objects (single pipes, S distinct sizes among them) checked
//                      against every combination of new sizes the pipe class offers for the S
//                      sizes; prints "seconds S kept K checks C peak P" (P the largest resident
//                      set in kB)
//   TWB_Check N S      one feasibility check of TWB_Filter's objects; prints "seconds S"
//   TWB_BareCheck N S  the variables and constraints of that check posted directly; prints
//                      "seconds S"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <sys/resource.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "NDcombination.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "component/Component.h"
#include "component/Model.h"
#include "constraint/continuous/DoubleConstOrVariable.h"
#include "constraint/continuous/Variable.h"
#include "elbow/CurvatureClass.h"
#include "elbow/Elbow.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Key.h"
#include "src/commands/DiameterChange.h"

namespace replace_diameters_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;
namespace elbow = pipingStandard::elbow;

ON_UUID const g_id = {0x7C3D5A12, 0x9E41, 0x4B7F, {0x8A, 0x26, 0x51, 0xD9, 0x0B, 0xE4, 0x73, 0x1F}};

double const g_leg = 1000;

nominalSize::Key key(int p_dn) { return nominalSize::Key::Get_Instance(nominalSize::DN(p_dn)); }

elbow::CurvatureClass& shortRadius() {
  auto* const l_class = dynamic_cast<elbow::CurvatureClass*>(
      elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
  if (!l_class) throw std::runtime_error("the sample catalog lacks its elbow class");
  return *l_class;
}

::component::Component const& ball(int p_dn) {
  std::wstring const l_id =
      L"Valves/Ball/ND" + std::to_wstring(p_dn) + L"-ND" + std::to_wstring(p_dn) + L"-1_-1";
  auto const& l_components = ::component::Component::Get_Instances();
  auto const l_it = l_components.find(l_id);
  if (l_it == l_components.end()) throw std::runtime_error("the sample catalog lacks a valve");
  return *l_it->second;
}
double lengthOf(::component::Component const& p) {
  return p.get_circle(0)->center().DistanceTo(p.get_circle(1)->center());
}

// The network's polyline: its vertices (for a staircase the two ends first and last), whether
// it is closed, and the legs holding a valve.
struct Layout {
  std::vector<ON_3dPoint> a_vertices;
  bool a_closed = false;
  std::set<std::size_t> a_valves;

  std::size_t legs() const { return a_closed ? a_vertices.size() : a_vertices.size() - 1; }
  bool isCorner(std::size_t p) const { return a_closed || (p > 0 && p + 1 < a_vertices.size()); }
};
Layout g_layout;

Layout layoutOf(int p_elbows, int p_valves, bool p_closed) {
  Layout l_layout;
  l_layout.a_closed = p_closed;
  std::vector<ON_3dPoint>& l_v = l_layout.a_vertices;
  if (!p_closed) {
    l_v.push_back(ON_3dPoint(-g_leg, 0, 0));
    ON_3dPoint l_corner(0, 0, 0);
    for (int l_k = 0; l_k < p_elbows; ++l_k) {
      l_v.push_back(l_corner);
      l_corner = l_corner + g_leg * (l_k % 2 ? ON_3dVector(1, 0, 0) : ON_3dVector(0, 1, 0));
    }
    l_v.push_back(l_corner);
  } else {
    // Up the left side, then a square wave to the right ending on a horizontal leg, down and
    // back along the bottom.
    l_v.push_back(ON_3dPoint(0, -g_leg, 0));
    l_v.push_back(ON_3dPoint(0, g_leg, 0));
    double l_x = 0, l_y = g_leg;
    for (int l_k = 0; static_cast<int>(l_v.size()) + 1 < p_elbows || (l_k > 0 && l_k % 2 == 0);
         ++l_k) {
      if (l_k % 2 == 0)
        l_x += g_leg;
      else
        l_y = g_leg - l_y;
      l_v.push_back(ON_3dPoint(l_x, l_y, 0));
    }
    l_v.push_back(ON_3dPoint(l_x, -g_leg, 0));
  }
  std::size_t const l_legs = l_layout.legs();
  for (int l_k = 0; l_k < p_valves; ++l_k)
    l_layout.a_valves.insert((2 * static_cast<std::size_t>(l_k) + 1) * l_legs /
                             (2 * static_cast<std::size_t>(p_valves)));
  return l_layout;
}

// Builds the layout at the size: elbows as point objects with their data (p_real false) or
// made by the elbow class, pipes and valves; each element joined to the one before.
class Build {
 public:
  Build(hostkit::Doc& p_doc, int p_layer, int p_dn, bool p_real)
      : a_doc(p_doc),
        a_key(key(p_dn)),
        a_real(p_real),
        a_layer(p_layer),
        a_tangent(shortRadius().tangentLength(a_key, 0)),
        a_valve(ball(p_dn)),
        a_valveLength(lengthOf(a_valve)),
        // Pipes before a valve keep their length: the valve moves with the elbow's end.
        a_shift(a_tangent - shortRadius().tangentLength(key(50), 0)) {}

  void run(Layout const& p_layout) {
    std::vector<ON_3dPoint> const& l_v = p_layout.a_vertices;
    std::size_t const l_n = l_v.size();
    for (std::size_t l_leg = 0; l_leg < p_layout.legs(); ++l_leg) {
      ON_3dPoint const& l_a = l_v[l_leg];
      ON_3dPoint const& l_b = l_v[(l_leg + 1) % l_n];
      ON_3dVector l_d = l_b - l_a;
      l_d.Unitize();
      ON_3dPoint const l_from = p_layout.isCorner(l_leg) ? l_a + a_tangent * l_d : l_a;
      ON_3dPoint const l_to = p_layout.isCorner((l_leg + 1) % l_n) ? l_b - a_tangent * l_d : l_b;
      if (p_layout.a_valves.count(l_leg)) {
        double const l_start = g_leg / 2 - lengthOf(ball(50)) / 2 + a_shift;
        ON_3dPoint const l_in = l_a + l_start * l_d;
        ON_3dPoint const l_out = l_in + a_valveLength * l_d;
        pipe(l_from, l_in);
        valve(l_in, l_d);
        pipe(l_out, l_to);
      } else {
        pipe(l_from, l_to);
      }
      std::size_t const l_next = (l_leg + 1) % l_n;
      if (p_layout.isCorner(l_next)) {
        ON_3dVector l_out = l_v[(l_next + 1) % l_n] - l_v[l_next];
        l_out.Unitize();
        corner(l_v[l_next], l_d, l_out);
      }
    }
    if (p_layout.a_closed) join(a_first);
  }
  int count() const { return a_count; }

 private:
  void append(CRhinoObject* p_object) {
    tw::PipingElementUD* const l_element = tw::PipingElementUD::Get(p_object);
    if (!l_element) throw std::runtime_error("an element was not made");
    if (!a_first) a_first = l_element->ccs().front();
    join(l_element->ccs().front());
    a_previous = l_element->ccs().back();
    ++a_count;
  }
  void join(tw::ConnectionCircle* p) {
    if (!a_previous) return;
    if (a_real)
      tw::connectCircles(a_doc, a_previous, p, false);
    else
      a_previous->connect(p, a_doc);
  }
  void pipe(ON_3dPoint const& p_from, ON_3dPoint const& p_to) {
    append(
        tw::Pipe::addPipeBetweenPoints(a_doc, p_from, p_to, a_key, a_layer, benchNetwork::pipes()));
  }
  void corner(ON_3dPoint const& p_corner, ON_3dVector const& p_in, ON_3dVector const& p_out) {
    ON_3dPoint const l_first = p_corner - a_tangent * p_in;
    ON_3dPoint const l_second = p_corner + a_tangent * p_out;
    if (a_real) {
      std::unique_ptr<elbow::Elbow> const l_elbow(shortRadius().makeElbow(
          a_key, boost::make_shared<elbow::Position>(l_first, p_in, l_second, p_out), a_doc));
      append(l_elbow->addToDocument(a_doc, a_layer));
      return;
    }
    info::ElbowInfo const l_info(info::ElbowData(shortRadius().curvedPipe(a_key), a_tangent));
    CRhinoObject* const l_point = a_doc.addPoint(p_corner);
    new tw::ElbowUD(a_doc, l_info, l_point,
                    {nominalSize::Circle(ON_Plane(l_first, -p_in), a_key),
                     nominalSize::Circle(ON_Plane(l_second, p_out), a_key)},
                    a_layer);
    append(l_point);
  }
  void valve(ON_3dPoint const& p_in, ON_3dVector const& p_d) {
    if (a_real) {
      tw::component::Model::Import(a_valve, a_doc);
    } else {
      benchNetwork::registeredComponent(a_doc, a_valve.get_id().c_str());
    }
    nominalSize::Circle const& l_first = *a_valve.get_circle(0);
    ON_Xform l_xform;
    if (!l_xform.Rotation(ON_Plane(l_first.center(), l_first.normal()), ON_Plane(p_in, -p_d)))
      throw std::runtime_error("no valve placement");
    append(tw::component::Model::AddInstance(a_valve, a_doc, l_xform, true, a_layer));
  }

  hostkit::Doc& a_doc;
  nominalSize::Key const a_key;
  bool const a_real;
  int const a_layer;
  double const a_tangent;
  ::component::Component const& a_valve;
  double const a_valveLength;
  double const a_shift;
  tw::ConnectionCircle* a_first = nullptr;
  tw::ConnectionCircle* a_previous = nullptr;
  int a_count = 0;
};

std::vector<tw::PipingElementUD*> elements(CRhinoDoc& p_host) {
  std::vector<tw::PipingElementUD*> l_elements;
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
    l_elements.push_back(l_it.get_ud());
  return l_elements;
}

class NetworkCommand : public benchCommand::Command {
 public:
  NetworkCommand() : Command(g_id, L"TWB_Network", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_elbows = static_cast<int>(benchCommand::getNumber(L"Elbows"));
    int const l_valves = static_cast<int>(benchCommand::getNumber(L"Valves"));
    bool const l_closed = benchCommand::getNumber(L"Closed") != 0;
    g_layout = layoutOf(l_elbows, l_valves, l_closed);
    Build l_build(l_doc, p_host.LayerTable().CurrentLayerIndex(), 50, false);
    l_build.run(g_layout);
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_build.count());
  }
} g_network;

benchCommand::TimedCommand g_timed(g_id, 2);

class BareReplaceCommand : public benchCommand::Command {
 public:
  BareReplaceCommand() : Command(g_id, L"TWB_BareReplace", 3) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::PipingElementUD*> const l_old = elements(p_host);
    double const l_seconds = seconds([&] {
      for (tw::PipingElementUD* const l_element : l_old) l_doc.deleteObject(l_element->get_owner());
      Build l_build(l_doc, p_host.LayerTable().CurrentLayerIndex(), 80, true);
      l_build.run(g_layout);
    });
    printTime(l_seconds, p_host);
  }
} g_bareReplace;

class SizesCommand : public benchCommand::Command {
 public:
  SizesCommand() : Command(g_id, L"TWB_Sizes", 4) {}
  void run(CRhinoDoc& p_host) override {
    std::set<int> l_sizes;
    int l_free = 0;
    for (tw::PipingElementUD* const l_element : elements(p_host))
      for (tw::ConnectionCircle* const l_cc : l_element->ccs()) {
        l_sizes.insert(static_cast<int>(l_cc->circle.a_nd.get_DN().get_val()));
        l_free += !l_cc->isLinked();
      }
    std::string l_text = "sizes";
    for (int const l_size : l_sizes) l_text += " " + std::to_string(l_size);
    RhinoApp().Print("%s free %d\n", l_text.c_str(), l_free);
  }
} g_sizes;

// The filter's objects: single free pipes of S sizes of the pipe class, N of them.
std::list<tw::PipingElementUD*> filterObjects(CRhinoDoc& p_host, hostkit::Doc& p_doc, int p_objects,
                                              int p_sizes) {
  std::list<nominalSize::Key> const l_keys = benchNetwork::pipes().keys();
  std::vector<nominalSize::Key> const l_sizes(l_keys.begin(), l_keys.end());
  std::list<tw::PipingElementUD*> l_objects;
  int const l_layer = p_host.LayerTable().CurrentLayerIndex();
  for (int l_i = 0; l_i < p_objects; ++l_i) {
    double const l_y = 1000.0 * l_i;
    CRhinoObject* const l_pipe = tw::Pipe::addPipeBetweenPoints(
        p_doc, ON_3dPoint(0, l_y, 0), ON_3dPoint(1000, l_y, 0),
        l_sizes[static_cast<std::size_t>(l_i % p_sizes) + 4], l_layer, benchNetwork::pipes());
    l_objects.push_back(tw::PipingElementUD::Get(l_pipe));
  }
  return l_objects;
}
// The combinations of the filter: each of the S sizes to itself or the next size.
tw::NDcombination filterSet(std::list<tw::PipingElementUD*> const& p_objects) {
  tw::NDcombination::Keys l_keys;
  for (tw::PipingElementUD* const l_object : p_objects) {
    std::set<nominalSize::Key> const l_nds = l_object->get_nds();
    l_keys.insert(l_nds.begin(), l_nds.end());
  }
  tw::NDcombination l_set{tw::NDcombination::Keys(), tw::NDcombination::Combinations()};
  std::list<nominalSize::Key> const l_all = benchNetwork::pipes().keys();
  for (nominalSize::Key const& l_key : l_keys) {
    auto l_it = std::find(l_all.begin(), l_all.end(), l_key);
    tw::NDcombination::Keys const l_candidates = {*l_it, *std::next(l_it)};
    l_set.intersect(tw::NDcombination({l_key}, l_candidates));
  }
  return l_set;
}

long peakKilobytes() {
  rusage l_usage{};
  getrusage(RUSAGE_SELF, &l_usage);
  return l_usage.ru_maxrss;
}

class FilterCommand : public benchCommand::Command {
 public:
  FilterCommand() : Command(g_id, L"TWB_Filter", 5) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_objects = static_cast<int>(benchCommand::getNumber(L"Objects"));
    int const l_sizes = static_cast<int>(benchCommand::getNumber(L"Sizes"));
    std::list<tw::PipingElementUD*> const l_list = filterObjects(p_host, l_doc, l_objects, l_sizes);
    tw::NDcombination l_set = filterSet(l_list);
    std::size_t const l_checks = l_set.a_values.size();
    double const l_seconds = seconds([&] {
      commands::DiameterChange const l_change(l_list);
      l_set.removeIf([&l_change](tw::NDcombination const& p_set,
                                 tw::NDcombination::Combination const& p_combination) {
        return !l_change.isFeasible(
            commands::DiameterChange::mappingOf(p_set.a_keys, p_combination));
      });
    });
    RhinoApp().Print("seconds %.9g kept %d checks %d peak %ld\n", l_seconds,
                     static_cast<int>(l_set.a_values.size()), static_cast<int>(l_checks),
                     peakKilobytes());
  }
} g_filter;

class CheckCommand : public benchCommand::Command {
 public:
  CheckCommand() : Command(g_id, L"TWB_Check", 6) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_objects = static_cast<int>(benchCommand::getNumber(L"Objects"));
    int const l_sizes = static_cast<int>(benchCommand::getNumber(L"Sizes"));
    std::list<tw::PipingElementUD*> const l_list = filterObjects(p_host, l_doc, l_objects, l_sizes);
    tw::NDcombination const l_set = filterSet(l_list);
    commands::DiameterChange const l_change(l_list);
    commands::DiameterChange::Mapping const l_mapping =
        commands::DiameterChange::mappingOf(l_set.a_keys, *l_set.a_values.begin());
    bool l_feasible = false;
    double const l_seconds = seconds([&] { l_feasible = l_change.isFeasible(l_mapping); });
    if (!l_feasible) throw std::runtime_error("the check refused the identity");
    printTime(l_seconds, p_host);
  }
} g_check;

// The same variables and constraints as one check of the filter's pipes.
class BareCheckCommand : public benchCommand::Command {
 public:
  BareCheckCommand() : Command(g_id, L"TWB_BareCheck", 7) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_objects = static_cast<int>(benchCommand::getNumber(L"Objects"));
    int const l_sizes = static_cast<int>(benchCommand::getNumber(L"Sizes"));
    std::list<tw::PipingElementUD*> const l_list = filterObjects(p_host, l_doc, l_objects, l_sizes);
    namespace cc = constraint::continuous;
    double const l_seconds = seconds([&] {
      cc::Graph l_graph;
      interval_::IntervalList const l_whole(interval_::Interval(
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()));
      for (tw::PipingElementUD* const l_object : l_list) {
        cc::DoubleVariablePtr const l_x0 = cc::SimpleVariable<double>::create(l_graph, l_whole);
        cc::DoubleVariablePtr const l_x1 = cc::SimpleVariable<double>::create(l_graph, l_whole);
        double const l_length = dynamic_cast<tw::PipeUD*>(l_object)->length();
        cc::requireGreater(cc::DoubleConstOrVariable(l_x0) + l_length + l_x1, 0.);
      }
    });
    printTime(l_seconds, p_host);
  }
} g_bareCheck;

class ReplaceDiametersBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightReplaceDiametersBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace replace_diameters_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightReplaceDiametersBench", L"7C3D5A12-9E41-4B7F-8A26-51D90BE4731F",
                  "1.0", L"Tubewright benchmarks")
