/*
 * Turns a piping element about an axis by a picked point or a typed angle, with or without the
 * elements attached to its changed circles. The constructor walks the piping graph to split the
 * element's circles into unchanged and changed and to list what hangs on them. Context keeps the
 * result, with object ids and link indices from which pointers can be fetched again after objects
 * are replaced. PickingData turns a pick or number into a_xform, which the preview and prepare
 * both apply. prepare must come before commit, as it detaches and turns the objects that commit
 * then joins again.
 */
#include "RotationPicker.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include <boost/graph/undirected_dfs.hpp>
#include <boost/optional.hpp>

#include <platform/host/selection_color.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "PipingGraph.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "on/Tolerance.h"
#include "pick/DisplayPipeline.h"

namespace tw {

namespace {

typedef PipingGraph::Graph Graph;
typedef PipingGraph::Vertex Vertex;
typedef PipingGraph::Edge Edge;

double const g_pi = 3.141592653589793;
double const g_degreesPerRadian = 57.29577951308232;

// The circle of that link index on the piping data of the object that now bears the id.
ConnectionCircle* circleAt(hostkit::Doc& p_doc, ON_UUID const& p_id, std::int32_t p_index) {
  PipingElementUD* const l_neighbourData = PipingElementUD::Get(p_doc.lookup(p_id));
  TW_ASSERT(l_neighbourData);
  ConnectionCircle* const l_cc = dynamic_cast<ConnectionCircle*>(l_neighbourData->getLink(p_index));
  TW_ASSERT(l_cc);
  return l_cc;
}

// The object turned in place of the old one, its piping data told its new owner.
CRhinoObject* turned(hostkit::Doc& p_doc, CRhinoObject const* p_object, ON_Xform const& p_xform) {
  TW_ASSERT(p_object);
  // Callers must go on with the returned object and fetch its circles again, as prepare does,
  // since the old pointers belong to the replaced one.
  CRhinoObject* const l_new = p_doc.transform(p_object, p_xform, true);
  TW_ASSERT(l_new);
  if (PipingElementUD* const l_element = PipingElementUD::Get(l_new)) l_element->set_owner(l_new);
  return l_new;
}

// The neighbour sets of the start element's circles: a walk from the start, where each edge
// the start examines begins a new set filed under the start's circle of that edge and every
// element reached goes to the set being filled.
class NeighbourSetVisitor : public boost::dfs_visitor<> {
 public:
  typedef std::map<ConnectionCircle const*, std::shared_ptr<RotationPicker::Neighbours>> SetMap;

  NeighbourSetVisitor(PipingGraph const& p_graph, Vertex p_start, SetMap& p_sets,
                      std::shared_ptr<RotationPicker::Neighbours>& p_current)
      : a_graph(&p_graph), a_start(p_start), a_sets(&p_sets), a_current(&p_current) {}

  void examine_edge(Edge e, Graph const& g) {
    // Edges examined further out belong to the branch being walked and must not begin a set of
    // their own.
    if (boost::source(e, g) != a_start) return;
    *a_current = std::make_shared<RotationPicker::Neighbours>();
    (*a_sets)[a_graph->association(e, a_start)] = *a_current;
  }
  // A tree edge leads to an element not seen before, so an element on a loop is listed once, in
  // the set of the branch that reaches it first.
  void tree_edge(Edge e, Graph const& g) {
    // clang-format off
    TW_ASSERT(a_start != boost::target (e, g));
    // clang-format on
    (*a_current)->push_back(a_graph->element(boost::target(e, g))->get_ownerId());
  }
  void back_edge(Edge e, Graph const& g) {
    if (boost::target(e, g) != a_start) return;
    (*a_sets)[a_graph->association(e, a_start)] = *a_current;
  }

