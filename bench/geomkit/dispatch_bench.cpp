// The intersection dispatch on random pairs: half-planes with segments, polygons with
// half-planes, polygons with lines, two half-planes, and 3-D segment pairs.

#include <cmath>
#include <list>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Line.h"
#include "on/domain2d/Segment.h"
#include "on/domain3d/GenericLine.h"
#include "on/intersection/Intersection.h"

namespace {

using on::domain2d::DomainPtr;

double const c_twoPi = 6.283185307179586;

// The first two coefficients are the cosine and sine of one angle, so they form a unit vector and
// cannot both be zero.
std::vector<DomainPtr> randomHalfPlanes(std::mt19937& p_random, std::size_t p_count) {
  std::uniform_real_distribution<double> l_angle(0., c_twoPi);
  std::uniform_real_distribution<double> l_offset(-1., 1.);
  std::vector<DomainPtr> l_result;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    double const l_theta = l_angle(p_random);
    l_result.emplace_back(
        new on::domain2d::HalfPlane(std::cos(l_theta), std::sin(l_theta), l_offset(p_random)));
  }
  return l_result;
}

std::vector<DomainPtr> randomLines(std::mt19937& p_random, std::size_t p_count) {
  std::uniform_real_distribution<double> l_angle(0., c_twoPi);
  std::uniform_real_distribution<double> l_offset(-1., 1.);
  std::vector<DomainPtr> l_result;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    double const l_theta = l_angle(p_random);
    l_result.emplace_back(
        new on::domain2d::Line(std::cos(l_theta), std::sin(l_theta), l_offset(p_random)));
  }
  return l_result;
}

std::vector<DomainPtr> randomSegments(std::mt19937& p_random, std::size_t p_count) {
  std::uniform_real_distribution<double> l_coordinate(-2., 2.);
  std::vector<DomainPtr> l_result;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i)
    l_result.emplace_back(
        new on::domain2d::Segment(ON_2dPoint(l_coordinate(p_random), l_coordinate(p_random)),
                                  ON_2dPoint(l_coordinate(p_random), l_coordinate(p_random))));
  return l_result;
}

// Regular polygons of 3 to 12 vertices with random centres and radii.
std::vector<DomainPtr> randomPolygons(std::mt19937& p_random, std::size_t p_count) {
  std::uniform_int_distribution<int> l_sides(3, 12);
  std::uniform_real_distribution<double> l_centre(-0.5, 0.5);
  std::uniform_real_distribution<double> l_radius(0.5, 1.5);
  std::uniform_real_distribution<double> l_phase(0., c_twoPi);
  std::vector<DomainPtr> l_result;
  for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
    int const l_n = l_sides(p_random);
    // Separate declarators are evaluated from left to right, so the centre and then the radius
    // take their random numbers in a fixed order.
    double const l_cx = l_centre(p_random), l_cy = l_centre(p_random), l_r = l_radius(p_random);
    double const l_start = l_phase(p_random);
    std::list<ON_2dPoint> l_vertices;
    for (int l_k = 0; l_k < l_n; ++l_k) {
      // The product is a double before the division, so no integer division occurs. With 4 sides
      // and a start of 0 the angles are 0, a quarter, a half and three quarters of a turn:
      // counter-clockwise, with the first vertex not repeated at the end.
      double const l_theta = l_start + c_twoPi * l_k / l_n;
      l_vertices.emplace_back(l_cx + l_r * std::cos(l_theta), l_cy + l_r * std::sin(l_theta));
    }
    l_result.emplace_back(new on::domain2d::ConvexPolygon(l_vertices));
  }
  return l_result;
}

// Walks both lists by index and reports in "met" the share of pairs that gave a non-null result.
// Neither list may be empty, as its size is a divisor.
void runPairs(benchmark::State& p_state, std::vector<DomainPtr> const& p_a,
              std::vector<DomainPtr> const& p_b) {
  std::size_t l_i = 0;
  std::size_t l_found = 0;
  for (auto _ : p_state) {
    // The stride of 7 mixes the pairs: iteration 0 takes elements 0 and 3, iteration 1 takes 1 and
    // 10. As 7 and 256 have no common factor, 256 iterations reach each element of a 256-long
    // second list once; a first list of 128 is then walked twice, with other partners the second
    // time.
    DomainPtr const l_result =
        on::intersection_::intersect(p_a[l_i % p_a.size()], p_b[(l_i * 7 + 3) % p_b.size()]);
    l_found += l_result ? 1 : 0;
    benchmark::DoNotOptimize(l_result.get());
    ++l_i;
  }
  // The inner choice of 1 avoids 0 / 0 when no iteration ran.
  p_state.counters["met"] =
      benchmark::Counter(static_cast<double>(l_found) / static_cast<double>(l_i ? l_i : 1));
}

