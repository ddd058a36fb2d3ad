/*
 * Turns the snap zones added to it into constraints on a Rhino point getter, and finds the snap
 * tool for a given point. Adding a zone or setting a constraint only stores it and marks a change;
 * applyTo then splits the zones, rebuilds the search index and sets up the getter anew, so
 * findSnapTool sees new zones only after it. A position found in a_index is a position in a_zones.
 * findSnapTool takes one zone, then picks among its tools by what was chosen before.
 */
#include "pick/ConstraintSnapManager.h"

#include <settingskit/actualOptions.h>

#include <platform/rhino.h>

#include <cmath>
#include <vector>

#include "common/core/TW_error.h"
#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Varieties.h"
#include "pick/SingleSnapZone.h"
#include "pick/ZoneIndex.h"

namespace pick {

namespace {

void append(ON_PolyCurve& p_curve, ON_3dPoint const& p_from, ON_3dPoint const& p_to) {
  std::unique_ptr<ON_LineCurve> l_piece(new ON_LineCurve(p_from, p_to));
  // The pieces need not touch one another. The polycurve owns a piece once Append has taken it, so
  // the pointer is released only after that.
  bool const l_status = p_curve.Append(l_piece.get());
  TW_ASSERT(l_status);
  l_piece.release();
}

// The line a line zone covers: a bounded piece only its own part of the carrier, which it may
// share with the zone it was cut against.
on::Line extentOf(on::domain3d::Intersectable const& p_domain) {
  auto const* const l_piece = dynamic_cast<on::domain3d::GenericLine const*>(&p_domain);
  // A piece with an infinite bound has no end point to compute, so its whole line stands for it.
  if (!l_piece || !std::isfinite(l_piece->lower()) || !std::isfinite(l_piece->upper()))
    return p_domain.line();
  on::Line const& l_carrier = *l_piece->get_carrier();
  return on::Line(l_carrier.pointAt(l_piece->lower()), l_carrier.pointAt(l_piece->upper()));
}

}  // namespace

ConstraintSnapManager::ConstraintSnapManager()
    : a_planeConstraint(false), a_freePointsAllowed(true), a_changed(false), a_historyLength(0) {}

ConstraintSnapManager::~ConstraintSnapManager() = default;

void ConstraintSnapManager::addSnapZone(SnapZonePtr const& p_zone) {
  a_added.push_back(p_zone);
  a_changed = true;
}

void ConstraintSnapManager::constrainToLine(on::Line const& p_line) {
  a_constraint.reset(new on::domain3d::Line(p_line));
  a_planeConstraint = false;
  a_changed = true;
}

void ConstraintSnapManager::constrainToPlane(ON_Plane const& p_plane) {
  a_constraint.reset(new on::domain3d::Plane(p_plane));
  a_planeConstraint = true;
  a_changed = true;
}

void ConstraintSnapManager::removeConstraint() {
  a_constraint.reset();
  a_changed = true;
}

void ConstraintSnapManager::setFreePointsAllowed(bool p_allowed) {
  a_freePointsAllowed = p_allowed;
  a_changed = true;
}

// The raw pointers in a_zones and a_index refer to what a_snaptools holds, so all three go
// together. a_previous stays, and a tool added later whose isSame accepts it is still preferred.
void ConstraintSnapManager::clearSnapTools() {
  a_added.clear();
  a_snaptools.clear();
  a_zones.clear();
  a_index.reset();
  a_firstChoices.clear();
  a_historyLength = 0;
  a_lastChosen.reset();
  a_changed = true;
}

void ConstraintSnapManager::applyTo(CRhinoGetPoint& p_getter) {
  if (!a_changed) return;
  a_snaptools = partitionSnapZones(a_added);
  a_zones.clear();
  for (SnapZonePtr const& l_zone : a_snaptools)
    a_zones.push_back(static_cast<SingleSnapZone const*>(l_zone.get()));
  // The old index points to domains of the former zones. It must go even when the tolerance is
  // unchanged, as index() would otherwise keep it.
  a_index.reset();
  index();
  p_getter.ClearConstraints();
  p_getter.ClearSnapPoints();
  // findSnapTool has no zone to fall back on when the list is empty, so free points are switched
  // on; they stay on until setFreePointsAllowed turns them off.
  if (a_snaptools.empty()) a_freePointsAllowed = true;
  if (!a_constraint) {
    buildZoneConstraint(p_getter, !a_freePointsAllowed);
  } else if (a_planeConstraint) {
    switch (a_constraint->dim()) {
      case 2: {
        bool const l_status = p_getter.Constrain(a_constraint->plane(), false);
        TW_ASSERT(l_status);
        break;
      }
      case 1: {
        bool const l_status = p_getter.Constrain(a_constraint->line().get_impl());
        TW_ASSERT(l_status);
        break;
      }
      default:
        TW_FAIL();
    }
  } else {
    buildZoneConstraint(p_getter, true);
  }
  a_changed = false;
}

void ConstraintSnapManager::buildZoneConstraint(CRhinoGetPoint& p_getter, bool p_restrictToZones) {
  a_zoneCurve.reset();
  std::vector<ON_3dPoint> l_points;
  std::vector<on::Line> l_lines;
  for (SnapZonePtr const& l_zone : a_snaptools) {
    SingleSnapZonePtr const l_sz = boost::dynamic_pointer_cast<SingleSnapZone>(l_zone);
    TW_ASSERT(l_sz);
    switch (l_sz->domain()->dim()) {
      case 0:
        l_points.push_back(l_sz->domain()->point());
        break;
      case 1:
        l_lines.push_back(extentOf(*l_sz->domain()));
        break;
      default:
        TW_FAIL();
    }
  }
  // Points alone are handed over as snap points, and joined into a curve only when the pick must
  // stay on them. With a line or a constraint everything goes into one curve, points as pieces of
  // zero length.
  if (l_lines.empty() && !a_constraint) {
    for (ON_3dPoint const& l_point : l_points) p_getter.AddSnapPoint(l_point);
    if (p_restrictToZones && !l_points.empty()) {
      a_zoneCurve.reset(new ON_PolyCurve);
      for (ON_3dPoint const& l_point : l_points) append(*a_zoneCurve, l_point, l_point);
      bool const l_status = p_getter.Constrain(*a_zoneCurve, false);
      TW_ASSERT(l_status);
    }
    return;
  }
  a_zoneCurve.reset(new ON_PolyCurve);
  for (ON_3dPoint const& l_point : l_points) append(*a_zoneCurve, l_point, l_point);
  for (on::Line const& l_line : l_lines) append(*a_zoneCurve, l_line.from(), l_line.to());
  if (a_constraint) {
    if (a_constraint->dim() != 1) TW_FAIL();
    on::Line const l_line = a_constraint->line();
    append(*a_zoneCurve, l_line.from(), l_line.to());
  }
  bool const l_status = p_getter.Constrain(*a_zoneCurve, !p_restrictToZones);
  TW_ASSERT(l_status);
}

ZoneIndex const* ConstraintSnapManager::index() {
  if (a_zones.empty()) return nullptr;
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  if (!a_index || a_index->tolerance() != l_tolerance) {
    std::vector<on::domain3d::Intersectable const*> l_domains;
    for (SingleSnapZone const* l_zone : a_zones) l_domains.push_back(l_zone->domain().get());
    a_index.reset(new ZoneIndex(l_domains, l_tolerance));
  }
  return a_index.get();
}

std::size_t ConstraintSnapManager::rankOf(SnapToolPtr const& p_tool) const {
  auto const l_it = a_firstChoices.find(p_tool);
  // A tool never chosen ranks above the stored ones, whose ranks are all below a_historyLength.
  // After the choices A, B, A the ranks are 0 for A and 1 for B, and an unused C gets 3.
  return l_it == a_firstChoices.end() ? a_historyLength : l_it->second;
}

void ConstraintSnapManager::remember(SnapToolPtr const& p_tool) {
  if (a_lastChosen == p_tool) return;
  a_firstChoices.emplace(p_tool, a_historyLength);
  ++a_historyLength;
  a_lastChosen = p_tool;
}

SnapToolPtr ConstraintSnapManager::findSnapTool(ON_3dPoint& p_point) {
  ZoneIndex const* const l_index = index();
  SingleSnapZone const* l_zone = nullptr;
  int const l_first = l_index ? l_index->firstWithin(p_point) : -1;
  if (l_first >= 0) l_zone = a_zones[static_cast<std::size_t>(l_first)];
  if (!l_zone) {
    if (a_freePointsAllowed) return SnapToolPtr();
    TW_ASSERT(!a_snaptools.empty());
    // The position is not -1 here, as there is at least one zone. The nearest one is taken however
    // far away it lies.
    l_zone = a_zones[static_cast<std::size_t>(l_index->nearest(p_point))];
    l_zone->domain()->closestPoint(p_point);
  }
  SnapTools const* const l_tools = &l_zone->tools();
  TW_ASSERT(!l_tools->empty());

  SnapToolPtr l_return;
  // The tool of the last snap wins if this zone offers it, so moving between overlapping zones
  // that share it does not swap tools.
  if (a_previous)
    for (SnapToolPtr const& l_tool : *l_tools)
      if (l_tool->isSame(a_previous.get())) {
        l_return = l_tool;
        break;
      }
  if (!l_return) {
    std::size_t l_bestRank = 0;
    for (SnapToolPtr const& l_tool : *l_tools) {
      std::size_t const l_rank = rankOf(l_tool);
      // The first tool is taken whatever its rank; the strict comparison then keeps the earlier of
      // two equals, such as two tools never chosen.
      if (!l_return || l_rank > l_bestRank) {
        l_return = l_tool;
        l_bestRank = l_rank;
      }
    }
  }
  l_return->onSnap(p_point);
  a_previous = l_return;
  remember(l_return);
  TW_ASSERT(l_return || a_freePointsAllowed);
  return l_return;
}

}  // namespace pick
