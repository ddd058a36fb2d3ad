/*
 * Stretches a pipe, together with parallel pipes chosen by the user, inside a connected piping
 * graph. The user adds pipes until checkSelection, a depth-first search that gives connection
 * circles a side, finds no contradiction; the circles on side +1 become the unchanged ends.
 * itemParams then gathers the elements hanging on each end, and Context derives one direction and
 * one permitted interval for all chosen pipes. During the pick, PickingData turns a cursor point
 * or typed number into a clamped translation and recomputes the cylinders that serve both the
 * preview and the new objects.
 */
#include "PipeStretchPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <boost/graph/undirected_dfs.hpp>

#include <platform/host/selection_color.h>
#include <settingskit/actualOptions.h>

#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"

namespace tw {

namespace {

typedef PipingGraph::Graph Graph;
typedef PipingGraph::Vertex Vertex;
typedef PipingGraph::Edge Edge;

// The side labels of the selection check: +1 or -1 once known, 0 while unknown.
class SideVisitor : public boost::dfs_visitor<> {
 public:
  // Kept outside the visitor because the Boost search takes visitors by value: every copy writes
  // here, and the caller can read the result afterwards.
  struct State {
    std::map<ConnectionCircle const*, int> a_sides;
    // Circles of each element that have no side yet. An empty list makes discover_vertex skip the
    // element.
    std::map<PipingElementUD const*, std::list<ConnectionCircle*>> a_unknown;
    // The circle through which the search came into each element.
    std::map<PipingElementUD const*, ConnectionCircle*> a_entering;
    bool a_result = true;
  };

  SideVisitor(PipingGraph const& p_graph, std::set<PipingElementUD const*> const& p_selected,
              std::list<ConnectionCircle*>& p_list, State& p_state)
      : a_graph(&p_graph), a_selected(&p_selected), a_list(&p_list), a_state(&p_state) {}

  // The root's two ends get opposite sides, which makes its front circle the unchanged one.
  // Clearing its unknown list stops discover_vertex from labelling it again.
  void start_vertex(Vertex u, Graph const&) {
    PipingElementUD const* const l_element = a_graph->element(u);
    a_state->a_sides[l_element->ccs().front()] = 1;
    a_state->a_sides[l_element->ccs().back()] = -1;
    a_state->a_unknown[l_element].clear();
  }
  // Two joined circles move together, so the side passes unchanged across the connection. Boost
  // calls this before discover_vertex for the target, which relies on the entering circle being
  // set here.
  void tree_edge(Edge e, Graph const& g) {
    ConnectionCircle* const l_cu = a_graph->association(e, boost::source(e, g));
    ConnectionCircle* const l_cv = a_graph->association(e, boost::target(e, g));
    PipingElementUD const* const l_v = l_cv->get_element();
    a_state->a_sides[l_cv] = side(l_cu);
    a_state->a_entering[l_v] = l_cv;
    a_state->a_unknown[l_v].remove(l_cv);
  }
  void discover_vertex(Vertex v, Graph const&) {
    PipingElementUD const* const l_element = a_graph->element(v);
    std::list<ConnectionCircle*>& l_unknown = a_state->a_unknown[l_element];
    if (l_unknown.empty()) return;
    ConnectionCircle* const l_entering = a_state->a_entering[l_element];
    int const l_side = side(l_entering);
    if (l_side == 0) TW_FAIL();
    // A selected pipe changes length, so its far end gets the opposite side. If the search enters
    // at -1, the other circle becomes +1 and is later listed as unchanged.
    if (a_selected->count(l_element)) {
      TW_ASSERT(l_unknown.size() == 1);
      for (ConnectionCircle* l_cc : l_element->ccs())
        if (l_cc != l_entering) a_state->a_sides[l_cc] = -l_side;
    } else {
      // An unselected element is rigid: all its circles share the side by which it was entered.
      for (ConnectionCircle* l_cc : l_unknown) a_state->a_sides[l_cc] = l_side;
    }
    l_unknown.clear();
  }
  // An edge that closes a loop must join equal sides. If a loop contains the start pipe as its
  // only selected pipe, the search leaves at -1, comes back to the front circle at +1, and the
  // selection fails until another pipe of the loop is added.
  void back_edge(Edge e, Graph const& g) {
    if (!a_state->a_result) return;
    ConnectionCircle const* const l_cu = a_graph->association(e, boost::source(e, g));
    ConnectionCircle const* const l_cv = a_graph->association(e, boost::target(e, g));
    a_state->a_result = side(l_cu) == side(l_cv);
  }
  void finish_vertex(Vertex u, Graph const&) {
    PipingElementUD const* const l_element = a_graph->element(u);
    if (!a_selected->count(l_element)) return;
    for (ConnectionCircle* l_cc : l_element->ccs())
      if (side(l_cc) == 1) a_list->push_back(l_cc);
  }

