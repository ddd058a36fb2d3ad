// The slide picker of TW_Slide: the component placed as a section on the virtual pipe that merges
// the pipes on both sides of it, or on the pipes and free ends reached through its slide
// circles.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/undirected_dfs.hpp>
#include <boost/property_map/property_map.hpp>

#include <settingskit/actualOptions.h>

#include "ComponentInsertion.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingGraph.h"
#include "commands/Slide.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/InvariantUnderRotation.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "pick/DisplayPipeline.h"
#include "pipe/Class.h"

namespace commands {

namespace {

typedef tw::PipingGraph::Graph Graph;
typedef tw::PipingGraph::Vertex Vertex;
typedef tw::PipingGraph::Edge Edge;

// The elements reached through the slide circles (the side set) and through the others (the
// moving set), each in the order the walk first reached it.
struct Sides {
  std::vector<tw::PipingElementUD*> a_side;
  std::vector<tw::PipingElementUD*> a_moving;
  // Points into this same object, so a Sides must not be copied while a walk is using it. It is
  // null until the first edge of the root is examined.
  std::vector<tw::PipingElementUD*>* a_current = nullptr;
};

// Sorts the elements by the root edge through which they are reached. Boost takes visitors by
// value, so the result is kept behind a reference to the caller's Sides and not in the visitor. A
// depth-first walk finishes everything behind one root edge before it examines the next, so the
// list chosen at the root holds for the whole branch.
class SideVisitor : public boost::default_dfs_visitor {
 public:
  SideVisitor(Vertex p_root, Slide::SlidePair const& p_pair, Sides& p_sides)
      : a_root(p_root), a_pair(p_pair), a_sides(p_sides) {}

  void examine_edge(Edge p_edge, Graph const& p_graph) const {
    // Only edges leaving the root choose a list. If a slide circle leads to a pipe and the pipe to
    // an elbow, the edge from pipe to elbow changes nothing and both land in a_side.
    if (boost::source(p_edge, p_graph) != a_root) return;
    tw::ConnectionCircle const* const l_circle =
        tw::PipingGraph::association(p_edge, a_root, p_graph);
    a_sides.a_current =
        l_circle == a_pair.first || l_circle == a_pair.second ? &a_sides.a_side : &a_sides.a_moving;
  }
  // Called once for each newly found element, so none is listed twice even in a closed loop. No
  // tree edge leads to the root, so the component itself is in neither list.
  void tree_edge(Edge p_edge, Graph const& p_graph) const {
    TW_ASSERT(a_sides.a_current);
    a_sides.a_current->push_back(p_graph[boost::target(p_edge, p_graph)].a_element);
  }

