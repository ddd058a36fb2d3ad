/*
 * Takes one host through its life: start sets up the process-wide HostState, reads the profile,
 * registry and answers, loads the plug-ins and provides a document; run and runFile feed scripts
 * to ScriptRunner; shutdown takes everything down and writes the profile and logs. The data lives
 * in Host::Impl, and HostState points into it from start to shutdown, so scripts run only between
 * the two. Errors raise HostState's exit code, whose highest value is carried over into the host's
 * overall code. An event watcher registered at start copies document, command and object events to
 * the session's log.
 */
#include <platform/host/pfhost.h>

#include "host_state.h"
#include "loader.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/object.h>
#include <platform/host/profile.h>
#include <platform/host/script.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>
#include <platform/ui/modal.h>
#include <platform/win32/registry.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string_view>

namespace pf {

// Opening a model file belongs to the model-file code; until it is linked in, --open fails.
bool openModel(const std::string& p_path, std::string* p_reason) __attribute__((weak));

namespace {

// "#SERIAL" of an object, without a heap block.
class ObjectText {
 public:
  explicit ObjectText(const CRhinoObject& p_object) {
    a_text[0] = '#';
    // The end pointer from to_chars gives the length with the '#' included: serial 42 becomes
    // "#42" with size 3. No terminating null is written, so the text must be read through view().
    a_size = static_cast<std::size_t>(
        std::to_chars(a_text + 1, a_text + sizeof a_text, p_object.RuntimeSerialNumber()).ptr -
        a_text);
  }
  // The view points into this object. A temporary ObjectText in a write call lives until the whole
  // expression ends, which is after the line is logged.
  std::string_view view() const { return std::string_view(a_text, a_size); }

 private:
  // '#' leaves 15 characters, more than the 10 digits a 32-bit serial number can need.
  char a_text[16];
  std::size_t a_size;
};

// Writes the events to the session's event log.
class EventLogWatcher : public CRhinoEventWatcher {
 public:
  void OnCloseDocument(CRhinoDoc& p_doc) override { log("OnCloseDocument", p_doc); }
  void OnNewDocument(CRhinoDoc& p_doc) override { log("OnNewDocument", p_doc); }
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_file, bool p_merge, bool) override {
    // A null file name is logged as a quoted empty string, because building a std::wstring from a
    // null pointer is undefined.
    log("OnBeginOpenDocument", p_doc,
        pf::quoted(std::wstring(p_file ? p_file : L"")) + (p_merge ? " merge" : ""));
  }
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_file, bool p_merge, bool) override {
    log("OnEndOpenDocument", p_doc,
        pf::quoted(std::wstring(p_file ? p_file : L"")) + (p_merge ? " merge" : ""));
  }
  void OnBeginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_file, bool p_selected) override {
    log("OnBeginSaveDocument", p_doc,
        pf::quoted(std::wstring(p_file ? p_file : L"")) + (p_selected ? " selected" : ""));
  }
  void OnEndSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_file, bool p_selected) override {
    log("OnEndSaveDocument", p_doc,
        pf::quoted(std::wstring(p_file ? p_file : L"")) + (p_selected ? " selected" : ""));
  }
  void OnDocumentPropertiesChanged(CRhinoDoc& p_doc) override {
    log("OnDocumentPropertiesChanged", p_doc);
  }
  void OnBeginCommand(const CRhinoCommand& p_command, const CRhinoCommandContext&) override {
    write({"OnBeginCommand ", wideToUtf8(p_command.EnglishCommandName())});
  }
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext&,
                    CRhinoCommand::result p_result) override {
    write({"OnEndCommand ", wideToUtf8(p_command.EnglishCommandName()), " ", resultName(p_result)});
  }
  void OnAddObject(CRhinoDoc&, CRhinoObject& p_object) override {
    write({"OnAddObject ", ObjectText(p_object).view()});
  }
  void OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) override {
    write({"OnDeleteObject ", ObjectText(p_object).view()});
  }
  void OnReplaceObject(CRhinoDoc&, CRhinoObject& p_old, CRhinoObject& p_new) override {
    write({"OnReplaceObject ", ObjectText(p_old).view(), " ", ObjectText(p_new).view()});
  }
  void OnUnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) override {
    write({"OnUnDeleteObject ", ObjectText(p_object).view()});
  }
  void OnModifyObjectAttributes(CRhinoDoc&, CRhinoObject& p_object,
                                const CRhinoObjectAttributes&) override {
    write({"OnModifyObjectAttributes ", ObjectText(p_object).view()});
  }
  void LayerTableEvent(layer_event p_event, const CRhinoLayerTable&, int p_index,
                       const ON_Layer*) override {
    // The event is written as its enum value, so renumbering layer_event would change the log.
    write({"LayerTableEvent ", std::to_string(static_cast<int>(p_event)), " ",
           std::to_string(p_index)});
  }
  void UndoEvent(undo_event p_event, unsigned int p_serial, const CRhinoCommand*) override {
    write({"UndoEvent ", std::to_string(static_cast<int>(p_event)), " ", std::to_string(p_serial)});
  }

 private:
  // Builds lines such as "OnNewDocument doc 1"; the separating space before the extra text is left
  // out when there is none.
  void log(const char* p_name, CRhinoDoc& p_doc, std::string const& p_more = std::string()) {
    write({p_name, " doc ", std::to_string(p_doc.RuntimeSerialNumber()), p_more.empty() ? "" : " ",
           p_more});
  }
  // The parts are views of strings that the caller's expression keeps alive only for this call.
  // With no session in HostState the event is dropped.
  void write(std::initializer_list<std::string_view> p_parts) {
    if (Session* l_session = HostState::get().session)
      l_session->log(Session::Log::Events, p_parts);
  }
};