 private:
  PipingGraph const* a_graph;
  Vertex a_start;
  SetMap* a_sets;
  // Points to a variable of the caller, like a_sets. The graph library takes visitors by value, so
  // what a copy gathers has to be stored outside it to be there after the walk.
  std::shared_ptr<RotationPicker::Neighbours>* a_current;
};

// The loop check: refuses a loop that leaves the start element through an unchanged circle and
// comes back through a changed one, or the reverse.
class LoopChecker : public boost::dfs_visitor<> {
 public:
  struct CannotTransformNeighbours : std::exception {};

  LoopChecker(PipingGraph const& p_graph, Vertex p_start,
              std::list<ConnectionCircle*> const& p_unchanged)
      : a_graph(&p_graph), a_start(p_start), a_unchanged(&p_unchanged) {}

  // The search finishes one branch before it takes the next edge of the start, so this flag holds
  // for the whole branch and back_edge can compare the returning circle with it.
  void tree_edge(Edge e, Graph const& g) {
    if (boost::source(e, g) == a_start) a_fromUnchanged = isUnchanged(e);
  }
  void back_edge(Edge e, Graph const& g) {
    if (boost::target(e, g) != a_start) return;
    if (isUnchanged(e) != a_fromUnchanged) throw CannotTransformNeighbours();
  }

 private:
  bool isUnchanged(Edge e) const {
    // The circle is looked up on the start's side of the edge, so e must touch the start; both
    // callers check that first.
    ConnectionCircle* const l_cc = a_graph->association(e, a_start);
    return std::find(a_unchanged->begin(), a_unchanged->end(), l_cc) != a_unchanged->end();
  }

