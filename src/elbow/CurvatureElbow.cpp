#include "elbow/CurvatureElbow.h"

#include <stdexcept>

#include "nominalSize/Units.h"

namespace tw {
namespace elbow {

namespace {
template <class T>
boost::shared_ptr<deducedVariable::detail::Variable_impl<T>> settable(T const& p) {
  return deducedVariable::newSetted(p);
}
}  // namespace

CurvatureElbow::CurvatureElbow(
    boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe,
    ON_3dPoint const& p_vertex, ON_3dVector const& p_firstDirection,
    ON_3dVector const& p_secondDirection)
    : Elbow(p_curvedPipe) {
  pipingStandard::elbow::CurvatureCurvedPipe const* const l_curvedPipe = p_curvedPipe.get();
  deducedVariable::d<double> const l_radius(
      [l_curvedPipe]() { return nominalSize::Units::RemoveUnit(l_curvedPipe->a_radius); });
  a_fillet = boost::make_shared<fillet::Fillet>(
      l_radius.impl(), settable(p_vertex), settable(p_firstDirection), settable(p_secondDirection));
}

CurvatureElbow::~CurvatureElbow() = default;

boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> CurvatureElbow::curvedPipe() const {
  return boost::static_pointer_cast<pipingStandard::elbow::CurvatureCurvedPipe>(a_curvedPipe);
}

pipingStandard::elbow::Elbow* CurvatureElbow::withKey(nominalSize::Key const& p_key,
                                                      hostkit::Doc&) {
  return new CurvatureElbow(curvedPipe()->class_()->curvedPipe(p_key), a_fillet->a_corner.value(),
                            firstDirection(), secondDirection());
}

ON_3dPoint const& CurvatureElbow::firstEnd() const { return a_fillet->a_results.a_start.value(); }
ON_3dPoint const& CurvatureElbow::secondEnd() const { return a_fillet->a_results.a_end.value(); }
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

void CurvatureElbow::draw(pick::DisplayPipeline&) {
  throw std::logic_error("Bent pipes cannot be drawn yet.");
}

CRhinoObject* CurvatureElbow::addToDocument(hostkit::Doc&, int) {
  throw std::logic_error("Bent pipes cannot be added to a document yet.");
}

pipingStandard::elbow::Elbow* makeCurvatureElbow(
    pipingStandard::elbow::CurvatureClass const& p_class, nominalSize::Key const& p_key,
    pipingStandard::elbow::Position const& p_position) {
  return new CurvatureElbow(p_class.curvedPipe(p_key), p_position.a_vertex.value(),
                            p_position.a_firstDirection.value(),
                            p_position.a_secondDirection.value());
}

}  // namespace elbow
}  // namespace tw
