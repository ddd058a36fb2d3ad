// The plug-in side of the dressed-component benchmarks, loaded after Tubewright in the headless
// host:
//
//   TWB_Dressed N L     in the current document, a DN 50 line of N dressed gate valves
//                       (Valves/Gate150WN) with a pipe before, between and after them, all
//                       joined end to end, and apart from it a staircase of L legs (an SR elbow
//                       and a pipe each); prints "objects N"
//   TWB_BareExplode     each dressed instance replaced the bare way: its network duplicated
//                       once (tw::UserData::duplicateAssembly with the done ids), its links cut,
//                       the instance deleted, its parts added (component::Model::AddInstance)
//                       where the dressed description puts them and joined to each other and
//                       to the neighbours (tw::connectCircles); prints "seconds S objects M"
//   TWB_Parts           prints "dressed D parts P joints J" of the document's components
//   TWB_Old N           in the current document, N ball valves placed apart, each then carrying
//                       only old component data (its catalog id, the builder "Tapping"), the
//                       model's rebuild state raised as the reader does; prints "objects N"
//   TWB_BareBind        each old component bound the bare way: its id looked up in the
//                       component registry and the user data written; prints "seconds S
//                       objects M"
//   TWB_Bound           prints "bound B old O" of the document's components
//   TWB_Timed "SCRIPT"  runs the script; prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipingObjectIterator.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Model.h"
#include "hostkit/Doc.h"
#include "info/ComponentInfo.h"

namespace dressed_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x5E2B7C41, 0x9A3D, 0x4C6F, {0xB1, 0x8E, 0x27, 0xD4, 0x60, 0xF3, 0x1A, 0x00}};

// Ends at -151 and 151 along x.
wchar_t const* const g_dressed = L"Valves/Gate150WN/ND50-ND50-1_-1";
double const g_dressedHalf = 151;
double const g_spacing = 1000;
wchar_t const* const g_ball = L"Valves/Ball/ND50-ND50-1_-1";

using benchNetwork::Builder;

// The dressed component with point definitions registered for it and its parts.
::component::Component const& dressed(hostkit::Doc& p_doc) {
  ::component::Component const& l_dressed = benchNetwork::registeredComponent(p_doc, g_dressed);
  boost::shared_ptr<::component::DressedInfo> const l_info = l_dressed.get_dressedInfo();
  if (!l_info || !l_info->a_mainComponent)
    throw std::runtime_error("the sample catalog's dressed valve lacks its parts");
  benchNetwork::registeredComponent(p_doc, l_info->a_mainComponent->get_id().c_str());
  for (::component::DressedInfo::DressingItem const& l_item : l_info->a_dressingItems) {
    if (!l_item.a_component) throw std::runtime_error("a dressing item is missing");
    benchNetwork::registeredComponent(p_doc, l_item.a_component->get_id().c_str());
  }
  return l_dressed;
}

class DressedCommand : public benchCommand::Command {
 public:
  DressedCommand() : Command(g_id, L"TWB_Dressed", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Dressed"));
    int const l_legs = static_cast<int>(benchCommand::getNumber(L"Legs"));
    ::component::Component const& l_dressed = dressed(l_doc);
    Builder l_line(l_doc, p_host.LayerTable().CurrentLayerIndex());
    ON_3dPoint l_from(0, 0, 0);
    for (int l_k = 0; l_k < l_count; ++l_k) {
      ON_3dPoint const l_centre(g_spacing * (l_k + 1), 0, 0);
      l_line.pipe(l_from, l_centre - ON_3dVector(g_dressedHalf, 0, 0));
      ON_Xform l_move;
      l_move.Translation(ON_3dVector(l_centre));
      l_line.append(tw::ComponentUD::Get(
          tw::component::Model::AddInstance(l_dressed, l_doc, l_move, true, l_line.a_layer)));
      l_from = l_centre + ON_3dVector(g_dressedHalf, 0, 0);
    }
    l_line.pipe(l_from, l_from + ON_3dVector(g_spacing - g_dressedHalf, 0, 0));
    // The rest of the model: a staircase away from the line.
    Builder l_stairs(l_doc, l_line.a_layer);
    benchNetwork::appendStaircase(l_stairs, ON_3dPoint(0, 10 * g_spacing, 0), l_legs, g_spacing);
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_line.count() + l_stairs.count());
  }
} g_dressedCommand;

