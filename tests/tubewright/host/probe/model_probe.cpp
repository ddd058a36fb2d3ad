// The probe's commands around the plug-in's model data and the objects read while a model opens.
//   PF_ReadBlock "VARIANT" [S ...] _Enter  the plug-in's read-document callback on a block of the
//                                          variant, inside a read whose objects so far are the
//                                          given ones (-S: deleted once recorded); "read block
//                                          RESULT". Variants: "1.0",
//                                          "1.1", "1.2", "1.3", "2.0" (outer versions, counters
//                                          4 5 6), "none" (no block), "cut" (the link records
//                                          missing), "short" (a link record cut short),
//                                          "blocks-1.5" (a component-blocks chunk too new)
//   PF_WriteBlock N                        the write-document callback into an archive whose
//                                          N-th call fails; "write block RESULT"
//   PF_Reading                             "reading yes|no objects N" (the read in progress)
//   PF_Settings R                          adds the known radius R (0: none, -1: forgets them
//                                          all); prints
//                                          "settings unit U absolute A radii R..." (U metres)
//   PF_Pass S ... _Enter                   a command of the plug-in's command base that marks the
//                                          objects changed (-S: deleted after marking; 0: the
//                                          run fails), so the post-command pass runs after it
//   PF_Planes                              per pipe in document order "planes #S X Y | X Y"
//                                          (x and y axes of its first and last circle)
//   PF_Bent X,Y,Z                          pipe data of two circles at X,Y,Z and 1000 mm along x
//                                          whose far normal points along y; "pipe #SERIAL"
//   PF_Complete "MODE" S                   the completion step of the mode ("WholePipeline",
//                                          "CoaxialSection", "SameDNsection") from the element;
//                                          "complete #S..." (owners, ascending)
//   PF_Closed "MODE" S ... _Enter          "closed yes|no": the selection is closed under it
//   PF_Sort S ... _Enter                   the objects through the host's chain of sorters;
//                                          "sorted #S..."
//   PF_Clone S ... _Enter                  copies of the objects through the attribute library's
//                                          cloner finisher; "clones #S... copies N" (the
//                                          objects of the finished table, N distinct new copies)
//   PF_Classless                           as after reading a pipe without pipe class
//   PF_Grips S                             "grips on|off"
//   PF_Tube "CLASS" DN X,Y,Z X,Y,Z LAYER     the host's Tube between the points, outside
//                                          diameter DN mm, under an addition detector; the
//                                          tube gets the pipe data of the class's pipe;
//                                          "tube #SERIAL", or "error several objects added"
#include <platform/host/plugin.h>
#include <settingskit/actualOptions.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AdditionDetector.h"
#include "Completion.h"
#include "DataIO.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "RadiusManager.h"
#include "ScriptCommand.h"
#include "TubewrightPlugIn.h"
#include "assembling/Links.h"
#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "common/io/Chunk.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipe/io/UsedPipes.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

class ModelCommand : public PipingCommand {
 public:
  ModelCommand(const wchar_t* p_name, unsigned char p_id) : PipingCommand(p_name, 0x80 + p_id) {}
};

// The numbers given until Enter.
std::vector<int> getSerials() {
  std::vector<int> l_serials;
  for (;;) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"Serial");
    l_get.AcceptNothing(true);
    if (l_get.GetNumber() != CRhinoGet::number) return l_serials;
    l_serials.push_back(static_cast<int>(l_get.Number()));
  }
}

// The counters container with the counters 4 5 6, as the plug-in writes it.
void writeCounters(io::WriteBinaryArchive& p_out) {
  std::uint32_t const l_saved[] = {info::ElbowInfo::a_Counter, info::PipeInfo::a_Counter,
                                   info::ComponentInfo::a_Counter};
  info::ElbowInfo::a_Counter = 4;
  info::PipeInfo::a_Counter = 5;
  info::ComponentInfo::a_Counter = 6;
  {
    io::WriteChunk const l_counters(p_out, io::Version(1, 0));
    info::ElbowInfo::WriteCounter(p_out);
    info::PipeInfo::WriteCounter(p_out);
    info::ComponentInfo::WriteCounter(p_out);
  }
  info::ElbowInfo::a_Counter = l_saved[0];
  info::PipeInfo::a_Counter = l_saved[1];
  info::ComponentInfo::a_Counter = l_saved[2];
}