 private:
  Vertex a_root;
  Slide::SlidePair a_pair;
  Sides& a_sides;
};

// Works on a copy, so the slide circle passed in stays where it is; the other properties of the
// circle are kept.
nominalSize::Circle movedTo(nominalSize::Circle p_circle, ON_3dPoint const& p_point) {
  p_circle.center() = p_point;
  return p_circle;
}

// The index outlives the pointer: it finds the catalog circle of a connection circle, and after
// the transform it finds the same circle on the new object. The circle must belong to an element.
std::size_t positionOf(tw::ConnectionCircle const* p_circle) {
  tw::PipingElementUD::HeldCCs const& l_ccs = p_circle->get_element()->ccs();
  auto const l_oldEnd = l_ccs.end();
  auto const l_oldIt = std::find(l_ccs.begin(), l_oldEnd, p_circle);
  TW_ASSERT(l_oldIt != l_oldEnd);
  return static_cast<std::size_t>(l_oldIt - l_ccs.begin());
}

int layerOf(CRhinoObject const* p_object) { return p_object->Attributes().m_layer_index; }

}  // namespace

// ---- SlideCandidates ----

namespace {

// The catalog circle at the port position of the component's circle, and the aligned pair of
// the catalog component whose first circle it is.
::component::Component const* checked(::component::Component const* p_component) {
  ::component::Component const* const l_return = p_component;
  // The check sits in a function because the constructor's initialiser list already uses the
  // component, before a check in the body could run.
  TW_ASSERT(l_return);
  return l_return;
}

tw::SectionCandidates::CirclePtr catalogCircle(::component::Component const* p_component,
                                               tw::ConnectionCircle const* p_circle) {
  // Relies on the element's circles having the same order as the catalog's: the circle at index 1
  // of the element is get_circle(1) of the component.
  return checked(p_component)->get_circle(positionOf(p_circle));
}

// Only a pair that starts with p_circle is accepted, compared by address. This ties a_first of the
// catalog pair to the first slide circle; the same two circles listed the other way round do not
// match.
nominalSize::OppositeCircles alignedPair(::component::Component const* p_component,
                                         tw::SectionCandidates::CirclePtr const& p_circle) {
  ::component::Component::OppositeCirclesList const& l_list =
      p_component->get_alignedCircles(p_circle->a_nd);
  auto const l_oLast = l_list.end();
  auto const l_oIt = std::find_if(
      l_list.begin(), l_oLast,
      [&](nominalSize::OppositeCircles const& p) { return p.a_first.get() == p_circle.get(); });
  TW_ASSERT(l_oIt != l_oLast);
  return *l_oIt;
}

}  // namespace

// Members are initialised in the order the class declares them, so a_circle has to stay declared
// before a_oppositeCircles, which reads its value.
Slide::Picker::SlideCandidates::SlideCandidates(SlidePair const& p_pair,
                                                ::component::Component const* p_component)
    : a_first(p_pair.first),
      a_second(p_pair.second),
      a_component(checked(p_component)),
      a_circle(catalogCircle(p_component, p_pair.first)),
      a_oppositeCircles(alignedPair(p_component, a_circle.value())) {}

Slide::Picker::SlideCandidates::~SlideCandidates() = default;

// The component is already chosen, so the only size that fits is the one of its first slide
// circle.
bool Slide::Picker::SlideCandidates::fitsPipe(nominalSize::Key const& p_nd) const {
  return p_nd == a_circle.value()->a_nd;
}

// The size is ignored, here and in oppositeCircles, because the circles were fixed in the
// constructor. Callers that need to know whether a size suits ask fitsPipe.
deducedVariable::v<tw::SectionCandidates::CirclePtr> Slide::Picker::SlideCandidates::circle(
    NdVariable const&) {
  return a_circle;
}

deducedVariable::v<nominalSize::OppositeCircles> Slide::Picker::SlideCandidates::oppositeCircles(
    NdVariable const&) {
  return a_oppositeCircles;
}

// ---- ComponentToSlide ----

Slide::Picker::ComponentToSlide::ComponentToSlide(
    std::shared_ptr<SlideCandidates> const& p_candidates)
    : tw::SectionToPosition(p_candidates) {
  // The one size offered is the size that fitsPipe accepts, since the pair starts with a_circle.
  a_nds.insert(p_candidates->a_oppositeCircles.value().a_first->a_nd);
}

::component::Component const* Slide::Picker::ComponentToSlide::component(CirclePtr const&) const {
  return slideCandidates().a_component;
}

// Once the component has been replaced by its duplicate, the slide circles still point at the old
// object, so both are looked up again in the document. The catalog component and its circles are
// not document objects and stay as they are.
void Slide::Picker::ComponentToSlide::relink(hostkit::Doc& p_doc) {
  SlideCandidates& l_candidates = slideCandidates();
  l_candidates.a_first = l_candidates.a_first->lookup(p_doc);
  l_candidates.a_second = l_candidates.a_second->lookup(p_doc);
  TW_ASSERT(l_candidates.a_first && l_candidates.a_second);
}

bool Slide::Picker::ComponentToSlide::canTurnOver() const {
  return !slideCandidates().a_component->owns_stereotype(
      &tw::extend::InvariantUnderRotation::Get());
}

Slide::Picker::SlideCandidates& Slide::Picker::ComponentToSlide::slideCandidates() const {
  // The cast holds because the constructor accepts nothing but SlideCandidates. The reference is
  // mutable even from a const section, which lets the context relink it.
  return static_cast<SlideCandidates&>(*candidates());
}

// ---- Context ----

Slide::Picker::Context::Context(ComponentToSlide* p_section, CRhinoObject* p_object)
    : tw::PipelinePositionPicker::Context(p_section), a_object(p_object) {}

Slide::Picker::ComponentToSlide& Slide::Picker::Context::section() const {
  ComponentToSlide* const l_section = static_cast<ComponentToSlide*>(get_sectionToPosition());
  TW_ASSERT(l_section);
  return *l_section;
}

void Slide::Picker::Context::duplicateObjects(hostkit::Doc& p_doc) {
  TW_ASSERT(has_pipe());
  // The virtual pipe is added in every case, so a single pipe means that there is no other pipe to
  // slide onto. Either old pipe then serves as the start of the duplication, the first one being
  // tried first.
  if (pipes().size() == 1) {
    tw::PipeUD* const l_ud = a_oldPipes.first.a_ud ? a_oldPipes.first.a_ud : a_oldPipes.second.a_ud;
    if (l_ud) {
      l_ud->duplicateAssembly(p_doc);
    } else {
      // No pipe on either side: the links cut on the sides must be undoable too.
      tw::PipingElementUD* const l_component = tw::PipingElementUD::Get(a_object);
      TW_ASSERT(l_component);
      l_component->duplicateAssembly(p_doc);
    }
    return;
  }
  // The second attempt starts from the last pipe and is made only if the first one reports false;
  // one of the two must succeed.
  bool l_status = pipes().front()->duplicateAssembly(p_doc);
  if (!l_status) l_status = pipes().back()->duplicateAssembly(p_doc);
  TW_ASSERT(l_status);
}

// Moves the context's pointers from the old objects to the ones now in the document, found by
// their ids. It has to run after duplicateObjects and before replaceOldPipes, which cuts links and
// deletes pipes through these pointers.
void Slide::Picker::Context::refreshObjects(hostkit::Doc& p_doc) {
  tw::PipelinePositionPicker::Context::refreshObjects(p_doc);
  CRhinoObject* const l_object = p_doc.lookup(a_object->Attributes().m_uuid);
  // If the component still resolves to the same object, nothing was replaced and the other
  // pointers are left alone.
  if (l_object == a_object) return;
  TW_ASSERT(l_object);
  a_object = l_object;
  for (OldPipe* l_side : {&a_oldPipes.first, &a_oldPipes.second}) {
    if (l_side->a_cc) l_side->a_cc = l_side->a_cc->lookup(p_doc);
    if (l_side->a_ud) l_side->a_ud = tw::PipeUD::Get(p_doc.lookup(l_side->a_ud->get_ownerId()));
  }
  TW_ASSERT(a_newPipe);
  // The tube behind the virtual pipe was deleted in buildContext, so the lookup may find nothing.
  // The old pointer then stays until replaceOldPipes sets the real pipe.
  if (a_newPipe->pipe())
    if (CRhinoObject* const l_pipe = p_doc.lookup(a_newPipe->pipe()->Attributes().m_uuid))
      a_newPipe->setPipe(l_pipe);
  // The elements of a set cannot be changed in place, so a new set is filled and swapped in. Each
  // moving object must have been replaced; one that resolves to itself fails the assertion.
  std::set<CRhinoObject*, tw::ByCreation> l_moving;
  for (CRhinoObject* const l_obj : a_movingObjects) {
    CRhinoObject* const l_tmp = p_doc.lookup(l_obj->Attributes().m_uuid);
    TW_ASSERT(l_tmp);
    TW_ASSERT(l_tmp != l_obj);
    l_moving.insert(l_tmp);
  }
  a_movingObjects.swap(l_moving);
  section().relink(p_doc);
}

// Makes the virtual pipe real. With old pipes from 0 to 40 and from 60 to 100 and the component
// between them, both are deleted and one pipe from 0 to 100 takes their place, joined to whatever
// was linked at 0 and at 100. The component is cut loose here and joined again in reconnect.
void Slide::Picker::Context::replaceOldPipes(hostkit::Doc& p_doc) {
  OldPipe& l_first = a_oldPipes.first;
  OldPipe& l_second = a_oldPipes.second;
  // A component joined to nothing on either side only moves.
  if (!l_first.a_ud && !l_first.a_cc && !l_second.a_ud && !l_second.a_cc) return;
  for (OldPipe* l_side : {&l_first, &l_second}) {
    if (l_side->a_ud) {
      // All links of an old pipe are cut, both to the component and to the neighbour beyond.
      // Without an old pipe, only the direct link between the component and its neighbour is cut.
      for (tw::ConnectionCircle* const l_cc : l_side->a_ud->get_ccs())
        if (l_cc->isLinked()) l_cc->disconnect(p_doc);
    } else if (l_side->a_cc && l_side->a_cc->isLinked()) {
      l_side->a_cc->disconnect(p_doc);
    }
  }
  // The layer is read while the old pipes still exist. The first side wins over the second, and on
  // each side the pipe wins over the neighbouring circle. The early return above guarantees that
  // one of the four is present.
  int l_layerIndex = -1;
  if (l_first.a_ud)
    l_layerIndex = layerOf(l_first.a_ud->get_owner());
  else if (l_first.a_cc)
    l_layerIndex = l_first.a_cc->layerIndex();
  else if (l_second.a_ud)
    l_layerIndex = layerOf(l_second.a_ud->get_owner());
  else if (l_second.a_cc)
    l_layerIndex = l_second.a_cc->layerIndex();
  else
    TW_FAIL();
  TW_ASSERT(l_layerIndex != -1);
  // The merged pipe can have only one class, so two old pipes must both have one and must agree on
  // it.
  if (l_first.a_ud && l_second.a_ud) {
    if (!l_first.a_ud->get_data().a_pipe || !l_second.a_ud->get_data().a_pipe)
      throw info::PipeData::NoPipeClass();
    TW_ASSERT(a_oldPipes.first.a_ud->get_data().get_class() ==
              a_oldPipes.second.a_ud->get_data().get_class());
  }
  SlideCandidates const& l_candidates = section().slideCandidates();
  nominalSize::Key const l_nd = l_candidates.a_first->circle.a_nd;
  pipingStandard::pipe::Class const* l_class = nullptr;
  // The first old pipe found supplies the class; the default class is used only when there is no
  // old pipe on either side.
  for (OldPipe const* l_side : {&l_first, &l_second})
    if (!l_class && l_side->a_ud) {
      if (!l_side->a_ud->get_data().a_pipe) throw info::PipeData::NoPipeClass();
      l_class = l_side->a_ud->get_data().get_class();
    }
  if (!l_class) l_class = pipingStandard::pipe::Class::Default();
  if (!l_class) throw pipingStandard::pipe::Class::NotFound();
  // clang-format off
  TW_ASSERT(! (a_oldPipes.first.a_center - a_oldPipes.second.a_center) .IsTiny (actualOptions::Tolerance::Absolute()));
  // clang-format on
  for (OldPipe* l_side : {&l_first, &l_second})
    if (l_side->a_ud) tw::deleteReplaced(p_doc, *l_side->a_ud);
  // The centres are copies made in oldPipeOf, so they are still valid after the old pipes have
  // been deleted.
  CRhinoObject* const l_obj = tw::Pipe::addPipeBetweenPoints(
      p_doc, l_first.a_center, l_second.a_center, l_nd, l_layerIndex, *l_class);
  TW_ASSERT(l_obj);
  a_newPipe->setPipe(l_obj);
  tw::PipingElementUD* const l_new = tw::PipingElementUD::Get(l_obj);
  TW_ASSERT(l_new);
  // The new pipe runs from the first centre to the second, so its front circle goes to the first
  // side's neighbour and its back circle to the second's. A side without a neighbour stays open.
  if (l_first.a_cc) {
    bool const l_status =
        static_cast<bool>(tw::connectCircles(p_doc, l_first.a_cc, l_new->ccs().front(), false));
    TW_ASSERT(!l_status);
  }
  if (l_second.a_cc) {
    bool const l_status =
        static_cast<bool>(tw::connectCircles(p_doc, l_second.a_cc, l_new->ccs().back(), false));
    TW_ASSERT(!l_status);
  }
}

// ---- PickingData ----

void Slide::Picker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&,
                                            ON_3dPoint const&) {
  // Only the display changes here. The component and the moving set are drawn with the same
  // transform that transformObjects applies to them later.
  Context& l_context = slideContext();
  p_pipeline.pipeline().DrawObject(l_context.a_object, get_xform());
  for (CRhinoObject const* const l_object : l_context.a_movingObjects)
    p_pipeline.pipeline().DrawObject(l_object, get_xform());
}

