// The application object the UI framework needs in the plug-in's module: one static object,
// with no application name, built before the plug-in object.
#include <platform/ui/app.h>

namespace tw {

class TubewrightApp : public CWinApp {
 public:
  TubewrightApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override {
    AfxEnableControlContainer();
    CWinApp::InitInstance();
    return TRUE;
  }
};

namespace {
TubewrightApp g_app;
}  // namespace

}  // namespace tw
