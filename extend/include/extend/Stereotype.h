#pragma once
// extend::Stereotype<T>: a named role that objects of class T can carry (for catalog
// components: "elbow", "tapping"...). Each stereotype is a process-wide object registered
// under its name for its whole life; the owners of T (extend::StereotypeOwner) keep pointers
// to it and call its hooks when it is given to or taken from an object.

#include <string>

#include "common/instance/indexed.h"

namespace extend {

template <class T>
class Stereotype : public instance::indexed<Stereotype<T>, std::wstring, 0, 0> {
  typedef instance::indexed<Stereotype<T>, std::wstring, 0, 0> Registry;

 public:
  ~Stereotype() override = default;

  std::wstring const& get_name() const { return a_name; }

  // Whether the object qualifies for the stereotype.
  virtual bool isSatisfiedBy(T const* p) const = 0;
  // Run after the stereotype was added to p (also when p had it already).
  virtual void onAdded(T* p) const { (void)p; }
  // Run after the stereotype was taken from p (also when p did not have it).
  virtual void onRemoved(T* p) const { (void)p; }

 protected:
  // Registers the stereotype; a taken name throws instance::indexed_duplicate_key.
  explicit Stereotype(std::wstring const& p_name) : Registry(p_name), a_name(p_name) {}

 private:
  std::wstring a_name;
};

}  // namespace extend
