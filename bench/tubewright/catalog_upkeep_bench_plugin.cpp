// The plug-in side of the upkeep command benchmarks, loaded after Tubewright in the headless
// host:
//
//   TWB_Network L E S    in the current document, a staircase of L legs of 1000 mm turning from x
//                        to y and back, each an SR elbow and a pipe (DN 50, ASME/Sch40), every
//                        E-th leg from the first (none for E 0) split by a ball valve in its
//                        middle; all joined end to end. Selects nothing (S 0), the valves (S 1)
//                        or everything (S 2); prints "objects N"
//   TWB_Timed "SCRIPT"   runs the script; prints "seconds S objects M"
//   TWB_BareRemove       each valve of the document disconnected and deleted, a straight pipe
//                        added between the ends that faced it and joined to them; prints
//                        "seconds S objects M"
//   TWB_BareMirror       the document's network duplicated and each duplicate transformed by
//                        the reflection in the plane y = -1000; prints "seconds S objects M"
//   TWB_BareIso          the document's piping objects sorted and the stored attributes of its
//                        components read; prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Population.h"
#include "component/Component.h"
#include "component/Model.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace catalog_upkeep_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

ON_UUID const g_id = {0x5A19C3E7, 0x2B6D, 0x4E08, {0x9F, 0x41, 0xD2, 0x7A, 0x63, 0x0C, 0xB5, 0x00}};

// Ends at -89 and 89 along x.
wchar_t const* const g_valve = L"Valves/Ball/ND50-ND50-1_-1";
double const g_leg = 1000;
double const g_valveHalf = 89;
// The attribute characters the bare numbering read, kept from the optimiser.
std::size_t volatile g_read = 0;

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
    int const l_every = static_cast<int>(benchCommand::getNumber(L"Every"));
    int const l_select = static_cast<int>(benchCommand::getNumber(L"Select"));
    nominalSize::Key const l_key = dn50();
    auto* const l_elbows = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
    if (!l_elbows) throw std::runtime_error("the sample catalog lacks its elbow class");
    double const l_tangent = l_elbows->tangentLength(l_key, 0);
    info::ElbowInfo const l_elbow(info::ElbowData(l_elbows->curvedPipe(l_key), l_tangent));
    ::component::Component const& l_valve = valve(l_doc);
    Builder l_builder(l_doc, p_host.LayerTable().CurrentLayerIndex());
    std::vector<CRhinoObject*> l_valves;
    ON_3dPoint l_corner(0, 0, 0);
    ON_3dVector l_in(1, 0, 0);
    for (int l_k = 0; l_k < l_legs; ++l_k) {
      ON_3dVector const l_out = l_builder.elbow(l_elbow, l_tangent, l_corner, l_in);
      ON_3dPoint const l_elbowOut = l_corner + l_tangent * l_out;
      l_in = l_out;
      l_corner = l_corner + g_leg * l_in;
      ON_3dPoint const l_end = l_corner - l_tangent * l_in;
      if (l_every > 0 && l_k % l_every == 0) {
        ON_3dPoint const l_middle = l_corner - 0.5 * g_leg * l_in;
        l_builder.pipe(l_elbowOut, l_middle - g_valveHalf * l_in);
        ON_Xform l_turn;
        l_turn.Rotation(l_in.x != 0 ? 0.0 : 0.5 * M_PI, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
        ON_Xform l_move;
        l_move.Translation(ON_3dVector(l_middle));
        CRhinoObject* const l_object = tw::component::Model::AddInstance(
            l_valve, l_doc, l_move * l_turn, true, l_builder.a_layer);
        l_builder.append(tw::ComponentUD::Get(l_object));
        l_valves.push_back(l_object);
        l_builder.pipe(l_middle + g_valveHalf * l_in, l_end);
      } else {
        l_builder.pipe(l_elbowOut, l_end);
      }
    }
    l_doc.unselectAll();
    if (l_select == 1)
      for (CRhinoObject* l_object : l_valves) l_object->Select(true);
    if (l_select == 2)
      for (tw::PipingObjectIt<tw::PipingElementUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
        const_cast<CRhinoObject*>(l_it.get_object())->Select(true);
    RhinoApp().Print("objects %d\n", l_builder.count());
  }
} g_network;