// A "FILE:LINE: REASON" error of a start file, reported as a script error at FILE:LINE.
void startFileError(std::string const& p_file, std::string const& p_what) {
  std::size_t l_colon = std::string::npos;
  // The file name may itself contain ": ", so when the text starts with the name the search begins
  // behind it. For reg.txt, "reg.txt:3: bad line" splits into "reg.txt:3" and "bad line".
  // Otherwise the last ": " is the split, and a text without one is reported whole against the
  // file.
  if (p_what.compare(0, p_file.size(), p_file) == 0) l_colon = p_what.find(": ", p_file.size());
  if (l_colon == std::string::npos) l_colon = p_what.rfind(": ");
  if (l_colon == std::string::npos)
    HostState::get().scriptError(p_file, p_what);
  else
    HostState::get().scriptError(p_what.substr(0, l_colon), p_what.substr(l_colon + 2));
}

// Runs the directive lines that come next in the input stream (never tokens): how a modal UI
// without a fitting answer lets the script queue one.
bool runFollowingDirectives() {
  Session* l_session = HostState::get().session;
  if (!l_session) return false;
  bool l_ran = false;
  for (;;) {
    // Asked for again on each turn, so that a directive which changes the session's input is
    // followed.
    TokenStream* l_stream = l_session->inputStream();
    if (!l_stream) return l_ran;
    ScriptItem l_item;
    try {
      // A token ends the loop before it is consumed, so input meant for a command stays in the
      // stream. The result tells whether at least one directive was taken.
      if (!l_stream->directiveNext()) return l_ran;
      l_item = l_stream->next();
    } catch (ScriptSyntaxError const&) {
      // Left for the reader of the tokens to report.
      return l_ran;
    }
    // Set before the directive runs, so one that fails still counts as taken.
    l_ran = true;
    try {
      ScriptRunner::runDirective(l_item.text, l_item.where());
    } catch (ScriptSyntaxError const& l_error) {
      HostState::get().scriptError(l_error.where(), l_error.message());
      l_stream->drain();
      return l_ran;
    }
  }
}

