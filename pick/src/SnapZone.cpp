/*
 * Splits overlapping snap zones into zones that carry the tools of those that overlap there.
 * partitionSnapZones first merges equal domains, then has PartitionCache record the meeting pairs
 * and gather the zones linked by them into groups. Each member of a group is replaced by its
 * common parts, split again by recursion, and by the pieces left outside them; zones that meet no
 * other pass through unsplit. Merging writes into the tools of the zones passed in, not into
 * copies.
 */
#include "pick/SnapZone.h"

#include <atomic>
#include <iterator>
#include <memory>
#include <set>

#include <boost/make_shared.hpp>

#include "common/core/TW_error.h"
#include "on/intersection/Intersection.h"
#include "pick/SingleSnapZone.h"
#include "pick/ZoneIndex.h"

#include <settingskit/actualOptions.h>

namespace pick {

namespace {
std::atomic<std::uint64_t> g_madeTools{0};
}  // namespace

// Only a distinct number is needed and no other data is passed along with it, so relaxed order is
// enough even across threads.
SnapTool::SnapTool() : a_serial(g_madeTools.fetch_add(1, std::memory_order_relaxed)) {}
SnapTool::~SnapTool() = default;
// An override can make two separate objects count as one tool, which lets ConstraintSnapManager
// keep to it from snap to snap.
bool SnapTool::isSame(SnapTool const* p_other) const { return p_other == this; }
void SnapTool::onSnap(ON_3dPoint const&) {}
void SnapTool::draw(DisplayPipeline&, ON_3dPoint const&) {}

Intersection::Impl::~Impl() = default;

SnapZone::~SnapZone() = default;

namespace {

SingleSnapZonePtr single(SnapZonePtr const& p_zone) {
  SingleSnapZonePtr const l_sz = boost::dynamic_pointer_cast<SingleSnapZone>(p_zone);
  TW_ASSERT(l_sz);
  return l_sz;
}

SingleSnapZone::IntersectionImpl const& recordOf(PartitionCache::Record const& p_record) {
  auto const* const l_record =
      dynamic_cast<SingleSnapZone::IntersectionImpl const*>(p_record.get());
  TW_ASSERT(l_record);
  return *l_record;
}

// The pieces of M outside every common part of its entries.
on::domain3d::Remainders remainderOf(PartitionCache::Entries const& p_entries) {
  // p_entries must not be empty. For M from 0 to 10 with common parts 2 to 3 and 6 to 8, the first
  // record gives 0 to 2 and 3 to 10; the second common part misses the first piece and cuts the
  // other into 3 to 6 and 8 to 10.
  on::domain3d::Remainders l_pieces = recordOf(p_entries.front().a_record).firstRemainders();
  for (auto l_it = std::next(p_entries.begin()); l_it != p_entries.end(); ++l_it) {
    ZoneDomain const& l_common = recordOf(l_it->a_record).common();
    on::domain3d::Remainders l_next;
    for (ZoneDomain const& l_piece : l_pieces) {
      on::intersection_::Intersection const l_cut(l_piece, l_common);
      if (l_cut.get_intersection())
        l_next.insert(l_next.end(), l_cut.get_firstRemainders().begin(),
                      l_cut.get_firstRemainders().end());
      else
        l_next.push_back(l_piece);
    }
    l_pieces.swap(l_next);
  }
  return l_pieces;
}

}  // namespace

PartitionCache::Entries PartitionCache::ConnexClosure::intersectionsOf(
    SnapZonePtr const& p_zone) const {
  auto const l_it = a_intersections.find(p_zone.get());
  return l_it == a_intersections.end() ? Entries() : l_it->second;
}

void PartitionCache::add(SnapZonePtr const& p_a, SnapZonePtr const& p_b) {
  Record const l_record(p_a->intersect(p_b));
  if (!recordOf(l_record).common()) return;
  // This comes first because it puts both zones in one group, which the lookup below needs.
  connect(p_a, p_b);
  // Each zone gets the record with itself as the first side, so remainderOf can read
  // firstRemainders for either.
  Record const l_reversed(l_record->clone());
  l_reversed->reverse();
  ConnexClosure& l_closure = *a_closures[p_a.get()];
  l_closure.a_intersections[p_a.get()].push_back(Entry{p_a, p_b, l_record});
  l_closure.a_intersections[p_b.get()].push_back(Entry{p_b, p_a, l_reversed});
}

void PartitionCache::connect(SnapZonePtr const& p_a, SnapZonePtr const& p_b) {
  ClosurePtr& l_closureA = a_closures[p_a.get()];
  if (!l_closureA) {
    l_closureA.reset(new ConnexClosure);
    l_closureA->a_members.push_back(p_a);
    a_order.push_back(l_closureA);
  }
  ClosurePtr const l_target = l_closureA;
  auto const l_found = a_closures.find(p_b.get());
  if (l_found == a_closures.end() || !l_found->second) {
    l_target->a_members.push_back(p_b);
  } else if (l_found->second != l_target) {
    // This copy keeps the absorbed group alive while its map entries are redirected. With pairs
    // 1-3 and then 2-3, zone 2 starts a group of its own, takes over 1 and 3, and the old group
    // leaves a_order.
    ClosurePtr const l_other = l_found->second;
    for (SnapZonePtr const& l_member : l_other->a_members) {
      a_closures[l_member.get()] = l_target;
      l_target->a_members.push_back(l_member);
    }
    for (auto& l_entries : l_other->a_intersections) {
      Entries& l_into = l_target->a_intersections[l_entries.first];
      l_into.insert(l_into.end(), l_entries.second.begin(), l_entries.second.end());
    }
    for (auto l_it = a_order.begin(); l_it != a_order.end(); ++l_it)
      if (*l_it == l_other) {
        a_order.erase(l_it);
        break;
      }
  }
  a_closures[p_b.get()] = l_target;
}

std::vector<PartitionCache::ClosurePtr> PartitionCache::closures() const { return a_order; }

SnapZoneList partitionSnapZones(SnapZoneList const& p_zones) {
  SnapZoneList l_return;
  if (p_zones.empty()) return l_return;

  std::vector<SingleSnapZonePtr> l_zones;
  std::vector<on::domain3d::Intersectable const*> l_domains;
  for (SnapZonePtr const& l_zone : p_zones) {
    l_zones.push_back(single(l_zone));
    l_domains.push_back(l_zones.back()->domain().get());
  }
  ZoneIndex const l_index(l_domains, actualOptions::Tolerance::Absolute());

  // Equal domains meet, so the copies of a zone are among its later neighbours: the earlier
  // zone takes the later one's tools.
  std::vector<std::vector<int>> l_neighbours(l_zones.size());
  std::vector<char> l_merged(l_zones.size(), 0);
  for (std::size_t l_e = 0; l_e < l_zones.size(); ++l_e) {
    // An earlier zone has already taken this one's tools. Merging runs only from earlier to later,
    // so the mark is final by now.
    if (l_merged[l_e]) continue;
    l_neighbours[l_e] = l_index.laterNeighbours(static_cast<int>(l_e));
    on::domain3d::Intersectable const& l_domain = *l_domains[l_e];
    for (int const l_f : l_neighbours[l_e]) {
      std::size_t const l_other = static_cast<std::size_t>(l_f);
      // Dimensions are compared first, so == sees only domains of equal dimension.
      if (l_merged[l_other] || l_domains[l_other]->dim() != l_domain.dim() ||
          !(*l_domains[l_other] == l_domain))
        continue;
      l_zones[l_e]->tools().insert(l_zones[l_other]->tools().begin(),
                                   l_zones[l_other]->tools().end());
      l_merged[l_other] = 1;
    }
  }

  // Every pair that may meet, the earlier as A, in list order; the others cannot meet.
  PartitionCache l_cache;
  for (std::size_t l_a = 0; l_a < l_zones.size(); ++l_a) {
    if (l_merged[l_a]) continue;
    for (int const l_b : l_neighbours[l_a]) {
      std::size_t const l_other = static_cast<std::size_t>(l_b);
      // Most candidates do not meet: no record for them.
      if (l_merged[l_other] ||
          !on::intersection_::Intersection(l_zones[l_a]->domain(), l_zones[l_other]->domain())
               .get_intersection())
        continue;
      l_cache.add(l_zones[l_a], l_zones[l_other]);
    }
  }

  std::set<SnapZone const*> l_grouped;
  for (PartitionCache::ClosurePtr const& l_closure : l_cache.closures()) {
    std::list<SnapZonePtr> const& l_members = l_closure->members();
    if (l_members.size() == 1) {
      l_return.push_back(l_members.front());
    } else {
      for (SnapZonePtr const& l_member : l_members) {
        PartitionCache::Entries const l_entries = l_closure->intersectionsOf(l_member);
        if (l_entries.empty()) continue;
        SnapTools const& l_own = single(l_member)->tools();
        SnapZoneList l_crossings;
        for (PartitionCache::Entry const& l_entry : l_entries) {
          SnapTools l_tools = single(l_entry.a_neighbour)->tools();
          l_tools.insert(l_own.begin(), l_own.end());
          l_crossings.push_back(
              boost::make_shared<SingleSnapZone>(recordOf(l_entry.a_record).common(), l_tools));
        }
        // Crossings of one member can coincide: if B and C cross A at the same point, the list
        // holds that point with the tools of A and B and again with those of A and C, and the
        // nested call merges them into one zone with all three.
        SnapZoneList const l_split = partitionSnapZones(l_crossings);
        l_return.insert(l_return.end(), l_split.begin(), l_split.end());
        // Pieces outside the crossings keep only the member's own tools. They follow the crossings
        // because ZoneIndex::firstWithin takes the first zone in list order, so near a crossing
        // the shared zone wins over the pieces beside it.
        for (ZoneDomain const& l_piece : remainderOf(l_entries))
          l_return.push_back(boost::make_shared<SingleSnapZone>(l_piece, l_own));
      }
    }
    for (SnapZonePtr const& l_member : l_members) l_grouped.insert(l_member.get());
  }
  for (std::size_t l_i = 0; l_i < l_zones.size(); ++l_i)
    if (!l_merged[l_i] && !l_grouped.count(l_zones[l_i].get())) l_return.push_back(l_zones[l_i]);
  TW_ASSERT(!l_return.empty());
  return l_return;
}

}  // namespace pick