  PipingGraph const* a_graph;
  Vertex a_start;
  std::list<ConnectionCircle*> const* a_unchanged;
  bool a_fromUnchanged = false;
};

template <class Visitor>
void walk(PipingGraph const& p_graph, Visitor p_visitor) {
  // Each walk needs fresh colours, since they record what has been visited; a missing key reads as
  // white, meaning not yet seen. Edges are coloured too, so that going back over the link just
  // taken is not mistaken for a loop.
  std::map<Vertex, boost::default_color_type> l_vertexColors;
  std::map<Edge, boost::default_color_type> l_edgeColors;
  // The walk has to begin at the start element. Begun elsewhere, it would reach elements before a
  // first set exists.
  boost::undirected_dfs(p_graph.graph(), p_visitor, boost::make_assoc_property_map(l_vertexColors),
                        boost::make_assoc_property_map(l_edgeColors),
                        p_graph.vertex(&p_graph.get_start()));
}

PipingElementUD& startOf(std::list<ConnectionCircle*> const& p_unchangedCCs) {
  TW_ASSERT(!p_unchangedCCs.empty());
  // The unchanged circles must all sit on one element, the one to be turned; the first circle
  // names it and the loop checks the others.
  PipingElementUD* const l_ud = p_unchangedCCs.front()->get_element();
  for (ConnectionCircle* l_unchangedCC : p_unchangedCCs) {
    // clang-format off
    TW_ASSERT(l_ud == l_unchangedCC->get_element());
    // clang-format on
  }
  TW_ASSERT(l_ud);
  return *l_ud;
}

// The rotation parameters of the unchanged circles.
RotationPicker::Param paramOf(std::list<ConnectionCircle*> const& p_unchangedCCs) {
  PipingElementUD& l_start = startOf(p_unchangedCCs);
  PipingGraph const l_graph(l_start);
  NeighbourSetVisitor::SetMap l_setMap;
  std::shared_ptr<RotationPicker::Neighbours> l_current;
  walk(l_graph, NeighbourSetVisitor(l_graph, l_graph.vertex(&l_start), l_setMap, l_current));
  TW_ASSERT(l_setMap.size() <= l_start.ccs().size());
  RotationPicker::Param l_param;
  for (ConnectionCircle* l_cc : l_start.ccs()) {
    RotationPicker::Param::Entry l_entry;
    l_entry.a_cc = l_cc;
    auto const l_set = l_setMap.find(l_cc);
    // A circle without an edge in the graph has no set, and its a_neighbours stays null, which
    // later code tests before use.
    if (l_set != l_setMap.end()) l_entry.a_neighbours = l_set->second;
    // Taken before the entry is added, this is the index the entry will have in a_circles. With
    // three circles and the middle one unchanged, a_unchanged holds 1 and a_changed holds 0 and 2.
    auto const l_position = static_cast<std::uint16_t>(l_param.a_circles.size());
    bool const l_unchanged =
        std::find(p_unchangedCCs.begin(), p_unchangedCCs.end(), l_cc) != p_unchangedCCs.end();
    (l_unchanged ? l_param.a_unchanged : l_param.a_changed).push_back(l_position);
    l_param.a_circles.push_back(l_entry);
  }
  return l_param;
}

bool loopsAllowTurning(std::list<ConnectionCircle*> const& p_unchangedCCs) {
  PipingElementUD& l_start = startOf(p_unchangedCCs);
  PipingGraph const l_graph(l_start);
  // The exception is how the visitor breaks off the search at the first loop that forbids turning
  // the neighbours.
  try {
    walk(l_graph, LoopChecker(l_graph, l_graph.vertex(&l_start), p_unchangedCCs));
  } catch (LoopChecker::CannotTransformNeighbours const&) {
    return false;
  }
  return true;
}

}  // namespace

// ---- Param ----

RotationPicker::Param::Entry const& RotationPicker::Param::firstUnchanged() const {
  TW_ASSERT(!a_unchanged.empty());
  return a_circles[a_unchanged.front()];
}

// ---- Context ----

RotationPicker::Context::ItemInfo::ItemInfo(Param const& p_param)
    : a_unchanged(p_param.a_unchanged), a_changed(p_param.a_changed) {
  for (Param::Entry const& l_p : p_param.a_circles) {
    TW_ASSERT(l_p.a_cc);
    NeighbourData l_data;
    l_data.a_cc = l_p.a_cc;
    l_data.a_ccIndex = l_p.a_cc->getIndex();
    if (l_p.a_neighbours) l_data.a_neighbours = std::make_shared<Neighbours>(*l_p.a_neighbours);
    l_data.a_circle = l_p.a_cc->circle;
    l_data.a_circle.flip();
    if (l_p.a_cc->isLinked()) {
      // The pointer goes stale when the neighbour's object is replaced, so the owner's id and the
      // link index are kept beside it for circleAt. A null a_opposite marks a circle that was free
      // from the start.
      l_data.a_opposite = l_p.a_cc->get_opposite();
      TW_ASSERT(l_data.a_opposite);
      l_data.a_oppositeIndex = l_data.a_opposite->getIndex();
      l_data.a_oppositeOwnerId = l_data.a_opposite->get_element()->get_ownerId();
    }
    if (!a_object) a_object = l_p.a_cc->get_element()->get_owner();
    TW_ASSERT(a_object == l_p.a_cc->get_element()->get_owner());
    a_neighbourData.push_back(l_data);
  }
  TW_ASSERT(a_object);
  a_objectId = a_object->Attributes().m_uuid;
}

RotationPicker::Context::ItemInfo::~ItemInfo() = default;

std::vector<RotationPicker::Context::NeighbourData*>
RotationPicker::Context::ItemInfo::unchanged() {
  // Gives pointers into a_neighbourData and not copies, so callers see the circles as
  // refreshObjects and prepare last renewed them.
  std::vector<NeighbourData*> l_return;
  for (std::uint16_t const l_at : a_unchanged)
    l_return.push_back(&*std::next(a_neighbourData.begin(), l_at));
  return l_return;
}

std::vector<RotationPicker::Context::NeighbourData*> RotationPicker::Context::ItemInfo::changed() {
  std::vector<NeighbourData*> l_return;
  for (std::uint16_t const l_at : a_changed)
    l_return.push_back(&*std::next(a_neighbourData.begin(), l_at));
  return l_return;
}

RotationPicker::Context::Context(Param const& p_param, aster::Axis const& p_axis,
                                 bool p_rotateNeighbours)
    : a_rotateNeighbours(p_rotateNeighbours), a_axis(p_axis) {
  // clang-format off
  TW_ASSERT(!p_param.a_unchanged.empty());
  // clang-format on
  a_circle = p_param.firstUnchanged().a_cc->circle;
  addItemInfo(p_param);
}

RotationPicker::Context::~Context() = default;

void RotationPicker::Context::addItemInfo(Param const& p_param) {
  // clang-format off
  TW_ASSERT(!p_param.a_circles.empty());
  // clang-format on
  TW_ASSERT(a_itemInfos.empty());
  a_itemInfos.push_back(std::make_unique<ItemInfo>(p_param));
}

void RotationPicker::Context::duplicateObjects(hostkit::Doc& p_doc) {
  TW_ASSERT(!a_itemInfos.empty());
  std::vector<NeighbourData*> const l_unchanged = a_itemInfos.front()->unchanged();
  TW_ASSERT(!l_unchanged.empty());
  // The unchanged circles share one owner, so the first is enough to reach it. refreshObjects has
  // to follow, as the stored pointers date from before.
  l_unchanged.front()->a_cc->duplicateOwner(p_doc);
}

void RotationPicker::Context::refreshObjects(hostkit::Doc& p_doc) {
  for (std::unique_ptr<ItemInfo>& l_item : a_itemInfos) {
    for (NeighbourData& l_data : l_item->a_neighbourData) {
      l_data.a_cc = circleAt(p_doc, l_item->a_objectId, l_data.a_ccIndex);
      if (l_data.a_opposite)
        l_data.a_opposite = circleAt(p_doc, l_data.a_oppositeOwnerId, l_data.a_oppositeIndex);
    }
    l_item->a_object = p_doc.lookup(l_item->a_objectId);
    TW_ASSERT(l_item->a_object);
  }
}

// ---- PickingData ----

RotationPicker::PickingData::PickingData(hostkit::Doc& p_doc, ON_3dPoint const& p_centre,
                                         ON_3dVector const& p_direction)
    : PipelineChangePicker::PickingData(p_doc),
      a_rotationCircle(ON_Plane(p_centre, p_direction), 0.0) {}

RotationPicker::PickingData::~PickingData() = default;

boost::optional<ON_3dPoint> RotationPicker::PickingData::mapPoint(ON_3dPoint const& p_point) {
  // The preview circle follows the cursor: its radius becomes the distance to the point, and the
  // point itself is returned unchanged.
  a_rotationCircle.radius = a_rotationCircle.Center().DistanceTo(p_point);
  return p_point;
}

void RotationPicker::PickingData::setReference(ON_3dPoint const& p_reference) {
  // Builds the circle on which the reference point travels: parallel to the first unchanged circle
  // and raised to the height of the point. For a circle about the origin in the XY plane and the
  // reference (3, 4, 5), the projection is (3, 4, 0), the centre (0, 0, 5) and the radius 5. Typed
  // angles use a_axis instead, so both must describe the same line for picks and numbers to agree.
  nominalSize::Circle const& l_circle = rotationContext().a_circle;
  ON_Plane const& l_plane = l_circle.plane_();
  ON_3dPoint const l_projection = l_plane.ClosestPointTo(p_reference);
  ON_3dPoint const l_centre = l_circle.center() + (p_reference - l_projection);
  a_referenceCircle = ON_Circle(ON_Plane(l_centre, l_plane.xaxis, l_plane.yaxis),
                                l_circle.center().DistanceTo(l_projection));
  // The frame takes the normal as its first axis and the direction to the reference as its second.
  // mapFromReference builds a like frame towards the picked point, and the step from one frame to
  // the other is the turn.
  a_referencePlane = ON_Plane(l_centre, a_referenceCircle.Normal(), p_reference - l_centre);
}

boost::optional<ON_3dPoint> RotationPicker::PickingData::mapFromReference(
    ON_3dPoint const& p_point, ON_3dPoint const& p_reference, ON_Plane const&) {
  ON_3dPoint const& l_centre = a_referenceCircle.Center();
  double l_t1 = 0.0;
  // A point on the axis gives no turn.
  if (!a_referenceCircle.ClosestPointTo(p_point, &l_t1)) return boost::none;
  double l_t0 = 0.0;
  bool const l_status = a_referenceCircle.ClosestPointTo(p_reference, &l_t0);
  TW_ASSERT(l_status);
  // The arc the short way from the reference point to the point.
  double l_sweep = std::remainder(l_t1 - l_t0, 2 * g_pi);
  // The interval must increase, so a negative sweep starts at the picked point's end.
  a_arc = ON_Arc(a_referenceCircle, l_sweep >= 0 ? ON_Interval(l_t0, l_t0 + l_sweep)
                                                 : ON_Interval(l_t0 + l_sweep, l_t0));
  a_xform = ON_Xform::IdentityTransformation;
  a_xform.Rotation(a_referencePlane,
                   ON_Plane(l_centre, a_referenceCircle.Normal(), p_point - l_centre));
  ON_3dVector u = p_reference - l_centre;
  ON_3dVector v = p_point - l_centre;
  u.Unitize();
  v.Unitize();
  // Rounding can push the product of two unit vectors just past 1, for which acos would give no
  // number.
  double const l_cos = std::clamp(u * v, -1.0, 1.0);
  a_angle = std::acos(l_cos) * g_degreesPerRadian;
  // Signed as a typed angle turns: right-handed about the axis direction.
  if (ON_CrossProduct(u, v) * rotationContext().a_axis.direction < 0) a_angle = -a_angle;
  RhinoApp().SetStatusBarNumberPane(a_angle);
  return a_referenceCircle.ClosestPointTo(p_point);
}

void RotationPicker::PickingData::setAngle(double p_degrees) {
  aster::Axis const& l_axis = rotationContext().a_axis;
  a_angle = p_degrees;
  // The angle comes in degrees, while sin and cos need radians: 90 gives pi / 2, a sine of 1 and a
  // cosine of 0.
  double const l_theta = p_degrees / 180 * g_pi;
  a_xform = ON_Xform::IdentityTransformation;
  a_xform.Rotation(std::sin(l_theta), std::cos(l_theta), l_axis.direction, l_axis.origin);
}

void RotationPicker::PickingData::drawPreview(pick::DisplayPipeline& p_pipeline,
                                              ON_3dPoint const& p_point) {
  if (a_rotationCircle.radius > 0) p_pipeline.viewport().DrawCircle(a_rotationCircle);
  p_pipeline.pipeline().DrawLine(a_rotationCircle.Center(), p_point);
  pick::DisplayPipeline::ColorScope const l_tracking(p_pipeline,
                                                     RhinoApp().AppSettings().TrackingColor());
  for (std::unique_ptr<Context::ItemInfo>& l_item : rotationContext().a_itemInfos) {
    pick::DisplayPipeline::ColorScope const l_selected(p_pipeline, RhinoSelectedObjectColor(), 5);
    if (l_item->a_object) p_pipeline.pipeline().DrawObject(l_item->a_object);
    for (Context::NeighbourData* l_data : l_item->changed())
      p_pipeline.viewport().DrawCircle(l_data->a_circle.onCircle());
  }
}

void RotationPicker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline,
                                             ON_3dPoint const& p_reference,
                                             ON_3dPoint const& p_point) {
  Context& l_context = rotationContext();
  {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, ON_Color(0, 12, 200));
    // The preview draws the objects through a_xform without altering the document. Neighbours on
    // the unchanged circles are left out, as they do not turn.
    if (l_context.a_rotateNeighbours.value())
      for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
        for (Context::NeighbourData* l_data : l_item->changed()) {
          if (!l_data->a_neighbours) continue;
          for (ON_UUID const& l_id : *l_data->a_neighbours)
            if (CRhinoObject const* const l_object = a_doc.lookup(l_id))
              p_pipeline.pipeline().DrawObject(l_object, a_xform);
        }
    for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
      if (l_item->a_object) p_pipeline.pipeline().DrawObject(l_item->a_object, a_xform);
  }
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline,
                                                  RhinoApp().AppSettings().TrackingColor());
  ON_3dPoint const& l_centre = a_referenceCircle.Center();
  p_pipeline.pipeline().DrawPoint(p_reference);
  p_pipeline.pipeline().DrawLine(l_centre, p_reference);
  p_pipeline.pipeline().DrawLine(l_centre, p_point);
  if (a_arc.IsValid()) p_pipeline.viewport().DrawArc(a_arc);
  p_pipeline.pipeline().DrawPoint(p_point);
}

