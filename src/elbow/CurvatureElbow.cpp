/*
 * Implements an elbow as a fillet: an arc of the curved pipe's radius between two directions that
 * meet at a vertex. The setters write the fillet's input cells, and the ends, unit directions and
 * arc are read from its results. The bend surface is a further cell deduced from those results, so
 * no step has to refresh it by hand. Changing the size does not alter the elbow but builds a new
 * one from the same corner and directions.
 */
#include "elbow/CurvatureElbow.h"

#include "Pipe.h"
#include "PipelineDrawMode.h"
#include "nominalSize/Units.h"
#include "pick/DisplayPipeline.h"

namespace tw {
namespace elbow {

namespace {
// Puts a copy of the value in a new cell of its own, so the fillet's inputs are not tied to the
// cells the caller took them from.
template <class T>
boost::shared_ptr<deducedVariable::detail::Variable_impl<T>> settable(T const& p) {
  return deducedVariable::newSetted(p);
}

boost::shared_ptr<fillet::Fillet> makeFillet(
    boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe,
    ON_3dPoint const& p_vertex, ON_3dVector const& p_firstDirection,
    ON_3dVector const& p_secondDirection) {
  // The radius cell captures a bare pointer. It stays valid because the elbow's base holds the
  // shared pointer to the same curved pipe.
  pipingStandard::elbow::CurvatureCurvedPipe const* const l_curvedPipe = p_curvedPipe.get();
  deducedVariable::d<double> const l_radius(
      [l_curvedPipe]() { return nominalSize::Units::RemoveUnit(l_curvedPipe->a_radius); });
  return boost::make_shared<fillet::Fillet>(
      l_radius.impl(), settable(p_vertex), settable(p_firstDirection), settable(p_secondDirection));
}

deducedVariable::d<boost::shared_ptr<ON_Surface>> makeSurface(nominalSize::Key const& p_key,
                                                              fillet::Fillet const& p_fillet) {
  fillet::Fillet::Results const& l_results = p_fillet.a_results;
  // The four result cells are listed in the order of the lambda's parameters. The key is captured
  // by value, since an elbow's size is fixed, and the shared pointer takes over the surface that
  // bendSurface returns.
  return deducedVariable::d<boost::shared_ptr<ON_Surface>>(
      [p_key](ON_Arc const& p_arc, ON_3dVector const& p_first, ON_3dVector const& p_second,
              double p_angle) {
        return boost::shared_ptr<ON_Surface>(
            Pipe::bendSurface(p_key, p_arc, p_first, p_second, p_angle));
      },
      l_results.a_arc, l_results.a_firstUnit, l_results.a_secondUnit, l_results.a_angle);
}
}  // namespace

// The surface is built from *a_fillet, so the fillet has to be initialised first.
CurvatureElbow::CurvatureElbow(
    boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe,
    ON_3dPoint const& p_vertex, ON_3dVector const& p_firstDirection,
    ON_3dVector const& p_secondDirection)
    : Elbow(p_curvedPipe),
      a_fillet(makeFillet(p_curvedPipe, p_vertex, p_firstDirection, p_secondDirection)),
      a_surface(makeSurface(p_curvedPipe->get_nd(), *a_fillet)) {}

CurvatureElbow::~CurvatureElbow() = default;

// The static cast relies on the constructor having given the base a CurvatureCurvedPipe; whatever
// replaces a_curvedPipe must keep that type.
boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> CurvatureElbow::curvedPipe() const {
  return boost::static_pointer_cast<pipingStandard::elbow::CurvatureCurvedPipe>(a_curvedPipe);
}

// The class must have a curved pipe for the new size. The new elbow copies the current values into
// cells of its own, so later setters on one elbow do not move the other.
pipingStandard::elbow::Elbow* CurvatureElbow::withKey(nominalSize::Key const& p_key,
                                                      hostkit::Doc&) {
  return new CurvatureElbow(curvedPipe()->class_()->curvedPipe(p_key), a_fillet->a_corner.value(),
                            firstDirection(), secondDirection());
}

ON_3dPoint const& CurvatureElbow::firstEnd() const { return a_fillet->a_results.a_start.value(); }
ON_3dPoint const& CurvatureElbow::secondEnd() const { return a_fillet->a_results.a_end.value(); }
// Reads the fillet's result, not the cell that setFirstDirection writes, so the vector returned
// need not have the length of the one that was set.
ON_3dVector const& CurvatureElbow::firstDirection() const {
  return a_fillet->a_results.a_firstUnit.value();
}
ON_3dVector const& CurvatureElbow::secondDirection() const {
  return a_fillet->a_results.a_secondUnit.value();
}
void CurvatureElbow::setVertex(ON_3dPoint const& p) { a_fillet->a_corner.set(p); }
void CurvatureElbow::setFirstDirection(ON_3dVector const& p) { a_fillet->a_firstDirection.set(p); }
void CurvatureElbow::setSecondDirection(ON_3dVector const& p) {
  a_fillet->a_secondDirection.set(p);
}

void CurvatureElbow::draw(pick::DisplayPipeline& p_display) {
  // A draw mode without a case here draws nothing.
  switch (pipeline::drawMode()) {
    case Axes:
      p_display.viewport().DrawArc(a_fillet->a_results.a_arc.value());
      break;
    case PipesAndBents:
      // The surface is asked for in this mode alone; drawing axes needs just the arc.
      p_display.viewport().DrawSurface(surface(), 1);
      break;
  }
}

CRhinoObject* CurvatureElbow::addToDocument(hostkit::Doc& p_doc, int p_layer) {
  return Pipe::addCurvedElbow(p_doc, *a_fillet, p_layer, curvedPipe());
}

// Takes the position's values as they are now. Later changes to p_position do not reach the elbow,
// unlike a ComponentElbow, which keeps the Position itself.
pipingStandard::elbow::Elbow* makeCurvatureElbow(
    pipingStandard::elbow::CurvatureClass const& p_class, nominalSize::Key const& p_key,
    pipingStandard::elbow::Position const& p_position) {
  return new CurvatureElbow(p_class.curvedPipe(p_key), p_position.a_vertex.value(),
                            p_position.a_firstDirection.value(),
                            p_position.a_secondDirection.value());
}

}  // namespace elbow
}  // namespace tw