std::vector<tw::ComponentUD*> components(CRhinoDoc& p_host) {
  std::vector<tw::ComponentUD*> l_components;
  for (tw::PipingObjectIt<tw::ComponentUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
    l_components.push_back(l_it.get_ud());
  return l_components;
}

tw::ConnectionCircle* circleAt(tw::PipingElementUD* p_part, int p_index) {
  tw::PipingElementUD::HeldCCs const& l_ccs = p_part->ccs();
  if (p_index < 0 || static_cast<std::size_t>(p_index) >= l_ccs.size())
    throw std::runtime_error("the dressed description names a missing circle");
  return l_ccs[static_cast<std::size_t>(p_index)];
}

class BareExplodeCommand : public benchCommand::Command {
 public:
  BareExplodeCommand() : Command(g_id, L"TWB_BareExplode", 2) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::ComponentUD*> l_dressed;
    for (tw::ComponentUD* const l_component : components(p_host))
      if (l_component->get_component() && l_component->get_component()->get_dressedInfo())
        l_dressed.push_back(l_component);
    double const l_seconds = seconds([&] {
      std::set<ON_UUID> l_done;
      for (tw::ComponentUD* const l_chosen : l_dressed) {
        tw::ComponentUD* const l_instance =
            tw::ComponentUD::Get(l_chosen->duplicateAssembly(l_doc, &l_done)->get_owner());
        ::component::DressedInfo const& l_info = *l_instance->get_component()->get_dressedInfo();
        std::vector<tw::ConnectionCircle*> l_neighbours;
        for (tw::ConnectionCircle* const l_circle : l_instance->get_ccs())
          l_neighbours.push_back(l_circle->isLinked() ? l_circle->disconnect(l_doc) : nullptr);
        ON_Xform const l_xform = tw::component::Model::Get_InstanceXform(*l_instance);
        int const l_layer = l_instance->get_owner()->Attributes().m_layer_index;
        l_doc.deleteObject(l_instance->get_owner());
        std::vector<tw::PipingElementUD*> l_parts;
        for (::component::DressedInfo::DressingItem const& l_item : l_info.a_dressingItems)
          l_parts.push_back(tw::PipingElementUD::Get(tw::component::Model::AddInstance(
              *l_item.a_component, l_doc, l_xform * l_item.a_transformation, true, l_layer)));
        l_parts.push_back(tw::PipingElementUD::Get(tw::component::Model::AddInstance(
            *l_info.a_mainComponent, l_doc, l_xform, true, l_layer)));
        auto const circle = [&](::component::DressedInfo::CircleRef const& p) {
          return circleAt(l_parts.at(static_cast<std::size_t>(p.first)), p.second);
        };
        for (auto const& l_joint : l_info.a_connections)
          tw::connectCircles(l_doc, circle(l_joint.first), circle(l_joint.second), false);
        auto l_neighbour = l_neighbours.begin();
        for (::component::DressedInfo::CircleRef const& l_free : l_info.a_freeCCs) {
          if (l_neighbour == l_neighbours.end()) break;
          if (*l_neighbour) tw::connectCircles(l_doc, circle(l_free), *l_neighbour, false);
          ++l_neighbour;
        }
      }
    });
    printTime(l_seconds, p_host);
  }
} g_bareExplode;

class PartsCommand : public benchCommand::Command {
 public:
  PartsCommand() : Command(g_id, L"TWB_Parts", 3) {}
  void run(CRhinoDoc& p_host) override {
    int l_dressed = 0;
    int l_parts = 0;
    int l_links = 0;
    for (tw::ComponentUD* const l_component : components(p_host)) {
      if (l_component->get_component() && l_component->get_component()->get_dressedInfo())
        ++l_dressed;
      else
        ++l_parts;
      for (tw::ConnectionCircle const* const l_circle : l_component->get_ccs())
        if (l_circle->isLinked() &&
            tw::ComponentUD::Get(l_circle->get_linkedCircle()->get_element()->get_owner()))
          ++l_links;
    }
    // Each joint between two parts is seen from both of them.
    RhinoApp().Print("dressed %d parts %d joints %d\n", l_dressed, l_parts, l_links / 2);
  }
} g_parts;

class OldCommand : public benchCommand::Command {
 public:
  OldCommand() : Command(g_id, L"TWB_Old", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Components"));
    ::component::Component const& l_ball = benchNetwork::registeredComponent(l_doc, g_ball);
    int const l_layer = p_host.LayerTable().CurrentLayerIndex();
    for (int l_k = 0; l_k < l_count; ++l_k) {
      ON_Xform l_move;
      l_move.Translation(ON_3dVector(g_spacing * l_k, -10 * g_spacing, 0));
      tw::ComponentUD* const l_ud = tw::ComponentUD::Get(
          tw::component::Model::AddInstance(l_ball, l_doc, l_move, true, l_layer));
      if (!l_ud) throw std::runtime_error("a ball valve was not placed");
      l_ud->get_data().a_component = nullptr;
      l_ud->get_data().a_old = std::make_pair(l_ball.get_id(), std::wstring(L"Tapping"));
    }
    info::ComponentInfo::a_MissingState = 1;
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_count);
  }
} g_old;

class BareBindCommand : public benchCommand::Command {
 public:
  BareBindCommand() : Command(g_id, L"TWB_BareBind", 5) {}
  void run(CRhinoDoc& p_host) override {
    std::vector<tw::ComponentUD*> const l_components = components(p_host);
    int l_bound = 0;
    double const l_seconds = seconds([&] {
      auto const& l_registry = ::component::Component::Get_Instances();
      for (tw::ComponentUD* const l_component : l_components) {
        info::ComponentData& l_data = l_component->get_data();
        if (!l_data.a_old) continue;
        auto const l_it = l_registry.find(l_data.a_old->first);
        if (l_it == l_registry.end()) continue;
        l_data.a_component = l_it->second;
        l_data.a_old.reset();
        ++l_bound;
      }
    });
    if (l_bound != static_cast<int>(l_components.size()))
      throw std::runtime_error("an old component was not bound");
    info::ComponentInfo::a_MissingState = 0;
    printTime(l_seconds, p_host);
  }
} g_bareBind;

class BoundCommand : public benchCommand::Command {
 public:
  BoundCommand() : Command(g_id, L"TWB_Bound", 6) {}
  void run(CRhinoDoc& p_host) override {
    int l_bound = 0;
    int l_old = 0;
    for (tw::ComponentUD* const l_component : components(p_host)) {
      l_bound += l_component->get_data().a_component != nullptr;
      l_old += static_cast<bool>(l_component->get_data().a_old);
    }
    RhinoApp().Print("bound %d old %d\n", l_bound, l_old);
  }
} g_bound;

benchCommand::TimedCommand g_timed(g_id, 7);

class DressedBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightDressedBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace dressed_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightDressedBench", L"5E2B7C41-9A3D-4C6F-B18E-27D460F31A00", "1.0",
                  L"Tubewright benchmarks")
