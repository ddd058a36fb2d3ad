#pragma once
// The geometry rules of an avoidance detour. The detour lies in a plane through the pipe axis;
// in its 2-D coordinates (x along the axis from the chosen end, y the offset from the axis) its
// bend points are A = (s, 0), B = (s + h cot t, h), C = (x, h), D = (x + h cot t, 0), t the
// angle and h the depth. Every bend carries an elbow reaching the tangent length d along its
// legs, so each straight piece must hold the elbows at its ends.
//
// Variables holds the detour's unknowns in one continuous constraint network; a checker, one
// per angle (AcuteChecker below 90 degrees, RightChecker at 90), gives the free ones their
// domains and posts the constraints of its angle. isFeasible tells from closed formulas, without
// building a checker, whether an angle can still give a detour with the values assigned so far.
//
//   Variables l_vars;
//   boost::shared_ptr<Checker> l_checker =
//       makeChecker(l_class, l_key, l_axis, l_vars, {90.f, pi / 2}, d, &l_pickMiddle);
//   if (l_checker) { l_checker->assignReference(l_point); l_checker->setTarget(l_cursor2d); }

#include <array>
#include <string>
#include <utility>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "constraint/continuous/Graph.h"
#include "constraint/continuous/Variable.h"
#include "constraint/geometry/Point2dVariable.h"
#include "deducedVariable/DeducedVariable.h"
#include "interval_/IntervalList.h"
#include "nominalSize/Key.h"

namespace on {
class PlaneThroughLine;
}
namespace pick {
class DisplayPipeline;
class XDomainLine;
}  // namespace pick
namespace pipingStandard {
namespace elbow {
class Class;
}
}  // namespace pipingStandard

namespace tw {
namespace avoidance {

// An angle of the angle catalogue: degrees (the key) and radians.
typedef std::pair<float, double> AngleEntry;

// The unknowns of a detour: s (abscissa of A), C = (x, h), M = (m, 0) with m the abscissa
// halfway between A and D, M' = (m, h), and the span l = D.x - A.x.
struct Variables {
  Variables();
  Variables(Variables const&) = delete;
  Variables& operator=(Variables const&) = delete;

  boost::shared_ptr<constraint::continuous::Graph> a_graph;
  constraint::continuous::DoubleVariablePtr a_start;
  boost::shared_ptr<constraint::geometry::Point2dVariable> a_target;
  boost::shared_ptr<constraint::geometry::Point2dVariable> a_middle;
  boost::shared_ptr<constraint::geometry::Point2dVariable> a_middleAtDepth;
  constraint::continuous::DoubleVariablePtr a_length;
};

class Checker {
 public:
  virtual ~Checker();
  Checker(Checker const&) = delete;
  Checker& operator=(Checker const&) = delete;

  // The region where C may lie, mapped to 3-D through the plane.
  virtual void draw(on::PlaneThroughLine const& p_plane, pick::DisplayPipeline& p_pipeline) = 0;

  // The axis point at the abscissa snapped into the domain of m (pick mode "Middle") or of s.
  ON_3dPoint snapReference(double p_abscissa) const;
  // The point's abscissa assigned to m or s, then propagated.
  void assignReference(ON_3dPoint const& p_point);
  // Moves the point into C's region (or each coordinate into its own domain when there is no
  // region) and makes it the current C.
  void setTarget(ON_2dPoint& p_point);
  // A, B, C, D for the current C. Assertion "0" while neither s nor m has a value.
  std::array<ON_2dPoint, 4> bendPoints() const;
  // Ask for the depth (C's y) or the span within its domain; whether a value was assigned.
  bool askDepth();
  bool askLength();
  // Asks for a number within the domain ("Enter NAME DOMAIN"); none when cancelled or refused
  // with "Entered value is not in the specified domain.". A value outside the domain by no more
  // than the model's absolute tolerance is moved onto it.
  static boost::optional<double> askNumberInDomain(interval_::IntervalList const& p_domain,
                                                   std::wstring const& p_name);

  float a_degrees = 0.f;
  double a_angle = 0.;
  double a_sin = 0.;
  double a_cot = 0.;
  pipingStandard::elbow::Class const* a_elbowClass = nullptr;
  double a_tangentLength = 0.;
  double a_minDepth = 0.;
  pick::XDomainLine const* a_axis = nullptr;
  Variables* a_variables = nullptr;
  ON_2dPoint a_current = ON_2dPoint::Origin;
  deducedVariable::s<bool> const* a_pickMiddle = nullptr;

  // The domains a checker gives the free variables.
  struct Domains {
    interval_::Interval a_start, a_targetX, a_depth, a_length, a_middle;
  };

 protected:
  // Fills the members, gives the variables their domains and posts the common constraints.
  Checker(pipingStandard::elbow::Class const* p_class, pick::XDomainLine const& p_axis,
          Variables& p_variables, AngleEntry const& p_entry, double p_tangentLength,
          deducedVariable::s<bool> const* p_pickMiddle, Domains const& p_domains);

  double axisLength() const;
  bool assignValue(constraint::continuous::DoubleVariablePtr const& p_variable,
                   std::wstring const& p_name);
};

// Below 90 degrees.
class AcuteChecker : public Checker {
 public:
  AcuteChecker(pipingStandard::elbow::Class const* p_class, pick::XDomainLine const& p_axis,
               Variables& p_variables, AngleEntry const& p_entry, double p_tangentLength,
               deducedVariable::s<bool> const* p_pickMiddle);
  // A single point, or the edges of a convex polygon.
  void draw(on::PlaneThroughLine const& p_plane, pick::DisplayPipeline& p_pipeline) override;
};

// At 90 degrees: a rectangular detour.
class RightChecker : public Checker {
 public:
  RightChecker(pipingStandard::elbow::Class const* p_class, pick::XDomainLine const& p_axis,
               Variables& p_variables, double p_tangentLength,
               deducedVariable::s<bool> const* p_pickMiddle);
  // Nothing.
  void draw(on::PlaneThroughLine const& p_plane, pick::DisplayPipeline& p_pipeline) override;
};

// The checker of the angle, or none when the axis is too short for it (below 4d at 90 degrees,
// below 4 (cos t + 1) d below) or when the angle is above 90 degrees (after the alert
// "Avoidance with obtuse angles is disabled."). The constraints of every earlier checker are
// removed first.
boost::shared_ptr<Checker> makeChecker(pipingStandard::elbow::Class const* p_class,
                                       nominalSize::Key const& p_key,
                                       pick::XDomainLine const& p_axis, Variables& p_variables,
                                       AngleEntry const& p_entry, double p_tangentLength,
                                       deducedVariable::s<bool> const* p_pickMiddle);

// Whether the angle can give a detour on an axis of length L with the values assigned so far
// (depth, span, and s before m as reference); closed formulas, no constraint is posted.
bool isFeasible(AngleEntry const& p_entry, Variables const& p_variables,
                pipingStandard::elbow::Class const& p_class, nominalSize::Key const& p_key,
                double p_axisLength);

// The same test with the tangent length given (for an angle below or at 90 degrees).
bool isFeasible(double p_radians, bool p_right, double p_tangentLength,
                Variables const& p_variables, double p_axisLength);

}  // namespace avoidance
}  // namespace tw