std::vector<CRhinoObject*> RotationPicker::PickingData::newObjects(hostkit::Doc&) { return {}; }

// ---- RotationPicker ----

RotationPicker::RotationPicker(std::list<ConnectionCircle*> const& p_unchangedCCs,
                               hostkit::Doc& p_doc, aster::Axis const& p_axis,
                               ON_3dPoint const& p_centre, bool p_rotateNeighbours)
    : PipelineChangePicker(
          p_doc, std::make_unique<Context>(paramOf(p_unchangedCCs), p_axis, p_rotateNeighbours),
          std::make_unique<PickingData>(p_doc, p_centre, p_axis.direction)),
      a_rotateNeighboursOption(L"RotateNeighbours", L"False", L"True",
                               &rotationContext().a_rotateNeighbours) {
  manager().constrainToPlane(rotationData().a_rotationCircle.Plane());
  getter().SetBasePoint(p_centre);
  // If a loop ties a changed circle to an unchanged one, its elements would have to turn and stay
  // at once. The option is then not offered, and its value is forced to false even if the caller
  // passed true.
  a_neighboursMayTurn = loopsAllowTurning(p_unchangedCCs);
  if (a_neighboursMayTurn)
    a_rotateNeighboursOption.attachTo(this);
  else
    rotationContext().a_rotateNeighbours.set(false);
}