void writeLines(std::string const& p_path, std::vector<std::string> const& p_lines) {
  if (p_path.empty()) return;
  // Binary mode keeps each line end a single newline character on any platform.
  std::ofstream l_out(p_path, std::ios::binary | std::ios::trunc);
  for (auto const& l_line : p_lines) l_out << l_line << '\n';
  // A failed open leaves the stream in a failed state too, so this one test also covers a bad
  // path. The message does not change the exit code.
  if (!l_out) std::cerr << p_path << ": cannot write the log" << std::endl;
}

}  // namespace

// What one host owns. shutdown() takes the parts down in a fixed order, with the document before
// the plug-ins, instead of leaving that to the order of member destruction.
struct Host::Impl {
  HostOptions options;
  Session session;
  CRhinoProfileContext profile;
  std::unique_ptr<CRhinoDoc> doc;
  std::vector<LoadedLibrary> libraries;
  std::unique_ptr<EventLogWatcher> eventWatcher;
  std::ofstream transcriptFile;
  std::string home;
  std::string profilePath;
  std::string registryPath;
  // True from beginSession to the end of shutdown; start, run, runFile, newDocument and shutdown
  // all test it.
  bool started = false;
  // The code that start ended with. Each run begins from it, so a start error is not forgotten
  // when a later script goes well.
  int startCode = 0;
  int overall = 0;                   // the highest of 1 to 5 so far
  bool commandFailed = false;        // a run had a command that failed: 6 when nothing else applies
  bool firstDocumentFailed = false;  // --open could not be read: no script runs, nothing written
};

Host::Host() : a_impl(std::make_unique<Impl>()) {
  HostState& l_state = HostState::get();
  // The first host becomes the current one; another made while it exists does not replace it.
  if (!l_state.host) l_state.host = this;
}

Host::~Host() {
  // An exception leaving a destructor would end the program, so whatever shutdown throws is
  // swallowed here. After an explicit shutdown this call returns at once.
  try {
    shutdown();
  } catch (...) {
  }
  HostState& l_state = HostState::get();
  if (l_state.host == this) l_state.host = nullptr;
}

Host* Host::current() { return HostState::get().host; }
bool Host::started() const { return a_impl->started; }
Session& Host::session() { return a_impl->session; }
std::deque<Answer> const& Host::answers() const { return a_impl->session.answers(); }
CRhinoDoc* Host::doc() const { return a_impl->doc.get(); }
std::string const& Host::transcript() const { return a_impl->session.transcript(); }
std::vector<std::string> const& Host::drawLog() const {
  return a_impl->session.logLines(Session::Log::Draw);
}
std::vector<std::string> const& Host::eventLog() const {
  return a_impl->session.logLines(Session::Log::Events);
}
std::vector<std::string> const& Host::statusLog() const {
  return a_impl->session.logLines(Session::Log::Status);
}
CRhinoProfileContext& Host::profile() { return a_impl->profile; }
HostOptions const& Host::options() const { return a_impl->options; }
std::string const& Host::home() const { return a_impl->home; }

int Host::exitCode() const {
  // HostState's code is included because an error raised outside a run may not have reached
  // overall yet. Code 6 is a fallback and not the top of the scale: overall 1 with a failed
  // command gives 1, and only 0 with a failed command gives 6.
  const int l_code = std::max(a_impl->overall, HostState::get().exitCode);
  return l_code ? l_code : a_impl->commandFailed ? 6 : 0;
}

void Host::pushAnswer(std::string const& p_line) {
  a_impl->session.pushAnswer(parseAnswer(p_line, "test"));
}

