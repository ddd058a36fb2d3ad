#pragma once
// Associations of the intersection dispatch: the object stored in a class's table for one
// partner class, which casts both operands to their concrete classes and calls the pair routine
// of that ordered pair. R is false for the plain family (2-D) and true for the family that also
// reports each operand's remainders (3-D).

#include <list>

#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/type_traits/integral_constant.hpp>

#include "common/core/TW_error.h"

namespace on {
namespace intersection_ {

template <class I>
class Association {
 public:
  virtual ~Association() = default;
};

template <class I, class R>
class Association_B;

template <class I>
class Association_B<I, boost::false_type> : public Association<I> {
 public:
  virtual void compute(boost::shared_ptr<I>& p_result, boost::shared_ptr<I> const& p_first,
                       boost::shared_ptr<I> const& p_second) const = 0;
};

template <class I>
class Association_B<I, boost::true_type> : public Association<I> {
 public:
  typedef std::list<boost::shared_ptr<I>> Remainders;
  // The remainder lists are appended to, each with pieces of its own operand.
  virtual void compute(boost::shared_ptr<I>& p_result, boost::shared_ptr<I> const& p_first,
                       boost::shared_ptr<I> const& p_second, Remainders& p_firstRemainders,
                       Remainders& p_secondRemainders) const = 0;
};

// The association of the ordered pair (A, B). The pair routine is the overload of
// intersectPair for (A, B), found in the namespace of A and B.
template <class A, class B, bool R>
class C_Association_B;

template <class A, class B>
class C_Association_B<A, B, false>
    : public Association_B<typename A::Interface, boost::false_type> {
 public:
  typedef typename A::Interface I;
  void compute(boost::shared_ptr<I>& p_result, boost::shared_ptr<I> const& p_first,
               boost::shared_ptr<I> const& p_second) const override {
    boost::shared_ptr<A> const l1 = boost::dynamic_pointer_cast<A>(p_first);
    TW_ASSERT(l1);
    boost::shared_ptr<B> const l2 = boost::dynamic_pointer_cast<B>(p_second);
    TW_ASSERT(l2);
    p_result = intersectPair(l1, l2);
  }
};

template <class A, class B>
class C_Association_B<A, B, true> : public Association_B<typename A::Interface, boost::true_type> {
 public:
  typedef typename A::Interface I;
  typedef typename Association_B<I, boost::true_type>::Remainders Remainders;
  void compute(boost::shared_ptr<I>& p_result, boost::shared_ptr<I> const& p_first,
               boost::shared_ptr<I> const& p_second, Remainders& p_firstRemainders,
               Remainders& p_secondRemainders) const override {
    boost::shared_ptr<A> const l1 = boost::dynamic_pointer_cast<A>(p_first);
    TW_ASSERT(l1);
    boost::shared_ptr<B> const l2 = boost::dynamic_pointer_cast<B>(p_second);
    TW_ASSERT(l2);
    p_result = intersectPair(l1, l2, p_firstRemainders, p_secondRemainders);
  }
};

}  // namespace intersection_
}  // namespace on
