/*
 * Lets the user choose a position on pipes or at free circles and inserts a component there.
 * ComponentToInsert indexes the candidates by circle, so that the picking data can tell which
 * component owns the circle now in use; that component decides the preview and whether turning
 * over is offered. prepare() records the chosen pipe, circle, component and transform in
 * a_transformation, and commit() builds the insertion from that record, so prepare() has to run
 * first. When there are no candidates the section is null, and the code that depends on it is
 * skipped.
 */
#include "GetPositionOnAPipe.h"

#include <platform/host/selection_color.h>

#include "ComponentInsertion.h"
#include "ConnectionCircle.h"
#include "InsertionCandidates.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/InvariantUnderRotation.h"
#include "component/Model.h"
#include "hostkit/Doc.h"
#include "pick/DisplayPipeline.h"

namespace tw {

// ---- ComponentToInsert ----

ComponentToInsert::ComponentToInsert(std::shared_ptr<InsertionCandidates> const& p_candidates)
    : SectionToPosition(p_candidates) {
  // The index is filled once. InsertionCandidates::select() can only narrow the candidates, so the
  // circles it leaves are still found here.
  for (::component::Component const* l_component : p_candidates->components()) {
    a_components.insert(l_component);
    for (::component::Component::CirclePtr const& l_circle : l_component->get_circles()) {
      a_nds.insert(l_circle->a_nd);
      a_componentsByNc[l_circle] = l_component;
    }
  }
}

::component::Component const* ComponentToInsert::component(CirclePtr const& p_circle) const {
  // The circle must belong to one of the candidates indexed by the constructor; an unknown circle
  // fails the assertion.
  auto const l_it = a_componentsByNc.find(p_circle);
  TW_ASSERT(l_it != a_componentsByNc.end());
  return l_it->second;
}

// ---- PickingData ----

boost::optional<ON_3dPoint> GetPositionOnAPipe::PickingData::mapFromReference(
    ON_3dPoint const& p_point, ON_3dPoint const& p_reference, ON_Plane const& p_plane) {
  // The base maps the point first, then the component is brought up to date, since the section
  // circle may now belong to another candidate. With no candidate section or nothing snapped, the
  // previous component stays.
  boost::optional<ON_3dPoint> const l_result =
      PipelinePositionPicker::PickingData::mapFromReference(p_point, p_reference, p_plane);
  auto* const l_section =
      dynamic_cast<ComponentToInsert*>(positionContext().get_sectionToPosition());
  if (l_section && snappedTool())
    set_component(l_section->component(l_section->get_circle(sectionCircle())));
  return l_result;
}

void GetPositionOnAPipe::PickingData::drawChange(pick::DisplayPipeline& p_pipeline,
                                                 ON_3dPoint const&, ON_3dPoint const&) {
  // There is nothing to draw until set_component() has found both a component and its definition.
  if (a_component && a_definition) p_pipeline.drawInstanceDefinition(a_definition, get_xform());
}

ON_Plane GetPositionOnAPipe::PickingData::referencePlane() const {
  return sectionCircle()->circle.plane_();
}

void GetPositionOnAPipe::PickingData::set_component(::component::Component const* p_component) {
  // This runs as the picked point changes, so an unchanged component returns early and spares a
  // new definition lookup and status message.
  if (p_component == a_component) return;
  a_component = p_component;
  set_statusBarMessage(p_component->ndId());
  a_definition = component::Model::Get_Definition(p_component->get_id(), a_doc);
}

// ---- GetPositionOnAPipe ----

namespace {

std::unique_ptr<GetPositionOnAPipe::Context> insertionContext(
    std::shared_ptr<InsertionCandidates> const& p_candidates) {
  // Null and empty candidates are treated alike: the section is null and componentToInsert()
  // returns null from then on.
  SectionToPosition* const l_section =
      p_candidates && !p_candidates->isEmpty() ? new ComponentToInsert(p_candidates) : nullptr;
  return std::make_unique<GetPositionOnAPipe::Context>(l_section);
}

}  // namespace

GetPositionOnAPipe::GetPositionOnAPipe(std::list<CRhinoObject const*> const& p_pipes,
                                       std::list<ConnectionCircle*> const& p_freeCCs,
                                       std::shared_ptr<InsertionCandidates> const& p_candidates,
                                       hostkit::Doc& p_doc)
    : PipelinePositionPicker(p_doc, insertionContext(p_candidates),
                             std::make_unique<PickingData>(p_doc)),
      a_selectComponents([this] { selectComponents(); }, L"SelectComponents"),
      a_candidates(p_candidates) {
  setPrompt(L"position on pipeline");
  if (ComponentToInsert* const l_section = componentToInsert()) {
    // Pipes are offered only if the section has aligned circles, while free circles are offered
    // either way. With null or empty candidates neither is added.
    if (l_section->hasAlignedNcs())
      for (CRhinoObject const* l_pipe : p_pipes)
        positionContext().addPipe(const_cast<CRhinoObject*>(l_pipe));
    for (ConnectionCircle* l_circle : p_freeCCs) positionContext().addCircle(l_circle);
  }
  attachOptions(true);
}

GetPositionOnAPipe::GetPositionOnAPipe(std::list<CRhinoObject const*> const& p_pipes,
                                       hostkit::Doc& p_doc)
    : PipelinePositionPicker(p_doc, std::make_unique<Context>(nullptr),
                             std::make_unique<PickingData>(p_doc)),
      a_selectComponents([this] { selectComponents(); }, L"SelectComponents") {
  setPrompt(L"position on pipeline");
  for (CRhinoObject const* l_pipe : p_pipes)
    positionContext().addPipe(const_cast<CRhinoObject*>(l_pipe));
  attachOptions(false);
}

// Released in the destructor body, and so before the other members and the base are destroyed.
GetPositionOnAPipe::~GetPositionOnAPipe() { a_transformation.reset(); }

ComponentToInsert* GetPositionOnAPipe::componentToInsert() {
  return dynamic_cast<ComponentToInsert*>(positionContext().get_sectionToPosition());
}

void GetPositionOnAPipe::attachOptions(bool p_withTurnOver) {
  PipelinePositionPicker::attachOptions(p_withTurnOver);
  // This return also protects a_candidates, which stays null when the object was built without
  // candidates.
  if (!componentToInsert()) return;
  if (a_candidates->canShiftCircle()) a_candidates->options().a_shiftCircle.attachTo(this);
  if (a_candidates->canChangeComponent()) {
    a_candidates->options().a_changeComponent.attachTo(this);
    a_selectComponents.attachTo(this);
  }
}

// Turning over makes no difference to a component marked as invariant under rotation, so it is
// refused for those and when no component is set yet.
bool GetPositionOnAPipe::canTurnOver() const {
  ::component::Component const* const l_component =
      static_cast<PickingData const&>(const_cast<GetPositionOnAPipe*>(this)->pickingData())
          .get_component();
  return l_component && !l_component->owns_stereotype(&extend::InvariantUnderRotation::Get());
}

void GetPositionOnAPipe::selectComponents() {
  if (!a_candidates) return;
  a_candidates->select();
  // The selection may have removed sizes, so pipes and circles are limited to the sizes that still
  // have a candidate. After a cancelled dialog the sizes are the same as before.
  positionContext().retainNds(a_candidates->pipeNds(), a_candidates->circleNds());
}

void GetPositionOnAPipe::prepare(hostkit::Doc& p_doc) {
  PipelinePositionPicker::prepare(p_doc);
  PickingData const& l_data = static_cast<PickingData const&>(pickingData());
  a_transformation = std::make_unique<Transformation>();
  a_transformation->a_pipe = l_data.snappedPipe();
  // The snapped circle's object was replaced by its duplicate.
  ConnectionCircle* const l_circle = l_data.snappedCircle();
  // Null when the position was not snapped to a circle. The lookup must follow the base's
  // prepare() above.
  a_transformation->a_circle = l_circle ? l_circle->lookup(p_doc) : nullptr;
  a_transformation->a_component = l_data.get_component();
  a_transformation->a_xform = l_data.get_xform();
}

void GetPositionOnAPipe::commit(hostkit::Doc& p_doc) {
  // Fails if prepare() has not filled the record.
  TW_ASSERT(a_transformation);
  ComponentInsertion l_insertion(p_doc, positionContext(), *a_transformation);
  l_insertion.connect(p_doc);
}

}  // namespace tw
