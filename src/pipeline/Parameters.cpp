/*
 * Ties the diameter, pipe class, elbow class and tapping class of a pipeline together in one
 * constraint graph. The constructor wraps each option in a parameter and adds the rules between
 * them: a class must offer the chosen diameter, and elbow and tapping classes must accept the pipe
 * class. start() must run once all constraints are in the graph, because it commits the domains
 * and then solves. Afterwards the choose methods change a class or fall back to the one before,
 * and outerRadius() derives a length from the chosen pair.
 */
#include "pipeline/Parameters.h"

#include "component/Model.h"
#include "constraint/discrete/BinaryConstraint.h"
#include "hostkit/Doc.h"
#include "nominalSize/io/DN.h"
#include "settingskit/actualOptions.h"
#include "tracekit/File.h"

namespace tw {
namespace pipeline {

namespace {

namespace cd = constraint::discrete;

// Drawing off for the imports, back on however they end.
// The imports of a class that cannot be made refuse the class.
template <class F>
void importing(hostkit::Doc& p_doc, F p_import) {
  // The guard lives inside the try block, so drawing is back on before the handler runs. Turning
  // the import error into AssignFailure lets chooseOrKeep treat a class without models like one
  // the constraints reject.
  try {
    hostkit::DrawingOff const l_off(p_doc);
    p_import();
  } catch (tw::component::Model::ImportFailed const&) {
    throw cd::Graph::AssignFailure();
  }
}

typedef Parameter<Parameters::PipeOption>::Element PipeElement;
typedef Parameter<Parameters::ElbowOption>::Element ElbowElement;
typedef Parameter<Parameters::TappingOption>::Element TappingElement;

template <class C>
std::list<nominalSize::Key> keysOf(std::pair<std::wstring, C*> const& p) {
  return p.second->keys();
}

}  // namespace

Parameters::Parameters(NdOption* p_nd, PipeOption* p_pipe, ElbowOption* p_elbow,
                       TappingOption* p_tapping, hostkit::Doc& p_doc, cd::Graph& p_graph)
    : a_graph(p_graph),
      a_ndParam(p_nd, true),
      a_pipeParam(p_pipe, true,
                  [](pipingStandard::pipe::Class* p) {
                    pipingStandard::pipe::Class::WithDefault::Set_Default(p);
                  }),
      a_elbowParam(p_elbow, false,
                   [&p_doc, this](pipingStandard::elbow::Class* p) {
                     pipingStandard::elbow::Class::WithDefault::Set_Default(p);
                     // The diameter is read when the handler runs, so the models imported are
                     // those for the diameter current at that moment.
                     importing(p_doc, [&] { p->importModels(p_doc, a_ndParam.current()); });
                   }),
      a_tappingParam(p_tapping, false, [&p_doc](tw::tapping::Class* p) {
        tw::tapping::Class::WithDefault::Set_Default(p);
        importing(p_doc, [&] { p->importModels(p_doc); });
      }) {
  p_graph.addConstraint(
      cd::newDependentConstraint(a_pipeParam, a_ndParam, &keysOf<pipingStandard::pipe::Class>));
  p_graph.addConstraint(
      cd::newDependentConstraint(a_tappingParam, a_ndParam, &keysOf<tw::tapping::Class>));
  // Without an elbow option there is no elbow class to constrain, and the predicate below
  // dereferences the class it is given.
  if (p_elbow) {
    p_graph.addConstraint(
        cd::newDependentConstraint(a_elbowParam, a_ndParam, &keysOf<pipingStandard::elbow::Class>));
    p_graph.addConstraint(cd::newPredicateConstraint(
        a_elbowParam, a_pipeParam, [](ElbowElement const& a, PipeElement const& b) {
          return a.second->acceptsPipeClass(b.second);
        }));
  }
  p_graph.addConstraint(cd::newPredicateConstraint(
      a_tappingParam, a_pipeParam, [](TappingElement const& a, PipeElement const& b) {
        return a.second->acceptsBranchPipeClass(b.second);
      }));
}

Parameters::~Parameters() = default;

void Parameters::start() {
  // The domains are committed before solve() looks for a set that fits. Picker's constructor
  // catches AssignFailure and NoValueLeft around this call and refuses to start.
  a_graph.assign(nullptr, false);
  a_ndParam.commitDomain();
  a_pipeParam.commitDomain();
  a_elbowParam.commitDomain();
  a_tappingParam.commitDomain();
  a_graph.solve();
}

namespace {

template <class P>
bool chooseOrKeep(P& p_parameter, typename P::Value p_class) {
  // Remembered before the attempt, because a refused assignment is undone by assigning this value
  // again. That second assign sits outside the try block, so a failure there reaches the caller.
  typename P::Value const l_previous = p_parameter.cell().value();
  try {
    p_parameter.assign(p_class);
    return true;
  } catch (cd::Graph::AssignFailure const&) {
  }
  p_parameter.assign(l_previous);
  // The option shows the class taken again.
  if (p_parameter.option() && l_previous) p_parameter.option()->select(l_previous->id());
  return false;
}

}  // namespace

bool Parameters::chooseElbowClass(pipingStandard::elbow::Class* p_class) {
  return chooseOrKeep(a_elbowParam, p_class);
}

bool Parameters::chooseTappingClass(tw::tapping::Class* p_class) {
  return chooseOrKeep(a_tappingParam, p_class);
}

void Parameters::traceChosenSet() const {
  logging::trace::File& l_trace = logging::trace::File::Get_Instance();
  l_trace << L"ND=" << nominalSize::io::DN::DisplayString(a_ndParam.current().get_DN(), L' ')
          << L"\n";
  l_trace << L"PipeClass=" << a_pipeParam.current()->id() << L"\n";
  // The elbow is the one parameter that may have no option or still be free, and then its line is
  // left out of the trace.
  if (a_elbowParam.option() && a_elbowParam.status() != cd::Variable_Base::k_Free)
    l_trace << L"ElbowClass=" << a_elbowParam.current()->id() << L"\n";
  l_trace << L"TappingClass=" << a_tappingParam.current()->id() << L"\n";
}

deducedVariable::d<double> Parameters::outerRadius() const {
  return deducedVariable::d<double>(
      [](pipingStandard::pipe::Class* p_class, nominalSize::Key const& p_key) {
        TW_ASSERT(p_class);
        // The diameter is divided by the length unit to give a plain number, then halved: an
        // outside diameter of 60 gives 30.
        return (p_class->get(p_key).a_diameter / actualOptions::Units::Get_LengthUnit())
                   .outsideD() /
               2.0;
      },
      a_pipeParam.cell(), a_ndParam.cell());
}

}  // namespace pipeline
}  // namespace tw
