/*
 * Works out where a section may sit along an existing pipe and then fits it in. The swap flag
 * decides the order of the ends, and the ordered ends with the section's length give the line of
 * allowed positions. insert() takes the placed section's circles in that same order and either
 * joins the section to the outside of an end or replaces the pipe by new pieces on both sides. The
 * pipe object must carry piping data for this.
 */
#include "PipeForInsertion.h"

#include <settingskit/actualOptions.h>

#include "ComponentInsertion.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "pipe/Class.h"

namespace tw {

namespace {

PipeForInsertion::End endOf(ConnectionCircle const* p) {
  return PipeForInsertion::End{p->circle, p->isLinked()};
}

int layerOf(CRhinoObject const* p) { return p ? p->Attributes().m_layer_index : -1; }

// Compares coordinate by coordinate, so the points may differ by up to p_tol along each axis.
bool samePlace(ON_3dPoint const& p_a, ON_3dPoint const& p_b, double p_tol) {
  ON_3dVector const l_delta = p_a - p_b;
  return std::abs(l_delta.x) <= p_tol && std::abs(l_delta.y) <= p_tol &&
         std::abs(l_delta.z) <= p_tol;
}

}  // namespace

PipeForInsertion::PipeForInsertion(CRhinoObject* p_pipe, Ends const& p_ends,
                                   deducedVariable::v<bool> const& p_swap, double p_length)
    : a_nd(p_ends.first.circle.a_nd),
      a_pipe(p_pipe),
      a_ends(p_ends),
      a_layerIndex(layerOf(p_pipe)) {
  makeDeduced(p_swap, deducedVariable::s<double>(p_length));
}

PipeForInsertion::PipeForInsertion(
    std::pair<ConnectionCircle const*, ConnectionCircle const*> const& p_ccs,
    deducedVariable::v<bool> const& p_swap, double const& p_length)
    : a_nd(p_ccs.first->circle.a_nd),
      a_pipe(nullptr),
      a_ends(endOf(p_ccs.first), endOf(p_ccs.second)),
      a_layerIndex(-1) {
  // Both circles must belong to one element, because the pipe object is taken from the first
  // alone.
  TW_ASSERT(p_ccs.first->get_assemblable() == p_ccs.second->get_assemblable());
  a_pipe = p_ccs.first->get_element()->get_owner();
  TW_ASSERT(PipingElementUD::Get(a_pipe));
  a_layerIndex = layerOf(a_pipe);
  makeDeduced(p_swap, deducedVariable::s<double>(p_length));
}

PipeForInsertion::PipeForInsertion(nominalSize::Key const& p_nd, CRhinoObject* p_pipe,
                                   CirclePair const& p_ccs, deducedVariable::v<bool> const& p_swap,
                                   std::shared_ptr<deducedVariable::v<double>> const& p_length)
    : a_nd(p_nd),
      a_pipe(p_pipe),
      a_ends(endOf(p_ccs.first), endOf(p_ccs.second)),
      a_layerIndex(p_ccs.first->layerIndex()) {
  TW_ASSERT(PipingElementUD::Get(a_pipe));
  makeDeduced(p_swap, *p_length);
}

void PipeForInsertion::makeDeduced(deducedVariable::v<bool> const& p_swap,
                                   deducedVariable::v<double> const& p_length) {
  a_swap = std::make_unique<deducedVariable::v<bool>>(p_swap);
  // The function below holds its own copy, so it does not depend on this object and starts from
  // the unswapped order.
  Ends const l_ends = a_ends;
  a_orderedEnds = std::make_unique<deducedVariable::d<Ends>>(
      [l_ends](bool const& p_swapped) {
        return p_swapped ? Ends(l_ends.second, l_ends.first) : l_ends;
      },
      p_swap);
  // Positions are those of the section's start, measured from the first end. On a pipe of 1000
  // with a section of 200, two linked ends give 0 to 800, keeping the section inside; two free
  // ends give -200 to 1000, where it just touches an end from outside. At a linked second end a
  // section of 1200 throws PipeTooShort, while one of 1000 leaves the single position 0.
  a_line = std::make_unique<deducedVariable::d<pick::XDomainLine>>(
      [](Ends const& p_ends, double const& p_length) {
        ON_3dPoint const& l_a = p_ends.first.circle.center();
        ON_3dPoint const& l_b = p_ends.second.circle.center();
        double const l_length = l_a.DistanceTo(l_b);
        double l_upper = l_length;
        if (p_ends.second.linked) {
          if (p_length > l_length) throw PipeTooShort();
          l_upper = l_length - p_length;
        }
        double const l_lower = p_ends.first.linked ? 0.0 : -p_length;
        return pick::XDomainLine(boost::shared_ptr<on::Line const>(new on::Line(l_a, l_b)),
                                 pick::XDomainLine::Interval(l_lower, l_upper));
      },
      *a_orderedEnds, p_length);
}

PipeForInsertion::Ends const& PipeForInsertion::ends() const { return a_orderedEnds->value(); }

pick::XDomainLine const& PipeForInsertion::line() const { return a_line->value(); }

nominalSize::Circle PipeForInsertion::circleAt(ON_3dPoint const& p_point) const {
  nominalSize::Circle l_circle = ends().first.circle;
  l_circle.center() = p_point;
  return l_circle;
}

// Reads the circles from the current pipe object and not from a_ends, so they follow setPipe();
// the swap is applied as in ends().
PipeForInsertion::CirclePair PipeForInsertion::ccs() const {
  PipingElementUD const* const l_ud = PipingElementUD::Get(a_pipe);
  TW_ASSERT(l_ud);
  CirclePair const l_ccs(l_ud->ccs().front(), l_ud->ccs().back());
  return a_swap->value() ? CirclePair(l_ccs.second, l_ccs.first) : l_ccs;
}

void PipeForInsertion::setPipe(CRhinoObject* p_pipe) {
  a_pipe = p_pipe;
  TW_ASSERT(PipingElementUD::Get(a_pipe));
}

bool PipeForInsertion::duplicateAssembly(hostkit::Doc& p_doc) {
  PipingElementUD* const l_ud = PipingElementUD::Get(a_pipe);
  if (!l_ud) return false;
  l_ud->duplicateAssembly(p_doc);
  return true;
}

// If the section touches an end from outside, the pipe stays whole and the two are connected.
// Otherwise the pipe is cut: a section of 200 at position 300 of a pipe of 1000 leaves pieces of
// 300 and 500.
void PipeForInsertion::insert(hostkit::Doc& p_doc, CirclePair const& p_sectionCcs) {
  CirclePair const l_ends = ccs();
  double const l_tol = actualOptions::Tolerance::Absolute();
  if (samePlace(p_sectionCcs.second->circle.center(), l_ends.first->circle.center(), l_tol)) {
    connectCircles(p_doc, l_ends.first, p_sectionCcs.second, false);
  } else if (samePlace(p_sectionCcs.first->circle.center(), l_ends.second->circle.center(),
                       l_tol)) {
    connectCircles(p_doc, l_ends.second, p_sectionCcs.first, false);
  } else {
    PipingElementUD* const l_pipe = PipingElementUD::Get(a_pipe);
    TW_ASSERT(l_pipe);
    fillGap(p_doc, l_ends.first, p_sectionCcs.first);
    fillGap(p_doc, l_ends.second, p_sectionCcs.second);
    // Deleted last, since fillGap() reads the class, layer, circles and links of the old pipe.
    deleteReplaced(p_doc, *l_pipe);
  }
}

void PipeForInsertion::fillGap(hostkit::Doc& p_doc, ConnectionCircle* p_end,
                               ConnectionCircle* p_section) {
  double const l_tol = actualOptions::Tolerance::Absolute();
  ON_3dVector const l_delta = p_end->circle.center() - p_section->circle.center();
  if (l_delta.IsTiny(l_tol)) {
    // The section ends just where the pipe did, so no piece is needed and the old neighbour is
    // connected straight to the section.
    if (p_end->isLinked()) {
      ConnectionCircle* const l_partner = p_end->disconnect(p_doc);
      connectCircles(p_doc, l_partner, p_section, false);
    }
    return;
  }
  // The end's normal faces out of the pipe, so a positive product means that the section's circle
  // lies inside and leaves a gap. Otherwise the section reaches past the end and there is nothing
  // to fill.
  if (l_delta * p_end->circle.normal() <= 0) return;
  PipeUD const* const l_old = dynamic_cast<PipeUD const*>(p_end->get_element());
  TW_ASSERT(l_old);
  // The neighbour is detached from the old pipe before the new piece is connected to it.
  ConnectionCircle* const l_partner = p_end->isLinked() ? p_end->disconnect(p_doc) : nullptr;
  CRhinoObject* const l_new = Pipe::addPipeBetweenPoints(
      p_doc, p_end->circle.center(), p_section->circle.center(), p_end->circle.a_nd,
      p_end->layerIndex(), *l_old->get_data().get_class());
  PipeUD* const l_newUD = PipeUD::Get(l_new);
  TW_ASSERT(l_newUD);
  // The piece was built from the old end towards the section, so its front circle meets the
  // neighbour and its back circle the section.
  if (l_partner) connectCircles(p_doc, l_partner, l_newUD->ccs().front(), false);
  connectCircles(p_doc, l_newUD->ccs().back(), p_section, false);
}

}  // namespace tw
