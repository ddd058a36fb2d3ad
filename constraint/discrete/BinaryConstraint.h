#pragma once
// Constraints between two discrete variables.
//   DependentBinaryConstraint<A, B>: the values of B allowed with a value of A are given by a
//     function (ascending lists, as B's domain).
//   PredicateBinaryConstraint<A, B>: a predicate on (value of A, value of B).
// A and B are the domain types of the two variables. Propagation filters the domains in place
// (nothing is copied unless values are dropped); only checkPair rejects (ConstraintViolation):
// an emptied domain is reported changed like any other.

#include "constraint/ConstraintViolation.h"
#include "constraint/discrete/Variable.h"

#include <boost/function.hpp>

#include <algorithm>
#include <exception>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace constraint {
namespace discrete {

class BinaryConstraint_Base {
 public:
  typedef std::pair<bool, bool> Changes;

  BinaryConstraint_Base(Variable_Base* p_first, Variable_Base* p_second);
  BinaryConstraint_Base(BinaryConstraint_Base const&) = delete;
  BinaryConstraint_Base& operator=(BinaryConstraint_Base const&) = delete;
  // Leaves both variables' lists.
  virtual ~BinaryConstraint_Base();

  // Narrows the domains; answers (first changed, second changed). With p_useChosen false only
  // values set from outside count as known.
  virtual Changes propagate(bool p_useChosen) = 0;

  Variable_Base* first() const { return a_first; }
  Variable_Base* second() const { return a_second; }
  // A destroyed variable detaches itself.
  void forget(Variable_Base const* p_variable);

 protected:
  Variable_Base* a_first;
  Variable_Base* a_second;
};

template <class A, class B>
class BinaryConstraint : public BinaryConstraint_Base {
 public:
  BinaryConstraint(Variable<A>& p_first, Variable<B>& p_second)
      : BinaryConstraint_Base(&p_first, &p_second) {}
  Variable<A>* firstVariable() const { return static_cast<Variable<A>*>(a_first); }
  Variable<B>* secondVariable() const { return static_cast<Variable<B>*>(a_second); }
};

template <class A, class B>
class DomainBinaryConstraint : public BinaryConstraint<A, B> {
 public:
  typedef typename Variable<A>::Element EA;
  typedef typename Variable<B>::Element EB;
  using BinaryConstraint<A, B>::BinaryConstraint;
  using typename BinaryConstraint_Base::Changes;

  Changes propagate(bool p_useChosen) override {
    Variable<A>* const l_a = this->firstVariable();
    Variable<B>* const l_b = this->secondVariable();
    if (!l_a || !l_b) return Changes(false, false);
    std::optional<EA> const a = l_a->known(p_useChosen);
    std::optional<EB> const b = l_b->known(p_useChosen);
    if (static_cast<Variable_Base*>(l_a) == static_cast<Variable_Base*>(l_b)) {
      // One variable at both ends: filter copies.
      A dA = l_a->domain();
      B dB = l_b->domain();
      Changes const l_changed = narrow(dA, dB, a, b, p_useChosen);
      if (l_changed.first) l_a->setDomain(dA);
      if (l_changed.second) l_b->setDomain(dB);
      return l_changed;
    }
    // A filter that fails part-way leaves what it dropped dropped (those values were refused);
    // both domains then count as changed for their restoration.
    struct Note {
      Variable<A>* a;
      Variable<B>* b;
      int const uncaught = std::uncaught_exceptions();
      Changes changed{false, false};
      ~Note() {
        bool const l_failed = std::uncaught_exceptions() > uncaught;
        if (changed.first || l_failed) a->domainNarrowed();
        if (changed.second || l_failed) b->domainNarrowed();
      }
    } l_note{l_a, l_b};
    l_note.changed = narrow(l_a->narrowedDomain(), l_b->narrowedDomain(), a, b, p_useChosen);
    return l_note.changed;
  }

  // Throws ConstraintViolation when the pair is not allowed.
  virtual void checkPair(EA const& p_a, EB const& p_b) const = 0;
  virtual bool filterSecondByValue(B& p_dB, EA const& p_a) const = 0;
  virtual Changes filterBothFromFirstValue(A& p_dA, B& p_dB, EA const& p_a) const = 0;
  virtual bool filterFirstByValue(A& p_dA, EB const& p_b) const = 0;
  virtual Changes filterBothFromSecondValue(A& p_dA, B& p_dB, EB const& p_b) const = 0;
  virtual Changes filterEachByOther(A& p_dA, B& p_dB) const = 0;
  virtual bool filterSecondByDomain(A& p_dA, B& p_dB) const = 0;
  virtual bool filterFirstByDomain(A& p_dA, B& p_dB) const = 0;

