/*
 * Keeps relations between nominal diameters: a sorted set of keys and the combinations allowed for
 * them, one diameter per key in key order. The combinations lie end to end in one flat vector,
 * with a second vector holding where each ends, and stay sorted and distinct. A relation starts as
 * the product of keys and candidates or from given combinations; it is then joined with others,
 * widened, filtered, projected or restricted. The join walks both sides as sorted runs, so
 * whatever writes rows directly must keep their order. Products and joins are counted before they
 * are built, and too large a count throws TooLarge.
 */
#include "NDcombination.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "common/core/TW_error.h"

namespace tw {

namespace {

// The largest number of combinations a product or a join may give, tested before memory is
// reserved for them.
std::size_t const g_maximumSize = 1000000;

// Rows one after the other with no separators; the width, or the list of row ends, has to come
// from elsewhere.
typedef std::vector<nominalSize::Key> Flat;
typedef Flat::const_iterator Diameters;

// Refuses a relation of that many combinations.
void checkSize(double p_count) {
  // The count is a double because a power or product could pass what size_t holds. Exactly 1000000
  // is accepted, 1000001 is refused.
  if (p_count > static_cast<double>(g_maximumSize)) throw NDcombination::TooLarge(p_count);
}

// Positions are looked up by index for each row, which a list cannot do directly.
std::vector<int> asVector(std::list<int> const& p) { return std::vector<int>(p.begin(), p.end()); }

// Holds only when every row has the given width: row 2 of width 3 starts at element 6. The row
// after the last gives the end of the vector, so a row's end can be had as the start of the next.
Diameters rowOf(Flat const& p_diameters, std::size_t p_width, std::size_t p_row) {
  return p_diameters.begin() + static_cast<std::ptrdiff_t>(p_row * p_width);
}

// True when the row takes each target at the position given in step with it.
bool matchesRow(Diameters p_row, std::size_t p_width, std::vector<int> const& p_indices,
                Flat const& p_target) {
  TW_ASSERT(p_indices.size() == p_target.size());
  for (std::size_t l_i = 0; l_i < p_indices.size(); ++l_i) {
    int const l_index = p_indices[l_i];
    // A position outside the row counts as no match instead of reading past it. With no positions
    // at all, every row matches.
    if (l_index < 0 || static_cast<std::size_t>(l_index) >= p_width) return false;
    if (!(p_row[l_index] == p_target[l_i])) return false;
  }
  return true;
}

// How many rows have each projection onto the positions.
typedef std::map<Flat, std::size_t> Counts;
// The rows (a,x), (a,y), (b,x) projected onto position 0 give a:2 and b:1. Equal projections need
// not be adjacent, since the map brings them together.
Counts projectionCounts(Flat const& p_diameters, std::size_t p_width, std::size_t p_rows,
                        std::vector<int> const& p_positions) {
  Counts l_counts;
  // One buffer serves all rows; it is copied into the map when a projection is new.
  Flat l_projection(p_positions.size());
  for (std::size_t l_row = 0; l_row < p_rows; ++l_row) {
    Diameters const l_values = rowOf(p_diameters, p_width, l_row);
    for (std::size_t l_i = 0; l_i < p_positions.size(); ++l_i)
      l_projection[l_i] = l_values[p_positions[l_i]];
    // One search serves both outcomes: it finds the entry to count up, or the place that is then
    // the hint for the new one.
    auto const l_it = l_counts.lower_bound(l_projection);
    if (l_it != l_counts.end() && !(l_projection < l_it->first))
      ++l_it->second;
    else
      l_counts.emplace_hint(l_it, l_projection, 1);
  }
  return l_counts;
}

// Where a key of a join takes its diameter from: its position in this relation and in the
// other one (-1 where the relation lacks the key).
struct Source {
  // A key of the union is in at least one relation, so the two positions are not both -1.
  int a_here;
  int a_there;
};

// One side of a join: rows of a fixed width, sorted.
struct Side {
  // The rows are borrowed, so the vector must outlive the Side, and copies of a Side share it.
  Flat const& a_diameters;
  std::size_t a_width;
  nominalSize::Key const& at(std::size_t p_row, int p_column) const {
    return a_diameters[p_row * a_width + static_cast<std::size_t>(p_column)];
  }
  // The end of the run of rows from p_row on that take the same diameter in the column.
  std::size_t runEnd(std::size_t p_row, std::size_t p_last, int p_column) const {
    // p_row must lie before p_last. The result is at least p_row + 1, which is what makes the
    // loops that step from run to run advance. It covers all rows with that diameter only if they
    // are adjacent, as they are once the earlier columns are fixed.
    nominalSize::Key const& l_key = at(p_row, p_column);
    std::size_t l_end = p_row + 1;
    while (l_end < p_last && at(l_end, p_column) == l_key) ++l_end;
    return l_end;
  }
};

// The natural join of two relations with sorted rows, written in the order of the union's keys
// so that the result comes out sorted. Each step fixes the diameter of one key of the union:
// the rows of a side that agree on the keys fixed so far are contiguous, and among them the
// next key's diameters come in ascending runs. Both sides must have rows.
class Join {
 public:
  // The sizes of a_tailFrom and a_prefix are taken from the member a_sources, not from the
  // parameter, which has been moved from by then. This relies on a_sources being declared before
  // them.
  Join(Side p_here, Side p_there, std::vector<Source> p_sources, Flat& p_out)
      : a_here(p_here),
        a_there(p_there),
        a_sources(std::move(p_sources)),
        a_tailFrom(a_sources.size(), 0),
        a_prefix(a_sources.size()),
        a_out(p_out) {
    // Whether every key from this one on comes from one side: 1 this relation, 2 the other.
    for (std::size_t l_u = a_sources.size(); l_u-- > 0;) {
      // Worked from the last key back. Sources common, here, here give 0,1,1: after the common key
      // the rest can be copied from this side. Sources common, there, here give 0,0,1, because the
      // second key's side differs from that of the tail after it.
      int const l_side = a_sources[l_u].a_there < 0 ? 1 : a_sources[l_u].a_here < 0 ? 2 : 0;
      bool const l_last = l_u + 1 == a_sources.size();
      if (l_side != 0 && (l_last || a_tailFrom[l_u + 1] == l_side)) a_tailFrom[l_u] = l_side;
    }
  }