namespace {

// Closes the document (OnCloseDocument) and destroys it with its journal.
void closeDocument(Host::Impl& p_impl) {
  if (!p_impl.doc) return;
  // The event fires while the document is still alive and active. The active pointer is then
  // cleared before the object is destroyed, so it does not dangle.
  Events::closeDocument(*p_impl.doc);
  setActiveDocument(nullptr);
  p_impl.doc.reset();
}

// Closes the document and makes a new one (OnNewDocument).
void resetDocument(Host::Impl& p_impl) {
  // The old document is gone before the new one is made. The new one is active and has its
  // construction plane set before the event fires, so watchers see it ready for use.
  closeDocument(p_impl);
  p_impl.doc = std::make_unique<CRhinoDoc>();
  setActiveDocument(p_impl.doc.get());
  activeViewport().SetConstructionPlane(ON_Plane::World_xy);
  Events::newDocument(*p_impl.doc);
}

// The process-wide state for this host, the host-error handler and the transcript's sink.
void beginSession(Host::Impl& p_impl, HostOptions const& p_options) {
  HostState& l_state = HostState::get();
  p_impl.options = p_options;
  l_state.session = &p_impl.session;
  l_state.profile = &p_impl.profile;
  l_state.exeVersion = p_options.exeVersion;
  l_state.sdkVersion = p_options.sdkVersion;
  // HostState is shared by the whole process, so the codes, flags and lists of an earlier session
  // must be cleared before this one adds to them.
  l_state.exitCode = 0;
  l_state.commandFailed = false;
  l_state.stop = false;
  l_state.errors.clear();
  l_state.outcomes.clear();
  l_state.refusedLibraries.clear();
  l_state.appSettings = CRhinoAppSettings();
  l_state.running = true;
  p_impl.started = true;
  p_impl.session.setStrict(p_options.strict);
  p_impl.session.seed(p_options.seed);
  l_state.drawLogKept = !p_options.drawLog.empty();

  // The handler captures nothing and looks HostState up on each call, so it holds no pointer to
  // this host. A host error raises exit code 5.
  setHostErrorHandler([](std::string const& p_where, std::string const& p_what) {
    HostState& l_hostState = HostState::get();
    l_hostState.message("host-error " + pf::quoted(p_where) + " " + pf::quoted(p_what), p_what);
    l_hostState.errorLine("host error in " + p_where + ": " + p_what);
    l_hostState.raiseExit(5);
  });

  // A transcript file takes precedence over stdout when both are asked for. If it cannot be
  // opened, that is a script error and the session gets no sink here.
  if (!p_options.transcript.empty()) {
    p_impl.transcriptFile.open(p_options.transcript, std::ios::binary | std::ios::trunc);
    if (!p_impl.transcriptFile)
      l_state.scriptError(p_options.transcript, "cannot write the transcript");
    else
      p_impl.session.setSink(&p_impl.transcriptFile);
  } else if (p_options.transcriptToStdout)
    p_impl.session.setSink(&std::cout);
}

// The home folder and the profile read from it (a bad profile: a start error, an empty store).
void readProfile(Host::Impl& p_impl) {
  p_impl.home = p_impl.options.home;
  if (p_impl.home.empty()) {
    // The home option comes first, then TWHOST_HOME when it is set and not empty, then a folder
    // below the current directory.
    const char* l_env = std::getenv("TWHOST_HOME");
    p_impl.home = l_env && *l_env ? l_env : "./twhost-home";
  }
  // A path given in the options is used as it stands; only the default name is placed below the
  // home folder.
  p_impl.profilePath =
      p_impl.options.profile.empty() ? p_impl.home + "/profile.txt" : p_impl.options.profile;
  try {
    p_impl.profile.readFile(p_impl.profilePath);
  } catch (std::exception const& l_error) {
    const std::string l_what = l_error.what();
    const std::size_t l_colon = l_what.rfind(": ");
    HostState::get().scriptError(l_what.substr(0, l_colon), l_what.substr(l_colon + 2));
    p_impl.profile.clear();
  }
  p_impl.profile.setReadOnly(false);
}

// The registry: a missing file is an empty store, a bad line a start error (the store stays
// empty).
void readRegistry(Host::Impl& p_impl) {
  p_impl.registryPath =
      p_impl.options.registry.empty() ? p_impl.home + "/registry.txt" : p_impl.options.registry;
  try {
    // The store belongs to the process and not to this host, so keys from an earlier session have
    // to go before the file is loaded.
    registry::clear();
    registry::load(p_impl.registryPath);
  } catch (std::exception const& l_error) {
    startFileError(p_impl.registryPath, l_error.what());
  }
}

void loadAnswers(Host::Impl& p_impl) {
  const std::string& l_path = p_impl.options.answers;
  if (l_path.empty()) return;
  try {
    p_impl.session.loadAnswers(l_path);
  } catch (ScriptSyntaxError const& l_error) {
    HostState::get().scriptError(l_error.where(), l_error.message());
  } catch (std::exception const& l_error) {
    startFileError(l_path, l_error.what());
  }
}

void watchEvents(Host::Impl& p_impl) {
  // Runs before the plug-ins load and the first document is made, so that their events are logged
  // as well.
  p_impl.eventWatcher = std::make_unique<EventLogWatcher>();
  p_impl.eventWatcher->Register();
  p_impl.eventWatcher->Enable(true);
}

// The plug-ins in order; those refused are left out.
void loadPlugIns(Host::Impl& p_impl) {
  for (auto const& l_path : p_impl.options.plugins) {
    LoadedLibrary l_library = loadPlugInLibrary(l_path);
    // A refused library has no plug-in object. It is not kept, so shutdown does not try to unload
    // it. The list stays in load order, which shutdown relies on.
    if (l_library.plugIn) p_impl.libraries.push_back(l_library);
  }
}

// The file to open, or a new document when there is none. One that cannot be opened ends the run
// before the script, and nothing is written.
void openFirstDocument(Host::Impl& p_impl) {
  HostState& l_state = HostState::get();
  const std::string& l_path = p_impl.options.open;
  bool l_opened = false;
  if (!l_path.empty()) {
    std::string l_reason;
    // A weak function that nothing defines has a null address, so this must be tested before the
    // call.
    if (!openModel)
      l_reason = "model files cannot be opened by this host";
    else if (openModel(l_path, &l_reason) && p_impl.doc)
      l_opened = true;
    else if (l_reason.empty())
      l_reason = "the first document cannot be opened";
    if (!l_opened) {
      // The error line puts the path in front, so a reason that already names it would show it
      // twice. For a.3dm, "cannot open a.3dm: no such file" is cut to "no such file" and printed
      // as "a.3dm: no such file".
      const std::string l_named = "cannot open " + l_path + ": ";
      if (l_reason.compare(0, l_named.size(), l_named) == 0) l_reason.erase(0, l_named.size());
      l_state.errorLine(l_path + ": " + l_reason);
      l_state.raiseExit(1);
      p_impl.firstDocumentFailed = true;
    }
  }
  // After a failed open an empty document is made all the same, so the host still has an active
  // one although no script will run.
  if (!l_opened) resetDocument(p_impl);
}

}  // namespace

