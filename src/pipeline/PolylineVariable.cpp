#include "pipeline/PolylineVariable.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
  struct Interior {
    pipingStandard::elbow::Class const* a_class;
    double a_cosine;
  };
  std::vector<Interior> l_interior;  // vertex i at i - 1
  for (std::size_t l_i = 1; l_i < l_n; ++l_i) {
    boost::shared_ptr<pipingStandard::elbow::Elbow> const l_elbow = l_vertices[l_i]->elbow();
    TW_ASSERT(l_elbow);
    pipingStandard::elbow::Class const* const l_class = l_elbow->a_curvedPipe->a_class;
    l_interior.push_back(
        Interior{l_class, unit(l_elbow->firstDirection()) * unit(l_elbow->secondDirection())});
    std::list<nominalSize::Key> const l_offered = l_class->keys();
    l_keys.remove_if([&](nominalSize::Key const& p) {
      return !std::binary_search(l_offered.begin(), l_offered.end(), p);
    });
  }
  l_keys.remove_if([&](nominalSize::Key const& p_key) {
    for (Interior const& l_vertex : l_interior) {
      double const l_angle = std::acos(std::max(-1.0, std::min(1.0, l_vertex.a_cosine)));
      if (!l_vertex.a_class->acceptsKeys({{p_key, {l_angle}}})) return true;
    }
    return false;
  });
  double const l_tolerance = on::Tolerance::Absolute();
  l_keys.remove_if([&](nominalSize::Key const& p_key) {
    std::vector<double> l_tangents(l_n + 1, 0.0);
    for (std::size_t l_i = 1; l_i < l_n; ++l_i)
      l_tangents[l_i] =
          l_interior[l_i - 1].a_class->tangentLength(p_key, l_interior[l_i - 1].a_cosine);
    double l_smallest = std::numeric_limits<double>::infinity();
    for (std::size_t l_i = 1; l_i <= l_n; ++l_i) {
      double const l_length = l_vertices[l_i - 1]->a_point.DistanceTo(l_vertices[l_i]->a_point);
      l_smallest = std::min(l_smallest, l_length - l_tangents[l_i - 1] - l_tangents[l_i]);
    }
    return l_smallest < -l_tolerance;
  });
  return l_keys;
}

}  // namespace pipeline
}  // namespace tw
