/*
 * Picks, among candidate circles, the one that looks nearest to a point once both are projected
 * into the construction plane, and shows it while the mouse moves. setCandidates fills
 * a_pipelines, which maps each circle to an object set shared by its pipeline. Moves and the final
 * point go through chooseNearest, which builds a_index on first use or for a changed plane and
 * hands the result to choose. That may switch to the linked circle, and leaves a_selectedIt and
 * a_selected for drawDynamic and selectChosenPipeline. The index holds iterators into a_pipelines,
 * so it must be dropped whenever the map changes.
 */
#include "CCpicker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/make_shared.hpp>

#include <platform/host/selection_color.h>

#include "ConnectionCircle.h"
#include "NearestWalk.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "PipingObjectSelector.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "on/Tolerance.h"
#include "pick/DisplayPipeline.h"

namespace tw {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// The distance from (x, y) to the ellipse of semi-axes a >= b > 0 along the two axes.
double distanceToEllipse(double p_a, double p_b, double p_x, double p_y) {
  // The ellipse is symmetric about both axes, so the point is folded into the first quadrant and
  // the nearest point is sought there.
  double const l_x = std::fabs(p_x), l_y = std::fabs(p_y);
  if (l_y > 0) {
    if (l_x > 0) {
      double const l_z0 = l_x / p_a, l_z1 = l_y / p_b;
      double l_g = l_z0 * l_z0 + l_z1 * l_z1 - 1;
      if (l_g == 0) return 0;
      // The root s of (r z0 / (s + r))^2 + (z1 / (s + 1))^2 = 1, by bisection.
      double const l_r = (p_a / p_b) * (p_a / p_b);
      double const l_n0 = l_r * l_z0;
      // The root lies between these ends. At l_z1 - 1 the second term alone is 1, so l_g is
      // positive. At the upper end l_g is not positive: for a point inside, s = 0 gives the
      // negative l_g just computed; for one outside, l_r >= 1 keeps the sum at or below 1.
      double l_s0 = l_z1 - 1, l_s1 = l_g < 0 ? 0 : std::hypot(l_n0, l_z1) - 1, l_s = 0;
      for (int l_i = 0; l_i < 200; ++l_i) {
        l_s = (l_s0 + l_s1) / 2;
        // The midpoint equals an end once no double lies between the two, so further halving would
        // change nothing.
        if (l_s == l_s0 || l_s == l_s1) break;
        double const l_ratio0 = l_n0 / (l_s + l_r), l_ratio1 = l_z1 / (l_s + 1);
        l_g = l_ratio0 * l_ratio0 + l_ratio1 * l_ratio1 - 1;
        if (l_g > 0)
          l_s0 = l_s;
        else if (l_g < 0)
          l_s1 = l_s;
        else
          break;
      }
      double const l_x0 = l_r * l_x / (l_s + l_r), l_y0 = l_y / (l_s + 1);
      return std::hypot(l_x0 - l_x, l_y0 - l_y);
    }
    // On the minor axis the nearest point is that axis's vertex, because b is not greater than a.
    return std::fabs(l_y - p_b);
  }
  // On the major axis, a point near the centre has its nearest point off the axis. With a = 5, b =
  // 3, x = 1: 5 < 16, so l_xde = 0.3125, the nearest point is about (1.56, 2.85) and the distance
  // about 2.90, not the 4 to the vertex. For a == b the denominator is 0, the test fails and no
  // division by zero happens.
  double const l_numerator = p_a * l_x, l_denominator = p_a * p_a - p_b * p_b;
  if (l_numerator < l_denominator) {
    double const l_xde = l_numerator / l_denominator;
    return std::hypot(p_a * l_xde - l_x, p_b * std::sqrt(1 - l_xde * l_xde));
  }
  return std::fabs(l_x - p_a);
}

// Compares exactly, without a tolerance: a needless rebuild of the index costs only time, while a
// plane that is merely close would give distances measured in the wrong one.
bool samePlane(ON_Plane const& p_a, ON_Plane const& p_b) {
  return p_a.origin == p_b.origin && p_a.xaxis == p_b.xaxis && p_a.yaxis == p_b.yaxis &&
         p_a.zaxis == p_b.zaxis;
}

// A circle projected along the plane's normal appears as a circle, a segment or an ellipse, and
// each case has its own formula. The circle and segment cases measure in space, so p_point should
// already lie in the plane; seenCloser and Index::nearest project it first.
double seenDistance(nominalSize::Circle const& p_circle, ON_Plane const& p_plane,
                    ON_3dPoint const& p_point) {
  ON_3dVector const& l_n = p_circle.normal();
  ON_3dVector const& l_z = p_plane.zaxis;
  double const l_r = p_circle.radiusWOunit();
  ON_3dPoint const l_centre = p_plane.ClosestPointTo(p_circle.center());
  double const l_angle = on::Tolerance::Angle();
  if (l_n.IsParallelTo(l_z, l_angle) != 0) {
    nominalSize::Circle l_moved(p_circle);
    l_moved.center() = l_centre;
    return l_moved.distanceTo(p_point);
  }
  // Seen edge-on, the circle is a segment of length 2r. It must be handled before the ellipse,
  // whose minor semi-axis would shrink towards 0 and be divided by.
  if (l_n.IsPerpendicularTo(l_z, l_angle)) {
    ON_3dVector const l_v = ON_CrossProduct(l_n, l_z).UnitVector();
    // The distance to the segment (as on::Line's, without its cache).
    return ON_Line(l_centre - l_r * l_v, l_centre + l_r * l_v).MinimumDistanceTo(p_point);
  }
  // l_u is the direction in the plane that the tilt does not shorten, so it carries the major
  // semi-axis r; l_w carries r times the cosine of the tilt. A radius of 10 tilted by 60 degrees
  // gives semi-axes 10 and 5.
  ON_3dVector const l_u = ON_CrossProduct(l_n, l_z).UnitVector();
  ON_3dVector const l_w = ON_CrossProduct(l_z, l_u);
  ON_3dVector const l_offset = p_point - l_centre;
  return distanceToEllipse(l_r, l_r * std::fabs(l_n * l_z), l_offset * l_u, l_offset * l_w);
}

// Projected distances within the tolerance count as equal, and then the distances in space to the
// unprojected point decide, again by more than the tolerance. A full tie returns false. The
// relation is not transitive: with tolerance 0.01, the distances 0, 0.008 and 0.016 tie pairwise
// except for the first and last, so the result of a walk depends on its order.
bool seenCloser(nominalSize::Circle const& p_a, nominalSize::Circle const& p_b,
                ON_Plane const& p_plane, ON_3dPoint const& p_point) {
  ON_3dPoint const l_projected = p_plane.ClosestPointTo(p_point);
  double const l_a = seenDistance(p_a, p_plane, l_projected);
  double const l_b = seenDistance(p_b, p_plane, l_projected);
  double const l_t = on::Tolerance::Absolute();
  if (l_a < l_b - l_t) return true;
  if (l_b < l_a - l_t) return false;
  return p_a.distanceTo(p_point) < p_b.distanceTo(p_point) - l_t;
}

}  // namespace

