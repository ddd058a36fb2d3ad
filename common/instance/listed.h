#pragma once
// instance::listed<T>: every live object of class T (derived from this template), in creation
// order, in one process-wide list. The list owns nothing.

#include <list>

#include <boost/noncopyable.hpp>

#include "common/instance/processWide.h"

namespace instance {

template <class T>
class listed : private boost::noncopyable {
 public:
  using List = std::list<T*>;

  listed() { Storage::get().push_back(detail::derivedOf<T>(this)); }
  virtual ~listed() {
    if (!Storage::destroyed()) Storage::get().remove(detail::derivedOf<T>(this));
  }

  static List const& Get_Instances() { return Storage::get(); }

 private:
  using Storage = detail::ProcessWide<List>;
};

}  // namespace instance
