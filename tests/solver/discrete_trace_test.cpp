// The discrete graph on random networks (fixed seed): every domain and value published to the
// owners, every failure and the final state of each round of designer choices and solving, as a
// trace compared with data/discrete-trace.txt, recorded from the graph as it propagated then.
#include "constraint/discrete/BinaryConstraint.h"
#include "constraint/discrete/Graph.h"

#include "common/core/TW_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace discrete_trace_test {

using namespace constraint::discrete;

namespace {

typedef std::list<int> Values;

// A size above 1 means that a value already follows the brace, so {1, 2} gives "{1 2}" and an
// empty list gives "{}".
std::string text(Values const& p_values) {
  std::string l_text = "{";
  for (int l_v : p_values) l_text += (l_text.size() > 1 ? " " : "") + std::to_string(l_v);
  return l_text + "}";
}

// Writes each published domain or value to the shared trace before deciding whether to refuse it,
// so refusals show up in the record too. The trace is held by reference and must outlive the
// variable.
class Traced : public Variable<Values> {
 public:
  Traced(Values const& p_domain, bool p_driving, std::vector<std::string>& p_trace)
      : Variable<Values>(p_domain, p_driving), a_trace(p_trace) {}

  boost::shared_ptr<ValueChooserHelper_Base> makeChooser() override {
    return boost::make_shared<ValueChooserHelper<Values>>(a_preferred);
  }
  void publishDomain(Values const& p_domain) override {
    a_trace.push_back("  domain v" + std::to_string(a_index) + " " + text(p_domain));
    if (a_refuseEmpty && p_domain.empty()) throw Graph::AssignFailure();
  }
  void publishValue(int const& p_value) override {
    a_trace.push_back("  value v" + std::to_string(a_index) + " " + std::to_string(p_value));
    if (p_value == a_refused) throw Graph::AssignFailure();
  }

  int a_index = 0;
  bool a_refuseEmpty = true;
  // Values here run from 0 to 11, so -1 refuses none.
  int a_refused = -1;
  std::list<int> a_preferred;

 private:
  std::vector<std::string>& a_trace;
};

// A network of a few components, with dependent and predicate constraints.
struct Network {
  // The whole network comes from one random engine, which the test goes on using for its rounds.
  // Adding, dropping or moving a single draw changes what follows it and so the recorded trace.
  Network(std::uint32_t p_seed, std::vector<std::string>& p_trace) : a_random(p_seed) {
    int const l_count = 14 + static_cast<int>(a_random() % 10);
    // One block, so that the variables' addresses (the graph's own order) follow their numbers.
    a_storage.reset(new Slot[l_count]);
    for (int l_i = 0; l_i < l_count; ++l_i) {
      Values l_domain;
      // Each of 0 to 11 is kept about two times in three, in ascending order; an empty domain is
      // possible.
      for (int l_v = 0; l_v < 12; ++l_v)
        if (a_random() % 3 != 0) l_domain.push_back(l_v);
      // Placement new into raw storage: the array frees the bytes but does not run ~Traced, which
      // the destructor of Network does by hand.
      Traced* const l_var = new (&a_storage[l_i]) Traced(l_domain, a_random() % 2 == 0, p_trace);
      a_vars.push_back(l_var);
      l_var->a_index = l_i;
      l_var->a_refuseEmpty = a_random() % 4 != 0;
      // The second draw happens only when the first one succeeds, so the number of draws differs
      // from variable to variable.
      if (a_random() % 3 == 0) l_var->a_refused = static_cast<int>(a_random() % 12);
      if (a_random() % 3 == 0) l_var->a_preferred = {static_cast<int>(a_random() % 12)};
    }
    a_graph.reset(new Graph);
    // Three components: the variables of each are joined in a chain, plus a few chords.
    int const l_parts = 3;
    for (int l_part = 0; l_part < l_parts; ++l_part) {
      std::vector<int> l_members;
      // Stepping by 3 deals the variables out in turn: with 14 of them, part 0 gets 0, 3, 6, 9 and
      // 12. Even the smallest part has 4 members, so the remainders taken by its size below are
      // well defined.
      for (int l_i = l_part; l_i < l_count; l_i += l_parts) l_members.push_back(l_i);
      std::shuffle(l_members.begin(), l_members.end(), a_random);
      for (std::size_t l_k = 1; l_k < l_members.size(); ++l_k)
        join(l_members[l_k - 1], l_members[l_k]);
      // A chord may repeat a pair that is already joined, or hit the same variable twice, which
      // join ignores.
      for (int l_chord = 0; l_chord < 3; ++l_chord)
        join(l_members[a_random() % l_members.size()], l_members[a_random() % l_members.size()]);
    }
  }