// The candidates' circles seen in one plane: each in the square of its radius about its
// projected centre, in plane coordinates. The nearest candidate is the one the walk over all
// of them chooses: projected distances are taken in increasing order up to the first gap wider
// than twice the tolerance. Every candidate beyond the gap loses to every one before it, so
// the walk over those before it, in map order, chooses as the walk over all. Each entry keeps
// a copy of its circle and its linked candidate, so that a move reads the index only.
class CCpicker::Index {
 public:
  typedef bg::model::point<double, 2, bg::cs::cartesian> Point;
  typedef bg::model::box<Point> Box;
  // The second member is the position in a_entries, which is also the position in map order.
  typedef std::pair<Box, std::size_t> Value;
  struct Entry {
    Pipelines::iterator a_it;
    // The candidate of the linked circle, else the end.
    Pipelines::iterator a_linked;
    nominalSize::Circle a_circle;
  };

  Index(Pipelines& p_pipelines, ON_Plane const& p_plane) : a_plane(p_plane) {
    std::vector<Value> l_values;
    l_values.reserve(p_pipelines.size());
    a_entries.reserve(p_pipelines.size());
    for (auto l_it = p_pipelines.begin(); l_it != p_pipelines.end(); ++l_it) {
      nominalSize::Circle const& l_circle = l_it->first->circle;
      Point const l_centre = planePoint(l_circle.center());
      double const l_radius = l_circle.radiusWOunit();
      // All points of the projected circle lie within the radius of its projected centre, so the
      // distance to this box never exceeds the seen distance. That lower bound is what allows
      // nearest to stop early. A centre at (10, 5) with radius 2 gives the box from (8, 3) to (12,
      // 7).
      l_values.emplace_back(Box(Point(l_centre.get<0>() - l_radius, l_centre.get<1>() - l_radius),
                                Point(l_centre.get<0>() + l_radius, l_centre.get<1>() + l_radius)),
                            a_entries.size());
      // A linked circle that is not itself a candidate gives the end as well, so choose treats it
      // like no link.
      ConnectionCircle const* const l_linked = l_it->first->get_linkedCircle();
      a_entries.push_back(
          Entry{l_it, l_linked ? p_pipelines.find(l_linked) : p_pipelines.end(), l_circle});
    }
    a_tree = Tree(l_values.begin(), l_values.end());
  }

