/*
 * Ties a half-plane or line to a 2-D point twice: as a constraint object joined to the point in
 * its graph, and as a scalar relation on the coordinates. post() creates and joins the object and
 * hands back the expression a.x + b.y, which the two public functions then compare with the
 * border. The shapes come later, when Point2dVariable::domain() asks for them.
 */
#include "constraint/geometry/GeometricConstraint.h"

#include "common/core/TW_error.h"

#include <boost/make_shared.hpp>

namespace constraint {
namespace geometry {

GeometricConstraint::GeometricConstraint(double p_xCoeff, double p_yCoeff,
                                         continuous::DoubleConstOrVariable const& p_border)
    : a_xCoeff(p_xCoeff), a_yCoeff(p_yCoeff), a_border(p_border) {}

GeometricConstraint::~GeometricConstraint() = default;

void GeometricConstraint::propagate(continuous::VariableSet&) {}

bool GeometricConstraint::borderIsAssigned() const { return a_border.isAssigned(); }

HalfPlaneConstraint::~HalfPlaneConstraint() { a_shape.reset(); }

boost::shared_ptr<on::domain2d::HalfPlane> HalfPlaneConstraint::halfPlane() const {
  // The border is looked at only while no shape is kept; a kept one is returned without testing it
  // again.
  if (!a_shape) {
    TW_ASSERT(borderIsAssigned());
    a_shape = boost::make_shared<on::domain2d::HalfPlane>(a_xCoeff, a_yCoeff, a_border.value());
  }
  return a_shape;
}

LineConstraint::~LineConstraint() { a_shape.reset(); }

boost::shared_ptr<on::domain2d::Line> LineConstraint::line() const {
  if (!a_shape) {
    TW_ASSERT(borderIsAssigned());
    a_shape = boost::make_shared<on::domain2d::Line>(a_xCoeff, a_yCoeff, a_border.value());
  }
  return a_shape;
}

namespace {

template <class C>
continuous::DoubleConstOrVariable post(double p_a, double p_b,
                                       continuous::DoubleConstOrVariable const& p_border,
                                       boost::shared_ptr<Point2dVariable> const& p_var) {
  boost::shared_ptr<C> const l_constraint = boost::make_shared<C>(p_a, p_b, p_border);
  // A border variable must belong to the point's graph. If neither has a graph this comparison
  // holds, and it is the assertion on l_graph that fails.
  if (p_border.variable()) TW_ASSERT(p_border.variable()->graph() == p_var->graph());
  continuous::Graph* const l_graph = p_var->graph();
  TW_ASSERT(l_graph);
  l_graph->addConstraint(l_constraint, continuous::VariableSet{p_var});
  return continuous::DoubleConstOrVariable(p_a) * p_var->x() +
         continuous::DoubleConstOrVariable(p_b) * p_var->y();
}

}  // namespace

void addHalfPlaneConstraint(double const& p_a, double const& p_b,
                            continuous::DoubleConstOrVariable const& p_border,
                            boost::shared_ptr<Point2dVariable> const& p_var) {
  // The argument is evaluated first, so the constraint is already joined to the point when the
  // relation is posted. With a = 1, b = 2 and border 4 the relation is x + 2y >= 4.
  continuous::requireGreater(post<HalfPlaneConstraint>(p_a, p_b, p_border, p_var), p_border);
}

void addLineConstraint(double const& p_a, double const& p_b,
                       continuous::DoubleConstOrVariable const& p_border,
                       boost::shared_ptr<Point2dVariable> const& p_var) {
  continuous::requireEqual(post<LineConstraint>(p_a, p_b, p_border, p_var), p_border);
}

}  // namespace geometry
}  // namespace constraint
