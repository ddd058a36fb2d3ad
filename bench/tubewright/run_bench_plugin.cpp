// The plug-in side of the pipe-run benchmark, loaded after Tubewright in the headless host:
//
//   TWB_BuildRun N      a pipe run from a polyline of N vertices (a zigzag of right angles, LR
//                       elbows of DN 50 in ASME/Sch40); prints "seconds S objects M", S the
//                       processor time of the run's build alone
//   TWB_KeepScripts N   builds the same run once and keeps the Tube and Pipe scripts it ran (read
//                       back from the trace file) and the arcs of its elbows
//   TWB_BareScripts     runs the kept scripts bare: Tube as it stands, Pipe on its arc selected
//                       alone (then deleted); prints "seconds S objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../support/threadTime.h"
#include "AngleValues.h"
#include "Pipe.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/CurvatureElbow.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"
#include "tracekit/File.h"

namespace {

// The drawn pipeline: the polyline of the zigzag in its own cells.
struct Drawing {
  Drawing(hostkit::Doc& p_doc, int p_vertices)
      : a_class(
            pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:LR:ASME/Sch40")),
        a_free(false),
        a_key(nominalSize::Key::Get_Instance(nominalSize::DN(50))),
        a_polyline(a_class, a_free, p_doc, a_key) {
    if (tw::getAngleValues().empty()) tw::setAngleValues({45.f, 90.f});
    for (int l_i = 0; l_i < p_vertices; ++l_i) {
      ON_3dPoint l_point(1000. * l_i, 1000. * (l_i % 2), 0);
      if (!a_polyline.empty()) a_polyline.checkCandidate(l_point, ON_Plane::World_xy);
      a_polyline.AddPoint(l_point);
    }
  }
  tw::Pipe::RunEnds build(hostkit::Doc& p_doc) const {
    pipingStandard::pipe::Class const* const l_class =
        pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
    info::PipeData const l_data(
        const_cast<pipingStandard::pipe::Pipe*>(&l_class->get(a_key.value())));
    return tw::Pipe::buildFromPolyline(p_doc, a_polyline, false, a_key.value(),
                                       p_doc.currentLayerIndex(), l_data);
  }
  deducedVariable::s<pipingStandard::elbow::Class*> a_class;
  deducedVariable::s<bool> a_free;
  deducedVariable::s<nominalSize::Key> a_key;
  tw::pipeline::Polyline a_polyline;
};

int getCount() {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(L"Vertices");
  if (l_get.GetNumber() != CRhinoGet::number) throw std::runtime_error("no number");
  return static_cast<int>(l_get.Number());
}

using benchTime::seconds;

void printTime(double p_seconds, CRhinoDoc const& p_doc) {
  RhinoApp().Print("seconds %.9g objects %d\n", p_seconds,
                   static_cast<int>(p_doc.LiveObjects().size()));
}

struct Scripts {
  std::vector<ON_wString> a_scripts;
  std::vector<ON_Arc> a_arcs;
};

Scripts& kept() {
  static Scripts s_scripts;
  return s_scripts;
}

class BenchCommand : public CRhinoScriptCommand {
 public:
  BenchCommand(wchar_t const* p_name, unsigned char p_id) : a_name(p_name) {
    a_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x2B, p_id}};
  }
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      run(p_context.m_doc);
      return success;
    } catch (std::exception const& l_error) {
      RhinoApp().Print("error %s\n", l_error.what());
    } catch (...) {
      RhinoApp().Print("error\n");
    }
    return failure;
  }
  virtual void run(CRhinoDoc& p_doc) = 0;

 private:
  wchar_t const* a_name;
  ON_UUID a_id;
};

class BuildRunCommand : public BenchCommand {
 public:
  BuildRunCommand() : BenchCommand(L"TWB_BuildRun", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    Drawing const l_drawing(l_doc, getCount());
    printTime(seconds([&] { l_drawing.build(l_doc); }), p_host);
  }
} g_buildRun;

class KeepScriptsCommand : public BenchCommand {
 public:
  KeepScriptsCommand() : BenchCommand(L"TWB_KeepScripts", 2) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    Drawing const l_drawing(l_doc, getCount());
    boost::filesystem::path const l_trace = logging::trace::File::FilePath();
    logging::trace::File::Get_Instance() << L"";
    std::uintmax_t const l_from =
        boost::filesystem::exists(l_trace) ? boost::filesystem::file_size(l_trace) : 0;
    l_drawing.build(l_doc);
    Scripts& l_kept = kept();
    l_kept = Scripts();
    std::ifstream l_in(l_trace.string());
    l_in.seekg(static_cast<std::streamoff>(l_from));
    std::string const l_head = "Running command : ";
    for (std::string l_line; std::getline(l_in, l_line);)
      if (l_line.compare(0, l_head.size(), l_head) == 0)
        l_kept.a_scripts.push_back(ON_wString(ON_String(l_line.substr(l_head.size()).c_str())));
    for (pipingStandard::elbow::PipelineVertex const& l_vertex : l_drawing.a_polyline.vertices())
      if (auto const* const l_elbow =
              dynamic_cast<tw::elbow::CurvatureElbow const*>(l_vertex.elbow().get()))
        l_kept.a_arcs.push_back(l_elbow->fillet().a_results.a_arc.value());
    if (l_kept.a_scripts.size() != 2 * l_kept.a_arcs.size() + 1)
      throw std::runtime_error("the trace holds " + std::to_string(l_kept.a_scripts.size()) +
                               " scripts for " + std::to_string(l_kept.a_arcs.size()) + " elbows");
  }
} g_keepScripts;

class BareScriptsCommand : public BenchCommand {
 public:
  BareScriptsCommand() : BenchCommand(L"TWB_BareScripts", 3) {}
  void run(CRhinoDoc& p_doc) override {
    Scripts const& l_kept = kept();
    printTime(seconds([&] {
                std::size_t l_arc = 0;
                for (ON_wString const& l_script : l_kept.a_scripts) {
                  CRhinoObject* l_path = nullptr;
                  if (l_script.Array()[2] == L'P') {
                    l_path = p_doc.AddCurveObject(l_kept.a_arcs.at(l_arc++));
                    p_doc.UnselectAll();
                    l_path->Select(true, true, true, false);
                  }
                  if (!RhinoApp().RunScript(l_script.Array(), 0))
                    throw std::runtime_error("a script failed");
                  if (l_path) p_doc.DeleteObject(CRhinoObjRef(l_path));
                }
              }),
              p_doc);
  }
} g_bareScripts;

class RunBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightRunBench"; }
  ON_UUID PlugInID() const override {
    return {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x2B, 0x00}};
  }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightRunBench", L"5D3A7C10-2E4B-4A61-9C17-3B8E64D22B00", "1.0",
                  L"Tubewright benchmarks")