  // Only the plane is compared. Changed candidates or circles go unnoticed here, so the owner has
  // to reset the index for them.
  bool isFor(ON_Plane const& p_plane) const { return samePlane(a_plane, p_plane); }

  Entry const& nearest(ON_3dPoint const& p_point) const {
    ON_3dPoint const l_projected = a_plane.ClosestPointTo(p_point);
    Point const l_point = planePoint(l_projected);
    double const l_gap = 2 * on::Tolerance::Absolute();
    // (projected distance, position in map order), and the end of the chain of distances
    // that lie within the gap of each other from the least one.
    struct Walk {
      boost::container::small_vector<std::pair<double, std::size_t>, 8> a_found;
      double a_end = std::numeric_limits<double>::infinity();
    };
    Walk l_walk = detail::walkNearest(
        a_tree, l_point, Walk(),
        [this, l_gap, &l_projected](Walk& p_walk, double p_distance, Value const& p_value) {
          // The box distance is a lower bound, so once it passes the chain's end by more than the
          // gap, neither this value nor a farther one can join the chain. a_end starts at
          // infinity, so the first value is always taken.
          if (p_distance > p_walk.a_end + l_gap) return false;
          p_walk.a_found.emplace_back(
              seenDistance(a_entries[p_value.second].a_circle, a_plane, l_projected),
              p_value.second);
          // The chain is rebuilt from the least distance each time, since a new distance can
          // bridge a gap or become the new start. With a gap of 0.02, 1.00 and 1.03 end the chain
          // at 1.00; adding 1.015 extends it to 1.03, while adding 0.50 cuts it back to 0.50.
          std::sort(p_walk.a_found.begin(), p_walk.a_found.end());
          p_walk.a_end = p_walk.a_found.front().first;
          for (auto const& l_entry : p_walk.a_found) {
            if (l_entry.first > p_walk.a_end + l_gap) break;
            p_walk.a_end = l_entry.first;
          }
          return true;
        });
    // The chain is the first of the distances found, walked in map order.
    auto const l_chainEnd = std::find_if(l_walk.a_found.begin(), l_walk.a_found.end(),
                                         [&l_walk](std::pair<double, std::size_t> const& p_entry) {
                                           return p_entry.first > l_walk.a_end;
                                         });
    // Map order has to be restored because seenCloser is not transitive; walking by distance could
    // choose differently from scanNearest.
    std::sort(l_walk.a_found.begin(), l_chainEnd,
              [](std::pair<double, std::size_t> const& p_a,
                 std::pair<double, std::size_t> const& p_b) { return p_a.second < p_b.second; });
    Entry const* l_best = nullptr;
    for (auto l_it = l_walk.a_found.begin(); l_it != l_chainEnd; ++l_it) {
      Entry const& l_entry = a_entries[l_it->second];
      // On a tie the earlier entry stays. The unprojected point is passed, since ties are settled
      // by distance in space.
      if (!l_best || seenCloser(l_entry.a_circle, l_best->a_circle, a_plane, p_point))
        l_best = &l_entry;
    }
    // clang-format off
    TW_ASSERT(l_best);
    // clang-format on
    return *l_best;
  }

 private:
  typedef bgi::rtree<Value, bgi::rstar<16>> Tree;

  Point planePoint(ON_3dPoint const& p) const {
    ON_3dVector const l_offset = p - a_plane.origin;
    return Point(l_offset * a_plane.xaxis, l_offset * a_plane.yaxis);
  }

  ON_Plane a_plane;
  std::vector<Entry> a_entries;
  Tree a_tree;
};

