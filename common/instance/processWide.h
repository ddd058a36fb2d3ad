#pragma once
// instance::detail::ProcessWide<T>: one object of type T for the whole process, created on first
// use and destroyed when the program (or the library that created it) ends.
//
// The storage is a function-local static of an inline template with default visibility, so
// every shared library that uses ProcessWide<T> for one T reaches the same object. After its
// destruction `destroyed()` is true and stays true: destructors of registered objects that run
// later test it and leave the storage alone.

namespace instance {
namespace detail {

template <class T>
class ProcessWide {
 public:
  static T& get() {
    static Holder l_holder;
    return l_holder.a_value;
  }
  static bool destroyed() { return flag(); }

 private:
  struct Holder {
    T a_value{};
    ~Holder() { flag() = true; }
  };
  static bool& flag() {
    static bool l_destroyed = false;
    return l_destroyed;
  }
};

// The derived object of a base subobject, also while the derived object is being built or
// destroyed (its dynamic type is then the base; the address is what the registries need).
template <class Derived, class Base>
#if defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
inline Derived*
derivedOf(Base* p) {
  return static_cast<Derived*>(p);
}

// Binds a reference without doing anything with it.
template <class T>
inline void touch(T const&) {}

}  // namespace detail
}  // namespace instance
