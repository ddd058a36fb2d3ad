/*
 * Gives classes derived from CObject a run-time description: name, size, factory and a link to the
 * base. The DECLARE macros add the static record and the GetRuntimeClass override to a class, and
 * the matching IMPLEMENT macros define them. The links run from class to base and stop at CObject,
 * whose _GetBaseClass returns null. Only the DYNCREATE pair also supplies a factory and registers
 * the class by name during static initialisation.
 */
#pragma once
// CObject and run-time classes, with dynamic creation by class name.
#include <platform/win32/window.h>

using LPCSTR = const char*;
using LPCTSTR = const wchar_t*;
using LPTSTR = wchar_t*;
#ifndef PASCAL
#define PASCAL
#endif

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* (*m_pfnGetBaseClass)();

  // A new object of the class; null when the class is not dynamically creatable.
  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* p_base) const;
  // A class registered for dynamic creation, by name; null when none.
  static CRuntimeClass* PASCAL FromName(LPCSTR p_className);
};

// Registers a run-time class by name (done by IMPLEMENT_DYNCREATE).
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* p_class);
};

class CObject {
 public:
  static const CRuntimeClass classCObject;
  static CRuntimeClass* PASCAL _GetBaseClass() { return nullptr; }
  // Virtual, so a call through a base pointer gives the object's own class; a class without the
  // macros reports its nearest base that has them.
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  BOOL IsKindOf(const CRuntimeClass* p_class) const;

 protected:
  CObject() = default;
  CObject(CObject const&) = default;
  CObject& operator=(CObject const&) = default;
};

// The record is a const object and the cast only fits the pointer type, so never write through the
// result.
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

// Leaves the access public for whatever follows it in the class.
#define DECLARE_DYNAMIC(class_name)             \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  static CRuntimeClass* PASCAL _GetBaseClass(); \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* PASCAL CreateObject();

// Defines static members, so use it in one source file per class.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                   \
  CRuntimeClass* PASCAL class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); } \
  const CRuntimeClass class_name::class##class_name = {                                        \
      #class_name, sizeof(class class_name), wSchema, pfnNew, &class_name::_GetBaseClass};     \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor, since the factory calls new without arguments.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }                 \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
  static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));
