// A plug-in loaded after Tubewright that drives its piping standards and stores pipe references
// in models: each probe object's user data holds references, each in a chunk of its own.
//
// Commands (strings quoted, numbers as numbers):
//   TWP_Pipe CLASS DN          prints "pipe CLASS DN OD ID THICKNESS" (mm) or "no pipe ..."
//   TWP_Default                prints "default ID" (or "default none")
//   TWP_Refs CLASS DN COUNT    COUNT points whose user data refer to that pipe
//   TWP_SetOD CLASS DN OD      the catalogue pipe takes the outside diameter (mm), same wall;
//                              OD 0 takes the pipe out of the class
//   TWP_Classes                prints "class ID DN..." per registered class
//   TWP_UpdateCatalog          the catalogue takes back its definitions of the changed pipes
//   TWP_Bend ID DN             prints "bend ID DN RADIUS" (mm), "default elbow ID"
//   TWP_Counters               prints "counters ELBOW PIPE COMPONENT"
//   TWP_SetCounters E P C      sets the name counters
//   TWP_KeepOnlyRead           the catalogue (curvature classes, curved pipes, pipes) keeps
//                              what the last opened model used
// Prints "write pipe BYTES" per reference written, "ref CLASS DN OD" per reference read and, while
// a whole model is read, "read missing CLASS DN" and "read changed CLASS DN CATALOG-OD ->
// MODEL-OD".
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <exception>
#include <string>
#include <vector>

#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipe/io/UsedPipes.h"

namespace {

using pipingStandard::pipe::Class;
using pipingStandard::pipe::Pipe;
typedef io::UsedCatalogData<Pipe*> Used;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedClasses;
typedef io::UsedCatalogData<tw::elbow::io::CurvedPipePtr> UsedCurvedPipes;

constexpr ON_UUID g_plugInId = {
    0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0A, 0x01}};
constexpr ON_UUID g_dataId = {
    0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0A, 0x02}};

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0B, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

double mm(nominalSize::Length const& p) { return p.value() * 1000.0; }

// The read records of the last whole-model open, kept past its end.
boost::shared_ptr<Used::ReadData>& keptRead() {
  static boost::shared_ptr<Used::ReadData> s_data;
  return s_data;
}
boost::shared_ptr<UsedClasses::ReadData>& keptClasses() {
  static boost::shared_ptr<UsedClasses::ReadData> s_data;
  return s_data;
}
boost::shared_ptr<UsedCurvedPipes::ReadData>& keptCurvedPipes() {
  static boost::shared_ptr<UsedCurvedPipes::ReadData> s_data;
  return s_data;
}

class ProbePipeData : public ON_UserData {
  ON_OBJECT_DECLARE(ProbePipeData);

 public:
  ProbePipeData() {
    m_userdata_uuid = g_dataId;
    m_application_uuid = g_plugInId;
    m_userdata_copycount = 1;
  }
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_archive) const override {
    try {
      io::WriteBinaryArchive l_out(p_archive);
      l_out.write(static_cast<int>(a_pipes.size()));
      for (Pipe* l_pipe : a_pipes) {
        std::uint64_t const l_start = p_archive.CurrentPosition();
        {
          io::WriteChunk const l_chunk(l_out, io::Version(1, 0));
          l_out.write(l_pipe);
        }
        RhinoApp().Print("write pipe %d\n",
                         static_cast<int>(p_archive.CurrentPosition() - l_start));
      }
      return true;
    } catch (...) {
      return false;
    }
  }
  bool Read(ON_BinaryArchive& p_archive) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      int l_count = 0;
      l_in.read(l_count);
      a_pipes.assign(static_cast<std::size_t>(std::max(l_count, 0)), nullptr);
      for (Pipe*& l_pipe : a_pipes) {
        io::ReadChunk const l_chunk(l_in);
        io::Access::Read(l_in, l_pipe);
        RhinoApp().Print(L"ref %ls %d %g\n", l_pipe->a_class->id().c_str(),
                         static_cast<int>(l_pipe->a_key.get_DN().get_val()),
                         mm(l_pipe->a_diameter.outsideD()));
      }
      return true;
    } catch (...) {
      return false;
    }
  }
  std::vector<Pipe*> a_pipes;
};

ON_OBJECT_IMPLEMENT(ProbePipeData, ON_UserData, "5D3A7C10-2E4B-4A61-9C17-3B8E64D20A03");

class TubewrightProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions&) override {
    return p_archive.WriteInt(0) ? 1 : 0;
  }
  // Runs while the model is read, after its objects: the read record still exists.
  int ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive, const CRhinoFileReadOptions&) override {
    int l_dummy = 0;
    p_archive.ReadInt(&l_dummy);
    keptRead() = Used::ReadData_();
    keptClasses() = UsedClasses::ReadData_();
    keptCurvedPipes() = UsedCurvedPipes::ReadData_();
    if (!keptRead()) return 1;
    for (auto const& l_entry : keptRead()->a_missing)
      RhinoApp().Print(L"read missing %ls %d\n", l_entry.first.first->id().c_str(),
                       static_cast<int>(l_entry.first.second.get_DN().get_val()));
    for (auto const& l_entry : keptRead()->a_different)
      RhinoApp().Print(L"read changed %ls %d %g -> %g\n", l_entry.first.first->id().c_str(),
                       static_cast<int>(l_entry.first.second.get_DN().get_val()),
                       mm(l_entry.second.first.a_diameter.outsideD()),
                       mm(l_entry.second.second.a_diameter.outsideD()));
    return 1;
  }
} g_plugIn;

bool getString(std::wstring& p) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Text");
  if (l_get.GetString() != CRhinoGet::string) return false;
  p = l_get.String();
  return true;
}

bool getNumber(double& p) {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(L"Number");
  if (l_get.GetNumber() != CRhinoGet::number) return false;
  p = l_get.Number();
  return true;
}

// The class and size typed; false (and a line) when either is unknown.
bool getPipe(Class*& p_class, nominalSize::Key& p_key) {
  std::wstring l_id;
  double l_dn = 0;
  if (!getString(l_id) || !getNumber(l_dn)) return false;
  auto const& l_classes = Class::Registry::Get_Instances();
  auto const l_it = l_classes.find(l_id);
  if (l_it == l_classes.end()) {
    RhinoApp().Print(L"no class %ls\n", l_id.c_str());
    return false;
  }
  p_class = l_it->second;
  try {
    p_key = nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_dn)));
  } catch (nominalSize::Key::UnknownKey const&) {
    RhinoApp().Print("no size %g\n", l_dn);
    return false;
  }
  return true;
}

class ProbeCommand : public CRhinoCommand {
 public:
  ProbeCommand(const wchar_t* p_name, unsigned char p_id) : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      return run(p_context.m_doc) ? success : failure;
    } catch (std::exception const& l_error) {
      RhinoApp().Print("error %s\n", l_error.what());
    } catch (...) {
      RhinoApp().Print("error\n");
    }
    return failure;
  }
  virtual bool run(CRhinoDoc& p_doc) = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

struct PipeCommand : ProbeCommand {
  PipeCommand() : ProbeCommand(L"TWP_Pipe", 1) {}
  bool run(CRhinoDoc&) override {
    Class* l_class = nullptr;
    nominalSize::Key l_key;
    if (!getPipe(l_class, l_key)) return false;
    if (!l_class->has(l_key)) {
      RhinoApp().Print(L"no pipe %ls %d\n", l_class->id().c_str(),
                       static_cast<int>(l_key.get_DN().get_val()));
      return true;
    }
    nominalSize::PipeDiameter const& l_d = l_class->get(l_key).a_diameter;
    RhinoApp().Print(L"pipe %ls %d %g %g %g\n", l_class->id().c_str(),
                     static_cast<int>(l_key.get_DN().get_val()), mm(l_d.outsideD()),
                     mm(l_d.insideD()), mm(l_d.thickness()));
    return true;
  }
} g_pipe;

struct DefaultCommand : ProbeCommand {
  DefaultCommand() : ProbeCommand(L"TWP_Default", 2) {}
  bool run(CRhinoDoc&) override {
    Class* const l_default = Class::Default();
    RhinoApp().Print(L"default %ls\n", l_default ? l_default->id().c_str() : L"none");
    return true;
  }
} g_default;

struct RefsCommand : ProbeCommand {
  RefsCommand() : ProbeCommand(L"TWP_Refs", 3) {}
  bool run(CRhinoDoc& p_doc) override {
    Class* l_class = nullptr;
    nominalSize::Key l_key;
    double l_count = 0;
    if (!getPipe(l_class, l_key) || !getNumber(l_count)) return false;
    Pipe* const l_pipe = const_cast<Pipe*>(&l_class->get(l_key));
    for (int l_i = 0; l_i < static_cast<int>(l_count); ++l_i) {
      auto* const l_data = new ProbePipeData;
      l_data->a_pipes.push_back(l_pipe);
      CRhinoObject* const l_point = p_doc.AddPointObject(ON_3dPoint(l_i, 0, 0));
      l_point->AttachGeometryUserData(l_data);
    }
    return true;
  }
} g_refs;