 private:
  int side(ConnectionCircle const* p) const {
    // A circle without an entry counts as unknown, and the lookup does not insert one.
    auto const l_it = a_state->a_sides.find(p);
    return l_it == a_state->a_sides.end() ? 0 : l_it->second;
  }

  PipingGraph const* a_graph;
  std::set<PipingElementUD const*> const* a_selected;
  std::list<ConnectionCircle*>* a_list;
  State* a_state;
};

bool parallel(ON_3dVector const& p_a, ON_3dVector const& p_b) {
  // IsParallelTo gives 1 for parallel, -1 for opposite and 0 otherwise, so pipes facing the other
  // way are accepted too.
  return p_a.IsParallelTo(p_b, actualOptions::Tolerance::Angle()) != 0;
}

// The designer's choice of further parallel pipes: the candidate nearest to the cursor is
// highlighted and added by a click.
class OtherCandidatesPicker : public CRhinoGetPoint {
 public:
  OtherCandidatesPicker(hostkit::Doc& p_doc, PipingGraph const& p_graph,
                        std::list<ConnectionCircle*>& p_unchangedCCs)
      : a_graph(p_graph), a_unchangedCCs(p_unchangedCCs) {
    PipingElementUD const& l_start = p_graph.get_start();
    // The start pipe is selected from the outset and is left out of the candidates, so the two
    // sets never overlap.
    a_selected.insert(&l_start);
    ON_3dVector const& l_normal = l_start.ccs().front()->circle.normal();
    for (std::size_t l_v = 0; l_v < boost::num_vertices(p_graph.graph()); ++l_v) {
      PipeUD* const l_pipe = dynamic_cast<PipeUD*>(p_graph.element(l_v));
      if (!l_pipe || l_pipe == &l_start) continue;
      if (!parallel(l_pipe->ccs().front()->circle.normal(), l_normal)) continue;
      // A pipe without pipe data has no outer cylinder: it is not offered.
      if (!l_pipe->get_data().a_pipe) continue;
      // The cylinder is computed once here, and each mouse move then only measures distances to
      // it.
      a_candidates.emplace_back(l_pipe, Pipe::outerCylinder(l_pipe));
    }
    p_doc.unselectAll();
  }

  // Checks the selection again after each added pipe, which also refills a_unchangedCCs. Without
  // candidates it returns the verdict at once, with no prompt; a cancel returns false whatever the
  // list holds.
  bool run() {
    for (;;) {
      bool const ok = checkSelection(a_unchangedCCs, a_selected, a_graph);
      if (a_candidates.empty()) return ok;
      // Enter is accepted only while the selection is valid, which is what the assertion in the
      // nothing case relies on.
      AcceptNothing(ok);
      SetCommandPrompt(ok ? L"Choose an other pipe (Enter to finish)" : L"Choose an other pipe");
      switch (GetPoint(nullptr, false)) {
        case CRhinoGet::cancel:
          return false;
        case CRhinoGet::nothing: {
          bool const l_return = ok;
          TW_ASSERT(l_return);
          return l_return;
        }
        case CRhinoGet::point:
          addCurrent();
          break;
        default:
          TW_FAIL();
      }
    }
  }

  void OnMouseMove(CRhinoViewport&, unsigned int, const ON_3dPoint& p_point,
                   const pf::WindowPoint*) override {
    // clang-format off
    TW_ASSERT(! a_candidates.empty());
    // clang-format on
    double l_best = std::numeric_limits<double>::infinity();
    for (Candidate const& l_candidate : a_candidates) {
      double const l_distance = p_point.DistanceTo(l_candidate.second.ClosestPointTo(p_point));
      // The strict comparison lets the earlier candidate win a tie.
      if (l_distance < l_best) {
        l_best = l_distance;
        a_current = l_candidate.first;
      }
    }
  }