ON_Plane Slide::Picker::PickingData::referencePlane() const {
  Context& l_context = slideContext();
  SlideCandidates const& l_candidates = l_context.section().slideCandidates();
  // The first slide circle is the default. The second one is used only when the snapped section
  // circle stands for the second circle of the catalog pair, so that the plane belongs to the
  // circle being placed.
  tw::ConnectionCircle const* l_circle = l_candidates.a_first;
  if (boost::shared_ptr<SnapTool> const l_tool = snappedTool())
    if (tw::ConnectionCircle const* const l_section = l_tool->sectionCircle())
      if (l_context.section().get_circle(l_section).get() ==
          l_candidates.a_oppositeCircles.value().a_second.get())
        l_circle = l_candidates.a_second;
  return l_circle->circle.plane_();
}

// ---- Picker ----

namespace {

std::unique_ptr<Slide::Picker::Context> newSlideContext(
    std::shared_ptr<Slide::Picker::SlideCandidates> const& p_candidates, CRhinoObject* p_object) {
  // Missing or empty candidates give a null section, which Context::section does not accept.
  Slide::Picker::ComponentToSlide* const l_section =
      p_candidates && !p_candidates->isEmpty() ? new Slide::Picker::ComponentToSlide(p_candidates)
                                               : nullptr;
  return std::make_unique<Slide::Picker::Context>(l_section, p_object);
}

}  // namespace