  // Starts with no key fixed and the full range of rows on both sides; ranges exclude their last
  // row.
  void run(std::size_t p_hereRows, std::size_t p_thereRows) {
    walk(0, 0, p_hereRows, 0, p_thereRows);
  }

 private:
  // The keys from p_u on are the last columns of one side (from p_column on): each of its
  // rows ends one joined row.
  void tail(std::size_t p_u, Side const& p_side, int p_column, std::size_t p_first,
            std::size_t p_last) {
    // Entries of the prefix from p_u on may be left from an earlier branch, so the copy stops
    // there. The other side's rows need no loop: all its keys are fixed by now, and since its rows
    // are distinct one row is left.
    auto const l_prefixEnd = a_prefix.begin() + static_cast<std::ptrdiff_t>(p_u);
    for (std::size_t l_row = p_first; l_row < p_last; ++l_row) {
      Diameters const l_values = rowOf(p_side.a_diameters, p_side.a_width, l_row);
      a_out.insert(a_out.end(), a_prefix.begin(), l_prefixEnd);
      a_out.insert(a_out.end(), l_values + p_column,
                   l_values + static_cast<std::ptrdiff_t>(p_side.a_width));
    }
  }

  // Fixes key p_u to each diameter that the side's rows take in the column, in turn, with the
  // run of rows that take it.
  template <class Next>
  void eachRun(std::size_t p_u, Side const& p_side, int p_column, std::size_t p_first,
               std::size_t p_last, Next p_next) {
    // Jumps from run to run, so p_next is called once for each distinct diameter with the rows
    // that take it.
    for (std::size_t l_row = p_first; l_row < p_last;) {
      std::size_t const l_end = p_side.runEnd(l_row, p_last, p_column);
      // Deeper steps write later positions only, so this entry stays valid until the next run
      // replaces it.
      a_prefix[p_u] = p_side.at(l_row, p_column);
      p_next(l_row, l_end);
      l_row = l_end;
    }
  }

