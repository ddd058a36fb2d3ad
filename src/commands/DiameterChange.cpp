/*
 * Replaces the nominal sizes of whole pipelines while keeping them connected. The constructor
 * takes a snapshot of the objects, numbers all their circles in one sequence and records which are
 * joined. For a size mapping, each circle gets one unknown, its shift along its own normal, and
 * the sizes, joints and pipe lengths become constraints on these shifts. A feasibility test only
 * posts the constraints; applying a mapping posts them, picks a value for each shift and then
 * rebuilds the objects at the shifted circles. Everything is indexed by the same circle numbers,
 * so their order must not change after construction.
 */
#include "DiameterChange.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/property_tree/ptree.hpp>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "aster/Aster.h"
#include "aster/CoordinateSystem.h"
#include "common/core/TW_error.h"
#include "component/Builder.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Model.h"
#include "constraint/ConstraintViolation.h"
#include "constraint/continuous/DoubleConstOrVariable.h"
#include "constraint/continuous/Variable.h"
#include "elbow/Class.h"
#include "elbow/CurvatureClass.h"
#include "elbow/Elbow.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "nominalSize/io/Key.h"
#include "on/Tolerance.h"
#include "on/Uuid.h"
#include "pipe/Class.h"

namespace commands {

namespace cc = constraint::continuous;
namespace elbow = pipingStandard::elbow;

// Snapshot of one object, taken by the constructor. The circles are copies, so their old positions
// can still be read while the rebuild deletes and replaces the objects. The fields listed under a
// kind are filled for that kind only.
struct DiameterChange::Element {
  enum Kind { pipe, elbow, component } a_kind;
  tw::PipingElementUD* a_ud;
  ON_UUID a_id;
  std::size_t a_first;  // its first circle among all
  std::vector<nominalSize::Circle> a_circles;
  // Pipe
  double a_length = 0.;
  pipingStandard::pipe::Class const* a_pipeClass = nullptr;
  // Elbow
  elbow::Class* a_elbowClass = nullptr;
  // The elbow's old tangent length; the change from it to the new length is what moves both ends.
  double a_tangentLength = 0.;
  // Cosine of the turn between the two ends: 1 when the normals are opposite (straight on), 0 for
  // a right angle.
  double a_cosine = 0.;
  // Component
  ::component::Component* a_component = nullptr;
  ::component::Builder const* a_builder = nullptr;
  // With 1 the component may slide along its axis; from 2 on, its circles are pinned by the size
  // change alone.
  int a_vectorDim = 0;
  // Per circle: +1 when its normal is parallel to the first one's, -1 antiparallel, 0 neither.
  std::vector<int> a_senses;

  std::size_t size() const { return a_circles.size(); }

