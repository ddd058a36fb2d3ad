#pragma once
// The elbow of a component elbow class: a catalogue component placed by a rigid transform so
// that its corner is at the vertex and its two ports face the two pipe directions. The
// position is shared with the elbow's creator: setting the vertex or a direction here moves
// it there too, and the reverse.

#include <platform/on/xform.h>
#include <boost/shared_ptr.hpp>

#include "deducedVariable/DeducedVariable.h"
#include "elbow/Elbow.h"

class CRhinoInstanceDefinition;

namespace aster {
class Aster;
class CoordinateSystem;
}  // namespace aster
namespace component {
class Component;
}

namespace tw {
namespace elbow {

class ComponentClass;

class ComponentElbow : public pipingStandard::elbow::Elbow {
 public:
  // The class's curved pipe of the component's first size (CPlookupFailure when it has none);
  // the transform is computed here, so that a component or position that does not fit fails
  // with the assertions of placementTransform.
  ComponentElbow(ComponentClass& p_class, ::component::Component* p_component,
                 boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
                 CRhinoInstanceDefinition const* p_definition);
  ~ComponentElbow() override;

  // The class's elbow of the size at the same (shared) position.
  Elbow* withKey(nominalSize::Key const& p_key, hostkit::Doc& p_doc) override;
  // The transformed centres of the component's first and last circles.
  ON_3dPoint const& firstEnd() const override;
  ON_3dPoint const& secondEnd() const override;
  // The position's directions as stored.
  ON_3dVector const& firstDirection() const override;
  ON_3dVector const& secondDirection() const override;
  void setVertex(ON_3dPoint const& p) override;
  void setFirstDirection(ON_3dVector const& p) override;
  void setSecondDirection(ON_3dVector const& p) override;
  // The block definition under the transform.
  void draw(pick::DisplayPipeline& p_display) override;
  // A block instance of the component with its piping data, on the layer.
  CRhinoObject* addToDocument(hostkit::Doc& p_doc, int p_layer) override;

  ON_Xform const& transform() const { return a_xform.value(); }
  ::component::Component* get_component() const { return a_component; }

 private:
  ::component::Component* a_component;
  boost::shared_ptr<pipingStandard::elbow::Position> a_position;
  deducedVariable::d<ON_Xform> a_xform;
  deducedVariable::d<ON_3dPoint> a_firstEnd;
  deducedVariable::d<ON_3dPoint> a_secondEnd;
  CRhinoInstanceDefinition const* a_definition;
};

// The rotation that takes the component's corner to P, its reversed first branch onto d1 and
// its second branch into the plane of d1 and d2 on the side of d2. Assertions
// "!p_direction2.IsTiny (on::Tolerance::Absolute())", "p_aster->a_dim == 2",
// "p_cs.a_dim == 2", "l_aster && l_cs" and "l_determinant > 0.".
ON_Xform placementTransform(aster::Aster const* p_aster, aster::CoordinateSystem const& p_cs,
                            ON_3dPoint const& p_vertex, ON_3dVector const& p_direction1,
                            ON_3dVector const& p_direction2);

}  // namespace elbow
}  // namespace tw
