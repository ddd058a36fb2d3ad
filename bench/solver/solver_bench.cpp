/*
 * Measures two constraint solvers: a continuous one, which narrows intervals of doubles, and a
 * discrete one, which picks values from lists. Each benchmark creates variables and constraints,
 * assigns one variable, then lets the graph carry that through to the others. Graph and variables
 * are new in each iteration, so that none starts from domains already narrowed by the one before.
 * The two propagation benchmarks time building and destroying as well, while pipelineSolve stops
 * the clock around both.
 */
#include "constraint/continuous/DoubleConstOrVariable.h"
#include "constraint/discrete/BinaryConstraint.h"
#include "constraint/discrete/Graph.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace constraint;

// An unbounded domain, so that a variable's limits can come only from its constraints and
// assignments.
interval_::IntervalList whole() {
  double const l_inf = std::numeric_limits<double>::infinity();
  return interval_::IntervalList(interval_::Interval(-l_inf, l_inf));
}

// x[i + 1] = x[i] + 1, then x[0] is assigned and the chain propagated.
void chainPropagation(benchmark::State& p_state) {
  int const l_n = int(p_state.range(0));
  for (auto _ : p_state) {
    continuous::Graph l_graph;
    auto const l_first = continuous::SimpleVariable<double>::create(l_graph, whole());
    continuous::DoubleConstOrVariable l_last(l_first);
    // Each sum is the operand of the next: with N = 1000 and l_first at 0, l_last ends at 1000.
    for (int i = 0; i < l_n; ++i) l_last = l_last + 1.;
    l_first->assign(0.);
    l_graph.propagate(l_first);
    benchmark::DoNotOptimize(l_last.value());
  }
}
BENCHMARK(chainPropagation)->Arg(1000)->Arg(4000);

// Every pair ordered: x[i] < x[j] for i < j, then x[0] is assigned.
void denseGraphPropagation(benchmark::State& p_state) {
  int const l_n = int(p_state.range(0));
  interval_::IntervalList const l_domain(interval_::Interval(0., 1000.));
  for (auto _ : p_state) {
    continuous::Graph l_graph;
    std::vector<continuous::DoubleVariablePtr> l_vars;
    for (int i = 0; i < l_n; ++i)
      l_vars.push_back(continuous::SimpleVariable<double>::create(l_graph, l_domain));
    // Gives N (N - 1) / 2 constraints: 190 for 20 variables, 780 for 40.
    for (int i = 0; i < l_n; ++i)
      for (int j = i + 1; j < l_n; ++j) continuous::requireLess(l_vars[i], l_vars[j]);
    l_vars[0]->assign(10.);
    l_graph.propagate(l_vars[0]);
    benchmark::DoNotOptimize(l_vars.back()->domain().lower());
  }
}
BENCHMARK(denseGraphPropagation)->Arg(20)->Arg(40);

struct PipingClass {
  std::list<int> a_diameters;
  int a_family;
};
typedef std::list<int> Diameters;
typedef std::map<std::wstring, PipingClass const*> Classes;
typedef std::pair<std::wstring, PipingClass const*> ClassEntry;

template <class T>
class Option : public discrete::Variable<T> {
 public:
  using discrete::Variable<T>::Variable;
  boost::shared_ptr<discrete::ValueChooserHelper_Base> makeChooser() override {
    return boost::make_shared<discrete::ValueChooserHelper<T>>();
  }
  // An empty domain means that no value fits the constraints any more; the exception reports the
  // failed assignment.
  void publishDomain(T const& p) override {
    if (p.empty()) throw discrete::Graph::AssignFailure();
  }
  void publishValue(typename discrete::Variable<T>::Element const&) override {}
};

std::list<int> const& diametersOf(ClassEntry const& p) { return p.second->a_diameters; }
bool sameFamily(ClassEntry const& a, ClassEntry const& b) {
  return a.second->a_family == b.second->a_family;
}
bool sameDiameter(int a, int b) { return a == b; }

