/*
 * Lets the user pick piping elements by pointing near their axes. The elements that pass the
 * filter become candidates, grouped by the current completion step, and a click moves the nearest
 * candidate's whole group from a_candidates to a_selection. select() drives this: it builds the
 * candidates, takes over what is already selected in the document, then runs the pick, whose
 * callbacks look up the nearest candidate through a grid of axis segments. The grid and a_closest
 * hold iterators into a_candidates, so both must be dropped or updated before entries go.
 */
#include "PipingObjectSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <list>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include <platform/host/selection_color.h>

#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "pick/DisplayPipeline.h"

namespace tw {

// The candidates' axis segments in a uniform grid of cubic cells over their bounds, about one
// cell per segment, each segment listed in the cells it passes through. A move reads the cells
// in rings of growing index distance around the cursor's cell and stops once the next ring lies
// farther than the best distance found: the nearest element is the one whose least segment
// distance is smallest, the first in identity order on ties. Each segment is kept with its
// candidate, so that a move reads the grid only.
class PipingObjectSelector::Index {
 public:
  // Fills the grid by a counting sort: collect (cell, segment) pairs, count them per cell, turn
  // the counts into start offsets, then copy the segments into place. Without segments a_entries
  // stays empty, and nearest() then returns the end iterator.
  explicit Index(Candidates& p_candidates) {
    std::vector<Axis> l_axes;
    for (auto l_it = p_candidates.begin(); l_it != p_candidates.end(); ++l_it)
      for (auto const& l_axis : l_it->second.a_axes)
        l_axes.push_back(Axis{l_axis.second.get_impl(), l_it->first, l_it});
    a_built = a_live = l_axes.size();
    if (l_axes.empty()) return;
    size(l_axes);
    std::vector<std::pair<std::size_t, std::size_t>> l_places;  // (cell, segment)
    for (std::size_t l_s = 0; l_s < l_axes.size(); ++l_s)
      forCells(l_axes[l_s].a_line,
               [&l_places, l_s](std::size_t p_cell) { l_places.emplace_back(p_cell, l_s); });
    std::size_t const l_cells = static_cast<std::size_t>(a_count[0]) *
                                static_cast<std::size_t>(a_count[1]) *
                                static_cast<std::size_t>(a_count[2]);
    // One slot more than there are cells, so that counts can be stored one place up and the
    // running sum yields starts: counts 2, 0, 3 become offsets 0, 2, 2, 5.
    a_begin.assign(l_cells + 1, 0);
    for (auto const& l_place : l_places) ++a_begin[l_place.first + 1];
    for (std::size_t l_c = 0; l_c < l_cells; ++l_c) a_begin[l_c + 1] += a_begin[l_c];
    // Starts at zero because it serves as the write position of its cell in the loop below, and
    // ends as the cell's number of live segments.
    a_size.assign(l_cells, 0);
    a_entries.resize(l_places.size());
    for (auto const& l_place : l_places)
      a_entries[a_begin[l_place.first] + a_size[l_place.first]++] = l_axes[l_place.second];
  }

  // Must run before the candidate is erased, since it reads the candidate's axes. forCells gives
  // the same cells as at construction because neither the line nor the grid has changed.
  void remove(Candidates::value_type const& p_candidate) {
    for (auto const& l_axis : p_candidate.second.a_axes) {
      --a_live;
      forCells(l_axis.second.get_impl(), [this, &p_candidate](std::size_t p_cell) {
        Axis* const l_first = &a_entries[a_begin[p_cell]];
        // A removed entry is overwritten by the last live one, and l_e stays put because that one
        // may belong to the same element. Removing A from A, B, A first moves the last A to the
        // front, then B, and leaves B alone with size 1.
        for (std::uint32_t l_e = 0; l_e < a_size[p_cell];)
          if (l_first[l_e].a_element == p_candidate.first)
            l_first[l_e] = l_first[--a_size[p_cell]];
          else
            ++l_e;
      });
    }
  }

  // Fewer than half of the segments it was built with remain: a new grid reads fewer cells.
  bool sparse() const { return 2 * a_live < a_built; }