RotationPicker::~RotationPicker() = default;

int RotationPicker::run(wchar_t const* p_refPointPrompt, wchar_t const* p_pointPrompt) {
  // clang-format off
  TW_ASSERT(! (p_refPointPrompt || p_pointPrompt));
  // clang-format on
  getter().AcceptNumber(true, true);
  // Only result 4 leads on to the second pick; any other is handed straight back to the caller.
  int const l_reference =
      pickUntilAccepted(L"Pick reference point or enter angle value (in degrees)");
  if (l_reference != 4) return l_reference;
  return pick(L"Pick transformed point or enter angle value (in degrees)");
}

bool RotationPicker::acceptReferencePoint() {
  // A point on the axis has no direction from it, so no turn could be measured against it.
  if (rotationContext().a_axis.contains(a_pickedPoint)) return false;
  if (!PipelineChangePicker::acceptReferencePoint()) return false;
  PickingData& l_data = rotationData();
  l_data.setReference(refPoint());
  // The base point moves from the centre given at construction to that of the reference circle,
  // level with the reference point.
  getter().SetBasePoint(l_data.a_referenceCircle.Center());
  getter().AcceptNumber(true, true);
  return true;
}

bool RotationPicker::endOnNumber() {
  aster::Axis const& l_axis = rotationContext().a_axis;
  if (!a_refPoint) {
    ON_3dVector l_unit(0, 0, 0);
    // A number may come before a reference point, so one is made up off the axis. A unit step
    // along the coordinate with the smallest part in the direction cannot be parallel to the axis:
    // for (0.6, 0, 0.8) that is Y, giving the origin plus (0, 1, 0).
    l_unit[l_axis.direction.MinimumCoordinateIndex()] = 1.0;
    a_refPoint.reset(new ON_3dPoint(l_axis.origin + l_unit));
  }
  PickingData& l_data = rotationData();
  l_data.setAngle(getter().Number());
  ON_3dPoint l_point = *a_refPoint;
  // Hands the getter the point a pick would have given. About the Z axis through the origin, the
  // reference (1, 0, 0) and the number 90 lead to (0, 1, 0).
  l_point.Transform(l_data.a_xform);
  getter().setCurrentPoint(l_point);
  return true;
}

