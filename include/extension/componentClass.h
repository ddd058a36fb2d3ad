#pragma once
// tw::extension::componentClass<C, Base>: a piping class (an elbow or a tapping class) whose
// items are catalogue components of one family. Besides Base's own registration, the class is
// registered under the family name in a registry of its own; the components are handed to it
// by the family's stereotype.

#include <cstddef>
#include <string>

#include "common/instance/indexed.h"

namespace component {
class Component;
}

namespace tw {
namespace extension {

template <class C, class Base>
class componentClass : public Base,
                       public instance::indexed<componentClass<C, Base>, std::wstring> {
 public:
  typedef instance::indexed<componentClass<C, Base>, std::wstring> FamilyRegistry;
  using Base::id;

  // The family's class, registered under the family name (instance::indexed_duplicate_key when
  // it is taken).
  componentClass(std::wstring const& p_id, std::wstring const& p_familyName)
      : Base(p_id), FamilyRegistry(p_familyName) {}
  ~componentClass() override = default;

  virtual void addComponent(::component::Component* p) = 0;
  virtual bool hasComponents() const = 0;
  // The number of entries erased.
  virtual std::size_t removeComponent(::component::Component const* p) = 0;

  std::wstring const& familyName() const { return FamilyRegistry::id(); }
};

}  // namespace extension
}  // namespace tw
