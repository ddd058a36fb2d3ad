// Snapping against bare baselines in the same program:
//   - findSnapTool over 10^2 ... 10^5 point and segment zones through the zone index, against a
//     bare loop over every zone's distance (the loop the index replaces);
//   - applyTo (partition and host constraints) over 10^2 ... 10^4 zones, against the bare broad
//     phase of the same zones: the index built, its candidate pairs and their intersections;
//   - a move after 10^5 moves over three tools, against the first 100 moves.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Point.h"
#include "on/intersection/Intersection.h"
#include "pick/ConstraintSnapManager.h"
#include "pick/SingleSnapZone.h"
#include "pick/ZoneIndex.h"

namespace {

// n zones spread in a cube growing with n, one tool each: points and short segments.
std::vector<pick::SnapZonePtr> zones(int p_count) {
  // The fixed seed gives the same zones for the same count, so the indexed search and the bare
  // loop work on identical data.
  std::mt19937 l_random(42);
  // The cube's volume is 1000 per zone whatever the count: 1000 zones get a side of 100, 8000 a
  // side of 200. The density stays constant, so a longer time comes from the number of zones and
  // not from crowding.
  double const l_extent = 10.0 * std::cbrt(static_cast<double>(p_count));
  std::uniform_real_distribution<double> l_coordinate(0.0, l_extent);
  std::vector<pick::SnapZonePtr> l_zones;
  for (int l_i = 0; l_i < p_count; ++l_i) {
    ON_3dPoint const l_p(l_coordinate(l_random), l_coordinate(l_random), l_coordinate(l_random));
    pick::SnapToolPtr const l_tool(new pick::SnapTool);
    // Odd numbers become points and even ones segments about 3.2 long, short beside the mean
    // spacing of 10.
    if (l_i % 2)
      l_zones.push_back(
          boost::make_shared<pick::SingleSnapZone>(new on::domain3d::Point(l_p), l_tool));
    else
      l_zones.push_back(boost::make_shared<pick::SingleSnapZone>(
          new on::domain3d::Segment(l_p, l_p + ON_3dVector(3, 1, 0)), l_tool));
  }
  return l_zones;
}

std::vector<ON_3dPoint> queries(int p_count) {
  // The cube is the one of zones() for the same count, but the seed differs, so the queries do not
  // simply repeat the zones' own positions.
  std::mt19937 l_random(7);
  double const l_extent = 10.0 * std::cbrt(static_cast<double>(p_count));
  std::uniform_real_distribution<double> l_coordinate(0.0, l_extent);
  std::vector<ON_3dPoint> l_points;
  for (int l_i = 0; l_i < 256; ++l_i)
    l_points.emplace_back(l_coordinate(l_random), l_coordinate(l_random), l_coordinate(l_random));
  return l_points;
}

void BM_FindSnapTool(benchmark::State& p_state) {
  int const l_count = static_cast<int>(p_state.range(0));
  pick::ConstraintSnapManager l_manager;
  for (auto const& l_zone : zones(l_count)) l_manager.addSnapZone(l_zone);
  CRhinoGetPoint l_getter;
  // The zones have to be added before this call and the searches come after it. It stays outside
  // the timed loop, as BM_ApplyTo measures it by itself.
  l_manager.applyTo(l_getter);
  std::vector<ON_3dPoint> const l_points = queries(l_count);
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    // The search gets a copy, so the query list stays the same for later rounds; the index wraps
    // after 256 points.
    ON_3dPoint l_point = l_points[l_i++ % l_points.size()];
    benchmark::DoNotOptimize(l_manager.findSnapTool(l_point));
  }
}
BENCHMARK(BM_FindSnapTool)->RangeMultiplier(10)->Range(100, 100000);

void BM_BareZoneLoop(benchmark::State& p_state) {
  int const l_count = static_cast<int>(p_state.range(0));
  std::vector<pick::SnapZonePtr> const l_zones = zones(l_count);
  std::vector<ON_3dPoint> const l_points = queries(l_count);
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    ON_3dPoint const& l_point = l_points[l_i++ % l_points.size()];
    int l_found = -1;
    // There is no break, and the distance stands before the l_found test, so every zone's distance
    // is computed even after a hit. The test only keeps the first match, and -1 remains when no
    // zone is near enough.
    for (std::size_t l_z = 0; l_z < l_zones.size(); ++l_z)
      if (static_cast<pick::SingleSnapZone const&>(*l_zones[l_z]).domain()->distanceTo(l_point) <
              l_tolerance &&
          l_found < 0)
        l_found = static_cast<int>(l_z);
    benchmark::DoNotOptimize(l_found);
  }
}
BENCHMARK(BM_BareZoneLoop)->RangeMultiplier(10)->Range(100, 100000);

