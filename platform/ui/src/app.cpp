/*
 * Keeps the process-wide list of live application objects. Constructing a CWinApp enters it in the
 * list and makes it its module's current application, destroying it takes it out again, and
 * applications() hands out a copy of the list.
 */
#include <platform/ui/app.h>

#include <algorithm>

namespace {
std::vector<CWinApp*>& registry() {
  static std::vector<CWinApp*> l_apps;
  return l_apps;
}
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const wchar_t* p_appName, AFX_MODULE_STATE* p_state)
    : m_pszAppName(p_appName), a_state(p_state ? p_state : AfxGetAppModuleState()) {
  a_state->m_pCurrentWinApp = this;
  registry().push_back(this);
}

CWinApp::~CWinApp() {
  // Another application of the same module may have taken the slot since, and its entry must stay.
  if (a_state->m_pCurrentWinApp == this) a_state->m_pCurrentWinApp = nullptr;
  auto& l_apps = registry();
  l_apps.erase(std::remove(l_apps.begin(), l_apps.end(), this), l_apps.end());
}

BOOL CWinApp::InitInstance() { return TRUE; }

namespace pf {
namespace ui {
std::vector<CWinApp*> applications() { return registry(); }
}  // namespace ui
}  // namespace pf
