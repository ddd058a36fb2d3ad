#pragma once
// The registry of one concrete domain class: its tables map each partner class (by the address
// of the partner's class id) to the association that intersects the pair. Tables are filled once
// when geomkit loads and never change afterwards. Class ids are compared by identity.

#include <map>
#include <memory>
#include <string>

#include <boost/type_traits/integral_constant.hpp>

#include "common/core/TW_error.h"
#include "on/intersection/Association.h"
#include "on/intersection/Intersectable.h"

namespace on {
namespace intersection_ {

template <class I>
class ClassId {
 public:
  typedef Association_B<I, boost::false_type> Plain;
  typedef Association_B<I, boost::true_type> WithRemainders;

  explicit ClassId(wchar_t const* p_name) : a_name(p_name) {}
  ClassId(ClassId const&) = delete;
  ClassId& operator=(ClassId const&) = delete;
  virtual ~ClassId() = default;

  // The class's name, for diagnostics.
  std::wstring const& name() const { return a_name; }

  // Whether the table that the family's dispatch uses holds the partner: the plain table in the
  // 2-D family, the table with remainders in the 3-D family.
  bool knows(ClassId const* p_partner) const {
    return I::WithRemainders ? a_withRemainders.count(p_partner) != 0
                             : a_plain.count(p_partner) != 0;
  }

  Plain const& plain(ClassId const* p_partner) const {
    auto const l_it = a_plain.find(p_partner);
    bool const l_status = l_it != a_plain.end();
    TW_ASSERT(l_status);
    return *l_it->second;
  }

  WithRemainders const& withRemainders(ClassId const* p_partner) const {
    auto const l_it = a_withRemainders.find(p_partner);
    bool const l_status = l_it != a_withRemainders.end();
    TW_ASSERT(l_status);
    return *l_it->second;
  }

  // An existing entry is kept and the new one dropped.
  void insert(ClassId const* p_partner, std::unique_ptr<Plain> p_association) {
    a_plain.emplace(p_partner, std::move(p_association));
  }
  void insert(ClassId const* p_partner, std::unique_ptr<WithRemainders> p_association) {
    a_withRemainders.emplace(p_partner, std::move(p_association));
  }

 private:
  std::wstring a_name;
  std::map<ClassId const*, std::unique_ptr<Plain>> a_plain;
  std::map<ClassId const*, std::unique_ptr<WithRemainders>> a_withRemainders;
};

// The class id of the concrete class A (its static member a_ClassId).
template <class A>
class C_ClassId : public ClassId<typename A::Interface> {
 public:
  explicit C_ClassId(wchar_t const* p_name) : ClassId<typename A::Interface>(p_name) {}
};

}  // namespace intersection_
}  // namespace on
