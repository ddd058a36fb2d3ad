/*
 * Wraps a host line and adds a unit tangent and a length that are worked out on demand and cached.
 * The abscissa methods measure real lengths along that tangent, while the parameter methods pass
 * the host's 0 to 1 scale through. Any change of the end points must therefore also replace the
 * cache, as assignment and swap do.
 */
#include "on/Line.h"

#include <map>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"

namespace on {

Line::Line() : a_line(new ON_Line()), a_computed(std::make_shared<Computed>()) {}

Line::Line(ON_3dPoint const& p_from, ON_3dPoint const& p_to)
    : a_line(new ON_Line(p_from, p_to)), a_computed(std::make_shared<Computed>()) {}

Line::Line(Line const& p_other)
    : a_line(new ON_Line(*p_other.a_line)), a_computed(std::make_shared<Computed>()) {
  a_computed->a_tangent = p_other.a_computed->a_tangent;
}

Line& Line::operator=(Line const& p_other) {
  if (this == &p_other) return *this;
  *a_line = *p_other.a_line;
  // A new cache replaces the old one, so references obtained earlier from tangent() or length()
  // must not be used after an assignment.
  a_computed = std::make_shared<Computed>();
  a_computed->a_tangent = p_other.a_computed->a_tangent;
  return *this;
}

Line::~Line() = default;

// The map sorts the points by abscissa, so its first and last entries are the extremes: abscissae
// 0, 1, -2 and 5 give a line from the third point to the fourth. If the first two points coincide,
// the reference tangent is null, all abscissae are 0 and both ends are the first point.
Line Line::Create(std::list<ON_3dPoint> const& p_points,
                  std::list<ON_3dPoint>::const_iterator* p_first,
                  std::list<ON_3dPoint>::const_iterator* p_last) {
  bool const l_found = p_points.size() >= 2;
  TW_ASSERT(l_found);
  auto l_second = p_points.begin();
  ++l_second;
  Line const l_reference(p_points.front(), *l_second);
  std::map<double, std::list<ON_3dPoint>::const_iterator> l_byAbscissa;
  for (auto l_it = p_points.begin(); l_it != p_points.end(); ++l_it)
    l_byAbscissa.emplace(l_reference.abscissa(*l_it), l_it);  // an equal key keeps the earlier
  auto const l_from = l_byAbscissa.begin()->second;
  auto const l_to = l_byAbscissa.rbegin()->second;
  // These iterators point into the caller's list and depend on its lifetime.
  if (p_first) *p_first = l_from;
  if (p_last) *p_last = l_to;
  return Line(*l_from, *l_to);
}

ON_3dPoint const& Line::from() const { return a_line->from; }

ON_3dPoint const& Line::to() const { return a_line->to; }

ON_Line const& Line::get_impl() const { return *a_line; }

ON_3dVector const& Line::tangent() const {
  TW_ASSERT(a_computed);
  if (!a_computed->a_tangent) {
    ON_3dVector l_tangent = a_line->to - a_line->from;
    l_tangent.Unitize();  // a null direction stays null
    a_computed->a_tangent = l_tangent;
  }
  return *a_computed->a_tangent;
}

double const& Line::length() const {
  TW_ASSERT(a_computed);
  if (!a_computed->a_length) a_computed->a_length = a_line->Length();
  return *a_computed->a_length;
}

// A length, not a parameter: on the line from (0,0,0) to (10,0,0), the point (3,4,0) has abscissa
// 3 but t = 0.3.
double Line::abscissa(ON_3dPoint const& p_point) const { return tangent() * (p_point - from()); }

ON_3dPoint Line::fromAbscissa(double p_abscissa) const { return from() + p_abscissa * tangent(); }

ON_3dPoint Line::pointAt(double p_t) const { return a_line->PointAt(p_t); }

Line Line::lineAt(double p_t1, double p_t2) const { return Line(pointAt(p_t1), pointAt(p_t2)); }

ON_3dPoint Line::project(ON_3dPoint const& p_point) const {
  return a_line->ClosestPointTo(p_point);
}

ON_3dPoint Line::project(ON_3dPoint const& p_point, double* p_t) const {
  // The null check comes first, so a missing p_t fails the assertion without reaching the host.
  bool const l_status = p_t != nullptr && a_line->ClosestPointTo(p_point, p_t);
  TW_ASSERT(l_status);
  return pointAt(*p_t);
}

ON_3dPoint Line::closestPointOn(ON_3dPoint const& p_point, double* p_t, bool p_unbounded) const {
  double l_t = 0.;
  if (!(a_line->from == a_line->to)) {
    bool const l_status = a_line->ClosestPointTo(p_point, &l_t);
    TW_ASSERT(l_status);
    // Clamping precedes the write to p_t, so the caller receives the parameter of the returned
    // point: 1.4 is reported as 1.
    if (!p_unbounded) l_t = l_t < 0. ? 0. : (l_t > 1. ? 1. : l_t);
  }
  if (p_t) *p_t = l_t;
  return pointAt(l_t);
}

double Line::distanceTo(ON_3dPoint const& p_point, bool p_unbounded) const {
  if (p_unbounded) return a_line->DistanceTo(p_point);
  // This goes through the virtual closestPointOn, so an override also changes the bounded
  // distance; the unbounded case does not use it.
  return p_point.DistanceTo(closestPointOn(p_point, nullptr, false));
}

bool Line::contains(ON_3dPoint const& p_point) const {
  // The test is angular, so the sideways offset it accepts grows with the distance from the start:
  // a tolerance of 0.01 allows about 1 at distance 100. Points beyond either end can pass.
  return (p_point - from()).IsParallelTo(tangent(), Tolerance::Angle()) != 0;
}

void Line::swap() {
  a_line->Reverse();
  // The cached tangent points the old way after the reversal and must go.
  a_computed = std::make_shared<Computed>();
}

bool Line::operator==(Line const& p_other) const {
  return from() == p_other.from() && to() == p_other.to();
}

}  // namespace on