  // p_candidates only supplies the end iterator, returned when the grid has no live segment; it
  // must be the container the grid was built from.
  Candidates::iterator nearest(Candidates& p_candidates, ON_3dPoint const& p_point) const {
    Candidates::iterator l_best = p_candidates.end();
    if (a_entries.empty()) return l_best;
    PipingElementUD const* l_bestElement = nullptr;
    double l_distance = std::numeric_limits<double>::infinity();
    double const l_p[3] = {p_point.x, p_point.y, p_point.z};
    int l_home[3];
    // Per axis, how far the point lies outside the grid (less the margin).
    double l_outside[3];
    // A point outside the grid starts from the border cell next to it, since index() clamps;
    // l_outside keeps the distance lost by that for the ring bound.
    for (int l_a = 0; l_a < 3; ++l_a) {
      l_home[l_a] = index(l_p[l_a], l_a);
      double const l_below = a_low[l_a] - l_p[l_a];
      double const l_above = l_p[l_a] - (a_low[l_a] + a_count[l_a] * a_side);
      l_outside[l_a] = std::max(0.0, std::max(l_below, l_above) - a_margin);
    }
    auto const l_visit = [&](int p_i, int p_j, int p_k) {
      int const l_at[3] = {p_i, p_j, p_k};
      // The squared distance from the point to the cell's box, shortened by the margin so that
      // rounding cannot make a cell look farther than its segments are.
      double l_gap = 0;
      for (int l_a = 0; l_a < 3; ++l_a) {
        double const l_from = a_low[l_a] + l_at[l_a] * a_side;
        double const l_d =
            std::max(0.0, std::max(l_from - l_p[l_a], l_p[l_a] - (l_from + a_side)) - a_margin);
        l_gap += l_d * l_d;
      }
      // Strictly greater: a cell exactly at the best distance may still hold an equally near
      // element that comes earlier in identity order.
      if (std::sqrt(l_gap) > l_distance) return;
      std::size_t const l_c = cell(p_i, p_j, p_k);
      Axis const* const l_first = &a_entries[a_begin[l_c]];
      for (Axis const* l_axis = l_first; l_axis != l_first + a_size[l_c]; ++l_axis) {
        // The distance to the segment (as on::Line's, without its cache).
        double const l_d = l_axis->a_line.MinimumDistanceTo(p_point);
        // The tie rule makes the answer independent of the order in which cells and their entries
        // are read, which remove() changes.
        if (l_d < l_distance || (l_d == l_distance && l_axis->a_element < l_bestElement)) {
          l_distance = l_d;
          l_bestElement = l_axis->a_element;
          l_best = l_axis->a_candidate;
        }
      }
    };
    l_visit(l_home[0], l_home[1], l_home[2]);
    for (int l_r = 1;; ++l_r) {
      // The least distance to a cell of the ring: along an axis where the ring has cells, the
      // gap to the nearer of them, along the others at least the gap to the grid.
      bool l_cells = false;
      // Stays infinite when the ring has no cell on any axis, which is also the case that ends the
      // search if no segment was found.
      double l_bound = std::numeric_limits<double>::infinity();
      double l_outside2 = 0;
      for (int l_a = 0; l_a < 3; ++l_a) l_outside2 += l_outside[l_a] * l_outside[l_a];
      for (int l_a = 0; l_a < 3; ++l_a) {
        // With a_low 0, side 10 and the point at 23, the home cell is 2. For ring 1 the lower cell
        // ends at 20 and the upper one starts at 30, so the gap is the smaller of 3 and 7.
        double l_gap = std::numeric_limits<double>::infinity();
        if (l_home[l_a] - l_r >= 0)
          l_gap = l_p[l_a] - (a_low[l_a] + (l_home[l_a] - l_r + 1) * a_side);
        if (l_home[l_a] + l_r < a_count[l_a])
          l_gap = std::min(l_gap, a_low[l_a] + (l_home[l_a] + l_r) * a_side - l_p[l_a]);
        if (l_gap == std::numeric_limits<double>::infinity()) continue;
        l_cells = true;
        l_gap = std::max(0.0, l_gap - a_margin);
        // The other two axes contribute at least their distance outside the grid. Subtracting can
        // leave a tiny negative value, hence the clamp before the square root.
        double const l_others = l_outside2 - l_outside[l_a] * l_outside[l_a];
        l_bound = std::min(l_bound, std::sqrt(std::max(0.0, l_gap * l_gap + l_others)));
      }
      // No cell left, or none nearer than the best.
      if (!l_cells || l_bound > l_distance) break;
      int l_from[3], l_to[3];
      for (int l_a = 0; l_a < 3; ++l_a) {
        l_from[l_a] = std::max(0, l_home[l_a] - l_r);
        l_to[l_a] = std::min(a_count[l_a] - 1, l_home[l_a] + l_r);
      }
      // Visits only the shell of the cube, clipped to the grid. Columns on its i and j sides are
      // read in full, inner columns only at their two k ends; for ring 1 that is 8 columns of 3
      // plus 2, or 26 cells, none of them twice.
      for (int l_i = l_from[0]; l_i <= l_to[0]; ++l_i)
        for (int l_j = l_from[1]; l_j <= l_to[1]; ++l_j)
          if (l_i == l_home[0] - l_r || l_i == l_home[0] + l_r || l_j == l_home[1] - l_r ||
              l_j == l_home[1] + l_r) {
            for (int l_k = l_from[2]; l_k <= l_to[2]; ++l_k) l_visit(l_i, l_j, l_k);
          } else {
            if (l_home[2] - l_r >= 0) l_visit(l_i, l_j, l_home[2] - l_r);
            if (l_home[2] + l_r < a_count[2]) l_visit(l_i, l_j, l_home[2] + l_r);
          }
    }
    return l_best;
  }

