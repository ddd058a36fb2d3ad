/*
 * Works out a detour with four elbows in a plane through a pipe axis: A leaves the axis at the
 * start abscissa, B and C lie at the depth, D returns to the axis, and the target is C. Start,
 * middle, length and target are variables of one graph held outside the checker, so assigned
 * values survive a change of angle. makeChecker clears old constraints and builds the checker;
 * values are then assigned and propagated, setTarget keeps the current point and bendPoints
 * derives the corners. isFeasible tests the limits by plain arithmetic, without the graph.
 */
#include "avoidance/Checker.h"

#include <cmath>
#include <sstream>

#include <boost/make_shared.hpp>

#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "constraint/ConstraintViolation.h"
#include "constraint/continuous/DoubleConstOrVariable.h"
#include "constraint/geometry/GeometricConstraint.h"
#include "elbow/Class.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "on/PlaneThroughLine.h"
#include "on/Tolerance.h"
#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/Point.h"
#include "pick/DisplayPipeline.h"
#include "pick/XDomainLine.h"

namespace tw {
namespace avoidance {

namespace {

using constraint::continuous::DoubleConstOrVariable;
using constraint::continuous::DoubleVariablePtr;
using constraint::continuous::SimpleVariable;
using constraint::continuous::Variable;
using constraint::geometry::addHalfPlaneConstraint;
using constraint::geometry::addLineConstraint;
using DCV = DoubleConstOrVariable;

double const g_cosineTolerance = 1. / 4294967296.;

interval_::IntervalList whole() {
  return interval_::IntervalList(interval_::Interval(-HUGE_VAL, HUGE_VAL));
}

// [p_lower, p_upper]; bounds crossed by rounding alone (the axis just long enough) give the
// single point p_lower.
interval_::Interval closed(double p_lower, double p_upper) {
  if (p_lower > p_upper) {
    // Relative for large values: at 1000 a crossing of up to 1e-6 passes, while below 1 the limit
    // stays 1e-9. More than that means the caller let too short an axis through.
    TW_ASSERT(p_lower - p_upper <= 1e-9 * std::fmax(1., std::fabs(p_lower)));
    return interval_::Interval(p_lower, p_lower);
  }
  return interval_::Interval(p_lower, p_upper);
}

bool isSet(DoubleVariablePtr const& p) { return p->state() == Variable::Assigned; }

// Propagates the variable's new value; a propagation that does not settle ends the command
// (failure) with a message: nothing is changed before the commit.
void propagateOrEnd(Variables& p_variables, DoubleVariablePtr const& p_variable) {
  try {
    p_variables.a_graph->propagate(p_variable);
  } catch (constraint::PropagationLimit const&) {
    hostkit::alert(L"The limits of the detour could not be worked out from this value.");
    hostkit::endCommand(3);
  }
}

}  // namespace

// ---- Variables ----

Variables::Variables() : a_graph(boost::make_shared<constraint::continuous::Graph>()) {
  constraint::continuous::Graph& l_graph = *a_graph;
  a_start = SimpleVariable<double>::create(l_graph, whole());
  DoubleVariablePtr const l_x = SimpleVariable<double>::create(l_graph, whole());
  DoubleVariablePtr const l_y = SimpleVariable<double>::create(l_graph, whole());
  DoubleVariablePtr const l_m = SimpleVariable<double>::create(l_graph, whole());
  DoubleVariablePtr const l_zero =
      SimpleVariable<double>::create(l_graph, interval_::IntervalList(interval_::Interval(0., 0.)));
  a_length = SimpleVariable<double>::create(l_graph, whole());
  a_target = boost::make_shared<constraint::geometry::Point2dVariable>(l_x, l_y);
  a_middle = boost::make_shared<constraint::geometry::Point2dVariable>(l_m, l_zero);
  a_middleAtDepth = boost::make_shared<constraint::geometry::Point2dVariable>(l_m, l_y);
  l_graph.addVariable(a_target);
  l_graph.addVariable(a_middle);
  l_graph.addVariable(a_middleAtDepth);
}

// ---- Checker ----

Checker::Checker(pipingStandard::elbow::Class const* p_class, pick::XDomainLine const& p_axis,
                 Variables& p_variables, AngleEntry const& p_entry, double p_tangentLength,
                 deducedVariable::s<bool> const* p_pickMiddle, Domains const& p_domains)
    : a_degrees(p_entry.first),
      a_angle(p_entry.second),
      a_sin(std::sin(p_entry.second)),
      a_elbowClass(p_class),
      a_tangentLength(p_tangentLength),
      a_axis(&p_axis),
      a_variables(&p_variables),
      a_pickMiddle(p_pickMiddle) {
  double const l_cos = std::cos(a_angle);
  // Exactly zero at a right angle, where the rounded cosine would give the legs a slight slope.
  a_cot = std::fabs(l_cos) < g_cosineTolerance ? 0. : l_cos / a_sin;
  // An inclined leg is depth / sin long and must hold the tangents of two elbows, 2 * d. At 30
  // degrees with d = 10 the depth is at least 10.
  a_minDepth = 2 * a_tangentLength * a_sin;
  Variables& v = p_variables;
  DoubleVariablePtr const& l_x = v.a_target->x();
  DoubleVariablePtr const& l_y = v.a_target->y();
  DoubleVariablePtr const& l_m = v.a_middle->x();
  // Assigned values are kept; the rest start again from the range this angle allows.
  if (!isSet(v.a_start)) v.a_start->reset(interval_::IntervalList(p_domains.a_start));
  if (!isSet(l_m)) l_m->reset(interval_::IntervalList(p_domains.a_middle));
  v.a_graph->removeConstraints(v.a_target.get());
  l_x->reset(interval_::IntervalList(p_domains.a_targetX));
  if (!isSet(l_y)) l_y->reset(interval_::IntervalList(p_domains.a_depth));
  if (!isSet(v.a_length)) v.a_length->reset(interval_::IntervalList(p_domains.a_length));

  double const d = a_tangentLength;
  DCV const s(v.a_start), l(v.a_length), m(l_m);
  // With k = depth * cot, D lies at x + k. The three lines state this as start + length, middle +
  // length / 2 and 2 * middle - start, so whichever of these values are known limit the target.
  // For start 20 and length 60, D is 80 and the middle 50.
  addLineConstraint(1., a_cot, s + l, v.a_target);
  addLineConstraint(1., a_cot, m + l / DCV(2.), v.a_target);
  addLineConstraint(1., a_cot, DCV(2.) * m - s, v.a_target);
  // A = 2 * middle - D has to stay at least d from the beginning of the axis, room for one elbow's
  // tangent.
  addHalfPlaneConstraint(-1., -a_cot, DCV(d) - DCV(2.) * m, v.a_target);
  constraint::continuous::requireEqual(s + l / DCV(2.), m);
  constraint::continuous::requireGreater(DCV(l_x) - DCV(v.a_middleAtDepth->x()), DCV(d));
}

Checker::~Checker() = default;

double Checker::axisLength() const { return a_axis->a_line->length(); }

// Gives the nearest abscissa that the reference's domain allows, as a point on the axis. The
// reference is the middle or the start, as a_pickMiddle says at this moment.
ON_3dPoint Checker::snapReference(double p_abscissa) const {
  DoubleVariablePtr const& l_reference =
      a_pickMiddle->value() ? a_variables->a_middle->x() : a_variables->a_start;
  double l_abscissa = p_abscissa;
  l_reference->domain().snap(l_abscissa);
  return a_axis->a_line->fromAbscissa(l_abscissa);
}

void Checker::assignReference(ON_3dPoint const& p_point) {
  DoubleVariablePtr const& l_reference =
      a_pickMiddle->value() ? a_variables->a_middle->x() : a_variables->a_start;
  l_reference->assign(a_axis->a_line->abscissa(p_point));
  propagateOrEnd(*a_variables, l_reference);
}

// Moves the caller's point onto the allowed region and keeps it for bendPoints. Without a region
// for the pair, x and y are snapped each on its own.
void Checker::setTarget(ON_2dPoint& p_point) {
  on::domain2d::DomainPtr const l_region = a_variables->a_target->domain();
  if (l_region) {
    l_region->closestPoint(p_point);
  } else {
    a_variables->a_target->x()->domain().snap(p_point.x);
    a_variables->a_target->y()->domain().snap(p_point.y);
  }
  a_current = p_point;
}

// Needs a point from setTarget and an assigned start or middle. Corners are (abscissa, depth)
// pairs. With target (70, 10), cot 1 and middle 50: k = 10, D = 80, A = 100 - 70 - 10 = 20 and B =
// 30.
std::array<ON_2dPoint, 4> Checker::bendPoints() const {
  double const x = a_current.x, y = a_current.y, k = y * a_cot;
  DoubleVariablePtr const& l_start = a_variables->a_start;
  DoubleVariablePtr const& l_middle = a_variables->a_middle->x();
  double l_ax = 0.;
  if (l_start->isAssigned())
    l_ax = l_start->value();
  else if (l_middle->isAssigned())
    l_ax = 2 * l_middle->value() - x - k;
  else
    TW_FAIL();
  std::array<ON_2dPoint, 4> const l_points = {ON_2dPoint(l_ax, 0.), ON_2dPoint(l_ax + k, y),
                                              ON_2dPoint(x, y), ON_2dPoint(x + k, 0.)};
  if (a_variables->a_length->isAssigned()) {
    double const l_dbg = (l_points[3].x - l_points[0].x) - a_variables->a_length->value();
    TW_ASSERT(l_dbg > -on::Tolerance::Absolute());
  }
  return l_points;
}

boost::optional<double> Checker::askNumberInDomain(interval_::IntervalList const& p_domain,
                                                   std::wstring const& p_name) {
  TW_ASSERT(!p_domain.empty());
  std::wostringstream l_text;
  l_text << L"Enter " << p_name << L" " << p_domain;
  std::wstring l_prompt = l_text.str();
  // One line on the command line.
  while (!l_prompt.empty() && l_prompt.back() == L'\n') l_prompt.pop_back();
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(l_prompt.c_str());
  // An infinite bound is not passed on as a limit. The limits cover only the outer ends of the
  // list, so gaps between its intervals are left to the contains test below.
  if (std::isfinite(p_domain.lower())) l_get.SetLowerLimit(p_domain.lower(), false);
  if (std::isfinite(p_domain.upper())) l_get.SetUpperLimit(p_domain.upper(), false);
  switch (l_get.GetNumber()) {
    case CRhinoGet::cancel:
      return boost::none;
    case CRhinoGet::number:
      break;
    default:
      TW_FAIL();
  }
  double l_value = l_get.Number();
  if (!p_domain.contains(l_value, on::Tolerance::Absolute())) {
    hostkit::alert(L"Entered value is not in the specified domain.");
    return boost::none;
  }
  // Within the tolerance of the domain: onto it, as the solver takes values.
  p_domain.snap(l_value);
  return l_value;
}

// False leaves the variable as it was. Otherwise the value is assigned and its effect carried to
// the connected variables.
bool Checker::assignValue(DoubleVariablePtr const& p_variable, std::wstring const& p_name) {
  boost::optional<double> const l_value = askNumberInDomain(p_variable->domain(), p_name);
  if (!l_value) return false;
  p_variable->assign(*l_value);
  propagateOrEnd(*a_variables, p_variable);
  return true;
}

bool Checker::askDepth() { return assignValue(a_variables->a_target->y(), L"depth"); }

bool Checker::askLength() { return assignValue(a_variables->a_length, L"length"); }

// ---- AcuteChecker ----

namespace {

// L is the axis length, c the cosine, d the tangent length. In the shortest detour each leg
// reaches 2 * c * d along the axis and the run between them is 2 * d, with d left free at both
// ends. For L = 100, c = 0.5, d = 10: start [10, 50], target x [40, 80], length [40, 80], depth
// from about 17.3 to 52.
Checker::Domains acuteDomains(double L, double c, double d, double p_angle) {
  Checker::Domains l_domains;
  l_domains.a_start = closed(d, L - (4 * c + 3) * d);
  l_domains.a_targetX = closed((2 * c + 3) * d, L - (2 * c + 1) * d);
  l_domains.a_depth = closed(2 * d * std::sin(p_angle), std::tan(p_angle) * (L / 2 - 2 * d));
  l_domains.a_length = closed((2 * c + 1) * 2 * d, L - 2 * d);
  // (start - start + L) / 2 in interval arithmetic.
  interval_::Interval const l_start = l_domains.a_start;
  // Traced with the same numbers: [10, 50] minus itself is [-40, 40], plus 100 is [60, 140], and
  // half of that is the middle's range [30, 70].
  l_domains.a_middle = (l_start - l_start + L) / 2.;
  return l_domains;
}

// The legs are upright and take up no axis, so the depth has no upper limit. For L = 100 and d =
// 10: start [10, 70], target x [30, 90], length [20, 80].
Checker::Domains rightDomains(double L, double d) {
  Checker::Domains l_domains;
  l_domains.a_start = closed(d, L - 3 * d);
  l_domains.a_targetX = closed(3 * d, L - d);
  l_domains.a_depth = interval_::Interval(2 * d, HUGE_VAL);
  l_domains.a_length = closed(2 * d, L - 2 * d);
  interval_::Interval const l_start = l_domains.a_start;
  l_domains.a_middle = (l_start - l_start + L) / 2.;
  return l_domains;
}

}  // namespace

AcuteChecker::AcuteChecker(pipingStandard::elbow::Class const* p_class,
                           pick::XDomainLine const& p_axis, Variables& p_variables,
                           AngleEntry const& p_entry, double p_tangentLength,
                           deducedVariable::s<bool> const* p_pickMiddle)
    : Checker(p_class, p_axis, p_variables, p_entry, p_tangentLength, p_pickMiddle,
              acuteDomains(p_axis.a_line->length(), std::cos(p_entry.second), p_tangentLength,
                           p_entry.second)) {
  double const d = a_tangentLength, L = axisLength();
  Variables& v = p_variables;
  DCV const s(v.a_start), l(v.a_length);
  addHalfPlaneConstraint(-1., -a_cot, DCV(d - L), v.a_target);
  constraint::continuous::requireLess(s + l, DCV(L - d));
  // x - k - start is the run from B to C, which has to hold two tangents.
  addHalfPlaneConstraint(1., -a_cot, s + DCV(2 * d), v.a_target);
  // Bounds the depth by the length: length >= 2 * d + 2 * k.
  addHalfPlaneConstraint(0., -2 * a_cot, DCV(2 * d) - l, v.a_target);
}

void AcuteChecker::draw(on::PlaneThroughLine const& p_plane, pick::DisplayPipeline& p_pipeline) {
  on::domain2d::DomainPtr const l_region = a_variables->a_target->domain();
  if (auto const* const l_point = dynamic_cast<on::domain2d::Point const*>(l_region.get())) {
    p_pipeline.pipeline().DrawPoint(p_plane.on2dto3d(l_point->get_point()));
  } else if (auto const* const l_polygon =
                 dynamic_cast<on::domain2d::ConvexPolygon const*>(l_region.get())) {
    on::PlaneThroughLine const* const l_plane = &p_plane;
    for (on::Segment2d const& l_edge : l_polygon->get_segments())
      pick::drawPlaneSegment(l_plane, p_pipeline, l_edge.first, l_edge.second);
  }
}

// ---- RightChecker ----

RightChecker::RightChecker(pipingStandard::elbow::Class const* p_class,
                           pick::XDomainLine const& p_axis, Variables& p_variables,
                           double p_tangentLength, deducedVariable::s<bool> const* p_pickMiddle)
    : Checker(p_class, p_axis, p_variables, AngleEntry(90.f, std::acos(0.)), p_tangentLength,
              p_pickMiddle, rightDomains(p_axis.a_line->length(), p_tangentLength)) {
  // With cot 0 the legs add nothing along the axis, so these are the acute limits with k = 0.
  double const d = a_tangentLength, L = axisLength();
  Variables& v = p_variables;
  DCV const s(v.a_start), l(v.a_length);
  constraint::continuous::requireLess(s + l, DCV(L - d));
  addHalfPlaneConstraint(-1., 0., DCV(d - L), v.a_target);
  addHalfPlaneConstraint(1., 0., s + DCV(2 * d), v.a_target);
}

void RightChecker::draw(on::PlaneThroughLine const&, pick::DisplayPipeline&) {}

// ---- The factory and the feasibility tests ----

boost::shared_ptr<Checker> makeChecker(pipingStandard::elbow::Class const* p_class,
                                       nominalSize::Key const& p_key,
                                       pick::XDomainLine const& p_axis, Variables& p_variables,
                                       AngleEntry const& p_entry, double p_tangentLength,
                                       deducedVariable::s<bool> const* p_pickMiddle) {
  Variables& v = p_variables;
  constraint::continuous::Graph& l_graph = *v.a_graph;
  // The variables outlive the checker, so constraints of an earlier one would still bind them
  // under the new angle.
  for (constraint::continuous::Variable const* l_variable :
       {static_cast<Variable const*>(v.a_start.get()),
        static_cast<Variable const*>(v.a_target.get()),
        static_cast<Variable const*>(v.a_target->x().get()),
        static_cast<Variable const*>(v.a_target->y().get()),
        static_cast<Variable const*>(v.a_middle.get()),
        static_cast<Variable const*>(v.a_middle->x().get()),
        static_cast<Variable const*>(v.a_middleAtDepth.get()),
        static_cast<Variable const*>(v.a_length.get())})
    l_graph.removeConstraints(l_variable);
  double const L = p_axis.a_line->length();
  float const l_degrees = p_entry.first;
  if (l_degrees == 90.f) {
    double const d = p_class ? p_class->tangentLength(p_key, 0.) : p_tangentLength;
    // Too short an axis gives an empty pointer: with d = 10 a right-angled detour needs 40, and
    // the acute test below asks for 60 at 60 degrees. A length that is not a number fails as well.
    if (!(L >= 4 * d)) return boost::shared_ptr<Checker>();
    return boost::make_shared<RightChecker>(p_class, p_axis, v, d, p_pickMiddle);
  }
  if (l_degrees < 90.f) {
    double const d = p_tangentLength;
    if (!(L >= 4 * (std::cos(p_entry.second) + 1) * d)) return boost::shared_ptr<Checker>();
    return boost::make_shared<AcuteChecker>(p_class, p_axis, v, p_entry, d, p_pickMiddle);
  }
  if (l_degrees > 90.f) {
    hostkit::alert(L"Avoidance with obtuse angles is disabled.");
    return boost::shared_ptr<Checker>();
  }
  TW_FAIL();
}

// Applies the limits of the checkers, solved for whatever is assigned. An assigned start takes
// precedence over the middle.
bool isFeasible(double p_radians, bool p_right, double d, Variables const& p_variables, double L) {
  Variables const& v = p_variables;
  bool const l_hasLength = isSet(v.a_length);
  bool const l_hasDepth = isSet(v.a_target->y());
  bool const l_hasStart = isSet(v.a_start);
  bool const l_hasMiddle = !l_hasStart && isSet(v.a_middle->x());
  double const l = l_hasLength ? v.a_length->value() : 0.;
  double const h = l_hasDepth ? v.a_target->y()->value() : 0.;
  double const s = l_hasStart ? v.a_start->value() : 0.;
  double const m = l_hasMiddle ? v.a_middle->x()->value() : 0.;
  double const c = p_right ? 0. : std::cos(p_radians);
  double const l_sin = p_right ? 1. : std::sin(p_radians);
  double const l_cot = p_right || std::fabs(c) < g_cosineTolerance ? 0. : c / l_sin;
  // k: how far the inclined legs reach along the axis; D.x - A.x = l and D.x <= L - d.
  double const k = h * l_cot;
  double const l_minDepth = 2 * d * l_sin;
  if (l_hasLength) {
    if (l_hasDepth) {
      // The run left between B and C, l - 2 * k, has to hold two tangents.
      if (!(h >= l_minDepth && l >= 2 * d + 2 * k)) return false;
    } else if (!(l >= (2 * c + 1) * 2 * d)) {
      return false;
    }
    if (l_hasStart) return s >= d && L >= s + l + d;
    if (l_hasMiddle) return m >= l / 2 + d && L >= m + l / 2 + d;
    return L - l >= 2 * d;
  }
  if (l_hasDepth) {
    if (!(h >= l_minDepth)) return false;
    // The shortest detour at this depth is 2 * d + 2 * k long, with d left behind it. For s = 10,
    // d = 10 and k = 10 the axis needs 60.
    if (l_hasStart) return s >= d && L >= s + 3 * d + 2 * k;
    if (l_hasMiddle) return m >= 2 * d + k && L >= m + 2 * d + k;
    return L >= 4 * d + 2 * k;
  }
  // Depth and length are free, so the smallest depth counts, where k = 2 * c * d.
  if (l_hasStart) return s >= d && L - s >= (4 * c + 3) * d;
  if (l_hasMiddle) return m >= (c + 1) * 2 * d && L - m >= (c + 1) * 2 * d;
  return L >= (c + 1) * 4 * d;
}

// The tangent length depends on the angle, so it is asked for with the cosine of this one, 0 at
// exactly 90 degrees. Obtuse angles are refused, as in makeChecker.
bool isFeasible(AngleEntry const& p_entry, Variables const& p_variables,
                pipingStandard::elbow::Class const& p_class, nominalSize::Key const& p_key,
                double p_axisLength) {
  if (p_entry.first == 90.f)
    return isFeasible(p_entry.second, true, p_class.tangentLength(p_key, 0.), p_variables,
                      p_axisLength);
  if (p_entry.first > 90.f) return false;
  return isFeasible(p_entry.second, false, p_class.tangentLength(p_key, std::cos(p_entry.second)),
                    p_variables, p_axisLength);
}

}  // namespace avoidance
}  // namespace tw