Slide::Picker::Picker(std::shared_ptr<SlideCandidates> const& p_candidates, CRhinoObject* p_object,
                      hostkit::Doc& p_doc, tw::PipingGraph const* p_graph)
    : tw::PipelinePositionPicker(p_doc, newSlideContext(p_candidates, p_object),
                                 std::make_unique<PickingData>(p_doc)) {
  // The pipes are added here, so has_pipe has no meaningful answer before this call.
  buildContext(p_doc, p_graph);
  // "TurnOver" is never offered.
  if (slideContext().has_pipe()) a_options->a_swapItem.attachTo(this);
}

Slide::Picker::~Picker() {
  // Data that refers to document objects is let go before the rollback object is destroyed. If
  // commit was not reached, the rollback is destroyed here without having been committed.
  a_transformation.reset();
  a_newObject = nullptr;
  a_rollback.reset();
}

bool Slide::Picker::canTurnOver() const {
  // The cast is needed to call positionContext from a const method; the result is turned back into
  // a const reference at once.
  return static_cast<Context const&>(const_cast<Picker*>(this)->positionContext())
      .section()
      .canTurnOver();
}

// Describes what lies on one side of the component. If a pipe is joined there, the result holds
// that pipe, the centre of its far end and the circle linked beyond it. For a pipe from the
// component at 40 to a neighbour at 0, the centre is at 0 and a_cc is the neighbour's circle, or
// null for a free end. Without a pipe, the centre is the slide circle's own and a_cc is the direct
// neighbour, if there is one.
Slide::Picker::Context::OldPipe Slide::Picker::oldPipeOf(
    tw::ConnectionCircle* p_circle, std::set<tw::PipingElementUD*>& p_sideSet) {
  Context::OldPipe l_side;
  tw::ConnectionCircle* const l_linked = p_circle->get_linkedCircle();
  if (l_linked && l_linked->get_element()->isPipe()) {
    l_side.a_ud = dynamic_cast<tw::PipeUD*>(l_linked->get_element());
    TW_ASSERT(l_side.a_ud);
    tw::ConnectionCircle* const l_other = l_side.a_ud->otherCC(l_linked);
    l_side.a_center = l_other->circle.center();
    l_side.a_cc = l_other->get_linkedCircle();
    // The old pipe becomes part of the virtual pipe, so it leaves the side set and is not offered
    // again as a separate target.
    bool const l_status = p_sideSet.erase(l_side.a_ud) == 1;
    TW_ASSERT(l_status);
  } else {
    l_side.a_cc = l_linked;
    l_side.a_center = p_circle->circle.center();
  }
  return l_side;
}

