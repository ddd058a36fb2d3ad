#pragma once
// tw::pipeline::Parameters: the four choices of the pipeline picker kept compatible in the
// picker's graph: the nominal diameter and the pipe class narrow each other and the elbow and
// tapping classes; the elbow and tapping classes narrow nothing until one side has a value.
// A class chosen for the pipe, elbow or tapping parameter becomes the default class of its
// kind; the elbow and tapping classes then import the component models they use.
//
// The picker creates the graph and the options, then the set; it deletes the graph before the
// set. The set owns the parameters (and through them the options).

#include <map>
#include <string>

#include "OptionMapItem.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "pipe/Class.h"
#include "pipeline/Parameter.h"
#include "tapping/Class.h"

namespace hostkit {
class Doc;
}

namespace tw {
namespace pipeline {

class Parameters {
 public:
  typedef OptionMapItem<std::map<std::wstring, pipingStandard::pipe::Class*>> PipeOption;
  typedef OptionMapItem<std::map<std::wstring, pipingStandard::elbow::Class*>> ElbowOption;
  typedef OptionMapItem<std::map<std::wstring, tw::tapping::Class*>> TappingOption;

  // Takes the options (the elbow option is null when no elbow class is registered), builds the
  // parameters with their hooks and adds the five constraints to the graph (the two of the
  // elbow class only with its option). Assigns nothing.
  Parameters(NdOption* p_nd, PipeOption* p_pipe, ElbowOption* p_elbow, TappingOption* p_tapping,
             hostkit::Doc& p_doc, constraint::discrete::Graph& p_graph);
  Parameters(Parameters const&) = delete;
  Parameters& operator=(Parameters const&) = delete;
  // Tapping, elbow, pipe, then the diameter.
  ~Parameters();

  // The start of a pick: propagation without values, the propagated domains kept as the base
  // domains, then a value for every parameter. A class option left with no compatible class
  // raises Graph::AssignFailure.
  void start();

  // The designer's elbow or tapping class: a class whose models cannot be imported is refused
  // and the class chosen before is assigned again. Whether the class was taken.
  bool chooseElbowClass(pipingStandard::elbow::Class* p_class);
  bool chooseTappingClass(tw::tapping::Class* p_class);

  // "ND=", "PipeClass=", "ElbowClass=" (with an elbow class) and "TappingClass=" lines of the
  // chosen set, into the trace file.
  void traceChosenSet() const;

  // The outer radius of the pipe of the current class and diameter (model units), recomputed
  // when either changes; pipingStandard::pipe::Class::NotFound when the class has no such pipe.
  deducedVariable::d<double> outerRadius() const;

  constraint::discrete::Graph& a_graph;
  Parameter<NdOption> a_ndParam;
  ParameterWithPostAssign<PipeOption> a_pipeParam;
  ParameterWithPostAssign<ElbowOption> a_elbowParam;
  ParameterWithPostAssign<TappingOption> a_tappingParam;
};

}  // namespace pipeline
}  // namespace tw