void HalfPlaneWithSegment(benchmark::State& p_state) {
  // The generator is local and its seed fixed, so that each call the library makes to settle the
  // iteration count works on the same shapes.
  std::mt19937 l_random(1);
  runPairs(p_state, randomHalfPlanes(l_random, 256), randomSegments(l_random, 256));
}
BENCHMARK(HalfPlaneWithSegment);

// The kinds of HalfPlaneWithSegment in the opposite argument order, to time the dispatch from that
// side too.
void SegmentWithHalfPlane(benchmark::State& p_state) {
  std::mt19937 l_random(1);
  runPairs(p_state, randomSegments(l_random, 256), randomHalfPlanes(l_random, 256));
}
BENCHMARK(SegmentWithHalfPlane);

void PolygonWithHalfPlane(benchmark::State& p_state) {
  std::mt19937 l_random(2);
  runPairs(p_state, randomPolygons(l_random, 128), randomHalfPlanes(l_random, 256));
}
BENCHMARK(PolygonWithHalfPlane);

void PolygonWithLine(benchmark::State& p_state) {
  std::mt19937 l_random(3);
  runPairs(p_state, randomPolygons(l_random, 128), randomLines(l_random, 256));
}
BENCHMARK(PolygonWithLine);

void HalfPlaneWithHalfPlane(benchmark::State& p_state) {
  // Pairs whose borders are at least ten degrees from parallel: parallel half-planes are refused.
  std::mt19937 l_random(4);
  std::uniform_real_distribution<double> l_angle(0., c_twoPi);
  // In radians: 0.2 is about 11.5 degrees, and 2.9 is about 166.2, which stays 13.8 degrees short
  // of the opposite direction, where the borders are parallel again.
  std::uniform_real_distribution<double> l_turn(0.2, 2.9);
  std::vector<DomainPtr> l_first;
  std::vector<DomainPtr> l_second;
  for (int l_i = 0; l_i < 256; ++l_i) {
    double const l_a = l_angle(l_random);
    double const l_b = l_a + l_turn(l_random);
    l_first.emplace_back(new on::domain2d::HalfPlane(std::cos(l_a), std::sin(l_a), 0.3));
    l_second.emplace_back(new on::domain2d::HalfPlane(std::cos(l_b), std::sin(l_b), -0.2));
  }
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    // Both lists take the same index, unlike in runPairs: only elements made in the same turn of
    // the loop above are known to have the required angle between them.
    DomainPtr const l_result =
        on::intersection_::intersect(l_first[l_i % 256], l_second[l_i % 256]);
    benchmark::DoNotOptimize(l_result.get());
    ++l_i;
  }
}
BENCHMARK(HalfPlaneWithHalfPlane);

void Segment3dWithSegment3d(benchmark::State& p_state) {
  std::mt19937 l_random(5);
  std::uniform_real_distribution<double> l_coordinate(-2., 2.);
  std::vector<on::domain3d::DomainPtr> l_segments;
  for (int l_i = 0; l_i < 256; ++l_i) {
    // Both ends have z = 0, so all segments lie in one plane and many can cross; random segments
    // in space would hardly ever meet.
    ON_3dPoint const l_a(l_coordinate(l_random), l_coordinate(l_random), 0.);
    ON_3dPoint const l_b(l_coordinate(l_random), l_coordinate(l_random), 0.);
    l_segments.emplace_back(new on::domain3d::Segment(l_a, l_b));
  }
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    // No segment is paired with itself: that would need 6 * i + 3 to be a multiple of 256, and it
    // is odd.
    on::intersection_::Intersection const l_result(l_segments[l_i % 256],
                                                   l_segments[(l_i * 7 + 3) % 256]);
    benchmark::DoNotOptimize(l_result.get_intersection().get());
    ++l_i;
  }
}
BENCHMARK(Segment3dWithSegment3d);

}  // namespace