int Host::start(HostOptions const& p_options) {
  Impl& l_impl = *a_impl;
  // A repeated call while the host is started changes nothing, ignores the new options and returns
  // the first call's code.
  if (l_impl.started) return l_impl.startCode;
  // The order matters: HostState and the error handler must be in place before a step can report
  // an error, and the profile, registry and answers must be read before plug-in code runs.
  beginSession(l_impl, p_options);
  readProfile(l_impl);
  readRegistry(l_impl);
  // A modal UI with no fitting answer runs the directive lines that follow.
  ui::setDirectiveRunner(&runFollowingDirectives);
  loadAnswers(l_impl);
  watchEvents(l_impl);
  loadPlugIns(l_impl);
  openFirstDocument(l_impl);

  HostState& l_state = HostState::get();
  l_impl.startCode = l_state.exitCode;
  l_impl.overall = std::max(l_impl.overall, l_state.exitCode);
  return l_impl.startCode;
}

namespace {
RunResult runPushed(Host::Impl& p_impl, std::unique_ptr<TokenStream> p_stream) {
  HostState& l_state = HostState::get();
  // Refused before anything is pushed, so the result has code 1 and empty lists.
  if (p_impl.firstDocumentFailed) {
    RunResult l_result;
    l_result.exitCode = 1;
    return l_result;
  }
  Session& l_session = p_impl.session;
  RunResult l_result;
  // Begins from the start code and not from 0; what earlier runs raised is already kept in
  // overall.
  l_state.exitCode = p_impl.startCode;
  l_state.commandFailed = false;
  l_state.stop = false;
  // These lists grow over the whole session, so their sizes are noted here and only the part
  // behind them is copied into the result. With 5 errors before and 7 after, the result gets the
  // last 2.
  const std::size_t l_records = l_session.records().size();
  const std::size_t l_outcomes = l_state.outcomes.size();
  const std::size_t l_errors = l_state.errors.size();
  // Taken before the push, so the cleanup pops this run's streams, including nested ones an
  // exception left behind, and none below them.
  const std::size_t l_depth = l_session.depth();
  l_session.clearCounts();
  l_session.setLevel(0);
  l_session.push(std::move(p_stream));
  try {
    ScriptRunner::runStream(l_session);
  } catch (InputExhausted const&) {
    // Starved outside any command (a modal UI of a directive).
    if (l_session.strict()) {
      // The streams are not unwound yet, so the place where input ran out can still be named; with
      // an empty stack the line goes without one.
      TokenStream* l_stream = l_session.top();
      l_state.errorLine((l_stream ? l_stream->where() + ": " : std::string()) +
                        "stopped: the starvation limit was reached");
      l_state.raiseExit(4);
    }
  } catch (std::exception const& l_error) {
    // Turned into a host error, so an exception that escapes the script ends this run and not the
    // program.
    reportHostError("script", l_error.what());
  } catch (...) {
    reportHostError("script", "unknown exception");
  }
  while (l_session.depth() > l_depth) l_session.pop();
  // A run cut short by an exception can leave entries of unfinished commands here, and the next
  // run must not inherit them.
  l_state.commandStack.clear();
  l_state.commandScripted.clear();
  l_state.inputEnded.clear();
  l_session.setLevel(0);
  l_result.exitCode = l_state.runExitCode();
  // Kept apart from overall, where 6 would win every maximum although it should show only when no
  // other code applies.
  p_impl.commandFailed = p_impl.commandFailed || l_state.commandFailed;
  l_result.records.assign(l_session.records().begin() + static_cast<std::ptrdiff_t>(l_records),
                          l_session.records().end());
  l_result.commands.assign(l_state.outcomes.begin() + static_cast<std::ptrdiff_t>(l_outcomes),
                           l_state.outcomes.end());
  l_result.errors.assign(l_state.errors.begin() + static_cast<std::ptrdiff_t>(l_errors),
                         l_state.errors.end());
  p_impl.overall = std::max(p_impl.overall, l_state.exitCode);
  return l_result;
}
}  // namespace

