/*
 * Checks how a discrete constraint graph narrows the domains of its variables and then picks
 * values for them. The fixture joins a diameter to three piping classes; its tests fix a class as
 * the designer would, propagate, solve, and look at the domains or values that result.
 * OptionVariable sits at both ends: it hands preferred values to the solver and can refuse what
 * the graph publishes by throwing AssignFailure. The remaining tests use plain integer lists to
 * pin down which side of a constraint filters the other.
 */
#include "constraint/discrete/BinaryConstraint.h"
#include "constraint/discrete/Graph.h"

#include "tests/support/TraceLines.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace discrete_test {

using namespace constraint::discrete;

namespace {

struct PipingClass {
  std::list<int> a_diameters;
  std::wstring a_family;
};

typedef std::list<int> Diameters;
typedef std::map<std::wstring, PipingClass const*> Classes;

template <class T>
class OptionVariable : public Variable<T> {
 public:
  using Variable<T>::Variable;
  // The chooser is built from what a_preferred holds at the call, so a test can change the
  // preferences between two solves.
  boost::shared_ptr<ValueChooserHelper_Base> makeChooser() override {
    return boost::make_shared<ValueChooserHelper<T>>(a_preferred);
  }
  // Like the picker's option lists: an emptied domain refuses the value that emptied it.
  void publishDomain(T const& p) override {
    // Count and copy are taken before the throw, so a refused domain is recorded as well.
    ++a_domainPublished;
    a_published = p;
    if (a_refuseEmpty && p.empty()) throw Graph::AssignFailure();
  }
  void publishValue(typename Variable<T>::Element const&) override {
    ++a_valuePublished;
    if (a_refuse) throw Graph::AssignFailure();
  }
  std::list<typename Variable<T>::Element> a_preferred;
  T a_published;
  int a_domainPublished = 0;
  int a_valuePublished = 0;
  bool a_refuse = false;
  // When false, an emptied domain is accepted here and the failure comes up later, in solve.
  bool a_refuseEmpty = true;
};

// Returns a reference into the PipingClass, so the classes have to outlive the constraints that
// call this.
std::list<int> const& diametersOfPair(std::pair<std::wstring, PipingClass const*> const& p) {
  return p.second->a_diameters;
}

// Compares the family and not the map key, so steelElbow and steelShortElbow both go with the
// steel pipe.
bool sameFamily(std::pair<std::wstring, PipingClass const*> const& a,
                std::pair<std::wstring, PipingClass const*> const& b) {
  return a.second->a_family == b.second->a_family;
}

// The network of the pipeline picker: nominal diameter, pipe class, elbow class, tapping class.
struct SolverPipeline : ::testing::Test {
  PipingClass steel{{15, 20, 25, 32}, L"steel"};
  PipingClass copper{{15, 20}, L"copper"};
  PipingClass steelElbow{{20, 25, 32, 40}, L"steel"};
  PipingClass steelShortElbow{{15}, L"steel"};
  PipingClass copperElbow{{15, 20}, L"copper"};
  // Neither tee takes 20, so a solver that tries 20 has to back out of it.
  PipingClass steelTee{{25, 32}, L"steel"};
  PipingClass copperTee{{15}, L"copper"};

  // The second argument says whether the variable is driving, that is, whether its domain filters
  // its partners while it has no value. Here the diameter drives and the classes do not.
  OptionVariable<Diameters> dn{{15, 20, 25, 32, 40}, true};
  OptionVariable<Classes> pipe{{{L"copper", &copper}, {L"steel", &steel}}, false};
  OptionVariable<Classes> elbow{{{L"copperElbow", &copperElbow},
                                 {L"steelElbow", &steelElbow},
                                 {L"steelShortElbow", &steelShortElbow}},
                                false};
  OptionVariable<Classes> tapping{{{L"copperTee", &copperTee}, {L"steelTee", &steelTee}}, false};
  // Declared after the variables, so it is also destroyed before them; a variable that goes while
  // it still has constraints leaves a trace line.
  std::unique_ptr<Graph> graph{new Graph};

  void SetUp() override {
    graph->addConstraint(newDependentConstraint(pipe, dn, &diametersOfPair));
    graph->addConstraint(newDependentConstraint(elbow, dn, &diametersOfPair));
    graph->addConstraint(newDependentConstraint(tapping, dn, &diametersOfPair));
    // Elbow and tapping are not compared with each other; they agree in family by way of the pipe.
    graph->addConstraint(newPredicateConstraint(pipe, elbow, &sameFamily));
    graph->addConstraint(newPredicateConstraint(pipe, tapping, &sameFamily));
  }
  void TearDown() override { graph.reset(); }