void BM_ApplyTo(benchmark::State& p_state) {
  std::vector<pick::SnapZonePtr> const l_zones = zones(static_cast<int>(p_state.range(0)));
  for (auto _ : p_state) {
    // Manager, zones and getter are made anew in each pass, so nothing applyTo leaves in them
    // reaches the next one. Their construction is therefore part of the measured time.
    pick::ConstraintSnapManager l_manager;
    for (auto const& l_zone : l_zones)
      l_manager.addSnapZone(boost::make_shared<pick::SingleSnapZone>(
          static_cast<pick::SingleSnapZone const&>(*l_zone).domain(),
          static_cast<pick::SingleSnapZone const&>(*l_zone).tools()));
    CRhinoGetPoint l_getter;
    l_manager.applyTo(l_getter);
    benchmark::DoNotOptimize(l_manager.snapZones().size());
  }
}
BENCHMARK(BM_ApplyTo)->RangeMultiplier(10)->Range(100, 10000);

void BM_BareBroadPhase(benchmark::State& p_state) {
  std::vector<pick::SnapZonePtr> const l_zones = zones(static_cast<int>(p_state.range(0)));
  // Both lists keep the order of the zones, so a number the index returns for l_raw also addresses
  // l_domains. The smart pointers here keep the raw ones valid.
  std::vector<on::domain3d::DomainPtr> l_domains;
  std::vector<on::domain3d::Intersectable const*> l_raw;
  for (auto const& l_zone : l_zones) {
    l_domains.push_back(static_cast<pick::SingleSnapZone const&>(*l_zone).domain());
    l_raw.push_back(l_domains.back().get());
  }
  for (auto _ : p_state) {
    // Building the index is timed along with the pair tests, since applyTo is also measured from
    // the zones up.
    pick::ZoneIndex const l_index(l_raw, actualOptions::Tolerance::Absolute());
    int l_meetings = 0;
    // The exact intersection is computed just for the candidates the index returns for l_a, and a
    // pair counts when it yields a result.
    for (std::size_t l_a = 0; l_a < l_domains.size(); ++l_a)
      for (int l_b : l_index.laterNeighbours(static_cast<int>(l_a)))
        if (on::intersection_::Intersection(l_domains[l_a],
                                            l_domains[static_cast<std::size_t>(l_b)])
                .get_intersection())
          ++l_meetings;
    benchmark::DoNotOptimize(l_meetings);
  }
}
BENCHMARK(BM_BareBroadPhase)->RangeMultiplier(10)->Range(100, 10000);

// Three tools in three zones; the mouse goes round them. Range: moves made before timing.
void BM_MoveAfterMoves(benchmark::State& p_state) {
  pick::ConstraintSnapManager l_manager;
  std::vector<ON_3dPoint> const l_at = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  for (ON_3dPoint const& l_point : l_at)
    l_manager.addSnapZone(boost::make_shared<pick::SingleSnapZone>(
        new on::domain3d::Point(l_point), pick::SnapToolPtr(new pick::SnapTool)));
  CRhinoGetPoint l_getter;
  l_manager.applyTo(l_getter);
  std::size_t l_i = 0;
  // These moves are not timed. l_i runs on into the timed loop, and both 100 and 100000 leave a
  // remainder of 1 by 3, so both runs start timing at the point (10, 0, 0). Successive moves land
  // in different zones.
  for (long l_n = 0; l_n < p_state.range(0); ++l_n) {
    ON_3dPoint l_point = l_at[l_i++ % 3];
    l_manager.findSnapTool(l_point);
  }
  for (auto _ : p_state) {
    ON_3dPoint l_point = l_at[l_i++ % 3];
    benchmark::DoNotOptimize(l_manager.findSnapTool(l_point));
  }
}
// Similar times in the two rows show that the cost of a move does not grow with the moves made
// before it.
BENCHMARK(BM_MoveAfterMoves)->Arg(100)->Arg(100000);

}  // namespace
