#pragma once
// Direction controllers: while a pipeline is drawn, the controller of its last vertex moves a
// candidate point onto a direction the elbow class can bend to, places the class's elbow at the
// vertex (or removes it when the pipeline goes straight on) and records the elbow's reach along
// the new pipe (a_tangentLength, model units).
//
//   DiscreteDC    the bend angles of the class's angle catalogue; without a class, only
//                 straight on.
//   ContinuousDC  any bend up to the sharpest whose reach fits in the free length (curvature
//                 classes).
//
// snap keeps the new direction in the plane through the incoming line and the point;
// candidates keeps it in a given plane at multiples of an angular step (radians) from the
// plane's x axis. The controller owns none of the pipeline's cells, nor the class or document.

#include <vector>

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "AngleValues.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "elbow/Elbow.h"
#include "on/PlaneThroughLine.h"
#include "on/SemiLine.h"

namespace pipingStandard {
namespace elbow {

class CurvatureClass;

class DirectionController {
 public:
  DirectionController(deducedVariable::v<ON_3dVector> const& p_direction,
                      deducedVariable::v<PipelineVertex*> const& p_vertex,
                      deducedVariable::v<double> const& p_freeLength, Class* p_class,
                      deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc* p_doc);
  virtual ~DirectionController();

  virtual void candidates(ON_3dPoint& p_point, ON_Plane const& p_plane, double const& p_step) = 0;
  virtual void snap(ON_3dPoint& p_point) = 0;

  deducedVariable::v<ON_3dVector> a_direction;
  deducedVariable::v<PipelineVertex*> a_vertex;
  deducedVariable::v<double> a_freeLength;
  deducedVariable::d<on::PlaneThroughLine> a_plane;  // through the incoming line
  Class* a_class;
  deducedVariable::v<nominalSize::Key> a_key;
  double a_tangentLength;
  hostkit::Doc* a_doc;

 protected:
  // A half-line of space: origin, unit direction.
  struct SpaceCandidate {
    ON_3dPoint a_origin;
    ON_3dVector a_direction;
  };

  double tangent(double p_cosine) const;
  ON_3dPoint const& vertexPoint() const;
  // The point onto the straight-ahead half-line from the vertex; no elbow.
  void goStraightOn(ON_3dPoint& p_point);
  // The nearest plane half-line (origin and unit direction in the incoming plane's
  // coordinates), the straight one added last; an earlier one wins a tie.
  void chooseInPlane(std::vector<on::SemiLine<2>> p_candidates, ON_3dPoint& p_point);
  void chooseInSpace(std::vector<SpaceCandidate> p_candidates, ON_3dPoint& p_point);
  // The class's elbow towards the point, or none when it goes straight on.
  void placeElbow(ON_3dPoint const& p_point);
  // The directions of the plane at 0, s, 2s... below 2 pi.
  template <class F>
  static void forEachStep(ON_Plane const& p_plane, double p_step, F const& p_each);
};

class DiscreteDC : public DirectionController {
 public:
  DiscreteDC(deducedVariable::v<ON_3dVector> const& p_direction,
             deducedVariable::v<PipelineVertex*> const& p_vertex,
             deducedVariable::v<double> const& p_freeLength, Class* p_class,
             deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc* p_doc);

  void candidates(ON_3dPoint& p_point, ON_Plane const& p_plane, double const& p_step) override;
  // The assertion "!l_cat.empty()" for an empty catalogue.
  void snap(ON_3dPoint& p_point) override;

  deducedVariable::d<tw::AngleCatalog*> a_catalog;
};

class ContinuousDC : public DirectionController {
 public:
  ContinuousDC(deducedVariable::v<ON_3dVector> const& p_direction,
               deducedVariable::v<PipelineVertex*> const& p_vertex,
               deducedVariable::v<double> const& p_freeLength, CurvatureClass* p_class,
               deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc* p_doc);

  void candidates(ON_3dPoint& p_point, ON_Plane const& p_plane, double const& p_step) override;
  void snap(ON_3dPoint& p_point) override;

  // The cosine of the sharpest deflection whose reach equals the free length b:
  // (r^2 - b^2) / (r^2 + b^2); the assertion "l_aeClass" for a class that is not a curvature
  // class.
  static double minimumCosine(Class const* p_class, nominalSize::Key const& p_key,
                              double p_freeLength);

  deducedVariable::d<double> a_minimumCosine;
};

}  // namespace elbow
}  // namespace pipingStandard
