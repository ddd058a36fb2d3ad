// Pipeline changes through the plug-in's change frame, and the piping graph:
//
//   PF_Change MODE P ...   a change of the piping object that has an end at P (scripted: a point
//       near one of its ends), then "Reference point" and "Target point"; the commit moves the
//       object's whole network from the reference to the target point (a line from one to the
//       other drawn while the target moves). Enter at the target stage changes nothing. MODE:
//         Move          as above
//         Refuse        the change is refused: alert "The change is refused."
//         Number        numbers are taken at the reference stage: a typed number N moves by N
//                       along x at once
//         Twice         the first reference point is refused, the second taken
//         Above         a target point below the reference point maps to nothing (the move
//                       of the last point that mapped is kept)
//         Abscissa      the reference point is read along the line from 0,0,0 to 1000,0,0: a
//                       typed abscissa or a click (once the mouse has moved)
//         Incompatible  after the move, the object's first free end is joined to the first free
//                       end (document order) of an element of another network
//         Command       after the move, the commit ends the command (hostkit::CommandException)
//   PF_Graph S             the graph from element #S: "graph V vertices E edges", per vertex
//       "vertex N #S" and per edge "edge #S I -- #S I" (its first, then its second circle); an
//       edge whose association is not its vertex's own circle prints "edge ... wrong end"
//   PF_GraphWalk S N       a depth-first walk from #S whose visitor throws ExitVisit when it
//       discovers its Nth vertex: "walk #S..." (the discovered elements), then "walk stopped"
//       or "walk complete"
#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/undirected_dfs.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "CommandContextPicker.h"
#include "GetPipingObject.h"
#include "PipelineChangeCommand.h"
#include "PipelineChangePicker.h"
#include "PipingGraph.h"
#include "common/core/TW_error.h"
#include "hostkit/alert.h"
#include "pick/DisplayPipeline.h"
#include "pick/XDomainLine.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

ON_UUID changeCommandId(unsigned char p_n) { return commandId(0x12, p_n); }

// The change's objects: the chosen element, looked up again by its owner's id.
class MoveContext : public tw::PipelineChangePicker::Context {
 public:
  explicit MoveContext(PipingElementUD* p_element)
      : a_element(p_element), a_id(p_element->get_ownerId()) {}

  void duplicateObjects(hostkit::Doc& p_doc) override { a_element->duplicateAssembly(p_doc); }
  void refreshObjects(hostkit::Doc& p_doc) override {
    a_element = PipingElementUD::Get(p_doc.lookup(a_id));
    TW_ASSERT(a_element);
  }

  PipingElementUD* a_element;

 private:
  ON_UUID a_id;
};

// The move from the reference to the last mapped point.
class MoveData : public tw::PipelineChangePicker::PickingData {
 public:
  using PickingData::PickingData;

  boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                               ON_3dPoint const& p_reference,
                                               ON_Plane const&) override {
    if (a_aboveOnly && p_point.z < p_reference.z) return boost::none;
    a_move = p_point - p_reference;
    return p_point;
  }
  void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                  ON_3dPoint const& p_point) override {
    p_pipeline.pipeline().DrawLine(p_reference, p_point);
  }

  ON_3dVector a_move = ON_3dVector(0, 0, 0);
  bool a_aboveOnly = false;
};

class MovePicker : public tw::PipelineChangePicker {
 public:
  MovePicker(hostkit::Doc& p_doc, PipingElementUD* p_element, std::wstring const& p_mode)
      : PipelineChangePicker(p_doc, std::make_unique<MoveContext>(p_element),
                             std::make_unique<MoveData>(p_doc)),
        a_mode(p_mode) {
    setPrompt(L"Reference point");
    getter().AcceptNumber(a_mode == L"Number" || a_mode == L"Abscissa");
    if (a_mode == L"Abscissa") a_abscissaSpec.enable();
    data().a_aboveOnly = a_mode == L"Above";
  }

  pick::XDomainLine const* abscissaLine(ON_3dPoint const&) override {
    return a_refPoint ? nullptr : &a_line;
  }
  bool endOnAbscissa() override { return !a_refPoint; }

