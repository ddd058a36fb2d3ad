#pragma once
// tw::PipeForInsertion: a straight pipe of the network seen as the place of a section of length
// l (a component, or 0 for a cut). From its two ends, whether each was linked, the designer's
// "Swap" value and l it deduces the axis and the abscissa domain where the section fits:
//
//   A, B the centres of the first and second end in the Swap order, L = |AB|;
//   upper bound L when the second end is free, L - l when it is linked (PipeTooShort if l > L);
//   lower bound 0 when the first end is linked, -l when it is free.
//
// An abscissa t (model units from A towards B) places the section's circle that faces A; the
// section then covers [t, t + l]. insert cuts the pipe at a placed section.
//
// The pipe object is not owned and may be replaced (setPipe). The ends are those of the moment
// of construction; ccs reads the current object.

#include <exception>
#include <memory>
#include <utility>

#include <platform/rhino.h>

#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "pick/XDomainLine.h"

namespace hostkit {
class Doc;
}

namespace tw {

class ConnectionCircle;

class PipeForInsertion {
 public:
  struct End {
    nominalSize::Circle circle;
    bool linked;
  };
  typedef std::pair<End, End> Ends;
  typedef std::pair<ConnectionCircle*, ConnectionCircle*> CirclePair;
  // The section does not fit between the linked ends.
  struct PipeTooShort : std::exception {};

  // A fixed section length; no check of the object (it may be a temporary tube).
  PipeForInsertion(CRhinoObject* p_pipe, Ends const& p_ends, deducedVariable::v<bool> const& p_swap,
                   double p_length);
  // Both circles of one element, whose object carries piping data (assertions
  // "p_ccs.first->get_assemblable() == p_ccs.second->get_assemblable()",
  // "PipingElementUD::Get (a_pipe)").
  PipeForInsertion(std::pair<ConnectionCircle const*, ConnectionCircle const*> const& p_ccs,
                   deducedVariable::v<bool> const& p_swap, double const& p_length);
  // The position picker's form: the length follows the variable.
  PipeForInsertion(nominalSize::Key const& p_nd, CRhinoObject* p_pipe, CirclePair const& p_ccs,
                   deducedVariable::v<bool> const& p_swap,
                   std::shared_ptr<deducedVariable::v<double>> const& p_length);

  nominalSize::Key const& nd() const { return a_nd; }
  CRhinoObject* pipe() const { return a_pipe; }
  int layerIndex() const { return a_layerIndex; }
  // The ends in the Swap order.
  Ends const& ends() const;
  // The axis from the first to the second end with its domain; may throw PipeTooShort.
  pick::XDomainLine const& line() const;
  // The first end's circle moved to the point.
  nominalSize::Circle circleAt(ON_3dPoint const& p_point) const;
  // The current object's first and last circles, exchanged under Swap (assertion "l_ud").
  CirclePair ccs() const;

  // Assertion "PipingElementUD::Get (a_pipe)".
  void setPipe(CRhinoObject* p_pipe);
  // Replaces the object's whole assembly by duplicates; false without piping data.
  bool duplicateAssembly(hostkit::Doc& p_doc);
  // Cuts the pipe at a placed section: first the circle facing the first end, then the one
  // facing the second. A section exactly beyond an end is joined there and the pipe kept;
  // otherwise each gap inside the pipe gets a new pipe of the old class, size and layer, the
  // old neighbours are joined to the outer ends and the pipe is deleted.
  // ImpossibleConnectionException from a refused join passes.
  void insert(hostkit::Doc& p_doc, CirclePair const& p_sectionCcs);

 private:
  void fillGap(hostkit::Doc& p_doc, ConnectionCircle* p_end, ConnectionCircle* p_section);
  void makeDeduced(deducedVariable::v<bool> const& p_swap,
                   deducedVariable::v<double> const& p_length);

  nominalSize::Key a_nd;
  CRhinoObject* a_pipe;
  Ends a_ends;
  std::unique_ptr<deducedVariable::v<bool>> a_swap;
  std::unique_ptr<deducedVariable::d<Ends>> a_orderedEnds;
  std::unique_ptr<deducedVariable::d<pick::XDomainLine>> a_line;
  int a_layerIndex;
};

}  // namespace tw