  // The mapping must contain each size that is looked up; a missing one trips the assertion and is
  // not treated as unchanged.
  nominalSize::Key const& mapped(Mapping const& p_mapping, nominalSize::Key const& p) const {
    auto const l_it = p_mapping.find(p);
    TW_ASSERT(l_it != p_mapping.end());
    return l_it->second;
  }
  ::component::Component::Nds mappedNds(Mapping const& p_mapping) const {
    ::component::Component::Nds l_nds;
    // Keeps the order of the component's own sizes, by which the family and the builder are
    // addressed.
    for (nominalSize::Key const& l_key : a_component->get_nds())
      l_nds.push_back(mapped(p_mapping, l_key));
    return l_nds;
  }
  // The component of the mapped sizes, of the component's family and aster.
  ::component::Component* replacement(Mapping const& p_mapping) const {
    ::component::Component* const l_item = a_component->get_family()->get_item(
        {mappedNds(p_mapping), ::component::Family::AsterKey(a_component->get_aster())});
    TW_ASSERT(l_item);
    return l_item;
  }
  // What the element moves each of its circles by for the mapped sizes.
  std::vector<double> differences(Mapping const& p_mapping) const {
    // Both ends of an elbow move equally: if the tangent length grows from 100 to 150, each circle
    // moves 50 outwards. Only the first circle's size is looked up.
    if (a_kind == elbow) {
      double const l_new =
          a_elbowClass->tangentLength(mapped(p_mapping, a_circles.front().a_nd), a_cosine);
      return std::vector<double>(size(), l_new - a_tangentLength);
    }
    // A pipe has no shift of its own, since its ends follow its neighbours, so callers must sort
    // pipes out first.
    bool const l_ok = a_kind == component;
    TW_ASSERT(l_ok);
    // A builder can give the coordinates without building anything in a document, which lets a
    // mapping be tested without side effects. Otherwise the coordinates come from the family's
    // existing item.
    std::vector<double> const l_new =
        a_builder ? a_builder->coordinates(mappedNds(p_mapping), a_component->get_aster())
                  : replacement(p_mapping)->get_coordinatesInAster();
    std::vector<double> const& l_old = a_component->get_coordinatesInAster();
    TW_ASSERT(l_new.size() == size() && l_old.size() == size());
    std::vector<double> l_differences(size());
    // Old and new coordinates are matched by circle index, hence the size check. A coordinate
    // going from 80 to 95 gives a shift of 15.
    for (std::size_t l_i = 0; l_i < size(); ++l_i) l_differences[l_i] = l_new[l_i] - l_old[l_i];
    return l_differences;
  }
};

// The unknowns of one mapping, with entry i the shift of circle i along its own normal. The graph
// is declared first and so is destroyed last, after the pointers to the variables created in it.
struct DiameterChange::Solution {
  cc::Graph a_graph;
  std::vector<cc::DoubleVariablePtr> a_variables;
};

// Works in two passes: the first numbers the circles of all objects, the second looks up the
// partner of each circle, which may belong to an object handled later.
DiameterChange::DiameterChange(Objects const& p_objects) {
  double const l_angleTol = actualOptions::Tolerance::Angle();
  std::map<tw::ConnectionCircle const*, std::size_t> l_indices;
  std::vector<tw::ConnectionCircle const*> l_circles;
  for (tw::PipingElementUD* const l_ud : p_objects) {
    auto l_element = std::make_unique<Element>();
    l_element->a_ud = l_ud;
    TW_ASSERT(l_ud->get_owner());
    l_element->a_id = l_ud->get_owner()->Attributes().m_uuid;
    l_element->a_first = a_circles.size();
    for (tw::ConnectionCircle const* const l_cc : l_ud->ccs()) {
      l_indices[l_cc] = a_circles.size();
      l_circles.push_back(l_cc);
      // Stores the element index and the port index. The element is not yet in the list, so the
      // current list size is the index it will get.
      a_circles.emplace_back(a_elements.size(), l_element->a_circles.size());
      l_element->a_circles.push_back(l_cc->circle);
    }
    TW_ASSERT(!l_element->a_circles.empty());
    if (auto const* const l_pipe = dynamic_cast<tw::PipeUD const*>(l_ud)) {
      l_element->a_kind = Element::pipe;
      l_element->a_length = l_pipe->length();
      l_element->a_pipeClass = l_pipe->pipeClass();
      // Posting and solving reach the far end of a pipe as the first index plus one, which relies
      // on exactly two circles.
      TW_ASSERT(l_element->size() == 2);
    } else if (auto const* const l_elbow = dynamic_cast<tw::ElbowUD const*>(l_ud)) {
      l_element->a_kind = Element::elbow;
      TW_ASSERT(l_element->size() == 2);
      info::ElbowData const& l_data = l_elbow->get_data();
      bool const l_return = l_data.a_curvedPipe != nullptr;
      TW_ASSERT(l_return);
      l_element->a_elbowClass = l_data.a_curvedPipe->class_();
      l_element->a_tangentLength = l_data.a_tangentLength;
      // Rounding may take the product just past 1.
      l_element->a_cosine = std::max(-1.0, std::min(1.0, -(l_element->a_circles[0].normal() *
                                                           l_element->a_circles[1].normal())));
    } else if (auto const* const l_component = dynamic_cast<tw::ComponentUD const*>(l_ud)) {
      l_element->a_kind = Element::component;
      l_element->a_component = l_component->get_component();
      TW_ASSERT(l_element->a_component);
      l_element->a_builder = l_element->a_component->get_automaticBuilder();
      boost::shared_ptr<aster::Aster> const& l_aster = l_element->a_component->get_aster();
      TW_ASSERT(l_aster);
      l_element->a_vectorDim = l_aster->get_vectorDim();
      int const l_vectorDim = l_element->a_vectorDim;
      TW_ASSERT(l_vectorDim > 0);
      // The directions are compared with the first normal, within the angle tolerance. They decide
      // later whether a slide of the component moves a circle outwards, inwards or not at all.
      ON_3dVector const& l_n0 = l_element->a_circles.front().normal();
      for (nominalSize::Circle const& l_circle : l_element->a_circles)
        l_element->a_senses.push_back(l_circle.normal().IsParallelTo(l_n0, l_angleTol));
    } else {
      int const l_vectorDim = 0;
      TW_ASSERT(l_vectorDim > 0);
    }
    a_elements.push_back(std::move(l_element));
  }
  // Links, ordered by document order of the owners and port index.
  std::vector<std::size_t> l_order(a_circles.size());
  for (std::size_t l_i = 0; l_i < l_order.size(); ++l_i) l_order[l_i] = l_i;
  auto const l_rank = [&](std::size_t p) {
    return std::make_pair(a_elements[a_circles[p].first]->a_ud->get_owner()->RuntimeSerialNumber(),
                          a_circles[p].second);
  };
  std::sort(l_order.begin(), l_order.end(),
            [&](std::size_t p_a, std::size_t p_b) { return l_rank(p_a) < l_rank(p_b); });
  // Inverse of the sorted order, giving each circle its rank. If circles 0 and 1 belong to serial
  // number 20 and circles 2 and 3 to serial number 10, the order is 2, 3, 0, 1, so circle 2 has
  // rank 0 and circle 1 has rank 3.
  std::vector<std::size_t> l_position(a_circles.size());
  for (std::size_t l_i = 0; l_i < l_order.size(); ++l_i) l_position[l_order[l_i]] = l_i;
  // -1 marks a free end; solving and rebuilding test for a negative value.
  a_partners.assign(a_circles.size(), -1);
  for (std::size_t const l_i : l_order) {
    tw::ConnectionCircle const* const l_opposite = l_circles[l_i]->get_opposite();
    if (!l_opposite) continue;
    auto const l_it = l_indices.find(l_opposite);
    // Whole pipelines: the partner of a circle is among the objects.
    bool const l_wholePipelines = l_it != l_indices.end();
    TW_ASSERT(l_wholePipelines);
    a_partners[l_i] = static_cast<long>(l_it->second);
    // Each joint is seen from both sides but recorded once, from the circle of lower rank. With
    // the ranks 0 and 3 above, a joint of circles 1 and 2 is stored as (2, 1).
    if (l_position[l_i] < l_position[l_it->second]) a_links.emplace_back(l_i, l_it->second);
  }
}

DiameterChange::~DiameterChange() = default;

// Pairs keys and values by position, so the combination must be listed in the iteration order of
// the keys: keys 50 and 80 with the combination 65 and 100 give 50 to 65 and 80 to 100.
DiameterChange::Mapping DiameterChange::mappingOf(
    tw::NDcombination::Keys const& p_keys, tw::NDcombination::Combination const& p_combination) {
  TW_ASSERT(p_keys.size() == p_combination.size());
  Mapping l_mapping;
  auto l_value = p_combination.begin();
  for (nominalSize::Key const& l_key : p_keys) l_mapping.emplace(l_key, *l_value++);
  return l_mapping;
}

// Creates the variables in circle order and then adds the constraints. It may throw as soon as one
// cannot be met. It takes no document, so a refused mapping costs no edits.
void DiameterChange::post(Solution& p_solution, Mapping const& p_mapping) const {
  // Each shift starts without bounds; only the constraints narrow it.
  interval_::IntervalList const l_whole(interval_::Interval(
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()));
  std::vector<cc::DoubleVariablePtr>& l_x = p_solution.a_variables;
  l_x.reserve(a_circles.size());
  for (std::size_t l_i = 0; l_i < a_circles.size(); ++l_i)
    l_x.push_back(cc::SimpleVariable<double>::create(p_solution.a_graph, l_whole));
  // Joined circles move together.
  for (auto const& l_link : a_links)
    cc::requireEqual(cc::DoubleConstOrVariable(l_x[l_link.first]) + l_x[l_link.second], 0.);
  for (std::unique_ptr<Element> const& l_element : a_elements) {
    std::size_t const l_0 = l_element->a_first;
    if (l_element->a_kind == Element::pipe) {
      // Positive shifts point outwards, so the new length is the old one plus both shifts, and it
      // must stay above 0. A pipe of 100 with shifts of -30 and -50 keeps 20; with -60 and -50 it
      // would be -10 and is refused.
      cc::requireGreater(cc::DoubleConstOrVariable(l_x[l_0]) + l_element->a_length + l_x[l_0 + 1],
                         0.);
      continue;
    }
    // Reached by elbows and components only, as the call does not accept pipes.
    std::vector<double> const l_d = l_element->differences(p_mapping);
    // These cannot slide without leaving one of their axes, so each shift equals the size change
    // exactly.
    if (l_element->a_kind == Element::elbow || l_element->a_vectorDim >= 2) {
      for (std::size_t l_i = 0; l_i < l_element->size(); ++l_i)
        cc::requireEqual(l_x[l_0 + l_i], l_d[l_i]);
      continue;
    }
    // Along one axis: the component may slide, its first circle's variable left free.
    for (std::size_t l_i = 1; l_i < l_element->size(); ++l_i) {
      // A slide s along the first normal adds s to circles facing the same way and subtracts it
      // from those facing the opposite way, so it cancels in the difference or the sum. For size
      // changes of 10 and 15 on opposite circles the shifts must total 25: 10 and 15 without a
      // slide, 13 and 12 with a slide of 3. A circle at any other angle keeps its plain size
      // change.
      int const l_sense = l_element->a_senses[l_i];
      cc::DoubleConstOrVariable const l_xi(l_x[l_0 + l_i]);
      if (l_sense == 0)
        cc::requireEqual(l_xi, l_d[l_i]);
      else if (l_sense > 0)
        cc::requireEqual(l_xi - l_x[l_0], l_d[l_i] - l_d[0]);
      else
        cc::requireEqual(l_xi + l_x[l_0], l_d[l_i] + l_d[0]);
    }
  }
}

// Tests a mapping by posting it on a throwaway solution; no values are chosen and nothing is
// rebuilt.
bool DiameterChange::isFeasible(Mapping const& p_mapping) const {
  Solution l_solution;
  try {
    post(l_solution, p_mapping);
  } catch (constraint::ConstraintViolation const&) {
    return false;
  } catch (TW_error::TW_Exception const&) {
    // The solver refusing a relation between constants (a pipe of no length left).
    return false;
  }
  return true;
}

// Needs a solution on which the constraints have been posted. The passes are in order of
// preference, and what an earlier pass fixes limits the later ones: free ends first, then pipe
// lengths, then sliding parts, then leftover pipe ends.
void DiameterChange::solve(Solution& p_solution) const {
  double const l_absTol = actualOptions::Tolerance::Absolute();
  std::vector<cc::DoubleVariablePtr> const& l_x = p_solution.a_variables;
  auto const set = [&](std::size_t p_circle, double p_value) {
    // Propagating at once narrows the domains of connected circles. The checks that follow read
    // those domains, so assigning without propagating would let them accept values that contradict
    // each other.
    l_x[p_circle]->assign(p_value);
    p_solution.a_graph.propagate(l_x[p_circle]);
  };
  // Free ends stay where they are.
  for (std::size_t l_i = 0; l_i < a_circles.size(); ++l_i)
    if (!l_x[l_i]->isAssigned() && a_partners[l_i] < 0 && l_x[l_i]->domain().contains(0., l_absTol))
      set(l_i, 0.);
  // Pipes keep their length where they can.
  for (std::unique_ptr<Element> const& l_element : a_elements) {
    if (l_element->a_kind != Element::pipe) continue;
    // Both ends are tried, because either one may be fixed already. The test for an assigned
    // variable is repeated per end, since setting one can settle the other through propagation.
    for (std::size_t l_i = l_element->a_first; l_i < l_element->a_first + 2; ++l_i) {
      if (l_x[l_i]->isAssigned()) continue;
      // Once the other end has shift v, the lower bound is minus the length minus v, so adding the
      // length gives -v and the pipe keeps its length. For a length of 1000 and v = 50 the bound
      // is -1050 and the value -50. If the domain excludes it, the end is left for a later pass.
      double const l_value = l_element->a_length + l_x[l_i]->domain().lower();
      if (l_x[l_i]->domain().contains(l_value, l_absTol)) set(l_i, l_value);
    }
  }
  // Elbows and components: the middle of what is left.
  for (std::unique_ptr<Element> const& l_element : a_elements) {
    if (l_element->a_kind == Element::pipe) continue;
    for (std::size_t l_i = l_element->a_first; l_i < l_element->a_first + l_element->size();
         ++l_i) {
      if (l_x[l_i]->isAssigned()) continue;
      interval_::IntervalList const& l_domain = l_x[l_i]->domain();
      // The midpoint makes sense only for a single interval; with gaps it could fall outside the
      // domain.
      TW_ASSERT(l_domain.size() == 1);
      double const l_lo = l_domain.lower(), l_up = l_domain.upper();
      bool const l_loFinite = std::isfinite(l_lo), l_upFinite = std::isfinite(l_up);
      // A range bounded on both sides gives its middle, so -100 to 300 gives 100. With one finite
      // bound that bound is taken, and with none there is no value to choose.
      TW_ASSERT(l_loFinite || l_upFinite);
      set(l_i, l_loFinite && l_upFinite ? (l_lo + l_up) / 2 : l_loFinite ? l_lo : l_up);
    }
  }
  // The pipe ends still free.
  for (std::unique_ptr<Element> const& l_element : a_elements) {
    if (l_element->a_kind != Element::pipe) continue;
    for (std::size_t l_i = l_element->a_first; l_i < l_element->a_first + 2; ++l_i) {
      if (l_x[l_i]->isAssigned()) continue;
      // Only unjoined ends may remain here, because a joined one is settled together with its
      // neighbour. The same formula as above then keeps the length, this time as a requirement and
      // not just a preference.
      TW_ASSERT(a_partners[l_i] < 0);
      double const l_value = l_element->a_length + l_x[l_i]->domain().lower();
      TW_ASSERT(l_x[l_i]->domain().contains(l_value, l_absTol));
      set(l_i, l_value);
    }
  }
}

// Three stages: duplicate everything, replace each duplicate by an object of the new size, then
// join. Joins wait until the end because they need the new circles of both neighbours.
void DiameterChange::rebuild(Solution const& p_solution, Mapping const& p_mapping,
                             hostkit::Doc& p_doc) const {
  double const l_absTol = actualOptions::Tolerance::Absolute();
  // The objects are changed on duplicates, so that undo gives the old ones back.
  std::set<ON_UUID> l_done;
  std::vector<tw::PipingElementUD*> l_objects;
  for (std::unique_ptr<Element> const& l_element : a_elements) {
    auto* const l_ud =
        dynamic_cast<tw::PipingElementUD*>(l_element->a_ud->duplicateAssembly(p_doc, &l_done));
    TW_ASSERT(l_ud);
    l_objects.push_back(l_ud);
  }
  // Indexed like the original circles. An entry stays null when its element got no new object, and
  // the joining stage checks for that.
  std::vector<tw::ConnectionCircle*> l_newCircles(a_circles.size(), nullptr);
  // Element indices of pipes too short to be built.
  std::vector<std::size_t> l_vanished;
  for (std::size_t l_e = 0; l_e < a_elements.size(); ++l_e) {
    Element const& l_element = *a_elements[l_e];
    tw::PipingElementUD* const l_ud = l_objects[l_e];
    tw::PipingElementUD::CCs const l_ccs = l_ud->get_ccs();
    TW_ASSERT(!l_ccs.empty());
    TW_ASSERT(l_ccs.size() == l_element.size());
    // Old centre plus the solved shift along the old normal. It reads only the snapshot, so it
    // still works after the old object has been deleted.
    auto const moved = [&](std::size_t p_index) {
      nominalSize::Circle const& l_circle = l_element.a_circles[p_index];
      return l_circle.center() +
             p_solution.a_variables[l_element.a_first + p_index]->value() * l_circle.normal();
    };
    ON_3dPoint const l_p0 = moved(0);
    CRhinoObject const* const l_old = l_ud->get_owner();
    TW_ASSERT(l_old);
    // Read before the old object is deleted in the branches below.
    int const l_layer = l_old->Attributes().m_layer_index;
    nominalSize::Key const& l_key = l_element.mapped(p_mapping, l_element.a_circles[0].a_nd);
    CRhinoObject* l_new = nullptr;
    if (l_element.a_kind == Element::pipe) {
      p_doc.deleteObject(l_old);
      ON_3dPoint const l_p1 = moved(1);
      // The constraints only ask for a length above 0, so a remainder within the absolute
      // tolerance can still occur. Such a pipe is left out and its neighbours are joined directly
      // later.
      if (l_p0.DistanceTo(l_p1) > l_absTol)
        l_new = tw::Pipe::addPipeBetweenPoints(p_doc, l_p0, l_p1, l_key, l_layer,
                                               *l_element.a_pipeClass);
      else
        l_vanished.push_back(l_e);
    } else if (l_element.a_kind == Element::elbow) {
      nominalSize::Circle const& l_first = l_element.a_circles[0];
      nominalSize::Circle const& l_second = l_element.a_circles[1];
      // Built from the old circles, not the shifted ones: the turn stays where it is, and posting
      // has tied both shifts to the change of tangent length. The first normal is reversed so that
      // both directions follow the way through the elbow, in at the first end and out at the
      // second.
      boost::shared_ptr<elbow::Position> const l_position = boost::make_shared<elbow::Position>(
          l_first.center(), -l_first.normal(), l_second.center(), l_second.normal());
      p_doc.deleteObject(l_old);
      std::unique_ptr<elbow::Elbow> const l_elbow(
          l_element.a_elbowClass->makeElbow(l_key, l_position, p_doc));
      l_new = l_elbow->addToDocument(p_doc, l_layer);
    } else {
      ::component::Component* l_component = nullptr;
      // The same choice as when the shifts were computed: a builder makes the component for the
      // mapped sizes, otherwise the family's item is used.
      if (l_element.a_builder) {
        bool l_built = false;
        l_component = l_element.a_builder->build(l_element.mappedNds(p_mapping),
                                                 l_element.a_component->get_aster(), p_doc,
                                                 &l_built, on::Uuid::Create());
      } else {
        l_component = l_element.replacement(p_mapping);
      }
      TW_ASSERT(l_component);
      auto const* const l_placed = dynamic_cast<tw::ComponentUD const*>(l_ud);
      TW_ASSERT(l_placed);
      // Takes over the orientation of the old instance, with the new component's coordinate system
      // brought onto the old one. The placement is read from the old object, so this must come
      // before its deletion.
      ON_Xform l_placement = tw::component::Model::Get_Placement(*l_placed) *
                             l_element.a_component->get_coordinateSystem().transformFrom(
                                 l_component->get_coordinateSystem());
      ON_3dPoint const l_first = l_placement * l_component->get_circle(0)->center();
      ON_Xform l_shift;
      // Moves the first circle onto its solved position, which also brings in any slide along the
      // axis. If it would land at height 10 and belongs at 25, everything moves up by 15. The
      // shift is multiplied from the left, so it acts in document space after the placement.
      l_shift.Translation(l_p0 - l_first);
      l_placement = l_shift * l_placement;
      // The definition is brought into the document before an instance of it is added.
      tw::component::Model::Import(*l_component, p_doc);
      p_doc.deleteObject(l_old);
      l_new = tw::component::Model::AddInstance(*l_component, p_doc, l_placement, true, l_layer);
    }
    if (!l_new) continue;
    tw::PipingElementUD* const l_newUD = tw::PipingElementUD::Get(l_new);
    TW_ASSERT(l_newUD);
    tw::PipingElementUD::CCs const l_newCCs = l_newUD->get_ccs();
    TW_ASSERT(l_newCCs.size() == l_element.size());
    // Copies the whole block at once, relying on the new object listing its circles in the same
    // order as the old one.
    std::copy(l_newCCs.begin(), l_newCCs.end(),
              l_newCircles.begin() + static_cast<std::ptrdiff_t>(l_element.a_first));
  }
  // A vanished pipe's neighbours meet.
  std::vector<bool> l_joined(a_circles.size(), false);
  for (std::size_t const l_e : l_vanished) {
    std::size_t const l_0 = a_elements[l_e]->a_first;
    // If the pipe had circles 2 and 3, joined to 1 and 4, then 1 and 4 are now joined to each
    // other. With a free end on either side there is nothing to join.
    long const l_a = a_partners[l_0], l_b = a_partners[l_0 + 1];
    if (l_a >= 0 && l_b >= 0 && l_newCircles[l_a] && l_newCircles[l_b])
      tw::connectCircles(p_doc, l_newCircles[l_a], l_newCircles[l_b], false);
    if (l_a >= 0) l_joined[l_a] = true;
    if (l_b >= 0) l_joined[l_b] = true;
  }
  for (auto const& l_link : a_links) {
    tw::ConnectionCircle* const l_h = l_newCircles[l_link.first];
    tw::ConnectionCircle* const l_p = l_newCircles[l_link.second];
    // Joints of a vanished pipe drop out here, since its own circles are null and its neighbours
    // are already marked as joined.
    if (l_h && l_p && !l_joined[l_link.first] && !l_joined[l_link.second])
      tw::connectCircles(p_doc, l_h, l_p, false);
  }
}

// Posting and solving come before the rebuild, so a mapping without a solution fails before any
// object is touched.
void DiameterChange::apply(Mapping const& p_mapping, hostkit::Doc& p_doc) const {
  Solution l_solution;
  try {
    try {
      post(l_solution, p_mapping);
      hostkit::DrawingOff const l_drawingOff(p_doc);
      solve(l_solution);
      tw::EditRollback l_rollback(p_doc);
      rebuild(l_solution, p_mapping, p_doc);
      // Reached only when the whole rebuild went through; an exception on the way leaves the scope
      // uncommitted.
      l_rollback.commit();
    } catch (constraint::ConstraintViolation const&) {
      TW_FAIL();
    }
  } catch (hostkit::App::ScriptError& l_error) {
    // Adds the size mapping as text to the script error, so that a report shows which replacement
    // was attempted, and passes the same error on.
    boost::property_tree::wptree l_context;
    int l_counter = 0;
    for (auto const& l_entry : p_mapping) {
      std::wostringstream l_old, l_new;
      l_old << l_entry.first;
      l_new << l_entry.second;
      l_context.put(L"DN-mapping-first" + std::to_wstring(++l_counter), l_old.str());
      l_context.put(L"DN-mapping-second" + std::to_wstring(++l_counter), l_new.str());
    }
    l_error.add_context(L"replace-diameters", l_context);
    throw;
  }
}

}  // namespace commands
