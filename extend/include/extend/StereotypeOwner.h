#pragma once
// extend::StereotypeOwner<T>: the set of stereotypes an object of class T (derived from this
// owner) carries. The stereotypes are not owned; the owner runs their hooks with the object
// when one is added or removed. The class T must empty the set (clear_stereotypes) before
// the owner part is destroyed, while it is still a T.
//
// Binary form: the count (the host's size value), then the name of each stereotype in set
// order.

#include <set>
#include <string>

#include "common/core/TW_error.h"
#include "common/io/BinaryArchive.h"
#include "common/io/stl_containers.h"
#include "component/traceCheck.h"
#include "extend/Stereotype.h"

namespace extend {

template <class T>
class StereotypeOwner {
 public:
  typedef Stereotype<T> StereotypeType;
  typedef std::set<StereotypeType const*> Stereotypes;

  // Replaces the set by a copy of the other one; no hook runs.
  StereotypeOwner& operator=(StereotypeOwner const& p) {
    a_stereotypes = p.a_stereotypes;
    return *this;
  }
  // A set left non-empty is traced as the failed check "a_stereotypes.empty()" and dropped
  // without its hooks: the object is no longer a T.
  virtual ~StereotypeOwner() { TW_TRACE_CHECK(a_stereotypes.empty()); }

  // Inserts the stereotype (once), then runs its onAdded hook with the object, also when it
  // was there already. An owner that is not a T is the assertion "l".
  void add_stereotype(StereotypeType const* p) {
    a_stereotypes.insert(p);
    T* const l = dynamic_cast<T*>(this);
    TW_ASSERT(l);
    p->onAdded(l);
  }
  // Erases the stereotype, then runs its onRemoved hook, also when it was not there.
  void remove_stereotype(StereotypeType const* p) {
    a_stereotypes.erase(p);
    p->onRemoved(dynamic_cast<T*>(this));
  }
  bool owns_stereotype(StereotypeType const* p) const {
    return a_stereotypes.find(p) != a_stereotypes.end();
  }
  Stereotypes const& get_stereotypes() const { return a_stereotypes; }
  // Runs the onRemoved hook of every stereotype in set order, then empties the set.
  void clear_stereotypes() {
    for (StereotypeType const* l_stereotype : a_stereotypes)
      l_stereotype->onRemoved(dynamic_cast<T*>(this));
    a_stereotypes.clear();
  }

  // Fills an empty set ("p.empty()") from the binary form without running hooks; an unknown
  // name throws instance::detail::indexed_lookup_failure and keeps the stereotypes read before.
  virtual void read(io::ReadBinaryArchive& p_in) {
    io::readContainer(p_in, a_stereotypes, [](io::ReadBinaryArchive& p) {
      std::wstring l_name;
      p.read(l_name);
      return StereotypeType::Get_Instance(l_name);
    });
  }
  virtual void write(io::WriteBinaryArchive& p_out) const {
    io::writeContainer(p_out, a_stereotypes,
                       [](io::WriteBinaryArchive& p, StereotypeType const* p_stereotype) {
                         p.write(p_stereotype->get_name());
                       });
  }

 protected:
  StereotypeOwner() = default;
  // Adds each stereotype of the other owner, running its hook for this object: the object
  // must already be a T then (a base being built is not, and fails "l").
  StereotypeOwner(StereotypeOwner const& p) {
    for (StereotypeType const* l_stereotype : p.a_stereotypes) add_stereotype(l_stereotype);
  }

 private:
  Stereotypes a_stereotypes;
};

}  // namespace extend
