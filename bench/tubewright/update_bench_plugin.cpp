// The plug-in side of the catalog-update benchmarks, loaded after Tubewright in the headless
// host:
//
//   TWB_BuildRun N, TWB_KeepScripts N, TWB_BareScripts   the zigzag's (benchCommand::RunCommands)
//   TWB_SetOD OD        the catalog's ASME/Sch40 DN 50 takes the outside diameter (mm), same wall
//   TWB_Update          runs TW_UpdateFromCatalogs; prints "seconds S objects M"
//   TWB_TenChains N     N pipes of the ten smallest sizes of ASME/Sch40, ten chains of linked
//                       pipes, one per size
//   TWB_ShiftTen D      the ten sizes take their first outside diameters plus D mm, same walls
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <iterator>
#include <map>
#include <vector>

#include <boost/units/systems/si/length.hpp>

#include "../support/benchCommand.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"

namespace {

using benchCommand::printTime;
using benchCommand::seconds;
using pipingStandard::pipe::Class;

// PF_PLUGIN_EXPORTS at the end spells the same id as text, so a change here has to be made there
// too. Each command is built with this id and a number of its own.
ON_UUID const g_id = {0x3C82E5A1, 0x7D04, 0x4F9B, {0xA6, 0x3E, 0x51, 0xC7, 0x08, 0x9B, 0xE2, 0x00}};

// Throws when the class is absent, so callers use the reference without a null test.
Class& sch40() {
  Class* const l_class = Class::Registry::Get_Instance(L"ASME/Sch40");
  if (!l_class) throw std::runtime_error("no ASME/Sch40");
  return *l_class;
}

// The size's outside diameter, in mm, with the same wall.
void setOD(Class& p_class, nominalSize::Key const& p_key, double p_od) {
  // The wall is read before setDiameter replaces the item. The inside diameter follows from it: an
  // outside diameter of 61 mm with a 4 mm wall gives 0.061 - 2 * 0.004 = 0.053 m.
  nominalSize::Length const l_thickness = p_class.get(p_key).a_diameter.thickness();
  nominalSize::Length const l_outside = p_od * 0.001 * boost::units::si::meters;
  p_class.setDiameter(
      p_key, nominalSize::PipeDiameter(l_outside, l_outside - 2.0 * l_thickness, l_thickness));
}

// The inverse of setOD's conversion: metres in the class, millimetres here.
double odOf(Class const& p_class, nominalSize::Key const& p_key) {
  return 1000.0 * p_class.get(p_key).a_diameter.outsideD().value();
}

// Takes the first ten keys in the order of pipes(). A shorter class throws, so callers can count
// on exactly ten.
std::vector<nominalSize::Key> tenSizes() {
  std::vector<nominalSize::Key> l_keys;
  for (auto const& l_entry : sch40().pipes()) {
    if (l_keys.size() == 10) break;
    l_keys.push_back(l_entry.first);
  }
  if (l_keys.size() != 10) throw std::runtime_error("ASME/Sch40 has fewer than ten sizes");
  return l_keys;
}

benchCommand::RunCommands const g_run(g_id);

class SetODCommand : public benchCommand::Command {
 public:
  SetODCommand() : Command(g_id, L"TWB_SetOD", 4) {}
  void run(CRhinoDoc&) override {
    setOD(sch40(), nominalSize::Key::Get_Instance(nominalSize::DN(50)),
          benchCommand::getNumber(L"OD"));
  }
} g_setOD;

class UpdateCommand : public benchCommand::Command {
 public:
  UpdateCommand() : Command(g_id, L"TWB_Update", 5) {}
  void run(CRhinoDoc& p_doc) override {
    // The result is carried out of the lambda so that its test stays outside the timed span. A
    // failed update still prints its time before the throw.
    bool l_ran = false;
    printTime(seconds([&] { l_ran = RhinoApp().RunScript(L"-_TW_UpdateFromCatalogs", 0); }), p_doc);
    if (!l_ran) throw std::runtime_error("TW_UpdateFromCatalogs failed");
  }
} g_update;

class TenChainsCommand : public benchCommand::Command {
 public:
  TenChainsCommand() : Command(g_id, L"TWB_TenChains", 6) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Pipes"));
    std::vector<nominalSize::Key> const l_keys = tenSizes();
    // The latest pipe of each chain, null until the chain has its first.
    std::vector<tw::PipeUD*> l_last(l_keys.size(), nullptr);
    for (int l_i = 0; l_i < l_count; ++l_i) {
      // Pipes are dealt to the chains in turn. Pipe 23 goes to chain 3 and runs from x = 2000 to
      // 3000 at y = 3000, starting where pipe 13 ended. The divisor 10 below must equal the number
      // of keys, or the pipes of a chain no longer meet.
      std::size_t const l_size = static_cast<std::size_t>(l_i) % l_keys.size();
      double const l_x = 1000.0 * static_cast<double>(static_cast<std::size_t>(l_i) / 10);
      ON_3dPoint const l_from(l_x, 1000.0 * static_cast<double>(l_size), 0);
      ON_3dPoint const l_to(l_x + 1000.0, l_from.y, 0);
      nominalSize::Key const& l_key = l_keys[l_size];
      auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(&sch40().get(l_key));
      // Both circle normals point out of the pipe, start circle first. The connection below relies
      // on that order.
      auto* const l_new =
          new tw::PipeUD(l_doc, info::PipeInfo(info::PipeData(l_pipe)), l_doc.addPoint(l_from),
                         {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                          nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                         p_host.LayerTable().CurrentLayerIndex());
      // Joins the end of the previous pipe to the start of the new one, which lie at the same
      // point with opposite normals.
      if (l_last[l_size])
        l_last[l_size]->get_ccs().back()->connect(l_new->get_ccs().front(), l_doc);
      l_last[l_size] = l_new;
    }
  }
} g_tenChains;

class ShiftTenCommand : public benchCommand::Command {
 public:
  ShiftTenCommand() : Command(g_id, L"TWB_ShiftTen", 7) {}
  void run(CRhinoDoc&) override {
    double const l_shift = benchCommand::getNumber(L"Shift");
    // Read once, at the first run, so shifts do not add up: a first diameter of 60 mm is 61 after
    // "1", however often repeated, and 60 again after "0". A diameter set by TWB_SetOD before that
    // run counts as the first. If tenSizes throws, the next run tries again.
    static std::map<nominalSize::Key, double> const s_first = [] {
      std::map<nominalSize::Key, double> l_first;
      for (nominalSize::Key const& l_key : tenSizes()) l_first.emplace(l_key, odOf(sch40(), l_key));
      return l_first;
    }();
    for (auto const& l_size : s_first) setOD(sch40(), l_size.first, l_size.second + l_shift);
  }
} g_shiftTen;

class UpdateBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightUpdateBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightUpdateBench", L"3C82E5A1-7D04-4F9B-A63E-51C7089BE200", "1.0",
                  L"Tubewright benchmarks")
