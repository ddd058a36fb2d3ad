#pragma once
// Application objects. A library that creates windows holds one static CWinApp; constructing it
// makes it the application of the library's module state (the default argument is evaluated in
// the constructing library). The host calls InitInstance of the applications a plug-in library
// made, once, after the library is loaded and before the plug-in's load callback; FALSE refuses
// the plug-in.
#include <platform/ui/cmdtarget.h>
#include <platform/ui/module.h>

#include <vector>

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const wchar_t* p_appName = nullptr,
                   AFX_MODULE_STATE* p_state = AfxGetStaticModuleState());
  // Leaves its module state and the list of applications.
  ~CWinApp() override;
  CWinApp(CWinApp const&) = delete;
  CWinApp& operator=(CWinApp const&) = delete;

  // TRUE here.
  virtual BOOL InitInstance();

  // The module state the application belongs to.
  AFX_MODULE_STATE* ModuleState() const { return a_state; }

  // The application name given at construction (null when none).
  const wchar_t* m_pszAppName;

  DECLARE_MESSAGE_MAP()

 private:
  AFX_MODULE_STATE* a_state;
};

namespace pf {
namespace ui {

// The live application objects, in construction order.
std::vector<CWinApp*> applications();

}  // namespace ui
}  // namespace pf
