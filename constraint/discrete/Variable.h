#pragma once
// A discrete variable whose domain is a container T: an ordered list of values, or a map whose
// elements are (key, value) pairs. The owner derives from it and supplies makeChooser (with its
// preferred values), publishDomain and publishValue.

#include "constraint/discrete/Variable_Base.h"

#include "common/core/TW_error.h"
#include "deducedVariable/DeducedVariable.h"

#include <boost/make_shared.hpp>
#include <optional>

#include <algorithm>
#include <list>
#include <map>
#include <utility>

namespace constraint {
namespace discrete {

template <class T>
struct ElementOf {
  typedef typename T::value_type type;
};
template <class K, class V, class C, class A>
struct ElementOf<std::map<K, V, C, A>> {
  typedef std::pair<K, V> type;
};

template <class T>
class ValueChooserHelper : public ValueChooserHelper_Base {
 public:
  typedef typename ElementOf<T>::type Element;
  ValueChooserHelper() = default;
  explicit ValueChooserHelper(std::list<Element> const& p_preferred) : a_preferred(p_preferred) {}
  // Values tried and rejected.
  std::list<Element> a_tried;
  // Values to try first, in order.
  std::list<Element> a_preferred;
};

// A free variable with no untried value left: the failure "!l_remain.empty()" under a type of its
// own, so that a caller can tell a graph that cannot be solved from other failures.
class NoValueLeft : public TW_error::TW_Exception {
 public:
  using TW_error::TW_Exception::TW_Exception;
};

template <class T>
class Variable : public Variable_Base {
 public:
  typedef T Domain;
  typedef typename ElementOf<T>::type Element;

  Variable(T const& p_domain, bool p_driving)
      : Variable_Base(p_driving),
        a_value(Element()),
        a_initialDomain(p_domain),
        a_domain(p_domain) {}

  void choose(ValueChooserHelper_Base& p_chooser) override {
    ValueChooserHelper<T>* const l_helper = dynamic_cast<ValueChooserHelper<T>*>(&p_chooser);
    TW_ASSERT(l_helper);
    TW_ASSERT(status() == k_Free);
    std::list<Element> l_remain;
    for (auto const& l_e : a_domain) {
      Element const l_element(l_e);
      if (std::find(l_helper->a_tried.begin(), l_helper->a_tried.end(), l_element) ==
          l_helper->a_tried.end())
        l_remain.push_back(l_element);
    }
    if (l_remain.empty()) throw NoValueLeft(L"!l_remain.empty()", TW_WIDEN(__FILE__), __LINE__);
    Element l_value = l_remain.front();
    for (Element const& l_p : l_helper->a_preferred)
      if (std::find(l_remain.begin(), l_remain.end(), l_p) != l_remain.end()) {
        l_value = l_p;
        break;
      }
    a_status = k_Chosen;
    a_value.set(l_value);
    touched();
  }

  std::size_t size() const override { return a_domain.size(); }

  void reject(ValueChooserHelper_Base& p_chooser) override {
    ValueChooserHelper<T>* const l = dynamic_cast<ValueChooserHelper<T>*>(&p_chooser);
    TW_ASSERT(l);
    l->a_tried.push_back(value());
  }

  void domainChanged() override { publishDomain(a_domain); }
  void valueAssigned() override { publishValue(value()); }
  // Copies only when the domain differs from the initial one.
  void restoreDomain() override {
    if (!a_narrowed) return;
    a_domain = a_initialDomain;
    a_narrowed = false;
    touched();
  }
  void commitDomain() override {
    if (!a_narrowed) return;
    a_initialDomain = a_domain;
    a_narrowed = false;
  }

  // Shows the current domain to the owner (an option list, for instance).
  virtual void publishDomain(T const& p_domain) = 0;
  // Shows the value to the owner.
  virtual void publishValue(Element const& p_value) = 0;

  // Asserts "a_status != k_Free".
  Element const& value() const {
    TW_ASSERT(a_status != k_Free);
    return a_value.value();
  }
  // Sets the value from outside (status k_Set).
  void set(Element const& p_value) {
    a_value.set(p_value);
    a_status = k_Set;
    touched();
  }
  // The value as a settable deduced value, for values computed from it.
  deducedVariable::s<Element> const& valueVariable() const { return a_value; }

  // The value that propagation may use: set from outside, or chosen when p_useChosen.
  std::optional<Element> known(bool p_useChosen) const {
    if (a_status == k_Set || (a_status == k_Chosen && p_useChosen)) return a_value.value();
    return std::nullopt;
  }

  T const& domain() const { return a_domain; }
  void setDomain(T const& p_domain) {
    a_domain = p_domain;
    domainNarrowed();
  }
  T const& initialDomain() const { return a_initialDomain; }
  void setInitialDomain(T const& p_domain) {
    a_initialDomain = p_domain;
    a_narrowed = true;
    touched();
  }

  // For the constraints, which narrow the current domain in place: the domain, and the note
  // that it lost values.
  T& narrowedDomain() { return a_domain; }
  void domainNarrowed() {
    a_narrowed = true;
    touched();
  }

 protected:
  deducedVariable::s<Element> a_value;
  T a_initialDomain;
  T a_domain;
  bool a_narrowed = false;  // a_domain may differ from a_initialDomain
};

}  // namespace discrete
}  // namespace constraint