// Pipeline segments of four parameters (diameter, pipe, elbow and tapping classes); the
// diameters of neighbouring segments must agree. 250 to 2000 segments: the time per parameter
// ("per_parameter") should stay flat.
void pipelineSolve(benchmark::State& p_state) {
  std::vector<PipingClass> l_classes;
  for (int f = 0; f < 4; ++f)
    for (int k = 0; k < 3; ++k) {
      PipingClass l_class;
      // Class k of family f leaves out every third diameter: k = 0, f = 0 drops 15, 30, 45 and 60
      // and keeps the other eight. The gap shifts with k, so each diameter is offered by two of a
      // family's three classes.
      for (int d = 0; d < 12; ++d)
        if ((d + k + f) % 3 != 0) l_class.a_diameters.push_back(15 + 5 * d);
      l_class.a_family = f;
      l_classes.push_back(l_class);
    }
  Diameters l_allDiameters;
  for (int d = 0; d < 12; ++d) l_allDiameters.push_back(15 + 5 * d);
  // Holds pointers into l_classes, which must not grow from here on: a reallocation would leave
  // them dangling.
  Classes l_all;
  for (std::size_t i = 0; i < l_classes.size(); ++i)
    l_all[L"class" + std::to_wstring(i)] = &l_classes[i];
  int const l_segments = int(p_state.range(0));
  for (auto _ : p_state) {
    // Only the designer's choice and the solve are timed, not building and destroying.
    p_state.PauseTiming();
    std::vector<std::unique_ptr<Option<Diameters>>> l_dn;
    std::vector<std::unique_ptr<Option<Classes>>> l_pipe, l_elbow, l_tapping;
    for (int i = 0; i < l_segments; ++i) {
      l_dn.emplace_back(new Option<Diameters>(l_allDiameters, true));
      l_pipe.emplace_back(new Option<Classes>(l_all, false));
      l_elbow.emplace_back(new Option<Classes>(l_all, false));
      l_tapping.emplace_back(new Option<Classes>(l_all, false));
    }
    {
      // The inner scope destroys the graph, whose constraints are made from the variables, before
      // those are cleared below.
      discrete::Graph l_graph;
      for (int i = 0; i < l_segments; ++i) {
        l_graph.addConstraint(discrete::newDependentConstraint(*l_pipe[i], *l_dn[i], &diametersOf));
        l_graph.addConstraint(
            discrete::newDependentConstraint(*l_elbow[i], *l_dn[i], &diametersOf));
        l_graph.addConstraint(
            discrete::newDependentConstraint(*l_tapping[i], *l_dn[i], &diametersOf));
        l_graph.addConstraint(
            discrete::newPredicateConstraint(*l_pipe[i], *l_elbow[i], &sameFamily));
        l_graph.addConstraint(
            discrete::newPredicateConstraint(*l_pipe[i], *l_tapping[i], &sameFamily));
        if (i > 0)
          l_graph.addConstraint(
              discrete::newPredicateConstraint(*l_dn[i - 1], *l_dn[i], &sameDiameter));
      }
      p_state.ResumeTiming();
      // Map order puts class0 first, so this choice limits segment 0 to family 0 and to that
      // class's eight diameters.
      l_pipe[0]->set(*l_all.begin());
      l_graph.restoreAll();
      l_graph.assign(l_pipe[0].get(), false);
      l_graph.solve();
      benchmark::DoNotOptimize(l_dn.back()->value());
      p_state.PauseTiming();
    }
    // Cleared while the clock is stopped; left to the end of the loop body, the variables would be
    // destroyed after ResumeTiming and counted.
    l_dn.clear();
    l_pipe.clear();
    l_elbow.clear();
    l_tapping.clear();
    p_state.ResumeTiming();
  }
  p_state.SetComplexityN(4 * l_segments);
  // An inverted rate, seconds per parameter: 250 segments are 1000 parameters, so a solve of 5 ms
  // shows as 5 microseconds.
  p_state.counters["per_parameter"] =
      benchmark::Counter(double(p_state.iterations()) * 4 * l_segments,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(pipelineSolve)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