void writeLinks(io::WriteBinaryArchive& p_out) {
  io::WriteChunk const l_chunk(p_out, io::Version(1, 0));
  p_out.archive().WriteSize(0);
}

void writeBlock(io::WriteBinaryArchive& p_out, std::wstring const& p_variant) {
  ON_BinaryArchive& l_archive = p_out.archive();
  int const l_minor = p_variant == L"1.0"   ? 0
                      : p_variant == L"1.1" ? 1
                      : p_variant == L"1.3" ? 3
                                            : 2;
  io::WriteChunk const l_block(p_out, io::Version(p_variant == L"2.0" ? 2 : 1, l_minor));
  writeCounters(p_out);
  if (p_variant == L"cut") return;
  if (p_variant == L"short") {
    io::WriteChunk const l_chunk(p_out, io::Version(1, 0));
    l_archive.WriteSize(1);
    l_archive.WriteUuid(ON_nil_uuid);
    return;
  }
  writeLinks(p_out);
  if (p_variant == L"1.1") {
    // A legacy component-blocks chunk: a count and its entries.
    io::WriteChunk const l_blocks(p_out, io::Version(1, 2));
    l_archive.WriteSize(0);
  } else if (p_variant == L"1.2" || p_variant == L"blocks-1.5") {
    { io::WriteChunk const l_blocks(p_out, io::Version(1, p_variant == L"1.2" ? 4 : 5)); }
    info::PipeData::WriteUsedPipes(p_out);
  }
}

std::vector<unsigned char> blockOf(std::wstring const& p_variant) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  if (p_variant != L"none") writeBlock(l_out, p_variant);
  return l_archive.bytes();
}

struct ReadBlockCommand : ModelCommand {
  ReadBlockCommand() : ModelCommand(L"PF_ReadBlock", 1) {}
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    std::vector<unsigned char> const l_bytes = blockOf(getString());
    tw::DataIO::BeginRead();
    for (int l_serial : getSerials()) {
      // A negative serial: the object is deleted once recorded.
      CRhinoObject* const l_object = objectOf(p_host, static_cast<unsigned>(std::abs(l_serial)));
      tw::DataIO::AddReadObject(l_object);
      if (l_serial < 0) p_doc.deleteObject(l_object);
    }
    pf::MemoryArchive l_archive(l_bytes);
    int const l_result = tw::TubewrightPlugIn::a_Instance->ReadDocument(
        p_host, l_archive, CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode));
    tw::DataIO::EndRead();
    print("read block " + std::to_string(l_result));
  }
} g_readBlock;

struct WriteBlockCommand : ModelCommand {
  WriteBlockCommand() : ModelCommand(L"PF_WriteBlock", 2) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    pf::MemoryArchive l_archive(pf::FaultPlan::FailCall(static_cast<std::uint64_t>(getInt())));
    int const l_result = tw::TubewrightPlugIn::a_Instance->WriteDocument(p_host, l_archive,
                                                                         CRhinoFileWriteOptions());
    assembling::clearRegisteredLinks();
    print("write block " + std::to_string(l_result));
  }
} g_writeBlock;

// The element name counters of the plug-in's model data.
struct CountersCommand : ModelCommand {
  CountersCommand() : ModelCommand(L"PF_Counters", 14) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    print("counters elbows " + std::to_string(info::ElbowInfo::a_Counter) + " pipes " +
          std::to_string(info::PipeInfo::a_Counter) + " components " +
          std::to_string(info::ComponentInfo::a_Counter));
  }
} g_counters;

struct ReadingCommand : ModelCommand {
  ReadingCommand() : ModelCommand(L"PF_Reading", 3) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    print(std::string("reading ") + (tw::DataIO::IsReading() ? "yes" : "no") + " objects " +
          std::to_string(tw::DataIO::ReadObjects().size()));
  }
} g_reading;

