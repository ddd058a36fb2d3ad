// The plug-in side of the TW_Slide benchmark, loaded after Tubewright in the headless host:
//
//   TWB_Network L   in the current document, a staircase of L legs of 1000 mm turning from x to
//                   y and back, each an SR elbow and a pipe (DN 50, ASME/Sch40), the middle leg
//                   split by a ball valve in its middle; all joined end to end; prints
//                   "objects N"
//   TWB_CanSlide R  the piping graph of the document's component built, then canSlide on its
//                   slide pairs R times; prints "seconds S objects M"
//   TWB_BareWalk R  the same graph built, then R bare undirected depth-first walks of it from
//                   the component; prints "seconds S objects M"
//   TWB_Timed "SCRIPT"   runs the script; prints "seconds S objects M"
//   TWB_Where            prints "at X Y" of the component's first circle's centre
//   TWB_BareDuplicate    the assembly of the document's component replaced by a duplicate;
//                        prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/graph/undirected_dfs.hpp>
#include <boost/property_map/property_map.hpp>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingGraph.h"
#include "PipingObjectIterator.h"
#include "UserData.h"
#include "commands/Slide.h"
#include "component/Component.h"
#include "component/Model.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace slide_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x810BF52E, 0xD614, 0x4B21, {0xBA, 0x17, 0x91, 0x41, 0x79, 0xB5, 0x15, 0x00}};

// Ends at -89 and 89 along x.
wchar_t const* const g_valve = L"Valves/Ball/ND50-ND50-1_-1";
double const g_leg = 1000;
double const g_valveHalf = 89;
// The walks' outcomes, kept from the optimiser.
int volatile g_kept = 0;

using benchNetwork::Builder;
using benchNetwork::dn50;
using benchNetwork::pipes;

::component::Component const& valve(hostkit::Doc& p_doc) {
  return benchNetwork::registeredComponent(p_doc, g_valve);
}

class NetworkCommand : public benchCommand::Command {
 public:
  NetworkCommand() : Command(g_id, L"TWB_Network", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_legs = static_cast<int>(benchCommand::getNumber(L"Legs"));
    nominalSize::Key const l_key = dn50();
    auto* const l_elbows = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
    if (!l_elbows) throw std::runtime_error("the sample catalog lacks its elbow class");
    double const l_tangent = l_elbows->tangentLength(l_key, 0);
    info::ElbowInfo const l_elbow(info::ElbowData(l_elbows->curvedPipe(l_key), l_tangent));
    ::component::Component const& l_valve = valve(l_doc);
    Builder l_builder(l_doc, p_host.LayerTable().CurrentLayerIndex());
    ON_3dPoint l_corner(0, 0, 0);
    ON_3dVector l_in(1, 0, 0);
    for (int l_k = 0; l_k < l_legs; ++l_k) {
      ON_3dVector const l_out = l_builder.elbow(l_elbow, l_tangent, l_corner, l_in);
      ON_3dPoint const l_elbowOut = l_corner + l_tangent * l_out;
      l_in = l_out;
      l_corner = l_corner + g_leg * l_in;
      ON_3dPoint const l_end = l_corner - l_tangent * l_in;
      if (l_k == l_legs / 2) {
        ON_3dPoint const l_middle = l_corner - 0.5 * g_leg * l_in;
        l_builder.pipe(l_elbowOut, l_middle - g_valveHalf * l_in);
        ON_Xform l_turn;
        l_turn.Rotation(l_in.x != 0 ? 0.0 : 0.5 * M_PI, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
        ON_Xform l_move;
        l_move.Translation(ON_3dVector(l_middle));
        l_builder.append(tw::ComponentUD::Get(tw::component::Model::AddInstance(
            l_valve, l_doc, l_move * l_turn, true, l_builder.a_layer)));
        l_builder.pipe(l_middle + g_valveHalf * l_in, l_end);
      } else {
        l_builder.pipe(l_elbowOut, l_end);
      }
    }
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_builder.count());
  }
} g_network;

