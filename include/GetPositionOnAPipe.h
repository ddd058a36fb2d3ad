#pragma once
// tw::GetPositionOnAPipe: the position picker of TW_AddComponent and TW_Cut. For an insertion its
// section is a tw::ComponentToInsert of the insertion candidates: the selected pipes of a size
// with an aligned pair and the selected free ends of a candidate size are the targets, the
// component under the cursor is previewed in place and the designer may turn it over, swap the
// ends, cycle through components and circles or narrow the candidates ("SelectComponents").
// For a cut there is no section: every given pipe is a target and only "Swap" is offered.
//
// prepare keeps the accepted position (Transformation); commit makes the insertion
// (tw::ComponentInsertion).

#include <list>
#include <map>
#include <memory>
#include <set>

#include <platform/rhino.h>

#include "OptionCommandItem.h"
#include "PipelinePositionPicker.h"
#include "SectionToPosition.h"

namespace component {
class Component;
}

namespace tw {

class ConnectionCircle;
class InsertionCandidates;

// The section of an insertion: every circle of every candidate component.
class ComponentToInsert : public SectionToPosition {
 public:
  explicit ComponentToInsert(std::shared_ptr<InsertionCandidates> const& p_candidates);
  // The candidate that owns the circle (assertion "l_it != a_componentsByNc.end()").
  ::component::Component const* component(CirclePtr const& p_circle) const override;

 private:
  std::set<::component::Component const*> a_components;
  std::map<CirclePtr, ::component::Component const*> a_componentsByNc;
};

class GetPositionOnAPipe : public PipelinePositionPicker {
 public:
  // What prepare keeps of the accepted position.
  class Transformation {
   public:
    PipePtr a_pipe;
    ConnectionCircle* a_circle = nullptr;
    ::component::Component const* a_component = nullptr;
    ON_Xform a_xform;
    ::component::Component const* get_component() const { return a_component; }
  };

  class Context : public PipelinePositionPicker::Context {
   public:
    using PipelinePositionPicker::Context::Context;
  };

  class PickingData : public PipelinePositionPicker::PickingData {
   public:
    using PipelinePositionPicker::PickingData::PickingData;
    // The base's mapping; then the component of the snapped section circle becomes current.
    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    // The current component's block under the transform.
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    // The plane of the snapped section circle.
    ON_Plane referencePlane() const override;
    // The current component; its size id in the status bar.
    void set_component(::component::Component const* p_component);
    ::component::Component const* get_component() const { return a_component; }

   private:
    ::component::Component const* a_component = nullptr;
    CRhinoInstanceDefinition const* a_definition = nullptr;
  };

  // Insertion: the selected pipes (when the candidates go into pipes) and free ends.
  GetPositionOnAPipe(std::list<CRhinoObject const*> const& p_pipes,
                     std::list<ConnectionCircle*> const& p_freeCCs,
                     std::shared_ptr<InsertionCandidates> const& p_candidates, hostkit::Doc& p_doc);
  // Cut: every given pipe.
  GetPositionOnAPipe(std::list<CRhinoObject const*> const& p_pipes, hostkit::Doc& p_doc);
  ~GetPositionOnAPipe() override;

  // The base's options, then "ShiftCircle", "ChangeComponent" and "SelectComponents" where they
  // change anything.
  void attachOptions(bool p_withTurnOver) override;
  // A current component that is not invariant under rotation.
  bool canTurnOver() const override;
  void selectComponents();
  void prepare(hostkit::Doc& p_doc) override;
  void commit(hostkit::Doc& p_doc) override;

  Transformation const* transformation() const { return a_transformation.get(); }
  // The section as an insertion, or null.
  ComponentToInsert* componentToInsert();

 private:
  OptionCommandItem a_selectComponents;
  std::unique_ptr<Transformation> a_transformation;
  std::shared_ptr<InsertionCandidates> a_candidates;
};

}  // namespace tw