  void DynamicDraw(void*, CRhinoViewport& p_viewport, const ON_3dPoint&) override {
    CRhinoDisplayPipeline* const l_dp = p_viewport.DisplayPipeline();
    TW_ASSERT(l_dp);
    l_dp->PushObjectColor(RhinoSelectedObjectColor());
    for (PipingElementUD const* l_element : a_selectedInOrder())
      l_dp->DrawObject(l_element->get_owner());
    // This colour lies on top of the selection colour for the highlighted pipe alone; each push
    // needs its own pop below.
    l_dp->PushObjectColor(RhinoApp().AppSettings().TrackingColor());
    if (a_current) l_dp->DrawObject(a_current->get_owner());
    l_dp->PopObjectColor();
    l_dp->PopObjectColor();
  }

 private:
  typedef std::pair<PipeUD*, ON_Cylinder> Candidate;

  // Goes through the graph instead of the set, whose order depends on pointer values, so the
  // drawing order follows the vertex numbers.
  std::vector<PipingElementUD const*> a_selectedInOrder() const {
    std::vector<PipingElementUD const*> l_return;
    for (std::size_t l_v = 0; l_v < boost::num_vertices(a_graph.graph()); ++l_v)
      if (a_selected.count(a_graph.element(l_v))) l_return.push_back(a_graph.element(l_v));
    return l_return;
  }

  // The highlighted candidate, when still a candidate; a click without a move adds nothing.
  void addCurrent() {
    auto const l_it = std::find_if(a_candidates.begin(), a_candidates.end(),
                                   [&](Candidate const& p) { return p.first == a_current; });
    if (l_it == a_candidates.end()) return;
    a_candidates.erase(l_it);
    // The insertion must be new, since a pipe leaves the candidates as it joins the selection.
    bool const l_status = a_selected.insert(a_current).second;
    TW_ASSERT(l_status);
  }