// Collects everything the user can slide along. The walk splits the connected elements into side
// and moving sets, the old pipes on both sides are merged into a virtual pipe, and the rest of the
// side set adds further pipes and free circles.
void Slide::Picker::buildContext(hostkit::Doc& p_doc, tw::PipingGraph const* p_graph) {
  Context& l_context = slideContext();
  SlideCandidates& l_candidates = l_context.section().slideCandidates();
  SlidePair const l_pair(l_candidates.a_first, l_candidates.a_second);
  tw::PipingElementUD* const l_element = l_pair.first->get_element();
  TW_ASSERT(l_element);
  Sides l_sides;
  {
    std::unique_ptr<tw::PipingGraph const> l_own;
    // A graph passed in is used only if it starts at this component; otherwise a new one is built.
    // That one lives until the end of the block, and only the element pointers in l_sides are used
    // after it.
    if (!p_graph || &p_graph->get_start() != l_element) {
      l_own = std::make_unique<tw::PipingGraph const>(*l_element);
      p_graph = l_own.get();
    }
    Graph const& l_g = p_graph->graph();
    Vertex const l_root = tw::PipingGraph::vertexOf(l_element, p_graph->vertices());
    std::vector<boost::default_color_type> l_vertexColors(boost::num_vertices(l_g));
    // An undirected edge is seen from both of its ends, so the walk needs edge colours as well as
    // vertex colours to avoid going back along the edge it came by.
    std::map<Edge, boost::default_color_type> l_edgeColors;
    boost::undirected_dfs(l_g, SideVisitor(l_root, l_pair, l_sides),
                          boost::make_iterator_property_map(l_vertexColors.begin(),
                                                            boost::get(boost::vertex_index, l_g)),
                          boost::make_assoc_property_map(l_edgeColors), l_root);
  }
  // The set answers which elements are left after oldPipeOf has removed the old pipes; the vector
  // keeps the order of the walk.
  std::set<tw::PipingElementUD*> l_sideSet(l_sides.a_side.begin(), l_sides.a_side.end());
  l_context.a_oldPipes.first = oldPipeOf(l_pair.first, l_sideSet);
  l_context.a_oldPipes.second = oldPipeOf(l_pair.second, l_sideSet);
  // The length the component takes up between its slide circles: centres at 40 and 60 give 20,
  // while the virtual pipe may run from 0 to 100.
  double const l_length = l_pair.first->circle.center().DistanceTo(l_pair.second->circle.center());
  ON_3dPoint const& l_from = l_context.a_oldPipes.first.a_center;
  ON_3dPoint const& l_to = l_context.a_oldPipes.second.a_center;
  pipingStandard::pipe::Class const* const l_default = pipingStandard::pipe::Class::Default();
  if (!l_default) throw pipingStandard::pipe::Class::NotFound();
  // The virtual pipe's object: a tube deleted at once.
  CRhinoObject* const l_tube =
      tw::Pipe::addTubeBetweenPoints(l_from, l_to, l_pair.first->circle.a_nd, *l_default);
  TW_ASSERT(l_tube);
  p_doc.deleteObject(l_tube);
  // Each end is the slide circle moved to the far centre, so it keeps the component's size and
  // direction. The flag tells whether something is joined there.
  tw::PipeForInsertion::Ends const l_ends(
      tw::PipeForInsertion::End{movedTo(l_pair.first->circle, l_from),
                                l_context.a_oldPipes.first.a_cc != nullptr},
      tw::PipeForInsertion::End{movedTo(l_pair.second->circle, l_to),
                                l_context.a_oldPipes.second.a_cc != nullptr});
  l_context.a_newPipe = l_context.addPipe(l_tube, l_ends, l_length);
  // The vector is walked and not the set, so targets are added in the order of the walk and not by
  // address.
  for (tw::PipingElementUD* const l_other : l_sides.a_side) {
    if (!l_sideSet.count(l_other)) continue;
    // A pipe of the component's size can take it anywhere along its length. Other elements,
    // including pipes of another size, offer only their unlinked circles.
    if (l_other->isPipe() && l_other->ccs().front()->circle.a_nd == l_pair.first->circle.a_nd) {
      l_context.addPipe(l_other->get_owner());
    } else {
      for (tw::ConnectionCircle* const l_cc : l_other->ccs())
        if (!l_cc->isLinked()) l_context.addCircle(l_cc);
    }
  }
  // These elements hang on the component's other circles and have to follow it when it moves.
  for (tw::PipingElementUD const* const l_moving : l_sides.a_moving)
    l_context.a_movingObjects.insert(l_moving->get_owner());
}

