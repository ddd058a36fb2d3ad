/*
 * Places a section on the network by snapping to a free circle or to the axis of a pipe. The
 * Context collects candidate circles and pipes, buildSnapTools makes a snap tool for each usable
 * one, and mouse moves and picks hand the current tool to the PickingData. That computes the
 * transform carrying the section's reference plane onto the tool's target plane. The section may
 * be null, and points are then picked without a transform. The options are shared by picker and
 * Context, and run sets the reference point itself, so the user picks only the target.
 */
#include "PipelinePositionPicker.h"

#include <cmath>

#include <platform/rhino.h>

#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "SectionToPosition.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "on/domain3d/GenericLine.h"

namespace tw {

namespace {

// Normals this close give a translation.
double const g_translationTolerance = 2.3283064365386963e-10;

// A free end of the network: the section's circle of its size goes onto its centre, facing it.
class CcSnapTool : public PipelinePositionPicker::SnapTool {
 public:
  CcSnapTool(PipelinePositionPicker::Context& p_context, ConnectionCircle* p_circle)
      : a_context(p_context), a_circle(p_circle) {}
  ConnectionCircle* sectionCircle() const override {
    // The section is used without a null check because addCircle asserts that one exists before it
    // accepts a circle.
    return a_context.get_sectionToPosition()->ccForNd(a_circle->circle.a_nd);
  }
  ON_Plane targetPlane(ON_3dPoint const& p_point) const override {
    ON_Plane l_plane = a_circle->circle.plane_();
    // ON_Plane keeps its equation apart from its origin and axes, so a changed origin needs
    // UpdateEquation. The flip makes the two circles face each other: a free end with normal
    // (0,0,1) gives a target normal of (0,0,-1).
    l_plane.origin = p_point;
    l_plane.UpdateEquation();
    bool const l_status = l_plane.Flip();
    TW_ASSERT(l_status);
    return l_plane;
  }
  ConnectionCircle* circle() const { return a_circle; }

 private:
  PipelinePositionPicker::Context& a_context;
  ConnectionCircle* a_circle;
};

// A registered pipe: the section's circle facing the pipe's first end goes onto the axis.
class PipeSnapTool : public PipelinePositionPicker::SnapTool {
 public:
  PipeSnapTool(PipelinePositionPicker::Context& p_context,
               PipelinePositionPicker::PipePtr const& p_pipe)
      : a_context(p_context), a_pipe(p_pipe) {}
  ConnectionCircle* sectionCircle() const override {
    SectionToPosition* const l_section = a_context.get_sectionToPosition();
    // PickingData::sectionCircle asserts on null, so it may be called on a pipe only when there is
    // a section.
    if (!l_section) return nullptr;
    // The pair of another component or another pair of the same one after "ChangeComponent"
    // or "ShiftCircle" gets its circles now.
    PipelinePositionPicker::CirclePair const l_pair = l_section->makeOppositeCcs(a_pipe->nd());
    return a_context.options().exchanged() ? l_pair.second : l_pair.first;
  }
  ON_Plane targetPlane(ON_3dPoint const& p_point) const override {
    // There is no flip here, unlike at a free end: the plane is that of the pipe's circle at the
    // point.
    return a_pipe->circleAt(p_point).plane_();
  }
  PipelinePositionPicker::PipePtr const& pipe() const { return a_pipe; }