  // Both references must outlive the picker; the list is the caller's and receives the result.
  PipingGraph const& a_graph;
  std::list<ConnectionCircle*>& a_unchangedCCs;
  // In graph order.
  std::vector<Candidate> a_candidates;
  std::set<PipingElementUD const*> a_selected;
  // Null until the first mouse move finds a nearest candidate.
  PipeUD* a_current = nullptr;
};

// The ids of the objects of the elements reached from p without crossing a selected element.
void collectRegion(PipingElementUD* p, std::set<PipingElementUD const*> const& p_selected,
                   std::set<PipingElementUD const*>& p_done,
                   ElbowOrPipeStretchPicker::Neighbours& p_ids) {
  // Stopping at visited elements ends the recursion in loops. Because p_done is shared between
  // calls, an element is also listed in one region only.
  if (p_selected.count(p) || !p_done.insert(p).second) return;
  p_ids.push_back(p->get_ownerId());
  for (ConnectionCircle* l_cc : p->ccs())
    if (ConnectionCircle* const l_opposite = l_cc->get_opposite())
      collectRegion(l_opposite->get_element(), p_selected, p_done, p_ids);
}

}  // namespace

// Decides whether the selected pipes can stretch while everything between them stays rigid. On
// true, p_unchangedCCs holds one circle for each selected pipe; on false its content is not a
// usable result.
bool checkSelection(std::list<ConnectionCircle*>& p_unchangedCCs,
                    std::set<PipingElementUD const*> const& p_selected,
                    PipingGraph const& p_graph) {
  p_unchangedCCs.clear();
  SideVisitor::State l_state;
  Graph const& l_g = p_graph.graph();
  for (std::size_t l_v = 0; l_v < boost::num_vertices(l_g); ++l_v) {
    PipingElementUD const* const l_owner = p_graph.element(l_v);
    TW_ASSERT(l_owner);
    // Every circle starts without a side, and the search strikes them off as it labels them.
    l_state.a_unknown[l_owner].assign(l_owner->ccs().begin(), l_owner->ccs().end());
  }
  std::map<Vertex, boost::default_color_type> l_vertexColors;
  // Edges need colours as well, so that an undirected edge already walked is not met again from
  // its far end and taken for a loop.
  std::map<Edge, boost::default_color_type> l_edgeColors;
  // The search begins at the start pipe, whose front circle therefore defines side +1.
  boost::undirected_dfs(l_g, SideVisitor(p_graph, p_selected, p_unchangedCCs, l_state),
                        boost::make_assoc_property_map(l_vertexColors),
                        boost::make_assoc_property_map(l_edgeColors),
                        p_graph.vertex(&p_graph.get_start()));
  bool const l_return = l_state.a_result;
  TW_ASSERT(!l_return || (p_unchangedCCs.size() == p_selected.size()));
  return l_return;
}

bool runOtherCandidatesPicker(hostkit::Doc& p_doc, PipingGraph const& p_graph,
                              std::list<ConnectionCircle*>& p_unchangedCCs) {
  OtherCandidatesPicker l_picker(p_doc, p_graph, p_unchangedCCs);
  return l_picker.run();
}

// ---- Context ----

PipeStretchPicker::Context::PipeItemInfo::PipeItemInfo(unsigned short const& p_roll,
                                                       ItemParam const& p_param)
    : ItemInfo(p_roll, p_param), a_diameter(0, 0, 0) {
  PipeUD const* const l_pipe = PipeUD::Get(a_object);
  TW_ASSERT(l_pipe);
  // The candidates were checked for pipe data when they were offered, but the start pipe was not,
  // so it can still fail here.
  if (!l_pipe->get_data().a_pipe) throw info::PipeData::NoPipeClass();
  pipingStandard::pipe::Class const& l_class = *l_pipe->get_data().get_class();
  a_diameter =
      l_class.get(fixed().a_cc->circle.a_nd).a_diameter / actualOptions::Units::Get_LengthUnit();
}

PipeStretchPicker::Context::PipeItemInfo::~PipeItemInfo() = default;

double PipeStretchPicker::Context::PipeItemInfo::length() {
  return fixed().a_cc->circle.center().DistanceTo(movingCircle().center());
}

// Gives the range of signed stretch along p_direction that this pipe can take. The fixed circle's
// normal points towards the moving end, so if it agrees with the direction, positive values
// lengthen the pipe. A pipe of length 5 gives -5 to infinity in that case, and minus infinity to 5
// when it faces the other way.
std::pair<double, double> PipeStretchPicker::Context::PipeItemInfo::stretchInterval(
    ON_3dVector const& p_direction) {
  double const l_infinity = std::numeric_limits<double>::infinity();
  double const L = length();
  if (fixed().a_circle.normal() * p_direction > 0) return {-L, l_infinity};
  return {-l_infinity, L};
}

std::shared_ptr<nominalSize::Cylinder> PipeStretchPicker::Context::PipeItemInfo::stretchedCylinder(
    ON_3dVector const& p_displacement) {
  nominalSize::Circle const& l_start = fixed().a_circle;
  double const l_length = (length() * l_start.normal() + p_displacement).Length();
  // A pipe shrunk to nothing yields null, which later code treats as a pipe that disappears.
  // Length 5 with a displacement of 5 against the normal ends here.
  if (l_length <= actualOptions::Tolerance::Absolute()) return nullptr;
  return std::make_shared<nominalSize::Cylinder>(l_start, a_diameter, l_length);
}

PipeStretchPicker::Context::Context(std::list<ItemParam> const& p_params)
    : a_unchangedNormal(0, 0, 0) {
  TW_ASSERT(!p_params.empty());
  TW_ASSERT(p_params.front().a_unchanged.size() == 1);
  // One normal serves all items because the chosen pipes are parallel; stretchInterval deals with
  // those facing the other way. It must have unit length for project and fromNumber to work in
  // true distances.
  a_unchangedNormal = p_params.front().a_unchanged.front().a_cc->circle.normal();
  a_unchangedNormal.Unitize();
  setParams(p_params);
  // Comes last because it needs both the normal and the item infos.
  a_interval = interval(direction());
}

PipeStretchPicker::Context::~Context() = default;

void PipeStretchPicker::Context::newItemInfo(ItemParam const& p_param) {
  // Every item stored here is a PipeItemInfo, which is what the static casts in interval and
  // updateCylinders depend on.
  a_itemInfos.push_back(std::make_unique<PipeItemInfo>(a_roll, p_param));
}

ON_3dVector PipeStretchPicker::Context::direction() const {
  // An odd roll reverses the direction, an even one leaves it.
  return (a_roll & 1) ? -a_unchangedNormal : a_unchangedNormal;
}

std::pair<double, double> PipeStretchPicker::Context::interval(ON_3dVector const& p_direction) {
  double const l_infinity = std::numeric_limits<double>::infinity();
  std::pair<double, double> l_return(-l_infinity, l_infinity);
  for (std::unique_ptr<ItemInfo>& l_item : a_itemInfos) {
    std::pair<double, double> const l_one =
        static_cast<PipeItemInfo&>(*l_item).stretchInterval(p_direction);
    // Intersects the ranges of all pipes, so the shortest one sets the limit. Lengths 5 and 3 that
    // both grow with the direction give -3 to infinity; if the second faces the other way, the
    // result is -5 to 3. A length is never negative, so 0 lies in each range.
    l_return.first = std::max(l_return.first, l_one.first);
    l_return.second = std::min(l_return.second, l_one.second);
  }
  if (l_return.first > l_return.second)
    throw std::runtime_error("boost::interval: empty interval created");
  return l_return;
}

// Reduces a free vector to the permitted stretch along the direction and returns both the vector
// and its signed length. With direction (1,0,0) and a lower limit of -3, (4,2,0) becomes (4,0,0)
// with value 4, and (-7,1,0) becomes (-3,0,0) with value -3.
void PipeStretchPicker::Context::project(ON_3dVector& p_vector, double& p_value) const {
  ON_3dVector const l_direction = direction();
  p_value = std::clamp(p_vector * l_direction, a_interval.first, a_interval.second);
  p_vector = p_value * l_direction;
}

void PipeStretchPicker::Context::updateCylinders(
    ON_3dVector const& p_displacement,
    std::list<std::shared_ptr<nominalSize::Cylinder>>& p_cylinders) {
  // Cylinders and items are matched by position, so both lists must keep the same size and order.
  TW_ASSERT(a_itemInfos.size() == p_cylinders.size());
  auto l_cylinder = p_cylinders.begin();
  for (std::unique_ptr<ItemInfo>& l_item : a_itemInfos)
    *l_cylinder++ = static_cast<PipeItemInfo&>(*l_item).stretchedCylinder(p_displacement);
}

// ---- PickingData ----

void PipeStretchPicker::PickingData::setTranslation() {
  // Cursor and number input both end here, which keeps the transform and the cylinders in step
  // with a_translation.
  a_xform = ON_Xform::IdentityTransformation;
  a_xform.Translation(a_translation);
  pipeContext().updateCylinders(a_translation, a_cylinders);
}

boost::optional<ON_3dPoint> PipeStretchPicker::PickingData::mapFromReference(
    ON_3dPoint const& p_point, ON_3dPoint const& p_reference, ON_Plane const&) {
  // The raw offset is stored first and then corrected in place by project, so the returned point
  // lies on the stretch line through the reference.
  a_translation = p_point - p_reference;
  pipeContext().project(a_translation, a_value);
  setTranslation();
  RhinoApp().SetStatusBarNumberPane(a_value);
  return p_reference + a_translation;
}

ON_3dPoint PipeStretchPicker::PickingData::fromNumber(double p_number,
                                                      ON_3dPoint const& p_reference) {
  std::pair<double, double> const& l_interval = pipeContext().a_interval;
  // The number is a signed distance along the direction. One beyond the interval is moved to its
  // nearest limit.
  a_value = std::clamp(p_number, l_interval.first, l_interval.second);
  a_translation = a_value * pipeContext().direction();
  setTranslation();
  return p_reference + a_translation;
}

void PipeStretchPicker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline,
                                                ON_3dPoint const& p_reference,
                                                ON_3dPoint const& p_point) {
  ElbowOrPipeStretchPicker::PickingData::drawChange(p_pipeline, p_reference, p_point);
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
  p_pipeline.pipeline().DrawPoint(p_reference);
  p_pipeline.pipeline().DrawLine(p_reference, p_point);
  for (std::shared_ptr<nominalSize::Cylinder> const& l_cylinder : a_cylinders)
    if (l_cylinder) p_pipeline.pipeline().DrawCylinder(l_cylinder->outCylinder());
}