 private:
  // a_element repeats the candidate's key so that ties and removal are settled without following
  // the iterator. The iterators must survive the erasure of other candidates, because the grid
  // stays in use after a selection.
  struct Axis {
    ON_Line a_line;
    PipingElementUD const* a_element;
    Candidates::iterator a_candidate;
  };

  // The cell side from the bounds and the number of segments; the margin covers the rounding
  // of a coordinate's cell and of a cell's bounds.
  void size(std::vector<Axis> const& p_axes) {
    double l_high[3];
    double l_magnitude = 0;
    for (int l_a = 0; l_a < 3; ++l_a) {
      a_low[l_a] = std::numeric_limits<double>::infinity();
      l_high[l_a] = -std::numeric_limits<double>::infinity();
    }
    for (Axis const& l_axis : p_axes)
      for (ON_3dPoint const* const l_end : {&l_axis.a_line.from, &l_axis.a_line.to}) {
        double const l_c[3] = {l_end->x, l_end->y, l_end->z};
        for (int l_a = 0; l_a < 3; ++l_a) {
          a_low[l_a] = std::min(a_low[l_a], l_c[l_a]);
          l_high[l_a] = std::max(l_high[l_a], l_c[l_a]);
          l_magnitude = std::max(l_magnitude, std::abs(l_c[l_a]));
        }
      }
    double const l_cells = static_cast<double>(p_axes.size());
    // The extents the side divides; an extent shorter than the side has one cell.
    bool l_divided[3];
    // An axis along which all end points agree has no extent; including it would make the volume
    // zero.
    for (int l_a = 0; l_a < 3; ++l_a) l_divided[l_a] = l_high[l_a] > a_low[l_a];
    a_side = 1;
    // Extents of 100, 100 and 1 with 100 segments first give a side of about 4.6, longer than the
    // third extent. That axis is dropped, and the second pass gives the square root of 10000 /
    // 100, a side of 10. A further pass runs only after an axis was dropped, so there are few of
    // them.
    for (bool l_changed = true; l_changed;) {
      l_changed = false;
      double l_volume = 1;
      int l_dimensions = 0;
      for (int l_a = 0; l_a < 3; ++l_a)
        if (l_divided[l_a]) {
          l_volume *= l_high[l_a] - a_low[l_a];
          ++l_dimensions;
        }
      if (!l_dimensions) break;
      a_side = std::pow(l_volume / l_cells, 1.0 / l_dimensions);
      for (int l_a = 0; l_a < 3; ++l_a)
        if (l_divided[l_a] && l_high[l_a] - a_low[l_a] < a_side) {
          l_divided[l_a] = false;
          l_changed = true;
        }
    }
    // The volume can underflow or overflow; the negated comparison also catches a side that is not
    // a number.
    if (!(a_side > 0) || !std::isfinite(a_side)) a_side = std::max(1.0, l_magnitude);
    // The cells cover the bounds; rounding may add a few, never many.
    double l_counts[3];
    // Caps the memory at about four cells per segment plus 64, widening the side by a quarter
    // until it fits. In the example above the counts are 11, 11 and 1, and 121 cells pass the
    // limit of 464 at once.
    for (;;) {
      double l_total = 1;
      for (int l_a = 0; l_a < 3; ++l_a) {
        l_counts[l_a] = std::floor((l_high[l_a] - a_low[l_a]) / a_side) + 1;
        l_total *= l_counts[l_a];
      }
      if (l_total <= 4 * l_cells + 64) break;
      a_side *= 1.25;
    }
    for (int l_a = 0; l_a < 3; ++l_a) a_count[l_a] = static_cast<int>(l_counts[l_a]);
    // Scaled by the largest coordinate as well as the side, because rounding errors grow with the
    // size of the coordinates: at 1000000 with side 10 the margin is about 0.001.
    a_margin = 1e-9 * (a_side + l_magnitude);
  }

