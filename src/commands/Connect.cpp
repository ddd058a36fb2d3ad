// TW_Connect: joins two free ends. The designer picks a first free end, then a second one; the
// whole pipeline of the first end is moved onto the second end (translated, or rotated and
// translated), put on the second end's layer and linked to it, two straight pipes becoming one.
// The option "ConnectAllMatchingCircles" instead links every pair of free ends of the document
// that already meet face to face on one layer.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <platform/ui/rhino_ui.h>
#include <settingskit/actualOptions.h>

#include "CCpicker.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "OptionCommandItem.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "UserData.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"

namespace commands {

// Links every pair of free ends of the document that meet face to face: one layer, one size,
// centres within the absolute tolerance, opposite normals within the angle tolerance. Places
// where three ends or more meet, or two point the same way, are left alone. A refused join ends
// the action (tw::ImpossibleConnectionException); the joins before it stay.
void connectAllMatchingCircles(hostkit::Doc& p_doc);

namespace {

bool isFree(tw::ConnectionCircle const* p) { return !p->isLinked(); }

// The circle pick of the first end, with the option that joins every matching pair at once.
class ConnectionCandidatePicker : public tw::CCpicker {
 public:
  ConnectionCandidatePicker(hostkit::Doc& p_doc, CirclePredicate const& p_predicate)
      : tw::CCpicker(p_doc, p_predicate),
        a_allMatchingItem([this] { connectAllMatchingCircles(document()); },
                          L"ConnectAllMatchingCircles") {
    a_allMatchingItem.attachTo(this);
  }
  ~ConnectionCandidatePicker() override = default;

  // The option's action has run: the pick ends.
  bool onOption() override { return false; }

 private:
  tw::OptionCommandItem a_allMatchingItem;
};

// A free circle met while matching, with what it is grouped by.
struct FreeEnd {
  tw::ConnectionCircle* a_circle;
  ON_3dPoint a_centre;
  ON_3dVector a_normal;
};

// The disjoint sets of indexes [0, n).
class Clusters {
 public:
  explicit Clusters(std::size_t p_count) : a_parent(p_count) {
    std::iota(a_parent.begin(), a_parent.end(), std::size_t(0));
  }
  std::size_t root(std::size_t p) {
    while (a_parent[p] != p) p = a_parent[p] = a_parent[a_parent[p]];
    return p;
  }
  // The smaller root stays, so that a cluster is named by its first member.
  void join(std::size_t p_a, std::size_t p_b) {
    std::size_t const l_a = root(p_a), l_b = root(p_b);
    if (l_a < l_b)
      a_parent[l_b] = l_a;
    else
      a_parent[l_a] = l_b;
  }