struct SettingsCommand : ModelCommand {
  SettingsCommand() : ModelCommand(L"PF_Settings", 5) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    double const l_radius = getNumber();
    if (l_radius > 0) tw::RadiusManager::Get_Radii().insert(l_radius);
    if (l_radius < 0) tw::RadiusManager::Get_Radii().clear();
    std::string l_line = "settings unit " + text(actualOptions::Units::Get_LengthUnit().value()) +
                         " absolute " + text(actualOptions::Tolerance::Absolute()) + " radii";
    for (double l_known : tw::RadiusManager::Get_Radii()) l_line += " " + text(l_known);
    print(l_line);
  }
} g_settings;

class PassCommand : public tw::ScriptCommand {
 public:
  PassCommand() : tw::ScriptCommand("5D3A7C10-2E4B-4A61-9C17-3B8E64D20DF0", L"PF_Pass") {}

 private:
  void run(bool) override {
    hostkit::Doc& l_doc = get_doc();
    CRhinoDoc& l_host = *RhinoApp().ActiveDoc();
    for (int l_serial : getSerials()) {
      if (l_serial == 0) throw hostkit::CommandException(CRhinoCommand::failure);
      CRhinoObject* const l_object = objectOf(l_host, static_cast<unsigned>(std::abs(l_serial)));
      l_doc.add_changedObject(l_object);
      if (l_serial < 0) l_doc.deleteObject(l_object);
    }
  }
} g_pass;

std::string axes(ON_Plane const& p) { return text(p.xaxis) + " " + text(p.yaxis); }

struct PlanesCommand : ModelCommand {
  PlanesCommand() : ModelCommand(L"PF_Planes", 8) {}
  void run(CRhinoDoc&, hostkit::Doc&) override {
    for (tw::PipingObjectIt<tw::PipeUD> l_it; l_it.get_object(); l_it.next()) {
      tw::PipeUD* const l_pipe = l_it.get_ud();
      print("planes #" + std::to_string(l_it.get_object()->RuntimeSerialNumber()) + " " +
            axes(l_pipe->get_ccs().front()->circle.plane_()) + " | " +
            axes(l_pipe->get_ccs().back()->circle.plane_()));
    }
  }
} g_planes;

struct BentCommand : ModelCommand {
  BentCommand() : ModelCommand(L"PF_Bent", 9) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    ON_3dPoint const l_from = getPoint();
    nominalSize::Key const l_key =
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(50)));
    auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(
        &pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40")->get(l_key));
    CRhinoObject* const l_point = p_doc.addPoint(l_from);
    new tw::PipeUD(p_doc, info::PipeInfo(info::PipeData(l_pipe)), l_point,
                   {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                    nominalSize::Circle(
                        ON_Plane(l_from + ON_3dVector(1000, 0, 0), ON_3dVector(0, 1, 0)), l_key)},
                   0);
    print("pipe #" + std::to_string(l_point->RuntimeSerialNumber()));
  }
} g_bent;

tw::CompletionStep stepOf(std::wstring const& p_mode) {
  if (p_mode == L"WholePipeline") return &tw::completeWholePipeline;
  if (p_mode == L"CoaxialSection") return &tw::completeCoaxialSection;
  if (p_mode == L"SameDNsection") return &tw::completeSameDNsection;
  return &tw::completeNothing;
}

// The objects given until Enter.
std::vector<CRhinoObject*> getObjects(CRhinoDoc& p_host) {
  std::vector<CRhinoObject*> l_objects;
  for (int l_serial : getSerials())
    l_objects.push_back(objectOf(p_host, static_cast<unsigned>(l_serial)));
  return l_objects;
}

struct CompleteCommand : ModelCommand {
  CompleteCommand() : ModelCommand(L"PF_Complete", 10) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    tw::CompletionStep const l_step = stepOf(getString());
    tw::Elements l_out;
    l_step(getElement(p_host), l_out);
    std::set<unsigned> l_serials;
    for (tw::UserData* l_data : l_out) l_serials.insert(l_data->get_owner()->RuntimeSerialNumber());
    std::string l_line = "complete";
    for (unsigned l_serial : l_serials) l_line += " #" + std::to_string(l_serial);
    print(l_line);
  }
} g_complete;

