#pragma once
// tw::PipingObjectIt<UD>: the walk over the objects of a document that carry piping user data
// of class UD (PipingElementUD: any element; PipeUD, ElbowUD, ComponentUD), with that data.
// Flags: 1 selected objects only, 2 visible objects only; a layer index keeps that layer only.
//
//   for (tw::PipingObjectIt<tw::PipeUD> l_it(2); l_it.get_object(); l_it.next())
//     use(l_it.get_ud());

#include <boost/optional.hpp>

#include "ObjectIterator.h"
#include "common/core/TW_error.h"

namespace tw {

template <class UD>
class PipingObjectIt : public ObjectIterator {
 public:
  typedef boost::function<bool(UD const*)> Predicate;

  explicit PipingObjectIt(int p_flags = 0, boost::optional<int> p_layer = boost::none)
      : ObjectIterator(3), a_impl(new Impl), a_udPredicate(TruePredicate<UD const*>()) {
    applyFlags(p_flags, p_layer);
  }
  // Over the document.
  PipingObjectIt(CRhinoDoc& p_doc, int p_flags)
      : ObjectIterator(p_doc), a_impl(new Impl), a_udPredicate(TruePredicate<UD const*>()) {
    applyFlags(p_flags, boost::none);
  }

  void first() override {
    a_walk->a_started = true;
    a_walk->a_current = a_walk->a_host->First();
    a_impl->a_ud = UD::Get(a_walk->a_current);
    if (!isAccepted() && a_walk->a_current) next();
  }
  void next() override {
    if (!a_walk->a_started) start();
    do {
      a_walk->a_current = a_walk->a_host->Next();
      a_impl->a_ud = UD::Get(a_walk->a_current);
    } while (a_walk->a_current && !isAccepted());
  }

  // The current data (starts the walk); assertion "a_impl->a_ud" at the end.
  UD* get_ud() {
    start();
    // clang-format off
    TW_ASSERT(a_impl->a_ud);
    // clang-format on
    return a_impl->a_ud;
  }
  void set_predicate(Predicate p_predicate) { a_udPredicate = std::move(p_predicate); }

 private:
  struct Impl {
    UD* a_ud = nullptr;
  };

  void applyFlags(int p_flags, boost::optional<int> const& p_layer) {
    if (p_flags & 1) get_hostIterator().EnableSelectedFilter(true, false);
    if (p_flags & 2) get_hostIterator().EnableVisibleFilter(true);
    if (p_layer) get_hostIterator().SetLayerFilter(*p_layer);
  }
  bool isAccepted() const {
    return a_walk->a_current && accepted(a_walk->a_current) && a_impl->a_ud &&
           a_udPredicate(a_impl->a_ud);
  }

  std::unique_ptr<Impl> a_impl;
  Predicate a_udPredicate;
};

}  // namespace tw
