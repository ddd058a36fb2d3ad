#pragma once
// tw::pipeline::Parameter<Option>: one choice of the pipeline picker (the nominal diameter, the
// pipe, elbow or tapping class) as a discrete variable of the picker's graph, bound to the
// command option that offers it. The parameter owns the option: propagated domains become the
// option's offered values, values the solver chooses become the option's selection.
//
// The domain is the option's offered values: a list of keys for tw::NdOption, the map from
// class name to class for a class option. A class parameter's value is the class; its graph
// element is the map entry (name, class).
//
// ParameterWithPostAssign<Option> runs a function of the value after every value it receives.

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "NdOption.h"
#include "OptionMapItem.h"
#include "common/core/TW_error.h"
#include "constraint/discrete/Graph.h"
#include "constraint/discrete/Variable.h"
#include "deducedVariable/DeducedVariable.h"
#include "nominalSize/Key.h"

namespace tw {
namespace pipeline {

namespace detail {

// What a parameter reads of its option and gives to it.
template <class Option>
struct OptionAccess;

template <>
struct OptionAccess<NdOption> {
  typedef NdOption::Domain Domain;
  typedef nominalSize::Key Value;
  typedef nominalSize::Key Element;

  static Element element(Value const& p) { return p; }
  static Value valueOf(Element const& p) { return p; }
  static Domain offered(NdOption const& p) { return p.domain(); }
  // The offered keys, the preferred ones first.
  static std::list<Element> candidates(NdOption const& p) { return p.preferedDomain(); }
  static void setDomain(NdOption& p_option, Domain const& p_domain) {
    p_option.setDomain(p_domain);
  }
  // The first offered entry equal to the key (the key also becomes the default diameter).
  static bool offers(NdOption const& p_option, Element const& p) {
    return std::find(p_option.domain().begin(), p_option.domain().end(), p) !=
           p_option.domain().end();
  }
  static void select(NdOption& p_option, Element const& p) {
    p_option.select(std::find(p_option.domain().begin(), p_option.domain().end(), p));
  }
};

template <class C>
struct OptionAccess<OptionMapItem<std::map<std::wstring, C*>>> {
  typedef OptionMapItem<std::map<std::wstring, C*>> Option;
  typedef std::map<std::wstring, C*> Domain;
  typedef C* Value;
  typedef std::pair<std::wstring, C*> Element;

  static Element element(Value p) { return Element(p ? p->id() : std::wstring(), p); }
  static Value valueOf(Element const& p) { return p.second; }
  static Domain offered(Option const& p) { return p.domain(); }
  // The domain's classes, the catalogue's preferred ones first.
  static std::list<Element> candidates(Option const& p) {
    std::list<Element> l_candidates;
    for (C* const l_class : p.orderedValues()) l_candidates.push_back(element(l_class));
    return l_candidates;
  }
  // An empty map raises the usage's EmptyDomain.
  static void setDomain(Option& p_option, Domain const& p_domain) { p_option.setDomain(p_domain); }
  static bool offers(Option const& p_option, Element const& p) {
    return p_option.domain().count(p.first) != 0;
  }
  // By name; the class becomes the catalogue's most preferred.
  static void select(Option& p_option, Element const& p) { p_option.select(p.first); }
};

}  // namespace detail

template <class Option>
class Parameter
    : public constraint::discrete::Variable<typename detail::OptionAccess<Option>::Domain> {
 public:
  typedef detail::OptionAccess<Option> Access;
  typedef typename Access::Domain Domain;
  typedef typename Access::Value Value;
  typedef constraint::discrete::Variable<Domain> Base;
  typedef typename Base::Element Element;

  // Takes the option (null: a parameter that offers nothing); the domains are copies of its
  // offered values. The variable starts free.
  Parameter(Option* p_option, bool p_driving)
      : Base(p_option ? Access::offered(*p_option) : Domain(), p_driving),
        a_option(p_option),
        a_cell([](Element const& p) { return Access::valueOf(p); }, this->valueVariable()) {}
  ~Parameter() override = default;

  Option* option() const { return a_option.get(); }
  // The value (the class for a class parameter); "a_status != k_Free" on a free one.
  Value current() const { return Access::valueOf(this->value()); }
  // The value as a deduced cell: what it last held (the default key, a null class at first).
  deducedVariable::v<Value> const& cell() const { return a_cell; }

  // The designer's choice, or a value taken from a picked end: set, propagated from this
  // parameter, the others solved again; then postAssign. The option's shown value is left to
  // the option. ConstraintViolation and Graph::AssignFailure go to the caller.
  void assign(Value const& p_value) {
    constraint::discrete::Graph* const l_graph = this->graph();
    TW_ASSERT(l_graph);
    Element const l_dbg = Access::element(p_value);
    this->set(l_dbg);
    l_graph->restoreAll();
    l_graph->assign(this, false);
    l_graph->solve();
    TW_ASSERT(l_dbg == this->value());
    postAssign();
  }

  // Candidates in the option's order of preference.
  boost::shared_ptr<constraint::discrete::ValueChooserHelper_Base> makeChooser() override {
    if (!a_option) return boost::make_shared<constraint::discrete::ValueChooserHelper<Domain>>();
    return boost::make_shared<constraint::discrete::ValueChooserHelper<Domain>>(
        Access::candidates(*a_option));
  }
  // A propagated domain becomes the option's offer. An empty one is refused before the option
  // sees it (Graph::AssignFailure), so that the solver tries its next candidate and the option
  // keeps what it offered.
  void publishDomain(Domain const& p_domain) override {
    if (!a_option) return;
    if (p_domain.empty()) throw constraint::discrete::Graph::AssignFailure();
    Access::setDomain(*a_option, p_domain);
  }
  // A chosen value becomes the option's selection, then postAssign. An option that no longer
  // offers it (a refused candidate left it an older domain) is given the current domain first.
  void publishValue(Element const& p_value) override {
    if (a_option) {
      if (!Access::offers(*a_option, p_value)) Access::setDomain(*a_option, this->domain());
      Access::select(*a_option, p_value);
    }
    postAssign();
  }
  // Runs after every value the parameter receives; nothing here.
  virtual void postAssign() {}

 private:
  struct Deleter {
    // Map options have the virtual destructor of their usage base; a diameter option, whose
    // destructor is not virtual, is always made as an NdOption itself.
    void operator()(Option* p) const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
      delete p;
#pragma GCC diagnostic pop
    }
  };
  std::unique_ptr<Option, Deleter> a_option;
  deducedVariable::d<Value> a_cell;
};

template <class Option>
class ParameterWithPostAssign : public Parameter<Option> {
 public:
  typedef typename Parameter<Option>::Value Value;
  typedef boost::function<void(Value)> PostAssign;

  ParameterWithPostAssign(Option* p_option, bool p_driving, PostAssign const& p_postAssign)
      : Parameter<Option>(p_option, p_driving), a_postAssign(p_postAssign) {}

  // The function with the current value (an empty one raises boost::bad_function_call).
  void postAssign() override { a_postAssign(this->current()); }

 private:
  PostAssign a_postAssign;
};

}  // namespace pipeline
}  // namespace tw
