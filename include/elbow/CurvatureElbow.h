#pragma once
// The elbow of a curvature class: a pipe bent along the arc of the fillet of its curved pipe's
// radius between the two pipe directions. The fillet owns its own cells (radius, vertex and the
// two directions); setting one makes the arc, the end points and the bend surface stale.

#include <boost/shared_ptr.hpp>

#include <platform/on/surface.h>

#include "elbow/CurvatureClass.h"
#include "elbow/Elbow.h"
#include "fillet/Fillet.h"

namespace tw {
namespace elbow {

class CurvatureElbow : public pipingStandard::elbow::Elbow {
 public:
  // Nothing is computed yet; the radius follows the model unit when first read.
  CurvatureElbow(boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe,
                 ON_3dPoint const& p_vertex, ON_3dVector const& p_firstDirection,
                 ON_3dVector const& p_secondDirection);
  ~CurvatureElbow() override;

  // The class's bend of the size at the same vertex, with the unitized directions.
  Elbow* withKey(nominalSize::Key const& p_key, hostkit::Doc& p_doc) override;
  // The arc's start and end points.
  ON_3dPoint const& firstEnd() const override;
  ON_3dPoint const& secondEnd() const override;
  // The unitized directions.
  ON_3dVector const& firstDirection() const override;
  ON_3dVector const& secondDirection() const override;
  void setVertex(ON_3dPoint const& p) override;
  void setFirstDirection(ON_3dVector const& p) override;
  void setSecondDirection(ON_3dVector const& p) override;
  // By the pipelines' draw mode: the arc (Axes) or the bend surface (PipesAndBents).
  void draw(pick::DisplayPipeline& p_display) override;
  // The bent pipe with its elbow user data (tw::Pipe::addCurvedElbow).
  CRhinoObject* addToDocument(hostkit::Doc& p_doc, int p_layer) override;

  boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> curvedPipe() const;
  fillet::Fillet const& fillet() const { return *a_fillet; }
  // The surface of the bent pipe, computed on first read.
  ON_Surface const& surface() const { return *a_surface.value(); }

 private:
  boost::shared_ptr<fillet::Fillet> a_fillet;
  deducedVariable::d<boost::shared_ptr<ON_Surface>> a_surface;
};

// The curvature classes' elbow: the class's bend of the size at the position's current vertex
// and directions (CPlookupFailure for a size without a bend).
pipingStandard::elbow::Elbow* makeCurvatureElbow(
    pipingStandard::elbow::CurvatureClass const& p_class, nominalSize::Key const& p_key,
    pipingStandard::elbow::Position const& p_position);

}  // namespace elbow
}  // namespace tw