  int index(double p_c, int p_axis) const {
    double const l_i = std::floor((p_c - a_low[p_axis]) / a_side);
    // Written as a negation so that a value that is not a number also lands in cell 0.
    if (!(l_i > 0)) return 0;
    // Clamped while still a double, since converting a value outside the range of int is
    // undefined. With 11 cells of side 10 from 0, 23 gives 2 and 500 gives 10.
    return static_cast<int>(std::min(l_i, static_cast<double>(a_count[p_axis] - 1)));
  }
  // Calls p_f with every cell the segment passes through, a few more near it: slab after slab
  // across its longest extent, the cells of the part of it within the slab (with the margin).
  template <class F>
  void forCells(ON_Line const& p_line, F p_f) const {
    double const l_from[3] = {p_line.from.x, p_line.from.y, p_line.from.z};
    double const l_to[3] = {p_line.to.x, p_line.to.y, p_line.to.z};
    // Slabs run across the longest extent because within one of them the segment then moves at
    // most about one cell side along the other axes, which keeps the listed cells few.
    int l_long = 0;
    for (int l_a = 1; l_a < 3; ++l_a)
      if (std::abs(l_to[l_a] - l_from[l_a]) > std::abs(l_to[l_long] - l_from[l_long])) l_long = l_a;
    double const l_d = l_to[l_long] - l_from[l_long];
    // Widened by the margin, so a segment ending on a cell border is listed on both sides of it.
    int const l_first = index(std::min(l_from[l_long], l_to[l_long]) - a_margin, l_long);
    int const l_last = index(std::max(l_from[l_long], l_to[l_long]) + a_margin, l_long);
    // Slabs differ in their index along the long axis, so p_f gets no cell twice and a segment has
    // one entry per cell. From (0,0,0) to (30,10,0) with side 10 and the grid starting at 0, slab
    // 1 covers a third to two thirds of the line, where y runs from 3.3 to 6.7 and stays in cell
    // 0.
    for (int l_slab = l_first; l_slab <= l_last; ++l_slab) {
      // The segment's parameters within the slab; the outer cells reach beyond the grid.
      double l_t0 = 0, l_t1 = 1;
      // A segment of zero length keeps the full range 0 to 1, which avoids the division and still
      // lists the cells around its point.
      if (l_d != 0) {
        double l_low = a_low[l_long] + l_slab * a_side - a_margin;
        double l_high = l_low + a_side + 2 * a_margin;
        if (l_slab == 0) l_low = -std::numeric_limits<double>::infinity();
        if (l_slab == a_count[l_long] - 1) l_high = std::numeric_limits<double>::infinity();
        l_t0 = (l_low - l_from[l_long]) / l_d;
        l_t1 = (l_high - l_from[l_long]) / l_d;
        // A segment running toward lower coordinates meets the slab's upper border first.
        if (l_t0 > l_t1) std::swap(l_t0, l_t1);
        l_t0 = std::max(l_t0, 0.0);
        l_t1 = std::min(l_t1, 1.0);
      }
      int l_lows[3], l_highs[3];
      for (int l_a = 0; l_a < 3; ++l_a) {
        if (l_a == l_long) {
          l_lows[l_a] = l_highs[l_a] = l_slab;
          continue;
        }
        double const l_c0 = l_from[l_a] + l_t0 * (l_to[l_a] - l_from[l_a]);
        double const l_c1 = l_from[l_a] + l_t1 * (l_to[l_a] - l_from[l_a]);
        l_lows[l_a] = index(std::min(l_c0, l_c1) - a_margin, l_a);
        l_highs[l_a] = index(std::max(l_c0, l_c1) + a_margin, l_a);
      }
      for (int l_i = l_lows[0]; l_i <= l_highs[0]; ++l_i)
        for (int l_j = l_lows[1]; l_j <= l_highs[1]; ++l_j)
          for (int l_k = l_lows[2]; l_k <= l_highs[2]; ++l_k) p_f(cell(l_i, l_j, l_k));
    }
  }
  std::size_t cell(int p_i, int p_j, int p_k) const {
    // The k index varies fastest: with counts 11, 11 and 1, cell (2, 3, 0) is number 25. Indices
    // must already lie within the counts.
    return (static_cast<std::size_t>(p_i) * static_cast<std::size_t>(a_count[1]) +
            static_cast<std::size_t>(p_j)) *
               static_cast<std::size_t>(a_count[2]) +
           static_cast<std::size_t>(p_k);
  }
  ON_3dPoint centre(int p_i, int p_j, int p_k) const {
    return ON_3dPoint(a_low[0] + (p_i + 0.5) * a_side, a_low[1] + (p_j + 0.5) * a_side,
                      a_low[2] + (p_k + 0.5) * a_side);
  }