std::vector<CRhinoObject*> PipeStretchPicker::PickingData::newObjects(hostkit::Doc&) {
  std::vector<CRhinoObject*> l_return;
  for (std::shared_ptr<nominalSize::Cylinder> const& l_cylinder : a_cylinders) {
    // A null entry holds the place of a pipe that has vanished, so the result still matches the
    // cylinders by position.
    if (!l_cylinder) {
      l_return.push_back(nullptr);
      continue;
    }
    CRhinoObject* const l_surface = Pipe::addTubeObject(*l_cylinder);
    TW_ASSERT(l_surface);
    l_return.push_back(l_surface);
  }
  return l_return;
}

// ---- PipeStretchPicker ----

std::unique_ptr<PipeStretchPicker> PipeStretchPicker::Create(hostkit::Doc& p_doc,
                                                             PipingGraph const& p_graph) {
  std::list<ConnectionCircle*> l_unchanged;
  // Null tells the caller that the choice was cancelled or that the pipes on offer ran out without
  // a valid selection.
  if (!runOtherCandidatesPicker(p_doc, p_graph, l_unchanged)) return nullptr;
  return std::make_unique<PipeStretchPicker>(itemParams(l_unchanged), p_doc);
}

std::list<ElbowOrPipeStretchPicker::ItemParam> PipeStretchPicker::itemParams(
    std::list<ConnectionCircle*> const& p_unchangedCCs) {
  // Each selected pipe has exactly one unchanged circle, so the selection can be recovered from
  // the list.
  std::set<PipingElementUD const*> l_selected;
  for (ConnectionCircle* l_cc : p_unchangedCCs) l_selected.insert(l_cc->get_element());
  // Shared by all pipes: a region touching several of them is collected for the first and comes
  // out empty for the others.
  std::set<PipingElementUD const*> l_done;
  std::list<ItemParam> l_return;
  for (ConnectionCircle* l_unchanged : p_unchangedCCs) {
    PipingElementUD* const l_ud = l_unchanged->get_element();
    ItemParam l_param;
    for (ConnectionCircle* l_cc : l_ud->ccs()) {
      CircleParam l_circle;
      l_circle.a_cc = l_cc;
      // A free end keeps its neighbours pointer as it is, while a connected end gets a list even
      // if that list stays empty.
      if (ConnectionCircle* const l_opposite = l_cc->get_opposite()) {
        l_circle.a_neighbours = std::make_shared<Neighbours>();
        collectRegion(l_opposite->get_element(), l_selected, l_done, *l_circle.a_neighbours);
      }
      (l_cc == l_unchanged ? l_param.a_unchanged : l_param.a_moved).push_back(l_circle);
    }
    l_return.push_back(l_param);
  }
  return l_return;
}

