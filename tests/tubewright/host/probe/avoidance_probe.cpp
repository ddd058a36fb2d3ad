// The probe's avoidance checks, on the real solver:
//   TWP_AvoidanceCheckers "table"      the checkers' domains and points of the listed cases, one
//                                      line each
//   TWP_AvoidanceCheckers "ask"        four numbers asked within [0, 1] u [2, 3], each printed
//                                      as taken ("none" when refused or cancelled)
//   TWP_AvoidanceCheckers "depth" X    a typed depth on a 90 degree checker
//   TWP_AvoidanceCheckers "seeded" N   the closed feasibility formulas against the posted
//                                      constraints over N seeded cases
#include <cmath>
#include <random>
#include <sstream>

#include "avoidance/Checker.h"
#include "common/core/TW_error.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/SemiLine.h"
#include "pick/XDomainLine.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

using tw::avoidance::AngleEntry;
using tw::avoidance::Variables;

double const g_pi = 3.141592653589793;

// Joins the intervals in list order with single spaces, so [0, 1] and [2, 3] come out as "[0, 1]
// [2, 3]". An empty list gives an empty string. Only the upper bound is tested for infinity and
// written as "inf".
std::string domainText(interval_::IntervalList const& p) {
  std::string l_text;
  for (interval_::Interval const& l_i : p) {
    if (!l_text.empty()) l_text += " ";
    l_text += "[" + text(l_i.lower()) + ", " +
              (std::isinf(l_i.upper()) ? "inf" : text(l_i.upper())) + "]";
  }
  return l_text;
}

// Reads the domains as they stand at the time of the call, so call it after the checker has been
// made or a value assigned.
std::string domains(Variables const& v) {
  return "s " + domainText(v.a_start->domain()) + " x " + domainText(v.a_target->x()->domain()) +
         " h " + domainText(v.a_target->y()->domain()) + " l " + domainText(v.a_length->domain()) +
         " m " + domainText(v.a_middle->x()->domain());
}

std::string pointText(ON_2dPoint const& p) { return text(p.x) + "," + text(p.y); }

// Tells the shape of the target's region by trying the concrete types in turn. A null region means
// that no position is left for C; any type other than a point or a half-line is reported as
// "region".
std::string regionKind(Variables const& v) {
  on::domain2d::DomainPtr const l_region = v.a_target->domain();
  if (!l_region) return "empty";
  if (dynamic_cast<on::domain2d::Point const*>(l_region.get())) return "point";
  if (dynamic_cast<on::domain2d::SemiLine const*>(l_region.get())) return "half-line";
  return "region";
}

// One detour problem on a straight axis of length L along x from the origin. The checker is handed
// the address of a_middle and its results are read back from a_variables, so the case is declared
// before its checker and must outlive it.
struct Case {
  explicit Case(double L) : a_axis(ON_3dPoint(0, 0, 0), ON_3dPoint(L, 0, 0)) {}
  boost::shared_ptr<tw::avoidance::Checker> make(AngleEntry const& p_entry, double d) {
    return tw::avoidance::makeChecker(nullptr, nominalSize::Key(), a_axis, a_variables, p_entry, d,
                                      &a_middle);
  }
  pick::XDomainLine a_axis;
  Variables a_variables;
  deducedVariable::s<bool> a_middle{false};
};

// Gives both forms of one angle, the float in degrees and the double in radians: 60 becomes 60 and
// about 1.0472.
AngleEntry entryOf(double p_degrees) {
  return AngleEntry(static_cast<float>(p_degrees), p_degrees * g_pi / 180);
}