  bool acceptReferencePoint() override {
    if (a_mode == L"Twice" && !a_refused) {
      a_refused = true;
      return false;
    }
    PipelineChangePicker::acceptReferencePoint();
    setPrompt(L"Target point");
    getter().AcceptNumber(false);
    getter().AcceptNothing(true);
    return true;
  }
  bool endOnNumber() override {
    if (a_mode != L"Number") return PipelineChangePicker::endOnNumber();
    a_refPoint.reset(new ON_3dPoint(0, 0, 0));
    data().a_move = ON_3dVector(getter().Number(), 0, 0);
    return true;
  }

  void commit(hostkit::Doc& p_doc) override {
    PipingElementUD* const l_element = static_cast<MoveContext&>(context()).a_element;
    std::set<CRhinoObject*> l_set;
    l_element->assemblyObjects(l_set);
    // In document order, so that the new objects come in the same order every time.
    std::vector<CRhinoObject*> l_objects(l_set.begin(), l_set.end());
    std::sort(l_objects.begin(), l_objects.end(), [](CRhinoObject* p_a, CRhinoObject* p_b) {
      return p_a->Document()->ObjectSlot(p_a) < p_b->Document()->ObjectSlot(p_b);
    });
    ON_Xform l_move;
    l_move.Translation(data().a_move);
    ON_UUID const l_id = l_element->get_ownerId();
    for (CRhinoObject* l_object : l_objects) {
      CRhinoObject* const l_new = p_doc.transform(l_object, l_move, true);
      TW_ASSERT(l_new);
      if (PipingElementUD* const l_moved = PipingElementUD::Get(l_new)) l_moved->set_owner(l_new);
    }
    if (a_mode == L"Incompatible") joinElsewhere(p_doc, *PipingElementUD::Get(p_doc.lookup(l_id)));
    if (a_mode == L"Command") throw hostkit::CommandException(3);
  }

 private:
  MoveData& data() { return static_cast<MoveData&>(pickingData()); }

  static ConnectionCircle* firstFree(PipingElementUD const& p) {
    for (ConnectionCircle* l_circle : p.ccs())
      if (!l_circle->isLinked()) return l_circle;
    return nullptr;
  }
  static void joinElsewhere(hostkit::Doc& p_doc, PipingElementUD& p_element) {
    std::set<PipingElementUD*> l_network;
    p_element.collectNetwork(l_network);
    ConnectionCircle* const l_free = firstFree(p_element);
    TW_ASSERT(l_free);
    CRhinoDoc& l_host = *p_element.get_owner()->Document();
    for (CRhinoObject* l_object : l_host.LiveObjects()) {
      PipingElementUD* const l_other = PipingElementUD::Get(l_object);
      if (!l_other || l_network.count(l_other)) continue;
      if (ConnectionCircle* const l_end = firstFree(*l_other)) {
        tw::connectCircles(p_doc, l_free, l_end, false);
        return;
      }
    }
    TW_FAIL();
  }

  std::wstring a_mode;
  bool a_refused = false;
  pick::XDomainLine const a_line{ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0)};
};

class ChangeCommand : public tw::PipelineChangeCommand {
 public:
  ChangeCommand()
      : tw::PipelineChangeCommand("5D3A7C10-2E4B-4A61-9C17-3B8E64D21201", L"PF_Change") {}

 protected:
  void run(bool p_scripted) override {
    twtest::followDocument(*RhinoApp().ActiveDoc());
    a_mode = getString();
    tw::PipelineChangeCommand::run(p_scripted);
  }
  std::unique_ptr<tw::CommandContextPicker> newContextPicker(bool p_scripted) override {
    return std::make_unique<tw::GetPipingObject>(get_doc(), p_scripted, 14);
  }
  std::unique_ptr<tw::PipelineChangePicker> runChange(bool p_scripted) override {
    if (a_mode == L"Refuse") {
      hostkit::alert(L"The change is refused.");
      return nullptr;
    }
    tw::GetPipingObject& l_getter = static_cast<tw::GetPipingObject&>(getContextPicker(p_scripted));
    return std::make_unique<MovePicker>(get_doc(), l_getter.inner().a_data, a_mode);
  }
  wchar_t const* prompt() const override { return L"Select object to change"; }