  double a_low[3] = {0, 0, 0};
  double a_side = 1;
  double a_margin = 0;
  int a_count[3] = {1, 1, 1};
  // The segments cell after cell; a cell's live ones first, a_size[c] of them.
  std::vector<Axis> a_entries;
  // Fixed once built, with one offset per cell and a final one for the total; removal shrinks
  // a_size only and leaves unused room at the end of a cell's range.
  std::vector<std::size_t> a_begin;
  std::vector<std::uint32_t> a_size;
  // a_built and a_live count segments, not entries, so a segment listed in several cells counts
  // once.
  std::size_t a_built = 0;
  std::size_t a_live = 0;
};

// ---- CompletionOption ----

PipingObjectSelector::CompletionOption::CompletionOption(PipingObjectSelector* p_selector,
                                                         CompletionModes const& p_modes,
                                                         std::list<std::wstring> const& p_names,
                                                         std::wstring const* p_initial)
    : OptionListItem<std::wstring>([this](std::wstring const& p_name) { onChoose(p_name); },
                                   L"Completion", p_names.begin(), p_names.end(), p_initial),
      a_selector(p_selector),
      a_fcts(p_modes) {}

PipingObjectSelector::CompletionOption::~CompletionOption() = default;

// Choosing a mode takes effect at once: setCompletion regroups the candidates and the elements
// already selected.
void PipingObjectSelector::CompletionOption::onChoose(std::wstring const& p_name) {
  auto const l_it = a_fcts.find(p_name);
  TW_ASSERT(l_it != a_fcts.end());
  a_selector->setCompletion(l_it->second);
}

// ---- PipingObjectSelector ----

PipingObjectSelector::PipingObjectSelector(hostkit::Doc& p_doc, Selection& p_selection,
                                           wchar_t const* p_prompt)
    : pick::PointPicker(p_doc),
      a_selection(&p_selection),
      a_completion(&completeNothing),
      a_preSelect(true),
      a_minimumCount(1),
      a_maximumCount(0),
      a_forcePick(false),
      a_filter(TruePredicate<PipingElementUD const*>()),
      a_closest(a_candidates.end()) {
  if (p_prompt) a_prompt = std::wstring(p_prompt);
}

// Defined after Index, which is a complete type only from its definition above onward, so that a
// grid still held can be deleted here.
PipingObjectSelector::~PipingObjectSelector() = default;

// Modes must be added before select(), which copies them into the completion option.
void PipingObjectSelector::addCompletionMode(std::wstring const& p_name,
                                             CompletionStep const& p_step) {
  a_completionModes.emplace(p_name, p_step);
}

// Throws when there is nothing to pick or a script cancels. An interactive cancel returns normally
// and keeps what was selected so far.
void PipingObjectSelector::select(std::wstring const* p_default) {
  if (!a_completionModes.empty()) {
    std::list<std::wstring> l_names;
    for (auto const& l_mode : a_completionModes) l_names.push_back(l_mode.first);
    std::wstring const l_initial = p_default ? *p_default : l_names.front();
    a_completionOption.reset(new CompletionOption(this, a_completionModes, l_names, &l_initial));
  }
  // Comes after the completion option is created, because clearOptions() is what attaches it to
  // the getter.
  clearOptions();
  Selection l_pool;
  PipingObjectIt<PipingElementUD> l_it(2);
  l_it.set_predicate(a_filter);
  for (; l_it.get_object(); l_it.next()) l_pool.insert(l_it.get_ud());
  buildCandidates(l_pool);
  if (a_candidates.empty()) {
    // Scripted, the failure says why.
    if (hostkit::Command::RunsScripted()) hostkit::alert(L"There is no piping object to pick.");
    throw hostkit::CommandException(3);
  }
  // The pick runs only if the elements already selected in the document do not settle the choice.
  if (!seedFromPreselection() && pick(a_prompt ? a_prompt->c_str() : nullptr) == 0 &&
      hostkit::Command::RunsScripted()) {
    // A script's cancel commits nothing of what was picked.
    a_selection->clear();
    // With a_selection now empty, this clears the highlighting in the document too.
    showSelection();
    throw hostkit::CommandException(1);
  }
  showSelection();
}

// Groups are fixed when candidates are built, so a new step needs a rebuild. Chosen elements are
// no longer candidates and are put back in the pool, then selected again under the new grouping:
// if A was chosen alone and the new step joins A and B, both end up selected.
void PipingObjectSelector::setCompletion(CompletionStep const& p_step) {
  a_completion = p_step;
  Selection const l_chosen = *a_selection;
  a_selection->clear();
  Selection l_pool = l_chosen;
  for (auto const& l_candidate : a_candidates) l_pool.insert(l_candidate.first);
  // The grid and a_closest refer to erased entries from here until buildCandidates() resets them,
  // so no lookup may come in between.
  a_candidates.clear();
  buildCandidates(l_pool);
  bool l_complete = true;
  // The completeness flag is required by addElements but has no use here; a selection that grows
  // is intended.
  addElements(l_chosen, l_complete);
}

void PipingObjectSelector::clearOptions() {
  getter().ClearCommandOptions();
  a_options.clear();
  // The completion option is kept outside a_options, so it outlives the clearing and has to be
  // attached again.
  if (a_completionOption) a_completionOption->attachTo(this);
}

void PipingObjectSelector::drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
  {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
    for (PipingElementUD const* const l_element : *a_selection)
      p_pipeline.pipeline().DrawObject(l_element->get_owner());
  }
  // There is no closest candidate before the first move, or after its group has been selected.
  if (a_closest == a_candidates.end()) return;
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, l_settings.TrackingColor());
  // Draws the whole group, to show what a click would add and not just the element under the
  // cursor.
  for (PipingElementUD const* const l_element : a_closest->second.a_group)
    p_pipeline.pipeline().DrawObject(l_element->get_owner());
}

