#pragma once
// The intersection dispatch. `intersect` (2-D) and `Intersection` (3-D) look the pair of
// concrete classes up in the class ids' tables: first the first operand's table, then the
// second's with the operands (and, in 3-D, the remainder lists) exchanged. A pair that neither
// class registers fails the assertion "l_classId2->knows (l_classId1)", after a trace line
// naming both classes; it never yields a silent empty result.
// A result may be one of the operands itself, not a copy.

#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "common/core/TW_error.h"
#include "common/core/TraceHook.h"
#include "on/domain2d/Domain.h"
#include "on/domain3d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace intersection_ {

namespace detail {

// The trace line of a pair that neither class registers.
template <class I>
void traceUnknownPair(ClassId<I> const* p_classId1, ClassId<I> const* p_classId2) {
  TW_error::traceLine(L"No intersection is registered for " + p_classId1->name() + L" with " +
                      p_classId2->name() + L".");
}

}  // namespace detail

// The intersection of two 2-D domains: null when they do not meet.
inline domain2d::DomainPtr intersect(domain2d::DomainPtr const& p_first,
                                     domain2d::DomainPtr const& p_second) {
  TW_ASSERT(p_first && p_second);
  domain2d::Intersectable::ClassIdType const* const l_classId1 = p_first->get_ClassId();
  domain2d::Intersectable::ClassIdType const* const l_classId2 = p_second->get_ClassId();
  domain2d::DomainPtr l_result;
  if (l_classId1->knows(l_classId2)) {
    l_classId1->plain(l_classId2).compute(l_result, p_first, p_second);
  } else {
    if (!l_classId2->knows(l_classId1)) detail::traceUnknownPair(l_classId1, l_classId2);
    // clang-format off
    TW_ASSERT(l_classId2->knows (l_classId1));
    // clang-format on
    l_classId2->plain(l_classId1).compute(l_result, p_second, p_first);
  }
  return l_result;
}

// The intersection of two 3-D domains with each operand's remainders.
class Intersection {
 public:
  Intersection(domain3d::DomainPtr const& p_first, domain3d::DomainPtr const& p_second) {
    TW_ASSERT(p_first && p_second);
    domain3d::Intersectable::ClassIdType const* const l_classId1 = p_first->get_ClassId();
    domain3d::Intersectable::ClassIdType const* const l_classId2 = p_second->get_ClassId();
    if (l_classId1->knows(l_classId2)) {
      l_classId1->withRemainders(l_classId2)
          .compute(a_intersection, p_first, p_second, a_firstRemainders, a_secondRemainders);
    } else {
      if (!l_classId2->knows(l_classId1)) detail::traceUnknownPair(l_classId1, l_classId2);
      // clang-format off
      TW_ASSERT(l_classId2->knows (l_classId1));
      // clang-format on
      l_classId2->withRemainders(l_classId1)
          .compute(a_intersection, p_second, p_first, a_secondRemainders, a_firstRemainders);
    }
  }

  // Null when the domains do not meet.
  domain3d::DomainPtr const& get_intersection() const { return a_intersection; }
  // The pieces of the first operand outside the intersection.
  domain3d::Remainders const& get_firstRemainders() const { return a_firstRemainders; }
  // The pieces of the second operand outside the intersection.
  domain3d::Remainders const& get_secondRemainders() const { return a_secondRemainders; }

 private:
  domain3d::DomainPtr a_intersection;
  domain3d::Remainders a_firstRemainders;
  domain3d::Remainders a_secondRemainders;
};

}  // namespace intersection_
}  // namespace on
