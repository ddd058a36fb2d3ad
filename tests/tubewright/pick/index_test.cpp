// The grid over zone domains answers as a loop over every domain in order would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "on/domain3d/GenericLine.h"
#include "on/domain3d/Point.h"
#include "on/intersection/Intersection.h"
#include "pick/ZoneIndex.h"

namespace {

// Compares the zone index with plain loops over the same domains, so the loops define the right
// answer. Domains are generated from fixed seeds or laid out as a staircase, and the index is
// built from their list and a tolerance. Point queries must return the very position the loop
// finds, ties included. Neighbour lists are checked one way: a later domain that meets must be
// there, while extra entries are allowed.
struct Domains {
  // Holds the same objects as list, in the same order, so a position found in one is valid in the
  // other. The objects live on the heap, so the raw pointers in list survive moving the struct.
  std::vector<std::unique_ptr<on::domain3d::Intersectable>> owned;
  std::vector<on::domain3d::Intersectable const*> list;
};

// Points, short and long segments and half-lines, some on a coarse lattice so that ties and
// meetings happen.
Domains randomDomains(unsigned p_seed, int p_count, double p_extent) {
  std::mt19937 l_random(p_seed);
  std::uniform_real_distribution<double> l_coordinate(-p_extent, p_extent);
  // Ten equally likely kinds: 0 to 3 a free point, 4 a lattice point, 5 and 6 a short segment, 7
  // and 8 a long one, 9 a half-line.
  std::uniform_int_distribution<int> l_kind(0, 9);
  std::uniform_int_distribution<int> l_lattice(-3, 3);
  Domains l_domains;
  for (int l_i = 0; l_i < p_count; ++l_i) {
    ON_3dPoint const l_p(l_coordinate(l_random), l_coordinate(l_random), l_coordinate(l_random));
    ON_3dPoint const l_q(l_coordinate(l_random), l_coordinate(l_random), l_coordinate(l_random));
    int const l_k = l_kind(l_random);
    on::domain3d::Intersectable* l_domain = nullptr;
    if (l_k < 4) {
      l_domain = new on::domain3d::Point(l_p);
    } else if (l_k < 5) {
      l_domain = new on::domain3d::Point(
          ON_3dPoint(l_lattice(l_random), l_lattice(l_random), l_lattice(l_random)));
    } else if (l_k < 7) {
      // Keeps a twentieth of the way from one random point to the other, so the segment is short
      // against the extent.
      l_domain = new on::domain3d::Segment(l_p, l_p + 0.05 * (l_q - l_p));
    } else if (l_k < 9) {
      l_domain = new on::domain3d::Segment(l_p, l_q);
    } else {
      l_domain = new on::domain3d::SemiLine(l_p, (l_q - l_p).UnitVector(), 1.0);
    }
    l_domains.owned.emplace_back(l_domain);
    l_domains.list.push_back(l_domain);
  }
  return l_domains;
}

// firstWithin and nearest answer as the loop over every domain in order.
void expectLoopAnswers(pick::ZoneIndex const& p_index, Domains const& p_domains,
                       ON_3dPoint const& p_point, double p_tolerance) {
  int l_first = -1, l_nearest = -1;
  double l_best = 0;
  for (std::size_t l_i = 0; l_i < p_domains.list.size(); ++l_i) {
    double const l_distance = p_domains.list[l_i]->distanceTo(p_point);
    // The comparison is strict: a domain at exactly the tolerance doesn't count. The first hit is
    // kept, so the lowest position wins.
    if (l_first < 0 && l_distance < p_tolerance) l_first = static_cast<int>(l_i);
    // The test for no candidate yet comes first, so the initial 0 in l_best is never compared.
    // Equal distances don't replace the candidate, so a tie goes to the lower position.
    if (l_nearest < 0 || l_distance < l_best) {
      l_nearest = static_cast<int>(l_i);
      l_best = l_distance;
    }
  }
  EXPECT_EQ(p_index.firstWithin(p_point), l_first);
  EXPECT_EQ(p_index.nearest(p_point), l_nearest);
}

TEST(ZoneIndex, AnswersAsTheLoopOverEveryDomain) {
  for (unsigned l_seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(l_seed);
    double const l_tolerance = 0.3;
    Domains const l_domains = randomDomains(l_seed, 300, 10.0);
    pick::ZoneIndex const l_index(l_domains.list, l_tolerance);
    std::mt19937 l_random(l_seed + 100);
    // Reaches past the extent of 10, so some queries lie outside the region the coordinates were
    // drawn from.
    std::uniform_real_distribution<double> l_coordinate(-14.0, 14.0);
    for (int l_q = 0; l_q < 400; ++l_q) {
      ON_3dPoint l_point(l_coordinate(l_random), l_coordinate(l_random), l_coordinate(l_random));
      // Random points in so large a cube seldom come within 0.3 of a domain. Every fourth query is
      // therefore moved to 0.1 from a point on a chosen domain, which guarantees a hit.
      if (l_q % 4 == 0) {
        ON_3dPoint l_on = l_point;
        l_domains.list[static_cast<std::size_t>(l_q) % l_domains.list.size()]->closestPoint(l_on);
        l_point = l_on + ON_3dVector(0.1, 0, 0);
      }
      expectLoopAnswers(l_index, l_domains, l_point, l_tolerance);
    }
  }
}

// Points about the tolerance away from a domain, in any direction, with a tolerance large and
// small against the grid's cells.
TEST(ZoneIndex, FirstWithinAboutTheToleranceAsTheLoop) {
  for (double const l_tolerance : {0.3, 0.001}) {
    SCOPED_TRACE(l_tolerance);
    Domains const l_domains = randomDomains(5, 400, 10.0);
    pick::ZoneIndex const l_index(l_domains.list, l_tolerance);
    std::mt19937 l_random(17);
    std::uniform_real_distribution<double> l_unit(-1.0, 1.0);
    std::uniform_real_distribution<double> l_factor(0.5, 1.5);
    int l_hits = 0;
    for (int l_q = 0; l_q < 2000; ++l_q) {
      ON_3dPoint l_point(10 * l_unit(l_random), 10 * l_unit(l_random), 10 * l_unit(l_random));
      // Replaces the random point with the closest one on the chosen domain; 2000 queries over 400
      // domains aim at each domain five times.
      l_domains.list[static_cast<std::size_t>(l_q) % l_domains.list.size()]->closestPoint(l_point);
      ON_3dVector l_direction(l_unit(l_random), l_unit(l_random), l_unit(l_random));
      // A zero vector has no direction to step in, so that query is dropped.
      if (!l_direction.Unitize()) continue;
      // The step is 0.5 to 1.5 tolerances long, for instance 0.15 to 0.45 at 0.3, so queries fall
      // on both sides of the limit.
      l_point = l_point + l_factor(l_random) * l_tolerance * l_direction;
      int l_first = -1;
      for (std::size_t l_i = 0; l_i < l_domains.list.size() && l_first < 0; ++l_i)
        if (l_domains.list[l_i]->distanceTo(l_point) < l_tolerance) l_first = static_cast<int>(l_i);
      l_hits += l_first >= 0;
      EXPECT_EQ(l_index.firstWithin(l_point), l_first);
    }
    // Guards against a test that passes because nearly every answer is -1.
    EXPECT_GT(l_hits, 500);
  }
}

TEST(ZoneIndex, LaterNeighboursHoldEveryLaterDomainThatMeets) {
  double const l_tolerance = 0.3;
  Domains const l_domains = randomDomains(7, 200, 6.0);
  pick::ZoneIndex const l_index(l_domains.list, l_tolerance);
  for (std::size_t l_a = 0; l_a < l_domains.list.size(); ++l_a) {
    std::vector<int> const l_neighbours = l_index.laterNeighbours(static_cast<int>(l_a));
    // The order is part of the contract, and the binary search below relies on it.
    EXPECT_TRUE(std::is_sorted(l_neighbours.begin(), l_neighbours.end()));
    for (std::size_t l_b = l_a + 1; l_b < l_domains.list.size(); ++l_b) {
      // The deleter does nothing because owned already frees the object; an ordinary one would
      // delete it twice.
      on::domain3d::DomainPtr const l_first(l_domains.owned[l_a].get(), [](auto*) {});
      on::domain3d::DomainPtr const l_second(l_domains.owned[l_b].get(), [](auto*) {});
      // Equal domains are passed over here; the staircase test requires them to be listed.
      if (*l_first == *l_second) continue;
      if (!on::intersection_::Intersection(l_first, l_second).get_intersection()) continue;
      EXPECT_TRUE(
          std::binary_search(l_neighbours.begin(), l_neighbours.end(), static_cast<int>(l_b)))
          << l_a << " meets " << l_b;
    }
  }
}

// A staircase of touching legs, its corner points and a copy of every tenth leg: domains along
// one diagonal fill few cells of a cube grid; the answers stay those of the loop.
TEST(ZoneIndex, AnswersAsTheLoopAlongAStaircase) {
  double const l_tolerance = 0.01;
  Domains l_domains;
  auto const add = [&](on::domain3d::Intersectable* p) {
    l_domains.owned.emplace_back(p);
    l_domains.list.push_back(p);
  };
  ON_3dPoint l_corner(0, 0, 0);
  for (int l_k = 0; l_k < 400; ++l_k) {
    // Even steps go along x and odd ones along y. Each leg starts at the very coordinates where
    // the last one ended, so neighbours touch exactly.
    ON_3dPoint const l_next = l_corner + (l_k % 2 ? ON_3dVector(0, 10, 0) : ON_3dVector(10, 0, 0));
    add(new on::domain3d::Segment(l_corner, l_next));
    // The copy sits right after its original, at equal distance from any point, so the lower
    // position must win in both queries.
    if (l_k % 10 == 0) add(new on::domain3d::Segment(l_corner, l_next));
    if (l_k % 7 == 0) add(new on::domain3d::Point(l_next));
    l_corner = l_next;
  }
  pick::ZoneIndex const l_index(l_domains.list, l_tolerance);
  std::size_t const l_count = l_domains.list.size();
  for (std::size_t l_a = 0; l_a < l_count; ++l_a) {
    std::vector<int> const l_neighbours = l_index.laterNeighbours(static_cast<int>(l_a));
    for (std::size_t l_b = l_a + 1; l_b < l_count; ++l_b) {
      on::domain3d::DomainPtr const l_first(l_domains.owned[l_a].get(), [](auto*) {});
      on::domain3d::DomainPtr const l_second(l_domains.owned[l_b].get(), [](auto*) {});
      // A pair is skipped only if it is neither equal nor meeting, so a copied leg must appear
      // among its original's neighbours: position 0 has to list position 1. Equality is tested
      // first, so no intersection is computed for equal domains.
      if (!(*l_first == *l_second) &&
          !on::intersection_::Intersection(l_first, l_second).get_intersection())
        continue;
      EXPECT_TRUE(
          std::binary_search(l_neighbours.begin(), l_neighbours.end(), static_cast<int>(l_b)))
          << l_a << " meets " << l_b;
    }
  }
  std::mt19937 l_random(3);
  std::uniform_real_distribution<double> l_along(-20.0, 2020.0);
  std::uniform_real_distribution<double> l_off(-0.05, 0.05);
  for (int l_q = 0; l_q < 600; ++l_q) {
    double const l_t = l_along(l_random);
    // Each coordinate gets its own offset of up to 0.05, five times the tolerance, so the points
    // scatter around the diagonal.
    ON_3dPoint const l_point(0.5 * l_t + l_off(l_random), 0.5 * l_t + l_off(l_random),
                             l_off(l_random));
    expectLoopAnswers(l_index, l_domains, l_point, l_tolerance);
  }
}

// With no domains both queries return -1, the same value the loops start from.
TEST(ZoneIndex, NoDomain) {
  pick::ZoneIndex const l_index({}, 0.001);
  EXPECT_EQ(l_index.firstWithin(ON_3dPoint(1, 2, 3)), -1);
  EXPECT_EQ(l_index.nearest(ON_3dPoint(1, 2, 3)), -1);
}

}  // namespace