 private:
  std::vector<std::size_t> a_parent;
};

// The groups of ends whose centres lie within the tolerance of one another, in every
// coordinate (chains of such neighbours included); each group in sorted order, the groups in
// the order of their first member. The ends are sorted by centre.
std::vector<std::vector<FreeEnd const*>> groupByCentre(std::vector<FreeEnd>& p_ends,
                                                       double p_tolerance) {
  std::stable_sort(p_ends.begin(), p_ends.end(), [](FreeEnd const& p_a, FreeEnd const& p_b) {
    if (p_a.a_centre.x != p_b.a_centre.x) return p_a.a_centre.x < p_b.a_centre.x;
    if (p_a.a_centre.y != p_b.a_centre.y) return p_a.a_centre.y < p_b.a_centre.y;
    return p_a.a_centre.z < p_b.a_centre.z;
  });
  Clusters l_clusters(p_ends.size());
  for (std::size_t l_i = 1; l_i < p_ends.size(); ++l_i) {
    ON_3dPoint const& l_at = p_ends[l_i].a_centre;
    for (std::size_t l_j = l_i; l_j-- > 0 && l_at.x - p_ends[l_j].a_centre.x <= p_tolerance;) {
      ON_3dPoint const& l_other = p_ends[l_j].a_centre;
      if (std::fabs(l_at.y - l_other.y) <= p_tolerance &&
          std::fabs(l_at.z - l_other.z) <= p_tolerance)
        l_clusters.join(l_i, l_j);
    }
  }
  std::vector<std::vector<FreeEnd const*>> l_groups;
  std::vector<std::size_t> l_groupOf(p_ends.size());
  for (std::size_t l_i = 0; l_i < p_ends.size(); ++l_i) {
    std::size_t const l_root = l_clusters.root(l_i);
    if (l_root == l_i) {
      l_groupOf[l_i] = l_groups.size();
      l_groups.emplace_back();
    }
    l_groups[l_groupOf[l_root]].push_back(&p_ends[l_i]);
  }
  return l_groups;
}

// The pairs of a group of ends at one place: the ends whose normals lie on one line (within
// the angle tolerance) are grouped; a group of exactly two facing ends is a pair.
void pairsAtOnePlace(std::vector<FreeEnd const*> const& p_ends, double p_angle,
                     std::vector<tw::CirclePair>& p_pairs) {
  if (p_ends.size() < 2) return;
  Clusters l_clusters(p_ends.size());
  for (std::size_t l_i = 1; l_i < p_ends.size(); ++l_i)
    for (std::size_t l_j = 0; l_j < l_i; ++l_j)
      if (p_ends[l_i]->a_normal.IsParallelTo(p_ends[l_j]->a_normal, p_angle) != 0)
        l_clusters.join(l_i, l_j);
  std::map<std::size_t, std::vector<FreeEnd const*>> l_lines;
  for (std::size_t l_i = 0; l_i < p_ends.size(); ++l_i)
    l_lines[l_clusters.root(l_i)].push_back(p_ends[l_i]);
  for (auto const& l_line : l_lines) {
    if (l_line.second.size() != 2) continue;
    FreeEnd const* const l_first = l_line.second[0];
    FreeEnd const* const l_second = l_line.second[1];
    int const l_parallel = l_first->a_normal.IsParallelTo(l_second->a_normal, p_angle);
    if (l_parallel == -1) {
      p_pairs.emplace_back(l_first->a_circle, l_second->a_circle);
      continue;
    }
    // Two ends pointing the same way are left alone.
    TW_ASSERT(l_parallel == 1);
  }
}

// The pairs of free ends of the document that meet face to face, by layer, then size, then
// place.
std::vector<tw::CirclePair> matchingPairs() {
  double const l_tolerance = actualOptions::Tolerance::Absolute();
  double const l_angle = actualOptions::Tolerance::Angle();
  std::map<int, std::map<nominalSize::Key, std::vector<FreeEnd>>> l_table;
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it(2); l_it.get_object(); l_it.next()) {
    tw::PipingElementUD* const l_element = l_it.get_ud();
    for (tw::ConnectionCircle* const l_circle : l_element->get_ccs())
      if (isFree(l_circle))
        l_table[l_circle->layerIndex()][l_circle->circle.a_nd].push_back(
            {l_circle, l_circle->circle.center(), l_circle->circle.normal()});
  }
  std::vector<tw::CirclePair> l_pairs;
  for (auto& l_layer : l_table)
    for (auto& l_size : l_layer.second)
      for (std::vector<FreeEnd const*> const& l_place : groupByCentre(l_size.second, l_tolerance))
        pairsAtOnePlace(l_place, l_angle, l_pairs);
  return l_pairs;
}

}  // namespace

void connectAllMatchingCircles(hostkit::Doc& p_doc) {
  std::vector<tw::CirclePair> l_pairs = matchingPairs();
  if (l_pairs.empty()) return;
  hostkit::DrawingOff const l_drawingOff(p_doc);
  // Each network touched is replaced by duplicates once, before any join.
  std::set<ON_UUID> l_duplicated;
  for (tw::CirclePair& l_pair : l_pairs)
    for (tw::ConnectionCircle** l_circle : {&l_pair.first, &l_pair.second}) {
      tw::ConnectionCircle* const l_current = (*l_circle)->lookup(p_doc);
      TW_ASSERT(l_current);
      *l_circle = l_current->duplicateOwner(p_doc, &l_duplicated);
    }
  // A pair naming the far end of a pipe merged by an earlier join takes the merged pipe's end.
  tw::CircleReconnector l_reconnector(p_doc);
  for (tw::CirclePair const& l_pair : l_pairs) l_reconnector.connect(l_pair.first, l_pair.second);
}

