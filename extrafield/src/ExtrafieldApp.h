#pragma once
// The application object the UI framework needs in a library that creates windows: one static
// object, with no application name, in the plug-in's own module state.
#include <platform/ui/app.h>

class ExtrafieldApp : public CWinApp {
 public:
  ExtrafieldApp();
  // The base's start, then TRUE whatever it answered.
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
