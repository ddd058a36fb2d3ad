/*
 * Files points and bounded line pieces in a hashed grid of cubic cells, so that distance and
 * neighbour queries look at a few cells instead of the whole list. The constructor picks the cell
 * size first, because sampling and cell numbering both depend on it, then files each domain under
 * the cells its samples fall in. Domains that cannot be sampled are kept aside and considered by
 * each query. Domains are known by their index in the list, and lists filled in ascending index
 * order let the queries settle ties and stop early. A second grid, filed on first use, serves
 * firstWithin.
 */
#include "pick/ZoneIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "on/domain3d/GenericLine.h"

namespace pick {

namespace {
// Pieces needing more samples than this are kept aside.
constexpr std::size_t g_maxSamples = 4096;
}  // namespace

// The unsigned casts make negative coordinates and overflowing products wrap in a defined way.
// Mixing the running hash into each step makes the order of the coordinates count.
std::size_t ZoneIndex::CellHash::operator()(Cell const& p) const {
  std::uint64_t l_h = static_cast<std::uint64_t>(p.x) * 0x9E3779B97F4A7C15ull;
  l_h ^= static_cast<std::uint64_t>(p.y) * 0xC2B2AE3D27D4EB4Full + (l_h << 6) + (l_h >> 2);
  l_h ^= static_cast<std::uint64_t>(p.z) * 0x165667B19E3779F9ull + (l_h << 6) + (l_h >> 2);
  return static_cast<std::size_t>(l_h);
}

ZoneIndex::ZoneIndex(std::vector<on::domain3d::Intersectable const*> p_domains, double p_tolerance)
    : a_domains(std::move(p_domains)), a_tolerance(p_tolerance), a_cellSize(1.0) {
  // The cell size from the box of the bounded domains' ends: about one domain per cell.
  ON_3dPoint l_min(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max());
  // The box starts inside out, so the first end replaces both corners.
  ON_3dPoint l_max(-l_min.x, -l_min.y, -l_min.z);
  std::size_t l_bounded = 0;
  std::vector<ON_3dPoint> l_ends;
  for (auto const* l_domain : a_domains) {
    std::size_t const l_before = l_ends.size();
    if (l_domain->dim() == 0) {
      l_ends.push_back(l_domain->point());
    } else if (auto const* l_line = dynamic_cast<on::domain3d::GenericLine const*>(l_domain)) {
      if (std::isfinite(l_line->lower()) && std::isfinite(l_line->upper())) {
        l_ends.push_back(l_line->get_carrier()->pointAt(l_line->lower()));
        l_ends.push_back(l_line->get_carrier()->pointAt(l_line->upper()));
      }
    }
    if (l_ends.size() == l_before) continue;
    ++l_bounded;
  }
  for (ON_3dPoint const& l_end : l_ends) {
    l_min.x = std::min(l_min.x, l_end.x), l_min.y = std::min(l_min.y, l_end.y);
    l_min.z = std::min(l_min.z, l_end.z), l_max.x = std::max(l_max.x, l_end.x);
    l_max.y = std::max(l_max.y, l_end.y), l_max.z = std::max(l_max.z, l_end.z);
  }
  if (l_bounded > 0) {
    // An extent of 100 with 1000 bounded domains gives 10 cells a side, each of size 10.
    double const l_extent = std::max({l_max.x - l_min.x, l_max.y - l_min.y, l_max.z - l_min.z});
    double const l_count = static_cast<double>(l_bounded);
    a_cellSize = l_extent / std::max(1.0, std::cbrt(l_count));
    // Domains along a few lines or on a plane fill few cells of that size, each holding many
    // domains: the cells the ends fill tell the dimension d of their spread, and n^(1/d) cells
    // a side give about one domain per filled cell.
    if (l_bounded > 8 && a_cellSize > 0 && std::isfinite(a_cellSize)) {
      // With 1000 points along an axis over an extent of 100, cells of size 10 give about 10
      // filled ones: the dimension is 3 * log(10) / log(1000) = 1 and the size drops to 0.1. On a
      // plane about 100 are filled, the dimension is 2 and the size about 3.2. These cells are
      // numbered with the first size, so the count must be finished before the size changes.
      std::unordered_map<Cell, char, CellHash> l_filled;
      for (ON_3dPoint const& l_end : l_ends) l_filled.emplace(cellOf(l_end), 0);
      // The limits are needed because a single filled cell would give dimension 0, and two ends
      // per domain can fill more cells than there are domains, giving more than 3.
      double const l_dimension = std::min(
          3.0,
          std::max(1.0, 3.0 * std::log(static_cast<double>(l_filled.size())) / std::log(l_count)));
      a_cellSize = l_extent / std::max(1.0, std::pow(l_count, 1.0 / l_dimension));
    }
  }
  // At four tolerances or more, the margin used by laterNeighbours is at most one cell, so a
  // sample looks at about three cells a side.
  a_cellSize = std::max(a_cellSize, 4.0 * a_tolerance);
  // The negated test also catches NaN. A size of 0 arises when all ends coincide and the tolerance
  // is 0.
  if (!(a_cellSize > 0) || !std::isfinite(a_cellSize)) a_cellSize = 1.0;

  bool l_first = true;
  a_samples.resize(a_domains.size());
  a_boxes.resize(a_domains.size());
  // The ascending order matters: it leaves a_aside and the list of each cell sorted by index,
  // which firstWithin relies on.
  for (std::size_t l_i = 0; l_i < a_domains.size(); ++l_i) {
    a_samples[l_i] = samplesOf(*a_domains[l_i]);
    // Empty samples are the mark of a domain kept aside; its box is never filled in and must not
    // be read.
    if (a_samples[l_i].empty()) {
      a_aside.push_back(static_cast<int>(l_i));
      continue;
    }
    // The samples lie on a straight segment, so its two ends span the whole box.
    ON_3dPoint const& l_a = a_samples[l_i].front();
    ON_3dPoint const& l_b = a_samples[l_i].back();
    a_boxes[l_i] = {
        ON_3dPoint(std::min(l_a.x, l_b.x), std::min(l_a.y, l_b.y), std::min(l_a.z, l_b.z)),
        ON_3dPoint(std::max(l_a.x, l_b.x), std::max(l_a.y, l_b.y), std::max(l_a.z, l_b.z))};
    Cell l_previous{0, 0, 0};
    bool l_any = false;
    for (ON_3dPoint const& l_sample : a_samples[l_i]) {
      Cell const l_cell = cellOf(l_sample);
      if (l_any && l_cell == l_previous) continue;
      std::vector<int>& l_entries = a_cells[l_cell];
      // One domain is filed at a time, so if it is already in this cell it is the last entry.
      if (l_entries.empty() || l_entries.back() != static_cast<int>(l_i))
        l_entries.push_back(static_cast<int>(l_i));
      l_previous = l_cell;
      l_any = true;
      if (l_first) {
        // a_lower and a_upper enclose the filled cells; candidates and nearest use them to bound
        // their walks.
        a_lower = a_upper = l_cell;
        l_first = false;
      }
      a_lower = Cell{std::min(a_lower.x, l_cell.x), std::min(a_lower.y, l_cell.y),
                     std::min(a_lower.z, l_cell.z)};
      a_upper = Cell{std::max(a_upper.x, l_cell.x), std::max(a_upper.y, l_cell.y),
                     std::max(a_upper.z, l_cell.z)};
    }
  }
}

// Rounds down rather than towards zero: with size 10, -5 falls in cell -1, whereas truncation
// would merge it with cell 0.
ZoneIndex::Cell ZoneIndex::cellOf(ON_3dPoint const& p_point) const {
  return Cell{static_cast<std::int64_t>(std::floor(p_point.x / a_cellSize)),
              static_cast<std::int64_t>(std::floor(p_point.y / a_cellSize)),
              static_cast<std::int64_t>(std::floor(p_point.z / a_cellSize))};
}

// An empty result means the domain has to be kept aside: it is neither a point nor a line, has an
// infinite end, or needs too many samples.
std::vector<ON_3dPoint> ZoneIndex::samplesOf(on::domain3d::Intersectable const& p_domain) const {
  std::vector<ON_3dPoint> l_samples;
  if (p_domain.dim() == 0) {
    l_samples.push_back(p_domain.point());
    return l_samples;
  }
  auto const* l_line = dynamic_cast<on::domain3d::GenericLine const*>(&p_domain);
  if (!l_line || !std::isfinite(l_line->lower()) || !std::isfinite(l_line->upper()))
    return l_samples;
  ON_3dPoint const l_from = l_line->get_carrier()->pointAt(l_line->lower());
  ON_3dPoint const l_to = l_line->get_carrier()->pointAt(l_line->upper());
  double const l_length = l_from.DistanceTo(l_to);
  // Keeps neighbouring samples less than half a cell apart: a length of 25 with cells of 10 gives
  // 5 + 1 = 6 steps of about 4.2. The added step also keeps the divisor below from being 0 for a
  // piece of no length.
  std::size_t const l_steps =
      static_cast<std::size_t>(std::ceil(l_length / (0.5 * a_cellSize))) + 1;
  if (l_steps > g_maxSamples) return l_samples;
  for (std::size_t l_k = 0; l_k <= l_steps; ++l_k) {
    double const l_s = static_cast<double>(l_k) / static_cast<double>(l_steps);
    l_samples.push_back(l_from + l_s * (l_to - l_from));
  }
  return l_samples;
}

// Appends to p_out without clearing it. A domain filed in several of the cells appears several
// times, so the caller removes duplicates.
void ZoneIndex::candidates(ON_3dPoint const& p_point, double p_margin,
                           std::vector<int>& p_out) const {
  Cell const l_low = cellOf(p_point - ON_3dVector(p_margin, p_margin, p_margin));
  Cell const l_high = cellOf(p_point + ON_3dVector(p_margin, p_margin, p_margin));
  for (std::int64_t l_x = std::max(l_low.x, a_lower.x); l_x <= std::min(l_high.x, a_upper.x); ++l_x)
    for (std::int64_t l_y = std::max(l_low.y, a_lower.y); l_y <= std::min(l_high.y, a_upper.y);
         ++l_y)
      for (std::int64_t l_z = std::max(l_low.z, a_lower.z); l_z <= std::min(l_high.z, a_upper.z);
           ++l_z) {
        auto const l_it = a_cells.find(Cell{l_x, l_y, l_z});
        if (l_it != a_cells.end())
          p_out.insert(p_out.end(), l_it->second.begin(), l_it->second.end());
      }
  p_out.insert(p_out.end(), a_aside.begin(), a_aside.end());
}

// Files each domain in every cell that the enlarged box of one of its sampled steps touches, so
// that firstWithin needs only the cell of its point. Domains kept aside have no samples and are
// not filed here.
void ZoneIndex::fileWithin() const {
  // A margin beyond the tolerance for the rounding of the boxes.
  double const l_margin = a_tolerance * (1 + 1e-9) + 1e-9 * a_cellSize;
  for (std::size_t l_i = 0; l_i < a_domains.size(); ++l_i) {
    std::vector<ON_3dPoint> const& l_samples = a_samples[l_i];
    for (std::size_t l_k = 0; l_k < l_samples.size(); ++l_k) {
      ON_3dPoint const& l_from = l_samples[l_k];
      // A point has one sample, which then serves as both ends of its step.
      ON_3dPoint const& l_to = l_samples[std::min(l_k + 1, l_samples.size() - 1)];
      Cell const l_low = cellOf(ON_3dPoint(std::min(l_from.x, l_to.x) - l_margin,
                                           std::min(l_from.y, l_to.y) - l_margin,
                                           std::min(l_from.z, l_to.z) - l_margin));
      Cell const l_high = cellOf(ON_3dPoint(std::max(l_from.x, l_to.x) + l_margin,
                                            std::max(l_from.y, l_to.y) + l_margin,
                                            std::max(l_from.z, l_to.z) + l_margin));
      for (std::int64_t l_x = l_low.x; l_x <= l_high.x; ++l_x)
        for (std::int64_t l_y = l_low.y; l_y <= l_high.y; ++l_y)
          for (std::int64_t l_z = l_low.z; l_z <= l_high.z; ++l_z) {
            std::vector<int>& l_entries = a_within[Cell{l_x, l_y, l_z}];
            if (l_entries.empty() || l_entries.back() != static_cast<int>(l_i))
              l_entries.push_back(static_cast<int>(l_i));
          }
      // The last sample only closes the step before it, so the walk stops there.
      if (l_k + 1 >= l_samples.size() - 1) break;
    }
  }
  a_withinFiled = true;
}

// Answers the lowest index whose distance is strictly below the tolerance, or -1 when there is
// none.
int ZoneIndex::firstWithin(ON_3dPoint const& p_point) const {
  if (!a_withinFiled) fileWithin();
  // The entries of a cell come in list order: the first one within the tolerance is the answer
  // unless a domain kept aside comes before it.
  int l_best = -1;
  auto const l_cell = a_within.find(cellOf(p_point));
  if (l_cell != a_within.end())
    for (int const l_i : l_cell->second)
      if (a_domains[static_cast<std::size_t>(l_i)]->distanceTo(p_point) < a_tolerance) {
        l_best = l_i;
        break;
      }
  for (int const l_i : a_aside) {
    // If the cell gave 7 and 3 and 9 are kept aside, 3 is still tested, but 9 could not improve
    // the answer.
    if (l_best >= 0 && l_i > l_best) break;
    if (a_domains[static_cast<std::size_t>(l_i)]->distanceTo(p_point) < a_tolerance) {
      l_best = l_i;
      break;
    }
  }
  return l_best;
}

// Answers the index of the closest domain, the lower index on equal distances, or -1 for an empty
// list.
int ZoneIndex::nearest(ON_3dPoint const& p_point) const {
  int l_best = -1;
  double l_bestDistance = 0;
  auto consider = [&](int l_i) {
    double const l_distance = a_domains[static_cast<std::size_t>(l_i)]->distanceTo(p_point);
    // Rings do not visit domains in index order, so the tie rule is what makes the answer
    // independent of the visiting order. Considering a domain twice changes nothing.
    if (l_best < 0 || l_distance < l_bestDistance ||
        (l_distance == l_bestDistance && l_i < l_best)) {
      l_best = l_i;
      l_bestDistance = l_distance;
    }
  };
  for (int l_i : a_aside) consider(l_i);
  if (a_cells.empty()) return l_best;
  // Rings of cells around the point's cell clamped into the grid, until no nearer domain can be
  // filed farther out.
  Cell const l_raw = cellOf(p_point);
  // A point far outside the grid starts at the closest cell of its bounds instead of crossing
  // empty rings.
  Cell const l_centre{std::min(std::max(l_raw.x, a_lower.x), a_upper.x),
                      std::min(std::max(l_raw.y, a_lower.y), a_upper.y),
                      std::min(std::max(l_raw.z, a_lower.z), a_upper.z)};
  // The largest distance in cells from the centre to a side of the grid: for cells 0 to 9 and a
  // centre at 2 on each axis it is 7.
  std::int64_t const l_maxRing =
      std::max({l_centre.x - a_lower.x, a_upper.x - l_centre.x, l_centre.y - a_lower.y,
                a_upper.y - l_centre.y, l_centre.z - a_lower.z, a_upper.z - l_centre.z});
  for (std::int64_t l_k = 0; l_k <= l_maxRing; ++l_k) {
    // With cells of 10 and a best distance of 25, ring 4 is still searched (30 against 35) and
    // ring 5 is not (40). The extra cell allows for domains being filed by samples, which can lie
    // a little away from their closest point.
    if (l_best >= 0 && static_cast<double>(l_k - 1) * a_cellSize > l_bestDistance + a_cellSize)
      break;
    for (std::int64_t l_x = l_centre.x - l_k; l_x <= l_centre.x + l_k; ++l_x)
      for (std::int64_t l_y = l_centre.y - l_k; l_y <= l_centre.y + l_k; ++l_y) {
        // Visits only the shell of the cube, as its inside belongs to earlier rings. Columns
        // strictly inside in x and y contribute just their two end cells: for ring 2, 9 columns
        // give 2 cells and 16 give 5, which is 98 = 125 - 27.
        bool const l_inside = std::abs(l_x - l_centre.x) < l_k && std::abs(l_y - l_centre.y) < l_k;
        std::int64_t const l_step = l_inside ? 2 * l_k : 1;
        for (std::int64_t l_z = l_centre.z - l_k; l_z <= l_centre.z + l_k;
             l_z += l_step ? l_step : 1) {
          auto const l_it = a_cells.find(Cell{l_x, l_y, l_z});
          if (l_it != a_cells.end())
            for (int l_i : l_it->second) consider(l_i);
          if (l_k == 0) break;
        }
      }
  }
  return l_best;
}

// Answers, sorted and without duplicates, the later domains that might meet this one, so asking
// for each index in turn yields a pair once. In the search margin, the half cell covers a quarter
// cell on either domain between a meeting point and its closest sample.
std::vector<int> ZoneIndex::laterNeighbours(int p_index) const {
  std::vector<int> l_found;
  std::vector<ON_3dPoint> const& l_samples = a_samples[static_cast<std::size_t>(p_index)];
  // A domain kept aside has no samples to search around, so all later ones are answered.
  if (l_samples.empty()) {
    for (std::size_t l_i = static_cast<std::size_t>(p_index) + 1; l_i < a_domains.size(); ++l_i)
      l_found.push_back(static_cast<int>(l_i));
    return l_found;
  }
  // Domains meet within the tolerance in each coordinate: less than twice the tolerance apart.
  for (ON_3dPoint const& l_sample : l_samples)
    candidates(l_sample, 2.0 * a_tolerance + 0.5 * a_cellSize, l_found);
  std::sort(l_found.begin(), l_found.end());
  l_found.erase(std::unique(l_found.begin(), l_found.end()), l_found.end());
  // Drops p_index itself and those before it: 1, 4, 6, 9 for index 4 leaves 6, 9.
  l_found.erase(l_found.begin(), std::upper_bound(l_found.begin(), l_found.end(), p_index));
  // Bounded domains whose boxes are twice the tolerance apart in a coordinate cannot meet.
  auto const& l_box = a_boxes[static_cast<std::size_t>(p_index)];
  double const l_gap = 2.0 * a_tolerance * (1 + 1e-9) + 1e-9 * a_cellSize;
  auto const l_apart = [&](int p_other) {
    // Without a box nothing can be ruled out, so domains kept aside stay in.
    if (a_samples[static_cast<std::size_t>(p_other)].empty()) return false;
    auto const& l_other = a_boxes[static_cast<std::size_t>(p_other)];
    // A gap along one axis is enough: with tolerance 0.5, a box ending at x = 10 and another
    // starting at 11.2 are apart.
    return l_other.first.x > l_box.second.x + l_gap || l_box.first.x > l_other.second.x + l_gap ||
           l_other.first.y > l_box.second.y + l_gap || l_box.first.y > l_other.second.y + l_gap ||
           l_other.first.z > l_box.second.z + l_gap || l_box.first.z > l_other.second.z + l_gap;
  };
  l_found.erase(std::remove_if(l_found.begin(), l_found.end(), l_apart), l_found.end());
  return l_found;
}

}  // namespace pick