bool PipingObjectSelector::onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const&,
                                       pf::WindowPoint const*) {
  a_closest = nearestCandidate(p_point);
  return true;
}

// setCompletion() can select the last candidates by widening the groups, so the result tells
// whether any are left.
bool PipingObjectSelector::onOption() { return !a_candidates.empty(); }

bool PipingObjectSelector::onPoint() {
  // The candidate nearest to the point given, also when no move came before it.
  if (!a_candidates.empty()) a_closest = nearestCandidate(getter().currentPoint());
  TW_ASSERT(a_closest != a_candidates.end());
  // A script has no highlight to go by, so a point too far from the nearest element is refused
  // with the reason, and nothing is selected.
  if (hostkit::Command::RunsScripted()) {
    std::wstring const l_far = outsidePickRadius(getter().currentPoint(), a_closest->first);
    if (!l_far.empty()) {
      getter().RefusePoint(l_far.c_str());
      return true;
    }
  }
  // Resets a_closest along with the erased candidate, so a_closest must not be dereferenced after
  // this call.
  selectCandidate(a_closest);
  if (!a_selection->empty()) {
    getter().AcceptNothing(true);
    promptRightClickToFinish();
  }
  return !a_candidates.empty();
}

// Gives one segment per connection circle, from its centre back along the normal to the level of
// the centroid of all centres. A straight pipe with circles at 0 and 10 and normals pointing
// outward has its centroid at 5, so the segments 5 to 0 and 5 to 10 cover its axis.
PipingObjectSelector::Axes PipingObjectSelector::elementAxes(PipingElementUD const* p_element) {
  PipingElementUD::ConstCCs const l_ccs = p_element->get_constCcs();
  Axes l_axes;
  // Avoids dividing by zero below. An element without circles has no segment, so the grid cannot
  // return it.
  if (l_ccs.empty()) return l_axes;
  ON_3dVector l_sum(0, 0, 0);
  for (ConnectionCircle const* const l_cc : l_ccs) l_sum += ON_3dVector(l_cc->circle.center());
  ON_3dPoint const l_centroid(l_sum / static_cast<double>(l_ccs.size()));
  for (ConnectionCircle const* const l_cc : l_ccs) {
    ON_3dPoint const& l_c = l_cc->circle.center();
    ON_3dVector const& l_n = l_cc->circle.normal();
    // When the normal points toward the centroid the length is clamped to zero, and the segment
    // shrinks to the circle's centre.
    double const l_d = std::max((l_c - l_centroid) * l_n, 0.0);
    l_axes.emplace(l_cc, on::Line(l_c - l_d * l_n, l_c));
  }
  return l_axes;
}