RunResult Host::run(std::string const& p_script, std::string const& p_name) {
  // Without a start HostState has no session to run in, so the call fails with code 1 and leaves
  // overall as it is.
  if (!a_impl->started) {
    RunResult l_result;
    l_result.exitCode = 1;
    l_result.errors.push_back("the host is not started");
    return l_result;
  }
  return runPushed(*a_impl,
                   std::make_unique<TokenStream>(p_name, p_script, TokenStream::Kind::File));
}

RunResult Host::runFile(std::string const& p_path) {
  std::unique_ptr<TokenStream> l_stream;
  try {
    // Opened before the test for a started host, so an unreadable file is reported in either case.
    // The path "-" is named "stdin" in messages.
    l_stream = TokenStream::openFile(p_path, p_path == "-" ? "stdin" : p_path);
  } catch (std::exception const& l_error) {
    RunResult l_result;
    l_result.exitCode = 1;
    l_result.errors.push_back(l_error.what());
    std::cerr << l_error.what() << std::endl;
    // runPushed is not reached on this path, so the code has to be carried into overall here.
    a_impl->overall = std::max(a_impl->overall, 1);
    return l_result;
  }
  if (!a_impl->started) {
    RunResult l_result;
    l_result.exitCode = 1;
    return l_result;
  }
  return runPushed(*a_impl, std::move(l_stream));
}

