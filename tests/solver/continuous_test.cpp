/*
 * Exercises the constraint solver for double variables, whose domains are lists of intervals. A
 * test creates variables in a graph and links them with operators or the post and require
 * functions, which narrow the domains at once. It then assigns or restricts a variable and calls
 * propagate with it, so that the change reaches the variables linked to it. Values count as
 * matching within a small tolerance, and much of the file pins down where that tolerance applies.
 * Impossible domains end in ConstraintViolation, misuse in an assertion.
 */
#include "constraint/continuous/DoubleConstOrVariable.h"
#include "constraint/continuous/NAryOperationConstraint.h"
#include "constraint/continuous/RelationalDoubleConstraint.h"

#include "tests/solver/pieces.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace continuous_test {

using namespace constraint::continuous;
using constraint::ConstraintViolation;
using interval_::Interval;
using interval_::IntervalList;
using solvertest::assertionOf;
using solvertest::Pieces;
using solvertest::V;

namespace {

double const inf = std::numeric_limits<double>::infinity();
double const T = AbsoluteTolerance_;

IntervalList L(Pieces const& p) {
  IntervalList l;
  for (auto const& i : p) l.push_back(Interval(i.first, i.second));
  return l;
}

// Every test gets a graph of its own. Variables have to come from create with that graph, because
// the graph refuses constraints on variables it does not know; see PropagationErrors.
struct SolverContinuous : ::testing::Test {
  Graph g;
  DoubleVariablePtr var(Pieces const& p) { return SimpleVariable<double>::create(g, L(p)); }
};

}  // namespace

TEST_F(SolverContinuous, DeductionFromDomain) {
  struct Row {
    char const* name;
    Pieces domain;
    bool deduced;
    double value;
  };
  // A variable is deduced when its first interval is narrow relative to its bounds. At 1e9 a width
  // of 0.1 is a ratio of 1e-10, so the midpoint is taken; from 0 to 1e-12 the width is as large as
  // the upper bound, so the variable stays free. With the points 1 and 3 the first one wins.
  for (Row const& r : std::vector<Row>{{"point", {{5, 5}}, true, 5},
                                       {"severalPoints", {{1, 1}, {3, 3}}, true, 1},
                                       {"relativelyNarrow", {{1e9, 1e9 + 0.1}}, true, 1e9 + 0.05},
                                       {"tinyNearZero", {{0, 1e-12}}, false, 0},
                                       {"unbounded", {{0, inf}}, false, 0},
                                       {"wide", {{0, 1}}, false, 0}}) {
    SCOPED_TRACE(r.name);
    DoubleVariablePtr const v = var(r.domain);
    EXPECT_EQ(r.deduced, v->state() == Variable::Deduced);
    if (r.deduced) {
      EXPECT_DOUBLE_EQ(r.value, v->value());
    }
    // Reading a variable that has no value yet is an assertion, so callers have to look at the
    // state first.
    if (!r.deduced) {
      EXPECT_EQ(L"isAssigned()", assertionOf([&] { v->value(); }));
    }
  }
}

TEST_F(SolverContinuous, AssignWithinTolerance) {
  DoubleVariablePtr const v = var({{0, 1}});
  // The value lies just outside the domain but within the tolerance. It is kept as given and not
  // moved to the bound 0.
  v->assign(-1e-10);
  EXPECT_EQ(Variable::Assigned, v->state());
  EXPECT_EQ(-1e-10, v->value());
  EXPECT_THROW(var({{0, 1}})->assign(-1e-9), ConstraintViolation);
  EXPECT_THROW(var({{0, 1}})->assign(1 + 1e-9), ConstraintViolation);
  // 2 lies in the gap between the two intervals, so being between the outermost bounds is not
  // enough.
  EXPECT_THROW(var({{0, 1}, {3, 4}})->assign(2), ConstraintViolation);
  DoubleVariablePtr const w = var({{0, 1}});
  w->assign(1 + T / 2);
  EXPECT_EQ(1 + T / 2, w->value());
}