struct ClosedCommand : ModelCommand {
  ClosedCommand() : ModelCommand(L"PF_Closed", 11) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    tw::CompletionStep const l_step = stepOf(getString());
    std::set<PipingElementUD*> l_selection;
    for (CRhinoObject* l_object : getObjects(p_host))
      l_selection.insert(PipingElementUD::Get(l_object));
    print(std::string("closed ") + (tw::completeSelection(l_selection, l_step) ? "yes" : "no"));
  }
} g_closed;

struct SortCommand : ModelCommand {
  SortCommand() : ModelCommand(L"PF_Sort", 12) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    std::vector<CRhinoObject*> const l_given = getObjects(p_host);
    attribute::sdk::ObjectsSorter::Objects l_objects(l_given.begin(), l_given.end());
    attribute::sdk::ObjectsSorter::Sort(l_objects);
    std::string l_line = "sorted";
    for (CRhinoObject const* l_object : l_objects)
      l_line += " #" + std::to_string(l_object->RuntimeSerialNumber());
    print(l_line);
  }
} g_sort;

struct CloneCommand : ModelCommand {
  CloneCommand() : ModelCommand(L"PF_Clone", 13) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    attribute::sdk::ObjectCloner::Clones l_clones;
    for (CRhinoObject* l_object : getObjects(p_host)) l_clones[l_object] = l_object->Duplicate();
    attribute::sdk::ObjectCloner::a_Finisher(l_clones);
    std::set<unsigned> l_serials;
    std::set<CRhinoObject const*> l_copies;
    for (auto const& l_entry : l_clones) {
      l_serials.insert(l_entry.first->RuntimeSerialNumber());
      if (l_entry.second && l_entry.second != l_entry.first) l_copies.insert(l_entry.second);
    }
    std::string l_line = "clones";
    for (unsigned l_serial : l_serials) l_line += " #" + std::to_string(l_serial);
    print(l_line + " copies " + std::to_string(l_copies.size()));
    for (auto const& l_entry : l_clones) delete l_entry.second;
  }
} g_clone;

struct ClasslessCommand : ModelCommand {
  ClasslessCommand() : ModelCommand(L"PF_Classless", 7) {}
  void run(CRhinoDoc&, hostkit::Doc&) override { tw::PipeUD::a_PipesWithoutClass = true; }
} g_classless;

struct GripsCommand : ModelCommand {
  GripsCommand() : ModelCommand(L"PF_Grips", 6) {}
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    print(std::string("grips ") +
          (objectOf(p_host, static_cast<unsigned>(getNumber()))->GripsOn() ? "on" : "off"));
  }
} g_grips;

struct TubeCommand : ModelCommand {
  TubeCommand() : ModelCommand(L"PF_Tube", 4) {}
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    std::wstring const l_class = getString();
    nominalSize::Key const l_key = getKey();
    auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(
        &pipingStandard::pipe::Class::Registry::Get_Instance(l_class)->get(l_key));
    ON_3dPoint const l_from = getPoint();
    ON_3dPoint const l_to = getPoint();
    int const l_layer = getInt();
    ON_3dVector l_axis = l_to - l_from;
    l_axis.Unitize();
    // The outside of the tube is the nominal circle of its ends (millimetre models).
    double const l_od = l_key.get_DN().get_val();
    double const l_id = 0.9 * l_od;
    CRhinoObject* l_tube = nullptr;
    try {
      tw::AdditionDetector const l_detector;
      std::string const l_script =
          "-_Tube " + text(l_from) + " " + text(l_od) + " " + text(l_id) + " " + text(l_to);
      RhinoApp().RunScript(ON_wString(ON_String(l_script.c_str())).Array(), 1);
      l_tube = l_detector.addedObject();
    } catch (tw::AdditionDetector::SeveralObjectsAdded const&) {
      print("error several objects added");
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
    new tw::PipeUD(p_doc, info::PipeInfo(info::PipeData(l_pipe)), l_tube,
                   {nominalSize::Circle(ON_Plane(l_from, -l_axis), l_key),
                    nominalSize::Circle(ON_Plane(l_to, l_axis), l_key)},
                   l_layer);
    print("tube #" + std::to_string(l_tube->RuntimeSerialNumber()));
  }
} g_tube;

}  // namespace
}  // namespace piping_probe