  // Recurses once per key of the union, narrowing the two row ranges on the way. Neither range is
  // empty on entry, because a branch is taken only for a run that exists.
  void walk(std::size_t p_u, std::size_t p_hereFirst, std::size_t p_hereLast,
            std::size_t p_thereFirst, std::size_t p_thereLast) {
    // Reached when the last key of the union is common; a last key from one side is written by
    // tail instead. One row is left on either side, giving one joined row.
    if (p_u == a_sources.size()) {
      a_out.insert(a_out.end(), a_prefix.begin(), a_prefix.end());
      return;
    }
    Source const& l_source = a_sources[p_u];
    if (a_tailFrom[p_u] == 1) {
      tail(p_u, a_here, l_source.a_here, p_hereFirst, p_hereLast);
    } else if (a_tailFrom[p_u] == 2) {
      tail(p_u, a_there, l_source.a_there, p_thereFirst, p_thereLast);
    } else if (l_source.a_there < 0) {
      // The other side's range is passed on whole, so each run here is paired with all its
      // remaining rows. This is where the join multiplies rows.
      eachRun(p_u, a_here, l_source.a_here, p_hereFirst, p_hereLast,
              [&](std::size_t p_first, std::size_t p_last) {
                walk(p_u + 1, p_first, p_last, p_thereFirst, p_thereLast);
              });
    } else if (l_source.a_here < 0) {
      eachRun(p_u, a_there, l_source.a_there, p_thereFirst, p_thereLast,
              [&](std::size_t p_first, std::size_t p_last) {
                walk(p_u + 1, p_hereFirst, p_hereLast, p_first, p_last);
              });
    } else {
      // A common key: the diameters that both sides take there, ascending.
      std::size_t l_here = p_hereFirst;
      std::size_t l_there = p_thereFirst;
      // A merge of two ascending columns: the side with the smaller diameter skips its whole run.
      // With 1,1,3 here and 2,3,3 there, this side skips both 1s, the other skips the 2, and they
      // meet at 3 with one row against two.
      while (l_here < p_hereLast && l_there < p_thereLast) {
        nominalSize::Key const& l_a = a_here.at(l_here, l_source.a_here);
        nominalSize::Key const& l_b = a_there.at(l_there, l_source.a_there);
        if (l_a == l_b) {
          std::size_t const l_hereEnd = a_here.runEnd(l_here, p_hereLast, l_source.a_here);
          std::size_t const l_thereEnd = a_there.runEnd(l_there, p_thereLast, l_source.a_there);
          a_prefix[p_u] = l_a;
          walk(p_u + 1, l_here, l_hereEnd, l_there, l_thereEnd);
          l_here = l_hereEnd;
          l_there = l_thereEnd;
        } else if (l_a < l_b) {
          l_here = a_here.runEnd(l_here, p_hereLast, l_source.a_here);
        } else {
          l_there = a_there.runEnd(l_there, p_thereLast, l_source.a_there);
        }
      }
    }
  }