// The document's one component.
tw::ComponentUD& component(CRhinoDoc& p_host) {
  tw::PipingObjectIt<tw::ComponentUD> l_it(p_host, 0);
  if (!l_it.get_object()) throw std::runtime_error("no component");
  return *l_it.get_ud();
}

int getRepeats() { return static_cast<int>(benchCommand::getNumber(L"Repeats")); }

class CanSlideCommand : public benchCommand::Command {
 public:
  CanSlideCommand() : Command(g_id, L"TWB_CanSlide", 2) {}
  void run(CRhinoDoc& p_host) override {
    int const l_repeats = getRepeats();
    tw::ComponentUD& l_component = component(p_host);
    tw::PipingGraph const l_graph(l_component);
    if (!l_component.get_component()) throw std::runtime_error("a component without its item");
    commands::Slide::SlidePairs const l_pairs =
        commands::Slide::slidablePairs(*l_component.get_component(), l_component.get_ccs());
    int l_slides = 0;
    double const l_seconds = seconds([&] {
      for (int l_i = 0; l_i < l_repeats; ++l_i)
        l_slides += commands::Slide::canSlide(l_graph, l_pairs);
    });
    if (l_slides != l_repeats) throw std::runtime_error("the component cannot slide");
    g_kept = l_slides;
    printTime(l_seconds, p_host);
  }
} g_canSlide;

class BareWalkCommand : public benchCommand::Command {
 public:
  BareWalkCommand() : Command(g_id, L"TWB_BareWalk", 3) {}
  void run(CRhinoDoc& p_host) override {
    int const l_repeats = getRepeats();
    tw::PipingGraph const l_graph(component(p_host));
    typedef tw::PipingGraph::Graph Graph;
    Graph const& l_g = l_graph.graph();
    int l_walked = 0;
    double const l_seconds = seconds([&] {
      for (int l_i = 0; l_i < l_repeats; ++l_i) {
        tw::PipingGraph::Vertex const l_root =
            tw::PipingGraph::vertexOf(&l_graph.get_start(), l_graph.vertices());
        std::vector<boost::default_color_type> l_vertexColors(boost::num_vertices(l_g));
        std::map<tw::PipingGraph::Edge, boost::default_color_type> l_edgeColors;
        boost::undirected_dfs(l_g, boost::default_dfs_visitor(),
                              boost::make_iterator_property_map(
                                  l_vertexColors.begin(), boost::get(boost::vertex_index, l_g)),
                              boost::make_assoc_property_map(l_edgeColors), l_root);
        l_walked += l_vertexColors[l_root] == boost::black_color;
      }
    });
    if (l_walked != l_repeats) throw std::runtime_error("a walk missed the component");
    g_kept = l_walked;
    printTime(l_seconds, p_host);
  }
} g_bareWalk;

benchCommand::TimedCommand g_timed(g_id, 4);

class WhereCommand : public benchCommand::Command {
 public:
  WhereCommand() : Command(g_id, L"TWB_Where", 6) {}
  void run(CRhinoDoc& p_host) override {
    ON_3dPoint const l_centre = component(p_host).ccs().front()->circle.center();
    RhinoApp().Print("at %.3f %.3f\n", l_centre.x, l_centre.y);
  }
} g_where;

class BareDuplicateCommand : public benchCommand::Command {
 public:
  BareDuplicateCommand() : Command(g_id, L"TWB_BareDuplicate", 5) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    tw::ComponentUD& l_component = component(p_host);
    tw::UserData* l_copy = nullptr;
    double const l_seconds = seconds([&] { l_copy = l_component.duplicateAssembly(l_doc); });
    if (!l_copy) throw std::runtime_error("the assembly was not duplicated");
    printTime(l_seconds, p_host);
  }
} g_bareDuplicate;

class SlideBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightSlideBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace slide_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightSlideBench", L"810BF52E-D614-4B21-BA17-914179B51500", "1.0",
                  L"Tubewright benchmarks")
