#pragma once
// The registration chain of the intersection dispatch: one helper per partner class B of the
// class A that owns the table; each inserts the association of (A, B) into A's table and hands
// on to the next. registerPairs<A, B...>() builds the chain on the stack and runs it once.

#include <memory>

#include "on/intersection/Association.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace intersection_ {

template <class A>
class Helper_B {
 public:
  explicit Helper_B(Helper_B const* p_next) : a_next(p_next) {}
  virtual ~Helper_B() = default;
  virtual void registerInto(C_ClassId<A>& p_classId) const = 0;

 protected:
  Helper_B const* a_next;
};

template <class A, class B>
class Helper : public Helper_B<A> {
 public:
  explicit Helper(Helper_B<A> const* p_next) : Helper_B<A>(p_next) {}
  void registerInto(C_ClassId<A>& p_classId) const override {
    constexpr bool l_withRemainders = A::Interface::WithRemainders;
    typedef Association_B<typename A::Interface, boost::integral_constant<bool, l_withRemainders>>
        Base;
    p_classId.insert(&B::a_ClassId,
                     std::unique_ptr<Base>(new C_Association_B<A, B, l_withRemainders>()));
    if (this->a_next) this->a_next->registerInto(p_classId);
  }
};

namespace detail {

template <class A, class... B>
struct HelperChain;

template <class A>
struct HelperChain<A> {
  Helper_B<A> const* head() const { return nullptr; }
};

template <class A, class B, class... Rest>
struct HelperChain<A, B, Rest...> {
  HelperChain<A, Rest...> a_rest;
  Helper<A, B> a_helper{a_rest.head()};
  Helper_B<A> const* head() const { return &a_helper; }
};

}  // namespace detail

template <class A, class... B>
void registerPairs() {
  detail::HelperChain<A, B...> const l_chain;
  if (Helper_B<A> const* l_head = l_chain.head()) l_head->registerInto(A::a_ClassId);
}

}  // namespace intersection_
}  // namespace on
