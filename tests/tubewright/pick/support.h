/*
 * Builds snap tools and single-tool zones in one call each and turns points, domains and zones
 * into short strings, so that expected results can be written as plain text. A zone's text joins
 * that of its domain, which rests on the point format, with the names of its tools. Those names
 * are read by casting to Tool, so the zones printed here must hold such tools.
 */
#pragma once
// Named snap tools, zone builders and a readable form of partitioned zones.

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Point.h"
#include "pick/SingleSnapZone.h"

namespace picktest {

// A tool with a name; records the points it snapped.
class Tool : public pick::SnapTool {
 public:
  explicit Tool(std::string p_name, int p_target = -1)
      : a_name(std::move(p_name)), a_target(p_target) {}
  // Tools of the same target (>= 0) are the same, as rebuilt tools are.
  bool isSame(pick::SnapTool const* p_other) const override {
    // The cast gives null for a null argument or another kind of tool, and then the base class
    // decides, as it does when this tool has no target. Two tools with target 7 are the same; two
    // with -1 are compared as ordinary tools.
    auto const* const l_other = dynamic_cast<Tool const*>(p_other);
    if (a_target >= 0 && l_other) return l_other->a_target == a_target;
    return pick::SnapTool::isSame(p_other);
  }
  void onSnap(ON_3dPoint const& p_point) override { a_snapped.push_back(p_point); }

  std::string a_name;
  int a_target;
  // Kept in the order of the calls, so a test can check both how often and where the tool snapped.
  std::vector<ON_3dPoint> a_snapped;
};

typedef boost::shared_ptr<Tool> ToolPtr;

inline ToolPtr tool(std::string const& p_name, int p_target = -1) {
  return boost::make_shared<Tool>(p_name, p_target);
}

inline pick::SnapZonePtr point(ON_3dPoint const& p, pick::SnapToolPtr const& p_tool) {
  return boost::make_shared<pick::SingleSnapZone>(new on::domain3d::Point(p), p_tool);
}

inline pick::SnapZonePtr segment(ON_3dPoint const& p, ON_3dPoint const& q,
                                 pick::SnapToolPtr const& p_tool) {
  return boost::make_shared<pick::SingleSnapZone>(new on::domain3d::Segment(p, q), p_tool);
}

inline std::string text(ON_3dPoint const& p) {
  // Values that would round to zero become exactly zero, which avoids a minus sign: -0.0006 prints
  // as 0.00, not -0.00.
  auto l_round = [](double v) { return std::fabs(v) < 0.005 ? 0.0 : v; };
  char l_buffer[96];
  std::snprintf(l_buffer, sizeof l_buffer, "%.2f,%.2f,%.2f", l_round(p.x), l_round(p.y),
                l_round(p.z));
  return l_buffer;
}

inline std::string toolsText(pick::SnapTools const& p_tools) {
  // The set sorts the names, so the text does not depend on the order in which tools joined a
  // zone. Tools with equal names appear once.
  std::set<std::string> l_names;
  for (auto const& l_tool : p_tools) l_names.insert(static_cast<Tool const&>(*l_tool).a_name);
  std::string l_text;
  for (auto const& l_name : l_names) l_text += (l_text.empty() ? "" : ",") + l_name;
  return "{" + l_text + "}";
}

// "p X {A,B}" for a point, "s FROM TO {A}" for a line piece (two decimals).
inline std::string text(on::domain3d::DomainPtr const& p_domain) {
  // Segments and half-lines both count as lines here; their ends are the carrier's points at the
  // lower and upper bounds. A domain of another kind is asked for its point.
  if (auto const* l_line = dynamic_cast<on::domain3d::GenericLine const*>(p_domain.get()))
    return "s " + text(l_line->get_carrier()->pointAt(l_line->lower())) + " " +
           text(l_line->get_carrier()->pointAt(l_line->upper()));
  return "p " + text(p_domain->point());
}

inline std::string text(pick::SnapZonePtr const& p_zone) {
  // The cast is unchecked, so the zone must be a SingleSnapZone.
  auto const& l_zone = static_cast<pick::SingleSnapZone const&>(*p_zone);
  return text(l_zone.domain()) + " " + toolsText(l_zone.tools());
}

inline std::vector<std::string> texts(pick::SnapZoneList const& p_zones) {
  std::vector<std::string> l_texts;
  for (auto const& l_zone : p_zones) l_texts.push_back(text(l_zone));
  return l_texts;
}

}  // namespace picktest