  // p_name must be in the current domain, because the result of find is dereferenced unchecked.
  // The domains are restored before the assign so that narrowing from an earlier choice does not
  // linger.
  void designerSets(Variable<Classes>& p_var, std::wstring const& p_name) {
    p_var.set(*p_var.domain().find(p_name));
    graph->restoreAll();
    graph->assign(&p_var, false);
  }

  // Needs a solved network, since value() asserts on a free variable.
  void expectCompatible() {
    int const d = dn.value();
    for (Variable<Classes>* v : {&pipe, &elbow, &tapping}) {
      auto const& l = v->value().second->a_diameters;
      EXPECT_NE(l.end(), std::find(l.begin(), l.end(), d));
      EXPECT_EQ(pipe.value().second->a_family, v->value().second->a_family);
    }
  }
};

// A map iterates in key order, so the expected lists have to be sorted.
std::vector<std::wstring> names(Classes const& p) {
  std::vector<std::wstring> l;
  for (auto const& e : p) l.push_back(e.first);
  return l;
}

}  // namespace

TEST_F(SolverPipeline, PropagationNarrowsOptions) {
  designerSets(pipe, L"copper");
  // Copper allows 15 and 20. The one tee left takes just 15, yet 20 stays: a class that is neither
  // driving nor set does not filter the diameter.
  EXPECT_EQ((Diameters{15, 20}), dn.domain());
  EXPECT_EQ((std::vector<std::wstring>{L"copperElbow"}), names(elbow.domain()));
  EXPECT_EQ((std::vector<std::wstring>{L"copperTee"}), names(tapping.domain()));
  EXPECT_EQ(dn.domain(), dn.a_published);
  // The variable that propagation starts from is not narrowed, so its hook is not called.
  EXPECT_EQ(pipe.a_domainPublished, 0);
}

TEST_F(SolverPipeline, SolveAssignsCompatibleValues) {
  designerSets(pipe, L"steel");
  // Steel leaves 15, 20, 25 and 32, but the steel tee takes 25 and 32, so the solver has to end on
  // one of these two.
  graph->solve();
  EXPECT_EQ(Variable_Base::k_Set, pipe.status());
  for (Variable_Base* v : std::vector<Variable_Base*>{&dn, &elbow, &tapping})
    EXPECT_EQ(Variable_Base::k_Chosen, v->status());
  expectCompatible();
  EXPECT_EQ(L"steel", pipe.value().first);
}

TEST_F(SolverPipeline, SolveRetriesRejectedValues) {
  // Copper with a preferred diameter of 20: the copper tee only takes 15.
  dn.a_preferred = {20};
  designerSets(pipe, L"copper");
  // Trying 20 empties the tapping domain, whose hook refuses it, and the solver falls back to 15.
  graph->solve();
  expectCompatible();
  EXPECT_EQ(15, dn.value());
}

TEST_F(SolverPipeline, SolveFromScratchEveryTime) {
  graph->solve();
  expectCompatible();
  EXPECT_EQ(L"copper", pipe.value().first);
  pipe.a_preferred = {{L"steel", &steel}};
  dn.a_preferred = {32};
  // Nothing is restored in between: the copper chosen by the first solve must give way to the new
  // preferences.
  graph->solve();
  expectCompatible();
  EXPECT_EQ(32, dn.value());
  EXPECT_EQ(L"steel", pipe.value().first);
}

TEST_F(SolverPipeline, HookFailureIsARejection) {
  pipe.a_preferred = {{L"steel", &steel}};
  designerSets(elbow, L"steelElbow");
  dn.a_refuse = true;
  EXPECT_THROW(graph->solve(), TW_error::TW_Exception);  // every diameter refused
  dn.a_refuse = false;
  // A failed solve leaves the graph usable, without a restoreAll or a new assign.
  graph->solve();
  expectCompatible();
}

TEST_F(SolverPipeline, DestroyedVariableDetachesAndTraces) {
  twtest::TraceLines const l_trace;
  auto extra = std::make_unique<OptionVariable<Diameters>>(Diameters{15, 20}, false);
  graph->addConstraint(newPredicateConstraint(dn, *extra, [](int a, int b) { return a == b; }));
  EXPECT_EQ(4u, dn.constraints().size());
  extra.reset();
  // The constraint still counts on dn after its other end is gone; resetting the graph is what
  // removes it.
  EXPECT_EQ(4u, dn.constraints().size());
  ASSERT_EQ(l_trace.get().size(), 1u);
  EXPECT_EQ(l_trace.get()[0].rfind(
                L"Not raised: Assertion failed in file 'constraint/discrete/Variable_Base.cpp'", 0),
            0u);
  // The last 24 characters are exactly the length of the expected ending; the text between file
  // name and expression is left open.
  EXPECT_EQ(l_trace.get()[0].substr(l_trace.get()[0].size() - 24), L" : a_constraints.empty()");
  graph.reset();
  EXPECT_TRUE(dn.constraints().empty());
  EXPECT_EQ(l_trace.get().size(), 1u) << "variables without constraints go silently";
}