// Returns an empty string when the point is near enough, otherwise the text for the refusal.
std::wstring PipingObjectSelector::outsidePickRadius(ON_3dPoint const& p_point,
                                                     PipingElementUD const* p_element) {
  Axes const l_axes = elementAxes(p_element);
  if (l_axes.empty()) return std::wstring();
  double l_radius = 0;
  for (auto const& l_axis : l_axes)
    l_radius = std::max(l_radius, l_axis.first->circle.radiusWOunit());
  // Measures from the surface rather than the axis, taking the largest circle's radius for the
  // whole element: 12 from the axis with radius 5 is a gap of 7, and a point inside counts as 0.
  double const l_gap =
      std::max(0.0, distanceToElement(p_point, Candidate{l_axes, Selection()}) - l_radius);
  double const l_pickRadius = RhinoApp().AppSettings().PickRadius();
  if (l_gap <= l_pickRadius) return std::wstring();
  auto const l_text = [](double p_value) {
    std::wostringstream l_out;
    // The classic locale keeps the decimal point the same whatever the user's regional settings.
    l_out.imbue(std::locale::classic());
    l_out << std::fixed << std::setprecision(1) << p_value;
    return l_out.str();
  };
  return L"no piping object within the pick radius (" + l_text(l_pickRadius) +
         L") of the point: the nearest one is " + l_text(l_gap) + L" away";
}

double PipingObjectSelector::distanceToElement(ON_3dPoint const& p_point,
                                               Candidate const& p_candidate) {
  // clang-format off
  TW_ASSERT(!p_candidate.a_axes.empty());
  // clang-format on
  double l_distance = std::numeric_limits<double>::infinity();
  for (auto const& l_axis : p_candidate.a_axes)
    l_distance = std::min(l_distance, l_axis.second.distanceTo(p_point, false));
  return l_distance;
}

PipingObjectSelector::Candidates::iterator PipingObjectSelector::nearestCandidate(
    ON_3dPoint const& p_point) {
  // clang-format off
  TW_ASSERT(!a_candidates.empty());
  // clang-format on
  if (!a_index) a_index.reset(new Index(a_candidates));
  // The grid is built on the first lookup after it was dropped, so several changes in a row cost a
  // single build.
  return a_index->nearest(a_candidates, p_point);
}