 private:
  // The rows of the propagation table.
  Changes narrow(A& dA, B& dB, std::optional<EA> const& a, std::optional<EB> const& b,
                 bool p_useChosen) {
    Variable<A> const* const l_a = this->firstVariable();
    Variable<B> const* const l_b = this->secondVariable();
    Changes l_changed(false, false);
    auto const l_merge = [&](Changes p) {
      l_changed.first = l_changed.first || p.first;
      l_changed.second = l_changed.second || p.second;
    };
    if (a && b) {
      checkPair(*a, *b);
      if (!p_useChosen) {
        if (l_b->isDriving()) l_merge(filterBothFromFirstValue(dA, dB, *a));
        if (l_a->isDriving()) l_merge(filterBothFromSecondValue(dA, dB, *b));
      }
    } else if (a) {
      if (p_useChosen || !l_b->isDriving())
        l_changed.second = filterSecondByValue(dB, *a);
      else
        l_merge(filterBothFromFirstValue(dA, dB, *a));
    } else if (b) {
      if (p_useChosen || !l_a->isDriving())
        l_changed.first = filterFirstByValue(dA, *b);
      else
        l_merge(filterBothFromSecondValue(dA, dB, *b));
    } else if (l_a->isDriving() && l_b->isDriving()) {
      l_merge(filterEachByOther(dA, dB));
    } else if (l_b->isDriving()) {
      l_changed.first = filterFirstByDomain(dA, dB);
    } else if (l_a->isDriving()) {
      l_changed.second = filterSecondByDomain(dA, dB);
    }
    return l_changed;
  }
};

namespace detail {

// Keeps the elements that satisfy p_keep, in order, erasing the others in place; answers
// whether any was dropped.
template <class T, class Keep>
bool keepIf(T& p_domain, Keep p_keep) {
  bool l_dropped = false;
  for (auto l_it = p_domain.begin(); l_it != p_domain.end();) {
    if (p_keep(typename ElementOf<T>::type(*l_it))) {
      ++l_it;
    } else {
      l_it = p_domain.erase(l_it);
      l_dropped = true;
    }
  }
  return l_dropped;
}

// The filters of a constraint given by allowed pairs. Derived::row(x) gives a test of the y
// allowed with x, made once for each x.
template <class A, class B, class Derived>
class AllowedPairFilters : public DomainBinaryConstraint<A, B> {
 public:
  typedef typename DomainBinaryConstraint<A, B>::EA EA;
  typedef typename DomainBinaryConstraint<A, B>::EB EB;
  typedef typename DomainBinaryConstraint<A, B>::Changes Changes;
  using DomainBinaryConstraint<A, B>::DomainBinaryConstraint;

  void checkPair(EA const& p_a, EB const& p_b) const override {
    if (!self().row(p_a)(p_b)) throw ConstraintViolation();
  }
  bool filterSecondByValue(B& p_dB, EA const& p_a) const override {
    auto const l_row = self().row(p_a);
    return keepIf(p_dB, [&](EB const& y) { return l_row(y); });
  }
  Changes filterBothFromFirstValue(A& p_dA, B& p_dB, EA const& p_a) const override {
    bool const l_b = filterSecondByValue(p_dB, p_a);
    bool const l_a = filterFirstByDomain(p_dA, p_dB);
    return Changes(l_a, l_b);
  }
  bool filterFirstByValue(A& p_dA, EB const& p_b) const override {
    return keepIf(p_dA, [&](EA const& x) { return self().row(x)(p_b); });
  }
  Changes filterBothFromSecondValue(A& p_dA, B& p_dB, EB const& p_b) const override {
    bool const l_a = filterFirstByValue(p_dA, p_b);
    bool const l_b = filterSecondByDomain(p_dA, p_dB);
    return Changes(l_a, l_b);
  }
  Changes filterEachByOther(A& p_dA, B& p_dB) const override {
    // Both tested against the domains as they stood before: A's verdicts are taken first.
    std::vector<EB> const l_ys = elements<B, EB>(p_dB);
    std::vector<bool> l_keepA;
    l_keepA.reserve(p_dA.size());
    for (auto const& x : p_dA) l_keepA.push_back(supported(EA(x), l_ys));
    bool const l_b = filterSecondByDomain(p_dA, p_dB);
    std::size_t l_index = 0;
    bool const l_a = keepIf(p_dA, [&](EA const&) { return l_keepA[l_index++]; });
    return Changes(l_a, l_b);
  }
  bool filterSecondByDomain(A& p_dA, B& p_dB) const override {
    std::vector<decltype(self().row(std::declval<EA const&>()))> l_rows;
    l_rows.reserve(p_dA.size());
    for (auto const& x : p_dA) l_rows.push_back(self().row(EA(x)));
    return keepIf(p_dB, [&](EB const& y) {
      for (auto const& l_row : l_rows)
        if (l_row(y)) return true;
      return false;
    });
  }
  bool filterFirstByDomain(A& p_dA, B& p_dB) const override {
    std::vector<EB> const l_ys = elements<B, EB>(p_dB);
    return keepIf(p_dA, [&](EA const& x) { return supported(x, l_ys); });
  }

