// The plug-in side of the blocks clean-up benchmark, loaded after Tubewright in the headless
// host:
//
//   TWB_Blocks D N    D point definitions added to the current document and N instances of
//                     them, by turns; prints "objects N"
//   TWB_Cleanup R     blocksCleanup R times; prints "seconds S objects M"
//   TWB_BareScan R    R bare scans: for each definition, a walk over the document's objects
//                     collecting its instances; prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "../support/pipingNetwork.h"
#include "ComponentUD.h"
#include "PipingObjectIterator.h"
#include "blocksCleanup.h"
#include "component/Component.h"
#include "component/Model.h"
#include "hostkit/Doc.h"

namespace replace_bench_plugin {

namespace {

using benchCommand::printTime;
using benchCommand::seconds;

// Each command below registers with this id and a number of its own from 1 to 7, and the plug-in
// returns the id unchanged. PF_PLUGIN_EXPORTS at the end spells the same value as text, so the two
// change together.
ON_UUID const g_id = {0x3C61A0D4, 0x52E7, 0x4F9B, {0x8D, 0x2A, 0x6E, 0x14, 0xC3, 0x97, 0x0B, 0x00}};

// The scans' outcomes, kept from the optimiser.
int volatile g_kept = 0;

int getRepeats() { return static_cast<int>(benchCommand::getNumber(L"Repeats")); }

// Slots of the table can be null or hold a deleted definition, so the table's count alone would
// not show a deletion. Each slot that passes both tests adds 1.
int liveDefinitions(CRhinoDoc const& p_host) {
  CRhinoInstanceDefinitionTable const& l_table = p_host.InstanceDefinitionTable();
  int l_count = 0;
  for (int l_i = 0; l_i < l_table.InstanceDefinitionCount(); ++l_i)
    l_count += l_table[l_i] && !l_table[l_i]->IsDeleted();
  return l_count;
}

class BlocksCommand : public benchCommand::Command {
 public:
  BlocksCommand() : Command(g_id, L"TWB_Blocks", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_definitions = static_cast<int>(benchCommand::getNumber(L"Definitions"));
    int const l_objects = static_cast<int>(benchCommand::getNumber(L"Objects"));
    std::vector<int> l_indices;
    for (int l_d = 0; l_d < l_definitions; ++l_d) {
      ON_InstanceDefinition l_settings;
      l_settings.SetName((L"block " + std::to_wstring(l_d)).c_str());
      // The point serves only as the geometry the definition is made from. It is deleted right
      // after, so that no loose points stay beside the instances.
      CRhinoObject* const l_point = l_doc.addPoint(ON_3dPoint(l_d, 0, 0));
      ON_SimpleArray<CRhinoObject const*> l_parts;
      l_parts.Append(l_point);
      int const l_index =
          l_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_parts);
      l_doc.deleteObject(l_point);
      if (l_index < 0) throw std::runtime_error("no definition");
      l_indices.push_back(l_index);
    }
    // The instances take the definitions in turn, so every definition is in use once there are at
    // least as many instances as definitions. With 100 definitions and 10000 instances each gets
    // 100; instance 250 uses definition 50 and sits at y = 2500. The modulus is the list's size,
    // so at least one definition is needed before any instance can be placed.
    for (int l_o = 0; l_o < l_objects; ++l_o) {
      ON_Xform l_move;
      l_move.Translation(ON_3dVector(0, 10.0 * l_o, 0));
      if (!p_host.CreateInstanceObject(l_indices[static_cast<std::size_t>(l_o) % l_indices.size()],
                                       l_move))
        throw std::runtime_error("no instance");
    }
    p_host.UnselectAll();
    RhinoApp().Print("objects %d\n", static_cast<int>(p_host.LiveObjects().size()));
  }
} g_blocks;

// Times the clean-up where it has nothing to remove: the blocks of TWB_Blocks are all in use, so
// every repeat meets the same document and costs the same kind of work.
class CleanupCommand : public benchCommand::Command {
 public:
  CleanupCommand() : Command(g_id, L"TWB_Cleanup", 2) {}
  void run(CRhinoDoc& p_host) override {
    int const l_repeats = getRepeats();
    hostkit::Doc l_doc(p_host);
    int const l_before = liveDefinitions(p_host);
    double const l_seconds = seconds([&] {
      for (int l_i = 0; l_i < l_repeats; ++l_i) tw::blocksCleanup(l_doc);
    });
    // Counted outside the timed part. A lower count would mean that the clean-up removed a block
    // with instances, and the time would then not compare with the scans.
    if (liveDefinitions(p_host) != l_before) throw std::runtime_error("a used block was deleted");
    printTime(l_seconds, p_host);
  }
} g_cleanup;

// The baseline for TWB_Cleanup. Its cost is repeats times definitions times objects: 10 repeats
// over 100 definitions and 10000 objects make 10^7 comparisons.
class BareScanCommand : public benchCommand::Command {
 public:
  BareScanCommand() : Command(g_id, L"TWB_BareScan", 3) {}
  void run(CRhinoDoc& p_host) override {
    int const l_repeats = getRepeats();
    CRhinoInstanceDefinitionTable const& l_table = p_host.InstanceDefinitionTable();
    int l_used = 0;
    double const l_seconds = seconds([&] {
      for (int l_i = 0; l_i < l_repeats; ++l_i)
        for (int l_d = 0; l_d < l_table.InstanceDefinitionCount(); ++l_d) {
          CRhinoInstanceDefinition const* const l_definition = l_table[l_d];
          if (!l_definition || l_definition->IsDeleted()) continue;
          // The walk over the live objects starts anew for each definition, and that repeated walk
          // is the work being measured. Moving it out of the definition loop would change the
          // baseline.
          for (CRhinoObject* const l_object : p_host.LiveObjects()) {
            CRhinoInstanceObject const* const l_instance = CRhinoInstanceObject::Cast(l_object);
            l_used += l_instance &&
                      l_instance->InstanceRef().m_instance_definition_uuid == l_definition->Uuid();
          }
        }
    });
    int l_instances = 0;
    for (CRhinoObject* const l_object : p_host.LiveObjects())
      l_instances += CRhinoInstanceObject::Cast(l_object) != nullptr;
    // An instance refers to one definition, so each scan must count it exactly once: 10 repeats
    // over 10000 instances give 100000. The instances are counted separately, after the timing.
    if (l_used != l_repeats * l_instances) throw std::runtime_error("a scan missed a used block");
    g_kept = l_used;
    printTime(l_seconds, p_host);
  }
} g_bareScan;

// Ends at -89 and 89 along x, both families.
wchar_t const* const g_ball = L"Valves/Ball/ND50-ND50-1_-1";
wchar_t const* const g_gate = L"Valves/Gate150/ND50-ND50-1_-1";
// Distance between valve centres along x. A pipe between two valves is 1000 - 2 * 89 = 822 long.
double const g_spacing = 1000;
double const g_valveHalf = 89;

// Lays a straight run that starts and ends with a pipe, so there is one pipe more than valves.
class ValvesCommand : public benchCommand::Command {
 public:
  ValvesCommand() : Command(g_id, L"TWB_Valves", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_valves = static_cast<int>(benchCommand::getNumber(L"Valves"));
    ::component::Component const& l_ball = benchNetwork::registeredComponent(l_doc, g_ball);
    // Called for its effect alone, since the network itself holds no gate valve yet.
    benchNetwork::registeredComponent(l_doc, g_gate);
    benchNetwork::Builder l_builder(l_doc, p_host.LayerTable().CurrentLayerIndex());
    // The free end of the run so far. The first pipe goes from 0 to 911, the valve at 1000 fills
    // 911 to 1089, and the next pipe starts at 1089.
    ON_3dPoint l_from(0, 0, 0);
    for (int l_k = 0; l_k < l_valves; ++l_k) {
      ON_3dPoint const l_centre(g_spacing * (l_k + 1), 0, 0);
      l_builder.pipe(l_from, l_centre - ON_3dVector(g_valveHalf, 0, 0));
      ON_Xform l_move;
      l_move.Translation(ON_3dVector(l_centre));
      l_builder.append(tw::ComponentUD::Get(
          tw::component::Model::AddInstance(l_ball, l_doc, l_move, true, l_builder.a_layer)));
      l_from = l_centre + ON_3dVector(g_valveHalf, 0, 0);
    }
    // Closes the run 1000 past the last valve's centre, with a pipe of 911 like the first.
    l_builder.pipe(l_from, l_from + ON_3dVector(g_spacing - g_valveHalf, 0, 0));
    l_doc.unselectAll();
    RhinoApp().Print("objects %d\n", l_builder.count());
  }
} g_valves;

// Gathers the components before anything is done to them, so that callers can delete and add
// objects without disturbing a running iterator.
std::vector<tw::ComponentUD*> components(CRhinoDoc& p_host) {
  std::vector<tw::ComponentUD*> l_components;
  for (tw::PipingObjectIt<tw::ComponentUD> l_it(p_host, 0); l_it.get_object(); l_it.next())
    l_components.push_back(l_it.get_ud());
  return l_components;
}

// Leaves every component selected for the replace command that follows. The host side also runs it
// afterwards, to check from the printed counts that all valves have become gates.
class SelectValvesCommand : public benchCommand::Command {
 public:
  SelectValvesCommand() : Command(g_id, L"TWB_SelectValves", 5) {}
  void run(CRhinoDoc& p_host) override {
    p_host.UnselectAll();
    std::vector<tw::ComponentUD*> const l_components = components(p_host);
    int l_gates = 0;
    for (tw::ComponentUD* const l_component : l_components) {
      l_component->get_owner()->Select(true, true, true, false);
      l_gates += l_component->get_componentId() == g_gate;
    }
    RhinoApp().Print("valves %d gates %d\n", static_cast<int>(l_components.size()), l_gates);
  }
} g_selectValves;

benchCommand::TimedCommand g_timed(g_id, 6);

// Looking up the gate valve and listing the components stay outside the timing, which covers only
// reading, deleting and adding.
class BareReplaceCommand : public benchCommand::Command {
 public:
  BareReplaceCommand() : Command(g_id, L"TWB_BareReplace", 7) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    ::component::Component const& l_gate = benchNetwork::registeredComponent(l_doc, g_gate);
    std::vector<tw::ComponentUD*> const l_components = components(p_host);
    int l_added = 0;
    double const l_seconds = seconds([&] {
      for (tw::ComponentUD* const l_component : l_components) {
        CRhinoObject* const l_owner = l_component->get_owner();
        CRhinoInstanceObject const* const l_instance = CRhinoInstanceObject::Cast(l_owner);
        if (!l_instance) throw std::runtime_error("a component without its instance");
        // The placement and layer are read before the delete, while the old instance is still
        // there to ask. The gate valve can take the ball valve's transform unchanged because both
        // end at -89 and 89 along x.
        ON_Xform const l_xform = l_instance->InstanceXform();
        int const l_layer = l_owner->Attributes().m_layer_index;
        l_doc.deleteObject(l_owner);
        l_added +=
            tw::component::Model::AddInstance(l_gate, l_doc, l_xform, true, l_layer) != nullptr;
      }
    });
    // Checked after the timing, so that a failed add ends the run instead of passing for a faster
    // one.
    if (l_added != static_cast<int>(l_components.size()))
      throw std::runtime_error("a gate valve was not added");
    printTime(l_seconds, p_host);
  }
} g_bareReplace;

class ReplaceBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightReplaceBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

}  // namespace replace_bench_plugin

// The name, id and version repeat what the plug-in class returns.
PF_PLUGIN_EXPORTS(L"TubewrightReplaceBench", L"3C61A0D4-52E7-4F9B-8D2A-6E14C3970B00", "1.0",
                  L"Tubewright benchmarks")
