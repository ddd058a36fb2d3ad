/*
 * Narrows the nominal sizes of a pipeline to those its polyline can be built with: each corner's
 * elbow has to take the size, and the tangents on a straight must fit into its length. propagate
 * asks the variable to revise the size parameter, and the variable runs the current domain through
 * its KeysAlong. That object lives as long as the variable, so repeated calls walk only from the
 * first change. buildableKeys runs the same walk with nothing cached.
 */
#include "pipeline/PolylineVariable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "common/core/TW_error.h"
#include "elbow/Class.h"
#include "on/Tolerance.h"

namespace tw {
namespace pipeline {

namespace {

ON_3dVector unit(ON_3dVector p) {
  p.Unitize();
  return p;
}

}  // namespace

// The walk of buildableKeys kept between two revisions: each vertex as it was seen (its point and
// elbow) and, after each interior vertex, every key's verdict so far, so that a polyline changed
// at its end is walked again from where it changed only.
class KeysAlong {
 public:
  std::list<nominalSize::Key> keys(Polyline::Vertices const& p_vertices,
                                   std::list<nominalSize::Key> const& p_keys);

 private:
  struct Seen {
    Seen() = default;
    Seen(ON_3dPoint const& p_point, pipingStandard::elbow::Elbow const* p_elbow,
         bool p_walked = false)
        : a_point(p_point), a_elbow(p_elbow), a_walked(p_walked) {}
    ON_3dPoint a_point;
    pipingStandard::elbow::Elbow const* a_elbow = nullptr;
    // Walked as an interior vertex: per key its tangent length there, whether the vertices so
    // far take it, and the smallest straight length left so far.
    bool a_walked = false;
    // Indexed like a_keys, as are the two vectors below, so a different key list makes the whole
    // walk void.
    std::vector<double> a_tangents;
    std::vector<char> a_taken;
    std::vector<double> a_smallest;
  };
  std::list<nominalSize::Key> a_keys;
  std::vector<Seen> a_seen;
  std::map<pipingStandard::elbow::Class const*, std::list<nominalSize::Key>> a_offered;
};

std::list<nominalSize::Key> KeysAlong::keys(Polyline::Vertices const& p_vertices,
                                            std::list<nominalSize::Key> const& p_keys) {
  if (p_vertices.size() < 3) return p_keys;
  // clang-format off
  TW_ASSERT(!p_vertices.front().elbow());
  // clang-format on
  if (p_keys != a_keys) {
    a_keys = p_keys;
    a_seen.clear();
  }
  std::vector<nominalSize::Key> const l_keys(a_keys.begin(), a_keys.end());
  std::size_t const l_n = p_vertices.size() - 1;
  // The vertices that are as they were seen, from the first one.
  std::size_t l_same = 0;
  // Elbows are compared by address, not by content. Counting stops at the first difference because
  // each verdict builds on the vertices before it.
  for (auto l_it = p_vertices.begin(); l_it != p_vertices.end() && l_same < a_seen.size();
       ++l_it, ++l_same)
    if (!(a_seen[l_same].a_point == l_it->a_point) || a_seen[l_same].a_elbow != l_it->a_elbow.get())
      break;
  // The first interior vertex to walk again: its own or its previous vertex changed, or it
  // was the end.
  std::size_t l_from = 1;
  while (l_from < l_n && l_from < l_same && a_seen[l_from].a_walked) ++l_from;
  // Drops the former end too, as it was stored without verdicts. With 4 vertices seen and a fifth
  // appended, index 3 is unwalked, so l_from is 3 and only that vertex is walked before the new
  // end.
  a_seen.resize(l_from);
  auto l_vertex = std::next(p_vertices.begin(), static_cast<std::ptrdiff_t>(l_from));
  if (l_same == 0) a_seen[0] = Seen(p_vertices.front().a_point, nullptr);
  std::size_t const l_count = l_keys.size();
  std::vector<double> const l_noTangents(l_count, 0.0);
  for (std::size_t l_i = l_from; l_i < l_n; ++l_i, ++l_vertex) {
    // This reference and l_previous point into a_seen and hold only until the push_back below,
    // which may reallocate.
    Seen const& l_before = a_seen[l_i - 1];
    std::vector<double> const& l_previous = l_before.a_walked ? l_before.a_tangents : l_noTangents;
    boost::shared_ptr<pipingStandard::elbow::Elbow> const& l_elbow = l_vertex->a_elbow;
    TW_ASSERT(l_elbow);
    pipingStandard::elbow::Class const* const l_class = l_elbow->a_curvedPipe->a_class;
    double const l_cosine = unit(l_elbow->firstDirection()) * unit(l_elbow->secondDirection());
    // Rounding can take the product of two unit vectors just past 1, where acos gives NaN, hence
    // the clamp.
    double const l_angle = std::acos(std::max(-1.0, std::min(1.0, l_cosine)));
    auto l_offered = a_offered.find(l_class);
    if (l_offered == a_offered.end()) l_offered = a_offered.emplace(l_class, l_class->keys()).first;
    double const l_length = l_before.a_point.DistanceTo(l_vertex->a_point);
    Seen l_seen(l_vertex->a_point, l_elbow.get(), true);
    l_seen.a_tangents.assign(l_count, 0.0);
    l_seen.a_taken.assign(l_count, 1);
    l_seen.a_smallest.assign(l_count, std::numeric_limits<double>::infinity());
    for (std::size_t l_k = 0; l_k < l_count; ++l_k) {
      nominalSize::Key const& l_key = l_keys[l_k];
      // A size refused at an earlier vertex stays refused. The binary search needs the class's
      // keys sorted by the key's own order.
      bool const l_taken =
          (!l_before.a_walked || l_before.a_taken[l_k]) &&
          std::binary_search(l_offered->second.begin(), l_offered->second.end(), l_key) &&
          l_class->acceptsKeys({{l_key, {l_angle}}});
      l_seen.a_taken[l_k] = l_taken;
      double const l_smallest =
          l_before.a_walked ? l_before.a_smallest[l_k] : std::numeric_limits<double>::infinity();
      l_seen.a_smallest[l_k] = l_smallest;
      if (!l_taken) continue;
      l_seen.a_tangents[l_k] = l_class->tangentLength(l_key, l_cosine);
      // What the incoming segment has left after the tangents at both its ends: a length of 100
      // with tangents 30 and 40 leaves 30. A negative value means that they overlap.
      l_seen.a_smallest[l_k] =
          std::min(l_smallest, l_length - l_previous[l_k] - l_seen.a_tangents[l_k]);
    }
    a_seen.push_back(std::move(l_seen));
  }
  // The end: its segment has no elbow at the end.
  Seen const& l_last = a_seen.back();
  double const l_length = l_last.a_point.DistanceTo(l_vertex->a_point);
  double const l_tolerance = on::Tolerance::Absolute();
  std::list<nominalSize::Key> l_buildable;
  // A straight of zero length passes, as does an overlap within the tolerance. The result keeps
  // the order of p_keys.
  for (std::size_t l_k = 0; l_k < l_count; ++l_k)
    if (l_last.a_taken[l_k] &&
        !(std::min(l_last.a_smallest[l_k], l_length - l_last.a_tangents[l_k]) < -l_tolerance))
      l_buildable.push_back(l_keys[l_k]);
  // Stored as unwalked, so that it gets its verdicts once a later revision makes it an interior
  // vertex. l_last must not be used after this.
  a_seen.emplace_back(l_vertex->a_point, l_vertex->a_elbow.get());
  return l_buildable;
}

// Set from the start, as there is no value to choose here; the chooser overrides below only
// assert.
PolylineVariable::PolylineVariable(Polyline const* p_polyline)
    : Variable_Base(true), a_polyline(p_polyline), a_keys(new KeysAlong) {
  setStatus(k_Set);
}

PolylineVariable::~PolylineVariable() = default;

void PolylineVariable::choose(constraint::discrete::ValueChooserHelper_Base&) { TW_ASSERT(0); }

boost::shared_ptr<constraint::discrete::ValueChooserHelper_Base> PolylineVariable::makeChooser() {
  TW_ASSERT(0);
  return nullptr;
}

std::size_t PolylineVariable::size() const {
  TW_ASSERT(0);
  return 0;
}

void PolylineVariable::reject(constraint::discrete::ValueChooserHelper_Base&) { TW_ASSERT(0); }

void PolylineVariable::domainChanged() { TW_ASSERT(0); }

void PolylineVariable::valueAssigned() { TW_ASSERT(0); }

// Comparing the sizes is enough to detect a change because the walk returns a subset of the
// domain. True means that the domain shrank, possibly to nothing.
bool PolylineVariable::reviseNd(NdParameter& p_nd) const {
  std::list<nominalSize::Key> l_keys = p_nd.domain();
  if (a_polyline->size() > 2) l_keys = a_keys->keys(a_polyline->vertices(), l_keys);
  if (l_keys.size() >= p_nd.domain().size()) return false;
  p_nd.setDomain(l_keys);
  return true;
}

PolylineConstraint::PolylineConstraint(PolylineVariable& p_polyline, NdParameter& p_nd)
    : BinaryConstraint_Base(&p_polyline, &p_nd) {}

// Works one way: the first flag, for the polyline, stays false. The casts rely on the constructor,
// which takes exactly these two types.
PolylineConstraint::Changes PolylineConstraint::propagate(bool) {
  if (!a_first || !a_second) return Changes(false, false);
  PolylineVariable const* const l_polyline = static_cast<PolylineVariable const*>(a_first);
  return Changes(false, l_polyline->reviseNd(*static_cast<NdParameter*>(a_second)));
}

std::list<nominalSize::Key> buildableKeys(Polyline::Vertices const& p_vertices,
                                          std::list<nominalSize::Key> const& p_keys) {
  return KeysAlong().keys(p_vertices, p_keys);
}

}  // namespace pipeline
}  // namespace tw