CCpicker::CCpicker(hostkit::Doc& p_doc)
    : CCpicker(p_doc, TruePredicate<ConnectionCircle const*>()) {}

CCpicker::CCpicker(hostkit::Doc& p_doc, CirclePredicate const& p_predicate)
    : CCpicker(p_doc, false, 14, p_predicate, TruePredicate<PipingElementUD const*>(), true) {}

// a_selectedIt is initialised from a_pipelines, which therefore has to be declared before it.
CCpicker::CCpicker(hostkit::Doc& p_doc, bool p_selectedOnly, int p_mask,
                   CirclePredicate const& p_circlePredicate,
                   ElementPredicate const& p_elementPredicate, bool p_wholePipeline)
    : pick::PointPicker(p_doc),
      a_selected(nullptr),
      a_selectedIt(a_pipelines.end()),
      a_drawWholePipeline(true) {
  setCandidates(p_selectedOnly, p_mask, p_circlePredicate, p_elementPredicate, p_wholePipeline);
}

// Defined here, where Index is a complete type and can be destroyed.
CCpicker::~CCpicker() = default;

void CCpicker::setCandidates(bool p_selectedOnly, int p_mask,
                             CirclePredicate const& p_circlePredicate,
                             ElementPredicate const& p_elementPredicate, bool p_wholePipeline) {
  // The index goes first because its entries refer to elements of the map that is cleared next.
  a_index.reset();
  a_pipelines.clear();
  collectCandidates(p_selectedOnly, p_mask, p_circlePredicate, p_elementPredicate, p_wholePipeline,
                    a_pipelines);
  a_selectedIt = a_pipelines.end();
}

void CCpicker::collectCandidates(bool p_selectedOnly, int p_mask,
                                 CirclePredicate const& p_circlePredicate,
                                 ElementPredicate const& p_elementPredicate, bool p_wholePipeline,
                                 Pipelines& p_pipelines) const {
  auto const l_accepts = [p_mask, &p_elementPredicate](PipingElementUD const* p) {
    return p->isOfKind(p_mask) && p_elementPredicate(p);
  };
  PipingObjectIt<PipingElementUD> l_it(p_selectedOnly ? 1 : 0);
  l_it.set_predicate(l_accepts);
  std::set<UserData const*> l_handled;
  for (; l_it.get_object(); l_it.next()) {
    PipingElementUD* const l_element = l_it.get_ud();
    // An element already reached as a member of an earlier pipeline is skipped, so each pipeline
    // is collected once and its circles share one object set.
    if (!l_handled.insert(l_element).second) continue;
    boost::shared_ptr<Objects> const l_pipeline = boost::make_shared<Objects>();
    std::set<UserData*> l_members;
    if (p_wholePipeline) {
      std::set<CRhinoObject*> l_objects;
      l_element->assemblyObjects(l_objects, ConnectionCircle::Get_ClassId(), &l_members);
      l_pipeline->insert(l_objects.begin(), l_objects.end());
    } else {
      // Here the shared object set stays empty, so selectChosenPipeline has nothing to select for
      // these circles.
      l_members.insert(l_element);
    }
    l_handled.insert(l_members.begin(), l_members.end());
    for (UserData* const l_member : l_members) {
      PipingElementUD const* const l_current = dynamic_cast<PipingElementUD const*>(l_member);
      TW_ASSERT(l_current);
      // Members come from the assembly, not from the filtered iterator, so the filter has to be
      // applied to them again.
      if (!l_accepts(l_current)) continue;
      for (ConnectionCircle const* const l_cc : l_current->get_constCcs())
        if (p_circlePredicate(l_cc)) p_pipelines.emplace(l_cc, l_pipeline);
    }
  }
}

// Returns 1 without prompting when there is nothing to pick, as chooseNearest requires a non-empty
// map.
int CCpicker::pick(wchar_t const* p_prompt) {
  if (!hasCandidates()) return 1;
  return pick::PointPicker::pick(p_prompt);
}

// Requires a choice already made by a move, a point or scanNearest.
void CCpicker::selectChosenPipeline() {
  TW_ASSERT(a_selectedIt != a_pipelines.end());
  for (CRhinoObject const* const l_object : *a_selectedIt->second) {
    bool const l_status = l_object->Select(true, true, true, false) != 0;
    TW_ASSERT(l_status);
  }
}

