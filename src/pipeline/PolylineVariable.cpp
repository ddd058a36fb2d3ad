#include "pipeline/PolylineVariable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "common/core/TW_error.h"
#include "elbow/Class.h"
#include "on/Tolerance.h"

namespace tw {
namespace pipeline {

PolylineVariable::PolylineVariable(Polyline const* p_polyline)
    : Variable_Base(true), a_polyline(p_polyline) {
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

bool PolylineVariable::reviseNd(NdParameter& p_nd) const {
  std::list<nominalSize::Key> l_keys = p_nd.domain();
  if (a_polyline->size() > 2) l_keys = buildableKeys(a_polyline->vertices(), l_keys);
  if (l_keys.size() >= p_nd.domain().size()) return false;
  p_nd.setDomain(l_keys);
  return true;
}

PolylineConstraint::PolylineConstraint(PolylineVariable& p_polyline, NdParameter& p_nd)
    : BinaryConstraint_Base(&p_polyline, &p_nd) {}

PolylineConstraint::Changes PolylineConstraint::propagate(bool) {
  if (!a_first || !a_second) return Changes(false, false);
  PolylineVariable const* const l_polyline = static_cast<PolylineVariable const*>(a_first);
  return Changes(false, l_polyline->reviseNd(*static_cast<NdParameter*>(a_second)));
}

namespace {

ON_3dVector unit(ON_3dVector p) {
  p.Unitize();
  return p;
}

}  // namespace

std::list<nominalSize::Key> buildableKeys(Polyline::Vertices const& p_vertices,
                                          std::list<nominalSize::Key> const& p_keys) {
  std::list<nominalSize::Key> l_keys = p_keys;
  if (p_vertices.size() < 3) return l_keys;
  // clang-format off
  TW_ASSERT(!p_vertices.front().elbow());
  // clang-format on
  std::vector<Polyline::Vertex const*> const l_vertices = [&] {
    std::vector<Polyline::Vertex const*> l;
    for (Polyline::Vertex const& l_vertex : p_vertices) l.push_back(&l_vertex);
    return l;
  }();
  std::size_t const l_n = l_vertices.size() - 1;
  // The interior vertices' classes and angles, each distinct one checked once per key.
  struct Interior {
    pipingStandard::elbow::Class const* a_class;
    double a_cosine;
  };
  std::vector<Interior> l_distinct;
  // By class and the cosine's bits: only equal values meet.
  std::map<std::pair<pipingStandard::elbow::Class const*, std::uint64_t>, std::size_t> l_places;
  std::vector<std::size_t> l_interior;  // vertex i's entry of l_distinct, at i - 1
  std::set<pipingStandard::elbow::Class const*> l_classes;
  for (std::size_t l_i = 1; l_i < l_n; ++l_i) {
    boost::shared_ptr<pipingStandard::elbow::Elbow> const l_elbow = l_vertices[l_i]->elbow();
    TW_ASSERT(l_elbow);
    pipingStandard::elbow::Class const* const l_class = l_elbow->a_curvedPipe->a_class;
    Interior const l_vertex{l_class,
                            unit(l_elbow->firstDirection()) * unit(l_elbow->secondDirection())};
    std::uint64_t l_bits = 0;
    std::memcpy(&l_bits, &l_vertex.a_cosine, sizeof l_bits);
    auto const l_place = l_places.emplace(std::make_pair(l_class, l_bits), l_distinct.size()).first;
    if (l_place->second == l_distinct.size()) l_distinct.push_back(l_vertex);
    l_interior.push_back(l_place->second);
    if (!l_classes.insert(l_class).second) continue;
    std::list<nominalSize::Key> const l_offered = l_class->keys();
    l_keys.remove_if([&](nominalSize::Key const& p) {
      return !std::binary_search(l_offered.begin(), l_offered.end(), p);
    });
  }
  std::vector<double> l_angles;
  for (Interior const& l_vertex : l_distinct)
    l_angles.push_back(std::acos(std::max(-1.0, std::min(1.0, l_vertex.a_cosine))));
  l_keys.remove_if([&](nominalSize::Key const& p_key) {
    for (std::size_t l_j = 0; l_j < l_distinct.size(); ++l_j)
      if (!l_distinct[l_j].a_class->acceptsKeys({{p_key, {l_angles[l_j]}}})) return true;
    return false;
  });
  std::vector<double> l_lengths(l_n + 1, 0.0);  // segment i ends at vertex i
  for (std::size_t l_i = 1; l_i <= l_n; ++l_i)
    l_lengths[l_i] = l_vertices[l_i - 1]->a_point.DistanceTo(l_vertices[l_i]->a_point);
  double const l_tolerance = on::Tolerance::Absolute();
  l_keys.remove_if([&](nominalSize::Key const& p_key) {
    std::vector<double> l_distinctTangents;
    for (Interior const& l_vertex : l_distinct)
      l_distinctTangents.push_back(l_vertex.a_class->tangentLength(p_key, l_vertex.a_cosine));
    std::vector<double> l_tangents(l_n + 1, 0.0);
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_tangents[l_i] = l_distinctTangents[l_interior[l_i - 1]];
    double l_smallest = std::numeric_limits<double>::infinity();
    for (std::size_t l_i = 1; l_i <= l_n; ++l_i)
      l_smallest = std::min(l_smallest, l_lengths[l_i] - l_tangents[l_i - 1] - l_tangents[l_i]);
    return l_smallest < -l_tolerance;
  });
  return l_keys;
}

}  // namespace pipeline
}  // namespace tw