  void join(int p_a, int p_b) {
    // Returns before drawing, so a skipped chord does not use up the draws for a constraint.
    if (p_a == p_b) return;
    Traced& a = *a_vars[p_a];
    Traced& b = *a_vars[p_b];
    // Ranges from 2 to 5. The lambdas below outlive this call inside the graph, so they capture it
    // by value.
    int const l_k = 2 + static_cast<int>(a_random() % 4);
    switch (a_random() % 3) {
      case 0:
        // Allows the y whose sum with x is not a multiple of l_k: for l_k 2 and x 3, the even
        // numbers 0 to 10.
        a_graph->addConstraint(newDependentConstraint(a, b, [l_k](int x) {
          std::list<int> l_allowed;
          for (int y = 0; y < 12; ++y)
            if ((x + y) % l_k != 0) l_allowed.push_back(y);
          return l_allowed;
        }));
        break;
      case 1:
        a_graph->addConstraint(
            newPredicateConstraint(a, b, [l_k](int x, int y) { return std::abs(x - y) <= l_k; }));
        break;
      default:
        // Rules out few pairs: for l_k 4 and x 3, y may not be 3, 7 or 11, whose products 9, 21
        // and 33 leave remainder 1.
        a_graph->addConstraint(
            newPredicateConstraint(a, b, [l_k](int x, int y) { return (x * y) % l_k != 1; }));
    }
  }

  // The graph goes first, while the variables it joins still exist; then each variable is
  // destroyed in place, before a_storage releases the memory.
  ~Network() {
    a_graph.reset();
    for (Traced* l_var : a_vars) l_var->~Traced();
  }