void RotationPicker::prepare(hostkit::Doc& p_doc) {
  Context& l_context = rotationContext();
  // The order matters: after the duplication the circles and objects are looked up again, so that
  // the steps below work on the document's present objects and not on pointers taken when the
  // picker was built.
  l_context.duplicateObjects(p_doc);
  l_context.refreshObjects(p_doc);
  ON_Xform const& l_xform = rotationData().a_xform;
  // Links are cut on every linked circle before anything turns, the unchanged ones included;
  // commit relies on finding both sides free.
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
    for (Context::NeighbourData& l_data : l_item->a_neighbourData)
      if (l_data.a_opposite) l_data.a_opposite->disconnect(p_doc);
  if (l_context.a_rotateNeighbours.value())
    for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
      for (Context::NeighbourData* l_data : l_item->changed()) {
        if (!l_data->a_neighbours) continue;
        for (ON_UUID const& l_id : *l_data->a_neighbours)
          turned(p_doc, p_doc.lookup(l_id), l_xform);
      }
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos) {
    l_item->a_object = turned(p_doc, l_item->a_object, l_xform);
    for (Context::NeighbourData& l_data : l_item->a_neighbourData) {
      // The turn has replaced the object, and perhaps the neighbours too, so both circles are
      // fetched again by id and index.
      l_data.a_cc = circleAt(p_doc, l_item->a_objectId, l_data.a_ccIndex);
      if (l_data.a_opposite)
        l_data.a_opposite = circleAt(p_doc, l_data.a_oppositeOwnerId, l_data.a_oppositeIndex);
    }
  }
}