 private:
  PipelinePositionPicker::Context& a_context;
  PipelinePositionPicker::PipePtr a_pipe;
};

}  // namespace

// ---- RhinoOptions ----

PipelinePositionPicker::RhinoOptions::RhinoOptions()
    : a_turnOverItem([this] { toggleTurnOver(); }, L"TurnOver"),
      a_swapItem([this] { toggleSwap(); }, L"Swap"),
      a_turnOver(false),
      a_swap(false) {}

void PipelinePositionPicker::RhinoOptions::toggleTurnOver() { a_turnOver.set(!a_turnOver.value()); }

// a_swap is also passed to each PipeForInsertion built below, so the toggle concerns the pipes as
// well as the circle choice.
void PipelinePositionPicker::RhinoOptions::toggleSwap() { a_swap.set(!a_swap.value()); }

// ---- Context ----

PipelinePositionPicker::Context::Context(SectionToPosition* p_section)
    : a_sectionToPosition(p_section) {}

PipelinePositionPicker::Context::~Context() = default;

std::shared_ptr<deducedVariable::v<double>> PipelinePositionPicker::Context::lengthFor(
    nominalSize::Key const& p_nd) {
  // Without a section nothing is inserted, so the length is a constant zero and is not cached.
  // Otherwise there is one variable per nominal size, shared by the pipes of that size, and
  // insertionEnds later expects to find it in the map.
  if (!a_sectionToPosition) return std::make_shared<deducedVariable::s<double>>(0.0);
  auto l_it = a_lengthsToInsert.find(p_nd);
  if (l_it == a_lengthsToInsert.end())
    l_it = a_lengthsToInsert.emplace(p_nd, a_sectionToPosition->lengthToInsert(p_nd)).first;
  return l_it->second;
}

// Pipes are added once the picker exists, because its constructor puts the shared options into the
// Context and the pipe takes a_swap from them. A pipe of a size the section lacks is skipped
// without an error, so callers need not filter by size.
void PipelinePositionPicker::Context::addPipe(CRhinoObject* p_object) {
  TW_ASSERT((get_sectionToPosition() == 0) || get_sectionToPosition()->hasAlignedNcs());
  PipingElementUD* const l_ud = PipingElementUD::Get(p_object);
  TW_ASSERT(l_ud);
  TW_ASSERT(l_ud->isPipe());
  TW_ASSERT(l_ud->get_ccs().size() == 2);
  CirclePair const l_ends(l_ud->ccs().front(), l_ud->ccs().back());
  nominalSize::Key const l_nd = l_ends.first->circle.a_nd;
  if (a_sectionToPosition && !a_sectionToPosition->contains_nd(l_nd)) return;
  // A size whose candidates have no aligned pair is not offered on pipes.
  if (a_sectionToPosition && !a_sectionToPosition->fitsPipe(l_nd)) return;
  PipePtr const p = std::make_shared<PipeForInsertion>(l_nd, p_object, l_ends, a_options->a_swap,
                                                       lengthFor(l_nd));
  TW_ASSERT(p);
  a_pipes.push_back(p);
  // Called for its effect on the section; the returned pair is not needed here.
  if (a_sectionToPosition) a_sectionToPosition->makeOppositeCcs(l_nd);
}

// For a pipe described by its ends. The caller supplies the length, so nothing is cached for the
// size, and the size and fit checks of the other overload are not made.
PipelinePositionPicker::PipePtr PipelinePositionPicker::Context::addPipe(
    CRhinoObject* p_object, PipeForInsertion::Ends const& p_ends, double p_length) {
  TW_ASSERT(a_sectionToPosition);
  PipePtr const p =
      std::make_shared<PipeForInsertion>(p_object, p_ends, a_options->a_swap, p_length);
  a_pipes.push_back(p);
  a_sectionToPosition->makeOppositeCcs(p_ends.first.circle.a_nd);
  return p;
}

void PipelinePositionPicker::Context::addCircle(ConnectionCircle* p_circle) {
  TW_ASSERT(a_sectionToPosition);
  // A circle whose size the section does not contain is dropped silently.
  if (a_sectionToPosition->contains_nd(p_circle->circle.a_nd)) a_circles.push_back(p_circle);
}

PipelinePositionPicker::CirclePair PipelinePositionPicker::Context::insertionEnds(
    PipingElementUD const& p_pipe) {
  nominalSize::Key const l_nd = p_pipe.ccs().front()->circle.a_nd;
  std::shared_ptr<deducedVariable::v<double>> l_length;
  if (a_sectionToPosition) {
    TW_ASSERT(get_sectionToPosition()->contains_nd(l_nd));
    // The length must already be there from addPipe for a pipe of this size; it is not created on
    // demand.
    auto const l_it = a_lengthsToInsert.find(l_nd);
    TW_ASSERT(l_it != a_lengthsToInsert.end());
    l_length = l_it->second;
  } else {
    l_length = std::make_shared<deducedVariable::s<double>>(0.0);
  }
  // A temporary pipe, built only to work out the ends. Its circles come from the aligned opposite
  // pair, not simply from the first and last circle as in addPipe.
  PipeForInsertion const l_pipe(l_nd, p_pipe.get_owner(), findAlignedOppositeCCs(p_pipe.get_ccs()),
                                a_options->a_swap, l_length);
  return l_pipe.ccs();
}

ConnectionCircle* PipelinePositionPicker::Context::componentCircle(nominalSize::Key const& p_nd,
                                                                   CRhinoObject const* p_obj) {
  TW_ASSERT(p_obj);
  TW_ASSERT(a_sectionToPosition);
  return a_sectionToPosition->objectCircle(p_nd, p_obj);
}

PipelinePositionPicker::CirclePair PipelinePositionPicker::Context::componentCircles(
    nominalSize::Key const& p_nd, CRhinoObject const* p_obj) {
  TW_ASSERT(p_obj);
  TW_ASSERT(a_sectionToPosition);
  CirclePair const l_circles = a_sectionToPosition->objectCircles(p_nd, p_obj);
  // With the exchange on, a pair (a, b) is returned as (b, a).
  return a_options->exchanged() ? CirclePair(l_circles.second, l_circles.first) : l_circles;
}

void PipelinePositionPicker::Context::retainNds(std::set<nominalSize::Key> const& p_pipeNds,
                                                std::set<nominalSize::Key> const& p_circleNds) {
  // Pipes and circles are filtered by separate sets, and an empty set removes all entries of its
  // kind. Existing snap tools are not touched, so buildSnapTools has to run afterwards for the
  // picker to follow.
  a_pipes.remove_if([&](PipePtr const& p) { return p_pipeNds.count(p->nd()) == 0; });
  a_circles.remove_if(
      [&](ConnectionCircle const* p) { return p_circleNds.count(p->circle.a_nd) == 0; });
}

void PipelinePositionPicker::Context::duplicateObjects(hostkit::Doc& p_doc) {
  // One call is made, on the first pipe or, without pipes, on the first circle. With neither,
  // nothing is duplicated. refreshObjects must follow, since the lists still hold the pointers
  // from before.
  if (!a_pipes.empty())
    a_pipes.front()->duplicateAssembly(p_doc);
  else if (!a_circles.empty())
    a_circles.front()->duplicateOwner(p_doc);
}

void PipelinePositionPicker::Context::refreshObjects(hostkit::Doc& p_doc) {
  for (PipePtr const& l_pipe : a_pipes)
    if (l_pipe->pipe()) {
      // The object is found again by its id, which stays valid where the pointer may not. If the
      // lookup finds nothing, the old pointer is kept. Pipes without an object are passed over.
      CRhinoObject* const l_object = p_doc.lookup(l_pipe->pipe()->Attributes().m_uuid);
      if (l_object) l_pipe->setPipe(l_object);
    }
  // Iterating by reference lets the assignment replace the pointer in the list itself.
  for (ConnectionCircle*& l_circle : a_circles) {
    ConnectionCircle* const l_found = l_circle->lookup(p_doc);
    if (l_found) l_circle = l_found;
  }
}

// ---- PickingData ----

PipelinePositionPicker::PickingData::PickingData(hostkit::Doc& p_doc)
    : PipelineChangePicker::PickingData(p_doc) {}

PipelinePositionPicker::PickingData::~PickingData() = default;

boost::shared_ptr<PipelinePositionPicker::SnapTool>
PipelinePositionPicker::PickingData::snappedTool() const {
  return boost::dynamic_pointer_cast<SnapTool>(a_snapTool);
}

ConnectionCircle* PipelinePositionPicker::PickingData::snappedCircle() const {
  // The cast gives null for a tool of another kind and also when no tool is set, so callers need
  // only one test.
  auto const* const l_tool = dynamic_cast<CcSnapTool const*>(a_snapTool.get());
  return l_tool ? l_tool->circle() : nullptr;
}

PipelinePositionPicker::PipePtr PipelinePositionPicker::PickingData::snappedPipe() const {
  auto const* const l_tool = dynamic_cast<PipeSnapTool const*>(a_snapTool.get());
  return l_tool ? l_tool->pipe() : PipePtr();
}

ConnectionCircle* PipelinePositionPicker::PickingData::sectionCircle() const {
  boost::shared_ptr<SnapTool> const l_tool = snappedTool();
  ConnectionCircle* const l_return = l_tool ? l_tool->sectionCircle() : nullptr;
  TW_ASSERT(l_return);
  return l_return;
}

pick::XDomainLine const* PipelinePositionPicker::PickingData::abscissaLine() const {
  PipePtr const l_pipe = snappedPipe();
  if (!l_pipe) return nullptr;
  try {
    // The pipe keeps the line, so the pointer should not be held beyond the pipe. A pipe too short
    // for the section has no line and counts as having no abscissa.
    return &l_pipe->line();
  } catch (PipeForInsertion::PipeTooShort const&) {
    return nullptr;
  }
}

boost::optional<ON_3dPoint> PipelinePositionPicker::PickingData::mapFromReference(
    ON_3dPoint const& p_point, ON_3dPoint const&, ON_Plane const&) {
  ConnectionCircle const* const l_circle = snappedCircle();
  // On a free end the cursor is replaced by the exact centre of the circle. On a pipe the point is
  // kept, since it may lie anywhere along the axis.
  ON_3dPoint const l_point = l_circle ? l_circle->circle.center() : p_point;
  if (!positionContext().get_sectionToPosition()) return l_point;
  if (!computeTransform(l_point)) return boost::none;
  return l_point;
}

bool PipelinePositionPicker::PickingData::computeTransform(ON_3dPoint const& p_point) {
  boost::shared_ptr<SnapTool> const l_tool = snappedTool();
  // Without a snap tool a_xform keeps its former value and the point still counts as usable.
  if (!l_tool) return true;
  ON_Plane const l_from = referencePlane();
  ON_Plane const l_to = l_tool->targetPlane(p_point);
  // Equal normals give a difference near zero and a plain move. From origin (0,0,0) to (5,0,0),
  // both with normal (0,0,1), the result is a translation by (5,0,0). Only the normals are
  // compared, so a difference in the x axes adds no twist about the normal.
  ON_3dVector const l_delta = l_from.zaxis - l_to.zaxis;
  if (std::abs(l_delta.x) <= g_translationTolerance &&
      std::abs(l_delta.y) <= g_translationTolerance &&
      std::abs(l_delta.z) <= g_translationTolerance) {
    a_xform.Translation(l_to.origin - l_from.origin);
  } else {
    // This maps the whole plane, origin included, so no separate translation is needed.
    a_xform.Rotation(l_from, l_to);
  }
  return true;
}

// ---- PipelinePositionPicker ----

PipelinePositionPicker::PipelinePositionPicker(hostkit::Doc& p_doc,
                                               std::unique_ptr<Context> p_context,
                                               std::unique_ptr<PickingData> p_pickingData)
    : PipelineChangePicker(p_doc, std::move(p_context), std::move(p_pickingData)),
      a_options(std::make_shared<RhinoOptions>()) {
  // Both hold the same options object, so a toggle in the command line reaches the Context at
  // once.
  positionContext().a_options = a_options;
  // Typed numbers go with the enabled abscissa: a number can then be read as a distance along the
  // snapped pipe.
  getter().AcceptNumber(true, true);
  a_abscissaSpec.enable();
}

PipelinePositionPicker::~PipelinePositionPicker() = default;

void PipelinePositionPicker::buildSnapTools() {
  // The old tools are cleared first, as this also runs after each option and would otherwise add
  // them twice. Free points are off, so picks stay on a circle or a pipe.
  manager().clearSnapTools();
  manager().setFreePointsAllowed(false);
  Context& l_context = positionContext();
  for (ConnectionCircle* l_circle : l_context.circles())
    addSnapTool(l_circle->circle.center(), pick::SnapToolPtr(new CcSnapTool(l_context, l_circle)));
  for (PipePtr const& l_pipe : l_context.pipes()) {
    try {
      // line() throws when the pipe is too short. That pipe gets no tool and the loop goes on with
      // the next.
      addSnapTool(l_pipe->line().createSegment(),
                  pick::SnapToolPtr(new PipeSnapTool(l_context, l_pipe)));
    } catch (PipeForInsertion::PipeTooShort const&) {
    }
  }
}

void PipelinePositionPicker::attachOptions(bool p_withTurnOver) {
  // The options act on pipes only, so the pipes must be added before this call. TurnOver needs a
  // section as well.
  if (positionContext().pipes().empty()) return;
  if (positionContext().get_sectionToPosition() && p_withTurnOver)
    a_options->a_turnOverItem.attachTo(this);
  a_options->a_swapItem.attachTo(this);
}

pick::XDomainLine const* PipelinePositionPicker::abscissaLine(ON_3dPoint const&) {
  // The pick loop has just chosen the snap tool of this point.
  positionData().set_snapTool(currentSnapTool());
  return positionData().abscissaLine();
}

bool PipelinePositionPicker::onMouseMove(ON_3dPoint const& p_point,
                                         ON_3dmConstructionPlane const& p_plane,
                                         pf::WindowPoint const* p_windowPoint) {
  // The tool must be stored before the base call, which maps the point through mapFromReference
  // and reads it there.
  positionData().set_snapTool(currentSnapTool());
  return PipelineChangePicker::onMouseMove(p_point, p_plane, p_windowPoint);
}

bool PipelinePositionPicker::mapCurrent() {
  a_pickedPoint = getter().currentPoint();
  boost::optional<ON_3dPoint> const l_point =
      positionData().mapFromReference(a_pickedPoint, refPoint(), plane());
  if (l_point) getter().setCurrentPoint(*l_point);
  return static_cast<bool>(l_point);
}

bool PipelinePositionPicker::onAbscissa() {
  positionData().set_snapTool(currentSnapTool());
  // An abscissa has a meaning only along a pipe. True is returned in the other case, so the number
  // does not end the pick.
  if (!positionData().snappedPipe()) return true;
  RhinoApp().SetStatusBarDistancePane(a_abscissaSpec.get_abscissa(), true);
  mapCurrent();
  return false;
}

bool PipelinePositionPicker::onOption() {
  // The options may change the usable part of each pipe, so the segments to snap to are built
  // anew.
  buildSnapTools();
  return true;
}

bool PipelinePositionPicker::onPoint() {
  positionData().set_snapTool(currentSnapTool());
  // The abscissa is taken from the picked point before mapCurrent may replace it.
  if (a_abscissaSpec.is_enabled()) updateAbscissa(getter().currentPoint());
  mapCurrent();
  return false;
}

void PipelinePositionPicker::acceptReference() {
  // Overrides of acceptReferencePoint may turn a point down, hence the loop. The point is the
  // getter's current one, with no user input.
  while (!a_refPoint) {
    a_pickedPoint = getter().currentPoint();
    acceptReferencePoint();
  }
}

int PipelinePositionPicker::run(wchar_t const*, wchar_t const*) {
  // With the reference set here, pickUntilAccepted returns 4 at once and only the last pick waits
  // for the user. Both prompts are ignored. The Context must be filled by now, because the snap
  // tools are built from it next.
  acceptReference();
  buildSnapTools();
  int const l_reference = pickUntilAccepted(nullptr);
  if (l_reference != 4) return l_reference;
  return pick();
}

}  // namespace tw
