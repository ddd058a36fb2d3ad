#pragma once
// Process-wide state of the host application: registries, the command stack, the session, the
// run's outcome, the active document and the settings of the host's parts. Never destroyed, so
// static objects of plug-ins may unregister at any time.
#include <platform/host/app.h>
#include <platform/host/pfhost.h>
#include <platform/session/session.h>

#include <string>
#include <vector>

class CRhinoCommand;
class CRhinoPlugIn;
class CRhinoDoc;
class CRhinoGetObject;
class CRhinoView;
class CRhinoProfileContext;
struct HMENU__;
class CWnd;

namespace pf {

struct HostState {
  static HostState& get();

  struct CommandEntry {
    CRhinoCommand* command;
    std::string library;
  };
  struct PlugInEntry {
    CRhinoPlugIn* plugIn;
    std::string library;
  };
  std::vector<CommandEntry> commands;
  std::vector<PlugInEntry> plugIns;           // registered plug-in objects
  std::vector<CRhinoPlugIn*> loaded;          // accepted plug-ins, in load order
  std::vector<std::string> refusedLibraries;  // paths of the plug-ins refused by this host
  std::string loadingLibrary;                 // the library whose static objects are being built
  struct MenuEntry {
    CRhinoPlugIn* plugIn;
    HMENU__* menu;
  };
  std::vector<MenuEntry> plugInMenus;  // inserted plug-in menus, in insertion order
  bool menuCommand = false;            // a plug-in's menu command runs ("@menu")
  bool cancelRequested = false;        // "!" typed into the main window while a command runs
  struct PostedScript {
    std::wstring text;
    int echo;
  };
  std::vector<PostedScript> postedScripts;  // to run typed once the running command ended

  std::vector<CRhinoCommand*> commandStack;
  std::vector<bool> commandScripted;  // per entry of commandStack: run in its "-" form
  // Why the script's input ended the running scripted command (an option it does not offer, a
  // token that starts the next command): its getters then give cancel without reading, and it
  // fails. Empty while none did.
  std::string inputEnded;
  // The input ended the command at a token that starts the next command: the rest of that line
  // is the next command's.
  bool inputEndedAtCommand = false;
  Session* session = nullptr;
  bool drawLogKept = true;  // a file was named for the draw log (HostOptions::drawLog)
  // The session when the draw log is kept: draw calls format their lines only then.
  Session* drawLog() const { return drawLogKept ? session : nullptr; }
  CRhinoProfileContext* profile = nullptr;
  int exeVersion = 5;
  int sdkVersion = 201103035;
  bool running = false;  // a host is started

  int exitCode = 0;            // the highest of 1 to 5 that applies
  bool commandFailed = false;  // a top-level command failed or ran out of input: 6
  bool stop = false;           // a script error ends the run
  std::string lastRefusal;     // "FILE:LINE: refused 'TOKEN'" of the last refused token
  std::vector<std::string> errors;
  std::vector<CommandOutcome> outcomes;

  Host* host = nullptr;  // the host of Host::current()
  CRhinoDoc* activeDocument = nullptr;
  unsigned int nextDocumentSerial = 1;
  bool drawingEnabled = true;        // CRhinoView::EnableDrawing
  CRhinoView* activeView = nullptr;  // a page view made active; null: "Top"
  unsigned long long saveFault = 0;  // "@fault save-write N": the next save's failing call
  // "@fault file-step N" or "@fault file-kill N": the step of the next command that fails or
  // kills (0: none), whether it kills, whether that command runs, and its steps so far.
  unsigned long long fileFault = 0;
  bool fileFaultKills = false;
  bool fileFaultRunning = false;
  unsigned long long fileSteps = 0;
  CRhinoAppSettings appSettings;  // "@setting ...", reset when a host starts
  // CRhinoDoc::InGetObject: the object getters running, innermost last.
  std::vector<CRhinoGetObject*> runningGetObjects;

  void raiseExit(int p_code) {
    if (p_code > exitCode) exitCode = p_code;
  }
  // The exit code of the run so far: the highest of 1 to 5, else 6 when a command failed.
  int runExitCode() const { return exitCode ? exitCode : commandFailed ? 6 : 0; }
  // A line on stderr, kept with the run's errors.
  void errorLine(std::string const& p_line);
  // A script error: the stderr line and exit code 2.
  void scriptError(std::string const& p_where, std::string const& p_message);
  // A top-level command of a script file that failed: the stderr line; the run goes on.
  void failedCommand(std::string const& p_where, std::string const& p_message);
  // Records a transcript line when a session exists.
  void record(std::string const& p_line, Session::RecordKind p_kind = Session::RecordKind::Flow);
  // A message record that also gives the reason of a command failing after it.
  void message(std::string const& p_line, std::string const& p_reason);
  // `note "TEXT"`, the text being the reason.
  void note(std::string const& p_text);
  // Whether the innermost running command runs in its "-" form.
  bool scriptedCommand() const { return !commandScripted.empty() && commandScripted.back(); }
};

// A message record of the transcript.
inline void recordMessage(std::string const& p_line) {
  HostState::get().record(p_line, Session::RecordKind::Message);
}
// A note line of the transcript.
inline void note(std::string const& p_text) { HostState::get().note(p_text); }

// The host main window (main_window.cpp).
CWnd* mainWindow();
// Runs the scripts posted while a command ran, typed, in the order posted (shell_directives.cpp).
void runPostedScripts();

// Runs a command through the command loop: the undo record, OnBeginCommand, RunCommand,
// OnEndCommand, the record closed. p_scripted: the "-" form.
int runCommandLoop(CRhinoCommand& p_command, bool p_scripted);

// The object-properties panel (panel.cpp): the "@panel" directive, the update after a top-level
// item, and the closing of its pages before the plug-ins unload.
void panelDirective(std::vector<std::wstring> const& p_words, std::string const& p_where);
void updatePanel();
void closePanel();

}  // namespace pf
