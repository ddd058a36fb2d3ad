/*
 * Works out where a straight pipe segment can join two pipes through one tapping on each, and
 * makes one snap tool per workable pair of tappings. makeBypassSnapTools tells parallel, meeting
 * and skew axes apart, and the builder for each case filters the pairs by angle, segment length
 * and room on the pipes. On a snap, project sets a point on both axes, complete settles the pair,
 * and set_points moves the two tappings, which draw then shows. project must run before complete,
 * which may read the parameters it leaves behind.
 */
#include "BypassSnapTool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <boost/make_shared.hpp>

#include "PipeSegmentDrawer.h"
#include "common/core/TW_error.h"
#include "interval_/Arithmetic.h"
#include "interval_/IntervalList.h"
#include "on/CommonPerpendicular.h"
#include "on/Line.h"
#include "on/Tolerance.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"
#include "pick/XDomainLine.h"
#include "tapping/Lengths.h"
#include "tapping/Tapping.h"

namespace tw {

namespace {

using interval_::IntervalList;
typedef boost::shared_ptr<tapping::Tapping> TappingPtr;

// The abscissae along the pipe's axis (from its first circle) where the tapping's point fits:
// its extent towards the axis start at least from the start, the other one from the end.
IntervalList domainOf(tapping::Tapping const& p_tapping, TappingByND const& p_byND) {
  tapping::Lengths const& l_lengths = p_tapping.lengths();
  bool const l_fromStart = p_tapping.pipeEnd() == p_byND.a_pipeEnd;
  double const l_before = l_fromStart ? l_lengths.L1() : l_lengths.L2();
  double const l_after = l_fromStart ? l_lengths.L2() : l_lengths.L1();
  double const l_length = p_byND.a_axis->length();
  // Without this test the bounds below could be reversed. With a length of 100, 10 needed before
  // and 20 after, the domain is [10, 80]; if the two needs add up to more than 100, nothing fits.
  if (l_before > l_length - l_after) return IntervalList();
  return IntervalList(interval_::Interval(l_before, l_length - l_after));
}

// The tapping stored under the angle, within the angle tolerance; none.
TappingPtr tappingNear(TappingsByAngle const& p_map, double p_angle) {
  double const l_tolerance = on::Tolerance::Angle();
  // The first match in map order wins. A null pointer stored under a matching angle is returned as
  // it is, so the caller's single null test covers both that and no match.
  for (auto const& l_entry : p_map)
    if (std::fabs(l_entry.first - p_angle) < l_tolerance) return l_entry.second;
  return TappingPtr();
}

// Only the outer bounds of the domain are kept, so a gap inside it would be lost; the callers
// assert that it is a single interval.
pick::XDomainLine lineOver(boost::shared_ptr<on::Line> const& p_axis,
                           IntervalList const& p_domain) {
  return pick::XDomainLine(p_axis, pick::XDomainLine::Interval(p_domain.lower(), p_domain.upper()));
}

// The tools that slide along a segment of each axis.
class SegmentsBypassST : public BypassSnapTool {
 public:
  SegmentsBypassST(hostkit::Doc& p_doc, TappingPtr const& p_first, TappingPtr const& p_second,
                   pick::XDomainLine const& p_firstLine, pick::XDomainLine const& p_secondLine)
      : BypassSnapTool(p_doc, p_first, p_second),
        a_lines(p_firstLine, p_secondLine),
        a_firstParameter(0),
        a_secondParameter(0) {}

  void attachTo(pick::PointPicker& p_picker) override {
    // One pointer serves both registrations, so the segments on the two axes lead back to the same
    // tool.
    pick::SnapToolPtr const l_self(this);
    p_picker.addSnapTool(a_lines.first.createSegment(), l_self);
    p_picker.addSnapTool(a_lines.second.createSegment(), l_self);
  }
  // Projects onto both axes and stores both results, though complete keeps only the nearer one. A
  // tie counts as the second axis being nearer.
  bool project(ON_3dPoint const& p_point) override {
    a_firstPoint = a_lines.first.closestPoint(p_point, &a_firstParameter);
    a_secondPoint = a_lines.second.closestPoint(p_point, &a_secondParameter);
    return a_firstPoint.DistanceTo(p_point) < a_secondPoint.DistanceTo(p_point);
  }
  // Keeps the point on the nearer axis and recomputes the other from it, replacing what project
  // stored there. Parameters are fractions of an axis length while mapAbscissa works in lengths:
  // 0.25 on an axis of length 200 goes in as 50, and the result is divided by the other axis's
  // length.
  void complete(bool p_firstIsNearer) override {
    on::Line const& l_first = *a_lines.first.a_line;
    on::Line const& l_second = *a_lines.second.a_line;
    if (p_firstIsNearer) {
      double const l_x1 = a_firstParameter * l_first.length();
      a_secondParameter = mapAbscissa(true, l_x1) / l_second.length();
      a_secondPoint = l_second.pointAt(a_secondParameter);
    } else {
      double const l_x2 = a_secondParameter * l_second.length();
      a_firstParameter = mapAbscissa(false, l_x2) / l_first.length();
      a_firstPoint = l_first.pointAt(a_firstParameter);
    }
  }
  // The abscissa on the other axis that matches one on this axis.
  virtual double mapAbscissa(bool p_fromFirst, double const& p_abscissa) const = 0;

