/*
 * Tracks the current module state, from which AfxGetApp takes its CWinApp; AfxSetModuleState
 * returns the previous state for later restoring, and null selects the application's state.
 */
#include <platform/ui/module.h>

namespace {
AFX_MODULE_STATE g_appState{"application"};
AFX_MODULE_STATE* g_current = &g_appState;
}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() { return g_current; }
AFX_MODULE_STATE* AfxGetAppModuleState() { return &g_appState; }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* p_state) {
  AFX_MODULE_STATE* l_previous = g_current;
  g_current = p_state ? p_state : &g_appState;
  return l_previous;
}

CWinApp* AfxGetApp() { return g_current->m_pCurrentWinApp; }
