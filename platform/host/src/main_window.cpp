// The host's main window: a top-level window that lives as long as the process. Typing "!"
// into it (WM_CHAR 33) while a command runs cancels the command waiting for input: its getter
// reads a cancel before the next token.
#include "host_state.h"

#include <platform/host/app.h>
#include <platform/ui/wnd.h>

namespace pf {

namespace {

class MainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) override {
    if (p_message == WM_CHAR && p_wParam == 33) {
      HostState& l_state = HostState::get();
      if (!l_state.commandStack.empty()) l_state.cancelRequested = true;
      return 0;
    }
    return CWnd::WindowProc(p_message, p_wParam, p_lParam);
  }
};

}  // namespace

CWnd* mainWindow() {
  static CWnd* s_main = [] {
    auto* l_main = new MainWindow;
    RECT const l_rect{0, 0, 1000, 800};
    l_main->CreateEx(0, L"#32770", L"twhost", WS_VISIBLE, l_rect, nullptr, 0);
    return l_main;
  }();
  return s_main;
}

}  // namespace pf

CWnd* CRhinoApp::MainWnd() const { return pf::mainWindow(); }