benchCommand::TimedCommand g_timed(g_id, 2);

class BareRemoveCommand : public benchCommand::Command {
 public:
  BareRemoveCommand() : Command(g_id, L"TWB_BareRemove", 3) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::ComponentUD*> l_valves;
    for (tw::PipingObjectIt<tw::ComponentUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
      l_valves.push_back(l_it.get_ud());
    if (l_valves.empty()) throw std::runtime_error("no valve");
    double const l_seconds = seconds([&] {
      tw::CircleReconnector l_reconnector(l_doc);
      for (tw::ComponentUD* const l_valve : l_valves) {
        tw::ConnectionCircle* const l_a = l_valve->ccs().front()->disconnect(l_doc);
        tw::ConnectionCircle* const l_b = l_valve->ccs().back()->disconnect(l_doc);
        l_doc.deleteObject(l_valve->get_owner());
        tw::PipeUD* const l_pipe = tw::PipeUD::Get(
            tw::Pipe::addPipeBetweenPoints(l_doc, l_a->circle.center(), l_b->circle.center(),
                                           l_a->circle.a_nd, l_a->layerIndex(), pipes()));
        l_reconnector.connect(l_pipe->ccs().front(), l_a);
        l_reconnector.connect(l_pipe->ccs().back(), l_b);
      }
    });
    printTime(l_seconds, p_host);
  }
} g_bareRemove;

class BareMirrorCommand : public benchCommand::Command {
 public:
  BareMirrorCommand() : Command(g_id, L"TWB_BareMirror", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<tw::PipingElementUD*> l_elements;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
      l_elements.push_back(l_it.get_ud());
    if (l_elements.empty()) throw std::runtime_error("no element");
    ON_Xform l_reflection;
    l_reflection.Mirror(ON_3dPoint(0, -1000, 0), ON_3dVector(0, 1, 0));
    double const l_seconds = seconds([&] {
      std::set<ON_UUID> l_done;
      std::vector<CRhinoObject const*> l_copies;
      for (tw::PipingElementUD* const l_element : l_elements)
        l_copies.push_back(l_element->duplicateAssembly(l_doc, &l_done)->get_owner());
      for (CRhinoObject const* l_copy : l_copies)
        if (!l_doc.transform(l_copy, l_reflection, true))
          throw std::runtime_error("a transform was refused");
    });
    printTime(l_seconds, p_host);
  }
} g_bareMirror;

class BareIsoCommand : public benchCommand::Command {
 public:
  BareIsoCommand() : Command(g_id, L"TWB_BareIso", 5) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    std::vector<CRhinoObject const*> l_objects;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
      l_objects.push_back(l_it.get_object());
    std::size_t l_read = 0;
    double const l_seconds = seconds([&] {
      attribute::sdk::ObjectsSorter::Objects l_sorted(l_objects.begin(), l_objects.end());
      attribute::sdk::ObjectsSorter::Sort(l_sorted);
      // The stored attributes of the components, as their label numbers compare them.
      for (CRhinoObject const* l_object : l_sorted) {
        if (!tw::ComponentUD::Get(l_object)) continue;
        for (auto const& l_entry : attribute::sdk::Population::Registry::Get_Instances()) {
          attribute::sdk::Population const& l_population = *l_entry.second;
          if (!l_population.contains<1>(l_object)) continue;
          for (auto const& l_attribute : l_population.get_attributes()) {
            if (!dynamic_cast<attribute::sdk::StoredAttribute const*>(l_attribute.second)) continue;
            try {
              l_read += l_attribute.second->valueString(l_object).size();
            } catch (attribute::sdk::NoValue const&) {
            }
          }
        }
      }
    });
    printTime(l_seconds, p_host);
    g_read = l_read;
  }
} g_bareIso;

class CatalogUpkeepBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightCatalogUpkeepBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace catalog_upkeep_bench_plugin

PF_PLUGIN_EXPORTS(L"TubewrightCatalogUpkeepBench", L"5A19C3E7-2B6D-4E08-9F41-D27A630CB500", "1.0",
                  L"Tubewright benchmarks")