 private:
  Derived const& self() const { return static_cast<Derived const&>(*this); }

  template <class T, class Element>
  static std::vector<Element> elements(T const& p_domain) {
    return std::vector<Element>(p_domain.begin(), p_domain.end());
  }

  // Some y is allowed with x.
  bool supported(EA const& x, std::vector<EB> const& p_ys) const {
    auto const l_row = self().row(x);
    for (EB const& y : p_ys)
      if (l_row(y)) return true;
    return false;
  }
};

}  // namespace detail

// The values of B allowed with a value of A, given by a function (ascending lists, as B's domain).
template <class A, class B>
class DependentBinaryConstraint
    : public detail::AllowedPairFilters<A, B, DependentBinaryConstraint<A, B>> {
 public:
  typedef typename Variable<A>::Element EA;
  typedef typename Variable<B>::Element EB;
  typedef boost::function<std::list<EB>(EA const&)> Function;
  DependentBinaryConstraint(Variable<A>& p_first, Variable<B>& p_second, Function const& p_function)
      : detail::AllowedPairFilters<A, B, DependentBinaryConstraint>(p_first, p_second),
        a_function(p_function) {}
  // An empty function raises boost::bad_function_call.
  bool allowed(EA const& p_a, EB const& p_b) const { return row(p_a)(p_b); }
  // The values of B allowed with p_a, asked of the function once.
  auto row(EA const& p_a) const {
    return [l_list = a_function(p_a)](EB const& p_b) {
      return std::find(l_list.begin(), l_list.end(), p_b) != l_list.end();
    };
  }

 private:
  Function a_function;
};

// The allowed pairs given by a predicate on (value of A, value of B); A's value always comes first.
template <class A, class B>
class PredicateBinaryConstraint
    : public detail::AllowedPairFilters<A, B, PredicateBinaryConstraint<A, B>> {
 public:
  typedef typename Variable<A>::Element EA;
  typedef typename Variable<B>::Element EB;
  typedef boost::function<bool(EA const&, EB const&)> Predicate;
  PredicateBinaryConstraint(Variable<A>& p_first, Variable<B>& p_second,
                            Predicate const& p_predicate)
      : detail::AllowedPairFilters<A, B, PredicateBinaryConstraint>(p_first, p_second),
        a_predicate(p_predicate) {}
  // An empty predicate raises boost::bad_function_call.
  bool allowed(EA const& p_a, EB const& p_b) const { return a_predicate(p_a, p_b); }
  auto row(EA const& p_a) const {
    return [this, p_a](EB const& p_b) { return a_predicate(p_a, p_b); };
  }

 private:
  Predicate a_predicate;
};

// New constraints (to be handed to Graph::addConstraint) from any callable.
template <class A, class B, class F>
DependentBinaryConstraint<A, B>* newDependentConstraint(Variable<A>& p_first, Variable<B>& p_second,
                                                        F p_function) {
  return new DependentBinaryConstraint<A, B>(p_first, p_second, p_function);
}

template <class A, class B, class P>
PredicateBinaryConstraint<A, B>* newPredicateConstraint(Variable<A>& p_first, Variable<B>& p_second,
                                                        P p_predicate) {
  return new PredicateBinaryConstraint<A, B>(p_first, p_second, p_predicate);
}

}  // namespace discrete
}  // namespace constraint