TEST_F(SolverContinuous, BoundsAndRestriction) {
  DoubleVariablePtr const a = var({{0, 1}});
  // The new lower bound passes the upper one by half the tolerance. Instead of becoming empty, the
  // domain collapses to the old upper bound 1, and a single point counts as deduced.
  EXPECT_TRUE(a->raiseLower(1 + T / 2));
  EXPECT_EQ((Pieces{{1, 1}}), V(a->domain()));
  EXPECT_EQ(Variable::Deduced, a->state());
  DoubleVariablePtr const b = var({{0, 1}});
  // The result tells whether the domain changed; a bound at or below the present one changes
  // nothing.
  EXPECT_FALSE(b->raiseLower(0));
  EXPECT_FALSE(b->raiseLower(-5));
  EXPECT_THROW(b->raiseLower(1 + 1e-9), ConstraintViolation);
  // Even 1e-12 below the lower bound fails here, whereas raiseLower accepted T / 2 beyond the
  // upper bound.
  EXPECT_THROW(b->lowerUpper(-1e-12), ConstraintViolation);
  b->lowerUpper(0.5);
  EXPECT_EQ((Pieces{{0, 0.5}}), V(b->domain()));
  DoubleVariablePtr const c = var({{0, 1}});
  // The two ranges do not overlap, but the gap of 1e-11 is within the tolerance, so something of
  // the domain remains. A gap of 1e-6, as below, is an assertion and not a ConstraintViolation.
  c->restrict(L({{1 + 1e-11, 2}}));
  EXPECT_FALSE(c->domain().empty());
  EXPECT_EQ(L"!a_domain.empty()", assertionOf([&] {
              var({{0, 1}})->restrict(L({{1 + 1e-6, 2}}));
            }));
}

TEST_F(SolverContinuous, ResetKeepsStateAndValue) {
  DoubleVariablePtr const x = var({{0, 10}});
  DoubleVariablePtr const y = var({{0, 10}});
  requireLess(x, y);
  x->assign(3);
  g.propagate(x);
  EXPECT_EQ(3, y->domain().lower());
  // reset replaces the domain and drops the constraints of x, but an assigned value survives: x is
  // still 3 although its domain is now -5 to 5.
  x->reset(L({{-5, 5}}));
  EXPECT_EQ(Variable::Assigned, x->state());
  EXPECT_EQ(3, x->value());
  EXPECT_EQ((Pieces{{-5, 5}}), V(x->domain()));
  EXPECT_TRUE(g.constraints(x.get()).empty());
  // A deduced value belongs to the old domain: free over a wide one, deduced anew over a point.
  DoubleVariablePtr const z = var({{4, 4}});
  ASSERT_EQ(Variable::Deduced, z->state());
  z->reset(L({{0, 10}}));
  EXPECT_EQ(Variable::Free, z->state());
  z->reset(L({{7, 7}}));
  EXPECT_EQ(Variable::Deduced, z->state());
  EXPECT_EQ(7, z->value());
}

TEST_F(SolverContinuous, Equations) {
  DoubleVariablePtr const a = var({{-1, 1}});
  // The equation demands that its operand be zero, and posting it assigns that value immediately.
  postEquation(a);
  EXPECT_EQ(Variable::Assigned, a->state());
  EXPECT_EQ(0, a->value());
  // Zero is outside this domain, but by no more than the tolerance, so the variable still becomes
  // exactly 0.
  DoubleVariablePtr const b = var({{1e-10, 1}});
  postEquation(b);
  EXPECT_EQ(0, b->value());
  EXPECT_THROW(postEquation(var({{1, 2}})), ConstraintViolation);
  DoubleVariablePtr const c = var({{0, 1}});
  // With a value already assigned, posting just checks it: 1e-10 passes as zero and 1e-9 does not.
  c->assign(1e-10);
  EXPECT_NO_THROW(postEquation(c));
  DoubleVariablePtr const d = var({{0, 1}});
  d->assign(1e-9);
  EXPECT_THROW(postEquation(d), ConstraintViolation);
  EXPECT_EQ(L"a_operand", assertionOf([] { DoubleEquation e{DoubleVariablePtr()}; }));
}

TEST_F(SolverContinuous, Inequations) {
  struct Row {
    char const* name;
    Pieces domain;
    Pieces after;
  };
  // The inequation demands at least zero. In the last row the upper bound misses zero by 1e-10,
  // which is tolerated, and the domain collapses to that bound and not to zero itself.
  for (Row const& r :
       std::vector<Row>{{"narrows", {{-2, 3}}, {{0, 3}}},
                        {"atZero", {{0, 3}}, {{0, 3}}},
                        {"above", {{1, 3}}, {{1, 3}}},
                        {"collapsesWithinTolerance", {{-2, -1e-10}}, {{-1e-10, -1e-10}}}}) {
    SCOPED_TRACE(r.name);
    DoubleVariablePtr const v = var(r.domain);
    postInequation(v);
    EXPECT_EQ(r.after, V(v->domain()));
  }
  EXPECT_THROW(postInequation(var({{-2, -1}})), ConstraintViolation);
  DoubleVariablePtr const w = var({{-1, 1}});
  w->assign(-1e-10);
  EXPECT_NO_THROW(postInequation(w));
}