void table() {
  double const d = 100;
  {
    // L is 400 here. The pointer that make returns is only tested and then dropped; the domains
    // are read afterwards from the case's own variables.
    Case l_case(4 * d);
    bool const l_made = static_cast<bool>(l_case.make(entryOf(90), d));
    print("right on 4d: " + std::string(l_made ? domains(l_case.a_variables) : "none"));
  }
  {
    double const c = std::cos(g_pi / 3);
    // With c = cos 60 = 0.5 and d = 100 the axis is about 600 long.
    Case l_case(4 * (c + 1) * d);
    bool const l_made = static_cast<bool>(l_case.make(entryOf(60), d));
    print("60 on 4(c+1)d: " +
          std::string(l_made ? domains(l_case.a_variables) + " C " + regionKind(l_case.a_variables)
                             : "none"));
    // The same angle on an axis shorter by 1e-6, which shows whether so small a difference decides
    // if a checker is made. It needs a case of its own, since the first one's variables have
    // already been through make.
    Case l_short(4 * (c + 1) * d - 1e-6);
    print("60 shorter: " + std::string(l_short.make(entryOf(60), d) ? "made" : "none"));
  }
  {
    Case l_case(10 * d);
    // Built directly instead of through entryOf, because the two forms differ on purpose: the
    // radians have a cosine of about 1e-11, well under 2^-32 (about 2.3e-10), while the degrees
    // say 89.99.
    boost::shared_ptr<tw::avoidance::Checker> const l_checker =
        l_case.make(AngleEntry(89.99f, g_pi / 2 - 1e-11), d);
    l_checker->assignReference(ON_3dPoint(300, 0, 0));
    ON_2dPoint l_target(600, 250);
    l_checker->setTarget(l_target);
    std::array<ON_2dPoint, 4> const l_bends = l_checker->bendPoints();
    print("cos within 2^-32 of 0: cot " + text(l_checker->a_cot) + " A " + pointText(l_bends[0]) +
          " B " + pointText(l_bends[1]) + " B above A " +
          (l_bends[1].x == l_bends[0].x ? "yes" : "no"));
  }
  {
    Case l_case(10 * d);
    print("120: " + std::string(l_case.make(entryOf(120), d) ? "made" : "none"));
  }
  {
    // C.x pinned by the reference at s = L - 3d, the depth free.
    double const L = 10 * d;
    Case l_case(L);
    boost::shared_ptr<tw::avoidance::Checker> const l_checker = l_case.make(entryOf(90), d);
    // The start lies at 1000 - 300 = 700. The domains in the line below are read after this call,
    // so they show its effect.
    l_checker->assignReference(ON_3dPoint(L - 3 * d, 0, 0));
    Variables const& v = l_case.a_variables;
    std::string l_line =
        "right at s = L - 3d: x " + domainText(v.a_target->x()->domain()) + " C " + regionKind(v);
    // By the rule used in posted(), the least depth at 90 degrees is 2 * 100 * sin 90 = 200, so
    // the first point lies deeper than that and the second, at 50, is too shallow.
    for (ON_2dPoint l_point : {ON_2dPoint(100, 500), ON_2dPoint(100, 50)}) {
      l_line += " " + pointText(l_point) + " -> ";
      // The point is written to the line before and after this call, so the output shows whether
      // setTarget moved it.
      l_checker->setTarget(l_point);
      l_line += pointText(l_point);
    }
    print(l_line);
  }
}

void ask() {
  interval_::IntervalList l_domain(interval_::Interval(0, 1));
  l_domain.push_back(interval_::Interval(2, 3));
  for (int i = 0; i < 4; ++i) {
    // The test below asks whether a value is present, not whether it is nonzero, so a typed 0
    // prints "taken 0".
    boost::optional<double> const l_value =
        tw::avoidance::Checker::askNumberInDomain(l_domain, L"length");
    print(l_value ? "taken " + text(*l_value) : std::string("none"));
  }
}

void depth() {
  Case l_case(1000);
  boost::shared_ptr<tw::avoidance::Checker> const l_checker = l_case.make(entryOf(90), 100);
  // The domain of the depth is printed whether or not a depth was assigned, so the two outcomes
  // can be compared.
  bool const l_assigned = l_checker->askDepth();
  Variables const& v = l_case.a_variables;
  print(std::string(l_assigned ? "assigned " : "free ") + domainText(v.a_target->y()->domain()));
}

// The assigned values of one seeded case.
struct Seed {
  // The values l, h, s and m are drawn for every case, but count only when hasL, hasH or reference
  // selects them. The start and the middle are never both assigned.
  double d, L, degrees, l, h, s, m;
  bool hasL, hasH;
  int reference;  // 0 none, 1 s, 2 m
};

void assign(Variables& v, Seed const& p) {
  if (p.hasL) v.a_length->assign(p.l);
  if (p.hasH) v.a_target->y()->assign(p.h);
  if (p.reference == 1) v.a_start->assign(p.s);
  if (p.reference == 2) v.a_middle->x()->assign(p.m);
}

// Takes d apart from the seed so that seeded() can repeat the question with a slightly different
// d. The comparison with 90 is exact, which works because the angles are literals from a table and
// not computed.
bool closedForm(Seed const& p, double d) {
  Variables v;
  assign(v, p);
  return tw::avoidance::isFeasible(p.degrees * g_pi / 180, p.degrees == 90, d, v, p.L);
}

