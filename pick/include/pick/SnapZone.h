#pragma once
// Snap tools and snap zones. A snap tool is what a picker does with a point that falls on
// something it recognises; a snap zone is the domain where a set of tools applies. Zones
// registered one tool at a time overlap; partitionSnapZones splits them so that each crossing or
// shared piece is a zone of its own carrying the tools of every zone that meets there.
//
// Everything here is held by boost::shared_ptr; intersection records live while a partition runs.

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

namespace pick {

class DisplayPipeline;

class SnapTool {
 public:
  SnapTool();
  SnapTool(SnapTool const&) = delete;
  SnapTool& operator=(SnapTool const&) = delete;
  virtual ~SnapTool();
  // Whether both stand for the same snapping target: by default the same object. Tools rebuilt
  // while the pointer moves override it to be recognised as the previous one.
  virtual bool isSame(SnapTool const* p_other) const;
  // Called once each time the tool is chosen for a point, before the picker's handlers.
  virtual void onSnap(ON_3dPoint const& p_point);
  // The feedback drawn while the tool is the picker's current snap tool.
  virtual void draw(DisplayPipeline& p_pipeline, ON_3dPoint const& p_point);
  // The tool's rank among all tools made in the process, the first made lowest.
  std::uint64_t Get_serial() const { return a_serial; }

 private:
  std::uint64_t a_serial;
};

typedef boost::shared_ptr<SnapTool> SnapToolPtr;

// Orders tools by when they were made (an empty pointer first), so that a tie between the tools
// of a zone breaks the same way on every run, wherever the tools lie in memory.
struct SnapToolOrder {
  bool operator()(SnapToolPtr const& p_a, SnapToolPtr const& p_b) const {
    if (!p_a || !p_b) return !p_a && p_b;
    return p_a->Get_serial() < p_b->Get_serial();
  }
};

namespace Intersection {

// The intersection of two zones, read from the first zone's side.
class Impl {
 public:
  Impl() = default;
  Impl(Impl const&) = default;
  Impl& operator=(Impl const&) = default;
  // A new copy, owned by the caller.
  virtual Impl* clone() const = 0;
  // Turns the record around: the second zone becomes the first.
  virtual void reverse() = 0;
  virtual ~Impl();
};

}  // namespace Intersection

class SnapZone {
 public:
  SnapZone() = default;
  SnapZone(SnapZone const&) = delete;
  SnapZone& operator=(SnapZone const&) = delete;
  virtual ~SnapZone();
  // The intersection of this zone (first) with the other (second), owned by the caller.
  virtual Intersection::Impl* intersect(boost::shared_ptr<SnapZone> p_other) const = 0;
};

typedef boost::shared_ptr<SnapZone> SnapZonePtr;
typedef std::list<SnapZonePtr> SnapZoneList;

// The partition of the registered zones (in registration order): within a group of zones that
// meet, each member's crossings come before its own remaining pieces; zones that meet nothing
// come last, in their order. Zones with equal domains are merged first, the earlier one taking
// the later one's tools in place. Empty in, empty out.
SnapZoneList partitionSnapZones(SnapZoneList const& p_zones);

// The pairwise intersections of one partition run, with the groups of connected zones.
class PartitionCache {
 public:
  typedef boost::shared_ptr<Intersection::Impl> Record;
  // A member zone, its neighbour and the record read from the member's side.
  struct Entry {
    SnapZonePtr a_zone;
    SnapZonePtr a_neighbour;
    Record a_record;
  };
  typedef std::list<Entry> Entries;

  class ConnexClosure {
   public:
    // The members in the order they joined.
    std::list<SnapZonePtr> const& members() const { return a_members; }
    // A copy of the member's entries.
    Entries intersectionsOf(SnapZonePtr const& p_zone) const;

   private:
    friend class PartitionCache;
    std::list<SnapZonePtr> a_members;
    std::map<SnapZone const*, Entries> a_intersections;
  };
  typedef boost::shared_ptr<ConnexClosure> ClosurePtr;

  // Intersects A with B (A before B in the work list); a record with a common part joins them
  // and is filed from both sides.
  void add(SnapZonePtr const& p_a, SnapZonePtr const& p_b);
  // The distinct groups, in the order they were made.
  std::vector<ClosurePtr> closures() const;

 private:
  void connect(SnapZonePtr const& p_a, SnapZonePtr const& p_b);

  std::map<SnapZone const*, ClosurePtr> a_closures;
  std::vector<ClosurePtr> a_order;
};

}  // namespace pick
