#pragma once
// The host application: the active document, scripts, the command line's messages, the
// status bar and the version numbers.
//
// There is one application object per process (RhinoApp()). Its state belongs to the running
// pf::Host; without a started host, ActiveDoc() is null, RunScript refuses and Print only
// records.
#include <platform/on.h>

class CRhinoDoc;
class CWnd;
class CRhinoView;

// The application settings commands read: the colour of dynamic drawing and the ortho mode
// with its angle step (degrees). Set by `@setting tracking-color|ortho|ortho-angle`; a host
// starts with white tracking, ortho off and 90 degrees.
class CRhinoAppSettings {
 public:
  ON_Color TrackingColor() const { return a_trackingColor; }
  void SetTrackingColor(ON_Color p_color) { a_trackingColor = p_color; }
  bool OrthoMode() const { return a_ortho; }
  void SetOrthoMode(bool p_on) { a_ortho = p_on; }
  double OrthoAngle() const { return a_orthoAngle; }
  void SetOrthoAngle(double p_degrees) { a_orthoAngle = p_degrees; }
  // The pick radius in model units (plain names): a pick (`near` references, and the plug-ins'
  // scripted picks and points) takes nothing farther than this from it. 10 by default.
  double PickRadius() const { return a_pickRadius; }
  void SetPickRadius(double p_radius) { a_pickRadius = p_radius; }

 private:
  ON_Color a_trackingColor = ON_Color(255, 255, 255);
  bool a_ortho = false;
  double a_orthoAngle = 90.0;
  double a_pickRadius = 10.0;
};

class CRhinoApp {
 public:
  CRhinoApp(CRhinoApp const&) = delete;
  CRhinoApp& operator=(CRhinoApp const&) = delete;

  // The document commands work on; null when none.
  CRhinoDoc* ActiveDoc() const;

  // Runs script text synchronously, nested in the running command. Callers: a running
  // CRhinoScriptCommand or one of the host's own commands (and the event handlers they
  // trigger): the script is closed, when its tokens run out getters get Cancel; or any code
  // while no command runs: the script is typed, getters go on reading the input below it.
  // While another plug-in command runs, RunScript gives false and a note. False on a parse error
  // (unbalanced quote or "<"), an unknown command name (the rest of the text is dropped), or a
  // command ending with cancel, failure or an unknown result. Echo 1 records the script and the
  // nested commands' records; echo 0 only messages, dialogs and errors. A plug-in's menu
  // command that runs while a command waits for input (it typed "!" into the main window to
  // cancel it) posts the script: it runs typed once that command ended, and the call gives true.
  bool RunScript(const wchar_t* p_script, int p_echoMode = 1);

  // printf-style messages (%s %ls %d %i %u %x %c %g %f %e %%, widths and precisions): one
  // `print` record per line. In the wide form %s takes a wide string, %S and %hs narrow ones;
  // in the narrow form %s is narrow and %ls wide.
  void Print(const wchar_t* p_format, ...);
  void Print(const char* p_format, ...);

  // Status bar panes, recorded in the status log.
  void SetStatusBarMessagePane(const wchar_t* p_text);
  void SetStatusBarNumberPane(double p_number);
  void SetStatusBarDistancePane(double p_distance, bool p_showUnits = true);

  // Host versions (the program's --exe-version and --sdk-version; 5 and 201103035 by default).
  int ExeVersion() const;
  int SdkVersion() const;

  // The host main window (a top-level window that lives as long as the process).
  CWnd* MainWnd() const;

  // True while a command runs.
  bool InCommand() const;

  // The active view: "Top" until a page view of the active document is made active, and again
  // once that page closes. SetActiveView takes "Top" or a page of the active document; false
  // for any other view.
  CRhinoView* ActiveView() const;
  bool SetActiveView(CRhinoView* p_view);

  // The settings of the running host (a fresh host has the defaults).
  CRhinoAppSettings& AppSettings() const;

 private:
  CRhinoApp() = default;
  friend CRhinoApp& RhinoApp();
};

// The application object.
CRhinoApp& RhinoApp();
