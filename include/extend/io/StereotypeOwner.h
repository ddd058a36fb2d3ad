#pragma once
// extend::io::StereotypeOwner<T>: the stereotype names that a stored record of a T carries,
// the identifiers of registered extend::Stereotype<T> objects.

#include <set>
#include <string>

#include "extend/StereotypeOwner.h"

namespace extend {
namespace io {

template <class T>
class StereotypeOwner {
 public:
  typedef std::set<std::wstring> Names;

  StereotypeOwner() = default;
  // The names of the owner's stereotypes.
  explicit StereotypeOwner(::extend::StereotypeOwner<T> const& p) {
    for (auto const* l_stereotype : p.get_stereotypes())
      a_stereotypeNames.insert(l_stereotype->get_name());
  }
  StereotypeOwner(StereotypeOwner const&) = default;
  StereotypeOwner& operator=(StereotypeOwner const&) = default;
  virtual ~StereotypeOwner() = default;

  // Same names as the owner's stereotypes.
  bool sameStereotypes(::extend::StereotypeOwner<T> const& p) const {
    return StereotypeOwner(p).a_stereotypeNames == a_stereotypeNames;
  }

  Names a_stereotypeNames;
};

}  // namespace io
}  // namespace extend
