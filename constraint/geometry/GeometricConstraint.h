#pragma once
// Half-plane a.x + b.y >= c and line a.x + b.y = c on a 2-D point variable; c is a constant or a
// variable of the point's graph. Their own propagation does nothing: the scalar relation posted
// with them narrows the coordinates. The shape is built on first request with a known border and
// kept (a later change of the border's value does not rebuild it).

#include "constraint/geometry/Point2dVariable.h"

#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Line.h"

namespace constraint {
namespace geometry {

class GeometricConstraint : public continuous::Constraint {
 public:
  GeometricConstraint(double p_xCoeff, double p_yCoeff,
                      continuous::DoubleConstOrVariable const& p_border);
  ~GeometricConstraint() override;
  void propagate(continuous::VariableSet& p_queue) override;
  // True when c is a constant or a variable with a value.
  bool borderIsAssigned() const;
  // The shape, to be cut from the point's region. Asserts "borderIsAssigned()".
  virtual on::domain2d::DomainPtr shape() const = 0;

 protected:
  double a_xCoeff;
  double a_yCoeff;
  continuous::DoubleConstOrVariable a_border;
};

class HalfPlaneConstraint : public GeometricConstraint {
 public:
  using GeometricConstraint::GeometricConstraint;
  ~HalfPlaneConstraint() override;
  boost::shared_ptr<on::domain2d::HalfPlane> halfPlane() const;
  on::domain2d::DomainPtr shape() const override { return halfPlane(); }

 private:
  mutable boost::shared_ptr<on::domain2d::HalfPlane> a_shape;
};

class LineConstraint : public GeometricConstraint {
 public:
  using GeometricConstraint::GeometricConstraint;
  ~LineConstraint() override;
  boost::shared_ptr<on::domain2d::Line> line() const;
  on::domain2d::DomainPtr shape() const override { return line(); }

 private:
  mutable boost::shared_ptr<on::domain2d::Line> a_shape;
};

// Posts a.x + b.y >= c (a.x + b.y = c) on the point: joins the constraint to the point in its
// graph and posts the scalar relation on the coordinates (which propagates at once).
void addHalfPlaneConstraint(double const& p_a, double const& p_b,
                            continuous::DoubleConstOrVariable const& p_border,
                            boost::shared_ptr<Point2dVariable> const& p_var);
void addLineConstraint(double const& p_a, double const& p_b,
                       continuous::DoubleConstOrVariable const& p_border,
                       boost::shared_ptr<Point2dVariable> const& p_var);

}  // namespace geometry
}  // namespace constraint