// Makes the edits that precede the reconnection. The rollback is opened first so that it is in
// place before the document changes. Then the objects are duplicated, the pointers refreshed and
// the pipes merged, in that order, since each step works on what the one before it left.
void Slide::Picker::prepare(hostkit::Doc& p_doc) {
  a_rollback = std::make_unique<tw::EditRollback>(p_doc);
  Context& l_context = slideContext();
  l_context.duplicateObjects(p_doc);
  l_context.refreshObjects(p_doc);
  l_context.replaceOldPipes(p_doc);
  SlideCandidates const& l_candidates = l_context.section().slideCandidates();
  PickingData const& l_data = static_cast<PickingData const&>(pickingData());
  a_transformation = std::make_unique<Transformation>();
  a_transformation->a_first = l_candidates.a_first;
  a_transformation->a_second = l_candidates.a_second;
  // Read after replaceOldPipes, so if the virtual pipe was snapped it already has its real object.
  a_transformation->a_pipe = l_data.snappedPipe();
  tw::ConnectionCircle* const l_circle = l_data.snappedCircle();
  // The snapped circle's object was replaced by its duplicate.
  a_transformation->a_closestCc = l_circle ? l_circle->lookup(p_doc) : nullptr;
  a_transformation->a_xform = l_data.get_xform();
  a_transformation->a_exchanged = l_context.options().exchanged();
  // The transform gives a new object with circles of its own, so the positions are noted while the
  // old slide circles can still be found in their element.
  a_firstIndex = positionOf(a_transformation->a_first);
  a_secondIndex = positionOf(a_transformation->a_second);
  a_newObject = transformObjects(p_doc);
}