  Side const a_here;
  Side const a_there;
  std::vector<Source> const a_sources;
  // For each key of the union, the side that supplies it and all later keys, or 0 where they are
  // mixed or common.
  std::vector<int> a_tailFrom;
  // The diameters fixed on the current path of the walk, in the order of the union's keys.
  Flat a_prefix;
  // Must not be the vector of either side, since growing it would invalidate the rows being read.
  Flat& a_out;
};

}  // namespace

// The set of combinations

NDcombination::Combinations::Combinations(std::initializer_list<Combination> p_combinations) {
  // Goes through insert, so the combinations may come in any order and repeats are dropped.
  for (Combination const& l_combination : p_combinations) insert(l_combination);
}

NDcombination::Combination NDcombination::Combinations::combination(std::size_t p_row) const {
  return Combination(rowBegin(p_row), rowEnd(p_row));
}

// The total alone is not enough: ends 1 and 4 pass it for width 2, since 4 is 2 times 2, yet the
// first row has one diameter and the second three.
bool NDcombination::Combinations::allOfWidth(std::size_t p_width) const {
  if (a_diameters.size() != a_ends.size() * p_width) return false;
  for (std::size_t l_row = 0; l_row < a_ends.size(); ++l_row)
    if (a_ends[l_row] != (l_row + 1) * p_width) return false;
  return true;
}

// Gives the first row that is not less than p, or size() when all are less, and whether that row
// equals p. Rows of different lengths are allowed; a row that begins a longer one sorts before it.
std::pair<std::size_t, bool> NDcombination::Combinations::lowerBound(Combination const& p) const {
  std::size_t l_first = 0;
  std::size_t l_count = size();
  while (l_count > 0) {
    std::size_t const l_step = l_count / 2;
    std::size_t const l_middle = l_first + l_step;
    if (std::lexicographical_compare(rowBegin(l_middle), rowEnd(l_middle), p.begin(), p.end())) {
      l_first = l_middle + 1;
      l_count -= l_step + 1;
    } else {
      l_count = l_step;
    }
  }
  bool const l_equal =
      l_first < size() && std::equal(rowBegin(l_first), rowEnd(l_first), p.begin(), p.end());
  return {l_first, l_equal};
}

// The caller must have chosen a row that keeps the order; size() appends. With ends 2,4 a pair
// inserted at row 1 starts at element 2, and the ends become 2,4,6 once the later one is shifted.
std::pair<NDcombination::Combinations::const_iterator, bool> NDcombination::Combinations::insertAt(
    std::size_t p_row, Combination const& p) {
  std::size_t const l_first = firstOf(p_row);
  a_diameters.insert(a_diameters.begin() + static_cast<std::ptrdiff_t>(l_first), p.begin(),
                     p.end());
  a_ends.insert(a_ends.begin() + static_cast<std::ptrdiff_t>(p_row), l_first + p.size());
  for (std::size_t l_row = p_row + 1; l_row < a_ends.size(); ++l_row) a_ends[l_row] += p.size();
  return {const_iterator(this, p_row), true};
}

std::pair<NDcombination::Combinations::const_iterator, bool> NDcombination::Combinations::insert(
    Combination const& p) {
  // After the last combination: no search.
  if (empty() ||
      std::lexicographical_compare(rowBegin(size() - 1), rowEnd(size() - 1), p.begin(), p.end()))
    return insertAt(size(), p);
  std::pair<std::size_t, bool> const l_bound = lowerBound(p);
  // A combination already present is left alone, and false tells the caller so.
  if (l_bound.second) return {const_iterator(this, l_bound.first), false};
  return insertAt(l_bound.first, p);
}

// The position is ignored, because the sort order alone decides where a combination goes.
NDcombination::Combinations::const_iterator NDcombination::Combinations::insert(
    const_iterator, Combination const& p) {
  return insert(p).first;
}

NDcombination::Combinations::const_iterator NDcombination::Combinations::erase(
    const_iterator p_position) {
  std::size_t const l_row = p_position.a_row;
  std::size_t const l_first = firstOf(l_row);
  // Taken before the row's end is erased, since the ends of the later rows must drop by it. The
  // iterator returned has the same index, which now names the row that followed.
  std::size_t const l_length = a_ends[l_row] - l_first;
  a_diameters.erase(rowBegin(l_row), rowEnd(l_row));
  a_ends.erase(a_ends.begin() + static_cast<std::ptrdiff_t>(l_row));
  for (std::size_t l_next = l_row; l_next < a_ends.size(); ++l_next) a_ends[l_next] -= l_length;
  return const_iterator(this, l_row);
}

std::size_t NDcombination::Combinations::erase(Combination const& p) {
  const_iterator const l_it = find(p);
  if (l_it == end()) return 0;
  erase(l_it);
  return 1;
}

void NDcombination::Combinations::clear() {
  a_diameters.clear();
  a_ends.clear();
}

NDcombination::Combinations::const_iterator NDcombination::Combinations::find(
    Combination const& p) const {
  std::pair<std::size_t, bool> const l_bound = lowerBound(p);
  return l_bound.second ? const_iterator(this, l_bound.first) : end();
}

bool NDcombination::Combinations::operator==(Combinations const& p) const {
  // The ends matter as well: (a),(b,c) and (a,b),(c) hold the same diameters in the same order.
  return a_ends == p.a_ends && a_diameters == p.a_diameters;
}

// Nothing is sorted or checked here: the caller must pass distinct rows in ascending order, with
// p_rows times p_width diameters. Width 0 with one row gives a single empty combination.
void NDcombination::Combinations::assignRows(Flat p_diameters, std::size_t p_width,
                                             std::size_t p_rows) {
  a_diameters = std::move(p_diameters);
  a_ends.resize(p_rows);
  for (std::size_t l_row = 0; l_row < p_rows; ++l_row) a_ends[l_row] = (l_row + 1) * p_width;
}

// The relation

NDcombination::TooLarge::TooLarge(double p_count)
    : std::runtime_error("The diameters to replace allow " + std::to_string(p_count) +
                         " combinations, more than the " + std::to_string(g_maximumSize) +
                         " that can be offered."),
      a_count(p_count) {}

std::size_t NDcombination::Get_MaximumSize() { return g_maximumSize; }

NDcombination::NDcombination(Keys const& p_keys, Keys const& p_candidates) : a_keys(p_keys) {
  // Ten candidates for six keys give exactly the maximum and pass; a seventh key is refused. No
  // keys count as one combination, the empty one.
  checkSize(std::pow(static_cast<double>(p_candidates.size()), static_cast<double>(p_keys.size())));
  // With keys but no candidates the relation keeps its keys and has no combinations.
  if (p_candidates.empty() && !p_keys.empty()) return;
  std::size_t const l_width = p_keys.size();
  // This whole-number product cannot overflow, as the check above has bounded it.
  std::size_t l_rows = 1;
  for (std::size_t l_i = 0; l_i < l_width; ++l_i) l_rows *= p_candidates.size();
  // An odometer over the candidates, the last key turning fastest: the set's order.
  Flat const l_candidates(p_candidates.begin(), p_candidates.end());
  std::vector<std::size_t> l_digits(l_width, 0);
  Flat l_diameters;
  l_diameters.reserve(l_rows * l_width);
  for (std::size_t l_row = 0; l_row < l_rows; ++l_row) {
    for (std::size_t const l_digit : l_digits) l_diameters.push_back(l_candidates[l_digit]);
    // With two candidates and two keys the digits run 00, 01, 10, 11: the last digit reaches 2,
    // goes back to 0 and carries to the one before it.
    for (std::size_t l_position = l_width; l_position-- > 0;) {
      if (++l_digits[l_position] < l_candidates.size()) break;
      l_digits[l_position] = 0;
    }
  }
  a_values.assignRows(std::move(l_diameters), l_width, l_rows);
}

NDcombination::NDcombination(Keys const& p_keys, Combinations const& p_values)
    : a_keys(p_keys), a_values(p_values) {
  for (Combination const& l_values : a_values) TW_ASSERT(l_values.size() == a_keys.size());
}

void NDcombination::intersect(NDcombination const& p) {
  // A relation without keys takes over p whole. This also ensures that the union below has at
  // least one key, which the division by its size needs.
  if (a_keys.empty()) {
    *this = p;
    return;
  }
  // From here on rows are found by multiplying with the width, which needs rows of one width on
  // both sides.
  TW_ASSERT(a_values.allOfWidth(a_keys.size()));
  TW_ASSERT(p.a_values.allOfWidth(p.a_keys.size()));
  Keys l_common;
  std::set_intersection(a_keys.begin(), a_keys.end(), p.a_keys.begin(), p.a_keys.end(),
                        std::inserter(l_common, l_common.end()));

  // Without common keys each row meets each row of p: 2000 and 600 rows would give 1200000 and be
  // refused.
  double l_count = static_cast<double>(a_values.size()) * static_cast<double>(p.a_values.size());
  if (!l_common.empty()) {
    // The projections present in both relations, and the pairs that each gives.
    Counts const l_here = projectionCounts(a_values.a_diameters, a_keys.size(), a_values.size(),
                                           asVector(indicesOf(l_common)));
    Counts const l_there = projectionCounts(p.a_values.a_diameters, p.a_keys.size(),
                                            p.a_values.size(), asVector(p.indicesOf(l_common)));
    NDcombination l_intersection(l_common, Combinations());
    Flat l_shared;
    std::size_t l_sharedRows = 0;
    l_count = 0.;
    // A projection found on both sides gives the product of its two counts: a:2, b:1 here and a:3,
    // c:5 there make 6 rows. The map is walked in ascending order, so l_shared comes out sorted
    // and distinct as assignRows requires.
    for (auto const& l_projection : l_here) {
      auto const l_other = l_there.find(l_projection.first);
      if (l_other == l_there.end()) continue;
      l_shared.insert(l_shared.end(), l_projection.first.begin(), l_projection.first.end());
      ++l_sharedRows;
      l_count += static_cast<double>(l_projection.second) * static_cast<double>(l_other->second);
    }
    l_intersection.a_values.assignRows(std::move(l_shared), l_common.size(), l_sharedRows);
    TW_ASSERT(!l_intersection.a_values.empty());
  }
  checkSize(l_count);

  Keys l_union = a_keys;
  l_union.insert(p.a_keys.begin(), p.a_keys.end());
  std::vector<Source> l_sources;
  for (nominalSize::Key const& l_key : l_union) {
    // A key's place in its sorted set is its column in the rows. Keys A,B here and B,C there give
    // the sources (0,-1), (1,0), (-1,1).
    auto const l_here = a_keys.find(l_key);
    auto const l_there = p.a_keys.find(l_key);
    l_sources.push_back(
        {l_here == a_keys.end() ? -1 : static_cast<int>(std::distance(a_keys.begin(), l_here)),
         l_there == p.a_keys.end() ? -1
                                   : static_cast<int>(std::distance(p.a_keys.begin(), l_there))});
  }
  Flat l_joined;
  // The count is exactly the number of rows the join will write, so the vector does not grow while
  // it runs.
  l_joined.reserve(static_cast<std::size_t>(l_count) * l_union.size());
  if (!a_values.empty() && !p.a_values.empty())
    Join(Side{a_values.a_diameters, a_keys.size()}, Side{p.a_values.a_diameters, p.a_keys.size()},
         std::move(l_sources), l_joined)
        .run(a_values.size(), p.a_values.size());
  std::size_t const l_rows = l_joined.size() / l_union.size();
  // The relation is replaced only after the join, which reads the old rows through a reference.
  a_values.assignRows(std::move(l_joined), l_union.size(), l_rows);
  a_keys = std::move(l_union);
}

// Keys already present keep their diameters. The missing ones share no key with the relation, so
// the join is a full product: three rows and one new key with four candidates give twelve. An
// empty candidate set leaves no rows.
void NDcombination::extend(Keys const& p_keys, Keys const& p_candidates) {
  Keys l_missing;
  std::set_difference(p_keys.begin(), p_keys.end(), a_keys.begin(), a_keys.end(),
                      std::inserter(l_missing, l_missing.end()));
  if (!l_missing.empty()) intersect(NDcombination(l_missing, p_candidates));
}

void NDcombination::removeIf(Predicate const& p) {
  // Tested up front so that an empty predicate throws even when there are no rows to call it on.
  if (p.empty()) throw boost::bad_function_call();
  // All answers are gathered before a row is removed, because the predicate is given this relation
  // and must see it unchanged. If it throws, the relation is left as it was.
  std::vector<char> l_removed(a_values.size(), 0);
  for (std::size_t l_row = 0; l_row < a_values.size(); ++l_row)
    l_removed[l_row] = p(*this, a_values.combination(l_row));
  Flat l_kept;
  std::vector<std::size_t> l_ends;
  for (std::size_t l_row = 0; l_row < a_values.size(); ++l_row) {
    if (l_removed[l_row]) continue;
    l_kept.insert(l_kept.end(), a_values.rowBegin(l_row), a_values.rowEnd(l_row));
    l_ends.push_back(l_kept.size());
  }
  a_values.a_diameters.swap(l_kept);
  a_values.a_ends.swap(l_ends);
}

// Each key of the subset must be a key of this relation, which indicesOf asserts. Dropping columns
// can break the order and create repeats, so both are restored: (a,x), (a,y), (b,x) on the first
// key become a, b.
NDcombination NDcombination::project(Keys const& p_subset) const {
  std::vector<int> const l_positions = asVector(indicesOf(p_subset));
  std::size_t const l_width = l_positions.size();
  std::size_t const l_rows = a_values.size();
  Flat l_projected;
  l_projected.reserve(l_rows * l_width);
  for (std::size_t l_row = 0; l_row < l_rows; ++l_row) {
    Diameters const l_values = a_values.rowBegin(l_row);
    for (int const l_position : l_positions) l_projected.push_back(l_values[l_position]);
  }
  // Sorted, each projection once.
  std::vector<std::size_t> l_order(l_rows);
  // Row numbers are sorted instead of the rows, which stay in place in the flat vector until they
  // are copied out in order.
  std::iota(l_order.begin(), l_order.end(), std::size_t(0));
  auto const l_begin = [&](std::size_t p_row) { return rowOf(l_projected, l_width, p_row); };
  std::sort(l_order.begin(), l_order.end(), [&](std::size_t p_a, std::size_t p_b) {
    return std::lexicographical_compare(l_begin(p_a), l_begin(p_a + 1), l_begin(p_b),
                                        l_begin(p_b + 1));
  });
  l_order.erase(std::unique(l_order.begin(), l_order.end(),
                            [&](std::size_t p_a, std::size_t p_b) {
                              return std::equal(l_begin(p_a), l_begin(p_a + 1), l_begin(p_b));
                            }),
                l_order.end());
  Flat l_diameters;
  l_diameters.reserve(l_order.size() * l_width);
  for (std::size_t const l_row : l_order)
    l_diameters.insert(l_diameters.end(), l_begin(l_row), l_begin(l_row + 1));
  NDcombination l_result(p_subset, Combinations());
  l_result.a_values.assignRows(std::move(l_diameters), l_width, l_order.size());
  return l_result;
}

// p_targets is in step with the ascending keys of p_fixed. With keys A,B,C and B fixed to b, the
// row (a,b,c) gives (a,c) and rows with another B are dropped.
NDcombination NDcombination::restrict(Keys const& p_fixed, Combination const& p_targets) const {
  std::vector<int> const l_indices = asVector(indicesOf(p_fixed));
  Flat const l_targets(p_targets.begin(), p_targets.end());
  Keys l_free;
  std::set_difference(a_keys.begin(), a_keys.end(), p_fixed.begin(), p_fixed.end(),
                      std::inserter(l_free, l_free.end()));
  std::vector<char> l_fixed(a_keys.size(), 0);
  for (int const l_index : l_indices) l_fixed[static_cast<std::size_t>(l_index)] = 1;
  // Rows that agree on the fixed keys keep their order without them.
  NDcombination l_result(l_free, Combinations());
  for (std::size_t l_row = 0; l_row < a_values.size(); ++l_row) {
    std::size_t const l_width = a_values.a_ends[l_row] - a_values.firstOf(l_row);
    Diameters const l_values = a_values.rowBegin(l_row);
    if (!matchesRow(l_values, l_width, l_indices, l_targets)) continue;
    // The width comes from the row itself, so positions beyond the keys are kept too.
    for (std::size_t l_i = 0; l_i < l_width; ++l_i)
      if (l_i >= l_fixed.size() || !l_fixed[l_i])
        l_result.a_values.a_diameters.push_back(l_values[l_i]);
    l_result.a_values.a_ends.push_back(l_result.a_values.a_diameters.size());
  }
  return l_result;
}

// The keys are visited in ascending order, so the positions ascend as well: B,C within A,B,C give
// 1,2.
std::list<int> NDcombination::indicesOf(Keys const& p_subset) const {
  std::list<int> l_indices;
  auto const l_last = a_keys.end();
  for (nominalSize::Key const& l_key : p_subset) {
    auto const l_it = a_keys.find(l_key);
    TW_ASSERT(l_it != l_last);
    l_indices.push_back(static_cast<int>(std::distance(a_keys.begin(), l_it)));
  }
  return l_indices;
}

// Does for a single combination and a list of positions what matchesRow does for a flat row, with
// the same answer for a position out of range.
bool NDcombination::matches(Combination const& p_combination, std::list<int> const& p_indices,
                            Combination const& p_target) {
  TW_ASSERT(p_indices.size() == p_target.size());
  auto l_target = p_target.begin();
  for (int const l_index : p_indices) {
    if (l_index < 0 || static_cast<std::size_t>(l_index) >= p_combination.size()) return false;
    if (!(*std::next(p_combination.begin(), l_index) == *l_target)) return false;
    ++l_target;
  }
  return true;
}

}  // namespace tw