void RotationPicker::commit(hostkit::Doc& p_doc) {
  Context& l_context = rotationContext();
  bool const p_neighboursTransformed = l_context.a_rotateNeighbours.value();
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
    for (Context::NeighbourData& l_data : l_item->a_neighbourData) {
      // A circle that was free before the turn stays free.
      if (!l_data.a_opposite) continue;
      // Looked up anew for each circle, so that a join made earlier in this loop cannot leave an
      // outdated pointer in use.
      l_data.a_opposite = circleAt(p_doc, l_data.a_oppositeOwnerId, l_data.a_oppositeIndex);
      ConnectionCircle* const l_cc = l_data.a_cc;
      // clang-format off
      TW_ASSERT(!l_cc->isLinked());
      TW_ASSERT(!l_data.a_opposite->isLinked());
      // clang-format on
      try {
        // A changed circle and its neighbour still meet if both were turned by the same a_xform,
        // which is why a failed join is accepted only when the neighbours stayed where they were.
        boost::optional<CirclePair> const l_newCCs =
            connectCircles(p_doc, l_data.a_opposite, l_cc, false);
        // clang-format off
        TW_ASSERT(!l_newCCs);
        // clang-format on
      } catch (ImpossibleConnectionException const&) {
        // Without its neighbours a turned circle is left free.
        // clang-format off
        TW_ASSERT(!p_neighboursTransformed);
        // clang-format on
      }
    }
}

}  // namespace tw
