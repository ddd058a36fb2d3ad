#pragma once
// tw::tapping::ComponentTapping: a tapping of a component tapping class, previewed as the block
// definition of its catalog component placed at the tapping point.

#include "tapping/Tapping.h"

class CRhinoInstanceDefinition;

namespace component {
class Component;
}

namespace tw {
namespace tapping {

class ComponentTapping : public Tapping {
 public:
  ComponentTapping(ConnectionCircle* p_pipeEnd, ON_3dPoint const& p_point, Key const& p_nd,
                   Class const* p_class, ::component::Component const* p_component,
                   CRhinoInstanceDefinition const* p_definition);
  ~ComponentTapping() override;

  // The definition under the rotation of the component's plane onto the plane at the point
  // whose x axis leaves the pipe at the reference end and whose y axis is the branch direction
  // (the component's system must be two-dimensional, "l_cs").
  void draw(pick::DisplayPipeline& p_display) override;
  ON_Xform placement() const;

  ::component::Component const* component() const { return a_component; }
  CRhinoInstanceDefinition const* definition() const { return a_definition; }

 private:
  ::component::Component const* a_component;
  CRhinoInstanceDefinition const* a_definition;
};

}  // namespace tapping
}  // namespace tw
