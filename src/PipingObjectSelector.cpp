#include "PipingObjectSelector.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <platform/host/selection_color.h>

#include "ConnectionCircle.h"
#include "NearestWalk.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "pick/DisplayPipeline.h"

namespace tw {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

}  // namespace

// The candidates' axis segments in boxes of space, one per segment; the nearest element is
// the one whose least segment distance is smallest, the first in identity order on ties. Each
// segment is kept with its candidate, so that a move reads the index only.
class PipingObjectSelector::Index {
 public:
  typedef bg::model::point<double, 3, bg::cs::cartesian> Point;
  typedef bg::model::box<Point> Box;
  typedef std::pair<Box, std::size_t> Value;

  explicit Index(Candidates& p_candidates) {
    std::vector<Value> l_values;
    for (auto l_it = p_candidates.begin(); l_it != p_candidates.end(); ++l_it) {
      a_firstAxes.emplace(l_it->first, a_axes.size());
      for (auto const& l_axis : l_it->second.a_axes) {
        l_values.emplace_back(box(l_axis.second), a_axes.size());
        a_axes.push_back(Axis{l_axis.second.get_impl(), l_it});
      }
    }
    a_tree = Tree(l_values.begin(), l_values.end());
  }

  void remove(Candidates::value_type const& p_candidate) {
    std::size_t l_position = a_firstAxes.at(p_candidate.first);
    for (auto const& l_axis : p_candidate.second.a_axes)
      a_tree.remove(Value(box(l_axis.second), l_position++));
  }

  Candidates::iterator nearest(Candidates& p_candidates, ON_3dPoint const& p_point) const {
    Point const l_point(p_point.x, p_point.y, p_point.z);
    struct Walk {
      Candidates::iterator a_best;
      double a_distance;
    };
    return detail::walkNearest(a_tree, l_point,
                               Walk{p_candidates.end(), std::numeric_limits<double>::infinity()},
                               [this, &p_point](Walk& p_walk, double p_box, Value const& p_value) {
                                 if (p_box > p_walk.a_distance) return false;
                                 Axis const& l_axis = a_axes[p_value.second];
                                 // The distance to the segment (as on::Line's, without its cache).
                                 double const l_d = l_axis.a_line.MinimumDistanceTo(p_point);
                                 if (l_d < p_walk.a_distance ||
                                     (l_d == p_walk.a_distance &&
                                      l_axis.a_candidate->first < p_walk.a_best->first)) {
                                   p_walk.a_distance = l_d;
                                   p_walk.a_best = l_axis.a_candidate;
                                 }
                                 return true;
                               })
        .a_best;
  }

 private:
  typedef bgi::rtree<Value, bgi::rstar<16>> Tree;
  struct Axis {
    ON_Line a_line;
    Candidates::iterator a_candidate;
  };

  static Box box(on::Line const& p_axis) {
    ON_3dPoint const& l_from = p_axis.from();
    ON_3dPoint const& l_to = p_axis.to();
    return Box(
        Point(std::min(l_from.x, l_to.x), std::min(l_from.y, l_to.y), std::min(l_from.z, l_to.z)),
        Point(std::max(l_from.x, l_to.x), std::max(l_from.y, l_to.y), std::max(l_from.z, l_to.z)));
  }

