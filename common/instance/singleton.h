#pragma once
// Single-instance classes.
//
// instance::singleton<T, N>: the instance pointer is held in a process-wide guard that every
// shared library reaches (T::a_SingletonGuard refers to it). With N = 1, Get_Instance() creates
// the instance on first use (with new; it lives until the process ends); with N = 0 an owner
// creates it and _Instance() is null while there is none.
//
// instance::singleton_rough<T>: the instance pointer is the plain static a_Instance, null until
// the instance is built.
//
// A second instance raises the assertion in its constructor; the first stays registered. A
// destroyed object that is not the registered instance leaves the record unchanged; destructors
// never throw.

#include "common/core/TW_error.h"
#include "common/instance/processWide.h"

#include <type_traits>

namespace instance {

template <class T, int N = 0>
class singleton {
  using _singleton = singleton<T, N>;

 public:
  struct _guard {
    T* a_instance = nullptr;
  };

  singleton() {
    TW_ASSERT(_Instance() == 0);
    Storage::get().a_instance = detail::derivedOf<T>(this);
  }
  virtual ~singleton() {
    detail::touch(a_SingletonGuard);
    if (Storage::destroyed()) return;
    if (this == (_singleton*)_Instance()) Storage::get().a_instance = nullptr;
  }
  singleton(singleton const&) = delete;
  singleton& operator=(singleton const&) = delete;

  // The registered instance, or null.
  static T* _Instance() { return Storage::destroyed() ? nullptr : Storage::get().a_instance; }

  // The instance, created on first use (N = 1 only).
  template <int P = N, class = std::enable_if_t<P == 1>>
  static T* Get_Instance() {
    if (T* l_instance = _Instance()) return l_instance;
    return new T;
  }

  static _guard& a_SingletonGuard;

 private:
  using Storage = detail::ProcessWide<_guard>;
};

template <class T, int N>
typename singleton<T, N>::_guard& singleton<T, N>::a_SingletonGuard =
    singleton<T, N>::Storage::get();

template <class T>
class singleton_rough {
  using _Type = singleton_rough<T>;

 public:
  singleton_rough() {
    TW_ASSERT(_Type::a_Instance == 0);
    a_Instance = detail::derivedOf<T>(this);
  }
  virtual ~singleton_rough() {
    if (a_Instance == detail::derivedOf<T>(this)) a_Instance = nullptr;
  }
  singleton_rough(singleton_rough const&) = delete;
  singleton_rough& operator=(singleton_rough const&) = delete;

  static T* a_Instance;
};

template <class T>
T* singleton_rough<T>::a_Instance = nullptr;

}  // namespace instance
