#pragma once
// Module state: which library's resources and application object the framework looks at.
// Dialog resources are registered process-wide (pf::ui::registerDialogResource), so switching
// the state only records which module is current; the switch is scoped, as AFX_MANAGE_STATE
// makes it.
class CWinApp;

struct AFX_MODULE_STATE {
  const char* m_name;
  // The application object of the module (null when it has none).
  CWinApp* m_pCurrentWinApp = nullptr;
  // AfxEnableControlContainer was called in the module (headless, nothing else changes).
  bool m_bControlContainer = false;
};

// The current state (the application's when nothing switched it).
AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes a state current; returns the previous one.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* p_state);
// The application object of the current state.
CWinApp* AfxGetApp();

// The state of the calling library: one per shared library or program (the function is hidden,
// so every library that calls it has its own copy).
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE l_state{"module"};
  return &l_state;
}

// Enables ActiveX control containment for the calling library: only noted in its state.
__attribute__((visibility("hidden"))) inline void AfxEnableControlContainer() {
  AfxGetStaticModuleState()->m_bControlContainer = true;
}

class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* p_state)
      : a_previous(AfxSetModuleState(p_state)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(a_previous); }
  AFX_MAINTAIN_STATE2(AFX_MAINTAIN_STATE2 const&) = delete;
  AFX_MAINTAIN_STATE2& operator=(AFX_MAINTAIN_STATE2 const&) = delete;

 private:
  AFX_MODULE_STATE* a_previous;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)