TEST_F(SolverContinuous, SumPropagatesBothWays) {
  DoubleVariablePtr const x = var({{0, 1}}), y = var({{2, 3}});
  DoubleVariablePtr const r = (DoubleConstOrVariable(x) + y).variable();
  ASSERT_TRUE(r);
  EXPECT_EQ((Pieces{{2, 4}}), V(r->domain()));
  // Fixing the sum at its minimum leaves one solution: x can be at most 2 - 2 = 0 and y at most 2
  // - 0 = 2, so both operands become points and are deduced.
  r->assign(2);
  g.propagate(r);
  EXPECT_EQ((Pieces{{0, 0}}), V(x->domain()));
  EXPECT_EQ((Pieces{{2, 2}}), V(y->domain()));
  EXPECT_EQ(Variable::Deduced, x->state());
  EXPECT_EQ(Variable::Deduced, y->state());
}

TEST_F(SolverContinuous, ConstantMinusVariable) {
  DoubleVariablePtr const x = var({{0, 5}});
  // 3 minus 0 to 5 gives -2 to 3. Backwards, a result of 1 forces x to 3 - 1 = 2.
  DoubleVariablePtr const r = (3. - DoubleConstOrVariable(x)).variable();
  EXPECT_EQ((Pieces{{-2, 3}}), V(r->domain()));
  r->assign(1);
  g.propagate(r);
  EXPECT_EQ((Pieces{{2, 2}}), V(x->domain()));
}

TEST_F(SolverContinuous, SameArgumentsShareOneConstraint) {
  DoubleVariablePtr const x = var({{0, 1}}), y = var({{0, 1}});
  DoubleConstOrVariable const X(x), Y(y);
  // An equal expression returns the existing result variable. Operand order does not matter for
  // sums and products but does for differences, and constants are compared exactly, without the
  // tolerance.
  EXPECT_EQ((X + Y).variable(), (Y + X).variable());
  EXPECT_EQ((X + Y).variable(), (X + Y).variable());
  EXPECT_NE((X - Y).variable(), (Y - X).variable());
  EXPECT_NE((X + 1.).variable(), (X + 1.0000000001).variable());
  EXPECT_EQ((X * Y).variable(), (Y * X).variable());
  // Six distinct expressions use x: X + Y, X - Y, Y - X, the two sums with a constant, and X * Y.
  // The repeated ones added nothing.
  EXPECT_EQ(6u, g.constraints(x.get()).size());
}

TEST_F(SolverContinuous, OperandFolding) {
  DoubleVariablePtr const x = var({{1, 2}});
  DoubleConstOrVariable const X(x);
  struct Row {
    char const* name;
    DoubleConstOrVariable got;
    bool isX;
    bool constant;
    double value;
  };
  // Neutral operands give back x itself, and results that are known at once become constants, so
  // no variable or constraint is created. A zero numerator over a constant zero also folds to 0,
  // while dividing x by a constant zero asserts.
  for (Row const& r :
       std::vector<Row>{{"zeroPlusX", 0. + X, true, false, 0},
                        {"xMinusZero", X - 0., true, false, 0},
                        {"xPlusZero", X + 0., true, false, 0},
                        {"oneTimesX", 1. * X, true, false, 0},
                        {"xTimesOne", X * 1., true, false, 0},
                        {"xOverOne", X / 1., true, false, 0},
                        {"xTimesZero", X * 0., false, true, 0},
                        {"zeroTimesX", 0. * X, false, true, 0},
                        {"zeroOverX", 0. / X, false, true, 0},
                        {"zeroOverZero", DoubleConstOrVariable(0.) / 0., false, true, 0},
                        {"constantSum", DoubleConstOrVariable(2.) + 3., false, true, 5},
                        {"constantQuotient", DoubleConstOrVariable(6.) / 4., false, true, 1.5},
                        {"xMinusX", X - X, false, true, 0}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.isX, r.got.variable() == x);
    EXPECT_EQ(r.constant, !r.got.variable());
    if (r.constant) {
      EXPECT_EQ(r.value, r.got.value());
    }
  }
  EXPECT_TRUE(g.constraints(x.get()).empty());
  EXPECT_EQ(L"p.variable() || (p.value() != 0.)", assertionOf([&] { X / 0.; }));
  // Zero minus x is not neutral: it needs a variable of its own, with the bounds negated and
  // swapped.
  DoubleVariablePtr const minusX = (0. - X).variable();
  EXPECT_EQ((Pieces{{-2, -1}}), V(minusX->domain()));
}