void Host::newDocument() {
  if (a_impl->started) resetDocument(*a_impl);
}

int Host::shutdown() {
  Impl& l_impl = *a_impl;
  if (!l_impl.started) return 0;
  HostState& l_state = HostState::get();
  // The code so far is set aside and zeroed, so that the return value holds only what shutdown
  // itself raises; the larger of the two is put back near the end. With 4 before and 5 raised
  // while unloading, 5 is returned. With 4 before and nothing raised, 0 is returned and HostState
  // shows 4 again.
  const int l_before = l_state.exitCode;
  l_state.exitCode = 0;
  l_state.commandStack.clear();
  l_state.commandScripted.clear();
  l_state.inputEnded.clear();
  // The panel's pages belong to plug-ins: they go first.
  closePanel();
  // 1. The document and its journal.
  closeDocument(l_impl);
  // 2. Plug-ins in reverse load order.
  for (auto l_it = l_impl.libraries.rbegin(); l_it != l_impl.libraries.rend(); ++l_it)
    unloadPlugInLibrary(*l_it);
  l_impl.libraries.clear();
  // Unregistered only now, so events fired while the document closes and the plug-ins unload still
  // reach the log.
  if (l_impl.eventWatcher) {
    l_impl.eventWatcher->UnRegister();
    l_impl.eventWatcher.reset();
  }
  // 3. The profile (not when the first document failed: that run writes nothing).
  l_impl.profile.setReadOnly(false);
  try {
    const std::filesystem::path l_path(l_impl.profilePath);
    if (!l_impl.firstDocumentFailed) {
      // The home folder may not exist yet; a bare file name has no folder to create.
      if (l_path.has_parent_path()) std::filesystem::create_directories(l_path.parent_path());
      l_impl.profile.writeFile(l_impl.profilePath);
    }
  } catch (std::exception const& l_error) {
    // A profile that cannot be written is only printed, because the logs and the shared pointers
    // below must still be dealt with.
    std::cerr << l_error.what() << std::endl;
  }
  // Written this late so that the event log includes the lines of the shutdown itself.
  writeLines(l_impl.options.logEvents, l_impl.session.logLines(Session::Log::Events));
  writeLines(l_impl.options.drawLog, l_impl.session.logLines(Session::Log::Draw));

  const int l_code = l_state.exitCode;
  // Both callbacks work through the session, so they are removed before HostState loses its
  // pointer to it.
  setHostErrorHandler(nullptr);
  ui::setDirectiveRunner(nullptr);
  // The session holds a pointer to the stream, so it must let go before the file is closed.
  l_impl.session.setSink(nullptr);
  if (l_impl.transcriptFile.is_open()) l_impl.transcriptFile.close();
  l_state.running = false;
  l_state.session = nullptr;
  l_state.profile = nullptr;
  l_state.exitCode = std::max(l_before, l_code);
  l_impl.overall = std::max(l_impl.overall, l_code);
  // From here a second shutdown, such as the destructor's, returns 0 at once, and start would
  // begin a new session.
  l_impl.started = false;
  return l_code;
}

}  // namespace pf