  std::pair<pick::XDomainLine, pick::XDomainLine> a_lines;
  double a_firstParameter;
  double a_secondParameter;
};

class ParallelBypassST : public SegmentsBypassST {
 public:
  ParallelBypassST(hostkit::Doc& p_doc, TappingPtr const& p_first, TappingPtr const& p_second,
                   pick::XDomainLine const& p_firstLine, pick::XDomainLine const& p_secondLine,
                   double p_K, double p_d)
      : SegmentsBypassST(p_doc, p_first, p_second, p_firstLine, p_secondLine), a_K(p_K), a_d(p_d) {}
  // The two directions are inverses because a_d is 1 or -1. With a_d = -1 and a_K = -30, abscissa
  // 10 maps to 20, and 20 maps back to 10.
  double mapAbscissa(bool p_fromFirst, double const& p_x) const override {
    return p_fromFirst ? a_d * (p_x + a_K) : a_d * p_x - a_K;
  }
  double a_K;
  double a_d;
};

class SecantBypassST : public SegmentsBypassST {
 public:
  SecantBypassST(hostkit::Doc& p_doc, TappingPtr const& p_first, TappingPtr const& p_second,
                 pick::XDomainLine const& p_firstLine, pick::XDomainLine const& p_secondLine,
                 double p_u, double p_o, double p_s1, double p_s2)
      : SegmentsBypassST(p_doc, p_first, p_second, p_firstLine, p_secondLine),
        a_u(p_u),
        a_o(p_o),
        a_w0(p_s1 * p_u - p_s2 * p_o) {}
  // Both forms solve a_u * (x1 - s1) = a_o * (x2 - s2), where s1 and s2 are the abscissae of the
  // axes' meeting point; a_w0 gathers the constant terms. With a_u = 1, a_o = 2 and s1 = s2 = 10,
  // x1 = 14 gives x2 = 12. Neither divisor may be zero, which makeSecantBypasses ensures before it
  // builds the tool.
  double mapAbscissa(bool p_fromFirst, double const& p_x) const override {
    return p_fromFirst ? (a_u * p_x - a_w0) / a_o : (a_o * p_x + a_w0) / a_u;
  }
  double a_u;
  double a_o;
  double a_w0;
};

// Skew axes: one position, placed at once.
class NonCoplanarBypassST : public BypassSnapTool {
 public:
  NonCoplanarBypassST(hostkit::Doc& p_doc, TappingPtr const& p_first, TappingPtr const& p_second,
                      ON_3dPoint const& p_q1, ON_3dPoint const& p_q2)
      : BypassSnapTool(p_doc, p_first, p_second) {
    a_firstPoint = p_q1;
    a_secondPoint = p_q2;
    // The position never changes after this, so the tappings are placed at construction; a later
    // snap just sets the same two points again.
    a_bypass->set_points(p_q1, p_q2);
  }
  void attachTo(pick::PointPicker& p_picker) override {
    pick::SnapToolPtr const l_self(this);
    p_picker.addSnapTool(a_firstPoint, l_self);
    p_picker.addSnapTool(a_secondPoint, l_self);
  }
  bool project(ON_3dPoint const&) override { return true; }
  void complete(bool) override {}
};

// Holds references only, so it must not outlive the two TappingByND objects and their axes.
struct Pipes {
  TappingByND& a_first;
  TappingByND& a_second;
  TappingsByAngle const& a_firstMap;
  TappingsByAngle const& a_secondMap;
  on::Line const& a_A1;
  on::Line const& a_A2;
};

void makeParallelBypasses(hostkit::Doc& p_doc, Pipes const& p, std::list<BypassSnapTool*>& p_out) {
  ON_3dVector const& l_t1 = p.a_A1.tangent();
  ON_3dVector const& l_t2 = p.a_A2.tangent();
  // 1 when the axes run the same way, -1 when they run in opposite ways. It converts abscissae and
  // angles from one pipe's direction to the other's.
  double const l_d = l_t1 * l_t2 > 0 ? 1.0 : -1.0;
  double const l_c = p.a_A1.distanceTo(p.a_A2.from(), true);
  double const l_V = (p.a_A2.from() - p.a_A1.from()) * l_t1;
  for (auto const& l_entry : p.a_firstMap) {
    TappingPtr const& l_T1 = l_entry.second;
    if (!l_T1) continue;
    double const l_h = l_entry.first;
    // The segment meets parallel axes at supplementary angles when they run the same way, and at
    // equal angles otherwise: 60 degrees on the first pipe needs 120 or 60 on the second.
    TappingPtr const l_T2 = tappingNear(p.a_secondMap, l_d > 0 ? ON_PI - l_h : l_h);
    if (!l_T2) continue;
    // The segment is the hypotenuse over the gap between the axes: a gap of 100 at 30 degrees
    // gives 200. It must be longer than both tappings' L together, or they would overlap.
    double const l_segment = l_c / std::sin(l_h);
    if (!(l_segment > l_T1->lengths().L() + l_T2->lengths().L())) continue;
    IntervalList l_D1 = domainOf(*l_T1, p.a_first);
    IntervalList l_D2 = domainOf(*l_T2, p.a_second);
    if (l_D1.empty() || l_D2.empty()) continue;
    // clang-format off
    TW_ASSERT(p.a_A2.length() >= on::Tolerance::Absolute());
    // clang-format on
    double const l_K = l_c * std::cos(l_h) / std::sin(l_h) - l_V;
    // A position on the first axis must also land in the second domain, so that domain is brought
    // back through x1 = d * x2 - K. With d = 1, K = 5, first domain [10, 80] and second [10, 60],
    // the second becomes [5, 55] and the overlap is [10, 55], which is [15, 60] on the second
    // axis.
    IntervalList l_domain_x1 = interval_::intersection(l_D1, l_d * l_D2 - l_K);
    if (l_domain_x1.empty()) continue;
    IntervalList const l_domain_x2 = l_d * (l_domain_x1 + l_K);
    // clang-format off
    TW_ASSERT(l_domain_x1.size() == 1);
    TW_ASSERT(l_domain_x2.size() == 1);
    // clang-format on
    p_out.push_back(new ParallelBypassST(p_doc, l_T1, l_T2, lineOver(p.a_first.a_axis, l_domain_x1),
                                         lineOver(p.a_second.a_axis, l_domain_x2), l_K, l_d));
  }
}

void makeSecantBypasses(hostkit::Doc& p_doc, Pipes const& p, on::CommonPerpendicular const& p_cp,
                        std::list<BypassSnapTool*>& p_out) {
  double const l_x = p.a_A1.tangent() * p.a_A2.tangent();
  // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos would
  // return NaN, hence the clamp.
  double const l_theta = std::acos(std::max(-1.0, std::min(1.0, l_x)));
  // The squared sine of the angle between the axes. It is used as a divisor below, so this
  // function must not be called for parallel axes.
  double const l_b = 1 - l_x * l_x;
  double const l_s1 = p_cp.h1();
  double const l_s2 = p_cp.h2();
  double const l_tolerance = on::Tolerance::Angle();
  auto const l_near = [l_tolerance](double a, double b) { return std::fabs(a - b) < l_tolerance; };
  for (auto const& l_first : p.a_firstMap) {
    if (!l_first.second) continue;
    for (auto const& l_second : p.a_secondMap) {
      if (!l_second.second) continue;
      double const l_h1 = l_first.first;
      double const l_h2 = l_second.first;
      // The meeting point and the two tappings form a triangle whose angles must add up to a half
      // turn. The four tests cover the tappings lying before or after the meeting point on each
      // axis. For perpendicular axes, 45 and 45 degrees pass the second test (90) and 135 and 135
      // pass the fourth (270).
      if (!(l_near(l_h2 - l_h1, ON_PI - l_theta) || l_near(l_h2 + l_h1, ON_PI - l_theta) ||
            l_near(l_h1 - l_h2, ON_PI - l_theta) || l_near(l_h1 + l_h2, ON_PI + l_theta)))
        continue;
      double const l_o = std::cos(l_h2) * l_x + std::cos(l_h1);
      double const l_u = std::cos(l_h1) * l_x + std::cos(l_h2);
      // A tapping along the other axis: no segment joins them.
      if (std::fabs(l_o) < ON_ZERO_TOLERANCE || std::fabs(l_u) < ON_ZERO_TOLERANCE) continue;
      // From here the domains are measured from the meeting point, so a negative value lies before
      // it on the axis.
      IntervalList const l_D1 = domainOf(*l_first.second, p.a_first) - l_s1;
      IntervalList const l_D2 = domainOf(*l_second.second, p.a_second) - l_s2;
      if (l_D1.empty() || l_D2.empty()) continue;
      // A segment of length Z puts the tappings at -o * Z / b and -u * Z / b from the meeting
      // point. Inverting this turns each domain into a range of segment lengths, and only lengths
      // allowed by both pipes remain. With perpendicular axes and both angles at 45 degrees, [-80,
      // -20] on the first axis becomes about [28.3, 113.1].
      IntervalList l_Z = interval_::intersection((-l_b / l_o) * l_D1, (-l_b / l_u) * l_D2);
      if (l_Z.empty()) continue;
      // Drops segments too short to hold both tappings. Negative lengths, which stand for tappings
      // facing away from each other, go with them.
      l_Z.cutBelow(l_first.second->lengths().L() + l_second.second->lengths().L());
      if (l_Z.empty()) continue;
      // Converts the remaining lengths back to offsets from the meeting point; the abscissae of
      // that point are added again when the lines are built.
      IntervalList const l_domainX1 = (-l_o / l_b) * l_Z;
      IntervalList const l_domainX2 = (-l_u / l_b) * l_Z;
      // clang-format off
      TW_ASSERT(l_domainX1.size() == 1);
      TW_ASSERT(l_domainX2.size() == 1);
      // clang-format on
      p_out.push_back(new SecantBypassST(
          p_doc, l_first.second, l_second.second, lineOver(p.a_first.a_axis, l_s1 + l_domainX1),
          lineOver(p.a_second.a_axis, l_s2 + l_domainX2), l_u, l_o, l_s1, l_s2));
    }
  }
}

void makeNonCoplanarBypasses(hostkit::Doc& p_doc, Pipes const& p,
                             on::CommonPerpendicular const& p_cp,
                             std::list<BypassSnapTool*>& p_out) {
  ON_3dVector const& l_t1 = p.a_A1.tangent();
  ON_3dVector const& l_t2 = p.a_A2.tangent();
  double const l_x = l_t1 * l_t2;
  double const l_b = 1 - l_x * l_x;
  double const l_c = std::sqrt(l_b);
  double const l_w = p_cp.length();
  for (auto const& l_first : p.a_firstMap) {
    TappingPtr const& l_T1 = l_first.second;
    if (!l_T1) continue;
    for (auto const& l_second : p.a_secondMap) {
      TappingPtr const& l_T2 = l_second.second;
      if (!l_T2) continue;
      double const l_e = std::cos(l_first.first);
      double const l_m = std::cos(l_second.first);
      double const l_q = l_b - l_e * l_e - l_m * l_m - 2 * l_x * l_e * l_m;
      // l_q / l_b is the squared share of the segment's direction that runs across the gap between
      // the axes. At zero or below, no segment with these two angles can cross it, and the square
      // roots and divisions that follow would fail.
      if (!(l_q > on::Tolerance::Angle())) continue;
      // For perpendicular axes 100 apart, two right angles give l_q = 1 and a length of 100; two
      // angles of 60 degrees give l_q = 0.5 and about 141.4.
      double const l_length = l_w * l_c / std::sqrt(l_q);
      if (!(l_length >= l_T1->lengths().L() + l_T2->lengths().L())) continue;
      double const l_y1 = -l_w * (l_e * l_x + l_m) / (l_c * std::sqrt(l_q));
      double const l_y2 = -l_w * (l_m * l_x + l_e) / (l_c * std::sqrt(l_q));
      IntervalList const l_D1 = domainOf(*l_T1, p.a_first);
      IntervalList const l_D2 = domainOf(*l_T2, p.a_second);
      if (l_D1.empty() || l_D2.empty() || !l_D1.contains(p_cp.h1() + l_y1, 0) ||
          !l_D2.contains(p_cp.h2() + l_y2, 0))
        continue;
      p_out.push_back(new NonCoplanarBypassST(p_doc, l_T1, l_T2, p_cp.H1() + l_y1 * l_t1,
                                              p_cp.H2() + l_y2 * l_t2));
    }
  }
}

}  // namespace

void BypassSnapTool::Bypass::set_points(ON_3dPoint const& p_first, ON_3dPoint const& p_second) {
  first->setPoint(p_first);
  second->setPoint(p_second);
  // Each tapping faces the other, so the second takes the opposite direction.
  ON_3dVector const l_direction = (p_second - p_first).UnitVector();
  first->setOrientation(l_direction);
  second->setOrientation(-l_direction);
}

BypassSnapTool::BypassSnapTool(hostkit::Doc& p_doc, TappingPtr const& p_first,
                               TappingPtr const& p_second)
    : a_doc(p_doc),
      a_bypass(boost::make_shared<Bypass>(p_first, p_second)),
      a_firstPoint(ON_3dPoint::UnsetPoint),
      a_secondPoint(ON_3dPoint::UnsetPoint) {}

BypassSnapTool::~BypassSnapTool() = default;

// Every snap recomputes both points before the tappings move. Until the first one, a tool that
// slides along the axes still has unset points.
void BypassSnapTool::onSnap(ON_3dPoint const& p_point) {
  TW_ASSERT(a_bypass);
  complete(project(p_point));
  a_bypass->set_points(a_firstPoint, a_secondPoint);
}

void BypassSnapTool::draw(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  TW_ASSERT(a_bypass);
  a_bypass->first->draw(p_pipeline);
  a_bypass->second->draw(p_pipeline);
  nominalSize::Circle const& l_from = a_bypass->first->circle();
  ON_3dPoint const& l_to = a_bypass->second->circle().center();
  ON_3dVector const l_gap = l_to - l_from.center();
  // Skips the pipe when the two centres coincide, as there is no segment to draw between them.
  if (std::fabs(l_gap.x) > ON_ZERO_TOLERANCE || std::fabs(l_gap.y) > ON_ZERO_TOLERANCE ||
      std::fabs(l_gap.z) > ON_ZERO_TOLERANCE)
    PipeSegmentDrawer(p_pipeline, l_from.a_nd).draw(l_from.center(), l_to);
}

// The tools are created with new and returned as raw pointers; nothing here deletes them, and
// attachTo wraps them in a SnapToolPtr. The list is empty when no pair of tappings fits.
std::list<BypassSnapTool*> makeBypassSnapTools(hostkit::Doc& p_doc, TappingByND& p_first,
                                               TappingByND& p_second,
                                               nominalSize::Key const& p_key) {
  // The branch takes the smallest of the three sizes, so it is never larger than either main pipe.
  nominalSize::Key const l_branch = std::min({p_key, p_first.a_mainND, p_second.a_mainND});
  on::Line const& l_A1 = *p_first.a_axis;
  on::Line const& l_A2 = *p_second.a_axis;
  Pipes const l_pipes{p_first, p_second, p_first.get(l_branch), p_second.get(l_branch), l_A1, l_A2};
  std::list<BypassSnapTool*> l_tools;
  ON_3dVector const& l_t1 = l_A1.tangent();
  ON_3dVector const& l_t2 = l_A2.tangent();
  // IsParallelTo gives 1 or -1 for parallel and opposite directions, and both belong here. This
  // case must be settled first: the other two builders divide by values that vanish when the axes
  // are parallel.
  if (l_t1.IsParallelTo(l_t2, on::Tolerance::Angle()) != 0) {
    makeParallelBypasses(p_doc, l_pipes, l_tools);
    return l_tools;
  }
  on::CommonPerpendicular const l_cp(l_A1.from(), l_t1, l_A2.from(), l_t2);
  // A common perpendicular of negligible length means that the axes meet, so the problem is flat
  // and the tappings can slide; otherwise each pair of angles has a single position.
  if (l_cp.isTiny(on::Tolerance::Absolute()))
    makeSecantBypasses(p_doc, l_pipes, l_cp, l_tools);
  else
    makeNonCoplanarBypasses(p_doc, l_pipes, l_cp, l_tools);
  return l_tools;
}

}  // namespace tw