TEST_F(SolverContinuous, SameVariableOnBothSides) {
  DoubleVariablePtr const x = var({{1, 2}});
  DoubleConstOrVariable const X(x);
  DoubleVariablePtr const twice = (X + X).variable();
  ASSERT_TRUE(twice);
  EXPECT_EQ((Pieces{{2, 4}}), V(twice->domain()));
  // Adding x to itself is treated as 2 * x, so both spellings share one result. Products and
  // quotients of a variable with itself have no such form and are refused.
  EXPECT_EQ(twice, (2. * X).variable());
  EXPECT_EQ(L"distinct operands", assertionOf([&] { X* X; }));
  EXPECT_EQ(L"distinct operands", assertionOf([&] { X / X; }));
}

TEST_F(SolverContinuous, ProductWithAFactorFixedAtZero) {
  DoubleVariablePtr const x = var({{1, 5}}), y = var({{0, 0}});
  DoubleVariablePtr const r = (DoubleConstOrVariable(x) * y).variable();
  EXPECT_EQ((Pieces{{0, 0}}), V(r->domain()));
  // Going back from the product would mean dividing 0 by 0, which says nothing about x, so its
  // domain has to stay untouched.
  EXPECT_EQ((Pieces{{1, 5}}), V(x->domain()));
}

TEST_F(SolverContinuous, ProductSplitsOperandDomain) {
  DoubleVariablePtr const x = var({{-inf, inf}}), y = var({{-1, 1}});
  DoubleVariablePtr const r = (DoubleConstOrVariable(x) * y).variable();
  r->restrict(L({{1, 2}}));
  g.propagate(r);
  // x is the product over y. With y up to 1 and a product of at least 1, x is 1 or more; with
  // negative y it is -1 or less. Values between are impossible, so the domain splits in two.
  EXPECT_EQ((Pieces{{-inf, -1}, {1, inf}}), V(x->domain()));
}

TEST_F(SolverContinuous, QuotientAndRelations) {
  DoubleVariablePtr const x = var({{1, 4}}), y = var({{0, 10}});
  requireEqual(DoubleConstOrVariable(y), 8. / DoubleConstOrVariable(x));
  // 8 / x for x from 1 to 4 runs from 2 to 8, which cuts down the 0 to 10 that y started with.
  EXPECT_EQ(2, y->domain().lower());
  EXPECT_EQ(8, y->domain().upper());
  x->assign(2);
  g.propagate(x);
  EXPECT_DOUBLE_EQ(4, y->value());
  // Two constants leave nothing to propagate, so the relation is checked on the spot through their
  // difference. For requireLess a difference of 0 is not enough.
  requireEqual(2., 2.);
  EXPECT_EQ(L"l_operand.value() > 0.", assertionOf([] { requireLess(2., 2.); }));
  EXPECT_EQ(L"l_operand.value() == 0.", assertionOf([] { requireEqual(2., 3.); }));
  DoubleVariablePtr const a = var({{0, 10}}), b = var({{0, 10}});
  // a is at least 0 + 5, and b at most 10 - 5. Assigning 6 to a later leaves b at most 1.
  requireGreater(a, DoubleConstOrVariable(b) + 5.);
  EXPECT_EQ(5, a->domain().lower());
  EXPECT_EQ(5, b->domain().upper());
  a->assign(6);
  g.propagate(a);
  EXPECT_EQ((Pieces{{0, 1}}), V(b->domain()));
}

TEST_F(SolverContinuous, PropagationErrors) {
  DoubleVariablePtr const lone = var({{0, 1}});
  EXPECT_NO_THROW(g.propagate(lone));
  // Made with new and not through create, so the graph has no entry for it and adding a constraint
  // on it asserts.
  DoubleVariablePtr const stranger(new SimpleVariable<double>(L({{0, 1}})));
  VariableSet s{stranger};
  EXPECT_EQ(L"l_it != a_varVertices.end()", assertionOf([&] {
              g.addConstraint(boost::shared_ptr<Constraint>(new DoubleEquation(stranger)), s);
            }));
}

