#pragma once
// A uniform grid over snap-zone domains, for the searches of every mouse move: the first domain
// in list order within a distance of a point, the nearest domain (the first of equals), and the
// later domains that may meet a domain. Bounded domains are filed in the cells their samples
// fall in (samples half a cell apart); half-lines, lines and very long pieces are kept aside
// and always looked at. The answers are those of a loop over every domain in order.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <platform/on/point.h>

#include "on/domain3d/Domain.h"

namespace pick {

class ZoneIndex {
 public:
  // The domains in list order; p_tolerance is the distance of firstWithin and of meeting.
  ZoneIndex(std::vector<on::domain3d::Intersectable const*> p_domains, double p_tolerance);

  // The position of the first domain strictly closer than the tolerance, or -1.
  int firstWithin(ON_3dPoint const& p_point) const;
  // The position of the nearest domain (the first of equals), or -1 when there is none.
  int nearest(ON_3dPoint const& p_point) const;
  // The positions after p_index of the domains that may meet it, in increasing order.
  std::vector<int> laterNeighbours(int p_index) const;

  std::size_t size() const { return a_domains.size(); }
  double tolerance() const { return a_tolerance; }

 private:
  struct Cell {
    std::int64_t x, y, z;
    bool operator==(Cell const& p) const { return x == p.x && y == p.y && z == p.z; }
  };
  struct CellHash {
    std::size_t operator()(Cell const& p) const;
  };

  Cell cellOf(ON_3dPoint const& p_point) const;
  // Files each bounded domain in every cell that the boxes of its pieces between samples,
  // widened by the tolerance, overlap: a point within the tolerance of it lies in one of them.
  void fileWithin() const;
  // The sample points of a bounded domain; empty for one kept aside.
  std::vector<ON_3dPoint> samplesOf(on::domain3d::Intersectable const& p_domain) const;
  // The domains filed in the cells around the point within p_margin, and those kept aside.
  void candidates(ON_3dPoint const& p_point, double p_margin, std::vector<int>& p_out) const;

  std::vector<on::domain3d::Intersectable const*> a_domains;
  double a_tolerance;
  double a_cellSize;
  std::unordered_map<Cell, std::vector<int>, CellHash> a_cells;
  std::vector<int> a_aside;
  std::vector<std::vector<ON_3dPoint>> a_samples;
  // The box of each bounded domain's samples (its ends' box): lower and upper corner.
  std::vector<std::pair<ON_3dPoint, ON_3dPoint>> a_boxes;
  // Made at the first firstWithin: the cells where a point may be within the tolerance.
  mutable std::unordered_map<Cell, std::vector<int>, CellHash> a_within;
  mutable bool a_withinFiled = false;
  Cell a_lower{0, 0, 0};
  Cell a_upper{0, 0, 0};
};

}  // namespace pick
