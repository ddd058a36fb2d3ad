/*
 * Supplies the module's MFC application object as a static instance, with an empty message map.
 */
#include "extrafield/src/ExtrafieldApp.h"

BEGIN_MESSAGE_MAP(ExtrafieldApp, CWinApp)
END_MESSAGE_MAP()

ExtrafieldApp::ExtrafieldApp() : CWinApp(nullptr) {}

BOOL ExtrafieldApp::InitInstance() {
  CWinApp::InitInstance();
  return TRUE;
}

namespace {
ExtrafieldApp g_app;
}  // namespace
