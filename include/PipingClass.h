#pragma once
// pipingStandard::PipingClass<C, Tag>: what pipe classes and elbow classes share, so that the
// command options can offer them from one catalogue (Tag: the catalogue's key rule).

#include "nominalSize/Key.h"

namespace pipingStandard {

template <class C, class Tag>
class PipingClass {
 public:
  virtual ~PipingClass() = default;
  // Whether the class has an item (a pipe, a curved pipe, a component) for the size.
  virtual bool has(nominalSize::Key const& p_key) const = 0;
};

}  // namespace pipingStandard
