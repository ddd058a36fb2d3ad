/*
 * Links the catalog circles of a section being placed with the connection circles that stand for
 * them. A nominal size goes to the shared candidates, which give one catalog circle or an opposite
 * pair. The make functions then create or reuse a connection circle for it in the two-way map
 * a_ccs, while get_cc and oppositeCcs only look it up, so the make call has to come first. The
 * objectCircle functions use the same catalog circles to find the matching connection circles of
 * an object in the document.
 */
#include "SectionToPosition.h"

#include <algorithm>

#include "ConnectionCircle.h"
#include "InsertionCandidates.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "nominalSize/Units.h"

namespace tw {

namespace {

deducedVariable::s<nominalSize::Key> fixed(nominalSize::Key const& p_nd) {
  return deducedVariable::s<nominalSize::Key>(p_nd);
}

}  // namespace

SectionToPosition::SectionToPosition(std::shared_ptr<SectionCandidates> const& p_candidates)
    : a_candidates(p_candidates) {
  TW_ASSERT(p_candidates);
}

// The map holds raw pointers that makeCc allocated, so they are owned here. Pointers handed out by
// makeCc and get_cc dangle once the section is gone.
SectionToPosition::~SectionToPosition() {
  for (auto const& l_entry : a_ccs.right) delete l_entry.first;
}

std::shared_ptr<deducedVariable::v<double>> SectionToPosition::lengthToInsert(
    nominalSize::Key const& p_nd) const {
  return std::make_shared<deducedVariable::d<double>>(
      [](nominalSize::OppositeCircles const& p_circles, nominalSize::Length const&) {
        return nominalSize::Units::RemoveUnit(p_circles.length());
      },
      oppositeCircles(p_nd), nominalSize::Units::a_Unit);
}

void SectionToPosition::relink(hostkit::Doc&) {}

// Matches by position: the object's connection circles must have the same number and order as the
// component's catalog circles. If p_circle is at index 2 of the component, the result is element 2
// of p_otherList. Circles are compared by address, so an equal copy is not found.
ConnectionCircle* SectionToPosition::matchingCircle(CirclePtr const& p_circle,
                                                    PipingElementUD::CCs const& p_otherList) const {
  ::component::Component::Circles const& l_circles = component(p_circle)->get_circles();
  TW_ASSERT(p_otherList.size() == l_circles.size());
  auto const l_last = l_circles.end();
  auto const l_it = std::find_if(
      l_circles.begin(), l_last,
      [&](::component::Component::CirclePtr const& p) { return p.get() == p_circle.get(); });
  TW_ASSERT(l_it != l_last);
  auto l_result = p_otherList.begin();
  std::advance(l_result, l_it - l_circles.begin());
  return *l_result;
}

bool SectionToPosition::hasAlignedNcs() const { return a_candidates->hasCircleCandidates(); }

bool SectionToPosition::fitsPipe(nominalSize::Key const& p_nd) const {
  return a_candidates->fitsPipe(p_nd);
}

SectionToPosition::CirclePtr SectionToPosition::candidateCircle(
    nominalSize::Key const& p_nd) const {
  return a_candidates->circle(fixed(p_nd)).value();
}

deducedVariable::v<nominalSize::OppositeCircles> SectionToPosition::oppositeCircles(
    nominalSize::Key const& p_nd) const {
  return a_candidates->oppositeCircles(fixed(p_nd));
}

// Asking twice for the same catalog circle gives the same connection circle, which keeps the map
// one to one.
ConnectionCircle* SectionToPosition::makeCc(CirclePtr const& p_circle) {
  auto const l_it = a_ccs.left.find(p_circle);
  ConnectionCircle* l_return = nullptr;
  if (l_it != a_ccs.left.end()) {
    l_return = l_it->second;
  } else {
    l_return = new ConnectionCircle(*p_circle);
    a_ccs.insert(Circles::value_type(p_circle, l_return));
  }
  TW_ASSERT(l_return);
  return l_return;
}

ConnectionCircle* SectionToPosition::get_cc(CirclePtr const& p_circle) const {
  auto const l_it = a_ccs.left.find(p_circle);
  TW_ASSERT(l_it != a_ccs.left.end());
  ConnectionCircle* const l_return = l_it->second;
  TW_ASSERT(l_return);
  return l_return;
}

SectionToPosition::CirclePtr SectionToPosition::get_circle(ConnectionCircle const* p_cc) const {
  // The map's key type is a non-const pointer; the cast serves the lookup only and nothing is
  // written through it.
  auto const l_it = a_ccs.right.find(const_cast<ConnectionCircle*>(p_cc));
  TW_ASSERT(l_it != a_ccs.right.end());
  return l_it->second;
}

ConnectionCircle* SectionToPosition::ccForNd(nominalSize::Key const& p_nd) {
  return makeCc(candidateCircle(p_nd));
}

// The pair keeps the order of the candidates' opposite circles, as oppositeCcs and objectCircles
// do, so the three results can be compared member by member.
SectionToPosition::CirclePair SectionToPosition::makeOppositeCcs(nominalSize::Key const& p_nd) {
  nominalSize::OppositeCircles const l_pair = oppositeCircles(p_nd).value();
  return CirclePair(makeCc(l_pair.a_first), makeCc(l_pair.a_second));
}

SectionToPosition::CirclePair SectionToPosition::oppositeCcs(nominalSize::Key const& p_nd) const {
  nominalSize::OppositeCircles const l_pair = oppositeCircles(p_nd).value();
  return CirclePair(get_cc(l_pair.a_first), get_cc(l_pair.a_second));
}

ConnectionCircle* SectionToPosition::objectCircle(nominalSize::Key const& p_nd,
                                                  CRhinoObject const* p_obj) const {
  TW_ASSERT(p_obj);
  PipingElementUD const* const l_data = PipingElementUD::Get(p_obj);
  TW_ASSERT(l_data);
  return matchingCircle(candidateCircle(p_nd), l_data->get_ccs());
}

SectionToPosition::CirclePair SectionToPosition::objectCircles(nominalSize::Key const& p_nd,
                                                               CRhinoObject const* p_obj) const {
  TW_ASSERT(p_obj);
  PipingElementUD const* const l_data = PipingElementUD::Get(p_obj);
  TW_ASSERT(l_data);
  nominalSize::OppositeCircles const l_pair = oppositeCircles(p_nd).value();
  // One list serves both lookups, so the two circles come from the same state of the object.
  PipingElementUD::CCs const l_ccs = l_data->get_ccs();
  return CirclePair(matchingCircle(l_pair.a_first, l_ccs), matchingCircle(l_pair.a_second, l_ccs));
}

}  // namespace tw
