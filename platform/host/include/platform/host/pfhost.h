#pragma once
// The headless host program as a library: start, run scripts, shut down.
//
//   pf::Host host;
//   pf::HostOptions options;
//   options.plugins = {"lib/pf_probe.so"};
//   host.start(options);
//   pf::RunResult r = host.run("-PF_Points 1,2,3 _Enter\n", "test.tws");
//   host.shutdown();
//
// One host at a time per process (Host::current()). Start: read the profile; load each
// plug-in (dlopen, export checks, OnLoadPlugIn, LoadProfile of the plug-in and its commands);
// a new document (OnNewDocument). Shutdown: OnCloseDocument, the document and its journal
// destroyed; per plug-in in reverse load order SaveProfile of its commands and itself,
// OnUnloadPlugIn, dlclose; the profile written.
#include <platform/session/session.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoProfileContext;

namespace pf {

struct HostOptions {
  std::vector<std::string> plugins;  // paths, in load order
  std::string open;                  // first document (empty: a new one)
  std::string answers;               // preloaded answers file
  std::string home;                  // default: $TWHOST_HOME or ./twhost-home
  std::string profile;               // default: HOME/profile.txt
  std::string registry;              // default: HOME/registry.txt
  std::string transcript;            // file; empty: the transcript stays in memory
  bool transcriptToStdout = false;   // also write records to stdout as they come
  std::uint64_t seed = 0;
  bool strict = true;
  int exeVersion = 5;
  int sdkVersion = 201103035;
  std::string logEvents;  // file for the event log (empty: memory only)
  std::string drawLog;    // file for the draw log
};

struct CommandOutcome {
  std::wstring command;
  int result = 0;
  int level = 0;  // 0: top level
};

struct RunResult {
  // 0 ran to its end; 2 script error; 3 a plug-in refused or failed to load; 4 starvation
  // limit under strict; 5 an exception escaped into the host: the highest that applies. 6 when
  // none applies but a top-level command failed or was cancelled because the script ran out of
  // input.
  int exitCode = 0;
  std::vector<CommandOutcome> commands;
  // The transcript records written during the run.
  std::vector<std::string> records;
  // The stderr lines ("FILE:LINE: message", or naming the plug-in or the exception).
  std::vector<std::string> errors;
};

class Host {
 public:
  Host();
  ~Host();  // shuts down when still running
  Host(Host const&) = delete;
  Host& operator=(Host const&) = delete;

  static Host* current();

  // Starts the host; returns the exit code so far (0, or 3 when a plug-in was refused).
  int start(HostOptions const& p_options);
  bool started() const;
  // Runs script text as a script file named p_name.
  RunResult run(std::string const& p_script, std::string const& p_name = "script.tws");
  // Runs a script file ("-": standard input).
  RunResult runFile(std::string const& p_path);
  // Shuts down (idempotent); returns the final exit code contribution (5 when an exception
  // escaped during shutdown, else 0).
  int shutdown();

  Session& session();
  std::deque<Answer> const& answers() const;
  void pushAnswer(std::string const& p_line);
  CRhinoDoc* doc() const;
  std::string const& transcript() const;
  std::vector<std::string> const& drawLog() const;
  std::vector<std::string> const& eventLog() const;
  std::vector<std::string> const& statusLog() const;
  // Closes the document (OnCloseDocument) and makes a new one (OnNewDocument).
  void newDocument();
  // The profile store.
  CRhinoProfileContext& profile();
  HostOptions const& options() const;
  // The exit code so far (start, runs, escaped exceptions, shutdown): the highest of 1 to 5,
  // else 6 when a run had a command that failed, else 0.
  int exitCode() const;
  // The home folder in use.
  std::string const& home() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> a_impl;
};

}  // namespace pf