TEST(SolverDiscrete, KnownValueAndDrivingRules) {
  typedef std::list<int> D;
  struct Row {
    char const* name;
    bool aDriving, bDriving;
    int aStatus;
    bool useChosen;
    D dA, dB;
  };
  // Allowed pairs: b == a or b == a + 1; a is 2 when it has a value.
  auto near = [](int a, int b) { return b == a || b == a + 1; };
  int const F = Variable_Base::k_Free, S = Variable_Base::k_Set, C = Variable_Base::k_Chosen;
  // With a known to be 2, b keeps 2 and 3. With a free, a driving a removes 9 from b, which would
  // need an 8 or 9 in a, and a driving b removes 7 from a, which would need a 7 or 8 in b. A
  // k_Chosen value counts as known only when assign is passed true.
  for (Row const& r : std::vector<Row>{
           {"setFiltersSecond", false, false, S, false, {1, 2, 3, 7}, {2, 3}},
           {"setWithDrivingSecondFiltersBoth", false, true, S, false, {1, 2, 3}, {2, 3}},
           {"chosenIgnoredWithFalseFlag", true, true, C, false, {1, 2, 3}, {1, 2, 3, 4}},
           {"chosenUsedWithTrueFlag", true, true, C, true, {1, 2, 3, 7}, {2, 3}},
           {"neitherDriving", false, false, F, false, {1, 2, 3, 7}, {1, 2, 3, 4, 9}},
           {"bothDriving", true, true, F, false, {1, 2, 3}, {1, 2, 3, 4}},
           {"onlySecondDriving", false, true, F, false, {1, 2, 3}, {1, 2, 3, 4, 9}},
           {"onlyFirstDriving", true, false, F, false, {1, 2, 3, 7}, {1, 2, 3, 4}},
       }) {
    SCOPED_TRACE(r.name);
    OptionVariable<D> a({1, 2, 3, 7}, r.aDriving), b({1, 2, 3, 4, 9}, r.bDriving);
    Graph g;
    g.addConstraint(newPredicateConstraint(a, b, near));
    if (r.aStatus != F) {
      a.set(2);
      a.setStatus(r.aStatus);
    }
    g.assign(&a, r.useChosen);
    EXPECT_EQ(r.dA, a.domain());
    EXPECT_EQ(r.dB, b.domain());
  }
}

TEST(SolverDiscrete, BothSetCheckedAndFiltered) {
  typedef std::list<int> D;
  OptionVariable<D> a({1, 2, 3}, true), b({1, 2, 3}, true);
  Graph g;
  g.addConstraint(newPredicateConstraint(a, b, [](int x, int y) { return x <= y; }));
  a.set(2);
  b.set(3);
  g.assign(&a, false);
  EXPECT_EQ((D{1, 2, 3}), a.domain());
  EXPECT_EQ((D{2, 3}), b.domain());
  // Two set values that contradict each other, here 2 <= 1, raise a violation instead of emptying
  // a domain.
  b.set(1);
  g.restoreAll();
  EXPECT_THROW(g.assign(&a, false), constraint::ConstraintViolation);
}

TEST(SolverDiscrete, EmptyDomainFailsOnlyWhenChosen) {
  typedef std::list<int> D;
  OptionVariable<D> a({1}, false), b({5, 6}, false);
  b.a_refuseEmpty = false;
  Graph g;
  g.addConstraint(newDependentConstraint(a, b, [](int) { return D{}; }));
  a.set(1);
  // The hook accepts the empty domain, so assign returns normally and the failure waits for solve,
  // where b has nothing to choose from.
  g.assign(&a, false);
  EXPECT_TRUE(b.domain().empty());
  EXPECT_EQ(1, b.a_domainPublished);
  try {
    g.solve();
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(L"!l_remain.empty()", e.expression());
    EXPECT_NE(dynamic_cast<NoValueLeft const*>(&e), nullptr);
  }
}

TEST(SolverDiscrete, ValueOfFreeVariable) {
  OptionVariable<std::list<int>> a({1}, false);
  try {
    a.value();
    FAIL();
  } catch (TW_error::TW_Exception const& e) {
    EXPECT_EQ(L"a_status != k_Free", e.expression());
  }
}

}  // namespace discrete_test