  std::vector<Axis> a_axes;
  // The position of each candidate's first segment; its segments follow in map order.
  std::map<PipingElementUD const*, std::size_t> a_firstAxes;
  Tree a_tree;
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

PipingObjectSelector::~PipingObjectSelector() = default;

void PipingObjectSelector::addCompletionMode(std::wstring const& p_name,
                                             CompletionStep const& p_step) {
  a_completionModes.emplace(p_name, p_step);
}

void PipingObjectSelector::select(std::wstring const* p_default) {
  if (!a_completionModes.empty()) {
    std::list<std::wstring> l_names;
    for (auto const& l_mode : a_completionModes) l_names.push_back(l_mode.first);
    std::wstring const l_initial = p_default ? *p_default : l_names.front();
    a_completionOption.reset(new CompletionOption(this, a_completionModes, l_names, &l_initial));
  }
  clearOptions();
  Selection l_pool;
  PipingObjectIt<PipingElementUD> l_it(2);
  l_it.set_predicate(a_filter);
  for (; l_it.get_object(); l_it.next()) l_pool.insert(l_it.get_ud());
  buildCandidates(l_pool);
  if (a_candidates.empty()) throw hostkit::CommandException(3);
  if (!seedFromPreselection()) pick(a_prompt ? a_prompt->c_str() : nullptr);
  showSelection();
}

void PipingObjectSelector::setCompletion(CompletionStep const& p_step) {
  a_completion = p_step;
  Selection const l_chosen = *a_selection;
  a_selection->clear();
  Selection l_pool = l_chosen;
  for (auto const& l_candidate : a_candidates) l_pool.insert(l_candidate.first);
  a_candidates.clear();
  buildCandidates(l_pool);
  bool l_complete = true;
  addElements(l_chosen, l_complete);
}

void PipingObjectSelector::clearOptions() {
  getter().ClearCommandOptions();
  a_options.clear();
  if (a_completionOption) a_completionOption->attachTo(this);
}

void PipingObjectSelector::drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
  {
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor());
    for (PipingElementUD const* const l_element : *a_selection)
      p_pipeline.pipeline().DrawObject(l_element->get_owner());
  }
  if (a_closest == a_candidates.end()) return;
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, l_settings.TrackingColor());
  for (PipingElementUD const* const l_element : a_closest->second.a_group)
    p_pipeline.pipeline().DrawObject(l_element->get_owner());
}

bool PipingObjectSelector::onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const&,
                                       pf::WindowPoint const*) {
  a_closest = nearestCandidate(p_point);
  return true;
}

bool PipingObjectSelector::onOption() { return !a_candidates.empty(); }

bool PipingObjectSelector::onPoint() {
  // The candidate nearest to the point given, also when no move came before it.
  if (!a_candidates.empty()) a_closest = nearestCandidate(getter().currentPoint());
  TW_ASSERT(a_closest != a_candidates.end());
  selectCandidate(a_closest);
  if (!a_selection->empty()) {
    getter().AcceptNothing(true);
    promptRightClickToFinish();
  }
  return !a_candidates.empty();
}

PipingObjectSelector::Axes PipingObjectSelector::elementAxes(PipingElementUD const* p_element) {
  PipingElementUD::ConstCCs const l_ccs = p_element->get_constCcs();
  Axes l_axes;
  if (l_ccs.empty()) return l_axes;
  ON_3dVector l_sum(0, 0, 0);
  for (ConnectionCircle const* const l_cc : l_ccs) l_sum += ON_3dVector(l_cc->circle.center());
  ON_3dPoint const l_centroid(l_sum / static_cast<double>(l_ccs.size()));
  for (ConnectionCircle const* const l_cc : l_ccs) {
    ON_3dPoint const& l_c = l_cc->circle.center();
    ON_3dVector const& l_n = l_cc->circle.normal();
    double const l_d = std::max((l_c - l_centroid) * l_n, 0.0);
    l_axes.emplace(l_cc, on::Line(l_c - l_d * l_n, l_c));
  }
  return l_axes;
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

void PipingObjectSelector::buildCandidates(Selection p_pool) {
  a_index.reset();
  while (!p_pool.empty()) {
    PipingElementUD const* const l_first = *p_pool.begin();
    Elements l_reached;
    a_completion(const_cast<PipingElementUD*>(l_first), l_reached);
    l_reached.insert(const_cast<PipingElementUD*>(l_first));
    Selection l_group;
    for (UserData* const l_data : l_reached) {
      auto const* const l_element = dynamic_cast<PipingElementUD const*>(l_data);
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
  Selection const l_group = p_candidate->second.a_group;
  a_selection->insert(l_group.begin(), l_group.end());
  for (PipingElementUD const* const l_element : l_group) {
    auto const l_it = a_candidates.find(l_element);
    if (l_it == a_candidates.end()) continue;
    if (l_it == a_closest) a_closest = a_candidates.end();
    if (a_index) a_index->remove(*l_it);
    a_candidates.erase(l_it);
  }
  return l_group;
}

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
  document().unselectAll();
  for (PipingElementUD const* const l_element : *a_selection)
    l_element->get_owner()->Select(true, true, true);
}

}  // namespace tw
