/*
 * Provides runtime class information for CObject types: AFX_CLASSINIT objects add classes to one
 * list, FromName searches it by name, and IsKindOf walks from an object's class through its bases.
 */
#include <platform/ui/object.h>

#include <cstring>
#include <vector>

namespace {
// Built on first use, so an AFX_CLASSINIT in another source file can register during static
// initialization, whatever order the files are initialized in.
std::vector<CRuntimeClass*>& registered() {
  // Never destroyed: windows and fonts may be released by static objects at exit.
  static auto* l_classes = new std::vector<CRuntimeClass*>();
  return *l_classes;
}
}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr,
                                             &CObject::_GetBaseClass};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
CObject::~CObject() = default;

BOOL CObject::IsKindOf(const CRuntimeClass* p_class) const {
  return GetRuntimeClass()->IsDerivedFrom(p_class);
}

CObject* CRuntimeClass::CreateObject() { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// A class counts as derived from itself, and a null base gives FALSE because the walk stops before
// comparing null.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* p_base) const {
  for (const CRuntimeClass* l_class = this; l_class;
       l_class = l_class->m_pfnGetBaseClass ? l_class->m_pfnGetBaseClass() : nullptr)
    if (l_class == p_base) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR p_className) {
  if (!p_className) return nullptr;
  for (CRuntimeClass* l_class : registered())
    if (std::strcmp(l_class->m_lpszClassName, p_className) == 0) return l_class;
  return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* p_class) { registered().push_back(p_class); }