void CCpicker::drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  if (a_selectedIt == a_pipelines.end()) return;
  CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
  {
    // The inner block ends this colour scope before the one for the circle begins.
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, l_settings.TrackingColor());
    if (a_drawWholePipeline) {
      for (CRhinoObject const* const l_object : *a_selectedIt->second)
        p_pipeline.pipeline().DrawObject(l_object);
    } else {
      p_pipeline.pipeline().DrawObject(a_selectedIt->first->get_element()->get_owner());
    }
  }
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor(), 5);
  p_pipeline.viewport().DrawCircle(a_selectedIt->first->circle.onCircle());
}

bool CCpicker::onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                           pf::WindowPoint const*) {
  chooseNearest(p_point, p_plane.m_plane);
  return true;
}

bool CCpicker::onPoint() {
  // The candidate nearest to the point given, also when no move came before it.
  chooseNearest(getter().currentPoint(), getter().View()->ActiveViewport().ConstructionPlane());
  // clang-format off
  TW_ASSERT(a_selected);
  // clang-format on
  // Scripted, the point must lie on the chosen candidate's element: else it is refused and
  // the pick goes on.
  if (hostkit::Command::RunsScripted()) {
    std::wstring const l_far =
        PipingObjectSelector::outsidePickRadius(getter().currentPoint(), a_selected->get_element());
    if (!l_far.empty()) {
      getter().RefusePoint(l_far.c_str());
      // Dropping the refused choice makes drawDynamic draw nothing until the next move chooses
      // again.
      a_selected = nullptr;
      a_selectedIt = a_pipelines.end();
      return true;
    }
  }
  return false;
}

void CCpicker::chooseNearest(ON_3dPoint const& p_point, ON_Plane const& p_plane) {
  // clang-format off
  TW_ASSERT(!a_pipelines.empty());
  // clang-format on
  if (!a_index || !a_index->isFor(p_plane)) a_index.reset(new Index(a_pipelines, p_plane));
  Index::Entry const& l_entry = a_index->nearest(p_point);
  choose(l_entry.a_it, l_entry.a_linked, p_point);
}

// Finds the nearest candidate by comparing all of them without the index, in the order that
// Index::nearest reproduces. The returned iterator may be the linked candidate, because choose can
// switch to it.
CCpicker::Pipelines::iterator CCpicker::scanNearest(ON_3dPoint const& p_point,
                                                    ON_Plane const& p_plane) {
  // clang-format off
  TW_ASSERT(!a_pipelines.empty());
  // clang-format on
  Pipelines::iterator l_best = a_pipelines.begin();
  for (auto l_it = a_pipelines.begin(); l_it != a_pipelines.end(); ++l_it)
    if (isCloser(l_it->first, l_best->first, p_plane, p_point)) l_best = l_it;
  choose(l_best, p_point);
  return a_selectedIt;
}

void CCpicker::choose(Pipelines::iterator p_it, ON_3dPoint const& p_point) {
  ConnectionCircle const* const l_linked = p_it->first->get_linkedCircle();
  choose(p_it, l_linked ? a_pipelines.find(l_linked) : a_pipelines.end(), p_point);
}

void CCpicker::choose(Pipelines::iterator p_it, Pipelines::iterator p_linked,
                      ON_3dPoint const& p_point) {
  a_selectedIt = p_it;
  a_selected = p_it->first;
  if (p_linked == a_pipelines.end()) return;
  // The side of the circle on which the point lies decides between the two linked candidates. With
  // centre at the origin and normal (0, 0, 1), a point at z = 2 gives 2 and takes the linked one;
  // a point exactly in the circle's plane gives 0 and keeps the nearest.
  if ((p_point - a_selected->circle.center()) * a_selected->circle.normal() > 0) {
    a_selectedIt = p_linked;
    a_selected = p_linked->first;
  }
}

bool CCpicker::isCloser(ConnectionCircle const* p_a, ConnectionCircle const* p_b,
                        ON_Plane const& p_plane, ON_3dPoint const& p_point) {
  return seenCloser(p_a->circle, p_b->circle, p_plane, p_point);
}

double CCpicker::projectedDistance(ConnectionCircle const* p_circle, ON_Plane const& p_plane,
                                   ON_3dPoint const& p_point) {
  return seenDistance(p_circle->circle, p_plane, p_point);
}

ON_3dPoint ccCenter(ConnectionCircle const* p_circle) { return p_circle->circle.center(); }

}  // namespace tw
