#pragma once
// tw::ComponentPositionPicker: places a catalog component freely: its block follows the cursor
// (the component's origin on the point) and a picked point is where it goes, unconnected, on the
// current layer. The reference stage is done at construction: the first pick is the position.
//
//   tw::ComponentPositionPicker l_picker(l_component, l_definition, l_doc);
//   if (l_picker.pickUntilAccepted(nullptr) == 4 && l_picker.pick() == 4)
//     l_picker.addComponent(l_doc);

#include <platform/rhino.h>

#include "PipelineChangePicker.h"

namespace component {
class Component;
}

namespace tw {

class ComponentPositionPicker : public PipelineChangePicker {
 public:
  class Context : public PipelineChangePicker::Context {
   public:
    Context(::component::Component const* p_component, CRhinoInstanceDefinition const* p_definition)
        : a_component(p_component), a_definition(p_definition) {}
    ::component::Component const* a_component;
    CRhinoInstanceDefinition const* a_definition;
  };

  class PickingData : public PipelineChangePicker::PickingData {
   public:
    using PipelineChangePicker::PickingData::PickingData;
    // The translation from the origin to the point; the size id in the status bar.
    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    // The block under the placement, in the selected-object colour.
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;
    ON_Xform a_xform;

   private:
    Context const& componentContext() const { return static_cast<Context const&>(*a_context); }
  };

  ComponentPositionPicker(::component::Component const* p_component,
                          CRhinoInstanceDefinition const* p_definition, hostkit::Doc& p_doc);
  ~ComponentPositionPicker() override;

  // The component at the placement on the current layer (assertion
  // "get_context()->a_component"); the new object.
  CRhinoObject* addComponent(hostkit::Doc& p_doc);
};

}  // namespace tw