struct SetODCommand : ProbeCommand {
  SetODCommand() : ProbeCommand(L"TWP_SetOD", 4) {}
  bool run(CRhinoDoc&) override {
    Class* l_class = nullptr;
    nominalSize::Key l_key;
    double l_od = 0;
    if (!getPipe(l_class, l_key) || !getNumber(l_od)) return false;
    if (l_od == 0) {
      l_class->erase(l_key);
      return true;
    }
    nominalSize::Length const l_thickness = l_class->get(l_key).a_diameter.thickness();
    nominalSize::Length const l_outside = l_od * 0.001 * boost::units::si::meters;
    l_class->setDiameter(
        l_key, nominalSize::PipeDiameter(l_outside, l_outside - 2.0 * l_thickness, l_thickness));
    return true;
  }
} g_setOD;

struct ClassesCommand : ProbeCommand {
  ClassesCommand() : ProbeCommand(L"TWP_Classes", 5) {}
  bool run(CRhinoDoc&) override {
    for (auto const& l_entry : Class::Registry::Get_Instances()) {
      std::wstring l_line = L"class " + l_entry.first;
      for (nominalSize::Key const& l_key : l_entry.second->keys())
        l_line += L" " + std::to_wstring(l_key.get_DN().get_val());
      RhinoApp().Print(L"%ls\n", l_line.c_str());
    }
    return true;
  }
} g_classes;

struct UpdateCatalogCommand : ProbeCommand {
  UpdateCatalogCommand() : ProbeCommand(L"TWP_UpdateCatalog", 6) {}
  bool run(CRhinoDoc&) override {
    if (!keptRead()) return false;
    for (auto const& l_entry : keptRead()->a_different)
      pipingStandard::pipe::io::Pipe::updateCatalogPipe(l_entry.second.first);
    return true;
  }
} g_updateCatalog;

struct KeepOnlyReadCommand : ProbeCommand {
  KeepOnlyReadCommand() : ProbeCommand(L"TWP_KeepOnlyRead", 7) {}
  bool run(CRhinoDoc&) override {
    if (!keptRead() || !keptClasses() || !keptCurvedPipes()) return false;
    // Curvature classes first: the pipes keep what the surviving classes bend.
    UsedClasses::ReadData_() = keptClasses();
    UsedClasses::KeepOnlyRead();
    UsedClasses::ReadData_().reset();
    UsedCurvedPipes::ReadData_() = keptCurvedPipes();
    UsedCurvedPipes::KeepOnlyRead();
    UsedCurvedPipes::ReadData_().reset();
    Used::ReadData_() = keptRead();
    Used::KeepOnlyRead();
    Used::ReadData_().reset();
    return true;
  }
} g_keepOnlyRead;

// The radius (mm) of a curvature class's bend, and the default elbow class.
struct BendCommand : ProbeCommand {
  BendCommand() : ProbeCommand(L"TWP_Bend", 8) {}
  bool run(CRhinoDoc&) override {
    std::wstring l_id;
    double l_dn = 0;
    if (!getString(l_id) || !getNumber(l_dn)) return false;
    pipingStandard::elbow::CurvatureClass* const l_class =
        dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
            pipingStandard::elbow::Class::Registry::Get_Instance(l_id));
    if (!l_class) return false;
    nominalSize::Key const l_key =
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_dn)));
    pipingStandard::elbow::Class* const l_default = pipingStandard::elbow::Class::Default();
    RhinoApp().Print(L"bend %ls %d %g\n", l_id.c_str(), static_cast<int>(l_dn),
                     mm(l_class->curvatureRadius(l_key)));
    RhinoApp().Print(L"default elbow %ls\n", l_default ? l_default->id().c_str() : L"none");
    return true;
  }
} g_bend;

// The name counters of the model data.
struct CountersCommand : ProbeCommand {
  CountersCommand() : ProbeCommand(L"TWP_Counters", 9) {}
  bool run(CRhinoDoc&) override {
    RhinoApp().Print(L"counters %u %u %u\n", info::ElbowInfo::a_Counter, info::PipeInfo::a_Counter,
                     info::ComponentInfo::a_Counter);
    return true;
  }
} g_counters;

struct SetCountersCommand : ProbeCommand {
  SetCountersCommand() : ProbeCommand(L"TWP_SetCounters", 10) {}
  bool run(CRhinoDoc&) override {
    double l_elbow = 0, l_pipe = 0, l_component = 0;
    if (!getNumber(l_elbow) || !getNumber(l_pipe) || !getNumber(l_component)) return false;
    info::ElbowInfo::a_Counter = static_cast<std::uint32_t>(l_elbow);
    info::PipeInfo::a_Counter = static_cast<std::uint32_t>(l_pipe);
    info::ComponentInfo::a_Counter = static_cast<std::uint32_t>(l_component);
    return true;
  }
} g_setCounters;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightProbe", L"5D3A7C10-2E4B-4A61-9C17-3B8E64D20A01", "1.0",
                  L"Tubewright tests")