PipingObjectSelector::Candidates::iterator PipingObjectSelector::scanNearest(
    ON_3dPoint const& p_point) {
  // clang-format off
  TW_ASSERT(!a_candidates.empty());
  // clang-format on
  auto l_best = a_candidates.begin();
  double l_distance = distanceToElement(p_point, l_best->second);
  for (auto l_it = std::next(l_best); l_it != a_candidates.end(); ++l_it) {
    double const l_d = distanceToElement(p_point, l_it->second);
    if (l_d < l_distance) {
      l_distance = l_d;
      l_best = l_it;
    }
  }
  return l_best;
}

// Splits the pool into disjoint groups, each round taking the first element left and what the
// completion step reaches from it. The outcome can depend on order: if A reaches only itself but B
// reaches A and B, starting with A gives the groups A and B apart.
void PipingObjectSelector::buildCandidates(Selection p_pool) {
  a_index.reset();
  while (!p_pool.empty()) {
    PipingElementUD const* const l_first = *p_pool.begin();
    Elements l_reached;
    a_completion(const_cast<PipingElementUD*>(l_first), l_reached);
    // The step may leave out its own start; adding it ensures that every round shrinks the pool,
    // so the loop ends.
    l_reached.insert(const_cast<PipingElementUD*>(l_first));
    Selection l_group;
    for (UserData* const l_data : l_reached) {
      auto const* const l_element = dynamic_cast<PipingElementUD const*>(l_data);
      // Skips what the filter excluded and what an earlier group already took.
      if (l_element && p_pool.count(l_element)) l_group.insert(l_element);
    }
    for (PipingElementUD const* const l_element : l_group) {
      a_candidates[l_element] = Candidate{elementAxes(l_element), l_group};
      p_pool.erase(l_element);
    }
  }
  a_closest = a_candidates.end();
}

PipingObjectSelector::Selection PipingObjectSelector::selectCandidate(
    Candidates::iterator p_candidate) {
  // A copy, because the loop erases the candidate that owns the original group.
  Selection const l_group = p_candidate->second.a_group;
  a_selection->insert(l_group.begin(), l_group.end());
  for (PipingElementUD const* const l_element : l_group) {
    auto const l_it = a_candidates.find(l_element);
    if (l_it == a_candidates.end()) continue;
    // Both this and the removal from the grid must precede the erase, which invalidates the
    // iterator and destroys the axes.
    if (l_it == a_closest) a_closest = a_candidates.end();
    if (a_index) a_index->remove(*l_it);
    a_candidates.erase(l_it);
  }
  // Only dropped here: with 100 segments built, 50 left keep the grid and 49 do not. The next
  // lookup builds a smaller one.
  if (a_index && a_index->sparse()) a_index.reset();
  return l_group;
}

// Every element passed must be a candidate. p_complete is only ever set to false, when a group
// brings in an element that was not asked for, so the caller sets it to true beforehand.
void PipingObjectSelector::addElements(Selection p_elements, bool& p_complete) {
  while (!p_elements.empty()) {
    auto const l_it = a_candidates.find(*p_elements.begin());
    TW_ASSERT(l_it != a_candidates.end());
    Selection const l_group = selectCandidate(l_it);
    for (PipingElementUD const* const l_element : l_group)
      if (!p_elements.erase(l_element)) p_complete = false;
  }
  showSelection();
}

// Returns true when no picking is needed: something was selected, and either no candidate is left
// or the preselection matched whole groups exactly. If only A of a group A and B was preselected,
// both are selected but the pick still runs while other candidates remain.
bool PipingObjectSelector::seedFromPreselection() {
  bool l_complete = true;
  Selection l_preselected;
  PipingObjectIt<PipingElementUD> l_it(1 | 2);
  l_it.set_predicate(a_filter);
  for (; l_it.get_object(); l_it.next()) {
    PipingElementUD const* const l_element = l_it.get_ud();
    if (a_candidates.count(l_element))
      l_preselected.insert(l_element);
    else
      l_complete = false;
  }
  addElements(l_preselected, l_complete);
  return !a_selection->empty() && (a_candidates.empty() || l_complete);
}

void PipingObjectSelector::showSelection() {
  // Clearing first makes the document's highlighting match a_selection, including elements that
  // have since left it.
  document().unselectAll();
  for (PipingElementUD const* const l_element : *a_selection)
    l_element->get_owner()->Select(true, true, true);
}

}  // namespace tw
