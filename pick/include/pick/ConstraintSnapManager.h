#pragma once
// Where a picker's points may go: its snap zones, an optional line or plane constraint and
// whether points outside every zone are allowed. Before each get, applyTo turns this into the
// host getter's constraints and snap points (only after a change); for each point, findSnapTool
// chooses the zone and the tool, keeping the previous point's tool where it still applies.

#include <map>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <platform/on/plane.h>
#include <platform/on/point.h>

#include "on/Line.h"
#include "on/domain3d/Domain.h"
#include "pick/SnapZone.h"

class CRhinoGetPoint;
class ON_PolyCurve;

namespace pick {

class SingleSnapZone;
class ZoneIndex;

class ConstraintSnapManager {
 public:
  ConstraintSnapManager();
  ConstraintSnapManager(ConstraintSnapManager const&) = delete;
  ConstraintSnapManager& operator=(ConstraintSnapManager const&) = delete;
  ~ConstraintSnapManager();

  void addSnapZone(SnapZonePtr const& p_zone);
  void constrainToLine(on::Line const& p_line);
  // The plane alone then decides: the zones give no curve.
  void constrainToPlane(ON_Plane const& p_plane);
  void removeConstraint();
  void setFreePointsAllowed(bool p_allowed);
  bool freePointsAllowed() const { return a_freePointsAllowed; }
  // Empties the zones and the history; the previous tool and the constraint stay.
  void clearSnapTools();

  // Rebuilds the partition and the getter's constraints when something changed since the last
  // call; otherwise does nothing.
  void applyTo(CRhinoGetPoint& p_getter);
  // The tool for the point, empty when none; with free points forbidden the point is moved onto
  // the nearest zone. Calls the chosen tool's onSnap.
  SnapToolPtr findSnapTool(ON_3dPoint& p_point);

  // The partitioned zones of the last applyTo.
  SnapZoneList const& snapZones() const { return a_snaptools; }
  bool changed() const { return a_changed; }

 private:
  void buildZoneConstraint(CRhinoGetPoint& p_getter, bool p_restrictToZones);
  // The rank of a tool in the history: the position of its first choice, or the history's
  // length when it was never chosen.
  std::size_t rankOf(SnapToolPtr const& p_tool) const;
  void remember(SnapToolPtr const& p_tool);
  // The index of the partitioned zones at the model's current tolerance (null without zones).
  ZoneIndex const* index();

  SnapZoneList a_added;
  SnapZoneList a_snaptools;
  std::vector<SingleSnapZone const*> a_zones;
  std::unique_ptr<ZoneIndex> a_index;
  std::unique_ptr<ON_PolyCurve> a_zoneCurve;
  boost::shared_ptr<on::domain3d::Variety<void>> a_constraint;
  bool a_planeConstraint;
  bool a_freePointsAllowed;
  bool a_changed;
  SnapToolPtr a_previous;
  // The history with consecutive repeats collapsed, kept as the first-choice position of each
  // tool, the number of entries and the last entry.
  std::map<SnapToolPtr, std::size_t> a_firstChoices;
  std::size_t a_historyLength;
  SnapToolPtr a_lastChosen;
};

}  // namespace pick