  typedef std::aligned_storage_t<sizeof(Traced), alignof(Traced)> Slot;
  std::mt19937 a_random;
  std::unique_ptr<Slot[]> a_storage;
  std::vector<Traced*> a_vars;
  std::unique_ptr<Graph> a_graph;
};

// After a failure the domains are those that propagation had reached when it stopped, which
// depend on the order it went in: only statuses and values are shown then.
std::string state(Network const& p_network, bool p_withDomains = true) {
  std::string l_text = p_withDomains ? "  state" : "  status";
  for (auto const& l_var : p_network.a_vars) {
    l_text += " v" + std::to_string(l_var->a_index) + ":" + std::to_string(l_var->status());
    // value() asserts on a free variable, so the status is tested first.
    if (l_var->status() != Variable_Base::k_Free) l_text += "=" + std::to_string(l_var->value());
    if (p_withDomains) l_text += text(l_var->domain());
  }
  return l_text;
}

// The specific types are tried before TW_Exception, so that a failure which is also a TW_Exception
// still gets its own name.
std::string failure(std::exception const& p_error) {
  if (dynamic_cast<Graph::AssignFailure const*>(&p_error)) return "assign failure";
  if (dynamic_cast<constraint::ConstraintViolation const*>(&p_error)) return "violation";
  if (auto const* l_assert = dynamic_cast<TW_error::TW_Exception const*>(&p_error)) {
    std::wstring const& l_expression = l_assert->expression();
    // Narrows character by character, which is enough for expressions in plain ASCII.
    return "assertion " + std::string(l_expression.begin(), l_expression.end());
  }
  return "other failure";
}

// Runs four seeded networks through a first solve and twelve rounds each, collecting everything in
// one trace that is compared as a whole at the end. The outcome of a round affects the draws after
// it, so a change in behaviour can make later rounds differ as well.
TEST(SolverDiscreteTrace, PublishesWhatTheRecordHolds) {
  std::vector<std::string> l_trace;
  for (std::uint32_t l_seed : {3u, 17u, 29u, 41u}) {
    Network l_network(l_seed, l_trace);
    l_trace.push_back("network " + std::to_string(l_seed));
    bool l_failed = false;
    try {
      l_network.a_graph->assign(nullptr, false);
      l_network.a_graph->solve();
      l_trace.push_back("  first solve");
    } catch (std::exception const& l_error) {
      l_trace.push_back("  first solve: " + failure(l_error));
      l_failed = true;
    }
    l_trace.push_back(state(l_network, !l_failed));
    for (int l_round = 0; l_round < 12; ++l_round) {
      Traced& l_var = *l_network.a_vars[l_network.a_random() % l_network.a_vars.size()];
      Values const& l_domain = l_var.initialDomain();
      // One time in five the value is any of 0 to 11 and may lie outside the domain; otherwise it
      // is taken from the initial domain. The empty test stands first, which also keeps the
      // remainder by size() away from zero.
      int const l_value =
          l_domain.empty() || l_network.a_random() % 5 == 0
              ? static_cast<int>(l_network.a_random() % 12)
              : *std::next(l_domain.begin(), l_network.a_random() % l_domain.size());
      l_trace.push_back("round " + std::to_string(l_round) + ": v" + std::to_string(l_var.a_index) +
                        " set " + std::to_string(l_value));
      l_failed = false;
      try {
        l_var.set(l_value);
        l_network.a_graph->restoreAll();
        l_network.a_graph->assign(&l_var, false);
        // Reached only if the assign did not throw, so a failure also skips this draw. Committing
        // changes the initial domains that later rounds restore and pick from.
        if (l_network.a_random() % 4 == 0) {
          // Now and then the propagated domains become the initial ones.
          for (auto const& l_each : l_network.a_vars) l_each->commitDomain();
          l_trace.push_back("  committed");
        }
        l_network.a_graph->solve();
        l_trace.push_back("  solved");
      } catch (std::exception const& l_error) {
        l_trace.push_back("  " + failure(l_error));
        l_failed = true;
      }
      l_trace.push_back(state(l_network, !l_failed));
      if (l_network.a_random() % 3 == 0) {
        // The designer's value is released again.
        l_var.setStatus(Variable_Base::k_Free);
        l_trace.push_back("  released v" + std::to_string(l_var.a_index));
      }
    }
  }

  std::string l_actual;
  // Every line ends in a newline, the last one included, and the record has to match that.
  for (std::string const& l_line : l_trace) l_actual += l_line + "\n";
  char const* const l_source = std::getenv("TW_SOURCE_DIR");
  ASSERT_TRUE(l_source);
  std::filesystem::path const l_record =
      std::filesystem::path(l_source) / "tests/solver/data/discrete-trace.txt";
  // If the record cannot be opened, the expected text stays empty, so the test fails and still
  // writes out this run's trace.
  std::ifstream l_in(l_record);
  std::stringstream l_expected;
  l_expected << l_in.rdbuf();
  if (l_expected.str() != l_actual) {
    std::filesystem::path const l_got =
        std::filesystem::temp_directory_path() / "discrete-trace.actual.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the failure names it.
    std::ofstream(l_got) << l_actual;
    ADD_FAILURE() << "trace differs from " << l_record << "; this run's is in " << l_got;
  }
}

}  // namespace

}  // namespace discrete_trace_test