PipeStretchPicker::PipeStretchPicker(std::list<ItemParam> const& p_params, hostkit::Doc& p_doc)
    : ElbowOrPipeStretchPicker(p_doc, std::make_unique<Context>(p_params),
                               std::make_unique<PickingData>(p_doc)) {
  Context& l_context = static_cast<Context&>(stretchContext());
  std::size_t l_firstFree = 0, l_secondFree = 0;
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos) {
    std::list<Context::CcInfo> const& l_ccInfos = l_item->a_circles;
    TW_ASSERT(l_ccInfos.size() == 2);
    if (!l_ccInfos.front().a_opposite) ++l_firstFree;
    if (!l_ccInfos.back().a_opposite) ++l_secondFree;
  }
  // Rolls when more pipes are free at their second circle than at their first; a tie keeps the
  // ends as given. A single pipe that is free only at the second circle compares 0 with 1 and is
  // rolled.
  if (l_firstFree < l_secondFree) roll();
  // One empty cylinder for each pipe gives updateCylinders the equal sizes it expects.
  static_cast<PickingData&>(pickingData())
      .a_cylinders.assign(l_context.a_itemInfos.size(), nullptr);
}

PipeStretchPicker::~PipeStretchPicker() = default;

bool PipeStretchPicker::acceptReferencePoint() {
  bool const l_return = ElbowOrPipeStretchPicker::acceptReferencePoint();
  // A typed number is measured from the reference point, so it is accepted only once that point is
  // set. The second flag lets 0 through.
  if (l_return) getter().AcceptNumber(true, true);
  return l_return;
}

// Ends the pick with a typed distance; false keeps it running. With a lower limit of -3, an entry
// of -10 becomes -3 in interactive use but is refused in a script.
bool PipeStretchPicker::endOnNumber() {
  // Scripted, a stretch the pipes cannot take is refused, never clamped: the pick goes on.
  if (hostkit::Command::RunsScripted()) {
    std::pair<double, double> const& l_interval = static_cast<Context&>(context()).a_interval;
    std::wstring const l_refusal =
        outsideInterval(getter().Number(), l_interval.first, l_interval.second, L"stretch");
    // An empty text means that the number lies inside the interval.
    if (!l_refusal.empty()) {
      getter().RefusePoint(l_refusal.c_str());
      return false;
    }
  }
  ON_3dPoint const l_point =
      static_cast<PickingData&>(pickingData()).fromNumber(getter().Number(), refPoint());
  // The getter takes over the point after clamping, so the pick ends where the preview stands.
  getter().setCurrentPoint(l_point);
  return true;
}

}  // namespace tw
