/*
 * Shows a catalog component as an elbow by placing its block with one transform. The vertex and
 * two directions sit in a shared Position; the transform is deduced from them, and the two ends
 * from the transform, so a setter writes one cell and drawing, ends and insertion follow from it.
 * Drawing and adding to the document use the same transform, which placementTransform builds by
 * laying the component's first two branches onto the wanted directions.
 */
#include "elbow/ComponentElbow.h"

#include <settingskit/actualOptions.h>

#include "Pipe.h"
#include "aster/Aster2.h"
#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Model.h"
#include "elbow/ComponentClass.h"
#include "on/unitize.h"
#include "pick/DisplayPipeline.h"

namespace tw {
namespace elbow {

namespace {
using pipingStandard::elbow::Position;

// The positions's three cells as inputs of the transform.
deducedVariable::d<ON_Xform> transformOf(::component::Component const* p_component,
                                         Position const& p_position) {
  // The position cells are passed in the order of the lambda's last three parameters. The
  // component is captured as a bare pointer and read at each evaluation, so it has to outlive the
  // cell.
  return deducedVariable::d<ON_Xform>(
      [p_component](ON_3dPoint const& p_vertex, ON_3dVector const& p_d1, ON_3dVector const& p_d2) {
        return placementTransform(p_component->get_aster().get(),
                                  p_component->get_coordinateSystem(), p_vertex, p_d1, p_d2);
      },
      p_position.a_vertex, p_position.a_firstDirection, p_position.a_secondDirection);
}

deducedVariable::d<ON_3dPoint> endOf(deducedVariable::d<ON_Xform> const& p_xform,
                                     ON_3dPoint const& p_centre) {
  // The centre is in the component's own coordinates and is captured by value; only the transform
  // is an input cell.
  return deducedVariable::d<ON_3dPoint>([p_centre](ON_Xform const& p_x) { return p_x * p_centre; },
                                        p_xform);
}
}  // namespace

// Both ends take a_xform as their input, so it has to be initialised before them. The ends are the
// centres of the component's first and last circles, carried into the document by that transform.
ComponentElbow::ComponentElbow(ComponentClass& p_class, ::component::Component* p_component,
                               boost::shared_ptr<Position> const& p_position,
                               CRhinoInstanceDefinition const* p_definition)
    : Elbow(p_class.curvedPipe(p_component->get_nds().front())),
      a_component(p_component),
      a_position(p_position),
      a_xform(transformOf(p_component, *p_position)),
      a_firstEnd(endOf(a_xform, p_component->get_circles().front()->center())),
      a_secondEnd(endOf(a_xform, p_component->get_circles().back()->center())),
      a_definition(p_definition) {
  // Asking for an end needs the transform, so the assertions in placementTransform are met during
  // construction and not first while drawing.
  a_firstEnd.value();
}

ComponentElbow::~ComponentElbow() = default;

pipingStandard::elbow::Elbow* ComponentElbow::withKey(nominalSize::Key const& p_key,
                                                      hostkit::Doc& p_doc) {
  // The new elbow receives the same Position pointer, not a copy, so this elbow's setters also
  // write the cells handed to the new one.
  return a_curvedPipe->a_class->makeElbow(p_key, a_position, p_doc);
}

ON_3dPoint const& ComponentElbow::firstEnd() const { return a_firstEnd.value(); }
ON_3dPoint const& ComponentElbow::secondEnd() const { return a_secondEnd.value(); }
ON_3dVector const& ComponentElbow::firstDirection() const {
  return a_position->a_firstDirection.value();
}
ON_3dVector const& ComponentElbow::secondDirection() const {
  return a_position->a_secondDirection.value();
}
void ComponentElbow::setVertex(ON_3dPoint const& p) { a_position->a_vertex.set(p); }
void ComponentElbow::setFirstDirection(ON_3dVector const& p) {
  a_position->a_firstDirection.set(p);
}
void ComponentElbow::setSecondDirection(ON_3dVector const& p) {
  a_position->a_secondDirection.set(p);
}

void ComponentElbow::draw(pick::DisplayPipeline& p_display) {
  p_display.drawInstanceDefinition(a_definition, a_xform.value());
}

CRhinoObject* ComponentElbow::addToDocument(hostkit::Doc& p_doc, int p_layer) {
  // The turn is checked before AddInstance touches the document.
  Pipe::checkElbowTurn(firstDirection(), secondDirection());
  return tw::component::Model::AddInstance(*a_component, p_doc, a_xform.value(), true, p_layer);
}

// Maps the component's plane onto the elbow's plane. The first branch's direction is negated
// because p_direction1 runs towards the vertex while the branch points away from it. With branches
// along (-1,0,0) and (0,1,0) and directions (1,0,0) and (0,1,0), both planes have the same axes,
// and the result only moves the first branch's origin to the vertex.
ON_Xform placementTransform(aster::Aster const* p_aster, aster::CoordinateSystem const& p_cs,
                            ON_3dPoint const& p_vertex, ON_3dVector const& p_direction1,
                            ON_3dVector const& p_direction2) {
  // clang-format off
  TW_ASSERT(!p_direction2.IsTiny (actualOptions::Tolerance::Absolute()));
  TW_ASSERT(p_aster->get_dim() == 2);
  TW_ASSERT(p_cs.get_dim() == 2);
  // clang-format on
  aster::Aster2 const* const l_aster = dynamic_cast<aster::Aster2 const*>(p_aster);
  aster::CoordinateSystem2 const* const l_cs = dynamic_cast<aster::CoordinateSystem2 const*>(&p_cs);
  TW_ASSERT(l_aster && l_cs);
  aster::Aster2::Branches const& l_branches = l_aster->get_branches();
  TW_ASSERT(l_branches.size() >= 2);
  ON_3dPoint const l_point0 = l_cs->toPoint(l_branches[0].origin);
  ON_3dVector const l_dir0 = on::unitize(l_cs->toVector(l_branches[0].direction));
  ON_3dVector const l_dir1 = on::unitize(l_cs->toVector(l_branches[1].direction));
  ON_Plane const l_from(l_point0, -l_dir0, l_dir1);
  // ON_Plane makes its second axis perpendicular to the first, so the first direction is met
  // exactly while the second just settles to which side the component turns.
  ON_Plane const l_to(p_vertex, p_direction1, p_direction2);
  ON_Xform l_xform;
  l_xform.Rotation(l_from, l_to);
  // A rotation between two right-handed frames has determinant 1; zero or less would mean a
  // collapsed or mirrored placement.
  double const l_determinant = l_xform.Determinant();
  TW_ASSERT(l_determinant > 0.);
  return l_xform;
}

}  // namespace elbow
}  // namespace tw