// The detour is possible: the checker is made, nothing is violated, C has a region, an assigned
// depth is not below the angle's least one (a rule of the depth domain alone) and an assigned
// start is not below d (posted through m and l, which propagation over intervals does not
// combine).
bool posted(Seed const& p) {
  Case l_case(p.L);
  // The values go in before the checker is made, so make meets them as fixed and a contradiction
  // shows up as a null checker or an exception.
  assign(l_case.a_variables, p);
  try {
    if (!l_case.make(entryOf(p.degrees), p.d)) return false;
  } catch (constraint::ConstraintViolation const&) {
    // A violated constraint is an ordinary "not feasible" answer here, not a failure of the probe.
    return false;
  } catch (TW_error::TW_Exception const&) {
    return false;
  }
  // For 30 degrees and d = 50 the least depth is 2 * 50 * 0.5 = 50, so an assigned depth of 40 is
  // refused.
  if (p.hasH && p.h < 2 * p.d * std::sin(p.degrees * g_pi / 180)) return false;
  if (p.reference == 1 && p.s < p.d) return false;
  return static_cast<bool>(l_case.a_variables.a_target->domain());
}

void seeded(int p_count) {
  // The fixed seed repeats the same cases on each run with the same standard library, so a
  // reported case number can be found again.
  std::mt19937 l_random(20261217);
  std::uniform_real_distribution<double> l_unit(0., 1.);
  double const l_angles[] = {15, 22.5, 30, 45, 60, 75, 90};
  int l_robust = 0, l_agree = 0, l_feasible = 0;
  std::vector<std::string> l_disagreements;
  for (int i = 0; i < p_count; ++i) {
    Seed p{};
    // The order and number of draws define the cases: adding, removing or moving one changes all
    // that follow. Here d lies between 20 and 100 and L between 2d and 14d, so d = 50 gives an
    // axis of 100 to 700.
    p.d = 20 + 80 * l_unit(l_random);
    p.L = p.d * (2 + 12 * l_unit(l_random));
    p.degrees = l_angles[l_random() % 7];
    p.hasL = l_random() % 2;
    p.hasH = l_random() % 2;
    p.reference = static_cast<int>(l_random() % 3);
    p.l = p.L * l_unit(l_random);
    p.h = p.L / 2 * l_unit(l_random);
    p.s = p.L * l_unit(l_random);
    p.m = p.L * l_unit(l_random);
    bool const l_closed = closedForm(p, p.d);
    // Cases at a bound within rounding are left out.
    if (closedForm(p, p.d * (1 + 1e-6)) != l_closed || closedForm(p, p.d * (1 - 1e-6)) != l_closed)
      continue;
    // Counts only the cases whose closed answer stays the same when d moves by a millionth either
    // way, so this total can be below the requested number.
    ++l_robust;
    bool const l_posted = posted(p);
    // Counted from the posted answer, agreeing or not. It shows how much of the agreement could
    // rest on infeasible cases alone.
    if (l_posted) ++l_feasible;
    if (l_posted == l_closed) {
      ++l_agree;
    } else if (l_disagreements.size() < 5) {
      // Only the first five disagreements are described, with just the values that were assigned;
      // the full number is the robust count minus the agreeing one.
      std::ostringstream l_text;
      l_text << "case " << i << " angle " << p.degrees << " d " << p.d << " L " << p.L;
      if (p.hasL) l_text << " l " << p.l;
      if (p.hasH) l_text << " h " << p.h;
      if (p.reference == 1) l_text << " s " << p.s;
      if (p.reference == 2) l_text << " m " << p.m;
      l_text << ": closed " << l_closed << " posted " << l_posted;
      l_disagreements.push_back(l_text.str());
    }
  }
  for (std::string const& l_line : l_disagreements) print(l_line);
  print("seeded " + std::to_string(l_robust) + " agree " + std::to_string(l_agree) + " feasible " +
        std::to_string(l_feasible));
}

struct AvoidanceCheckersCommand : PipingCommand {
  AvoidanceCheckersCommand() : PipingCommand(L"TWP_AvoidanceCheckers", 0) {}
  ON_UUID CommandUUID() override { return commandId(0x58, 1); }
  // The name of the check is read first; "seeded" then reads its count from the same input, so a
  // script must give them in that order.
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_what = getString();
    if (l_what == L"table")
      table();
    else if (l_what == L"ask")
      ask();
    else if (l_what == L"depth")
      depth();
    else if (l_what == L"seeded")
      seeded(getInt());
    else
      throw std::runtime_error("unknown check");
  }
} g_avoidanceCheckers;

}  // namespace
}  // namespace piping_probe