CRhinoObject* Slide::Picker::transformObjects(hostkit::Doc& p_doc) {
  Context& l_context = slideContext();
  // The component and the moving set share one transform, so they keep their places relative to
  // each other. Only the component's new object is returned, since reconnect needs no other.
  ON_Xform const& l_xform = a_transformation->a_xform;
  CRhinoObject* const l_new = p_doc.transform(l_context.a_object, l_xform, true);
  TW_ASSERT(l_new);
  for (CRhinoObject* const l_object : l_context.a_movingObjects) {
    CRhinoObject* const l_moved = p_doc.transform(l_object, l_xform, true);
    TW_ASSERT(l_moved);
  }
  return l_new;
}

// Needs a finished prepare, which fills a_transformation. The rollback is committed only after
// reconnect returns, so an exception from there leaves it uncommitted.
void Slide::Picker::commit(hostkit::Doc& p_doc) {
  TW_ASSERT(a_transformation);
  reconnect(p_doc, *a_transformation);
  if (a_rollback) a_rollback->commit();
}

void Slide::Picker::reconnect(hostkit::Doc& p_doc, Transformation const& p_transformation) {
  tw::PipingElementUD const* const l_new = tw::PipingElementUD::Get(a_newObject);
  TW_ASSERT(l_new);
  tw::PipingElementUD::HeldCCs const& l_ccs = l_new->ccs();
  TW_ASSERT(a_firstIndex < l_ccs.size() && a_secondIndex < l_ccs.size());
  // The old slide circles belonged to the object before the transform; the positions saved in
  // prepare give the same circles on the new one.
  tw::ConnectionCircle* const l_first = l_ccs[a_firstIndex];
  tw::ConnectionCircle* const l_second = l_ccs[a_secondIndex];
  if (p_transformation.a_pipe) {
    // The virtual pipe of a component joined to nothing was never made: nothing to cut.
    if (!tw::PipingElementUD::Get(p_transformation.a_pipe->pipe())) return;
    // The circle facing the pipe's current first end comes first.
    p_transformation.a_pipe->insert(p_doc, p_transformation.a_exchanged
                                               ? CirclePair(l_second, l_first)
                                               : CirclePair(l_first, l_second));
    return;
  }
  // Without a pipe the component was snapped to a free circle. It is joined there by its first
  // slide circle alone, and the second is left as it is.
  TW_ASSERT(p_transformation.a_closestCc);
  tw::connectCircles(p_doc, p_transformation.a_closestCc, l_first, false);
}

}  // namespace commands