class Connect : public tw::ScriptCommand {
 public:
  explicit Connect(char const* p_id) : tw::ScriptCommand(p_id, names::Connect) {}
  ~Connect() override = default;

  // The two ends of one run.
  class EndChoice {
   public:
    explicit EndChoice(hostkit::Doc& p_doc) : a_doc(p_doc) {}
    // The two picks: 0 cancelled, 1 nothing, 3 the option ran, 4 both ends chosen.
    int chooseEnds();

    tw::ConnectionCircle* a_first = nullptr;
    tw::ConnectionCircle* a_second = nullptr;

   private:
    hostkit::Doc& a_doc;
  };

 protected:
  void run(bool p_scripted) override;

 private:
  // Whether the designer agrees to the first end's pipeline taking the second end's layer
  // (asked only when the layers differ).
  static bool acceptLayer(hostkit::Doc& p_doc, EndChoice const& p_choice);
};

namespace {

// The pick of one end: 1 without a candidate; after 4 the chosen circle.
int pickEnd(hostkit::Doc& p_doc, tw::CCpicker& p_picker, tw::ConnectionCircle*& p_end) {
  if (!p_picker.hasCandidates()) return 1;
  int const l_result = p_picker.pick();
  if (l_result != 4) return l_result;
  TW_ASSERT(p_picker.get_selected());
  p_end = p_picker.get_selected()->lookup(p_doc);
  TW_ASSERT(p_end);
  return 4;
}

}  // namespace

int Connect::EndChoice::chooseEnds() {
  ConnectionCandidatePicker l_first(a_doc, &isFree);
  int const l_result = pickEnd(a_doc, l_first, a_first);
  if (l_result != 4) return l_result;
  tw::ConnectionCircle const* const l_chosen = a_first;
  tw::CCpicker l_second(
      a_doc, [l_chosen](tw::ConnectionCircle const* p) { return p != l_chosen && isFree(p); });
  return pickEnd(a_doc, l_second, a_second);
}

bool Connect::acceptLayer(hostkit::Doc& p_doc, EndChoice const& p_choice) {
  int const l_layer = p_choice.a_second->layerIndex();
  if (l_layer == p_choice.a_first->layerIndex()) return true;
  std::wstring const l_question = std::wstring(L"Both ends are not on the same layer.") +
                                  L" Future pipeline will be put into layer '" +
                                  static_cast<wchar_t const*>(p_doc.layer(l_layer).get_name()) +
                                  L"'.\n\n" + L"Continue ?";
  return RhinoYesNoMessageBox(l_question.c_str(), L"Question", 5, MB_ICONQUESTION) == 1;
}

void Connect::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  try {
    EndChoice l_choice(l_doc);
    switch (l_choice.chooseEnds()) {
      case 0:
        throw hostkit::CommandException(CRhinoCommand::cancel);
      case 1:
        hostkit::alert(L"No piping element found");
        throw hostkit::CommandException(CRhinoCommand::failure);
      case 3:
        break;
      case 4:
        if (!acceptLayer(l_doc, l_choice)) throw hostkit::CommandException(CRhinoCommand::failure);
        tw::connectFreeEnds(l_doc, l_choice.a_second, l_choice.a_first);
        break;
      default:
        TW_FAIL();
    }
    l_doc.redraw();
  } catch (tw::ImpossibleConnectionException const&) {
    throw hostkit::CommandException(CRhinoCommand::failure);
  } catch (tw::UDwoOwnerError const&) {
    hostkit::alert(L"A UserData inconsistency has been detected. Please run TW_CheckUserData.");
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
}

namespace {
Connect g_connect("BE10F18D-C96C-421C-9227-F9D5695FF054");
}  // namespace

}  // namespace commands
