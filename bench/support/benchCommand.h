#pragma once
// Pieces of the benchmark plug-ins loaded after Tubewright in the headless host:
//
//   benchCommand::Command         a script command of the plug-in whose id ends in the byte it
//                                 is given; an exception is printed "error TEXT", a failure
//   benchCommand::Zigzag          a drawn pipe run of N vertices: a zigzag of right angles, LR
//                                 elbows of DN 50 in ASME/Sch40
//   benchCommand::KeptScripts     the Tube and Pipe scripts of one build of a zigzag (read back
//                                 from the trace file) and the arcs of its elbows, run bare
//   benchCommand::printTime       prints "seconds S objects M"
//   benchCommand::TimedCommand    TWB_Timed "SCRIPT": runs the script; prints "seconds S
//                                 objects M"
//   benchCommand::RunCommands     the commands of a zigzag, ids 1 to 3 of the plug-in:
//     TWB_BuildRun N      a zigzag of N vertices built in the document; prints "seconds S
//                         objects M", S the processor time of the build alone
//     TWB_KeepScripts N   builds the same run once and keeps its scripts and arcs
//     TWB_BareScripts     runs the kept scripts bare; prints "seconds S objects M"
#include <platform/rhino.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "AngleValues.h"
#include "Pipe.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/CurvatureElbow.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"
#include "threadTime.h"
#include "tracekit/File.h"

namespace benchCommand {

using benchTime::seconds;

inline double getNumber(wchar_t const* p_prompt) {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(p_prompt);
  if (l_get.GetNumber() != CRhinoGet::number) throw std::runtime_error("no number");
  return l_get.Number();
}

inline void printTime(double p_seconds, CRhinoDoc const& p_doc) {
  RhinoApp().Print("seconds %.9g objects %d\n", p_seconds,
                   static_cast<int>(p_doc.LiveObjects().size()));
}

class Command : public CRhinoScriptCommand {
 public:
  // p_plugIn: the plug-in's id, whose last byte is replaced by p_id.
  Command(ON_UUID const& p_plugIn, wchar_t const* p_name, unsigned char p_id)
      : a_name(p_name), a_id(p_plugIn) {
    a_id.Data4[7] = p_id;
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

class TimedCommand : public Command {
 public:
  TimedCommand(ON_UUID const& p_plugIn, unsigned char p_id)
      : Command(p_plugIn, L"TWB_Timed", p_id) {}
  void run(CRhinoDoc& p_doc) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Script");
    if (l_get.GetString() != CRhinoGet::string) throw std::runtime_error("no script");
    std::wstring const l_script = l_get.String();
    bool l_ran = false;
    printTime(seconds([&] { l_ran = RhinoApp().RunScript(l_script.c_str(), 0); }), p_doc);
    if (!l_ran) throw std::runtime_error("the script failed");
  }
};

// The drawn pipeline: the polyline of the zigzag in its own cells.
struct Zigzag {
  Zigzag(hostkit::Doc& p_doc, int p_vertices)
      : a_class(pipingStandard::elbow::Class::Registry::Get_Instance(
            L"CurvatureFactor:1.5xDN:ASME/Sch40")),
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

struct KeptScripts {
  // Builds a zigzag of p_vertices in the document and keeps its scripts and arcs.
  void keep(hostkit::Doc& p_doc, int p_vertices) {
    Zigzag const l_drawing(p_doc, p_vertices);
    boost::filesystem::path const l_trace = logging::trace::File::FilePath();
    logging::trace::File::Get_Instance() << L"";
    std::uintmax_t const l_from =
        boost::filesystem::exists(l_trace) ? boost::filesystem::file_size(l_trace) : 0;
    l_drawing.build(p_doc);
    a_scripts.clear();
    a_arcs.clear();
    std::ifstream l_in(l_trace.string());
    l_in.seekg(static_cast<std::streamoff>(l_from));
    std::string const l_head = "Running command : ";
    for (std::string l_line; std::getline(l_in, l_line);)
      if (l_line.compare(0, l_head.size(), l_head) == 0)
        a_scripts.push_back(ON_wString(ON_String(l_line.substr(l_head.size()).c_str())));
    for (pipingStandard::elbow::PipelineVertex const& l_vertex : l_drawing.a_polyline.vertices())
      if (auto const* const l_elbow =
              dynamic_cast<tw::elbow::CurvatureElbow const*>(l_vertex.elbow().get()))
        a_arcs.push_back(l_elbow->fillet().a_results.a_arc.value());
    if (a_scripts.size() != 2 * a_arcs.size() + 1)
      throw std::runtime_error("the trace holds " + std::to_string(a_scripts.size()) +
                               " scripts for " + std::to_string(a_arcs.size()) + " elbows");
  }
  // Tube as it stands, Pipe on its arc selected alone (then deleted).
  void runBare(CRhinoDoc& p_doc) const {
    std::size_t l_arc = 0;
    for (ON_wString const& l_script : a_scripts) {
      CRhinoObject* l_path = nullptr;
      if (l_script.Array()[2] == L'P') {
        l_path = p_doc.AddCurveObject(a_arcs.at(l_arc++));
        p_doc.UnselectAll();
        l_path->Select(true, true, true, false);
      }
      if (!RhinoApp().RunScript(l_script.Array(), 0)) throw std::runtime_error("a script failed");
      if (l_path) p_doc.DeleteObject(CRhinoObjRef(l_path));
    }
  }
  std::vector<ON_wString> a_scripts;
  std::vector<ON_Arc> a_arcs;
};

inline KeptScripts& kept() {
  static KeptScripts s_scripts;
  return s_scripts;
}

inline int getVertices() { return static_cast<int>(getNumber(L"Vertices")); }

class BuildRunCommand : public Command {
 public:
  explicit BuildRunCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_BuildRun", 1) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    Zigzag const l_drawing(l_doc, getVertices());
    printTime(seconds([&] { l_drawing.build(l_doc); }), p_host);
  }
};

class KeepScriptsCommand : public Command {
 public:
  explicit KeepScriptsCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_KeepScripts", 2) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    kept().keep(l_doc, getVertices());
  }
};

class BareScriptsCommand : public Command {
 public:
  explicit BareScriptsCommand(ON_UUID const& p_plugIn) : Command(p_plugIn, L"TWB_BareScripts", 3) {}
  void run(CRhinoDoc& p_doc) override {
    printTime(seconds([&] { kept().runBare(p_doc); }), p_doc);
  }
};

struct RunCommands {
  explicit RunCommands(ON_UUID const& p_plugIn)
      : a_build(p_plugIn), a_keep(p_plugIn), a_bare(p_plugIn) {}
  BuildRunCommand a_build;
  KeepScriptsCommand a_keep;
  BareScriptsCommand a_bare;
};

}  // namespace benchCommand