namespace {
// Puts its own variables in the queue at every run, which lets a test decide what is propagated
// next.
struct Queueing : Constraint {
  VariableSet a_vars;
  void propagate(VariableSet& p_queue) override { p_queue.insert(a_vars.begin(), a_vars.end()); }
};
// Starts unarmed because adding a constraint already runs it; armed from the start, it would throw
// before the test reached its propagate call.
struct Failing : Constraint {
  bool a_armed = false;
  void propagate(VariableSet&) override {
    if (a_armed) throw ConstraintViolation();
  }
};
}  // namespace

TEST_F(SolverContinuous, ViolationLeavesQueueBehind) {
  DoubleVariablePtr const x = var({{0, 1}}), a = var({{0, 1}}), b = var({{0, 1}});
  auto const failing = boost::make_shared<Failing>();
  g.addConstraint(failing, VariableSet{a, b});
  auto const queueing = boost::make_shared<Queueing>();
  queueing->a_vars = VariableSet{a, b};
  g.addConstraint(queueing, VariableSet{x});
  failing->a_armed = true;
  // Running queueing puts a and b in the queue. The first one taken runs failing, which throws
  // while the other still waits. The next propagate asserts on this leftover, so a graph cannot
  // simply be used again after a violation.
  EXPECT_THROW(g.propagate(x), ConstraintViolation);
  EXPECT_EQ(L"a_varsToPropagate.empty()", assertionOf([&] { g.propagate(x); }));
}

namespace {
// Queues its variables again at every run: a propagation that never settles.
struct Endless : Constraint {
  VariableSet a_vars;
  std::size_t a_runs = 0;
  void propagate(VariableSet& p_queue) override {
    ++a_runs;
    p_queue.insert(a_vars.begin(), a_vars.end());
  }
};
}  // namespace

TEST_F(SolverContinuous, APropagationThatDoesNotSettleEndsAtItsBound) {
  DoubleVariablePtr const x = var({{0, 1}});
  auto const endless = boost::make_shared<Endless>();
  endless->a_vars = VariableSet{x};
  try {
    // The constraint queues its own variable, so the bound is reached while it is being added, and
    // the exception comes from addConstraint. The constraint stays in the graph even so, as the
    // later propagate shows.
    g.addConstraint(endless, VariableSet{x});
    ADD_FAILURE() << "no PropagationLimit";
  } catch (constraint::PropagationLimit const& l_limit) {
    EXPECT_EQ(Graph::a_StepLimit, l_limit.a_steps);
  }
  // The run when it was added, then the bound's.
  EXPECT_EQ(Graph::a_StepLimit + 1, endless->a_runs);
  // The queue is left empty: the next propagation runs (and ends the same way).
  EXPECT_THROW(g.propagate(x), constraint::PropagationLimit);
  // One run for adding plus two full bounds, one for each propagation.
  EXPECT_EQ(2 * Graph::a_StepLimit + 1, endless->a_runs);
}

TEST_F(SolverContinuous, RemoveConstraintsDisconnectsOtherVariables) {
  DoubleVariablePtr const x = var({{0, 1}}), y = var({{0, 1}}), z = var({{0, 1}});
  DoubleVariablePtr const r = ((DoubleConstOrVariable(x) + y) + z).variable();
  EXPECT_EQ(1u, g.constraints(z.get()).size());
  // The expression made two constraints, x + y and that sum + z. Removing those of z detaches r as
  // well, since it shares the second, while the first stays on x.
  g.removeConstraints(z.get());
  EXPECT_TRUE(g.constraints(z.get()).empty());
  EXPECT_TRUE(g.constraints(r.get()).empty());
  EXPECT_EQ(1u, g.constraints(x.get()).size());
}

TEST_F(SolverContinuous, LongChainPropagates) {
  int const n = 3000;
  // An unbounded start keeps the links from being deduced while the chain is built, so the later
  // assignment has to travel through all 3000 sums: 0 + 3000 * 1 at the end.
  DoubleVariablePtr const first = var({{-inf, inf}});
  DoubleConstOrVariable last(first);
  for (int i = 0; i < n; ++i) last = last + 1.;
  first->assign(0);
  g.propagate(first);
  EXPECT_DOUBLE_EQ(n, last.value());
  DoubleVariablePtr const end = last.variable();
  EXPECT_EQ(Variable::Deduced, end->state());
}

}  // namespace continuous_test