 private:
  std::wstring a_mode;
} g_change;

std::string elementName(PipingElementUD const* p) {
  return "#" + std::to_string(p->get_owner()->RuntimeSerialNumber());
}

// A probe command on the graph built from the element whose serial comes first.
class GraphCommand : public PipingCommand {
 public:
  GraphCommand(wchar_t const* p_name, unsigned char p_id)
      : PipingCommand(p_name, 0), a_id(changeCommandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    tw::PipingGraph const l_graph(*getElement(p_host));
    show(l_graph, l_graph.graph());
  }
  virtual void show(tw::PipingGraph const& p_graph, tw::PipingGraph::Graph const& p_g) = 0;

 private:
  ON_UUID a_id;
};

struct ListCommand : GraphCommand {
  ListCommand() : GraphCommand(L"PF_Graph", 2) {}
  void show(tw::PipingGraph const& p_graph, tw::PipingGraph::Graph const& p_g) override {
    print("graph " + std::to_string(boost::num_vertices(p_g)) + " vertices " +
          std::to_string(boost::num_edges(p_g)) + " edges");
    for (std::size_t l_v = 0; l_v < boost::num_vertices(p_g); ++l_v)
      print("vertex " + std::to_string(l_v) + " " + elementName(p_graph.element(l_v)));
    for (auto l_edges = boost::edges(p_g); l_edges.first != l_edges.second; ++l_edges.first) {
      tw::PipingGraph::Edge const l_edge = *l_edges.first;
      bool l_own = true;
      for (tw::PipingGraph::Vertex const l_v :
           {boost::source(l_edge, p_g), boost::target(l_edge, p_g)})
        l_own = l_own && p_graph.association(l_edge, l_v)->get_element() == p_graph.element(l_v);
      print("edge " + nameOf(p_g[l_edge].first) + " -- " + nameOf(p_g[l_edge].second) +
            (l_own ? "" : " wrong end"));
    }
  }
} g_graph;

// Ends the walk at its Nth discovered vertex.
class StopAt : public boost::dfs_visitor<> {
 public:
  StopAt(tw::PipingGraph const& p_graph, std::size_t p_stop, std::string& p_line)
      : a_graph(&p_graph), a_stop(p_stop), a_line(&p_line) {}
  template <class Vertex, class Graph>
  void discover_vertex(Vertex p_vertex, Graph const&) {
    *a_line += " " + elementName(a_graph->element(p_vertex));
    if (++a_count == a_stop) throw tw::PipingGraph::ExitVisit();
  }

 private:
  tw::PipingGraph const* a_graph;
  std::size_t a_stop;
  std::string* a_line;
  std::size_t a_count = 0;
};

struct WalkCommand : GraphCommand {
  WalkCommand() : GraphCommand(L"PF_GraphWalk", 3) {}
  void show(tw::PipingGraph const& p_graph, tw::PipingGraph::Graph const& p_g) override {
    std::size_t const l_stop = static_cast<std::size_t>(getInt());
    std::map<tw::PipingGraph::Vertex, boost::default_color_type> l_vertexColors;
    std::map<tw::PipingGraph::Edge, boost::default_color_type> l_edgeColors;
    std::string l_line = "walk";
    bool l_stopped = false;
    try {
      boost::undirected_dfs(
          p_g, StopAt(p_graph, l_stop, l_line), boost::make_assoc_property_map(l_vertexColors),
          boost::make_assoc_property_map(l_edgeColors), p_graph.vertex(&p_graph.get_start()));
    } catch (tw::PipingGraph::ExitVisit const&) {
      l_stopped = true;
    }
    print(l_line);
    print(l_stopped ? "walk stopped" : "walk complete");
  }
} g_walk;

}  // namespace
}  // namespace piping_probe
